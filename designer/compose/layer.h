// The layer tree and the paint order list.
//
// The character picture is a tree of LayerNode records. Group layers hold
// image layers; image layers carry one picture each (their LayerSlot,
// layer_image.h). A separate paint order list (a pointer array of nodes,
// entry 0 topmost) names the layers that are painted, so that two halves of
// one group can lie at different depths.
//
// Threads: the structure, positions and names change only on the UI thread.
// The image loader writes slots while the main window is disabled; nobody
// draws the tree while a load runs.
#ifndef FIG_COMPOSE_LAYER_H
#define FIG_COMPOSE_LAYER_H

#include "dynarray.h"
#include "picbase.h"

#include <stdint.h>

// Layer flags. Both are set at creation and nothing clears them.
#define LAYER_DRAWN   0x01u
#define LAYER_HITTEST 0x80u

// Layer ids.
enum {
    LAYER_ID_ROOT = 0,
    LAYER_ID_BODY = 2001,  // image on the group itself
    LAYER_ID_BROWS = 2002,
    LAYER_ID_EYES = 2003,
    LAYER_ID_MOUTH = 2004,
    LAYER_ID_HAIR = 2005,
    LAYER_ID_DRESS = 2006,
    LAYER_ID_HAIR_ACCESSORY = 2007,        // under 2016 and 2017
    LAYER_ID_CHEEKS = 2008,                // image on the group itself
    LAYER_ID_HAIR_ACCESSORY_COLOR = 2009,  // key of the hair-accessory colour only
    LAYER_ID_FRONT_HAIR = 2016,            // under 2005
    LAYER_ID_BACK_HAIR = 2017,             // under 2005
    LAYER_ID_ROLE_H = 2018,                // "_h"
    LAYER_ID_ROLE_A = 2019,                // "_a", recoloured
    LAYER_ID_ROLE_C_COLORED = 2020,        // "_c" of accessory layers, recoloured
    LAYER_ID_ROLE_B = 2021,                // "_b"
    LAYER_ID_ROLE_C = 2022,                // "_c"
    LAYER_ID_ACCESSORY_FIRST = 2100,
    LAYER_ID_ACCESSORY_LAST = 2131
};

struct LayerSlot;
struct LayerNode;

typedef void (*Layer_ReleaseProc)(LayerSlot *slot);
typedef void (*Layer_DrawProc)(LayerNode *node, DIB target);
// A hit test's pixel test: the node when the point hits it, else null.
typedef LayerNode *(*Layer_PixelTest)(LayerNode *node, int x, int y);

struct LayerNode {
    int32_t id;
    LayerNode *parent;            // null for the root
    DynArray *children;           // LayerNode*, creation order; owned
    RECT rect;                    // relative to the parent's left/top
    uint32_t flags;               // LAYER_DRAWN | LAYER_HITTEST
    char *name;                   // owned, or null
    Layer_ReleaseProc onRelease;  // releases the slot's contents
    Layer_DrawProc onDraw;        // draws the layer's own picture
    LayerSlot *slot;              // owned, or null
};

// A node with flags 0x81 and rectangle (0, 0, 100, 100), appended to the
// parent's children when a parent is given. Null when memory runs out.
LayerNode *Layer_New(int32_t id, LayerNode *parent);
// Removes the node from its parent, frees its children, its slot and name.
// Accepts null.
void Layer_Free(LayerNode *node);
// The first direct child with that id, or null. Does not search deeper.
LayerNode *Layer_FindChild(const LayerNode *node, int32_t id);
void Layer_SetName(LayerNode *node, const char *text);
// Puts the rectangle's left/top at (x, y), keeping its size.
void Layer_MoveTo(LayerNode *node, int x, int y);
// The rectangle moved by the left/top of every ancestor.
void Layer_GetAbsRect(const LayerNode *node, RECT *rect);
// Draws the node (its own picture, then its children in order) when drawn.
void Layer_Draw(LayerNode *node, DIB target);
// The innermost node under (x, y) whose pixel test answers, or null.
LayerNode *Layer_HitTest(LayerNode *node, int x, int y, Layer_PixelTest test);

// The paint order list: a pointer array of LayerNode*, entry 0 topmost.
// Creates it with capacity 32, growth 32.
DynArray *PaintOrder_Create(void);
// Draws every entry from the last up to entry 0 into the target.
void PaintOrder_Draw(const DynArray *list, DIB target);
// The last entry (the lowest in the picture) with that id, or -1.
int32_t PaintOrder_FindLast(const DynArray *list, int32_t id);

#endif
