// Image slots, the image cache with its eviction rule, and the loader's
// work loop with a fake clock and recorded notifications.
#include "compose/layer_image.h"
#include "compose/loader.h"
#include "compose/preview.h"

#include "blank_png.h"
#include "compose_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <atomic>
#include <functional>
#include <map>
#include <string.h>
#include <string>
#include <thread>
#include <vector>

using cmptest::Px;
using cmptest::ScratchPath;
using cmptest::SetPx;
using cmptest::Solid32;
using cmptest::WriteSolidPng;

namespace {

// The tick returned by every cache whose clock is FakeClock. Tests move it by hand before they
// touch an entry, so the value stored in lastUsed, and with it the eviction order, is chosen and
// not measured.
uint32_t g_now;
uint32_t FakeClock() { return g_now; }

// Every debug line the loader writes, in order.
std::vector<std::string> g_debugLines;
// Copies the text into a string, so the lines can be compared after the run whatever became of the
// loader's buffer. The vector has no lock, and the test with a second thread turns this sink off
// before it starts.
void RecordDebug(const char *text) { g_debugLines.push_back(text); }

// The context handed to the hooks: it keeps the index given at each item in arrival order and
// counts the compose notifications. Tests read both after the run to see what was worked and when
// it stopped.
struct Recorder {
    std::vector<int32_t> items;
    int composed = 0;
    PreviewData *preview = nullptr;
    // Called at each item, on the loader's thread, to act like a UI thread
    // that queues more while the load runs.
    std::function<void(int32_t)> onItem;
};

// The index is stored before onItem is called, so the callback already finds its own item in the
// list.
void RecordItem(void *context, int32_t index) {
    Recorder *r = static_cast<Recorder *>(context);
    r->items.push_back(index);
    if (r->onItem) r->onItem(index);
}

void RecordCompose(void *context) { static_cast<Recorder *>(context)->composed++; }

// The hooks keep the bare pointer to the recorder, so it must outlive the run. The last member,
// the cancel check, is left null and such a run goes on until the queue is empty; the cancellation
// test fills it in afterwards.
LoaderHooks HooksFor(Recorder *r) {
    LoaderHooks hooks = {r, RecordItem, RecordCompose, nullptr};
    return hooks;
}

// Gives each test its own preview record with an empty cache on the fake clock and with debug
// lines recorded. A test makes layers under the preview's root, queues requests for them and runs
// the loader on its own thread, so the results can be checked as soon as Run returns.
class ImageTest : public ::testing::Test {
  protected:
    // The clock has to be replaced before the first load, or entries would carry real ticks that
    // the fake ones cannot be compared with. The previous debug sink is kept for TearDown, because
    // the sink is global and would otherwise stay in place for later tests.
    void SetUp() override {
        DIB_InitGlobal();
        preview = PreviewData_New();
        ASSERT_NE(preview, nullptr);
        preview->imageCache->clock = FakeClock;
        g_now = 1000;
        g_debugLines.clear();
        oldSink = Debug_SetSink(RecordDebug);
    }
    void TearDown() override {
        Debug_SetSink(oldSink);
        PreviewData_Free(preview);
    }
    // The layer hangs under the preview's root and goes with the record, so tests do not free it
    // themselves.
    LayerNode *NewLayer(int id) { return Layer_NewImage(id, preview->root); }
    // The path and the colour may be gone by the time the request is worked: the threaded test
    // passes the address of a loop variable. Tests therefore rely on the request holding its own
    // values. The result of the append is dropped here; tests that check it call LoadQueue_Append
    // directly.
    void Queue(LayerNode *layer, const std::string &path, const HlsColor *color = nullptr) {
        LoadQueue_Append(preview, LoadRequest_New(layer, path.c_str(), color));
    }
    // Returns how many requests the run worked, including those that gave no picture.
    int32_t Run(Recorder *r) {
        LoaderHooks hooks = HooksFor(r);
        return Loader_Run(preview, &hooks);
    }
    // A new layer filled by a load of one file; its picture must exist and
    // must not be the cache's own bitmap.
    LayerNode *LoadInto(int id, const std::string &path, const HlsColor *color) {
        LayerNode *layer = NewLayer(id);
        Queue(layer, path, color);
        Recorder r;
        Run(&r);
        DIB image = Slot_GetImage(layer);
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // layer. Callers assert the picture again before they read its pixels.
        EXPECT_NE(image, nullptr);
        // Entry 0 is the right one to compare with only while this file is the first the cache has
        // looked up, so a test should use this helper for its first load.
        EXPECT_NE(image, ImageCache_Entry(preview->imageCache, 0)->image);
        return layer;
    }

    PreviewData *preview = nullptr;
    Debug_Sink oldSink = nullptr;
};

TEST(Slot, SetImageTakesTheSizeAndKeepsThePosition) {
    LayerNode *layer = Layer_NewImage(LAYER_ID_ROLE_A, nullptr);
    Layer_MoveTo(layer, 7, 9);
    // The size comes from the bitmap and the corner stays: 7 + 30 gives right 37 and 9 + 40 gives
    // bottom 49. The slot takes the bitmap over, which is why the test never deletes it.
    EXPECT_EQ(Slot_SetImage(layer, Solid32(30, 40, {0, 0, 0, 255})), 1);
    EXPECT_EQ(layer->rect.left, 7);
    EXPECT_EQ(layer->rect.top, 9);
    EXPECT_EQ(layer->rect.right, 37);
    EXPECT_EQ(layer->rect.bottom, 49);
    // A null picture empties the slot and returns 0 but leaves the rectangle as it was, so a layer
    // does not collapse when its picture goes.
    EXPECT_EQ(Slot_SetImage(layer, nullptr), 0);
    EXPECT_EQ(Slot_GetImage(layer), nullptr);
    EXPECT_EQ(layer->rect.right, 37);
    EXPECT_EQ(layer->rect.bottom, 49);
    // A null layer is accepted and reported as 0.
    EXPECT_EQ(Slot_SetImage(nullptr, nullptr), 0);
    Layer_Free(layer);
}

TEST(Slot, DrawsOntoTwentyFourAndThirtyTwoBitTargetsOnly) {
    LayerNode *root = Layer_New(0, nullptr);
    Layer_MoveTo(root, 1, 0);
    LayerNode *layer = Layer_NewImage(LAYER_ID_ROLE_A, root);
    // Two pixels, one opaque and one fully transparent with the same colour. They land in target
    // columns 2 and 3, so column 3 shows whether alpha is obeyed.
    DIB image = Solid32(2, 1, {10, 20, 30, 255});
    SetPx(image, 1, 0, {10, 20, 30, 0});
    Slot_SetImage(layer, image);
    Layer_MoveTo(layer, 1, 0);  // absolute left 2

    DIB t24 = DIB_Create(24, 4, 1);
    Slot_Draw(layer, t24);
    EXPECT_EQ(Px(t24, 2, 0), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(Px(t24, 3, 0), (std::vector<int>{0, 0, 0}));
    // Column 1 is where the picture would start if the root's own offset were left out.
    EXPECT_EQ(Px(t24, 1, 0), (std::vector<int>{0, 0, 0}));
    DIB t32 = DIB_Create(32, 4, 1);
    Slot_Draw(layer, t32);
    EXPECT_EQ(Px(t32, 2, 0), (std::vector<int>{10, 20, 30, 255}));
    // The transparent pixel must not raise the target's alpha either, since a 32-bit target may be
    // blended again later.
    EXPECT_EQ(Px(t32, 3, 0)[3], 0);
    DIB t16 = DIB_Create(16, 4, 1);
    Slot_Draw(layer, t16);
    // A 16-bit target is left untouched, so the pixel still has both its bytes at zero.
    EXPECT_EQ(Px(t16, 2, 0), (std::vector<int>{0, 0}));

    // A picture without transparency (24 bits) is drawn opaque.
    DIB opaque = DIB_Create(24, 1, 1);
    SetPx(opaque, 0, 0, {5, 6, 7});
    Slot_SetImage(layer, opaque);
    Slot_Draw(layer, t32);
    // The 32-bit target still holds the first picture here. The opaque pixel replaces its colour
    // and writes alpha 255, although the source has no alpha byte.
    EXPECT_EQ(Px(t32, 2, 0), (std::vector<int>{5, 6, 7, 255}));
    // The targets belong to the test. The pictures went to the slot and are released with the
    // tree.
    for (DIB d : {t24, t32, t16}) DIB_Delete_(d);
    Layer_Free(root);
}

TEST_F(ImageTest, QueueReportsWhetherTheFileOpensAndAMissingFileEmptiesTheLayer) {
    std::string present = WriteSolidPng("present.png", 5, 6, {1, 2, 3, 255});
    LayerNode *a = NewLayer(LAYER_ID_ROLE_A);
    LayerNode *b = NewLayer(LAYER_ID_ROLE_B);
    Slot_SetImage(b, Solid32(12, 13, {0, 0, 0, 255}));  // an old picture
    EXPECT_EQ(LoadQueue_Append(preview, LoadRequest_New(a, present.c_str(), nullptr)), 1);
    std::string missing = ScratchPath("missing.png");
    // The result says only whether the file could be opened. The request is queued all the same,
    // because working it is what empties the layer's old picture; the count of 2 below shows this.
    // A null request is refused and not counted.
    EXPECT_EQ(LoadQueue_Append(preview, LoadRequest_New(b, missing.c_str(), nullptr)), 0);
    EXPECT_EQ(LoadQueue_Append(preview, nullptr), 0);
    EXPECT_EQ(LoadQueue_Count(preview), 2);

    Recorder r;
    EXPECT_EQ(Run(&r), 2);
    EXPECT_EQ(r.items, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(r.composed, 1);
    EXPECT_EQ(LoadQueue_Count(preview), 0);
    ASSERT_NE(Slot_GetImage(a), nullptr);
    EXPECT_EQ(a->rect.right, 5);
    EXPECT_EQ(a->rect.bottom, 6);
    EXPECT_EQ(Slot_GetImage(b), nullptr);
    EXPECT_EQ(b->rect.right, 12);  // keeps its last size
    EXPECT_EQ(b->rect.bottom, 13);
    EXPECT_EQ(PtrArray_Count(preview->imageCache->entries), 1);  // the missing file added nothing
    // An assertion and not an expectation, because the next two lines index the vector. One line
    // is written per request, in queue order, for the missing file too.
    ASSERT_EQ(g_debugLines.size(), 2u);
    EXPECT_EQ(g_debugLines[0], "thread : " + present + "\n");
    EXPECT_EQ(g_debugLines[1], "thread : " + missing + "\n");
}

TEST_F(ImageTest, OneFileInTwoLayersIsDecodedOnceAndEachLayerOwnsACopy) {
    std::string path = WriteSolidPng("shared.png", 4, 4, {50, 60, 70, 255});
    LayerNode *a = NewLayer(LAYER_ID_ROLE_A);
    LayerNode *b = NewLayer(LAYER_ID_ROLE_B);
    Queue(a, path);
    Queue(b, path);
    Recorder r;
    Run(&r);
    ImageCache *cache = preview->imageCache;
    ASSERT_EQ(PtrArray_Count(cache->entries), 1);
    // Both requests found the same entry, so one picture is counted although two layers show it.
    EXPECT_EQ(cache->loadedCount, 1);
    DIB cached = ImageCache_Entry(cache, 0)->image;
    ASSERT_NE(cached, nullptr);
    DIB ia = Slot_GetImage(a), ib = Slot_GetImage(b);
    ASSERT_NE(ia, nullptr);
    ASSERT_NE(ib, nullptr);
    EXPECT_NE(ia, ib);
    EXPECT_NE(ia, cached);
    EXPECT_NE(ib, cached);
    // Releases one layer's picture before the other two bitmaps are read. If either shared pixels
    // with it, the reads below would touch freed memory.
    Slot_SetImage(a, nullptr);
    EXPECT_EQ(Px(ib, 2, 2), (std::vector<int>{50, 60, 70, 255}));
    EXPECT_EQ(Px(cached, 2, 2), (std::vector<int>{50, 60, 70, 255}));
}

TEST_F(ImageTest, ElevenFilesEvictTheLeastRecentlyUsed) {
    ImageCache *cache = preview->imageCache;
    std::vector<std::string> paths;
    for (int i = 0; i < 11; ++i)
        paths.push_back(WriteSolidPng("f" + std::to_string(i) + ".png", 2, 2, {i, i, i, 255}));
    // Moves the clock by 10 before each use, so no two entries tie: files 0 to 9 get the ticks
    // 1010 to 1100. The index equals i because entries are added in order of first lookup and stay
    // in place when their picture is evicted.
    auto get = [&](int i) {
        g_now += 10;
        int32_t k = ImageCache_Lookup(cache, paths[i].c_str());
        EXPECT_EQ(k, i);
        return ImageCache_GetImage(ImageCache_Entry(cache, k));
    };
    for (int i = 0; i < 10; ++i) ASSERT_NE(get(i), nullptr);
    EXPECT_EQ(cache->loadedCount, 10);
    get(0);  // 0 is now the most recent: 1 is the oldest
    // The cache is full with ten pictures. The extra use moved file 0 from tick 1010 to 1110,
    // which leaves file 1 with the lowest tick, 1020, so it makes room for file 10.
    ASSERT_NE(get(10), nullptr);
    EXPECT_EQ(cache->loadedCount, 10);
    EXPECT_EQ(ImageCache_Entry(cache, 1)->image, nullptr);
    EXPECT_NE(ImageCache_Entry(cache, 0)->image, nullptr);
    // Asked for again, 1 is decoded again and 2 goes.
    DIB again = get(1);
    ASSERT_NE(again, nullptr);
    // File i was written with the value i in its colour bytes, so a 1 here shows that the right
    // file was decoded again.
    EXPECT_EQ(Px(again, 1, 1)[0], 1);
    EXPECT_EQ(ImageCache_Entry(cache, 2)->image, nullptr);
    EXPECT_EQ(cache->loadedCount, 10);
    // Eviction drops the bitmap and not the entry, so eleven entries remain while ten pictures are
    // loaded.
    EXPECT_EQ(PtrArray_Count(cache->entries), 11);
    EXPECT_EQ(ImageCache_Entry(cache, 1)->lastUsed, g_now);
}

TEST_F(ImageTest, EvictionComparesTicksUnsignedAndTakesTheEarliestOnATie) {
    // A separate cache with room for two pictures. It does not get the fixture's clock by itself
    // and must be freed by the test.
    ImageCache *cache = ImageCache_New(2);
    cache->clock = FakeClock;
    std::string p[3] = {WriteSolidPng("a.png", 1, 1, {1, 1, 1, 255}),
                        WriteSolidPng("b.png", 1, 1, {2, 2, 2, 255}),
                        WriteSolidPng("c.png", 1, 1, {3, 3, 3, 255})};
    // The ticks given to entries 0 and 1, and the index of the one that must lose its picture when
    // a third is needed.
    struct Case {
        uint32_t tickA, tickB;
        int evicted;
    };
    const Case cases[] = {
        {500, 500, 0},        // tie: the earlier entry
        {0x90000000u, 5, 1},  // unsigned: 0x90000000 is the later tick
        {7, 0xFFFFFFF0u, 0},
    };
    // The same cache serves all cases, so each round must end in a state the next can start from.
    // As signed numbers the large ticks would be negative: 0x90000000 would count as earlier than
    // 5 and the wrong entry would go.
    for (const Case &c : cases) {
        for (int i = 0; i < 2; ++i) {
            g_now = i == 0 ? c.tickA : c.tickB;
            ImageCache_GetImage(ImageCache_Entry(cache, ImageCache_Lookup(cache, p[i].c_str())));
        }
        // Make room for c, then drop it again so the next case starts full.
        g_now = 0;
        int32_t k = ImageCache_Lookup(cache, p[2].c_str());
        ImageCache_GetImage(ImageCache_Entry(cache, k));
        EXPECT_EQ(ImageCache_Entry(cache, c.evicted)->image, nullptr) << c.tickA << " " << c.tickB;
        EXPECT_NE(ImageCache_Entry(cache, 1 - c.evicted)->image, nullptr);
        CacheEntry *entry = ImageCache_Entry(cache, k);
        // Deleting the bitmap, clearing the pointer and lowering the count belong together. The
        // count falls from 2 to 1, matching the one picture left, so the next round can reload the
        // evicted file without evicting another.
        DIB_Delete_(entry->image);
        entry->image = nullptr;
        cache->loadedCount--;
    }
    ImageCache_Free(cache);
}

TEST_F(ImageTest, NoLimitKeepsEverything) {
    // A limit of -1 turns eviction off. Twelve files are used so that the usual limit of ten would
    // show.
    ImageCache *cache = ImageCache_New(-1);
    for (int i = 0; i < 12; ++i) {
        std::string path = WriteSolidPng("n" + std::to_string(i) + ".png", 1, 1, {i, 0, 0, 255});
        ImageCache_GetImage(ImageCache_Entry(cache, ImageCache_Lookup(cache, path.c_str())));
    }
    EXPECT_EQ(cache->loadedCount, 12);
    for (int i = 0; i < 12; ++i) EXPECT_NE(ImageCache_Entry(cache, i)->image, nullptr);
    ImageCache_Free(cache);
}

TEST_F(ImageTest, RequestsForLayersWithoutASlotAreWorkedAndChangeNothing) {
    std::string path = WriteSolidPng("p.png", 3, 3, {1, 2, 3, 255});
    LayerNode *group = Layer_New(LAYER_ID_HAIR_ACCESSORY_COLOR, preview->root);  // no slot
    Queue(group, path);
    Queue(nullptr, path);
    Recorder r;
    // Requests that have nowhere to put a picture still count as worked and leave the queue;
    // otherwise the loader would meet them again without end.
    EXPECT_EQ(Run(&r), 2);
    EXPECT_EQ(group->slot, nullptr);
    // 100 is the size a plain layer starts with, so the 3 x 3 picture did not resize it.
    EXPECT_EQ(group->rect.right, 100);
    EXPECT_EQ(LoadQueue_Count(preview), 0);
}

// A request looks at its file once, when it is queued: the loader decodes
// the bytes read then, whatever happened to the file since, and a file that
// was missing then stays an empty layer.
TEST_F(ImageTest, TheLoaderDecodesWhatTheQueueRead) {
    std::string path = WriteSolidPng("probed.png", 4, 3, {9, 8, 7, 255});
    std::string late = ScratchPath("late.png");
    remove(pbtest::HostPath(late).c_str());
    LayerNode *a = NewLayer(LAYER_ID_ROLE_A);
    LayerNode *b = NewLayer(LAYER_ID_ROLE_B);
    EXPECT_EQ(LoadQueue_Append(preview, LoadRequest_New(a, path.c_str(), nullptr)), 1);
    EXPECT_EQ(LoadQueue_Append(preview, LoadRequest_New(b, late.c_str(), nullptr)), 0);
    ASSERT_EQ(remove(pbtest::HostPath(path).c_str()), 0);
    WriteSolidPng("late.png", 2, 2, {1, 1, 1, 255});
    Recorder r;
    EXPECT_EQ(Run(&r), 2);
    DIB image = Slot_GetImage(a);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(DIB_Width(image), 4);
    EXPECT_EQ(Px(image, 3, 2), (std::vector<int>{9, 8, 7, 255}));
    EXPECT_EQ(Slot_GetImage(b), nullptr);
    // A missing file is not worth a message.
    EXPECT_EQ(ImageCache_TakeUnreadable(preview->imageCache, nullptr, 0), 0);
}

// A request filled without being queued reads its file for that fill.
TEST_F(ImageTest, ARequestThatWasNeverQueuedIsReadWhenFilled) {
    std::string path = WriteSolidPng("unqueued.png", 3, 2, {4, 5, 6, 255});
    LayerNode *layer = NewLayer(LAYER_ID_ROLE_A);
    LoadRequest *request = LoadRequest_New(layer, path.c_str(), nullptr);
    ASSERT_NE(request, nullptr);
    Loader_FillLayer(preview->imageCache, request);
    ASSERT_NE(Slot_GetImage(layer), nullptr);
    EXPECT_EQ(Px(Slot_GetImage(layer), 2, 1), (std::vector<int>{4, 5, 6, 255}));
    EXPECT_EQ(preview->imageCache->loadedCount, 1);
    EXPECT_EQ(request->probed, 0);
    LoadRequest_Free(request);
}

TEST_F(ImageTest, AnUndecodableFileLeavesTheCountAndTheLayerEmpty) {
    std::string bad = ScratchPath("damaged.png");
    const char damaged[] = "\x89PNG\r\n\x1a\n-not-really";
    ASSERT_TRUE(pbtest::WriteBytes(bad, std::vector<uint8_t>(damaged, damaged + sizeof damaged - 1)));
    LayerNode *layer = NewLayer(LAYER_ID_ROLE_A);
    // The file can be opened, so the append reports 1; that it holds no picture shows only when
    // the loader decodes it.
    EXPECT_EQ(LoadQueue_Append(preview, LoadRequest_New(layer, bad.c_str(), nullptr)), 1);
    Recorder r;
    Run(&r);
    EXPECT_EQ(preview->imageCache->loadedCount, 0);
    // The lookup adds the entry before decoding is tried, so the entry stays although no picture
    // is counted.
    EXPECT_EQ(PtrArray_Count(preview->imageCache->entries), 1);
    EXPECT_EQ(Slot_GetImage(layer), nullptr);
}

// Pictures that are there but give nothing (damaged, a folder in their
// place) are noted once each, for one message after the load; missing ones
// are empty layers by design and are not noted.
TEST_F(ImageTest, UnreadablePicturesAreNotedOnceAndMissingOnesNot) {
    std::string bad = ScratchPath("cut.png");
    const char damaged[] = "\x89PNG\r\n\x1a\n-cut";
    ASSERT_TRUE(pbtest::WriteBytes(bad, std::vector<uint8_t>(damaged, damaged + sizeof damaged - 1)));
    std::string folder = ScratchPath("folder.png");
    std::string nativeFolder = folder;
#if !defined(_WIN32)
    for (char &c : nativeFolder)
        if (c == '\\') c = '/';
#endif
    std::filesystem::create_directories(nativeFolder);
    std::string missing = ScratchPath("gone.png");
    for (int round = 0; round < 2; ++round) {
        // Two layers of the damaged file, one of the folder, one missing.
        Queue(NewLayer(2001 + 4 * round), bad);
        Queue(NewLayer(2002 + 4 * round), bad);
        Queue(NewLayer(2003 + 4 * round), folder);
        Queue(NewLayer(2004 + 4 * round), missing);
        Recorder r;
        Run(&r);
        char names[512];
        int32_t n = ImageCache_TakeUnreadable(preview->imageCache, names, sizeof names);
        if (round == 0) {
            EXPECT_EQ(n, 2);
            EXPECT_EQ(std::string(names), bad + "\n" + folder);
        } else {
            // Told already: the same pictures again say nothing.
            EXPECT_EQ(n, 0);
            EXPECT_STREQ(names, "");
        }
    }
    // Names that do not fit are counted but cut at a whole line. (The file
    // is written before it is queued: the queue's probe is the request's
    // only look at it.)
    ASSERT_TRUE(pbtest::WriteBytes(ScratchPath("cut2.png"), std::vector<uint8_t>(damaged, damaged + 8)));
    Queue(NewLayer(2010), ScratchPath("cut2.png"));
    Recorder r;
    Run(&r);
    char tiny[4];
    EXPECT_EQ(ImageCache_TakeUnreadable(preview->imageCache, tiny, sizeof tiny), 1);
    EXPECT_STREQ(tiny, "");
}

// Three valid 8192 x 8192 pictures (256 MB each once decoded) as the layers
// of one accessory: each is refused from its header, before any pixel is
// allocated, and told with the reason; a picture of a sound size beside
// them is shown.
TEST_F(ImageTest, HugePicturesAreRefusedBeforeDecodingAndTold) {
    const std::vector<uint8_t> huge = blankpng::Make(8192, 8192);
    std::vector<std::string> paths;
    for (const char *role : {"h", "a", "b"}) {
        paths.push_back(ScratchPath(std::string("huge_") + role + ".png"));
        ASSERT_TRUE(pbtest::WriteBytes(paths.back(), huge));
    }
    std::string small = WriteSolidPng("beside.png", 20, 10, {1, 2, 3, 255});
    std::vector<LayerNode *> layers;
    for (size_t i = 0; i < paths.size(); ++i) {
        layers.push_back(NewLayer(LAYER_ID_ACCESSORY_FIRST + static_cast<int>(i)));
        Queue(layers.back(), paths[i]);
    }
    LayerNode *other = NewLayer(LAYER_ID_BODY);
    Queue(other, small);
    Recorder r;
    EXPECT_EQ(Run(&r), 4);
    for (LayerNode *layer : layers) EXPECT_EQ(Slot_GetImage(layer), nullptr);
    ASSERT_NE(Slot_GetImage(other), nullptr);
    EXPECT_EQ(DIB_Width(Slot_GetImage(other)), 20);
    ImageCache *cache = preview->imageCache;
    for (LayerNode *layer : layers) EXPECT_EQ(layer->slot->refused, 1);
    EXPECT_EQ(other->slot->refused, 0);
    EXPECT_EQ(cache->loadedCount, 1);
    EXPECT_LT(cache->heldBytes, 4096);
    char names[1024];
    EXPECT_EQ(ImageCache_TakeUnreadable(cache, names, sizeof names), 3);
    std::string expected;
    for (const std::string &p : paths) expected += (expected.empty() ? "" : "\n") + p + kPictureTooLargeNote;
    EXPECT_EQ(std::string(names), expected);

    // A composition of these layers is not the design's, until they hold
    // pictures again.
    for (LayerNode *layer : layers) PtrArray_Append(preview->paintOrder, layer);
    EXPECT_EQ(PaintOrder_LacksPicture(preview->paintOrder), 1);
    for (LayerNode *layer : layers) Queue(layer, small);
    Recorder again;
    Run(&again);
    EXPECT_EQ(PaintOrder_LacksPicture(preview->paintOrder), 0);
}

// With a budget of five pictures, every layer's picture counts once for the
// layer and once while the cache holds it: the cache gives up its least
// recently used pictures to make room, and only when the layers' own
// pictures leave no room is a picture refused.
TEST_F(ImageTest, TheBudgetCountsTheLayersAndTheCacheAndTheCacheGivesWayFirst) {
    ImageCache *cache = preview->imageCache;
    const int64_t P = static_cast<int64_t>(sizeof(DibHeader)) + 64 * 64 * 4;  // one picture
    cache->budget = 5 * P;
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i)
        files.push_back(WriteSolidPng("budget" + std::to_string(i) + ".png", 64, 64, {i, 0, 0, 255}));
    std::vector<LayerNode *> layers;
    for (int i = 0; i < 5; ++i) layers.push_back(NewLayer(LAYER_ID_ACCESSORY_FIRST + i));
    const struct {
        int layer, file;
        bool shown;
        int64_t cacheHolds;  // in pictures, after the step
        int refused;         // layers marked as lacking their picture
    } steps[] = {
        {0, 0, true, 1, 0},
        {1, 1, true, 2, 0},
        {2, 2, true, 2, 0},   // file 0 leaves the cache to make room
        {3, 3, true, 1, 0},   // files 1 and 2 leave it
        {4, 4, false, 1, 1},  // four layers' pictures leave no room for a fifth
        {0, 5, true, 1, 1},   // layer 0's old picture goes first and makes room
    };
    for (const auto &step : steps) {
        g_now += 10;
        Queue(layers[step.layer], files[step.file]);
        Recorder r;
        Run(&r);
        SCOPED_TRACE("file " + std::to_string(step.file));
        DIB shown = Slot_GetImage(layers[step.layer]);
        EXPECT_EQ(shown != nullptr, step.shown);
        if (shown) {
            EXPECT_EQ(Px(shown, 1, 1)[0], step.file);
        }
        EXPECT_EQ(cache->heldBytes, step.cacheHolds * P);
        int refused = 0;
        for (LayerNode *layer : layers) refused += layer->slot->refused;
        EXPECT_EQ(refused, step.refused);
        EXPECT_LE(cache->heldBytes + LayerTree_PictureBytes(preview->root), cache->budget);
    }
    char names[512];
    EXPECT_EQ(ImageCache_TakeUnreadable(cache, names, sizeof names), 1);
    EXPECT_EQ(std::string(names), files[4] + kPictureTooLargeNote);
}

TEST_F(ImageTest, RecolouredLayerShowsThePaletteAndColourChangesOnlyThePalette) {
    // Grey levels 0, 128 and 255 with full alpha, one transparent pixel.
    DIB grey = DIB_Create(32, 4, 1);
    const int levels[3] = {0, 128, 255};
    // The fourth pixel is not set and keeps the zeros of a new bitmap, which makes it transparent.
    for (int x = 0; x < 3; ++x) SetPx(grey, x, 0, {levels[x], levels[x], levels[x], 255});
    std::string path = ScratchPath("grey.png");
    ASSERT_TRUE(cmptest::WritePng(path, grey));
    DIB_Delete_(grey);

    HlsColor red = {0, 128, 255};
    LayerNode *layer = LoadInto(LAYER_ID_ROLE_A, path, &red);
    DIB image = Slot_GetImage(layer);
    ASSERT_NE(image, nullptr);
    // With a colour and an alpha channel the picture is stored as two bytes per pixel, grey level
    // and alpha. The colour is kept apart in the slot's palette.
    EXPECT_EQ(DIB_Bits(image), 16);
    ASSERT_NE(layer->slot->palette, nullptr);
    uint8_t expected[HLS_PALETTE_BYTES];
    Hls_BuildPalette(&red, expected);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(memcmp(layer->slot->palette + 4 * i, expected + 4 * i, 3), 0) << "entry " << i;

    HlsColor green = {85, 100, 200};
    // Rebuilds the palette and leaves the bitmap alone, so recolouring needs no new load. The same
    // pointer below and the unchanged levels at the end of the loop check this.
    Slot_SetColor(layer, &green);
    EXPECT_EQ(Slot_GetImage(layer), image);
    EXPECT_EQ(layer->slot->color.hue, 85);
    Hls_BuildPalette(&green, expected);
    DIB target = DIB_Create(24, 4, 1);
    Slot_Draw(layer, target);
    for (int x = 0; x < 3; ++x) {
        // The grey level is the palette index and an entry takes four bytes, so level 128 reads
        // from offset 512.
        const uint8_t *e = expected + 4 * levels[x];
        EXPECT_EQ(Px(target, x, 0), (std::vector<int>{e[0], e[1], e[2]})) << "grey " << levels[x];
        EXPECT_EQ(Px(image, x, 0), (std::vector<int>{levels[x], 255}));
    }
    EXPECT_EQ(Px(target, 3, 0), (std::vector<int>{0, 0, 0}));
    DIB_Delete_(target);
    Slot_SetColor(nullptr, &green);
}

TEST_F(ImageTest, APictureWithoutAlphaIsNotRecolouredAndKeepsItsColours) {
    // The last argument makes a file without alpha, which loads as 24 bits. The colour in the
    // request is then ignored and no palette is made.
    std::string path = WriteSolidPng("opaque.png", 2, 2, {9, 8, 7, 255}, true);
    HlsColor c = {10, 20, 30};
    LayerNode *layer = LoadInto(LAYER_ID_ROLE_A, path, &c);
    DIB image = Slot_GetImage(layer);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(DIB_Bits(image), 24);
    EXPECT_EQ(layer->slot->palette, nullptr);
    HlsColor other = {200, 200, 200};
    Slot_SetColor(layer, &other);  // no palette: the colour is not taken
    EXPECT_EQ(layer->slot->color.hue, kHlsDefaultColor.hue);
}

TEST_F(ImageTest, RequestsQueuedWhileTheLoaderRunsAreLoadedByThatRun) {
    std::string a = WriteSolidPng("a.png", 1, 1, {1, 1, 1, 255});
    std::string b = WriteSolidPng("b.png", 2, 2, {2, 2, 2, 255});
    LayerNode *first = NewLayer(LAYER_ID_ROLE_A);
    LayerNode *late = NewLayer(LAYER_ID_ROLE_B);
    Queue(first, a);
    Recorder r;
    r.onItem = [&](int32_t index) {
        // Runs inside Loader_Run, so the loader must be able to take a new request during the hook
        // and must look at the queue again afterwards. The test on index 0 matters: without it
        // each item would queue another and the run would not end.
        if (index == 0) Queue(late, b);
    };
    EXPECT_EQ(Run(&r), 2);
    EXPECT_EQ(r.items, (std::vector<int32_t>{0, 1}));
    EXPECT_NE(Slot_GetImage(late), nullptr);
    EXPECT_EQ(LoadQueue_Count(preview), 0);
}

TEST_F(ImageTest, ACancelledRunStopsAndLeavesTheRestQueued) {
    std::string a = WriteSolidPng("a.png", 1, 1, {1, 1, 1, 255});
    LayerNode *l1 = NewLayer(LAYER_ID_ROLE_A), *l2 = NewLayer(LAYER_ID_ROLE_B),
              *l3 = NewLayer(LAYER_ID_ROLE_H);
    for (LayerNode *l : {l1, l2, l3}) Queue(l, a);
    Recorder rec;
    LoaderHooks hooks = HooksFor(&rec);
    hooks.cancelled = [](void *context) {
        // Gives 0 while nothing has been worked and 1 after the first item, so the run returns 1
        // with two of the three requests still queued. The composition is still notified once, for
        // the item that was finished.
        return static_cast<Recorder *>(context)->items.size() >= 1 ? 1 : 0;
    };
    EXPECT_EQ(Loader_Run(preview, &hooks), 1);
    EXPECT_EQ(rec.composed, 1);
    EXPECT_EQ(LoadQueue_Count(preview), 2);
    EXPECT_NE(Slot_GetImage(l1), nullptr);
    EXPECT_EQ(Slot_GetImage(l2), nullptr);
}

// A loader on its own thread while this thread keeps queueing, then starts
// again whenever the queue is not empty, as the window does: every request
// is worked exactly once.
TEST_F(ImageTest, ConcurrentQueueingLoadsEveryRequestExactlyOnce) {
    const int kFiles = 4, kRequests = 300;
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i)
        files.push_back(WriteSolidPng("c" + std::to_string(i) + ".png", 3, 3, {i, i, i, 255}));
    std::vector<LayerNode *> layers;
    // The layers exist before the thread starts, so the tree's child lists do not change during
    // the loading. Ids repeat after 32 layers, which does no harm because a request names its
    // layer by pointer.
    for (int i = 0; i < kRequests; ++i) layers.push_back(NewLayer(LAYER_ID_ACCESSORY_FIRST + i % 32));
    std::atomic<int> worked{0};
    Debug_SetSink(nullptr);

    std::atomic<bool> queueing{true};
    std::thread loader([&] {
        Recorder r;
        LoaderHooks hooks = HooksFor(&r);
        // The order of the two checks matters. Once queueing reads false, the last append is done
        // and the count that follows is final. Read the other way round, the count could be 0 just
        // before a last append and the loop would end with that request left.
        while (queueing || LoadQueue_Count(preview) > 0) {
            int32_t n = Loader_Run(preview, &hooks);
            worked += n;
            if (n == 0) std::this_thread::yield();
        }
    });
    for (int i = 0; i < kRequests; ++i) {
        // Odd requests ask for a colour: their layers end up grey+alpha.
        HlsColor c = {static_cast<uint8_t>(i % 256), 128, 255};
        Queue(layers[i], files[i % kFiles], i % 2 ? &c : nullptr);
        if (i % 7 == 0) std::this_thread::yield();
    }
    // Set after the last append, which the loader's loop condition depends on.
    queueing = false;
    // The layers are read below without a lock, so the loader must have ended first.
    loader.join();
    EXPECT_EQ(worked.load(), kRequests);
    EXPECT_EQ(LoadQueue_Count(preview), 0);
    for (int i = 0; i < kRequests; ++i) {
        DIB image = Slot_GetImage(layers[i]);
        ASSERT_NE(image, nullptr) << i;
        EXPECT_EQ(DIB_Bits(image), i % 2 ? 16 : 32) << i;
    }
    // Four files stay under the limit of ten, so nothing is evicted and the count equals the
    // number of files however the threads interleaved.
    EXPECT_EQ(preview->imageCache->loadedCount, kFiles);
}

}  // namespace
