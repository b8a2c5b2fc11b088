// The sprite manifest "sprites.json": what an export with options wrote,
// for engines and scripts that place the sprites. It lies in the
// character's folder (host layout) or the output folder (flat layout) and
// lists, for each picture written, its file relative to the manifest, its
// dress and expression, and its box in the scaled canvas: drawing the
// picture at the box's corner on a transparent canvas of the manifest's size
// gives back the whole picture.
//
// The file is UTF-8 JSON (names are turned from Shift-JIS), described by
// docs/sprites.schema.json.
#ifndef FIG_EXPORT_SPRITE_MANIFEST_H
#define FIG_EXPORT_SPRITE_MANIFEST_H

#include "export/sprite_image.h"

#include <string>
#include <vector>

#define SPRITE_MANIFEST_FILE "sprites.json"

struct SpriteEntry {
    std::string file;  // relative to the manifest's folder, parts joined by '/'
    std::string dressName, dressFolder;
    std::string expressionFolder, expressionName;
    SpriteBox box;  // in the scaled canvas
    int empty = 0;  // 1: the picture was fully transparent (a 1 x 1 box)
};

struct SpriteManifest {
    std::string character;              // the whole name, as macro.txt carries it
    int width = 0, height = 0;          // the canvas after scaling
    int scale = 100;                    // percent
    int trim = 0;                       // ExportTrim
    int layout = 0;                     // ExportLayout
    std::vector<SpriteEntry> pictures;  // in the order written
};

// The file's bytes. Texts are Shift-JIS in the record and UTF-8 in the file.
std::string SpriteManifest_Format(const SpriteManifest *manifest);

// A Shift-JIS text as a JSON string in UTF-8, quotes included.
std::string Json_StringFromSjis(const char *sjis);

#endif
