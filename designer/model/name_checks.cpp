/*
 * Each check scans a zero-terminated byte string and answers 1 or 0 without changing it.
 * Text_IsSafeFolderName joins them with short-circuiting, while Name_ExportProblem stops at the
 * first failure and returns a static message. Only these two accept null; the single checks
 * dereference their argument at once.
 */
#include "model/name_checks.h"

#include "dirkit.h"

#include <string.h>

const char kNamePathChars[12] = {'\t', '\\', '/', ':', ';', '*', '?', '"', '<', '>', '|', '\0'};

int Text_CheckPlain(const char *text) {
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
        if (*p == ' ' || *p == '_' || Sjis_IsLead(*p)) return 0;
    }
    return 1;
}

int Text_CheckPathChars(const char *text) {
    // The table's closing zero ends the loop; searching for it would match every text's terminator
    // and refuse everything.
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

int Text_CheckFolderName(const char *text) {
    size_t n = strlen(text);
    if (n > NAME_FOLDER_MAX) return 0;
    if (strcmp(text, ".") == 0 || strcmp(text, "..") == 0) return 0;
    // Empty text passes here, and n > 0 keeps the index valid; Text_IsBlank refuses it.
    if (n > 0 && (text[n - 1] == '.' || text[n - 1] == ' ')) return 0;
    return 1;
}

int Text_IsSafeFolderName(const char *text) {
    return text && Text_CheckPlain(text) && Text_CheckPathChars(text) && !Text_IsBlank(text) &&
           Text_CheckFolderName(text);
}

const char *Name_ExportProblem(const char *name) {
    static const char kPlain[] = "次の文字は使えません。\n\n全角文字 半角ｽﾍﾟｰｽ _";
    static const char kPathChars[] = "名前には次の文字は使えません。\n\n\tTAB \\ / : ; * ? \" < > |";
    static const char kEmpty[] = "名前を入力して下さい。";
    if (!name) name = "";
    if (!Text_CheckPlain(name)) return kPlain;
    if (!Text_CheckPathChars(name)) return kPathChars;
    if (Text_IsBlank(name)) return kEmpty;
    return nullptr;
}
