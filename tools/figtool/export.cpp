// `figtool export DESIGN.tav [--data DIR] --out DIR [-j N]`: the designer's
// export without its window.
//
// The design is read with the designer's reader over the catalogue of the
// folder that holds "data" (DIR or the folder above it when DIR is the data
// folder itself, by default the working folder), its
// choices are put into a character model as the CHARA page would put them,
// and the export job writes the pictures and the macro list through the
// same composer, naming and path checks as the designer's export, encoding
// on N threads (by default one per core). The
// refusals are the SAVE page's: no dress marked for output, or a character
// name the export may not use; and a data folder without parts, or a
// picture on which no layer finds its part picture, is not exported.
#include "figtool.h"

#include "export/export_design.h"
#include "export/export_folders.h"
#include "export/export_options.h"
#include "export/export_paths.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"
#include "model/dress.h"
#include "model/name_checks.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#if defined(_WIN32)
#include <direct.h>
#define getcwd _getcwd
#else
#include <unistd.h>
#endif

namespace {

const char kFigtoolRefusedPictures[] = "次の画像を読み込めませんでした。\n";

bool IsAbsolute(const std::string &path) {
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

// The path as seen from the working folder of now, so that it still holds
// once the command has entered the data folder. "" when the path or the
// working folder has no designer form.
std::string Anchored(const char *path) {
    std::string p = Figtool_DesignerPath(path);
    if (p.empty() || IsAbsolute(p)) return p;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return p;
    std::string here = Figtool_DesignerPath(cwd);
    return here.empty() ? here : here + "\\" + p;
}

// The first name the export would turn into a folder or file whose text
// has no form in the system's encoding (natively UTF-8): the character's
// folder, a marked dress's folder, an expression's short name. Such a name
// is refused rather than written as other bytes; null when there is none.
const char *NameWithoutSystemForm(const CharacterRecord *record, const Catalogue *catalogue,
                                  char folder[EXPORT_CHARA_FOLDER_MAX + 1]) {
    ExportPath_CharaFolder(record->name ? record->name : "", folder);
    std::vector<const char *> names = {folder};
    for (int32_t i = 0; i < PtrArray_Count(record->dresses); i++) {
        const DressRecord *d = static_cast<const DressRecord *>(PtrArray_Get(record->dresses, i));
        if (d && d->output == DRESS_OUTPUT_ON && d->folder) names.push_back(d->folder);
    }
    for (int32_t j = 0; j < PtrArray_Count(catalogue->expressions); j++)
        names.push_back(Catalogue_EntryAt(catalogue->expressions, j)->folder);
    for (const char *name : names)
        if (*name && Figtool_NativePath(name).empty()) return name;
    return nullptr;
}

struct Progress {
    FILE *terminal;  // null when the output is no terminal
    int done;
    int total;
};

void TellPicture(void *context, const char *path) {
    Progress *p = static_cast<Progress *>(context);
    p->done++;
    if (!p->terminal) return;
    std::string line = "[" + std::to_string(p->done) + "/" + std::to_string(p->total) + "] " +
                       Figtool_SystemSeparators(path) + "\n";
    std::string shown = Text_ToConsole(line);
    fwrite(shown.data(), 1, shown.size(), p->terminal);
    fflush(p->terminal);
}

// What a listed dress or expression the design lacks is called ("dress with
// the folder X", "expression X"); empty when every listed name is there.
std::string UnknownNameText(const ExportOptions *options, const CharacterRecord *record) {
    std::vector<const char *> dresses, expressions;
    for (int32_t i = 0; i < PtrArray_Count(record->dresses); i++) {
        const DressRecord *d = static_cast<const DressRecord *>(PtrArray_Get(record->dresses, i));
        dresses.push_back(d && d->folder ? d->folder : "");
    }
    const DynArray *list = Catalogue_Get()->expressions;
    for (int32_t j = 0; j < PtrArray_Count(list); j++) expressions.push_back(Catalogue_EntryAt(list, j)->folder);
    if (const char *d = ExportOptions_UnknownName(options->dresses, dresses.data(), (int32_t)dresses.size()))
        return std::string("dress with the folder ") + d;
    if (const char *x =
            ExportOptions_UnknownName(options->expressions, expressions.data(), (int32_t)expressions.size()))
        return std::string("expression ") + x;
    return "";
}

}  // namespace

int Figtool_Export(const char *designFile, const char *dataDir, const char *outDir, int threads,
                   FILE *progress, std::string &out, std::string &err, const ExportOptions *options) {
    const std::string design = Anchored(designFile);
    const std::string root = Anchored(outDir);
    // The catalogue and the part pictures are read through the designer's
    // relative paths, from the folder that holds "data".
    const std::string given = Figtool_NativePath(Figtool_DesignerPath(dataDir ? dataDir : ""));
    if (design.empty() || root.empty() || (dataDir && *dataDir && given.empty())) {
        err +=
            "figtool: a path or the working folder has no Shift-JIS form, which the designer's files "
            "need: nothing exported\n";
        return 2;
    }
    const std::string data = Figtool_DataHome(given.c_str());
    WorkingFolder folder(data.c_str());
    if (!folder.ok()) {
        err += "figtool: cannot enter the data folder " + data + "\n";
        return 2;
    }
    Catalogue_Load();
    const std::string noParts = Figtool_NoParts(data);
    if (!noParts.empty()) {
        err += noParts + ": nothing exported\n";
        Catalogue_Free();
        return 2;
    }
    DesignError error = {0, nullptr};
    CharacterRecord *record = Design_ReadFile(design.c_str(), &error);
    if (!record) {
        err += "ﾌｧｲﾙが開けません。\n";
        err += std::string(designFile) + ": " + (error.what ? error.what : "not a design") + " at byte " +
               std::to_string(static_cast<long>(error.offset)) + "\n";
        Catalogue_Free();
        return 2;
    }

    int status = 0;
    ExportDesign job;
    job.record = record;
    job.catalogue = Catalogue_Get();
    job.threads = threads;
    job.options = options;
    const int32_t total = ExportDesign_PictureCount(&job);
    const char *problem = Name_ExportProblem(record->name);
    // The dresses as the export's folder check sees them.
    std::vector<ExportDress> dresses;
    for (int32_t i = 0; i < PtrArray_Count(record->dresses); i++) {
        const DressRecord *d = static_cast<const DressRecord *>(PtrArray_Get(record->dresses, i));
        dresses.push_back({d->folder ? d->folder : "", d->output, d});
    }
    int32_t first, second;
    char charaFolder[EXPORT_CHARA_FOLDER_MAX + 1];
    const char *unwritable = NameWithoutSystemForm(record, job.catalogue, charaFolder);
    const std::string unknown = options ? UnknownNameText(options, record) : "";
    if (!unknown.empty()) {
        err += "figtool: the design has no " + unknown + "\n";
        status = 2;
    } else if (total == 0) {
        err += "figtool: no dress of the design is marked for output: nothing exported\n";
        status = 1;
    } else if (problem) {
        err += std::string(problem) + "\n";
        status = 1;
    } else if (ExportFolders_FindClash(dresses.data(), static_cast<int32_t>(dresses.size()), &first, &second)) {
        char text[1024];
        ExportFolders_ClashMessage(dresses.data(), first, second, text, sizeof text);
        err += std::string(text) + "\n";
        status = 1;
    } else if (unwritable) {
        err += "figtool: \"" + Figtool_Escape(unwritable) +
               "\" has no form in the system's encoding (UTF-8), so no file can be named by it: nothing "
               "exported\n";
        status = 1;
    } else {
        Progress told = {progress, 0, total};
        int32_t nothingShown = 0;
        job.file = TellPicture;
        job.fileContext = &told;
        job.nothingShown = &nothingShown;
        char refused[1024] = "";
        job.refused = refused;
        job.refusedSize = sizeof refused;
        ExportReport report;
        Export_Design(&job, nullptr, root.c_str(), &report);
        // A failed export puts nothing in place, so it never claims pictures.
        const std::string shownRoot = Figtool_SystemSeparators(root);
        if (report.failed == 0)
            out += std::to_string(report.written) + " pictures written under " + shownRoot + "\n";
        else
            out += "nothing written under " + shownRoot + ": what was there is kept\n";
        if (nothingShown > 0)
            err += "figtool: " + std::to_string(nothingShown) +
                   " pictures would show nothing (no layer found its part picture)\n";
        if (report.failed > 0) {
            char text[FIG_MAX_PATH + 128];
            snprintf(text, sizeof text, kExportFailedFormat, static_cast<int>(report.failed),
                     Figtool_SystemSeparators(report.firstFailed).c_str());
            err += std::string(text) + "\n";
            // Why pictures could not be composed, when part pictures were
            // refused for memory.
            if (refused[0]) err += std::string(kFigtoolRefusedPictures) + refused + "\n";
            status = 1;
        }
        if (report.transparent > 0)
            err += "figtool: " + std::to_string(report.transparent) +
                   " pictures have nothing drawn (see \"empty\" in sprites.json); the first: " +
                   report.firstTransparent + "\n";
    }
    Character_FreeDresses(record);
    Character_Free(record);
    Catalogue_Free();
    return status;
}
