/*
 * Tests names byte by byte before they become folders, and cuts a character's name down to its
 * folder. Small predicates each answer one question, and two functions chain them:
 * Text_IsSafeFolderName gives a plain yes or no, while Name_ExportProblem turns the first failure
 * into a message. The latter runs its end and device tests on the cut name, not on the full one.
 * Nothing is kept between calls.
 */
#include "model/name_checks.h"

#include "dirkit.h"

#include <string.h>

// The closing zero ends the loop in Text_CheckPathChars and must stay last: strchr finds the
// terminator of any text, so a zero used as a search byte would refuse every name.
const char kNamePathChars[12] = {'\t', '\\', '/', ':', ';', '*', '?', '"', '<', '>', '|', '\0'};

int Text_CheckPlain(const char *text) {
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
        if (*p == ' ' || *p == '_' || Sjis_IsLead(*p)) return 0;
    }
    return 1;
}

int Text_CheckPathChars(const char *text) {
    // The search goes by single bytes, and a double-byte character's second byte can equal '\\' or
    // '|'. Callers here run Text_CheckPlain first, which refuses such characters.
    for (const char *c = kNamePathChars; *c; c++) {
        if (strchr(text, *c)) return 0;
    }
    return 1;
}

int Text_IsBlank(const char *text) {
    for (const char *p = text; *p; p++) {
        if (*p != ' ' && *p != '\t' && *p != '\n') return 0;
    }
    return 1;
}

namespace {

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A name that ends in '.' or a space: Windows drops those, so the folder
// made would be another name's.
bool BadEnd(const char *text) {
    size_t n = strlen(text);
    return n > 0 && (text[n - 1] == '.' || text[n - 1] == ' ');
}

}  // namespace

int Text_IsDeviceName(const char *text) {
    static const char *const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    static const char *const kNumbered[] = {"COM", "LPT"};
    // Windows looks at the name before its first '.', trailing spaces dropped.
    size_t n = strcspn(text, ".");
    while (n > 0 && text[n - 1] == ' ') n--;
    char base[5] = "";
    // Four characters at most, so that the name and its zero fit in base. For "nul .png" the cut
    // at the dot leaves 4, dropping the space leaves 3, and "NUL" matches.
    if (n < 3 || n > 4) return 0;
    for (size_t i = 0; i < n; i++) base[i] = FoldAscii(text[i]);
    base[n] = '\0';
    if (n == 3) {
        for (const char *d : kDevices)
            if (strcmp(base, d) == 0) return 1;
        return 0;
    }
    if (base[3] < '1' || base[3] > '9') return 0;
    for (const char *d : kNumbered)
        if (strncmp(base, d, 3) == 0) return 1;
    return 0;
}

int Text_CheckFolderName(const char *text) {
    if (strlen(text) > NAME_FOLDER_MAX) return 0;
    if (strcmp(text, ".") == 0 || strcmp(text, "..") == 0) return 0;
    if (BadEnd(text) || Text_IsDeviceName(text)) return 0;
    return 1;
}

int Text_IsSafeFolderName(const char *text) {
    return text && Text_CheckPlain(text) && Text_CheckPathChars(text) && !Text_IsBlank(text) &&
           Text_CheckFolderName(text);
}

void Name_CharaFolder(const char *name, char out[NAME_CHARA_FOLDER_MAX + 1]) {
    size_t n = 0;
    while (name[n]) {
        // A lead byte just before the terminator counts as one byte, so the scan can't step over
        // the zero. After 30 ASCII bytes a double-byte character would make 32, so the cut stays
        // at 30.
        size_t step = Sjis_IsLead((unsigned char)name[n]) && name[n + 1] ? 2 : 1;
        if (n + step > NAME_CHARA_FOLDER_MAX) break;
        n += step;
    }
    memcpy(out, name, n);
    out[n] = '\0';
}

const char *Name_ExportProblem(const char *name) {
    static const char kPlain[] = "次の文字は使えません。\n\n全角文字 半角ｽﾍﾟｰｽ _";
    static const char kPathChars[] = "名前には次の文字は使えません。\n\n\tTAB \\ / : ; * ? \" < > |";
    static const char kEmpty[] = "名前を入力して下さい。";
    static const char kCutEnd[] =
        "名前の先頭31ﾊﾞｲﾄが出力ﾌｫﾙﾀﾞ名になります。\n"
        "その末尾が「.」か半角ｽﾍﾟｰｽになるため、この名前では出力できません。";
    static const char kDevice[] =
        "名前には Windows の装置名 (CON PRN AUX NUL COM1～COM9 LPT1～LPT9) は使えません。";
    if (!name) name = "";
    if (!Text_CheckPlain(name)) return kPlain;
    if (!Text_CheckPathChars(name)) return kPathChars;
    if (Text_IsBlank(name)) return kEmpty;
    char folder[NAME_CHARA_FOLDER_MAX + 1];
    Name_CharaFolder(name, folder);
    // The cut can create a bad end: a longer name whose 31st byte is '.' gives a folder ending in
    // '.', though the full name does not.
    if (BadEnd(folder)) return kCutEnd;
    if (Text_IsDeviceName(folder)) return kDevice;
    return nullptr;
}
