/*
 * Finds two marked dresses that would be written to the same folder, ignoring case, and words the
 * message that names them. The indices found by the search are what the message function expects.
 */
#include "export/export_folders.h"

#include "dirkit.h"
#include "model/dress.h"
#include "model/dress_naming.h"
#include "model/name_checks.h"

#include <stdio.h>

const char kExportClashFormat[] =
    "服装「%s」(出力ﾌｫﾙﾀﾞ名 %s) と服装「%s」(出力ﾌｫﾙﾀﾞ名 %s) は同じﾌｫﾙﾀﾞに出力されます。\n"
    "ﾌｫﾙﾀﾞ名の大文字と小文字は区別されません。\n\n"
    "どちらかの出力ﾌｫﾙﾀﾞ名を変えて下さい。何も出力していません。";

static const char *FolderOf(const ExportDress &dress) { return dress.folder ? dress.folder : ""; }

// Reports the clash with the lowest second index: for a, b, B, A it gives 1 and 2, not 0 and 3.
// Without a clash both outputs are left untouched.
int ExportFolders_FindClash(const ExportDress *dresses, int32_t count, int32_t *first, int32_t *second) {
    for (int32_t j = 1; j < count; j++) {
        if (!ExportDress_IsMarked(&dresses[j]) || !Text_IsSafeFolderName(FolderOf(dresses[j]))) continue;
        for (int32_t i = 0; i < j; i++) {
            if (!ExportDress_IsMarked(&dresses[i])) continue;
            if (Text_CompareNoCase(FolderOf(dresses[i]), FolderOf(dresses[j])) != 0) continue;
            if (first) *first = i;
            if (second) *second = j;
            return 1;
        }
    }
    return 0;
}

void ExportFolders_ClashMessage(const ExportDress *dresses, int32_t first, int32_t second, char *out,
                                size_t size) {
    char names[2][32];
    const int32_t at[2] = {first, second};
    const char *shown[2];
    for (int k = 0; k < 2; k++) {
        const DressRecord *record = dresses[at[k]].record;
        if (record && record->name) {
            shown[k] = record->name;
        } else {
            // A nameless dress is shown by its position counted from one, so index 2 reads "3 番目".
            snprintf(names[k], sizeof names[k], "%d 番目", static_cast<int>(at[k]) + 1);
            shown[k] = names[k];
        }
    }
    int n = snprintf(out, size, kExportClashFormat, shown[0], FolderOf(dresses[first]), shown[1],
                     FolderOf(dresses[second]));
    if (n < 0 || size == 0 || static_cast<size_t>(n) < size) return;
    // Cut to fit: never in the middle of a double-byte character.
    size_t end = 0;
    // Walks from the start because a trail byte cannot be recognised on its own. With size 8 and
    // double-byte text, end stops at 6, since another character would need 8 of the 7 usable
    // bytes.
    while (end < size - 1) {
        size_t step = Sjis_IsLead(static_cast<unsigned char>(out[end])) ? 2 : 1;
        if (end + step > size - 1) break;
        end += step;
    }
    out[end] = '\0';
}
