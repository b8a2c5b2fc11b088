// Layer images: the image slot of a layer, load requests, the image cache
// and the loader's work loop.
//
// The pages never decode pictures themselves: they queue LoadRequests on the
// preview (Layer_QueueLoad, preview_wnd.h) and start a load. The loader works
// through the queue on its own thread (Loader_Run in loader.h is that work,
// free of the platform), takes decoded pictures from a small cache of recently used
// files and gives each layer its own copy, or for a recoloured layer a
// grey+alpha conversion with a palette.
//
// Ownership: a layer owns its slot, a slot owns its picture and palette, the
// cache owns the decoded pictures; a slot never holds the cache's bitmap.
//
// Memory: what the pictures of a composition hold together (the cache's and
// the layers' copies) is bounded by the cache's budget, so that a part pack
// of huge but valid pictures is refused picture by picture, with the reason
// told, instead of exhausting the memory of the process. A picture is
// refused after its header was read and before its pixels are allocated;
// the cache gives up its least recently used pictures first.
#ifndef FIG_COMPOSE_LAYER_IMAGE_H
#define FIG_COMPOSE_LAYER_IMAGE_H

#include "compose/hls.h"
#include "compose/layer.h"

#include <stdint.h>

#define SLOT_PALETTE_BYTES 1024

// As Layer_New, then rectangle (0, 0, 0, 0) and an empty image slot with
// the slot's drawing and release hooks. Used for every layer but the root.
LayerNode *Layer_NewImage(int32_t id, LayerNode *parent);
// The node when its picture's pixel at image point (x, y) is not
// transparent; null without a picture or outside it.
LayerNode *Layer_AlphaHit(LayerNode *node, int x, int y);
// The id of the topmost paint order entry whose picture is not transparent
// at image point (x, y), or -1.
int32_t PaintOrder_HitTest(const DynArray *list, int x, int y);

struct LayerSlot {
    DIB image;         // owned, or null
    HlsColor color;    // last colour applied; meaningful while palette is set
    uint8_t *palette;  // owned; set exactly when image is a grey+alpha
                       // conversion made for recolouring
    int refused;       // 1 while the layer lacks the picture of its last load
                       // for want of memory (Loader_FillLayer)
};

struct LoadRequest {
    LayerNode *layer;         // the image layer to fill
    char path[FIG_MAX_PATH];  // PNG file, relative to the working folder
    HlsColor *color;          // owned copy; null shows the picture unchanged
    // The one probe of the request (LoadRequest_Probe): the file's bytes,
    // owned, which the decoder works from; null with the FILE_STATUS_*
    // reason in `status` when the file could not be read.
    int probed;
    uint8_t *bytes;
    size_t size;
    int status;
};

// Request with copies of the path and colour; null when memory runs out.
LoadRequest *LoadRequest_New(LayerNode *layer, const char *path, const HlsColor *color);
void LoadRequest_Free(LoadRequest *request);
// Opens and reads the request's file once (FILE_ReadAll): the readability
// its caller is told and the bytes the loader decodes. 1 when the file
// could be read. Later calls answer from the first.
int LoadRequest_Probe(LoadRequest *request);

// --- Image slots -----------------------------------------------------------

LayerSlot *Slot_New(void);
// Deletes the old picture and palette, takes the bitmap and gives the layer
// the bitmap's size (left/top kept). 1 when a bitmap was set.
int Slot_SetImage(LayerNode *layer, DIB image);
// When the slot picture has 32 bits: a grey+alpha conversion becomes the
// slot picture and the slot gets a palette (built by Slot_SetColor). The
// 32-bit picture is not deleted: it belongs to the cache.
void Slot_MakeRecolourable(LayerNode *layer);
// Stores the colour and rebuilds the palette when the layer has one.
void Slot_SetColor(LayerNode *layer, const HlsColor *color);
// The layer's onDraw: its picture at its absolute left/top onto a 24-bit or
// 32-bit target.
void Slot_Draw(LayerNode *layer, DIB target);
// The layer's onRelease: frees the palette and deletes the picture.
void Slot_Release(LayerSlot *slot);
// The slot's picture, or null (also for a layer without a slot).
DIB Slot_GetImage(const LayerNode *layer);

// --- Image cache ------------------------------------------------------------

// What the pictures of one composition may hold at most: the image cache's
// decoded pictures and the layers' own pictures together. Real parts are a
// few hundred kilobytes each; a single picture may take up to half of it
// (it is held twice: in the cache and in its layer), for example 4096 x 8192
// pixels with alpha.
#define IMAGE_LOAD_BUDGET_BYTES (256 * 1024 * 1024)

// Appended to a picture's path in the list of ImageCache_TakeUnreadable when
// it could be read but not held: beyond the budget, or memory ran out.
extern const char kPictureTooLargeNote[];
extern const char kPictureNoMemoryNote[];

// Milliseconds of a monotonic clock, wrapping at 2^32.
typedef uint32_t (*ImageCache_Clock)(void);
uint32_t ImageCache_PlatformTicks(void);

struct ImageCache;

struct CacheEntry {
    ImageCache *cache;
    char *path;         // owned
    DIB image;          // owned by the cache, or null
    uint32_t lastUsed;  // tick count at the last lookup
};

struct ImageCache {
    int32_t limit;           // most pictures held at once; -1: no limit
    int32_t loadedCount;     // entries holding a picture
    DynArray *entries;       // CacheEntry*, capacity 32, growth 16; never shrinks
    ImageCache_Clock clock;  // ImageCache_PlatformTicks unless a test sets one
    // Pictures that are there but could not be read (a damaged PNG, a folder
    // or device in its place), each path once: `unreadable` holds those not
    // yet taken by ImageCache_TakeUnreadable, `toldUnreadable` those taken.
    // Written by the loader, taken by the UI thread once a load has ended.
    DynArray *unreadable;
    DynArray *toldUnreadable;
    int32_t unlisted;  // unreadable pictures whose path could not be noted

    int64_t budget;     // IMAGE_LOAD_BUDGET_BYTES unless a test sets one; -1: none
    int64_t heldBytes;  // bytes of the pictures the cache holds (DIB_Bytes)
};

ImageCache *ImageCache_New(int32_t limit);
// Pictures that could not be read since the last call, each file once per
// cache: their paths, one per line, into out (cut at a whole line to fit
// size bytes with its terminator), and their number; 0 when there is none.
int32_t ImageCache_TakeUnreadable(ImageCache *cache, char *out, size_t size);
// Index of the entry for the path (added when new), or -1 when the file
// cannot be opened for reading or memory runs out.
int32_t ImageCache_Lookup(ImageCache *cache, const char *path);
// The same for a file its caller has just read (a probed request): no new
// probe.
int32_t ImageCache_LookupRead(ImageCache *cache, const char *path);
CacheEntry *ImageCache_Entry(ImageCache *cache, int32_t index);
// The entry's picture, decoded now (after evicting the least recently used
// picture when the cache is full) when it holds none. Null when the file
// cannot be decoded. ImageCache_GetImage reads the file for it (one open,
// one read); ImageCache_GetImageFrom decodes the bytes of the file its
// caller read.
DIB ImageCache_GetImage(CacheEntry *entry);
DIB ImageCache_GetImageFrom(CacheEntry *entry, const uint8_t *bytes, size_t size);
void ImageCache_Free(ImageCache *cache);
// 1 when the file opens for reading now.
int LayerImage_FileReadable(const char *path);

// Bytes the pictures of the layers of a layer's tree hold (the pictures and
// palettes of every slot of the tree it belongs to), that layer's own left
// out.
int64_t LayerTree_PictureBytes(const LayerNode *layer);

// 1 when a layer drawn by the paint order (an entry or a layer below one)
// lacks its picture for want of memory: a composition of it is not the
// design's.
int PaintOrder_LacksPicture(const DynArray *list);

// Fills one layer from a request: a copy of the cached picture, a
// recolourable conversion, or nothing when the file is missing or damaged,
// or when the picture does not fit in the budget beside the pictures of the
// other layers of its tree or memory runs out (told as unreadable, with the
// reason, and the layer marked `refused`). The request's probe is the only
// look at the file: the cache decodes from its bytes (a request that was
// never probed is read once for this fill).
void Loader_FillLayer(ImageCache *cache, const LoadRequest *request);

#endif
