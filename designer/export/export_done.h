// What the user is told when an export has written every file: that it has
// ended, how many pictures were written and the character's folder they are
// in (R\N, the folder that holds the dresses' folders and macro.txt).
#ifndef FIG_EXPORT_DONE_H
#define FIG_EXPORT_DONE_H

#include <stddef.h>
#include <stdint.h>

// The text of the end message for `written` pictures under the output root
// with the character name (whole; its folder is named after its first
// EXPORT_CHARA_FOLDER_MAX bytes), for example
//   イメージ出力が終了しました。
//   16 個のファイルを出力しました。
//   C:\out\abc
// Cut to fit size bytes. When root and folder do not fit a path, the root
// alone is named.
void Export_DoneText(int32_t written, const char *root, const char *name, char *out, size_t size);

#endif
