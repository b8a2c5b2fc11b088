// Accessory layers and the depth list's rules without a window: the layer an
// accessory gets, where adding, moving and restoring put rows, which buttons
// a selection enables, and the pictures of a dress and an accessory.
#include "model/accessory_layers.h"

#include "compose/layer.h"
#include "compose/layer_image.h"
#include "compose/preview.h"
#include "model/dress.h"

#include "picbase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lists the ids in the order of the children array, so a comparison checks the order of the
// children as well as which ones exist.
std::vector<int32_t> ChildIds(const LayerNode *n) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < PtrArray_Count(n->children); i++)
        ids.push_back(static_cast<LayerNode *>(PtrArray_Get(n->children, i))->id);
    return ids;
}

// Holds the root of a test's layer tree. The tests hang their layers below it and free none of
// them singly; the tree goes when the test ends, also after a failed ASSERT.
struct Root {
    LayerNode *node = Layer_New(LAYER_ID_ROOT, nullptr);
    ~Root() { Layer_Free(node); }
};

TEST(AccessoryLayerTest, CreateBuildsTheSlotsLayerWithItsThreeChildrenOverTheCanvas) {
    Root root;
    // The layer id is 2100 plus the slot, so slot 31, the last one, gives 2131.
    LayerNode *layer = AccessoryLayer_Create(root.node, 31);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->id, 2131);
    EXPECT_EQ(layer->parent, root.node);
    EXPECT_EQ(ChildIds(layer),
              (std::vector<int32_t>{LAYER_ID_ROLE_A, LAYER_ID_ROLE_B, LAYER_ID_ROLE_C_COLORED}));
    EXPECT_EQ(layer->rect.left, 0);
    EXPECT_EQ(layer->rect.top, 0);
    EXPECT_EQ(layer->rect.right, PREVIEW_CANVAS_WIDTH);
    EXPECT_EQ(layer->rect.bottom, PREVIEW_CANVAS_HEIGHT);
    EXPECT_EQ(DepthRow_Slot(layer), 31);
    // No slot outside the table gets a layer, and nothing is left behind.
    EXPECT_EQ(AccessoryLayer_Create(root.node, 32), nullptr);
    EXPECT_EQ(AccessoryLayer_Create(root.node, -1), nullptr);
    EXPECT_EQ(PtrArray_Count(root.node->children), 1);

    AccessoryLayer_Name(layer, nullptr);
    EXPECT_STREQ(layer->name, "ｱｸｾｻﾘ - なし");
    CatalogueEntry *e =
        CatalogueEntry_New("リボン", "ribbon", ".\\data\\accesary\\ribbon\\", &kHlsDefaultColor);
    AccessoryLayer_Name(layer, e);
    // Naming the layer a second time replaces the text for "no accessory" set above.
    EXPECT_STREQ(layer->name, "ｱｸｾｻﾘ - リボン");
    CatalogueEntry_Free(e);
}

// Slots 0 to 31 belong to the ids 2100 to 2131. The cases sit on both sides of each end, and every
// other id, like a null layer, gives -1.
TEST(AccessoryLayerTest, OnlyAccessoryIdsHaveASlot) {
    Root root;
    struct Case {
        int32_t id;
        int32_t slot;
    } cases[] = {{2099, -1}, {2100, 0}, {2115, 15}, {2131, 31}, {2132, -1}, {LAYER_ID_DRESS, -1}};
    for (const Case &c : cases) {
        LayerNode *n = Layer_New(c.id, root.node);
        EXPECT_EQ(DepthRow_Slot(n), c.slot) << c.id;
    }
    EXPECT_EQ(DepthRow_Slot(nullptr), -1);
}

TEST(DepthRulesTest, AddMoveAndRestoreIndices) {
    // Adding goes to the selected row (just above the selected layer) or the end.
    struct AddCase {
        int32_t selected, count, index;
    } adds[] = {{4, 9, 4}, {0, 9, 0}, {8, 9, 8}, {-1, 9, 9}, {9, 9, 9}, {-1, 0, 0}};
    for (const AddCase &c : adds) EXPECT_EQ(Depth_AddIndex(c.selected, c.count), c.index) << c.selected;

    // Up and down swap with the next row; the ends and no selection move nothing.
    struct MoveCase {
        int32_t selected, count;
        int up;
        int32_t neighbour;
    } moves[] = {{3, 9, 1, 2}, {3, 9, 0, 4},   {0, 9, 1, -1}, {8, 9, 0, -1}, {8, 9, 1, 7},
                 {0, 9, 0, 1}, {-1, 9, 1, -1}, {9, 9, 1, -1}, {0, 1, 0, -1}};
    for (const MoveCase &c : moves)
        EXPECT_EQ(Depth_Neighbour(c.selected, c.count, c.up), c.neighbour) << c.selected << " up " << c.up;

    // Restoring puts the k-th accessory at k + position, inside the list.
    struct RestoreCase {
        int32_t k, position, count, index;
    } restores[] = {{0, 1, 5, 1},    {1, 2, 6, 3},  {0, 9, 9, 9},
                    {2, 40, 11, 11}, {0, -5, 9, 0}, {1, 0x7FFFFFFF, 10, 10}};
    for (const RestoreCase &c : restores)
        EXPECT_EQ(Depth_RestoreIndex(c.k, c.position, c.count), c.index) << c.k << "+" << c.position;

    // A saved selection is kept while it names a row. Otherwise the first row is selected, or none
    // (-1) when the list is empty.
    EXPECT_EQ(Depth_RestoreSelection(3, 10), 3);
    EXPECT_EQ(Depth_RestoreSelection(-1, 10), 0);
    EXPECT_EQ(Depth_RestoreSelection(10, 10), 0);
    EXPECT_EQ(Depth_RestoreSelection(0, 0), -1);
}

// A dragged row ends where the list put it, up or down.
TEST(DepthRulesTest, MovingAnEntryEndsAtTheTargetIndex) {
    // The target is the index the entry has after the move, when its old place is already closed
    // up. Moving 1 to 3 takes b out, leaving "acdef", and puts it back at index 3, which gives
    // "acdbef". An unchanged place, or an index outside the list, returns 0 and leaves the order
    // alone.
    struct Case {
        int32_t from, to;
        const char *after;
        int moved;
    } cases[] = {{3, 4, "abcedf", 1}, {4, 3, "abcedf", 1}, {0, 5, "bcdefa", 1}, {5, 0, "fabcde", 1},
                 {1, 3, "acdbef", 1}, {2, 2, "abcdef", 0}, {6, 0, "abcdef", 0}, {0, -1, "abcdef", 0}};
    // The lists hold pointers to these letters, not copies. Freeing a list leaves the letters in
    // place for the next case.
    static char letters[] = "abcdef";
    for (const Case &c : cases) {
        DynArray *order = PaintOrder_Create();
        for (int i = 0; i < 6; i++) PtrArray_Append(order, &letters[i]);
        EXPECT_EQ(Depth_MoveEntry(order, c.from, c.to), c.moved) << c.from << "->" << c.to;
        std::string after;
        for (int i = 0; i < PtrArray_Count(order); i++) after += *static_cast<char *>(PtrArray_Get(order, i));
        EXPECT_EQ(after, c.after) << c.from << "->" << c.to;
        DynArray_Free(order);
    }
}

// Gathering [mouth, A, eyes, B, body] gives A position 1 and B position 2;
// putting them back by the restore rule into the list without them gives
// the same order.
TEST(DepthRulesTest, GatherAndRestoreKeepTheOrder) {
    const std::vector<int32_t> rows = {LAYER_ID_MOUTH, 2100, LAYER_ID_EYES, 2101, LAYER_ID_BODY};
    std::vector<int32_t> others, accessories, positions;
    // Counts only the rows that are not accessories, so a position says how many of those rows
    // stand before the accessory, however many other accessories do.
    int32_t counter = 0;
    Root root;
    for (int32_t id : rows) {
        LayerNode *n = Layer_New(id, root.node);
        if (DepthRow_Slot(n) >= 0) {
            accessories.push_back(id);
            positions.push_back(counter);
        } else {
            others.push_back(id);
            counter++;
        }
    }
    EXPECT_EQ(positions, (std::vector<int32_t>{1, 2}));
    std::vector<int32_t> restored = others;
    for (size_t k = 0; k < accessories.size(); k++) {
        // Adding k makes up for the accessories already put back in front. The first goes to 0 + 1
        // = 1, giving mouth, A, eyes, body; the second goes to 1 + 2 = 3, between eyes and body.
        int32_t at =
            Depth_RestoreIndex(static_cast<int32_t>(k), positions[k], static_cast<int32_t>(restored.size()));
        restored.insert(restored.begin() + at, accessories[k]);
    }
    EXPECT_EQ(restored, rows);
}

TEST(DepthRulesTest, ButtonsFollowTheSelectedRowAndTheSlotCounter) {
    Root root;
    LayerNode *body = Layer_NewImage(LAYER_ID_BODY, root.node);
    LayerNode *plain = AccessoryLayer_Create(root.node, 0);
    LayerNode *tinted = AccessoryLayer_Create(root.node, 1);
    // The two accessories differ only in this picture, so it is what enables the colour button for
    // one row and not for the other.
    ASSERT_EQ(Slot_SetImage(Layer_FindChild(tinted, LAYER_ID_ROLE_A), DIB_Create(32, 4, 4)), 1);
    struct Case {
        const LayerNode *row;
        int32_t inUse;
        int accessoryRow, color, add;
    } cases[] = {{nullptr, 0, 0, 0, 1}, {body, 2, 0, 0, 1},    {plain, 2, 1, 0, 1},
                 {tinted, 2, 1, 1, 1},  {tinted, 31, 1, 1, 1}, {tinted, 32, 1, 1, 0}};
    for (const Case &c : cases) {
        DepthButtons b = DepthButtons_For(c.row, c.inUse);
        SCOPED_TRACE(c.row ? c.row->id : -1);
        EXPECT_EQ(b.accessoryRow, c.accessoryRow);
        // These five buttons act on an accessory, so they are enabled together, and only when the
        // selected row is one.
        for (int on : {b.remove, b.up, b.down, b.accessory, b.origin}) EXPECT_EQ(on, c.accessoryRow);
        EXPECT_EQ(b.color, c.color);
        EXPECT_EQ(b.add, c.add) << c.inUse;
    }
}

TEST(PartPicturesTest, DressAndAccessoryPicturesWithTheirLayersAndColours) {
    Root root;
    LayerNode *body = Layer_NewImage(LAYER_ID_BODY, root.node);
    LayerNode *dress = Layer_NewImage(LAYER_ID_DRESS, root.node);
    // The children are created in the order C, B, A, while the pictures are expected as A, B, C,
    // so the result must not simply follow the order of the children.
    LayerNode *c = Layer_NewImage(LAYER_ID_ROLE_C, dress);
    LayerNode *b = Layer_NewImage(LAYER_ID_ROLE_B, dress);
    LayerNode *a = Layer_NewImage(LAYER_ID_ROLE_A, dress);
    CatalogueEntry *red = CatalogueEntry_New("赤", "red", ".\\data\\dress\\red\\", &kHlsDefaultColor);
    PartPicture pics[DRESS_PICTURES];
    // A dress brings four pictures: one for the body layer, taken from the dress's own folder, and
    // three for its parts. File names of the parts are the entry's folder text plus a suffix, as
    // in red_a.png, and only part A takes the dress colour.
    ASSERT_EQ(DressPictures_For(root.node, red, nullptr, pics), 4);
    struct Want {
        LayerNode *layer;
        const char *path;
        int colored;
    } want[] = {{body, ".\\data\\dress\\red\\sotai.png", 0},
                {a, ".\\data\\dress\\red\\red_a.png", 1},
                {b, ".\\data\\dress\\red\\red_b.png", 0},
                {c, ".\\data\\dress\\red\\red_c.png", 0}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(pics[i].layer, want[i].layer) << i;
        EXPECT_STREQ(pics[i].path, want[i].path);
        EXPECT_EQ(pics[i].colored, want[i].colored) << i;
    }
    ASSERT_EQ(DressPictures_For(root.node, red, "/tmp/x", pics), 4);
    // A base folder is put in front with a backslash between, and the entry's own relative path
    // follows unchanged.
    EXPECT_STREQ(pics[1].path, "/tmp/x\\.\\data\\dress\\red\\red_a.png");

    LayerNode *acc = AccessoryLayer_Create(root.node, 3);
    CatalogueEntry *ribbon =
        CatalogueEntry_New("リボン", "ribbon", ".\\data\\accesary\\ribbon\\", &kHlsDefaultColor);
    // An accessory has no body picture, so the array's first three elements are filled and the
    // fourth still holds the dress's data. Unlike a dress, it takes its colour on C as well as on
    // A.
    ASSERT_EQ(AccessoryPictures_For(acc, ribbon, nullptr, pics), 3);
    EXPECT_EQ(pics[0].layer, Layer_FindChild(acc, LAYER_ID_ROLE_A));
    EXPECT_STREQ(pics[0].path, ".\\data\\accesary\\ribbon\\ribbon_a.png");
    EXPECT_EQ(pics[1].layer, Layer_FindChild(acc, LAYER_ID_ROLE_B));
    EXPECT_EQ(pics[1].colored, 0);
    EXPECT_EQ(pics[2].layer, Layer_FindChild(acc, LAYER_ID_ROLE_C_COLORED));
    EXPECT_STREQ(pics[2].path, ".\\data\\accesary\\ribbon\\ribbon_c.png");
    EXPECT_EQ(pics[2].colored, 1);

    // "なし" has no path, and a folder too long for a path makes nothing.
    CatalogueEntry *none = CatalogueEntry_New("なし", "", "", &kHlsDefaultColor);
    EXPECT_EQ(AccessoryPictures_For(acc, none, nullptr, pics), 0);
    std::string longFolder(300, 'f');
    // The entry's path is short here and the long text is its folder, which becomes the file name.
    // The length limit therefore has to hold for the finished path and not only for its directory
    // part.
    CatalogueEntry *huge =
        CatalogueEntry_New("x", longFolder.c_str(), ".\\data\\accesary\\x\\", &kHlsDefaultColor);
    EXPECT_EQ(AccessoryPictures_For(acc, huge, nullptr, pics), 0);
    for (CatalogueEntry *e : {red, ribbon, none, huge}) CatalogueEntry_Free(e);
}

}  // namespace

namespace {

// Receives each queued request in place of a loader. The context is the test's vector, and the
// test frees the collected requests itself.
void Collect(void *context, LoadRequest *request) {
    static_cast<std::vector<LoadRequest *> *>(context)->push_back(request);
}

// A dress record worn by the model puts its kind, colour and accessories on
// it; placing them inserts each accessory by the restore rule and queues its
// pictures with its own colour.
TEST(WearDressTest, DressAndAccessoriesReachTheModelAndThePaintOrder) {
    DynArray *dresses = DynArray_Create(4, 4, sizeof(void *));
    DynArray *accessories = DynArray_Create(4, 4, sizeof(void *));
    ASSERT_TRUE(dresses && accessories);
    PtrArray_Append(dresses, CatalogueEntry_New("赤", "red", ".\\data\\dress\\red\\", &kHlsDefaultColor));
    PtrArray_Append(accessories, CatalogueEntry_New("なし", "", "", &kHlsDefaultColor));
    PtrArray_Append(accessories,
                    CatalogueEntry_New("リボン", "ribbon", ".\\data\\accesary\\ribbon\\", &kHlsDefaultColor));

    // The test sets no dress index in the record, and the model is expected to wear entry 0 of the
    // catalogue.
    DressRecord *d = Dress_New();
    ASSERT_NE(d, nullptr);
    d->color = {10, 20, 30};
    struct Acc {
        int32_t position, accessory;
        HlsColor color;
        int32_t x, y;
    } accs[] = {{1, 1, {40, 50, 60}, 7, -3}, {2, 0, {1, 2, 3}, 0, 0}, {0, 5, {9, 9, 9}, 1, 1}};
    for (const Acc &a : accs) {
        AccessoryRecord *r = Accessory_New();
        ASSERT_NE(r, nullptr);
        r->position = a.position;
        r->accessory = a.accessory;
        r->color = a.color;
        r->x = a.x;
        r->y = a.y;
        PtrArray_Append(d->accessorySet->records, r);
    }
    CharaModel m;
    CharaModel_Init(&m);
    CharaModel_WearDress(&m, d, dresses, accessories);
    EXPECT_EQ(m.dress, PtrArray_Get(dresses, 0));
    EXPECT_EQ(m.dressColor.hue, 10);
    ASSERT_EQ(m.accessoryCount, 3);
    EXPECT_EQ(m.accessories[0].entry, PtrArray_Get(accessories, 1));
    EXPECT_EQ(m.accessories[0].x, 7);
    EXPECT_EQ(m.accessories[0].y, -3);
    EXPECT_EQ(m.accessories[1].entry, PtrArray_Get(accessories, 0));
    EXPECT_EQ(m.accessories[2].entry, nullptr) << "an index the catalogue lacks gives no entry";

    LayerNode *root = Layer_New(LAYER_ID_ROOT, nullptr);
    DynArray *order = PaintOrder_Create();
    // The tree and its nine rows must exist first, since the accessories are inserted into this
    // order.
    ASSERT_EQ(CharaModel_BuildTree(root, order), 1);
    std::vector<LoadRequest *> queued;
    EXPECT_EQ(CharaModel_PlaceAccessories(&m, root, order, nullptr, Collect, &queued), 3);
    // Starting from mouth, eyes, cheeks, the first goes to 1 and the second to 3, giving mouth,
    // 2100, eyes, 2101, cheeks. The third goes to 2 and so ends up before the eyes, next to 2100.
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < PtrArray_Count(order); i++)
        ids.push_back(static_cast<LayerNode *>(PtrArray_Get(order, i))->id);
    // The first goes to row 0 + 1, the second to 1 + 2, the third to 2 + 0.
    EXPECT_EQ(ids, (std::vector<int32_t>{LAYER_ID_MOUTH, 2100, 2102, LAYER_ID_EYES, 2101, LAYER_ID_CHEEKS,
                                         LAYER_ID_ROLE_A, LAYER_ID_FRONT_HAIR, LAYER_ID_DRESS,
                                         LAYER_ID_ROLE_C, LAYER_ID_BODY, LAYER_ID_BACK_HAIR}));
    LayerNode *first = Layer_FindChild(root, 2100);
    ASSERT_NE(first, nullptr);
    // The accessory's x and y become the left and top of its layer, and negative values are kept.
    EXPECT_EQ(first->rect.left, 7);
    EXPECT_EQ(first->rect.top, -3);
    EXPECT_STREQ(first->name, "ｱｸｾｻﾘ - リボン");
    // Only the ribbon has pictures: "なし" and the missing entry queue none.
    ASSERT_EQ(queued.size(), 3u);
    for (LoadRequest *r : queued) EXPECT_EQ(r->layer->parent, first);
    // The requests come in the order A, B, C. The middle one has no colour because part B is not
    // tinted; the other two carry the accessory's own colour {40, 50, 60}, whose last number is
    // the saturation, and not the dress's.
    ASSERT_NE(queued[0]->color, nullptr);
    EXPECT_EQ(queued[0]->color->hue, 40);
    EXPECT_EQ(queued[1]->color, nullptr);
    ASSERT_NE(queued[2]->color, nullptr);
    EXPECT_EQ(queued[2]->color->saturation, 60);
    for (LoadRequest *r : queued) LoadRequest_Free(r);

    // Wearing no dress also takes the accessories off, so nothing from the earlier dress remains
    // in the model.
    CharaModel_WearDress(&m, nullptr, dresses, accessories);
    EXPECT_EQ(m.dress, nullptr);
    EXPECT_EQ(m.accessoryCount, 0);
    // The order only refers to layers, so freeing it leaves them for Layer_Free. The two catalogue
    // lists own their entries, which is why they are destroyed with a function that frees each
    // one.
    DynArray_Free(order);
    Layer_Free(root);
    Dress_Free(d);
    PtrArray_Destroy(dresses, CatalogueEntry_Free);
    PtrArray_Destroy(accessories, CatalogueEntry_Free);
}

}  // namespace
