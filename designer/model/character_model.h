// The character as the CHARA page edits it, free of any window: the colour
// groups with their store, the layer tree and paint order the character is
// drawn with, which layers each colour reaches, and the load requests each
// choice turns into. The CHARA page keeps one CharaModel current; the main
// window, the composition of a picture without a window (character_picture.h)
// and later the export go through the same functions, so what a choice fills
// and what a colour reaches are decided in one place.
#ifndef FIG_MODEL_CHARACTER_MODEL_H
#define FIG_MODEL_CHARACTER_MODEL_H

#include "hls_color.h"
#include "model/catalogue.h"

#include "dynarray.h"
#include "wintypes.h"

#include <stdint.h>

struct LayerNode;
struct LoadRequest;

// The body picture every character starts with, relative to the folder that
// holds "data".
extern const char kCharaBodyPicture[];

// ---- Colour groups and the colour store

#define CHARA_COLOR_GROUPS 8

// One colour group: its layer id (the colour id) and the name the store
// gives it.
struct CharaColorGroup {
    int32_t id;
    const char *name;
};

// The eight groups in store order, which is also the order their group layers
// are created under the root.
extern const CharaColorGroup kCharaColorGroups[CHARA_COLOR_GROUPS];

// One entry of the colour store: the colour of one layer group.
struct LayerColor {
    int32_t id;  // colour id: the layer group's id
    HlsColor color;
};

#define CHARA_ACCESSORIES_MAX 32

// An accessory the character wears: its entry (null for none: its layer
// stays empty), colour, place among the other paint order entries (the
// number of them above it) and position.
struct CharaAccessory {
    const CatalogueEntry *entry;
    HlsColor color;
    int32_t position;
    int32_t x, y;
    // The preview's layer for it is 2100 + slot (its record's slot, dress.h);
    // a composition of its own (CharaModel_PlaceAccessories) numbers its
    // layers 2100 + k instead.
    int32_t slot;
};

// The CHARA page's choices (catalogue entries, null for none) and its colour
// store, and the dress the character wears with its accessories. Entries
// are borrowed from the catalogue, which outlives every model.
struct CharaModel {
    const CatalogueEntry *brow, *eye, *mouth, *cheek, *frontHair, *backHair;
    const CatalogueEntry *expression;
    LayerColor colors[CHARA_COLOR_GROUPS];  // kCharaColorGroups order
    // Null: the bare body of the data folder and no dress pictures.
    const CatalogueEntry *dress;
    HlsColor dressColor;
    int32_t accessoryCount;                             // 0..CHARA_ACCESSORIES_MAX
    CharaAccessory accessories[CHARA_ACCESSORIES_MAX];  // in depth order, topmost first
};

// No choices, no dress, every group in the default colour (0, 128, 255).
void CharaModel_Init(CharaModel *model);

struct CharacterRecord;
// The CHARA choices and colours of a design record as applying it puts them
// on the page: the entries at the record's indices (none for an index the
// catalogue lacks), the first cheek (a design stores none, the page keeps
// its first), the stored colours, and the hairstyle's own colour while the
// design uses it. No dress: the export wears each dress in turn.
void CharaModel_FromRecord(CharaModel *model, const CharacterRecord *record, const Catalogue *catalogue);
// The store entry of a colour id, or null when the store has none. The dress
// (2006) has an entry but its colour lives in the dress records.
LayerColor *CharaModel_ColorEntry(CharaModel *model, int32_t id);
// The stored colour: for 2006 always the default colour; for an id the store
// does not hold, out is left unchanged.
void CharaModel_GetColor(const CharaModel *model, int32_t id, HlsColor *out);
// Stores a colour; 2006 and ids not in the store change nothing.
void CharaModel_SetColor(CharaModel *model, int32_t id, const HlsColor *color);

// 1 for the ids a colour can be chosen for: 2002 eyebrows, 2003 eyes, 2004
// mouth, 2005 hair, 2006 dress, 2009 hair accessory and the accessory layers
// 2100..2131. The colour dialog's notifications carry these ids.
int CharaModel_IsColorId(int32_t id);

// ---- Layer tree

// A layer reached from the root by a chain of ids, each a direct child of
// the one before: {2002, 2019} is the eyebrow, {2008} the cheek group.
struct LayerChain {
    int32_t ids[3];
    int32_t depth;
};
// The layer at the end of the chain, or null.
LayerNode *LayerChain_Find(LayerNode *root, const LayerChain *chain);

// The paint order entries of the character itself; accessory layers come
// between them.
#define CHARA_PAINT_ORDER_ENTRIES 9

// Builds the character under the root: the eight group layers, their
// children, and the nine paint order entries with their names appended to
// paintOrder. 0 when memory ran out (what was made stays in the tree).
int CharaModel_BuildTree(LayerNode *root, DynArray *paintOrder);

// ---- Colours and layers

#define CHARA_RECOLOURED_MAX 2

// The layers a colour recolours: 2002, 2003, 2004 their 2019; 2005 the 2019
// of both hair halves; 2009 the 2007 of both halves; 2006 the dress's 2019;
// an accessory layer 2100..2131 its 2019 and 2020. Returns the count, 0 for
// a colour that recolours nothing (the body, the cheeks, unknown ids).
int CharaModel_RecolouredLayers(int32_t colorId, LayerChain out[CHARA_RECOLOURED_MAX]);
// Gives the colour to the palette of every layer the colour id recolours.
void CharaModel_ApplyColor(LayerNode *root, int32_t colorId, const HlsColor *color);

// ---- Load requests

// Where a request goes: the preview's queue or a composition's own. Takes
// the request (which may be null when memory ran out).
typedef void (*CharaModel_QueueProc)(void *context, LoadRequest *request);

// Queues the pictures of one part (CharaPart, chara_files.h) for the model's
// choice of it, the face parts in the model's expression, recoloured layers
// with the stored colour of their group. Picture paths are relative to the
// folder that holds "data"; with a non-empty dataFolder they are put under
// it. Returns the number of requests queued: 0 when the part has no choice
// (or a face part no expression).
int CharaModel_QueuePart(const CharaModel *model, LayerNode *root, int part, const char *dataFolder,
                         CharaModel_QueueProc queue, void *context);
// The path of a picture (relative to the folder that holds "data") under
// dataFolder, or the path itself for a null or empty dataFolder. 0 when it
// does not fit in FIG_MAX_PATH bytes.
int CharaModel_PathUnder(const char *dataFolder, const char *path, char out[FIG_MAX_PATH]);
// Queues the body picture for layer 2001. 1 when queued.
int CharaModel_QueueBody(LayerNode *root, const char *dataFolder, CharaModel_QueueProc queue, void *context);

// ---- A picture that follows the model (character_follow.cpp)

// What CharaModel_Follow did.
#define CHARA_FOLLOW_QUEUED 1  // load requests were queued
#define CHARA_FOLLOW_REDRAW 2  // colours, positions or the paint order changed
#define CHARA_FOLLOW_ORDER  4  // the paint order changed

// Brings a layer tree that shows `drawn` (built by CharaModel_BuildTree;
// a CharaModel_Init model when nothing is drawn yet) to `wanted`, doing only
// what differs: the pictures of each changed part (the face parts again
// after another expression), palettes for changed colours, the dress's
// pictures or colour, and the accessory layers 2100 + slot: new ones
// created with their pictures, gone ones freed, changed ones renamed and
// loaded again or recoloured, moved ones moved, all put into the paint order
// by the rule of Depth_Rows. Then *drawn = *wanted. Returns CHARA_FOLLOW_*
// bits.
int CharaModel_Follow(CharaModel *drawn, const CharaModel *wanted, LayerNode *root, DynArray *paintOrder,
                      const char *dataFolder, CharaModel_QueueProc queue, void *context);

#endif
