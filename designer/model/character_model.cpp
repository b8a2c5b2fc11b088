// The character model: colour groups and store, the character's layer tree
// and paint order, the recolour table and the load requests of each part.
#include "model/character_model.h"

#include "compose/layer.h"
#include "compose/layer_image.h"
#include "model/chara_files.h"
#include "model/character.h"

#include "dirkit.h"

#include <string.h>

// Holds the rules that tie a character's choices and colours to its layers, and applies them.
// Static tables describe the groups, their children, the paint order and which layers each colour
// reaches; the tree is built from them once, and later calls find layers by walking ids down from
// the root. A model is filled from a design record, after which requests for its parts go to the
// caller's queue with the colours from its store. The dress colour stands apart from that store,
// so reading it there gives the default and setting it does nothing.
const char kCharaBodyPicture[] = ".\\data\\body\\sotai.png";

// The order counts twice: CharaModel_Init fills the colour store by the same index, and
// CharaModel_BuildTree creates the root's children in this sequence.
const CharaColorGroup kCharaColorGroups[CHARA_COLOR_GROUPS] = {
    {LAYER_ID_HAIR, "髪型"}, {LAYER_ID_DRESS, "服装"},
    {LAYER_ID_EYES, "目"},   {LAYER_ID_BROWS, "眉"},
    {LAYER_ID_MOUTH, "口"},  {LAYER_ID_BODY, "ベース"},
    {LAYER_ID_CHEEKS, "頬"}, {LAYER_ID_HAIR_ACCESSORY_COLOR, "髪アセクサリ"},
};

namespace {

// Children of the groups, in creation order; later children lie above.
struct SubLayers {
    int32_t group;
    int32_t subs[3];
    // Number of ids in use, since rows can be shorter than the array.
    int count;
};
// The eyebrow's ROLE_C comes before ROLE_A so that the shadow lies under the brow. Hair is not
// listed because its layers sit one level deeper, and body and cheeks carry their picture on the
// group itself.
const SubLayers kGroupChildren[] = {
    {LAYER_ID_DRESS, {LAYER_ID_ROLE_C, LAYER_ID_ROLE_B, LAYER_ID_ROLE_A}, 3},
    {LAYER_ID_EYES, {LAYER_ID_ROLE_A, LAYER_ID_ROLE_B, LAYER_ID_ROLE_H}, 3},
    {LAYER_ID_BROWS, {LAYER_ID_ROLE_C, LAYER_ID_ROLE_A}, 2},
    {LAYER_ID_MOUTH, {LAYER_ID_ROLE_B, LAYER_ID_ROLE_A, LAYER_ID_ROLE_H}, 3},
};
const int32_t kHairHalves[] = {LAYER_ID_BACK_HAIR, LAYER_ID_FRONT_HAIR};
// Used under both halves, so front and back hair have the same four layers.
const int32_t kHairHalfChildren[] = {LAYER_ID_ROLE_B, LAYER_ID_ROLE_A, LAYER_ID_HAIR_ACCESSORY,
                                     LAYER_ID_ROLE_H};

// The paint order, entry 0 topmost, with the names the depth list shows.
struct PaintEntry {
    int32_t group;
    int32_t sub;  // 0: the group itself
    const char *name;
};
// Brows and hair are entered by their sub-layers because their pieces are painted apart: the front
// hair lies above the dress while the back hair lies below the body. The other entries are painted
// as whole groups.
const PaintEntry kPaintOrder[] = {
    {LAYER_ID_MOUTH, 0, "口"},
    {LAYER_ID_EYES, 0, "目"},
    {LAYER_ID_CHEEKS, 0, "頬"},
    {LAYER_ID_BROWS, LAYER_ID_ROLE_A, "眉"},
    {LAYER_ID_HAIR, LAYER_ID_FRONT_HAIR, "前髪"},
    {LAYER_ID_DRESS, 0, "服装"},
    {LAYER_ID_BROWS, LAYER_ID_ROLE_C, "眉影"},
    {LAYER_ID_BODY, 0, "素体"},
    {LAYER_ID_HAIR, LAYER_ID_BACK_HAIR, "後髪"},
};

// The layers each colour recolours. Accessory layers follow one rule for
// all 32 ids and are handled apart.
struct Recoloured {
    int32_t colorId;
    LayerChain layers[CHARA_RECOLOURED_MAX];
    int count;
};
// Both hair halves hang on one hair colour and one accessory colour, so a single change recolours
// front and back together.
const Recoloured kRecoloured[] = {
    {LAYER_ID_BROWS, {{{LAYER_ID_BROWS, LAYER_ID_ROLE_A}, 2}}, 1},
    {LAYER_ID_EYES, {{{LAYER_ID_EYES, LAYER_ID_ROLE_A}, 2}}, 1},
    {LAYER_ID_MOUTH, {{{LAYER_ID_MOUTH, LAYER_ID_ROLE_A}, 2}}, 1},
    {LAYER_ID_HAIR,
     {{{LAYER_ID_HAIR, LAYER_ID_BACK_HAIR, LAYER_ID_ROLE_A}, 3},
      {{LAYER_ID_HAIR, LAYER_ID_FRONT_HAIR, LAYER_ID_ROLE_A}, 3}},
     2},
    {LAYER_ID_HAIR_ACCESSORY_COLOR,
     {{{LAYER_ID_HAIR, LAYER_ID_BACK_HAIR, LAYER_ID_HAIR_ACCESSORY}, 3},
      {{LAYER_ID_HAIR, LAYER_ID_FRONT_HAIR, LAYER_ID_HAIR_ACCESSORY}, 3}},
     2},
    {LAYER_ID_DRESS, {{{LAYER_ID_DRESS, LAYER_ID_ROLE_A}, 2}}, 1},
};

// CharaModel_Follow collects the character's entries in an array of this size, so a new row in the
// table needs the constant raised with it.
static_assert(sizeof kPaintOrder / sizeof kPaintOrder[0] == CHARA_PAINT_ORDER_ENTRIES,
              "the paint order of the character");

// An unknown part and a part with nothing chosen both give null, which CharaModel_QueuePart treats
// as nothing to load.
const CatalogueEntry *ChoiceOf(const CharaModel *model, int part) {
    switch (part) {
        case CHARA_PART_BROW: return model->brow;
        case CHARA_PART_EYE: return model->eye;
        case CHARA_PART_MOUTH: return model->mouth;
        case CHARA_PART_CHEEK: return model->cheek;
        case CHARA_PART_FRONT_HAIR: return model->frontHair;
        case CHARA_PART_BACK_HAIR: return model->backHair;
    }
    return nullptr;
}

}  // namespace

int CharaModel_PathUnder(const char *dataFolder, const char *path, char out[FIG_MAX_PATH]) {
    if (!path) return 0;
    // Without a data folder the path stays as it is, relative to the working folder.
    if (!dataFolder || !dataFolder[0]) {
        if (strlen(path) >= FIG_MAX_PATH) return 0;
        strcpy(out, path);
        return 1;
    }
    // The limit includes the terminator, so a text of exactly FIG_MAX_PATH characters is refused.
    if (strlen(dataFolder) >= FIG_MAX_PATH) return 0;
    strcpy(out, dataFolder);
    // When the joined path is refused, out may already hold the folder alone, so callers must go
    // by the return value.
    return FilePath_SetName(out, path) != 0;
}

void CharaModel_Init(CharaModel *model) {
    if (!model) return;
    memset(model, 0, sizeof *model);
    for (int i = 0; i < CHARA_COLOR_GROUPS; i++) {
        model->colors[i].id = kCharaColorGroups[i].id;
        model->colors[i].color = kHlsDefaultColor;
    }
}

// The pointer leads into the model itself, so writing through it changes the store, and it lasts
// only as long as the model does.
LayerColor *CharaModel_ColorEntry(CharaModel *model, int32_t id) {
    if (!model) return nullptr;
    for (LayerColor &entry : model->colors)
        if (entry.id == id) return &entry;
    return nullptr;
}

// An id the store lacks leaves the output untouched, which is why callers set it to the default
// colour first.
void CharaModel_GetColor(const CharaModel *model, int32_t id, HlsColor *out) {
    if (!out) return;
    if (id == LAYER_ID_DRESS) {
        *out = kHlsDefaultColor;
        return;
    }
    // The cast only lets the lookup be shared; the entry is read here and never written.
    const LayerColor *entry = CharaModel_ColorEntry(const_cast<CharaModel *>(model), id);
    if (entry) *out = entry->color;
}

void CharaModel_SetColor(CharaModel *model, int32_t id, const HlsColor *color) {
    if (!color || id == LAYER_ID_DRESS) return;
    LayerColor *entry = CharaModel_ColorEntry(model, id);
    if (entry) entry->color = *color;
}

int CharaModel_IsColorId(int32_t id) {
    return (id >= LAYER_ID_BROWS && id <= LAYER_ID_DRESS) || id == LAYER_ID_HAIR_ACCESSORY_COLOR ||
           (id >= LAYER_ID_ACCESSORY_FIRST && id <= LAYER_ID_ACCESSORY_LAST);
}

LayerNode *LayerChain_Find(LayerNode *root, const LayerChain *chain) {
    if (!chain || chain->depth <= 0) return nullptr;
    // The chain {LAYER_ID_HAIR, LAYER_ID_FRONT_HAIR, LAYER_ID_ROLE_A} with depth 3 goes from the
    // root to the hair group, its front half and then that half's layer. A missing level ends the
    // walk with null.
    LayerNode *node = root;
    for (int i = 0; i < chain->depth && node; i++) node = Layer_FindChild(node, chain->ids[i]);
    return node;
}

// Groups must exist before their children, and all layers before the paint order, as each stage
// looks up what the one before created. A failure does not stop the work: the result is 0, but
// whatever could be built stays in the tree.
int CharaModel_BuildTree(LayerNode *root, DynArray *paintOrder) {
    if (!root || !paintOrder) return 0;
    int ok = 1;
    for (const CharaColorGroup &g : kCharaColorGroups) ok &= Layer_NewImage(g.id, root) != nullptr;

    LayerNode *hair = Layer_FindChild(root, LAYER_ID_HAIR);
    for (int32_t half : kHairHalves) {
        LayerNode *h = hair ? Layer_NewImage(half, hair) : nullptr;
        ok &= h != nullptr;
        for (int32_t sub : kHairHalfChildren) ok &= h && Layer_NewImage(sub, h);
    }
    for (const SubLayers &s : kGroupChildren) {
        LayerNode *group = Layer_FindChild(root, s.group);
        ok &= group != nullptr;
        for (int i = 0; group && i < s.count; i++) ok &= Layer_NewImage(s.subs[i], group) != nullptr;
    }

    for (const PaintEntry &e : kPaintOrder) {
        LayerNode *node = Layer_FindChild(root, e.group);
        if (node && e.sub) node = Layer_FindChild(node, e.sub);
        // Entries are appended, so the array has to be empty beforehand for entry 0 to be the
        // topmost.
        if (!node || PtrArray_Append(paintOrder, node) < 0) {
            ok = 0;
            continue;
        }
        Layer_SetName(node, e.name);
    }
    return ok;
}

int CharaModel_RecolouredLayers(int32_t colorId, LayerChain out[CHARA_RECOLOURED_MAX]) {
    if (!out) return 0;
    // An accessory's own layer id is also its colour id, so its two chains are made from the id
    // instead of being looked up.
    if (colorId >= LAYER_ID_ACCESSORY_FIRST && colorId <= LAYER_ID_ACCESSORY_LAST) {
        out[0] = {{colorId, LAYER_ID_ROLE_A}, 2};
        out[1] = {{colorId, LAYER_ID_ROLE_C_COLORED}, 2};
        return 2;
    }
    for (const Recoloured &r : kRecoloured) {
        if (r.colorId != colorId) continue;
        for (int i = 0; i < r.count; i++) out[i] = r.layers[i];
        return r.count;
    }
    return 0;
}

void CharaModel_ApplyColor(LayerNode *root, int32_t colorId, const HlsColor *color) {
    LayerChain chains[CHARA_RECOLOURED_MAX];
    int n = CharaModel_RecolouredLayers(colorId, chains);
    for (int i = 0; i < n; i++) Slot_SetColor(LayerChain_Find(root, &chains[i]), color);
}

int CharaModel_QueuePart(const CharaModel *model, LayerNode *root, int part, const char *dataFolder,
                         CharaModel_QueueProc queue, void *context) {
    if (!model || !root || !queue) return 0;
    const CatalogueEntry *entry = ChoiceOf(model, part);
    bool hair = part == CHARA_PART_FRONT_HAIR || part == CHARA_PART_BACK_HAIR;
    // Face files are named after the expression, so without one there is no file to ask for; hair
    // needs only its entry.
    if (!entry || (!hair && !model->expression)) return 0;
    CharaFile files[CHARA_FILES_MAX];
    int n =
        CharaFiles_For(part, entry->path, entry->folder, hair ? nullptr : model->expression->folder, files);
    int queued = 0;
    for (int i = 0; i < n; i++) {
        // CharaFiles_For zeroes the ids it does not use, and depth keeps the walk from reaching
        // them.
        LayerChain chain = {{files[i].layer[0], files[i].layer[1], files[i].layer[2]}, files[i].depth};
        LayerNode *layer = LayerChain_Find(root, &chain);
        char path[FIG_MAX_PATH];
        // A missing layer or a path that does not fit drops this one picture; the others are still
        // queued.
        if (!layer || !CharaModel_PathUnder(dataFolder, files[i].path, path)) continue;
        HlsColor color = kHlsDefaultColor;
        if (files[i].colorId) CharaModel_GetColor(model, files[i].colorId, &color);
        // A null colour shows the picture as it is. For the front hair with all layers present,
        // "_a" goes out in the hair colour, "_d" in the hair-accessory colour, "_h" and "_b" with
        // null, and the result is 4.
        queue(context, LoadRequest_New(layer, path, files[i].colorId ? &color : nullptr));
        queued++;
    }
    return queued;
}

int CharaModel_QueueBody(LayerNode *root, const char *dataFolder, CharaModel_QueueProc queue, void *context) {
    LayerNode *body = Layer_FindChild(root, LAYER_ID_BODY);
    char path[FIG_MAX_PATH];
    if (!body || !queue || !CharaModel_PathUnder(dataFolder, kCharaBodyPicture, path)) return 0;
    queue(context, LoadRequest_New(body, path, nullptr));
    return 1;
}

void CharaModel_FromRecord(CharaModel *model, const CharacterRecord *r, const Catalogue *cat) {
    // Comes before the null check, so a missing record or catalogue still leaves a usable model
    // with no choices and default colours. Dress, accessories and the hair-accessory colour are
    // not taken from the record and keep these starting values.
    CharaModel_Init(model);
    if (!r || !cat) return;
    model->brow = Catalogue_EntryAt(cat->brows, r->brow);
    model->eye = Catalogue_EntryAt(cat->eyes, r->eye);
    model->mouth = Catalogue_EntryAt(cat->mouths, r->mouth);
    // The record has no field for the cheeks, so the first entry of the list is used, or null when
    // the list is empty.
    model->cheek = Catalogue_EntryAt(cat->cheeks, 0);
    model->frontHair = Catalogue_EntryAt(cat->hairs, r->hair);
    model->backHair = Catalogue_EntryAt(cat->hairs, r->backHair);
    model->expression = Catalogue_EntryAt(cat->expressions, r->expression);
    CharaModel_SetColor(model, LAYER_ID_BROWS, &r->browColor);
    CharaModel_SetColor(model, LAYER_ID_EYES, &r->eyeColor);
    CharaModel_SetColor(model, LAYER_ID_MOUTH, &r->mouthColor);
    HlsColor hair = r->hairColor;
    // The flag makes the front hair entry's colour win over the stored one, for the back hair too,
    // as both share the id. With no front hair chosen the stored colour is kept.
    if (r->defaultHairColor && model->frontHair) hair = model->frontHair->color;
    CharaModel_SetColor(model, LAYER_ID_HAIR, &hair);
}
