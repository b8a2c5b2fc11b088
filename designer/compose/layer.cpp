// The layer tree: creation and freeing, lookup, positions, drawing and hit
// tests, and the paint order list that decides which layers are painted.
#include "compose/layer.h"

#include <stdlib.h>

// The zeroed record has no slot, name or callbacks, so a new node is a plain group that draws
// nothing itself; Layer_NewImage adds the rest for image layers.
LayerNode *Layer_New(int32_t id, LayerNode *parent) {
    LayerNode *node = static_cast<LayerNode *>(calloc(1, sizeof(LayerNode)));
    if (!node) return nullptr;
    node->children = DynArray_Create(16, 8, sizeof(LayerNode *));
    // Joining the parent is the last step that can fail, so a node freed here is never left in the
    // parent's array.
    if (!node->children || (parent && PtrArray_Append(parent->children, node) < 0)) {
        DynArray_Free(node->children);
        free(node);
        return nullptr;
    }
    node->id = id;
    node->parent = parent;
    Rect_Set(&node->rect, 0, 0, 100, 100);
    node->flags = LAYER_DRAWN | LAYER_HITTEST;
    return node;
}

// Works on the tree only: a paint order list that names this node or one below it keeps its
// pointers, so those entries must not be used afterwards.
void Layer_Free(LayerNode *node) {
    if (!node) return;
    if (node->parent) {
        int32_t index = PtrArray_IndexOf(node->parent->children, node);
        if (index >= 0) PtrArray_Take(node->parent->children, index);
        node->parent = nullptr;
    }
    // Each child takes itself out of the array, so the first entry changes
    // every round.
    while (PtrArray_Count(node->children) > 0)
        Layer_Free(static_cast<LayerNode *>(PtrArray_Get(node->children, 0)));
    DynArray_Free(node->children);
    // onRelease empties the slot but does not free the record, which is why free follows it.
    if (node->slot) {
        if (node->onRelease) node->onRelease(node->slot);
        free(node->slot);
    }
    free(node->name);
    free(node);
}

LayerNode *Layer_FindChild(const LayerNode *node, int32_t id) {
    if (!node) return nullptr;
    int32_t n = PtrArray_Count(node->children);
    for (int32_t i = 0; i < n; ++i) {
        LayerNode *child = static_cast<LayerNode *>(PtrArray_Get(node->children, i));
        if (child->id == id) return child;
    }
    return nullptr;
}

void Layer_SetName(LayerNode *node, const char *text) {
    if (!node) return;
    free(node->name);
    node->name = text ? Str_Dup(text) : nullptr;
}

void Layer_MoveTo(LayerNode *node, int x, int y) {
    if (node) Rect_MoveTo(&node->rect, x, y);
}

void Layer_GetAbsRect(const LayerNode *node, RECT *rect) {
    *rect = node->rect;
    // A layer at (10, 5) in a group at (100, 20) under a root at (0, 0) comes out at (110, 25).
    for (const LayerNode *up = node->parent; up; up = up->parent)
        Rect_Offset(rect, up->rect.left, up->rect.top);
}

void Layer_Draw(LayerNode *node, DIB target) {
    // A node that is not drawn hides its whole subtree, whatever the flags of its children.
    if (!node || !(node->flags & LAYER_DRAWN)) return;
    if (node->onDraw) node->onDraw(node, target);
    int32_t n = PtrArray_Count(node->children);
    for (int32_t i = 0; i < n; ++i)
        Layer_Draw(static_cast<LayerNode *>(PtrArray_Get(node->children, i)), target);
}

LayerNode *Layer_HitTest(LayerNode *node, int x, int y, Layer_PixelTest test) {
    if (!node || (node->flags & (LAYER_DRAWN | LAYER_HITTEST)) != (LAYER_DRAWN | LAYER_HITTEST))
        return nullptr;
    // The root's rectangle is not tested. Any other node's is, and a point outside it also rules
    // out the children, even where they reach beyond it.
    if (node->parent) {
        RECT r;
        Layer_GetAbsRect(node, &r);
        if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return nullptr;
    }
    int32_t n = PtrArray_Count(node->children);
    // Children are asked before the node itself, and the first one that answers ends the search.
    for (int32_t i = 0; i < n; ++i) {
        LayerNode *hit = Layer_HitTest(static_cast<LayerNode *>(PtrArray_Get(node->children, i)), x, y, test);
        if (hit) return hit;
    }
    return test ? test(node, x, y) : nullptr;
}

DynArray *PaintOrder_Create(void) { return DynArray_Create(32, 32, sizeof(LayerNode *)); }

void PaintOrder_Draw(const DynArray *list, DIB target) {
    // Going backwards paints entry 0 last, on top of the others.
    for (int32_t i = PtrArray_Count(list) - 1; i >= 0; --i)
        Layer_Draw(static_cast<LayerNode *>(PtrArray_Get(list, i)), target);
}

// Ids need not be unique in the list: with the same id at entries 3 and 9 the result is 9.
int32_t PaintOrder_FindLast(const DynArray *list, int32_t id) {
    for (int32_t i = PtrArray_Count(list) - 1; i >= 0; --i) {
        const LayerNode *entry = static_cast<const LayerNode *>(PtrArray_Get(list, i));
        if (entry && entry->id == id) return i;
    }
    return -1;
}
