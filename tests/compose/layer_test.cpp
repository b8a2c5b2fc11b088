// The layer tree: lookup, freeing, positions, drawing order and hit tests.
#include "compose/layer.h"
#include "compose/layer_image.h"

#include "compose_test_util.h"

#include <gtest/gtest.h>

using cmptest::Px;
using cmptest::SetPx;
using cmptest::Solid32;

namespace {

// The array hands out untyped pointers, so the caller must know that it holds layers.
LayerNode *Child(LayerNode *node, int i) { return static_cast<LayerNode *>(PtrArray_Get(node->children, i)); }

// An image layer holding a solid w x h picture at (x, y).
LayerNode *Solid(int id, LayerNode *parent, int x, int y, int w, int h, std::vector<int> bgra) {
    // The picture sets the size and the move sets the corner, and neither disturbs the other: a 4
    // x 1 picture at (1, 0) gives the rectangle 1, 0, 5, 1. The parent owns the node and the node
    // owns the picture.
    LayerNode *node = Layer_NewImage(id, parent);
    Slot_SetImage(node, Solid32(w, h, bgra));
    Layer_MoveTo(node, x, y);
    return node;
}

TEST(LayerTree, NewNodesAndImageLayers) {
    LayerNode *root = Layer_New(0, nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->flags, 0x81u);
    // A plain layer starts at 100 x 100, while an image layer, checked below, starts at 0 x 0 and
    // gets its size from its picture.
    EXPECT_EQ(root->rect.right, 100);
    EXPECT_EQ(root->rect.bottom, 100);
    EXPECT_EQ(root->slot, nullptr);
    EXPECT_EQ(root->onDraw, nullptr);

    LayerNode *group = Layer_NewImage(LAYER_ID_HAIR, root);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->parent, root);
    EXPECT_EQ(group->flags, 0x81u);
    // Joined with or, the four edges give 0 only if each of them is 0.
    EXPECT_EQ(group->rect.left | group->rect.top | group->rect.right | group->rect.bottom, 0);
    ASSERT_NE(group->slot, nullptr);
    EXPECT_EQ(group->slot->image, nullptr);
    EXPECT_EQ(group->slot->palette, nullptr);
    // Drawing and releasing go through these two pointers, so the tree code need not know about
    // slots. A plain layer has no draw function, as checked above.
    EXPECT_EQ(group->onDraw, Slot_Draw);
    EXPECT_EQ(group->onRelease, Slot_Release);
    EXPECT_EQ(PtrArray_Count(root->children), 1);
    EXPECT_EQ(root->children->capacity, 16);
    EXPECT_EQ(root->children->growBy, 8);
    Layer_Free(root);
}

TEST(LayerTree, FindChildSearchesOneLevelAndTakesTheFirst) {
    LayerNode *root = Layer_New(0, nullptr);
    LayerNode *hair = Layer_NewImage(LAYER_ID_HAIR, root);
    LayerNode *front = Layer_NewImage(LAYER_ID_FRONT_HAIR, hair);
    LayerNode *a1 = Layer_NewImage(LAYER_ID_ROLE_A, front);
    LayerNode *a2 = Layer_NewImage(LAYER_ID_ROLE_A, front);
    // The front hair layer is a grandchild of the root, and the search does not go down. Deeper
    // layers are reached by one call per level, as in the nested call below.
    EXPECT_EQ(Layer_FindChild(root, LAYER_ID_FRONT_HAIR), nullptr);
    EXPECT_EQ(Layer_FindChild(root, LAYER_ID_HAIR), hair);
    EXPECT_EQ(Layer_FindChild(Layer_FindChild(root, LAYER_ID_HAIR), LAYER_ID_FRONT_HAIR), front);
    // Ids need not be unique among siblings; the one added first is found.
    EXPECT_EQ(Layer_FindChild(front, LAYER_ID_ROLE_A), a1);
    EXPECT_NE(a1, a2);
    // A null parent gives null, so nested lookups need no check between the levels.
    EXPECT_EQ(Layer_FindChild(nullptr, LAYER_ID_ROLE_A), nullptr);
    Layer_Free(root);
}

TEST(LayerTree, FreeingALayerTakesItsChildrenAndLeavesSiblings) {
    LayerNode *root = Layer_New(0, nullptr);
    LayerNode *before = Layer_NewImage(LAYER_ID_ACCESSORY_FIRST, root);
    LayerNode *accessory = Layer_NewImage(LAYER_ID_ACCESSORY_FIRST + 1, root);
    LayerNode *after = Layer_NewImage(LAYER_ID_ACCESSORY_FIRST + 2, root);
    // Gives the layer children that own both a picture and a name, so freeing it has something to
    // release at each level.
    for (int id : {LAYER_ID_ROLE_A, LAYER_ID_ROLE_B, LAYER_ID_ROLE_C_COLORED}) {
        LayerNode *child = Layer_NewImage(id, accessory);
        Slot_SetImage(child, Solid32(4, 4, {1, 2, 3, 255}));
        Layer_SetName(child, "part");
    }
    ASSERT_EQ(PtrArray_Count(accessory->children), 3);
    Layer_Free(accessory);  // the sanitizer build checks the pictures are freed
    // Freeing a layer also takes it out of its parent's list. The gap is closed and the order
    // kept, so the last sibling moves from index 2 to 1. Without this the root would free the
    // layer a second time.
    ASSERT_EQ(PtrArray_Count(root->children), 2);
    EXPECT_EQ(Child(root, 0), before);
    EXPECT_EQ(Child(root, 1), after);
    Layer_Free(nullptr);
    Layer_Free(root);
}

TEST(LayerTree, NamesAreCopied) {
    LayerNode *node = Layer_New(LAYER_ID_EYES, nullptr);
    char text[] = "目";
    Layer_SetName(node, text);
    // Changes the caller's buffer after the call. A node that had kept the pointer would show the
    // changed text.
    text[0] = 'x';
    EXPECT_STREQ(node->name, "目");
    Layer_SetName(node, "口");
    EXPECT_STREQ(node->name, "口");
    Layer_Free(node);
}

TEST(LayerTree, MoveToKeepsSizeAndAbsoluteRectAddsAncestors) {
    LayerNode *root = Layer_New(0, nullptr);
    Layer_MoveTo(root, 0, 0);
    LayerNode *parent = Layer_NewImage(LAYER_ID_DRESS, root);
    // Without a picture the layer is 0 x 0, so it gets a size by hand to show that a move carries
    // the size along.
    Rect_Set(&parent->rect, 0, 0, 360, 480);
    Layer_MoveTo(parent, 5, 5);
    LayerNode *layer = Layer_NewImage(LAYER_ID_ROLE_A, parent);
    Slot_SetImage(layer, Solid32(30, 40, {0, 0, 0, 255}));
    Layer_MoveTo(layer, 10, 20);
    // The rectangle is relative to the parent: the corner 10, 20 plus the size 30 x 40 gives 40
    // and 60.
    EXPECT_EQ(layer->rect.left, 10);
    EXPECT_EQ(layer->rect.top, 20);
    EXPECT_EQ(layer->rect.right, 40);
    EXPECT_EQ(layer->rect.bottom, 60);
    RECT abs;
    // Adds the left and top of each ancestor and keeps the size: 10 + 5 + 0 is 15 and 20 + 5 + 0
    // is 25.
    Layer_GetAbsRect(layer, &abs);
    EXPECT_EQ(abs.left, 15);
    EXPECT_EQ(abs.top, 25);
    EXPECT_EQ(abs.right, 45);
    EXPECT_EQ(abs.bottom, 65);
    // The root's own left/top counts as an ancestor's too.
    Layer_MoveTo(root, 100, 1);
    Layer_GetAbsRect(layer, &abs);
    // The nodes below the root were not touched; their absolute place is worked out at each call.
    // Now 10 + 5 + 100 is 115 and 20 + 5 + 1 is 26.
    EXPECT_EQ(abs.left, 115);
    EXPECT_EQ(abs.top, 26);
    Layer_Free(root);
}

TEST(LayerTree, DrawPaintsParentThenChildrenInOrderAndSkipsUndrawn) {
    LayerNode *root = Layer_New(0, nullptr);
    LayerNode *group = Solid(LAYER_ID_EYES, root, 0, 0, 6, 1, {10, 10, 10, 255});
    Solid(LAYER_ID_ROLE_A, group, 1, 0, 4, 1, {20, 20, 20, 255});
    Solid(LAYER_ID_ROLE_B, group, 2, 0, 3, 1, {30, 30, 30, 255});
    LayerNode *hidden = Solid(LAYER_ID_ROLE_H, group, 4, 0, 1, 1, {40, 40, 40, 255});
    // Takes the layer out of drawing while it stays in the tree.
    hidden->flags &= ~LAYER_DRAWN;
    DIB target = DIB_Create(24, 6, 1);
    Layer_Draw(root, target);
    // The group fills all six columns, the first child covers 1 to 4 and the second, painted
    // later, covers 2 to 4. Column 4 would be 40 if the hidden child were painted.
    const int expected[6] = {10, 20, 30, 30, 30, 10};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(Px(target, x, 0)[0], expected[x]) << "x=" << x;
    DIB_Delete_(target);
    Layer_Free(root);
}

TEST(PaintOrder, PaintsFromTheLastEntryUpToEntryZero) {
    LayerNode *root = Layer_New(0, nullptr);
    LayerNode *top = Solid(LAYER_ID_MOUTH, root, 0, 0, 2, 1, {1, 1, 1, 255});
    LayerNode *middle = Solid(LAYER_ID_EYES, root, 1, 0, 2, 1, {2, 2, 2, 255});
    LayerNode *bottom = Solid(LAYER_ID_BODY, root, 0, 0, 4, 1, {3, 3, 3, 255});
    Solid(LAYER_ID_CHEEKS, root, 3, 0, 1, 1, {4, 4, 4, 255});  // in no entry: never painted
    // The list holds plain pointers and owns none of the layers. It is freed on its own, and the
    // layers go with the root.
    DynArray *order = PaintOrder_Create();
    EXPECT_EQ(order->capacity, 32);
    EXPECT_EQ(order->growBy, 32);
    PtrArray_Append(order, top);
    PtrArray_Append(order, middle);
    PtrArray_Append(order, bottom);
    DIB target = DIB_Create(24, 4, 1);
    PaintOrder_Draw(order, target);
    // Column 1 lies under all three entries and shows entry 0, which is painted last. Column 3
    // would be 4 if layers outside the list were painted.
    const int expected[4] = {1, 1, 2, 3};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(target, x, 0)[0], expected[x]) << "x=" << x;
    DIB_Delete_(target);
    DynArray_Free(order);
    Layer_Free(root);
}

TEST(HitTest, RectangleEdgesAreExclusive) {
    LayerNode *root = Layer_New(0, nullptr);
    LayerNode *layer = Solid(LAYER_ID_ROLE_A, root, 10, 20, 30, 40, {0, 0, 0, 255});
    // The rectangle runs from 10 to 40 and from 20 to 60. So (39, 59) is the last point inside,
    // while x = 40 or y = 60 is already outside.
    struct Case {
        int x, y;
        bool hit;
    };
    const Case cases[] = {
        {10, 20, true}, {39, 59, true},  {40, 30, false}, {20, 60, false},
        {9, 30, false}, {20, 19, false}, {-5, -5, false},
    };
    for (const Case &c : cases) {
        LayerNode *hit = Layer_HitTest(root, c.x, c.y, Layer_AlphaHit);
        EXPECT_EQ(hit, c.hit ? layer : nullptr) << c.x << "," << c.y;
    }
    Layer_Free(root);
}

TEST(HitTest, GroupRectangleHidesChildrenOutsideIt) {
    LayerNode *root = Layer_New(0, nullptr);
    LayerNode *group = Layer_NewImage(LAYER_ID_ACCESSORY_FIRST, root);  // 0 x 0 until sized
    LayerNode *child = Solid(LAYER_ID_ROLE_A, group, 0, 0, 10, 10, {0, 0, 0, 255});
    // The search enters a group only if the point lies in the group's own rectangle, so a child
    // cannot be hit while its group is 0 x 0. Groups without a picture have to be sized by hand.
    EXPECT_EQ(Layer_HitTest(root, 5, 5, Layer_AlphaHit), nullptr);
    Rect_SetSize(&group->rect, 360, 480);
    EXPECT_EQ(Layer_HitTest(root, 5, 5, Layer_AlphaHit), child);
    // With the child out of the hit test only the group is left, and it has no picture that could
    // be hit.
    child->flags &= ~LAYER_HITTEST;
    EXPECT_EQ(Layer_HitTest(root, 5, 5, Layer_AlphaHit), nullptr);
    Layer_Free(root);
}

TEST(HitTest, AlphaByDepth) {
    // 16 bits: the second byte; 32 bits: the fourth; 24 bits: the first.
    struct Case {
        int bits;
        std::vector<int> pixel;
        bool hit;
    };
    // The other bytes are chosen to mislead: a full grey level with alpha 0 is no hit, and a
    // 24-bit pixel with its first byte 0 is none although the other two are 255.
    const Case cases[] = {
        {16, {255, 0}, false},    {16, {0, 1}, true},         {32, {255, 255, 255, 0}, false},
        {32, {0, 0, 0, 7}, true}, {24, {0, 255, 255}, false}, {24, {1, 0, 0}, true},
    };
    for (const Case &c : cases) {
        LayerNode *layer = Layer_NewImage(LAYER_ID_ROLE_A, nullptr);
        DIB image = DIB_Create(c.bits, 3, 2);
        SetPx(image, 2, 1, c.pixel);
        Slot_SetImage(layer, image);
        Layer_MoveTo(layer, 4, 4);
        // The point is taken relative to the layer's corner: (6, 5) less (4, 4) is pixel (2, 1),
        // the one that was set. The point (4, 4) gives pixel (0, 0), which is still zero.
        EXPECT_EQ(Layer_AlphaHit(layer, 6, 5) != nullptr, c.hit) << c.bits << " bits";
        EXPECT_EQ(Layer_AlphaHit(layer, 4, 4), nullptr) << c.bits << " bits, blank pixel";
        Layer_Free(layer);
    }
}

TEST(HitTest, NoPictureOrAPointBeyondThePictureIsNoHit) {
    LayerNode *layer = Layer_NewImage(LAYER_ID_ROLE_A, nullptr);
    EXPECT_EQ(Layer_AlphaHit(layer, 0, 0), nullptr);
    Slot_SetImage(layer, Solid32(8, 8, {0, 0, 0, 255}));
    Slot_SetImage(layer, nullptr);
    EXPECT_EQ(layer->rect.right, 8);  // the removed picture's size stays
    // The point lies inside the rectangle that was kept, so the missing picture has to be noticed
    // by itself.
    EXPECT_EQ(Layer_AlphaHit(layer, 3, 3), nullptr);
    // A smaller picture in a rectangle that was sized larger afterwards.
    Slot_SetImage(layer, Solid32(2, 2, {0, 0, 0, 255}));
    Rect_SetSize(&layer->rect, 8, 8);
    EXPECT_NE(Layer_AlphaHit(layer, 1, 1), nullptr);
    // Inside the 8 x 8 rectangle but outside the 2 x 2 picture. The hit function must check the
    // picture's own size, or it would read beyond the pixels.
    EXPECT_EQ(Layer_AlphaHit(layer, 5, 5), nullptr);
    Layer_Free(layer);
}

TEST(PaintOrder, HitTestGivesTheEntryIdAndLooksThroughTransparentPixels) {
    LayerNode *root = Layer_New(0, nullptr);
    // Entry 0: a group whose child has a transparent left half.
    LayerNode *upper = Layer_NewImage(LAYER_ID_ACCESSORY_FIRST, root);
    Rect_SetSize(&upper->rect, 360, 480);
    LayerNode *child = Solid(LAYER_ID_ROLE_A, upper, 0, 0, 10, 10, {9, 9, 9, 255});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x) SetPx(child->slot->image, x, y, {9, 9, 9, 0});
    LayerNode *lower = Solid(LAYER_ID_BODY, root, 0, 0, 10, 10, {1, 1, 1, 255});
    DynArray *order = PaintOrder_Create();
    // -1 stands for no hit, here because the list is empty.
    EXPECT_EQ(PaintOrder_HitTest(order, 5, 5), -1);
    PtrArray_Append(order, upper);
    PtrArray_Append(order, lower);
    EXPECT_EQ(PaintOrder_HitTest(order, 7, 5), LAYER_ID_ACCESSORY_FIRST);  // the entry, not its child
    // The point falls on the transparent half of the child, so the first entry gives no hit and
    // the search goes on to the next one.
    EXPECT_EQ(PaintOrder_HitTest(order, 2, 5), LAYER_ID_BODY);
    // The group's large rectangle contains this point, but no picture does, so a rectangle alone
    // is not enough for a hit.
    EXPECT_EQ(PaintOrder_HitTest(order, 20, 5), -1);
    DynArray_Free(order);
    Layer_Free(root);
}

TEST(PaintOrder, FindLastSearchesFromTheBottom) {
    LayerNode *a = Layer_New(7, nullptr), *b = Layer_New(8, nullptr), *c = Layer_New(7, nullptr);
    DynArray *order = PaintOrder_Create();
    for (LayerNode *n : {a, b, c}) PtrArray_Append(order, n);
    // The ids in the list are 7, 8 and 7. The search starts at the end, so it finds index 2 before
    // index 0.
    EXPECT_EQ(PaintOrder_FindLast(order, 7), 2);
    EXPECT_EQ(PaintOrder_FindLast(order, 8), 1);
    EXPECT_EQ(PaintOrder_FindLast(order, -1), -1);
    DynArray_Free(order);
    // These layers have no parent and the list does not own them, so each is freed here.
    for (LayerNode *n : {a, b, c}) Layer_Free(n);
}

}  // namespace
