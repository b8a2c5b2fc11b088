// The export's composer: the character's tree built once, requests queued
// by the model's rules for what changed, layers filled from a cache that
// decodes each file once and converts it to grey+alpha once, and the paint
// order drawn straight into the caller's picture.
#include "export/composer.h"

#include "compose/layer.h"
#include "compose/layer_image.h"
#include "model/accessory_layers.h"
#include "model/chara_files.h"
#include "model/dress.h"

#include "dynarray.h"

#include <string.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <list>
#include <map>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

const size_t kComposerCacheBytes = 256u << 20;

namespace {

// The parts an expression changes, and those it leaves alone.
const int kFaceParts[] = {CHARA_PART_CHEEK, CHARA_PART_BROW, CHARA_PART_EYE, CHARA_PART_MOUTH};
const int kHairParts[] = {CHARA_PART_FRONT_HAIR, CHARA_PART_BACK_HAIR};

// The layers a dress fills: the body (a dress brings its own) and the
// dress group's three.
const LayerChain kDressLayers[] = {
    {{LAYER_ID_BODY}, 1},
    {{LAYER_ID_DRESS, LAYER_ID_ROLE_A}, 2},
    {{LAYER_ID_DRESS, LAYER_ID_ROLE_B}, 2},
    {{LAYER_ID_DRESS, LAYER_ID_ROLE_C}, 2},
};

// One part file: its decoded picture cut to the pixels it covers, where the
// cut lies in the whole picture, and, once a layer recolours it, the cut's
// grey+alpha conversion. `users` counts the layers showing either.
struct CachedFile {
    std::string path;
    bool read = false;      // decoded (or found missing) since it was last let go
    DIB decoded = nullptr;  // null: missing, damaged, or not held (status)
    int status = DIB_LOAD_OK;  // why `decoded` is null, once read (DIB_LOAD_*)
    size_t needed = 0;         // bytes a picture refused as too large would take
    int left = 0, top = 0;  // of the cut
    DIB grey = nullptr;
    int32_t users = 0;
    uint64_t lastUse = 0;
};

size_t PictureBytes(DIB dib) { return dib ? static_cast<size_t>(DIB_Pitch(dib)) * DIB_Height(dib) : 0; }

// A part is mostly transparent around what it shows, and every picture of an
// export draws every layer: each is cut once to the rectangle of its pixels
// with alpha, which draws exactly as the whole picture does (a transparent
// pixel leaves the picture below as it is) in a fraction of the time. A
// picture without alpha, or already tight, stays as it is; one without any
// visible pixel becomes a single transparent pixel.
DIB CutToCover(DIB whole, int *left, int *top) {
    *left = *top = 0;
    if (!whole || DIB_Bits(whole) != 32) return whole;
    const int w = DIB_Width(whole), h = DIB_Height(whole), pitch = DIB_Pitch(whole);
    const uint8_t *pixels = DIB_Pixels(whole);
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; y++) {
        // Rows are stored bottom-up.
        const uint8_t *row = pixels + static_cast<size_t>(pitch) * (h - 1 - y);
        for (int x = 0; x < w; x++) {
            if (!row[4 * x + 3]) continue;
            if (x < x0) x0 = x;
            if (x > x1) x1 = x;
            if (y < y0) y0 = y;
            y1 = y;
        }
    }
    if (x1 < 0) x0 = y0 = x1 = y1 = 0;
    const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
    if (cw == w && ch == h) return whole;
    DIB cut = DIB_Create(32, cw, ch);
    if (!cut) return whole;
    for (int y = 0; y < ch; y++)
        memcpy(DIB_Pixels(cut) + static_cast<size_t>(DIB_Pitch(cut)) * (ch - 1 - y),
               pixels + static_cast<size_t>(pitch) * (h - 1 - (y0 + y)) + 4 * x0,
               static_cast<size_t>(cw) * 4);
    DIB_Delete_(whole);
    *left = x0;
    *top = y0;
    return cut;
}

}  // namespace

struct Composer {
    const Catalogue *catalogue;
    std::string dataFolder;
    CharaModel model;
    LayerNode *root = nullptr;
    DynArray *paintOrder = nullptr;
    std::vector<LoadRequest *> queue;  // owned until filled

    // std::list keeps every entry where it is, so layers may point at them.
    std::list<CachedFile> files;
    std::unordered_map<std::string, CachedFile *> byPath;
    std::map<uint32_t, std::array<uint8_t, SLOT_PALETTE_BYTES>> palettes;  // by colour
    std::unordered_map<const LayerNode *, CachedFile *> shown;             // what each layer borrows
    size_t cachedBytes = 0;
    size_t cacheLimit = kComposerCacheBytes;
    // What decoded pictures may take together, shown or not: a part picture
    // that does not fit is refused from its header (IMAGE_LOAD_BUDGET_BYTES,
    // as the preview's loader).
    size_t budget = IMAGE_LOAD_BUDGET_BYTES;
    int32_t threads = 1;  // decoding at once
    uint64_t clock = 0;
    ComposerStats stats = {};
    // Memory ran out in the composer's own lists, or a request or layer could
    // not be made: the layers may no longer be the design's, so every
    // picture from now on fails.
    bool broken = false;
    std::vector<std::string> refused;  // part pictures not held, with why
};

namespace {

// A request that could not be made would leave its layer empty.
void Queue(void *context, LoadRequest *request) {
    Composer *c = static_cast<Composer *>(context);
    if (!request) {
        c->broken = true;
        return;
    }
    try {
        c->queue.push_back(request);
    } catch (const std::exception &) {
        LoadRequest_Free(request);
        c->broken = true;
    }
}

const char *DataFolder(const Composer *c) { return c->dataFolder.empty() ? nullptr : c->dataFolder.c_str(); }

// The composer's layers borrow their pictures from the cache: freeing a
// layer must not free them.
void BorrowOnly(LayerNode *node) {
    if (!node) return;
    node->onRelease = nullptr;
    for (int32_t i = 0; i < PtrArray_Count(node->children); i++)
        BorrowOnly(static_cast<LayerNode *>(PtrArray_Get(node->children, i)));
}

void LetGo(Composer *c, CachedFile *file) {
    c->cachedBytes -= PictureBytes(file->decoded) + PictureBytes(file->grey);
    DIB_Delete_(file->decoded);
    DIB_Delete_(file->grey);
    file->decoded = file->grey = nullptr;
    file->read = false;
}

// Keeps the cache within its budget: pictures no layer shows go, least
// recently used first.
void Trim(Composer *c) {
    while (c->cachedBytes > c->cacheLimit) {
        CachedFile *oldest = nullptr;
        for (CachedFile &f : c->files)
            if (f.read && f.users == 0 && (f.decoded || f.grey) && (!oldest || f.lastUse < oldest->lastUse))
                oldest = &f;
        if (!oldest) return;
        LetGo(c, oldest);
    }
}

// The cache's entry for the path, made when new; not read yet.
CachedFile *EntryFor(Composer *c, const char *path) {
    auto found = c->byPath.find(path);
    if (found != c->byPath.end()) return found->second;
    c->files.emplace_back();
    CachedFile *file = &c->files.back();
    file->path = path;
    c->byPath[file->path] = file;
    return file;
}

// Decodes the file when its picture takes at most `most` bytes.
void Decode(CachedFile *file, size_t most) {
    file->decoded = CutToCover(DIB_CreateFromFileWithin(file->path.c_str(), most, &file->status, &file->needed),
                               &file->left, &file->top);
}

// What the budget leaves for more decoded pictures.
size_t Room(const Composer *c) { return c->cachedBytes < c->budget ? c->budget - c->cachedBytes : 0; }

// Lets go of pictures no layer shows, least recently used first, until
// `bytes` more fit in the budget; false when they cannot.
bool MakeRoom(Composer *c, size_t bytes) {
    while (Room(c) < bytes) {
        CachedFile *oldest = nullptr;
        for (CachedFile &f : c->files)
            if (f.read && f.users == 0 && (f.decoded || f.grey) && (!oldest || f.lastUse < oldest->lastUse))
                oldest = &f;
        if (!oldest) return false;
        LetGo(c, oldest);
    }
    return true;
}

// Books a decoded file into the cache.
void Note(Composer *c, CachedFile *file) {
    Debug_Printf("decode %s\n", file->path.c_str());
    file->read = true;
    c->cachedBytes += PictureBytes(file->decoded);
    c->stats.decodes++;
}

// The entry for the path, decoded when it is not. A picture too large for
// what the budget leaves gets the room of the pictures no layer shows.
CachedFile *FileFor(Composer *c, const char *path) {
    CachedFile *file = EntryFor(c, path);
    if (!file->read) {
        Trim(c);
        Decode(file, Room(c));
        if (file->status == DIB_LOAD_TOO_LARGE && MakeRoom(c, file->needed)) Decode(file, Room(c));
        Note(c, file);
    }
    file->lastUse = ++c->clock;
    return file;
}

// Decodes the files not read yet on up to c->threads threads at once: the
// first picture of a run needs most of the parts, each decoded on its own.
// Decoding and cutting touch nothing shared; the cache is booked here after.
// Each file may take an even share of what the budget leaves; one refused
// for its share is decoded again alone, with all the room (FileFor).
void DecodeAhead(Composer *c, const std::vector<CachedFile *> &files) {
    if (files.size() < 2 || c->threads < 2) return;
    Trim(c);
    const size_t share = Room(c) / files.size();
    std::atomic<size_t> next{0};
    auto work = [&files, &next, share] {
        for (size_t i; (i = next++) < files.size();) Decode(files[i], share);
    };
    std::vector<std::thread> helpers;
    try {
        for (int32_t t = 1; t < c->threads && static_cast<size_t>(t) < files.size(); t++)
            helpers.emplace_back(work);
    } catch (const std::exception &) {
        // Fewer helpers (none could start, or their list found no memory):
        // this thread takes the rest.
    }
    work();
    for (std::thread &t : helpers) t.join();
    for (CachedFile *file : files)
        if (file->status != DIB_LOAD_TOO_LARGE) Note(c, file);
}

const uint8_t *PaletteFor(Composer *c, const HlsColor &color) {
    uint32_t key = (uint32_t(color.hue) << 16) | (uint32_t(color.luminance) << 8) | color.saturation;
    auto found = c->palettes.find(key);
    if (found != c->palettes.end()) return found->second.data();
    std::array<uint8_t, SLOT_PALETTE_BYTES> &palette = c->palettes[key];
    HlsColor copy = color;
    Hls_BuildPalette(&copy, palette.data());
    return palette.data();
}

// The layer stops showing what it borrowed; its rectangle keeps its size,
// as a layer whose picture is removed does.
void Unshow(Composer *c, LayerNode *layer) {
    if (!layer || !layer->slot) return;
    auto found = c->shown.find(layer);
    if (found != c->shown.end()) {
        found->second->users--;
        c->shown.erase(found);
    }
    layer->slot->image = nullptr;
    layer->slot->palette = nullptr;
    layer->slot->refused = 0;
}

// A part picture that is there but not held for want of memory: the layer
// is marked (a picture drawn without it is not the design's) and the file
// named once, with the reason.
void Refuse(Composer *c, LayerNode *layer, const CachedFile *file, int status) {
    layer->slot->refused = 1;
    std::string line = file->path + (status == DIB_LOAD_TOO_LARGE ? kPictureTooLargeNote : kPictureNoMemoryNote);
    if (std::find(c->refused.begin(), c->refused.end(), line) == c->refused.end()) c->refused.push_back(line);
}

// Fills a layer as the loader does (Loader_FillLayer): a missing picture
// leaves it empty, a recoloured one is shown as grey+alpha through the
// colour's palette, any other as it is.
void Fill(Composer *c, const LoadRequest *request) {
    LayerNode *layer = request->layer;
    if (!layer || !layer->slot) return;
    c->stats.requests++;
    Unshow(c, layer);
    CachedFile *file = FileFor(c, request->path);
    if (!file->decoded) {
        if (file->status == DIB_LOAD_TOO_LARGE || file->status == DIB_LOAD_NO_MEMORY)
            Refuse(c, layer, file, file->status);
        return;
    }
    DIB image = file->decoded;
    const uint8_t *palette = nullptr;
    if (request->color && DIB_Bits(image) == 32) {
        if (!file->grey) {
            file->grey = DIB_Create(16, DIB_Width(image), DIB_Height(image));
            if (file->grey) DIBGA8_BltDIBA24(file->grey, nullptr, nullptr, image, nullptr);
            c->cachedBytes += PictureBytes(file->grey);
        }
        // Without memory for the conversion the picture would show in its
        // own colours, as the loader's refuses it.
        if (!file->grey) return Refuse(c, layer, file, DIB_LOAD_NO_MEMORY);
        image = file->grey;
        palette = PaletteFor(c, *request->color);
    }
    layer->slot->image = image;
    layer->slot->palette = const_cast<uint8_t *>(palette);
    // The composer's image layers carry no children and are never moved
    // (an accessory moves its parent layer), so their left/top can be the
    // cut's.
    layer->rect = {file->left, file->top, file->left + DIB_Width(image), file->top + DIB_Height(image)};
    file->users++;
    c->shown[layer] = file;
}

// The face groups, whose layers an expression fills.
const int32_t kFaceGroups[] = {LAYER_ID_BROWS, LAYER_ID_EYES, LAYER_ID_MOUTH, LAYER_ID_CHEEKS};

// The face parts in the model's expression, from scratch as for the dress.
void QueueFace(Composer *c) {
    for (int32_t id : kFaceGroups) {
        LayerNode *group = Layer_FindChild(c->root, id);
        Unshow(c, group);
        for (int32_t k = 0; group && k < PtrArray_Count(group->children); k++)
            Unshow(c, static_cast<LayerNode *>(PtrArray_Get(group->children, k)));
    }
    for (int part : kFaceParts) CharaModel_QueuePart(&c->model, c->root, part, DataFolder(c), Queue, c);
}

// Takes the accessory layers out of the paint order and the tree.
void RemoveAccessories(Composer *c) {
    for (int32_t i = PtrArray_Count(c->paintOrder) - 1; i >= 0; i--) {
        LayerNode *entry = static_cast<LayerNode *>(PtrArray_Get(c->paintOrder, i));
        if (DepthRow_Slot(entry) < 0) continue;
        PtrArray_Take(c->paintOrder, i);
        for (int32_t k = 0; k < PtrArray_Count(entry->children); k++)
            Unshow(c, static_cast<LayerNode *>(PtrArray_Get(entry->children, k)));
        Layer_Free(entry);
    }
}

// The body, the dress and the accessories of the model's dress, from
// scratch: a layer the new dress has no picture for shows nothing.
void QueueDress(Composer *c) {
    for (const LayerChain &chain : kDressLayers) Unshow(c, LayerChain_Find(c->root, &chain));
    // Requests still queued for the old accessory layers go with them.
    for (LoadRequest *&r : c->queue)
        if (r && r->layer && r->layer->parent && DepthRow_Slot(r->layer->parent) >= 0) {
            LoadRequest_Free(r);
            r = nullptr;
        }
    RemoveAccessories(c);
    CharaModel_QueueDress(&c->model, c->root, DataFolder(c), Queue, c);
    int wanted = c->model.accessoryCount < CHARA_ACCESSORIES_MAX ? c->model.accessoryCount : CHARA_ACCESSORIES_MAX;
    // An accessory layer that could not be made would be missing from every
    // picture of the dress.
    if (CharaModel_PlaceAccessories(&c->model, c->root, c->paintOrder, DataFolder(c), Queue, c) != wanted)
        c->broken = true;
    BorrowOnly(c->root);
}

}  // namespace

Composer *Composer_New(const CharaModel *model, const Catalogue *catalogue, const char *dataFolder) {
    if (!model) return nullptr;
    Composer *c = new (std::nothrow) Composer();
    if (!c) return nullptr;
    try {
        c->catalogue = catalogue;
        c->dataFolder = dataFolder ? dataFolder : "";
        c->model = *model;
        c->root = Layer_New(LAYER_ID_ROOT, nullptr);
        c->paintOrder = PaintOrder_Create();
        if (!c->root || !c->paintOrder || !CharaModel_BuildTree(c->root, c->paintOrder)) {
            Composer_Free(c);
            return nullptr;
        }
        BorrowOnly(c->root);
        QueueFace(c);
        for (int part : kHairParts) CharaModel_QueuePart(&c->model, c->root, part, DataFolder(c), Queue, c);
        QueueDress(c);
    } catch (const std::exception &) {
        Composer_Free(c);
        return nullptr;
    }
    if (c->broken) {
        Composer_Free(c);
        return nullptr;
    }
    return c;
}

void Composer_Free(Composer *c) {
    if (!c) return;
    for (LoadRequest *r : c->queue) LoadRequest_Free(r);
    // The layers borrow; the cache owns.
    Layer_Free(c->root);
    DynArray_Free(c->paintOrder);
    for (CachedFile &f : c->files) {
        DIB_Delete_(f.decoded);
        DIB_Delete_(f.grey);
    }
    delete c;
}

// The composer's lists throw when memory runs out: the call is given up and
// the composer marked broken, so that no picture it draws from then on is
// passed off as the design's.
template <typename Step>
void Guarded(Composer *c, Step step) {
    try {
        step();
    } catch (const std::exception &) {
        c->broken = true;
    }
}

void Composer_WearDress(Composer *c, const DressRecord *dress) {
    if (!c) return;
    Guarded(c, [&] {
        CharaModel_WearDress(&c->model, dress, c->catalogue ? c->catalogue->dresses : nullptr,
                             c->catalogue ? c->catalogue->accessories : nullptr);
        QueueDress(c);
    });
}

void Composer_SetExpression(Composer *c, const CatalogueEntry *expression) {
    if (!c || !expression || expression == c->model.expression) return;
    Guarded(c, [&] {
        c->model.expression = expression;
        QueueFace(c);
    });
}

static int DrawQueued(Composer *c, DIB picture);

int Composer_Draw(Composer *c, DIB picture) {
    if (!c || !picture) return 0;
    int drawn = 0;
    Guarded(c, [&] { drawn = DrawQueued(c, picture); });
    // A layer without the picture it was given, for want of memory, makes
    // this picture another than the design's.
    return drawn && !c->broken && !PaintOrder_LacksPicture(c->paintOrder);
}

static int DrawQueued(Composer *c, DIB picture) {
    // A layer ends with the picture of its last request: earlier ones (the
    // model's own expression or dress before the first change) are passed
    // over, so that nothing is decoded for them.
    for (size_t i = 0; i < c->queue.size(); i++) {
        LoadRequest *&r = c->queue[i];
        for (size_t k = i + 1; r && k < c->queue.size(); k++)
            if (c->queue[k] && c->queue[k]->layer == r->layer) {
                LoadRequest_Free(r);
                r = nullptr;
            }
    }
    std::vector<CachedFile *> unread;
    for (LoadRequest *r : c->queue) {
        CachedFile *file = r ? EntryFor(c, r->path) : nullptr;
        if (file && !file->read && std::find(unread.begin(), unread.end(), file) == unread.end())
            unread.push_back(file);
    }
    DecodeAhead(c, unread);
    for (LoadRequest *&r : c->queue) {
        // A request leaves the queue once it is filled: when Fill throws, it
        // is still there to be freed with the queue.
        if (r) Fill(c, r);
        LoadRequest_Free(r);
        r = nullptr;
    }
    c->queue.clear();
    memset(DIB_Pixels(picture), 0, PictureBytes(picture));
    PaintOrder_Draw(c->paintOrder, picture);
    return 1;
}

void Composer_SetThreads(Composer *c, int32_t threads) {
    if (c) c->threads = threads > 0 ? threads : 1;
}

void Composer_SetCacheBytes(Composer *c, size_t bytes) {
    if (c) c->cacheLimit = bytes;
}

ComposerStats Composer_Stats(const Composer *c) { return c ? c->stats : ComposerStats{}; }

void Composer_TakeRefused(Composer *c, char *out, size_t size) {
    if (!out || !size) return;
    out[0] = '\0';
    if (!c) return;
    size_t len = 0;
    for (const std::string &line : c->refused) {
        size_t need = line.size() + (len ? 1 : 0);
        if (len + need >= size) break;  // cut at a whole line
        if (len) out[len++] = '\n';
        memcpy(out + len, line.c_str(), line.size() + 1);
        len += line.size();
    }
    c->refused.clear();
}
