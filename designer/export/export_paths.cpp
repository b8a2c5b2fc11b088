/*
 * Builds the paths of exported files. The picture and macro builders check each name, format the
 * part below the root in a local buffer and pass both to ExportPath_Join, which makes the last
 * length check. They empty the output first, so a refusal leaves "" and 0, while
 * ExportPath_Describe checks nothing and cuts what is too long.
 */
#include "export/export_paths.h"

#include "dirkit.h"
#include "model/name_checks.h"

#include <stdio.h>
#include <string.h>

void ExportPath_CharaFolder(const char *name, char out[EXPORT_CHARA_FOLDER_MAX + 1]) {
    Name_CharaFolder(name, out);
}

int ExportPath_Join(const char *root, const char *tail, char out[FIG_MAX_PATH]) {
    out[0] = '\0';
    // strcpy needs room for the terminator too, so a root of exactly FIG_MAX_PATH bytes is already
    // refused.
    if (strlen(root) >= FIG_MAX_PATH) return 0;
    strcpy(out, root);
    if (!FilePath_SetName(out, tail)) {
        // The root is already in out; left there, it could pass for a finished path.
        out[0] = '\0';
        return 0;
    }
    return 1;
}

int ExportPath_Picture(const char *root, const char *chara, const char *dress, const char *expression,
                       char out[FIG_MAX_PATH]) {
    out[0] = '\0';
    if (!Text_IsSafeFolderName(chara) || !Text_IsSafeFolderName(dress) || !Text_IsSafeFolderName(expression))
        return 0;
    char tail[FIG_MAX_PATH];
    int n = snprintf(tail, sizeof tail, "%s\\%s\\%s.png", chara, dress, expression);
    // snprintf returns the length it needed, so n at or above the buffer size means a cut tail,
    // which would name another file.
    if (n < 0 || n >= (int)sizeof tail) return 0;
    return ExportPath_Join(root, tail, out);
}

int ExportPath_Macro(const char *root, const char *chara, char out[FIG_MAX_PATH]) {
    out[0] = '\0';
    if (!Text_IsSafeFolderName(chara)) return 0;
    char tail[FIG_MAX_PATH];
    int n = snprintf(tail, sizeof tail, "%s\\macro.txt", chara);
    if (n < 0 || n >= (int)sizeof tail) return 0;
    return ExportPath_Join(root, tail, out);
}

void ExportPath_Describe(const char *root, const char *chara, const char *dress, const char *expression,
                         char out[FIG_MAX_PATH]) {
    size_t rootLen = strlen(root);
    const char *sep = rootLen && root[rootLen - 1] != '\\' ? "\\" : "";
    if (dress)
        snprintf(out, FIG_MAX_PATH, "%s%s%s\\%s\\%s.png", root, sep, chara, dress, expression);
    else
        snprintf(out, FIG_MAX_PATH, "%s%s%s\\macro.txt", root, sep, chara);
    // snprintf may have cut a double-byte character in half.
    size_t n = 0, len = strlen(out);
    while (n < len) {
        if (Sjis_IsLead((unsigned char)out[n])) {
            // A lead byte in last place has lost its second byte; n stays on it and the terminator
            // below drops it.
            if (n + 1 >= len) break;
            n += 2;
        } else {
            n++;
        }
    }
    out[n] = '\0';
}
