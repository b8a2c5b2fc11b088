// Accessory layers, the depth list's rules and the pictures of dresses and
// accessories.
#include "model/accessory_layers.h"

#include "compose/layer.h"
#include "compose/layer_image.h"
#include "compose/preview.h"
#include "model/character_model.h"
#include "model/dress.h"

#include "dirkit.h"

#include <stdio.h>
#include <string.h>

const char kAccessoryLayerNameFormat[] = "ｱｸｾｻﾘ - %s";
const char kAccessoryLayerNewName[] = "ｱｸｾｻﾘ - なし";

namespace {

// A whole file name, unlike the suffixes below, which are put after the entry's folder name.
const char kDressBodyFile[] = "sotai.png";

// The children of an accessory layer in creation order; later ones lie above.
const int32_t kAccessoryChildren[] = {LAYER_ID_ROLE_A, LAYER_ID_ROLE_B, LAYER_ID_ROLE_C_COLORED};

// Joins the entry's path with a file name (the entry's folder plus suffix,
// or `name` alone) and puts it under the data folder.
bool PicturePath(const CatalogueEntry *e, const char *suffix, const char *name, const char *dataFolder,
                 char out[FIG_MAX_PATH]) {
    // An entry with an empty path, such as the built-in "なし", has no pictures.
    if (!e || !e->path || !e->path[0]) return false;
    char file[FIG_MAX_PATH];
    if (suffix) {
        // Folder "x" with suffix "_a.png" gives "x_a.png". A name that does not fit is refused,
        // because a cut one could name a different file.
        if (!e->folder || snprintf(file, sizeof file, "%s%s", e->folder, suffix) >= (int)sizeof file)
            return false;
    } else {
        snprintf(file, sizeof file, "%s", name);
    }
    char path[FIG_MAX_PATH];
    if (strlen(e->path) >= sizeof path) return false;
    // The file name is set on a copy, as the entry belongs to the catalogue and must keep its
    // path.
    strcpy(path, e->path);
    if (!FilePath_SetName(path, file)) return false;
    return CharaModel_PathUnder(dataFolder, path, out) != 0;
}

// Fills out[*n] and advances the count only on success, so a picture that fails leaves no gap: the
// next one reuses its place. There is no bounds check, so a caller may make no more calls than its
// array has places (four for a dress, three for an accessory).
bool Add(PartPicture *out, int *n, LayerNode *layer, const CatalogueEntry *e, const char *suffix,
         const char *name, const char *dataFolder, int colored) {
    if (!layer || !PicturePath(e, suffix, name, dataFolder, out[*n].path)) return false;
    out[*n].layer = layer;
    out[*n].colored = colored;
    (*n)++;
    return true;
}

}  // namespace

int32_t DepthRow_Slot(const LayerNode *layer) {
    // The id range is checked first, so the difference is a valid slot: id 2105 gives 5.
    if (!layer || layer->id < LAYER_ID_ACCESSORY_FIRST || layer->id > LAYER_ID_ACCESSORY_LAST) return -1;
    return layer->id - LAYER_ID_ACCESSORY_FIRST;
}

LayerNode *AccessoryLayer_Create(LayerNode *root, int32_t slot) {
    if (!root || slot < 0 || slot >= ACCESSORY_SLOT_COUNT) return nullptr;
    LayerNode *layer = Layer_NewImage(LAYER_ID_ACCESSORY_FIRST + slot, root);
    if (!layer) return nullptr;
    for (int32_t id : kAccessoryChildren) {
        if (!Layer_NewImage(id, layer)) {
            Layer_Free(layer);
            return nullptr;
        }
    }
    layer->rect = {0, 0, PREVIEW_CANVAS_WIDTH, PREVIEW_CANVAS_HEIGHT};
    return layer;
}

void AccessoryLayer_Name(LayerNode *layer, const CatalogueEntry *entry) {
    if (!layer) return;
    // The catalogue's own "なし" entry takes the other branch and ends up with the same text.
    if (!entry || !entry->name) {
        Layer_SetName(layer, kAccessoryLayerNewName);
        return;
    }
    char name[FIG_MAX_PATH];
    snprintf(name, sizeof name, kAccessoryLayerNameFormat, entry->name);
    Layer_SetName(layer, name);
}

int32_t Depth_AddIndex(int32_t selected, int32_t count) {
    // With five rows, selection 2 gives 2, while -1 or 7 gives 5, the place after the last row.
    return selected >= 0 && selected < count ? selected : count;
}

int32_t Depth_Neighbour(int32_t selected, int32_t count, int up) {
    if (selected < 0 || selected >= count) return -1;
    // With five rows, moving row 0 up gives -1 and moving row 4 down gives 5; both fall outside
    // the list and come back as -1.
    int32_t n = up ? selected - 1 : selected + 1;
    return n >= 0 && n < count ? n : -1;
}

int32_t Depth_RestoreIndex(int32_t k, int32_t position, int32_t count) {
    // Added in 64 bits, because a position near the 32-bit limit would overflow before it could be
    // clamped. In a list of 4, k 2 with position 3 gives 5 and is cut to 4, which appends.
    int64_t at = static_cast<int64_t>(k) + position;
    if (at < 0) return 0;
    return at > count ? count : static_cast<int32_t>(at);
}

int32_t Depth_RestoreSelection(int32_t selected, int32_t count) {
    // An empty list has no row 0 to fall back on, so it selects nothing (-1).
    return selected >= 0 && selected < count ? selected : (count > 0 ? 0 : -1);
}

int Depth_MoveEntry(DynArray *paintOrder, int32_t from, int32_t to) {
    int32_t n = PtrArray_Count(paintOrder);
    if (from < 0 || to < 0 || from >= n || to >= n || from == to) return 0;
    // DynArray_Move puts the block in front of `before`: moving down, the
    // entry must go in front of the one after its target.
    return DynArray_Move(paintOrder, from, from, to > from ? to + 1 : to);
}

DepthButtons DepthButtons_For(const LayerNode *selected, int32_t slotsInUse) {
    DepthButtons b = {};
    b.accessoryRow = DepthRow_Slot(selected) >= 0;
    // Up and down stay enabled on the top and bottom accessory rows too; Depth_Neighbour answers
    // -1 there.
    b.remove = b.up = b.down = b.accessory = b.origin = b.accessoryRow;
    const LayerNode *tinted = b.accessoryRow ? Layer_FindChild(selected, LAYER_ID_ROLE_A) : nullptr;
    // The layer alone is not enough: until its picture is loaded there is nothing to recolour.
    b.color = tinted && Slot_GetImage(tinted) != nullptr;
    b.add = slotsInUse < ACCESSORY_SLOT_COUNT;
    return b;
}

int DressPictures_For(LayerNode *root, const CatalogueEntry *dress, const char *dataFolder,
                      PartPicture out[DRESS_PICTURES]) {
    int n = 0;
    if (!root || !dress) return 0;
    // The body layer hangs directly under the root, so its picture is still returned when the tree
    // has no dress group.
    Add(out, &n, Layer_FindChild(root, LAYER_ID_BODY), dress, nullptr, kDressBodyFile, dataFolder, 0);
    LayerNode *group = Layer_FindChild(root, LAYER_ID_DRESS);
    if (!group) return n;
    Add(out, &n, Layer_FindChild(group, LAYER_ID_ROLE_A), dress, "_a.png", nullptr, dataFolder, 1);
    Add(out, &n, Layer_FindChild(group, LAYER_ID_ROLE_B), dress, "_b.png", nullptr, dataFolder, 0);
    Add(out, &n, Layer_FindChild(group, LAYER_ID_ROLE_C), dress, "_c.png", nullptr, dataFolder, 0);
    return n;
}

int AccessoryPictures_For(LayerNode *layer, const CatalogueEntry *accessory, const char *dataFolder,
                          PartPicture out[ACCESSORY_PICTURES]) {
    int n = 0;
    if (!layer || !accessory) return 0;
    Add(out, &n, Layer_FindChild(layer, LAYER_ID_ROLE_A), accessory, "_a.png", nullptr, dataFolder, 1);
    Add(out, &n, Layer_FindChild(layer, LAYER_ID_ROLE_B), accessory, "_b.png", nullptr, dataFolder, 0);
    Add(out, &n, Layer_FindChild(layer, LAYER_ID_ROLE_C_COLORED), accessory, "_c.png", nullptr, dataFolder,
        1);
    return n;
}

void CharaModel_WearDress(CharaModel *model, const DressRecord *dress, const DynArray *dresses,
                          const DynArray *accessories) {
    if (!model) return;
    // Everything is reset before the null check, so taking the dress off also clears its colour
    // and accessories. Accessories past the new count keep old values and must not be read.
    model->dress = nullptr;
    model->dressColor = kHlsDefaultColor;
    model->accessoryCount = 0;
    if (!dress) return;
    // The model only borrows entries from the catalogue lists: they must outlive its use of them,
    // and a reload of the catalogue leaves these pointers dangling.
    model->dress = Catalogue_EntryAt(dresses, dress->dress);
    model->dressColor = dress->color;
    const DynArray *records = dress->accessorySet ? dress->accessorySet->records : nullptr;
    for (int32_t k = 0; records && k < PtrArray_Count(records) && k < CHARA_ACCESSORIES_MAX; k++) {
        const AccessoryRecord *r = static_cast<const AccessoryRecord *>(PtrArray_Get(records, k));
        if (!r) continue;
        // The model's own count is the index, not k, so a missing record leaves no hole. It still
        // uses up one of the CHARA_ACCESSORIES_MAX records looked at.
        CharaAccessory &a = model->accessories[model->accessoryCount++];
        a.entry = Catalogue_EntryAt(accessories, r->accessory);
        a.color = r->color;
        a.position = r->position;
        a.x = r->x;
        a.y = r->y;
    }
}

int CharaModel_QueueDress(const CharaModel *model, LayerNode *root, const char *dataFolder,
                          CharaModel_QueueProc queue, void *context) {
    if (!model || !root || !queue) return 0;
    // Without a dress the bare body is queued instead; with one, the dress's list already holds a
    // body picture, and queuing both would fill the body layer twice.
    if (!model->dress) return CharaModel_QueueBody(root, dataFolder, queue, context);
    PartPicture pics[DRESS_PICTURES];
    int n = DressPictures_For(root, model->dress, dataFolder, pics);
    for (int i = 0; i < n; i++)
        queue(context,
              LoadRequest_New(pics[i].layer, pics[i].path, pics[i].colored ? &model->dressColor : nullptr));
    return n;
}

int CharaModel_PlaceAccessories(const CharaModel *model, LayerNode *root, DynArray *paintOrder,
                                const char *dataFolder, CharaModel_QueueProc queue, void *context) {
    if (!model || !root || !paintOrder) return 0;
    int made = 0;
    int32_t count =
        model->accessoryCount < CHARA_ACCESSORIES_MAX ? model->accessoryCount : CHARA_ACCESSORIES_MAX;
    // Accessories go in by ascending k, each against the list as the earlier ones left it. With
    // three layers in the paint order and two accessories both at position 1, the first lands at 0
    // + 1 = 1 and the second at 1 + 1 = 2, right behind it. Another order would change the
    // stacking.
    for (int32_t k = 0; k < count; k++) {
        const CharaAccessory &a = model->accessories[k];
        LayerNode *layer = AccessoryLayer_Create(root, k);
        // A layer that cannot be made is skipped, while k still advances, so later accessories
        // keep their own slot and layer id.
        if (!layer) continue;
        AccessoryLayer_Name(layer, a.entry);
        Layer_MoveTo(layer, a.x, a.y);
        if (PtrArray_Insert(paintOrder, Depth_RestoreIndex(k, a.position, PtrArray_Count(paintOrder)),
                            layer) < 0) {
            // The layer already hangs in the tree; left there without a place in the paint order,
            // it would be in one structure and not the other.
            Layer_Free(layer);
            continue;
        }
        made++;
        PartPicture pics[ACCESSORY_PICTURES];
        int n = AccessoryPictures_For(layer, a.entry, dataFolder, pics);
        // A null queue still builds and places the layers and only leaves out the loading. The
        // result counts layers, so an accessory without pictures counts as well.
        for (int i = 0; queue && i < n; i++)
            queue(context,
                  LoadRequest_New(pics[i].layer, pics[i].path, pics[i].colored ? &a.color : nullptr));
    }
    return made;
}
