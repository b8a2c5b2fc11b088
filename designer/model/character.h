// The character record: one design as it travels between the pages and a
// design file, and its layout in the file after the 8-byte header.
//
// Indices are catalogue list indices, -1 for no choice. As with dresses
// (dress.h), a choice read from a file keeps the text it was stored with
// (the *Text fields): writing a choice whose index is -1 writes that text
// back, so a part folder removed since the design was saved is found again
// when it returns. Whoever gathers a record from the pages passes the texts
// the pages kept for their unchosen parts.
#ifndef FIG_MODEL_CHARACTER_H
#define FIG_MODEL_CHARACTER_H

#include "hls_color.h"
#include "dynarray.h"
#include "model/record_io.h"

#include <stdint.h>

struct CharacterRecord {
    char *name;          // owned, never null in a record from this file
    char *outputFolder;  // owned, never null in a record from this file
    int32_t useChosenFolder;
    int32_t brow;
    HlsColor browColor;
    int32_t eye;
    HlsColor eyeColor;
    int32_t mouth;
    HlsColor mouthColor;
    int32_t hair;
    HlsColor hairColor;
    int32_t backHair;
    int32_t separateBackHair;
    int32_t defaultHairColor;
    int32_t expression;
    // DressRecord* in list order (capacity 32, growth 16). The array is owned;
    // the records are owned by a record from Character_New or Character_Read
    // until the pages take them, and only borrowed by one gathered from the
    // pages: Character_Free never frees them.
    DynArray *dresses;
    // Texts read from the file for each choice, null when none; owned.
    char *browText;
    char *eyeText;
    char *mouthText;
    char *hairText;
    char *backHairText;
    char *expressionText;
};

// ---- character.cpp ----
// The defaults of a new design, with outputFolder a copy of defaultFolder
// (null is the empty text). Null when memory runs out.
CharacterRecord *Character_New(const char *defaultFolder);
// Frees the strings and the dress array, never the dress records in it.
void Character_Free(CharacterRecord *record);
// Frees the dress records in the record's array and empties it; for a
// record whose dresses no page has taken over.
void Character_FreeDresses(CharacterRecord *record);
// Writes the record (the file's items after the header); 1 when every byte
// was written.
int Character_Write(const CharacterRecord *record, ByteStream *out);
// Reads the record; null when the file is cut short, a string or count is
// impossible, or memory runs out (nothing of a refused file survives). The
// reason and offset go to error (may be null).
CharacterRecord *Character_Read(ByteStream *in, DesignError *error = nullptr);

#endif
