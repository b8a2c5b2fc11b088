// Layer images: image slots, load requests, the image cache, filling a
// layer from a request, and the image layers' alpha hit tests. Nothing here
// touches a window; the loader's loop over the queue is in loader.cpp.
#include "compose/layer_image.h"

#include <chrono>
#include <stdlib.h>
#include <string.h>

// --- Load requests -----------------------------------------------------------

LoadRequest *LoadRequest_New(LayerNode *layer, const char *path, const HlsColor *color) {
    LoadRequest *request = static_cast<LoadRequest *>(calloc(1, sizeof(LoadRequest)));
    if (!request) return nullptr;
    request->layer = layer;
    if (path) {
        strncpy(request->path, path, FIG_MAX_PATH - 1);
        request->path[FIG_MAX_PATH - 1] = '\0';
    }
    if (color) {
        request->color = static_cast<HlsColor *>(Mem_Dup(color, sizeof(HlsColor)));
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
    if (!image) return 0;
    Rect_SetSize(&layer->rect, DIB_Width(image), DIB_Height(image));
    return 1;
}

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
    DIBGA8_BltDIBA24(grey, nullptr, nullptr, source, nullptr);
    slot->image = grey;
    slot->palette = palette;
    Slot_SetColor(layer, &slot->color);
}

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
    POINT at = {abs.left, abs.top};
    const uint8_t *palette = layer->slot->palette;
    int bits = DIB_Bits(target);
    if (DIB_Bits(image) == 24) {
        // A picture without transparency is opaque: copied as it is.
        if (bits == 24 || bits == 32) DIB_Blt(target, nullptr, &at, image, nullptr);
        return;
    }
    if (bits == 24) {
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
    return cache;
}

static bool Listed(const DynArray *list, const char *path) {
    for (int32_t i = 0; i < PtrArray_Count(list); ++i)
        if (strcmp(static_cast<const char *>(PtrArray_Get(list, i)), path) == 0) return true;
    return false;
}

// Notes a picture that is there but gave no picture, once per path.
static void NoteUnreadable(ImageCache *cache, const char *path) {
    if (!cache->unreadable || !cache->toldUnreadable) return;
    if (Listed(cache->unreadable, path) || Listed(cache->toldUnreadable, path)) return;
    char *copy = Str_Dup(path);
    if (copy && PtrArray_Append(cache->unreadable, copy) < 0) free(copy);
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
    return n;
}

static void FreePath(void *p) { free(p); }

int LayerImage_FileReadable(const char *path) { return FILE_Status(path, -1) == FILE_STATUS_OK ? 1 : 0; }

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

// Deletes the least recently used picture when the cache is full; among
// equal ticks the entry earliest in the list goes.
static void Evict(ImageCache *cache) {
    if (cache->limit == -1 || cache->loadedCount < cache->limit) return;
    CacheEntry *oldest = nullptr;
    int32_t n = PtrArray_Count(cache->entries);
    for (int32_t i = 0; i < n; ++i) {
        CacheEntry *entry = ImageCache_Entry(cache, i);
        if (entry->image && (!oldest || entry->lastUsed < oldest->lastUsed)) oldest = entry;
    }
    if (!oldest) return;
    DIB_Delete_(oldest->image);
    oldest->image = nullptr;
    cache->loadedCount--;
}

// Without `read` bytes the file is read for the decode.
static DIB GetImage(CacheEntry *entry, bool read, const uint8_t *bytes, size_t size) {
    if (!entry) return nullptr;
    ImageCache *cache = entry->cache;
    if (!entry->image) {
        Evict(cache);
        entry->image = read ? DIB_CreateFromPng(bytes, size) : DIB_CreateFromFile(entry->path);
        if (entry->image) cache->loadedCount++;
    }
    entry->lastUsed = cache->clock ? cache->clock() : 0;
    return entry->image;
}

DIB ImageCache_GetImage(CacheEntry *entry) { return GetImage(entry, false, nullptr, 0); }

DIB ImageCache_GetImageFrom(CacheEntry *entry, const uint8_t *bytes, size_t size) {
    return GetImage(entry, true, bytes, size);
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

void Loader_FillLayer(ImageCache *cache, const LoadRequest *request) {
    LayerNode *layer = request->layer;
    // Only image layers have a slot to fill (the root and plain groups
    // made by Layer_New have none).
    if (!layer || !layer->slot) return;
    // A request that was never queued is probed here, the same one read.
    LoadRequest probe = {};
    if (!request->probed) {
        memcpy(probe.path, request->path, sizeof probe.path);
        LoadRequest_Probe(&probe);
    }
    const LoadRequest *read = request->probed ? request : &probe;
    DIB picture = nullptr;
    if (read->bytes) {
        int32_t k = ImageCache_LookupRead(cache, request->path);
        if (k != -1) picture = ImageCache_GetImageFrom(ImageCache_Entry(cache, k), read->bytes, read->size);
    }
    const int status = read->status;
    free(probe.bytes);
    if (!picture) {
        // A missing picture is an empty layer by design (optional layers);
        // one that is there and gives nothing is worth telling the user.
        if (status != FILE_STATUS_MISSING) NoteUnreadable(cache, request->path);
        Slot_SetImage(layer, nullptr);
        return;
    }
    if (request->color && DIB_Bits(picture) == 32) {
        // The slot holds the cache's bitmap only until it is converted;
        // Slot_MakeRecolourable does not delete it.
        Slot_SetImage(layer, picture);
        Slot_MakeRecolourable(layer);
        Slot_SetColor(layer, request->color);
        return;
    }
    Slot_SetImage(layer, DIB_MakeCopy(picture));
}

// --- Image layers -------------------------------------------------------------

LayerNode *Layer_NewImage(int32_t id, LayerNode *parent) {
    LayerSlot *slot = Slot_New();
    if (!slot) return nullptr;
    LayerNode *node = Layer_New(id, parent);
    if (!node) {
        Slot_Release(slot);
        free(slot);
        return nullptr;
    }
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
    int storedRow = (info.flags & BMPINFO_BOTTOMUP) ? info.height - 1 - row : row;
    const uint8_t *pixel =
        info.pixels + static_cast<ptrdiff_t>(storedRow) * info.pitch + col * (info.bitsPerPixel / 8);
    uint8_t value;
    switch (info.bitsPerPixel) {
        case 16: value = pixel[1]; break;
        case 32: value = pixel[3]; break;
        default: value = pixel[0]; break;
    }
    return value ? node : nullptr;
}

int32_t PaintOrder_HitTest(const DynArray *list, int x, int y) {
    int32_t n = PtrArray_Count(list);
    for (int32_t i = 0; i < n; ++i) {
        LayerNode *entry = static_cast<LayerNode *>(PtrArray_Get(list, i));
        if (Layer_HitTest(entry, x, y, Layer_AlphaHit)) return entry->id;
    }
    return -1;
}
