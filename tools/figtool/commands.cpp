// The three commands of figtool: tokens, catalogue and check.
#include "figtool.h"

#include "compose/preview.h"
#include "cp932.h"
#include "dirkit.h"
#include "native_path.h"
#include "dynarray.h"
#include "model/catalogue.h"
#include "model/chara_files.h"
#include "picbase.h"
#include "reader/folder_info.h"
#include "reader/preproc.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <direct.h>
#define chdir  _chdir
#define getcwd _getcwd
#else
#include <unistd.h>
#endif

WorkingFolder::WorkingFolder(const char *dir) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer)) old_ = buffer;
    ok_ = !dir || !*dir || chdir(dir) == 0;
}

WorkingFolder::~WorkingFolder() {
    if (!old_.empty() && chdir(old_.c_str()) != 0)
        fprintf(stderr, "figtool: cannot return to %s\n", old_.c_str());
}

namespace {

bool IsLead(unsigned char c) { return Sjis_IsLead(c) != 0; }

std::string Format(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string Format(const char *format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The reader counts lines from 0; figtool names them as editors do, from 1.
int ShownLine(const PreProcError *e) { return e->line + 1; }

void AppendErrors(const DynArray *errors, std::string &out, const char *prefix) {
    for (int i = 0; i < PtrArray_Count(errors); i++) {
        const PreProcError *e = static_cast<const PreProcError *>(PtrArray_Get(errors, i));
        out += Format("%s%s(%d): %s\n", prefix, Figtool_SystemSeparators(e->file ? e->file : "").c_str(),
                      ShownLine(e), e->message);
    }
}

// Built-in entries ("なし" and the expressions) have no folder path and no
// colour of their own.
bool IsBuiltIn(const CatalogueEntry *e) { return e->path[0] == 0; }

// Why a file that is there cannot be read; empty when it is a regular file
// within the bound.
std::string StatusText(int status, int64_t maxBytes) {
    switch (status) {
        case FILE_STATUS_MISSING: return "missing";
        case FILE_STATUS_FOLDER: return "a folder, not a file";
        case FILE_STATUS_NOT_REGULAR: return "not a regular file (a device, FIFO or socket)";
        case FILE_STATUS_TOO_LARGE: return Format("larger than %lld bytes", static_cast<long long>(maxBytes));
        case FILE_STATUS_UNREADABLE: return "unreadable (no permission)";
        case FILE_STATUS_NO_MEMORY: return "not looked at: out of memory";
        default: return "";
    }
}

const char kNoSystemForm[] = "a name with no form in the system's encoding, which it cannot be opened by";

uint32_t BigEndian32(const uint8_t *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// What keeps a picture from being drawn as a layer of the canvas; empty
// when it decodes to a 360 x 480 picture with alpha. "missing" when there
// is no such file. The file is read once; everything is judged from those
// bytes.
std::string PictureFault(const std::string &path) {
    if (Figtool_NativePath(path).empty()) return kNoSystemForm;
    size_t size = 0;
    int status = FILE_STATUS_OK;
    uint8_t *bytes = FILE_ReadAll(path.c_str(), PICTURE_FILE_MAX_BYTES, &size, &status);
    if (!bytes) {
        std::string why = StatusText(status, PICTURE_FILE_MAX_BYTES);
        return why.empty() ? "unreadable" : why;
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::string why;
    if (size < 8 || memcmp(bytes, kSignature, 8) != 0) {
        why = "not a PNG";
    } else if (size >= 24 && memcmp(bytes + 12, "IHDR", 4) == 0 &&
               (BigEndian32(bytes + 16) > 16384 || BigEndian32(bytes + 20) > 16384)) {
        why = Format("declares %u x %u pixels, more than the decoders take (16384 per side)",
                     BigEndian32(bytes + 16), BigEndian32(bytes + 20));
    } else if (DIB dib = DIB_CreateFromPng(bytes, size)) {
        int w = DIB_Width(dib), h = DIB_Height(dib), bits = DIB_Bits(dib);
        DIB_Delete_(dib);
        if (w != PREVIEW_CANVAS_WIDTH || h != PREVIEW_CANVAS_HEIGHT)
            why = Format("%d x %d pixels, not the %d x %d canvas", w, h, PREVIEW_CANVAS_WIDTH, PREVIEW_CANVAS_HEIGHT);
        else if (bits != 32)
            why = "without an alpha channel (layers need one)";
    } else {
        why = "a damaged or truncated PNG";
    }
    free(bytes);
    return why;
}

int CollectFolder(void *user, const char *path) {
    size_t len = strlen(path);
    if (len == 0 || path[len - 1] != '.') static_cast<std::vector<std::string> *>(user)->push_back(path);
    return 1;
}

}  // namespace

std::string Figtool_Escape(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (IsLead(c) && next >= 0x40 && next <= 0xFC && next != 0x7F) {
            out += text.substr(i, 2);
            i++;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7F || c == 0x80 || c == 0xA0 || c >= 0xFD || IsLead(c)) {
            out += Format("\\x%02X", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Figtool_DesignerPath(const char *path) {
    std::vector<char> out(strlen(path) + 1);  // Shift-JIS is never longer than UTF-8
    return Path_FromNative(path, out.data(), out.size()) ? std::string(out.data()) : std::string();
}

std::string Figtool_NativeShown(const char *name) {
#if defined(_WIN32)
    return name;
#else
    std::string out;
    for (size_t i = 0; name[i];) {
        unsigned long value;
        int n = Utf8_Decode(name + i, &value);
        long code = n && value != '\\' ? Cp932_FromUnicode(value) : -1;
        if (code >= 0) {
            if (code > 0xFF) out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else if (n) {
            out += Format("<U+%04lX>", value);
        } else {
            out += Format("<0x%02X>", static_cast<unsigned char>(name[i]));
            n = 1;
        }
        i += static_cast<size_t>(n);
    }
    return out;
#endif
}

int Figtool_Tokens(const char *file, std::string &out, std::string &err) {
    std::string path = Figtool_DesignerPath(file);
    DynArray *errors = DynArray_Create(8, 8, sizeof(void *));
    PreProc *pp = PreProc_New(path.c_str(), errors);
    if (!pp) {
        std::string why = StatusText(FILE_Status(path.c_str(), FILEIN_MAX_BYTES), FILEIN_MAX_BYTES);
        err += Format("figtool: cannot open %s: %s\n", file, why.empty() ? "unreadable" : why.c_str());
        PtrArray_Destroy(errors, PreProcError_Free);
        return 2;
    }
    Token t;
    for (;;) {
        PreProc_GetToken(pp, &t);
        if (t.type == TOKEN_END && t.text[0] == 0) break;
        out += Format("%d\t%s\t", t.type, Token_CodeName(t.type)) + Figtool_Escape(t.text) + "\n";
    }
    PreProc_Free(pp);
    AppendErrors(errors, out, "");
    int status = PtrArray_Count(errors) > 0 ? 1 : 0;
    PtrArray_Destroy(errors, PreProcError_Free);
    return status;
}

int Figtool_Catalogue(const char *dir, bool json, std::string &out, std::string &err) {
    WorkingFolder here(dir);
    if (!here.ok()) {
        err += Format("figtool: cannot enter %s\n", dir);
        return 2;
    }
    Catalogue_Load();
    for (int l = 0; l < CATALOGUE_LIST_COUNT; l++) {
        const DynArray *list = Catalogue_List(l);
        for (int i = 0; i < PtrArray_Count(list); i++) {
            const CatalogueEntry *e = Catalogue_EntryAt(list, i);
            std::string color = IsBuiltIn(e) ? std::string(json ? "null" : "-")
                                             : Format(json ? "[%d, %d, %d]" : "%d,%d,%d", e->color.hue,
                                                      e->color.luminance, e->color.saturation);
            if (json) {
                out += Format("{\"list\": \"%s\", \"index\": %d, \"name\": ", Catalogue_ListKey(l), i) +
                       Figtool_JsonString(e->name) + ", \"folder\": " + Figtool_JsonString(e->folder) +
                       ", \"path\": " + Figtool_JsonString(Figtool_SystemSeparators(e->path)) +
                       ", \"color\": " + color + "}\n";
            } else {
                out += Format("%s\t%d\t", Catalogue_ListKey(l), i) + Figtool_Escape(e->name) + "\t" +
                       Figtool_Escape(e->folder) + "\t" + Figtool_Escape(Figtool_SystemSeparators(e->path)) + "\t" +
                       color + "\n";
            }
        }
    }
    std::string dataFault = Figtool_DataFault();
    Catalogue_Free();
    if (!dataFault.empty()) {
        err += "figtool: " + dataFault + "\n";
        return 1;
    }
    return 0;
}

// A designer path with the system's separators, still Shift-JIS: how the
// gcc and JSON forms name files, so that editors open them.
std::string Figtool_SystemSeparators(const std::string &path) {
    std::string out = path;
#if !defined(_WIN32)
    for (size_t i = 0; i < out.size(); i++) {
        if (IsLead(static_cast<unsigned char>(out[i])) && i + 1 < out.size())
            i++;
        else if (out[i] == '\\')
            out[i] = '/';
    }
#endif
    return out;
}

namespace {

// The running report of a check. A finding names a file (a designer path
// from the pack's folder), a line for the reader's errors (from 1; 0 for
// none) and what is wrong. The plain form prints "fault: " or "note: " and
// the finding's plain text, by default "FILE(LINE): MESSAGE" or "FILE:
// MESSAGE"; the gcc form "FILE:LINE: error: MESSAGE" (warning for notes);
// the JSON form one object per finding. The last two name files from the
// working folder figtool was started in, through the pack's folder `base`.
struct Report {
    std::string &out;
    CheckFormat format;
    std::string base;  // the pack's folder as the user gave it, designer form; "" for the working folder
    int faults = 0;
    int notes = 0;

    std::string Shown(const std::string &file) const {
        std::string f = file.compare(0, 2, ".\\") == 0 ? file.substr(2) : file;
        if (!base.empty()) f = base + (base.back() == '\\' ? "" : "\\") + f;
        return Figtool_SystemSeparators(f);
    }

    void Add(bool note, const std::string &file, int line, const std::string &message,
             const std::string &plain = "") {
        (note ? notes : faults)++;
        std::string where = line > 0 ? Format(":%d", line) : "";
        switch (format) {
            case CHECK_FORMAT_GCC:
                out += Shown(file) + where + (note ? ": warning: " : ": error: ") + message + "\n";
                break;
            case CHECK_FORMAT_JSON:
                out += std::string("{\"severity\": ") + (note ? "\"warning\"" : "\"error\"") +
                       ", \"file\": " + Figtool_JsonString(Shown(file)) +
                       ", \"line\": " + (line > 0 ? std::to_string(line) : "null") +
                       ", \"message\": " + Figtool_JsonString(message) + "}\n";
                break;
            default:
                out += (note ? "note: " : "fault: ") +
                       (!plain.empty() ? plain
                                       : Figtool_SystemSeparators(file) + (line > 0 ? Format("(%d)", line) : "") +
                                             ": " + message) +
                       "\n";
        }
    }
    void Fault(const std::string &file, const std::string &message, int line = 0) {
        Add(false, file, line, message);
    }
    // A picture that is not there: "missing FILE (WHAT)" in the plain form.
    void Missing(bool note, const std::string &file, const std::string &what) {
        Add(note, file, 0, "missing (" + what + ")", "missing " + Figtool_SystemSeparators(file) + " (" + what + ")");
    }
    // The summary line of the plain and gcc forms.
    void End() {
        if (format != CHECK_FORMAT_JSON)
            out += Format("%d fault%s, %d note%s\n", faults, faults == 1 ? "" : "s", notes,
                          notes == 1 ? "" : "s");
    }
};

// A path longer than the designer's buffers: the folder search leaves it out.
std::string TooLongText(const std::string &path) {
    return Format("path of %u bytes, longer than the designer's %d, the folder is left out",
                  static_cast<unsigned>(path.size()), FIG_MAX_PATH - 1);
}

// The info files of one list's folders: missing files, missing keys and the
// preprocessor's errors.
void CheckInfoFiles(int list, IncludeCache *includes, Report &report) {
    std::vector<std::string> folders;
    Folder_FindEx(Catalogue_ListPattern(list), FOLDER_FIND_FOLDERS, CollectFolder, &folders);
    for (const std::string &folder : folders) {
        DynArray *errors = DynArray_Create(8, 8, sizeof(void *));
        FolderInfo *info = FolderInfo_ReadFolder(folder.c_str(), errors, includes);
        std::string file = folder + "\\" FOLDER_INFO_FILE;
        if (!info) {
            if (file.size() >= FIG_MAX_PATH)
                report.Fault(file, TooLongText(file));
            else
                report.Fault(file, StatusText(FILE_Status(file.c_str(), FILEIN_MAX_BYTES), FILEIN_MAX_BYTES) +
                                       ", the folder is left out");
        } else {
            if (!info->name || !info->name[0]) report.Fault(file, "no Name, the folder is left out of the catalogue");
            if (!info->folder) report.Fault(file, "no Folder, the entry has an empty short name");
        }
        for (int i = 0; i < PtrArray_Count(errors); i++) {
            const PreProcError *e = static_cast<const PreProcError *>(PtrArray_Get(errors, i));
            report.Fault(e->file, e->message, ShownLine(e));
        }
        FolderInfo_Free(info);
        PtrArray_Destroy(errors, PreProcError_Free);
    }
}

// Part folders the folder search leaves out, of which it says nothing: a
// name with no designer form (bytes that are not UTF-8, a character without
// a Shift-JIS code), and a path that does not fit the designer's buffers.
void CheckLeftOutFolders(int list, Report &report) {
    std::string pattern = Catalogue_ListPattern(list);
    std::string folder = pattern.substr(0, pattern.size() - 2);  // without "\*"
    std::string native = Figtool_NativePath(folder);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!it->is_directory(kind)) continue;
        std::string name = it->path().filename().string();
        std::vector<char> designer(name.size() + 1);
        if (!Name_FromNative(name.c_str(), designer.data(), designer.size())) {
            report.Fault(folder + "\\" + Figtool_NativeShown(name.c_str()),
                         "the name has no Shift-JIS form, the folder is left out");
            continue;
        }
        std::string path = folder + "\\" + designer.data();
        if (path.size() + 1 > FIG_MAX_PATH) report.Fault(path, TooLongText(path));
    }
}

void CheckDuplicates(int list, Report &report) {
    const DynArray *entries = Catalogue_List(list);
    std::map<std::string, std::vector<std::string>> byFolder;
    for (int i = 0; i < PtrArray_Count(entries); i++) {
        const CatalogueEntry *e = Catalogue_EntryAt(entries, i);
        if (!IsBuiltIn(e)) byFolder[e->folder].push_back(e->path);
    }
    for (auto &f : byFolder) {
        if (f.second.size() < 2) continue;
        std::sort(f.second.begin(), f.second.end());
        std::string where;
        for (const std::string &p : f.second) where += " " + Figtool_SystemSeparators(p);
        std::string text = Format("%s: Folder \"%s\" is given by %u folders:", Catalogue_ListKey(list),
                                  f.first.c_str(), static_cast<unsigned>(f.second.size())) +
                           where;
        report.Add(false, f.second[0] + "\\" FOLDER_INFO_FILE, 0, text, text);
    }
}

// A picture that is there is decoded: what the designer cannot draw is a
// fault even where a missing picture would only be a note.
void Judge(const std::string &path, const std::string &why, bool optional, const std::string &what,
           Report &report) {
    if (why.empty()) return;
    if (why != "missing")
        report.Fault(path, why + " (" + what + ")");
    else
        report.Missing(optional, path, what);
}

void CheckFile(const std::string &path, bool optional, const std::string &what, Report &report) {
    Judge(path, PictureFault(path), optional, what, report);
}

// The face parts and both hair halves, per expression and role, as the
// CHARA page names the files.
void CheckCharaPictures(const DynArray *list, const char *key, int part, const DynArray *expressions,
                        Report &report) {
    bool hair = part == CHARA_PART_FRONT_HAIR || part == CHARA_PART_BACK_HAIR;
    for (int i = 0; i < PtrArray_Count(list); i++) {
        const CatalogueEntry *e = Catalogue_EntryAt(list, i);
        int expressionCount = hair ? 1 : PtrArray_Count(expressions);
        for (int x = 0; x < expressionCount; x++) {
            const char *expression = Catalogue_EntryAt(expressions, x)->folder;
            CharaFile files[CHARA_FILES_MAX];
            int n = CharaFiles_For(part, e->path, e->folder, expression, files);
            if (n == 0) {
                std::string text =
                    Format("%s \"%s\": picture paths do not fit %d bytes", key, e->folder, FIG_MAX_PATH);
                report.Add(false, e->path, 0, text, text);
            }
            for (int k = 0; k < n; k++) {
                std::string path = files[k].path;
                // A hairstyle without an accessory is normal.
                bool accessory = hair && path.size() >= 6 && path.compare(path.size() - 6, 6, "_d.png") == 0;
                std::string what = hair ? Format("%s \"%s\"%s", key, e->folder,
                                                 accessory ? ", hair accessory: none shown" : "")
                                        : Format("%s \"%s\", expression %s", key, e->folder, expression);
                CheckFile(path, accessory, what, report);
            }
        }
    }
}

// Dresses and accessories, as the DRESS page names the files: the dress's
// body picture and its three layers, the accessory's three layers. A layer
// may be left out as long as one of the three exists.
void CheckLayeredPictures(const DynArray *list, const char *key, bool body, Report &report) {
    for (int i = 0; i < PtrArray_Count(list); i++) {
        const CatalogueEntry *e = Catalogue_EntryAt(list, i);
        if (IsBuiltIn(e)) continue;
        char base[FIG_MAX_PATH];
        if (strlen(e->path) >= sizeof base) continue;
        if (body) {
            strcpy(base, e->path);
            if (FilePath_SetName(base, "sotai.png"))
                CheckFile(base, false, Format("%s \"%s\", body", key, e->folder), report);
        }
        strcpy(base, e->path);
        if (!FilePath_SetName(base, e->folder)) continue;
        std::vector<std::string> missing;
        for (const char *suffix : {"_a.png", "_b.png", "_c.png"}) {
            std::string path = std::string(base) + suffix;
            std::string why = PictureFault(path);
            if (why == "missing")
                missing.push_back(path);
            else
                Judge(path, why, false, Format("%s \"%s\"", key, e->folder), report);
        }
        bool none = missing.size() == 3;
        for (const std::string &path : missing)
            Judge(path, "missing", !none, Format("%s \"%s\"%s", key, e->folder, none ? ", no layer at all" : ""),
                  report);
    }
}

}  // namespace

int Figtool_Check(const char *dir, std::string &out, std::string &err, CheckFormat format) {
    WorkingFolder here(dir);
    if (!here.ok()) {
        err += Format("figtool: cannot enter %s\n", dir);
        return 2;
    }
    Report report{out, format, dir && *dir ? Figtool_DesignerPath(dir) : std::string()};
    IncludeCache *includes = IncludeCache_New();
    for (int l = 0; l < CATALOGUE_LIST_COUNT; l++) {
        if (Catalogue_ListPattern(l)) {
            CheckLeftOutFolders(l, report);
            CheckInfoFiles(l, includes, report);
        }
    }
    IncludeCache_Free(includes);
    Catalogue_Load();
    std::string dataFault = Figtool_DataFault();
    if (!dataFault.empty()) report.Add(false, ".\\data", 0, dataFault, dataFault);
    for (int l = 0; l < CATALOGUE_LIST_COUNT; l++) CheckDuplicates(l, report);
    const Catalogue *c = Catalogue_Get();
    CheckCharaPictures(c->brows, "brows", CHARA_PART_BROW, c->expressions, report);
    CheckCharaPictures(c->eyes, "eyes", CHARA_PART_EYE, c->expressions, report);
    CheckCharaPictures(c->mouths, "mouths", CHARA_PART_MOUTH, c->expressions, report);
    CheckCharaPictures(c->cheeks, "cheeks", CHARA_PART_CHEEK, c->expressions, report);
    CheckCharaPictures(c->hairs, "hairs", CHARA_PART_FRONT_HAIR, c->expressions, report);
    CheckCharaPictures(c->hairs, "hairs", CHARA_PART_BACK_HAIR, c->expressions, report);
    CheckLayeredPictures(c->dresses, "dresses", true, report);
    CheckLayeredPictures(c->accessories, "accessories", false, report);
    CheckFile(".\\data\\body\\sotai.png", false, "the body picture", report);
    Catalogue_Free();
    report.End();
    return report.faults > 0 ? 1 : 0;
}

std::string Figtool_JsonString(const std::string &sjis) {
    std::string utf8 = Text_ToUtf8(sjis);
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += Format("\\u%04x", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Figtool_NativePath(const std::string &path) {
    std::vector<char> out(3 * path.size() + 1);  // a byte becomes at most three
    return Path_ToNative(path.c_str(), out.data(), out.size()) ? std::string(out.data()) : std::string();
}
