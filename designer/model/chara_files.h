// Which picture file each layer of a CHARA part gets for a catalogue choice
// and expression. The CHARA page queues exactly these files, and anything
// that composes a character without the page (a headless export) uses the
// same rule.
#ifndef FIG_CHARA_FILES_H
#define FIG_CHARA_FILES_H

#include "wintypes.h"

#include <stdint.h>

// The parts whose pictures follow a catalogue entry.
enum CharaPart {
    CHARA_PART_BROW,
    CHARA_PART_EYE,
    CHARA_PART_MOUTH,
    CHARA_PART_CHEEK,
    CHARA_PART_FRONT_HAIR,
    CHARA_PART_BACK_HAIR,
};

#define CHARA_FILES_MAX 4

// One picture for one layer. The layer is reached from the root by the
// chain of ids layer[0], layer[1], ... (depth of them), each a direct child
// of the one before: {2002, 2019} is the eyebrow, {2005, 2016, 2007} the
// front hair's accessory, {2008} the cheek group itself.
struct CharaFile {
    int32_t layer[3];
    int32_t depth;
    // Colour store id whose colour recolours the picture (2002 eyebrows, 2003
    // eyes, 2004 mouth, 2005 hair, 2009 hair accessory); 0 shows it as it is.
    int32_t colorId;
    char path[FIG_MAX_PATH];
};

// Fills out with the pictures of one part, in the order they are queued:
// entryPath and entryFolder are the chosen catalogue entry's `path` and
// `folder`; expressionFolder is the expression's `folder` (face parts name
// their files after it; the hair ignores it). Returns the number of files,
// 0 for an unknown part, a missing text or a path that does not fit.
int CharaFiles_For(int part, const char *entryPath, const char *entryFolder, const char *expressionFolder,
                   CharaFile out[CHARA_FILES_MAX]);

#endif
