// Layer images: image slots, load requests, the image cache, filling a
// layer from a request, and the image layers' alpha hit tests. Nothing here
// touches a window; the loader's loop over the queue is in loader.cpp.
#include "compose/layer_image.h"

#include <chrono>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

const char kPictureTooLargeNote[] = " (画像が大きすぎます)";
const char kPictureNoMemoryNote[] = " (メモリが足りません)";
// The last line of the list when some pictures could not even be noted.
static const char kUnlistedFormat[] = "(ほか %d 個)";

// --- Load requests -----------------------------------------------------------

LoadRequest *LoadRequest_New(LayerNode *layer, const char *path, const HlsColor *color) {
    // The request borrows the layer but keeps its own copies of path and colour, so the caller may
    // drop those at once. A null path stays an empty text.
    LoadRequest *request = static_cast<LoadRequest *>(calloc(1, sizeof(LoadRequest)));
    if (!request) return nullptr;
    request->layer = layer;
    if (path) {
        strncpy(request->path, path, FIG_MAX_PATH - 1);
        request->path[FIG_MAX_PATH - 1] = '\0';
    }
    if (color) {
        request->color = static_cast<HlsColor *>(Mem_Dup(color, sizeof(HlsColor)));
        // Without its colour the request would load the picture unrecoloured, so the whole request
        // fails instead.
        if (!request->color) {
            free(request);
            return nullptr;
        }
    }
    return request;
}

void LoadRequest_Free(LoadRequest *request) {
    if (!request) return;
    free(request->color);
    free(request->bytes);
    free(request);
}

int LoadRequest_Probe(LoadRequest *request) {
    if (!request) return 0;
    if (!request->probed) {
        request->probed = 1;
        request->bytes = FILE_ReadAll(request->path, PICTURE_FILE_MAX_BYTES, &request->size, &request->status);
    }
    return request->bytes ? 1 : 0;
}

// --- Image slots -------------------------------------------------------------

LayerSlot *Slot_New(void) {
    LayerSlot *slot = static_cast<LayerSlot *>(calloc(1, sizeof(LayerSlot)));
    // Slot_MakeRecolourable builds its first palette from this colour, so it must be set before
    // any request brings one.
    if (slot) slot->color = kHlsDefaultColor;
    return slot;
}

DIB Slot_GetImage(const LayerNode *layer) { return layer && layer->slot ? layer->slot->image : nullptr; }

int Slot_SetImage(LayerNode *layer, DIB image) {
    if (!layer || !layer->slot) return 0;
    LayerSlot *slot = layer->slot;
    DIB_Delete_(slot->image);
    free(slot->palette);
    slot->palette = nullptr;
    slot->image = image;
    slot->refused = 0;
    if (!image) return 0;
    Rect_SetSize(&layer->rect, DIB_Width(image), DIB_Height(image));
    return 1;
}

// Expects the slot to hold a bitmap borrowed from the cache. The slot's pointer is replaced
// without deleting the source, which the cache still owns; calling this on an image the slot owns
// would leak it.
void Slot_MakeRecolourable(LayerNode *layer) {
    DIB source = Slot_GetImage(layer);
    if (!source || DIB_Bits(source) != 32) return;
    LayerSlot *slot = layer->slot;
    DIB grey = DIB_Create(16, DIB_Width(source), DIB_Height(source));
    uint8_t *palette = static_cast<uint8_t *>(calloc(1, SLOT_PALETTE_BYTES));
    if (!grey || !palette) {
        // The slot must never keep the cache's bitmap: fall back to a copy
        // shown in its own colours (or to nothing).
        DIB_Delete_(grey);
        free(palette);
        slot->image = DIB_MakeCopy(source);
        return;
    }
    // The grey picture keeps the alpha, and its grey values later pick entries of the palette, so
    // a new colour needs no new pixels.
    DIBGA8_BltDIBA24(grey, nullptr, nullptr, source, nullptr);
    slot->image = grey;
    slot->palette = palette;
    // The palette is still all zero here. It must already be in the slot, because Slot_SetColor
    // ignores a slot without one.
    Slot_SetColor(layer, &slot->color);
}

// Changes the palette only, so the next drawing shows the new colour without reloading the
// picture. For a slot without a palette the colour is not even stored.
void Slot_SetColor(LayerNode *layer, const HlsColor *color) {
    if (!layer || !layer->slot || !layer->slot->palette || !color) return;
    layer->slot->color = *color;
    Hls_BuildPalette(&layer->slot->color, layer->slot->palette);
}

void Slot_Draw(LayerNode *layer, DIB target) {
    DIB image = Slot_GetImage(layer);
    if (!image || !target) return;
    RECT abs;
    Layer_GetAbsRect(layer, &abs);
    // Only the left/top matters: the picture is drawn at its own size, not fitted to the
    // rectangle.
    POINT at = {abs.left, abs.top};
    const uint8_t *palette = layer->slot->palette;
    int bits = DIB_Bits(target);
    if (DIB_Bits(image) == 24) {
        // A picture without transparency is opaque: copied as it is.
        if (bits == 24 || bits == 32) DIB_Blt(target, nullptr, &at, image, nullptr);
        return;
    }
    if (bits == 24) {
        // The palette alone tells the formats apart: Slot_MakeRecolourable sets it together with
        // the grey image, and Slot_SetImage clears it for every other picture.
        if (palette)
            DIB24_BltPaletteDIBGA8(target, nullptr, &at, image, nullptr, palette);
        else
            DIB24_BltDIBA24(target, nullptr, &at, image, nullptr);
    } else if (bits == 32) {
        if (palette)
            DIBA24_BltPaletteDIBGA8(target, nullptr, &at, image, nullptr, palette);
        else
            DIBA24_BltDIBA24(target, nullptr, &at, image, nullptr);
    }
}

// Clears both pointers, so a second call finds nothing left to free. The slot record itself stays
// with the caller.
void Slot_Release(LayerSlot *slot) {
    if (!slot) return;
    free(slot->palette);
    slot->palette = nullptr;
    DIB_Delete_(slot->image);
    slot->image = nullptr;
}

// --- Image cache -------------------------------------------------------------

uint32_t ImageCache_PlatformTicks(void) {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is changed, which would upset the order
    // of use that Evict compares.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

ImageCache *ImageCache_New(int32_t limit) {
    ImageCache *cache = static_cast<ImageCache *>(calloc(1, sizeof(ImageCache)));
    if (!cache) return nullptr;
    cache->entries = DynArray_Create(32, 16, sizeof(CacheEntry *));
    cache->unreadable = DynArray_Create(8, 8, sizeof(char *));
    cache->toldUnreadable = DynArray_Create(8, 8, sizeof(char *));
    if (!cache->entries || !cache->unreadable || !cache->toldUnreadable) {
        DynArray_Free(cache->entries);
        DynArray_Free(cache->unreadable);
        DynArray_Free(cache->toldUnreadable);
        free(cache);
        return nullptr;
    }
    cache->limit = limit;
    cache->clock = ImageCache_PlatformTicks;
    cache->budget = IMAGE_LOAD_BUDGET_BYTES;
    return cache;
}

// A line of the lists names the path, alone or followed by one of the notes.
static bool Listed(const DynArray *list, const char *path) {
    size_t n = strlen(path);
    for (int32_t i = 0; i < PtrArray_Count(list); ++i) {
        const char *line = static_cast<const char *>(PtrArray_Get(list, i));
        if (strncmp(line, path, n) != 0) continue;
        const char *rest = line + n;
        if (!*rest || strcmp(rest, kPictureTooLargeNote) == 0 || strcmp(rest, kPictureNoMemoryNote) == 0)
            return true;
    }
    return false;
}

// Notes a picture that is there but gave no picture, once per path, with
// the reason when it is known ("" when not).
static void NoteUnreadable(ImageCache *cache, const char *path, const char *note) {
    if (!cache->unreadable || !cache->toldUnreadable) return;
    if (Listed(cache->unreadable, path) || Listed(cache->toldUnreadable, path)) return;
    size_t n = strlen(path), m = strlen(note);
    char *line = static_cast<char *>(malloc(n + m + 1));
    if (line) {
        memcpy(line, path, n);
        memcpy(line + n, note, m + 1);
    }
    if (!line || PtrArray_Append(cache->unreadable, line) < 0) {
        free(line);
        cache->unlisted++;
    }
}

int32_t ImageCache_TakeUnreadable(ImageCache *cache, char *out, size_t size) {
    if (out && size) out[0] = 0;
    if (!cache || !cache->unreadable) return 0;
    int32_t n = 0;
    size_t len = 0;
    while (PtrArray_Count(cache->unreadable) > 0) {
        char *path = static_cast<char *>(PtrArray_Take(cache->unreadable, 0));
        size_t need = strlen(path) + (len ? 1 : 0);
        if (out && len + need < size) {
            if (len) out[len++] = '\n';
            strcpy(out + len, path);
            len += strlen(path);
        }
        if (PtrArray_Append(cache->toldUnreadable, path) < 0) free(path);
        n++;
    }
    if (cache->unlisted > 0) {
        char more[32];
        snprintf(more, sizeof more, kUnlistedFormat, static_cast<int>(cache->unlisted));
        if (out && len + strlen(more) + 1 < size) {
            if (len) out[len++] = '\n';
            strcpy(out + len, more);
        }
        n += cache->unlisted;
        cache->unlisted = 0;
    }
    return n;
}

static void FreePath(void *p) { free(p); }

int LayerImage_FileReadable(const char *path) { return FILE_Status(path, -1) == FILE_STATUS_OK ? 1 : 0; }

// Entries are allocated one by one, so a returned pointer stays valid when the list grows, until
// ImageCache_Free.
CacheEntry *ImageCache_Entry(ImageCache *cache, int32_t index) {
    return cache ? static_cast<CacheEntry *>(PtrArray_Get(cache->entries, index)) : nullptr;
}

int32_t ImageCache_Lookup(ImageCache *cache, const char *path) {
    if (!path || !LayerImage_FileReadable(path)) return -1;
    return ImageCache_LookupRead(cache, path);
}

int32_t ImageCache_LookupRead(ImageCache *cache, const char *path) {
    if (!cache || !path) return -1;
    int32_t n = PtrArray_Count(cache->entries);
    for (int32_t i = 0; i < n; ++i)
        if (strcmp(ImageCache_Entry(cache, i)->path, path) == 0) return i;
    CacheEntry *entry = static_cast<CacheEntry *>(calloc(1, sizeof(CacheEntry)));
    if (!entry) return -1;
    entry->cache = cache;
    entry->path = Str_Dup(path);
    int32_t index = entry->path ? PtrArray_Append(cache->entries, entry) : -1;
    if (index < 0) {
        free(entry->path);
        free(entry);
    }
    return index;
}

// The entry holding the least recently used picture, `keep` passed over;
// among equal ticks the entry earliest in the list.
static CacheEntry *Oldest(ImageCache *cache, const CacheEntry *keep) {
    CacheEntry *oldest = nullptr;
    int32_t n = PtrArray_Count(cache->entries);
    for (int32_t i = 0; i < n; ++i) {
        CacheEntry *entry = ImageCache_Entry(cache, i);
        if (entry != keep && entry->image && (!oldest || entry->lastUsed < oldest->lastUsed)) oldest = entry;
    }
    return oldest;
}

static void DropPicture(ImageCache *cache, CacheEntry *entry) {
    cache->heldBytes -= static_cast<int64_t>(DIB_Bytes(entry->image));
    DIB_Delete_(entry->image);
    entry->image = nullptr;
    cache->loadedCount--;
}

// Deletes the least recently used picture when the cache is full.
static void Evict(ImageCache *cache) {
    if (cache->limit == -1 || cache->loadedCount < cache->limit) return;
    if (CacheEntry *oldest = Oldest(cache, nullptr)) DropPicture(cache, oldest);
}

// Deletes least recently used pictures (never keep's) until `extra` more
// bytes fit in the budget beside `reserved` and what the cache holds; false,
// with nothing deleted, when even a cache holding only keep's picture
// leaves no room for them.
static bool MakeRoom(ImageCache *cache, int64_t reserved, int64_t extra, const CacheEntry *keep) {
    if (cache->budget < 0) return true;
    int64_t kept = keep ? static_cast<int64_t>(DIB_Bytes(keep->image)) : 0;
    if (reserved + kept + extra > cache->budget) return false;
    while (reserved + cache->heldBytes + extra > cache->budget) {
        CacheEntry *oldest = Oldest(cache, keep);
        if (!oldest) return false;
        DropPicture(cache, oldest);
    }
    return true;
}

// Decodes the entry's picture (from `bytes` when they are given, else from
// its file) when it fits twice in what the budget leaves beside `reserved`
// and the cache's pictures.
static DIB Decode(CacheEntry *entry, const uint8_t *bytes, size_t size, int64_t reserved, int *status,
                  size_t *needed) {
    ImageCache *cache = entry->cache;
    size_t most = SIZE_MAX;
    if (cache->budget >= 0) {
        int64_t room = cache->budget - reserved - cache->heldBytes;
        most = room > 0 ? static_cast<size_t>(room / 2) : 0;
    }
    return bytes ? DIB_CreateFromPngWithin(bytes, size, most, status, needed)
                 : DIB_CreateFromFileWithin(entry->path, most, status, needed);
}

// The entry's picture within the budget; *status (DIB_LOAD_*) says why
// there is none. Too large beside the cache's pictures, they make room and
// the picture is decoded once more.
static DIB GetImage(CacheEntry *entry, const uint8_t *bytes, size_t size, int64_t reserved, int *status) {
    int ignored;
    if (!status) status = &ignored;
    *status = DIB_LOAD_FAILED;
    if (!entry) return nullptr;
    ImageCache *cache = entry->cache;
    *status = DIB_LOAD_OK;
    if (!entry->image) {
        Evict(cache);
        size_t needed = 0;
        entry->image = Decode(entry, bytes, size, reserved, status, &needed);
        if (*status == DIB_LOAD_TOO_LARGE &&
            MakeRoom(cache, reserved, 2 * static_cast<int64_t>(needed), entry))
            entry->image = Decode(entry, bytes, size, reserved, status, &needed);
        if (entry->image) {
            cache->loadedCount++;
            cache->heldBytes += static_cast<int64_t>(DIB_Bytes(entry->image));
        }
    }
    entry->lastUsed = cache->clock ? cache->clock() : 0;
    return entry->image;
}

DIB ImageCache_GetImage(CacheEntry *entry) { return GetImage(entry, nullptr, 0, 0, nullptr); }

DIB ImageCache_GetImageFrom(CacheEntry *entry, const uint8_t *bytes, size_t size) {
    return GetImage(entry, bytes, size, 0, nullptr);
}

static void FreeEntryProc(void *p) {
    CacheEntry *entry = static_cast<CacheEntry *>(p);
    DIB_Delete_(entry->image);
    free(entry->path);
    free(entry);
}

void ImageCache_Free(ImageCache *cache) {
    if (!cache) return;
    PtrArray_Destroy(cache->entries, FreeEntryProc);
    PtrArray_Destroy(cache->unreadable, FreePath);
    PtrArray_Destroy(cache->toldUnreadable, FreePath);
    free(cache);
}

// --- Filling a layer from a request ------------------------------------------

static int64_t SlotBytes(const LayerNode *node) {
    if (!node->slot) return 0;
    return static_cast<int64_t>(DIB_Bytes(node->slot->image)) + (node->slot->palette ? SLOT_PALETTE_BYTES : 0);
}

static int64_t TreeBytes(const LayerNode *node, const LayerNode *skip) {
    int64_t sum = node == skip ? 0 : SlotBytes(node);
    for (int32_t i = 0; i < PtrArray_Count(node->children); ++i)
        sum += TreeBytes(static_cast<const LayerNode *>(PtrArray_Get(node->children, i)), skip);
    return sum;
}

int64_t LayerTree_PictureBytes(const LayerNode *layer) {
    if (!layer) return 0;
    const LayerNode *root = layer;
    while (root->parent) root = root->parent;
    return TreeBytes(root, layer);
}

// A picture that is there but is not shown for want of memory: told with
// its reason, and the layer marked, so that an export knows its picture
// lacks it.
static void Refuse(ImageCache *cache, LayerNode *layer, const char *path, const char *note) {
    Slot_SetImage(layer, nullptr);
    layer->slot->refused = 1;
    NoteUnreadable(cache, path, note);
}

static bool TreeLacksPicture(const LayerNode *node) {
    if (node->slot && node->slot->refused) return true;
    for (int32_t i = 0; i < PtrArray_Count(node->children); ++i)
        if (TreeLacksPicture(static_cast<const LayerNode *>(PtrArray_Get(node->children, i)))) return true;
    return false;
}

int PaintOrder_LacksPicture(const DynArray *list) {
    for (int32_t i = 0; i < PtrArray_Count(list); ++i) {
        const LayerNode *entry = static_cast<const LayerNode *>(PtrArray_Get(list, i));
        if (entry && TreeLacksPicture(entry)) return 1;
    }
    return 0;
}

void Loader_FillLayer(ImageCache *cache, const LoadRequest *request) {
    LayerNode *layer = request->layer;
    // Only image layers have a slot to fill (the root and plain groups
    // made by Layer_New have none).
    if (!layer || !layer->slot) return;
    // The layer's old picture goes first: its bytes serve the new one.
    Slot_SetImage(layer, nullptr);
    const int64_t reserved = LayerTree_PictureBytes(layer);
    // A request that was never queued is probed here, the same one read.
    LoadRequest probe = {};
    if (!request->probed) {
        memcpy(probe.path, request->path, sizeof probe.path);
        LoadRequest_Probe(&probe);
    }
    const LoadRequest *read = request->probed ? request : &probe;
    DIB picture = nullptr;
    CacheEntry *entry = nullptr;
    int status = DIB_LOAD_FAILED;
    if (read->bytes) {
        int32_t k = ImageCache_LookupRead(cache, request->path);
        // No entry for a file that was read: the cache's list found no memory.
        status = DIB_LOAD_NO_MEMORY;
        if (k != -1) picture = GetImage(entry = ImageCache_Entry(cache, k), read->bytes, read->size, reserved, &status);
    }
    const int file = read->status;
    free(probe.bytes);
    if (!picture) {
        if (read->bytes && status == DIB_LOAD_TOO_LARGE)
            return Refuse(cache, layer, request->path, kPictureTooLargeNote);
        if ((read->bytes && status == DIB_LOAD_NO_MEMORY) || file == FILE_STATUS_NO_MEMORY)
            return Refuse(cache, layer, request->path, kPictureNoMemoryNote);
        // A missing picture is an empty layer by design (optional layers);
        // one that is there and gives nothing is worth telling the user.
        if (file != FILE_STATUS_MISSING) NoteUnreadable(cache, request->path, "");
        return;
    }
    // The layer's own picture must fit beside everything else.
    if (!MakeRoom(cache, reserved, static_cast<int64_t>(DIB_Bytes(picture)), entry))
        return Refuse(cache, layer, request->path, kPictureTooLargeNote);
    if (request->color && DIB_Bits(picture) == 32) {
        // The slot holds the cache's bitmap only until it is converted;
        // Slot_MakeRecolourable does not delete it.
        Slot_SetImage(layer, picture);
        Slot_MakeRecolourable(layer);
        // Without the conversion the picture would show its own colours.
        if (!layer->slot->palette) return Refuse(cache, layer, request->path, kPictureNoMemoryNote);
        Slot_SetColor(layer, request->color);
    } else {
        Slot_SetImage(layer, DIB_MakeCopy(picture));
    }
    if (!Slot_GetImage(layer)) Refuse(cache, layer, request->path, kPictureNoMemoryNote);
}

// --- Image layers -------------------------------------------------------------

LayerNode *Layer_NewImage(int32_t id, LayerNode *parent) {
    // The slot comes first: once the node exists it is already in its parent's array, and nothing
    // after that can fail.
    LayerSlot *slot = Slot_New();
    if (!slot) return nullptr;
    LayerNode *node = Layer_New(id, parent);
    if (!node) {
        Slot_Release(slot);
        free(slot);
        return nullptr;
    }
    // Empty until Slot_SetImage gives it the picture's size, so a layer that never had a picture
    // cannot be hit.
    Rect_Set(&node->rect, 0, 0, 0, 0);
    node->slot = slot;
    node->onDraw = Slot_Draw;
    node->onRelease = Slot_Release;
    return node;
}

LayerNode *Layer_AlphaHit(LayerNode *node, int x, int y) {
    DIB image = Slot_GetImage(node);
    if (!image) return nullptr;
    RECT r;
    Layer_GetAbsRect(node, &r);
    BmpInfo info;
    DIB_GetBmpInfo(image, &info);
    int col = x - r.left;
    int row = y - r.top;
    // The rectangle of a layer whose picture was removed keeps its old size,
    // so the point may lie outside the picture it has now.
    if (col < 0 || row < 0 || col >= info.width || row >= info.height) return nullptr;
    // In a bottom-up picture 100 rows high, row 0 on the screen is stored row 99.
    int storedRow = (info.flags & BMPINFO_BOTTOMUP) ? info.height - 1 - row : row;
    const uint8_t *pixel =
        info.pixels + static_cast<ptrdiff_t>(storedRow) * info.pitch + col * (info.bitsPerPixel / 8);
    uint8_t value;
    // Alpha is the second byte of a grey picture's pixel and the fourth of a 32-bit one; any value
    // above 0 counts as a hit, however faint.
    switch (info.bitsPerPixel) {
        case 16: value = pixel[1]; break;
        case 32: value = pixel[3]; break;
        default: value = pixel[0]; break;
    }
    return value ? node : nullptr;
}

// Entry 0 is topmost, so the first hit is the layer seen at that point. The result is the id of
// the list's entry, even when a child of it was hit, and not its index.
int32_t PaintOrder_HitTest(const DynArray *list, int x, int y) {
    int32_t n = PtrArray_Count(list);
    for (int32_t i = 0; i < n; ++i) {
        LayerNode *entry = static_cast<LayerNode *>(PtrArray_Get(list, i));
        if (Layer_HitTest(entry, x, y, Layer_AlphaHit)) return entry->id;
    }
    return -1;
}
