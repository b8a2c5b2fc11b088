// What the user is told when an export has written every file: that it has
// ended, how many pictures were written and the folder they are in: the
// character's folder R\N (which holds the dresses' folders and macro.txt),
// or with the flat layout the output root R itself.
#ifndef FIG_EXPORT_DONE_H
#define FIG_EXPORT_DONE_H

#include <stddef.h>
#include <stdint.h>

struct ExportOptions;

// The text of the end message for `written` pictures under the output root
// with the character name (whole; its folder is named after its first
// EXPORT_CHARA_FOLDER_MAX bytes) and the options the export ran with (null:
// the defaults), for example
//   イメージ出力が終了しました。
//   16 個のファイルを出力しました。
//   C:\out\abc
// Cut to fit size bytes. When root and folder do not fit a path, the root
// alone is named.
void Export_DoneText(int32_t written, const char *root, const char *name, const ExportOptions *options,
                     char *out, size_t size);

#endif
