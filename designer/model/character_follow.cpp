// A layer tree that follows the character model: what differs between the
// model a tree shows and the one it should show becomes load requests,
// palettes and paint order changes, and nothing else.
#include "model/character_model.h"

#include "compose/layer.h"
#include "compose/layer_image.h"
#include "model/accessory_layers.h"
#include "model/chara_files.h"

namespace {

// Brings a layer tree from the model it shows to the model wanted, touching only what differs.
// Face and hair parts come first, then the stored colours, the dress and the accessories, and last
// the paint order. Changed pictures are handed to the caller's queue, while colours, positions and
// order are applied to the tree at once; the helper struct gathers flags telling the caller which
// of these happened. At the end the drawn model becomes a copy of the wanted one, so the next call
// sees only later changes.
struct Follow {
    LayerNode *root;
    const char *dataFolder;
    CharaModel_QueueProc queue;
    void *context;
    int result = 0;

    void Queue(LayerNode *layer, const char *path, const HlsColor *color) {
        queue(context, LoadRequest_New(layer, path, color));
        result |= CHARA_FOLLOW_QUEUED;
    }
    // A part without a choice queues nothing, so the flag is set only when at least one request
    // went out.
    void Part(const CharaModel *wanted, int part) {
        if (CharaModel_QueuePart(wanted, root, part, dataFolder, queue, context) > 0)
            result |= CHARA_FOLLOW_QUEUED;
    }
    // Recolours pictures that are already in their layers; nothing is loaded, so the caller is
    // told to redraw and not to wait for the queue.
    void Color(int32_t id, const HlsColor &color) {
        CharaModel_ApplyColor(root, id, &color);
        result |= CHARA_FOLLOW_REDRAW;
    }
    // The accessory's pictures; another kind's pictures go first, so that
    // "なし" (which has none) shows nothing.
    void AccessoryPictures(LayerNode *layer, const CharaAccessory &a) {
        for (int32_t i = 0; i < PtrArray_Count(layer->children); i++) {
            LayerNode *child = static_cast<LayerNode *>(PtrArray_Get(layer->children, i));
            // Children without an image are passed over, so a layer that was already bare does not
            // ask for a redraw.
            if (!Slot_GetImage(child)) continue;
            Slot_SetImage(child, nullptr);
            result |= CHARA_FOLLOW_REDRAW;
        }
        PartPicture pics[ACCESSORY_PICTURES];
        int n = AccessoryPictures_For(layer, a.entry, dataFolder, pics);
        for (int i = 0; i < n; i++) Queue(pics[i].layer, pics[i].path, pics[i].colored ? &a.color : nullptr);
    }
};

// Both colours start at the default because CharaModel_GetColor leaves its output alone for an id
// the store lacks; such an id then compares as equal.
bool SameColor(const CharaModel *a, const CharaModel *b, int32_t id) {
    HlsColor x = kHlsDefaultColor, y = kHlsDefaultColor;
    CharaModel_GetColor(a, id, &x);
    CharaModel_GetColor(b, id, &y);
    return Hls_Equal(x, y);
}

// Accessories are matched by slot and not by array index. If slots 0, 1, 2 become 0, 2, the last
// one moves from index 2 to 1 but is still compared with itself, and only slot 1 counts as gone.
const CharaAccessory *WithSlot(const CharaModel *m, int32_t slot) {
    for (int32_t k = 0; k < m->accessoryCount; k++)
        if (m->accessories[k].slot == slot) return &m->accessories[k];
    return nullptr;
}

bool IsAccessory(const LayerNode *layer) { return DepthRow_Slot(layer) >= 0; }

// The paint order the wanted accessories give: the character's entries in
// their order with each accessory layer at its row.
void Reorder(Follow &f, const CharaModel *wanted, DynArray *paintOrder) {
    // Keeps the relative order of the character's own entries as it stands in the current paint
    // order; only the accessories are placed anew between them.
    void *character[CHARA_PAINT_ORDER_ENTRIES];
    int32_t characterRows = 0;
    for (int32_t i = 0; i < PtrArray_Count(paintOrder); i++) {
        LayerNode *entry = static_cast<LayerNode *>(PtrArray_Get(paintOrder, i));
        if (!IsAccessory(entry) && characterRows < CHARA_PAINT_ORDER_ENTRIES)
            character[characterRows++] = entry;
    }
    // Has room for CHARA_ACCESSORIES_MAX positions, so accessoryCount must not be larger than
    // that.
    int32_t positions[CHARA_ACCESSORIES_MAX] = {};
    int32_t count = wanted->accessoryCount;
    for (int32_t k = 0; k < count; k++) positions[k] = wanted->accessories[k].position;
    int32_t rows[DEPTH_ROWS_MAX];
    int32_t n = Depth_Rows(positions, count, characterRows, rows);
    void *order[DEPTH_ROWS_MAX];
    int32_t m = 0;
    for (int32_t r = 0, c = 0; r < n; r++) {
        // A negative row takes the next character entry, any other is an index into the wanted
        // accessories. Rows -1, 0, -1 give the first character entry, the layer of accessory 0,
        // then the second character entry.
        void *entry = rows[r] < 0 ? character[c++]
                                  : Layer_FindChild(
                                        f.root, LAYER_ID_ACCESSORY_FIRST + wanted->accessories[rows[r]].slot);
        // An accessory whose layer could not be created has no node and is left out, so m can end
        // up below n.
        if (entry) order[m++] = entry;
    }
    // An equal order returns without a flag, sparing the caller a redraw and a refresh of its
    // order.
    bool same = m == PtrArray_Count(paintOrder);
    for (int32_t i = 0; same && i < m; i++) same = PtrArray_Get(paintOrder, i) == order[i];
    if (same) return;
    // Room first, so that memory running out leaves the order as it was.
    const int32_t had = PtrArray_Count(paintOrder);
    while (PtrArray_Count(paintOrder) < m) {
        if (PtrArray_Append(paintOrder, nullptr) < 0) {
            // The added nulls are all at the end, so cutting back to the old count restores the
            // array exactly.
            while (PtrArray_Count(paintOrder) > had)
                PtrArray_Take(paintOrder, PtrArray_Count(paintOrder) - 1);
            return;
        }
    }
    while (PtrArray_Count(paintOrder) > m) PtrArray_Take(paintOrder, PtrArray_Count(paintOrder) - 1);
    for (int32_t i = 0; i < m; i++) PtrArray_Set(paintOrder, i, order[i]);
    f.result |= CHARA_FOLLOW_REDRAW | CHARA_FOLLOW_ORDER;
}

void FollowAccessories(Follow &f, const CharaModel *drawn, const CharaModel *wanted, DynArray *paintOrder) {
    // Layers of accessories that are gone.
    for (int32_t k = 0; k < drawn->accessoryCount; k++) {
        int32_t slot = drawn->accessories[k].slot;
        if (WithSlot(wanted, slot)) continue;
        LayerNode *layer = Layer_FindChild(f.root, LAYER_ID_ACCESSORY_FIRST + slot);
        if (!layer) continue;
        // The paint order holds plain pointers, so the entry leaves it before the layer is freed;
        // Reorder would otherwise look into freed memory when it sorts out the accessories.
        int32_t at = PtrArray_IndexOf(paintOrder, layer);
        if (at >= 0) PtrArray_Take(paintOrder, at);
        Layer_Free(layer);
        f.result |= CHARA_FOLLOW_REDRAW | CHARA_FOLLOW_ORDER;
    }
    for (int32_t k = 0; k < wanted->accessoryCount; k++) {
        const CharaAccessory &a = wanted->accessories[k];
        if (a.slot < 0 || a.slot >= CHARA_ACCESSORIES_MAX) continue;
        const CharaAccessory *was = WithSlot(drawn, a.slot);
        LayerNode *layer = Layer_FindChild(f.root, LAYER_ID_ACCESSORY_FIRST + a.slot);
        // A new accessory, or one whose layer is missing, gets everything: name, place and
        // pictures. A layer that already exists under the slot's id is reused instead of adding a
        // second one.
        if (!was || !layer) {
            if (!layer) layer = AccessoryLayer_Create(f.root, a.slot);
            if (!layer) continue;
            AccessoryLayer_Name(layer, a.entry);
            Layer_MoveTo(layer, a.x, a.y);
            f.AccessoryPictures(layer, a);
            f.result |= CHARA_FOLLOW_REDRAW;
            continue;
        }
        // The requests for a new entry already carry the wanted colour, so the colour is compared
        // only when the entry stays the same.
        if (was->entry != a.entry) {
            AccessoryLayer_Name(layer, a.entry);
            f.AccessoryPictures(layer, a);
        } else if (!Hls_Equal(was->color, a.color)) {
            f.Color(LAYER_ID_ACCESSORY_FIRST + a.slot, a.color);
        }
        // Compared with where the layer stands now, not with the drawn model, so a layer that is
        // already at the wanted point is not moved or redrawn.
        if (layer->rect.left != a.x || layer->rect.top != a.y) {
            Layer_MoveTo(layer, a.x, a.y);
            f.result |= CHARA_FOLLOW_REDRAW;
        }
    }
    // Runs after both loops because it looks up the layers they create and must not meet the ones
    // they free.
    Reorder(f, wanted, paintOrder);
}

}  // namespace

int CharaModel_Follow(CharaModel *drawn, const CharaModel *wanted, LayerNode *root, DynArray *paintOrder,
                      const char *dataFolder, CharaModel_QueueProc queue, void *context) {
    if (!drawn || !wanted || !root || !paintOrder || !queue) return 0;
    Follow f{root, dataFolder, queue, context};
    // The face parts follow their choice and the expression.
    bool expression = drawn->expression != wanted->expression;
    const struct {
        int part;
        const CatalogueEntry *CharaModel::*entry;
        int32_t colorId;  // 0: no colour of its own
    } parts[] = {
        {CHARA_PART_CHEEK, &CharaModel::cheek, 0},
        {CHARA_PART_BROW, &CharaModel::brow, LAYER_ID_BROWS},
        {CHARA_PART_EYE, &CharaModel::eye, LAYER_ID_EYES},
        {CHARA_PART_MOUTH, &CharaModel::mouth, LAYER_ID_MOUTH},
        {CHARA_PART_FRONT_HAIR, &CharaModel::frontHair, 0},
        {CHARA_PART_BACK_HAIR, &CharaModel::backHair, 0},
    };
    for (const auto &p : parts) {
        bool face = p.part != CHARA_PART_FRONT_HAIR && p.part != CHARA_PART_BACK_HAIR;
        // Entries are compared by address, as the catalogue stays unchanged while the program
        // runs. Face picture names contain the expression, hair names do not: a change of
        // expression alone requests cheek, brow, eye and mouth again and leaves both hair halves
        // as they are.
        if (drawn->*p.entry != wanted->*p.entry || (face && expression)) f.Part(wanted, p.part);
    }
    const int32_t colors[] = {LAYER_ID_BROWS, LAYER_ID_EYES, LAYER_ID_MOUTH, LAYER_ID_HAIR,
                              LAYER_ID_HAIR_ACCESSORY_COLOR};
    // Parts requested above already carry their colour; this reaches the pictures that stay. The
    // dress colour is missing from the list because the model keeps it outside the colour store.
    for (int32_t id : colors) {
        if (SameColor(drawn, wanted, id)) continue;
        HlsColor c = kHlsDefaultColor;
        CharaModel_GetColor(wanted, id, &c);
        f.Color(id, c);
    }
    // A dress brings its own body picture; without one the bare body.
    if (drawn->dress != wanted->dress) {
        // A newly chosen dress is requested with its colour, so the colour comparison further down
        // is needed only while the same dress stays on.
        if (wanted->dress) {
            PartPicture pics[DRESS_PICTURES];
            int n = DressPictures_For(root, wanted->dress, dataFolder, pics);
            for (int i = 0; i < n; i++)
                f.Queue(pics[i].layer, pics[i].path, pics[i].colored ? &wanted->dressColor : nullptr);
        } else if (CharaModel_QueueBody(root, dataFolder, queue, context)) {
            f.result |= CHARA_FOLLOW_QUEUED;
        }
    } else if (wanted->dress && !Hls_Equal(drawn->dressColor, wanted->dressColor)) {
        f.Color(LAYER_ID_DRESS, wanted->dressColor);
    }
    FollowAccessories(f, drawn, wanted, paintOrder);
    *drawn = *wanted;
    // The drawn model was replaced only after the last comparison; copying it earlier would hide
    // the accessory changes.
    return f.result;
}
