// Accessory layers and the depth list, free of any window: how an accessory
// layer is built, where the DRESS page's commands put it in the paint order
// (which the depth list mirrors row for row), which of the page's buttons a
// selected row enables, and the pictures a dress and an accessory load. The
// DRESS page and the composition of a picture without a window
// (character_picture.h) both go through these, so the preview and a
// composed picture place accessories by the same rules.
#ifndef FIG_MODEL_ACCESSORY_LAYERS_H
#define FIG_MODEL_ACCESSORY_LAYERS_H

#include "compose/hls.h"
#include "model/catalogue.h"
#include "model/character_model.h"

#include "dynarray.h"
#include "wintypes.h"

#include <stdint.h>

struct LayerNode;

// The name an accessory layer shows in the depth list, from its entry's name.
extern const char kAccessoryLayerNameFormat[];
// The name of a new accessory layer, whose accessory is "なし".
extern const char kAccessoryLayerNewName[];

// The slot of an accessory layer (id 2100..2131), -1 for any other layer or
// null.
int32_t DepthRow_Slot(const LayerNode *layer);

// Creates the accessory layer of slot `slot` under the root: id 2100 + slot,
// children 2019, 2021, 2020 in this order, at (0, 0) with the canvas size so
// that hit tests reach its children anywhere on the picture. Null for a slot
// outside 0..31 or when memory runs out (nothing is left in the tree).
LayerNode *AccessoryLayer_Create(LayerNode *root, int32_t slot);
// Names the layer after the accessory entry ("なし" for null).
void AccessoryLayer_Name(LayerNode *layer, const CatalogueEntry *entry);

// Where a new accessory row goes: at the selected row, so that it lies just
// above the layer that was selected; at the end with no row selected.
int32_t Depth_AddIndex(int32_t selected, int32_t count);
// The row an up (up != 0) or down move swaps with, or -1 at the top or
// bottom row and for no or an impossible selection.
int32_t Depth_Neighbour(int32_t selected, int32_t count, int up);
// The row the k-th accessory of a set returns to: k + position, kept inside
// 0..count so that a set read from a damaged file still lands in the list.
int32_t Depth_RestoreIndex(int32_t k, int32_t position, int32_t count);
// The row a restored set selects: its own selection when it names a row,
// else row 0 (a set gathered with no row selected, or a shorter list).
int32_t Depth_RestoreSelection(int32_t selected, int32_t count);

// Moves the paint order entry at `from` so that it ends at index `to`, as
// the depth list moves a dragged row (taken out, put back at `to`). 1 when
// it moved; 0 for equal or impossible indices.
int Depth_MoveEntry(DynArray *paintOrder, int32_t from, int32_t to);

// The DRESS page's controls for the depth list's selection and slot counter.
struct DepthButtons {
    int accessoryRow;                         // the selected row is an accessory layer
    int remove, up, down, accessory, origin;  // 1034, 1026, 1027, 1014, 1021
    int color;                                // 1023: an accessory row whose tinted picture (2019) is loaded
    int add;                                  // 1033: a slot is free
};
DepthButtons DepthButtons_For(const LayerNode *selected, int32_t slotsInUse);

// One picture of a part: the layer it fills, its path and whether it is
// recoloured with the part's colour.
struct PartPicture {
    LayerNode *layer;
    char path[FIG_MAX_PATH];
    int colored;
};
#define DRESS_PICTURES     4
#define ACCESSORY_PICTURES 3

// The pictures of a dress kind: its own body picture for 2001, then "_a"
// (recoloured), "_b" and "_c" for the dress group's 2019, 2021 and 2022.
// Paths are the entry's, put under dataFolder when it is not empty. Returns
// how many were made; layers the tree lacks and paths that do not fit are
// left out.
int DressPictures_For(LayerNode *root, const CatalogueEntry *dress, const char *dataFolder,
                      PartPicture out[DRESS_PICTURES]);
// The pictures of an accessory layer: "_a" for 2019 and "_c" for 2020, both
// recoloured, "_b" for 2021. "なし" has no path: its pictures are never found.
int AccessoryPictures_For(LayerNode *layer, const CatalogueEntry *accessory, const char *dataFolder,
                          PartPicture out[ACCESSORY_PICTURES]);

struct DressRecord;

// Puts a dress record on the model: its kind and colour and the first
// CHARA_ACCESSORIES_MAX accessories of its set, entries looked up in the
// catalogue lists by index (an index the list lacks gives no entry, as the
// page shows no picture for it). A null dress takes the dress off.
void CharaModel_WearDress(CharaModel *model, const DressRecord *dress, const DynArray *dresses,
                          const DynArray *accessories);

// Queues the pictures of the model's dress (DressPictures_For, "_a" in the
// dress colour), which bring their own body picture, or the bare body
// (CharaModel_QueueBody) when the model wears no dress. Returns the number
// of requests queued.
int CharaModel_QueueDress(const CharaModel *model, LayerNode *root, const char *dataFolder,
                          CharaModel_QueueProc queue, void *context);

// Creates the model's accessory layers under the root, at their positions,
// and inserts them into the paint order by the rule the DRESS page restores
// a set with; queues their pictures with their colours. Returns the number
// of layers made.
int CharaModel_PlaceAccessories(const CharaModel *model, LayerNode *root, DynArray *paintOrder,
                                const char *dataFolder, CharaModel_QueueProc queue, void *context);

#endif
