/*
 * Builds the closing message of an export, naming the character's folder, or the output root for
 * the flat layout or when no character folder can be formed.
 */
#include "export/export_done.h"

#include "export/export_options.h"
#include "export/export_paths.h"

#include "dirkit.h"

#include <stdio.h>

namespace {

const char kDoneFormat[] = "イメージ出力が終了しました。\n%d 個のファイルを出力しました。\n%s";

}  // namespace

void Export_DoneText(int32_t written, const char *root, const char *name, const ExportOptions *options,
                     char *out, size_t size) {
    if (!out || size == 0) return;
    char folder[FIG_MAX_PATH];
    snprintf(folder, sizeof folder, "%s", root ? root : "");
    char chara[EXPORT_CHARA_FOLDER_MAX + 1];
    ExportPath_CharaFolder(name ? name : "", chara);
    const bool flat = options && options->layout == EXPORT_LAYOUT_FLAT;
    if (chara[0] && !flat) {
        char joined[FIG_MAX_PATH];
        snprintf(joined, sizeof joined, "%s", folder);
        // Joined in a copy, so that folder still holds the root alone if the name does not fit.
        if (FilePath_SetName(joined, chara)) snprintf(folder, sizeof folder, "%s", joined);
    }
    snprintf(out, size, kDoneFormat, static_cast<int>(written), folder);
}
