// The character model without a window: the tree and paint order it builds,
// the colour store's rules, which layers each colour reaches, and the load
// requests each choice turns into.
#include "model/character_model.h"

#include "compose/layer.h"
#include "compose/layer_image.h"
#include "model/chara_files.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

namespace {

// Owns a freshly built character tree and its paint order for one test. The members are
// initialised in the order they are declared, so both exist when the constructor builds into them.
struct Tree {
    LayerNode *root = Layer_New(LAYER_ID_ROOT, nullptr);
    DynArray *order = PaintOrder_Create();
    Tree() { EXPECT_EQ(CharaModel_BuildTree(root, order), 1); }
    ~Tree() {
        // The list holds pointers to the tree's own nodes, so it is dropped first and the nodes go
        // with the root.
        DynArray_Free(order);
        Layer_Free(root);
    }
    // Follows ids down from the root, whose own id is left out: {2005, 2016} is child 2016 of
    // child 2005. Once a step finds no child the result stays null, and an empty list gives the
    // root itself.
    LayerNode *At(std::vector<int32_t> ids) const {
        LayerNode *n = root;
        for (int32_t id : ids) n = n ? Layer_FindChild(n, id) : nullptr;
        return n;
    }
};

// Keeps the stored order, so comparing the result checks the order of the children as well as
// which ones exist.
std::vector<int32_t> ChildIds(const LayerNode *n) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < PtrArray_Count(n->children); i++)
        ids.push_back(static_cast<LayerNode *>(PtrArray_Get(n->children, i))->id);
    return ids;
}

TEST(CharaModel, BuildsTheGroupsTheirChildrenAndThePaintOrder) {
    Tree t;
    EXPECT_EQ(ChildIds(t.root), (std::vector<int32_t>{2005, 2006, 2003, 2002, 2004, 2001, 2008, 2009}));
    const struct {
        std::vector<int32_t> chain, children;
    } groups[] = {
        {{2005}, {2017, 2016}},
        {{2005, 2017}, {2021, 2019, 2007, 2018}},
        {{2005, 2016}, {2021, 2019, 2007, 2018}},
        {{2006}, {2022, 2021, 2019}},
        {{2003}, {2019, 2021, 2018}},
        {{2002}, {2022, 2019}},
        {{2004}, {2021, 2019, 2018}},
        {{2001}, {}},
        {{2008}, {}},
        {{2009}, {}},
    };
    for (const auto &g : groups) {
        LayerNode *n = t.At(g.chain);
        ASSERT_TRUE(n != nullptr) << g.chain.back();
        EXPECT_EQ(ChildIds(n), g.children) << g.chain.back();
        // Every layer of the character can hold a picture.
        EXPECT_TRUE(n->slot != nullptr);
    }
    // An entry can be a whole group or a layer inside one. The group 2002 is split this way: its
    // layer 2019 comes fourth and 2022 seventh, with the front hair and the dress between them.
    const struct {
        std::vector<int32_t> chain;
        const char *name;
    } order[] = {
        {{2004}, "口"},         {{2003}, "目"},         {{2008}, "頬"},
        {{2002, 2019}, "眉"},   {{2005, 2016}, "前髪"}, {{2006}, "服装"},
        {{2002, 2022}, "眉影"}, {{2001}, "素体"},       {{2005, 2017}, "後髪"},
    };
    ASSERT_EQ(PtrArray_Count(t.order), 9);
    for (int i = 0; i < 9; i++) {
        LayerNode *entry = static_cast<LayerNode *>(PtrArray_Get(t.order, i));
        // Compares pointers: the list must hold the node from the tree, not a copy with the same
        // id.
        EXPECT_EQ(entry, t.At(order[i].chain)) << i;
        ASSERT_TRUE(entry && entry->name) << i;
        EXPECT_STREQ(entry->name, order[i].name) << i;
    }
}

TEST(CharaModel, ColourStoreKeepsEachGroupAndIgnoresTheDress) {
    CharaModel m;
    CharaModel_Init(&m);
    const char *names[] = {"髪型", "服装", "目", "眉", "口", "ベース", "頬", "髪アセクサリ"};
    const int32_t ids[] = {2005, 2006, 2003, 2002, 2004, 2001, 2008, 2009};
    for (int i = 0; i < CHARA_COLOR_GROUPS; i++) {
        // The group table and the model's colours run in parallel: the same index stands for the
        // same group in both.
        EXPECT_EQ(kCharaColorGroups[i].id, ids[i]);
        EXPECT_STREQ(kCharaColorGroups[i].name, names[i]);
        EXPECT_EQ(memcmp(&m.colors[i].color, &kHlsDefaultColor, 3), 0);
    }
    const HlsColor green = {85, 100, 200};
    for (int32_t id : {2002, 2003, 2004, 2005, 2009, 2001, 2008}) {
        CharaModel_SetColor(&m, id, &green);
        // The starting value differs from the one stored, so a getter that writes nothing fails
        // the check.
        HlsColor got = {1, 2, 3};
        CharaModel_GetColor(&m, id, &got);
        EXPECT_EQ(memcmp(&got, &green, 3), 0) << id;
    }
    // Setting one group leaves the others alone.
    CharaModel model2;
    CharaModel_Init(&model2);
    CharaModel_SetColor(&model2, 2002, &green);
    HlsColor eyes;
    CharaModel_GetColor(&model2, 2003, &eyes);
    EXPECT_EQ(memcmp(&eyes, &kHlsDefaultColor, 3), 0);

    CharaModel_SetColor(&m, 2006, &green);
    HlsColor dress = {1, 2, 3};
    CharaModel_GetColor(&m, 2006, &dress);
    EXPECT_EQ(memcmp(&dress, &kHlsDefaultColor, 3), 0);
    // Reads the stored entry directly, which shows that the set was dropped and not merely hidden
    // by the getter.
    EXPECT_EQ(memcmp(&CharaModel_ColorEntry(&m, 2006)->color, &kHlsDefaultColor, 3), 0);
    HlsColor untouched = {7, 8, 9};
    // An id with no entry leaves the output alone, so the hue stays 7; the null model below does
    // the same.
    CharaModel_GetColor(&m, 4242, &untouched);
    EXPECT_EQ(untouched.hue, 7);
    CharaModel_SetColor(&m, 4242, &green);  // no entry: nothing to change
    EXPECT_EQ(CharaModel_ColorEntry(&m, 4242), nullptr);
    CharaModel_GetColor(nullptr, 2002, &untouched);
    EXPECT_EQ(untouched.hue, 7);
}

TEST(CharaModel, EachColourReachesOnlyTheLayersOfItsGroup) {
    // A colour id is not simply a parent in the tree. 2005 reaches layer 2019 in both the back
    // hair 2017 and the front hair 2016, and 2009 reaches the 2007 layers under 2005 instead of
    // its own node. 2001 and 2008 have a stored colour but recolour nothing. 2100 and 2131 are
    // accepted with two layers each, while 2132, one further, gets none.
    const struct {
        int32_t colorId;
        std::vector<std::vector<int32_t>> layers;
    } cases[] = {
        {2002, {{2002, 2019}}},
        {2003, {{2003, 2019}}},
        {2004, {{2004, 2019}}},
        {2005, {{2005, 2017, 2019}, {2005, 2016, 2019}}},
        {2009, {{2005, 2017, 2007}, {2005, 2016, 2007}}},
        {2006, {{2006, 2019}}},
        {2100, {{2100, 2019}, {2100, 2020}}},
        {2131, {{2131, 2019}, {2131, 2020}}},
        {2001, {}},
        {2008, {}},
        {2132, {}},
        {0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.colorId);
        LayerChain chains[CHARA_RECOLOURED_MAX];
        int n = CharaModel_RecolouredLayers(c.colorId, chains);
        ASSERT_EQ(n, static_cast<int>(c.layers.size()));
        for (int i = 0; i < n; i++)
            EXPECT_EQ(std::vector<int32_t>(chains[i].ids, chains[i].ids + chains[i].depth), c.layers[i]);
    }
}

// Every recolourable layer of the tree gets a palette; applying a colour
// rebuilds exactly the palettes of that colour's layers.
TEST(CharaModel, ApplyColourTouchesOnlyItsLayersPalettes) {
    Tree t;
    std::vector<LayerNode *> all;
    for (auto chain : std::vector<std::vector<int32_t>>{{2002, 2019},
                                                        {2003, 2019},
                                                        {2004, 2019},
                                                        {2005, 2016, 2019},
                                                        {2005, 2017, 2019},
                                                        {2005, 2016, 2007},
                                                        {2005, 2017, 2007},
                                                        {2006, 2019}}) {
        LayerNode *n = t.At(chain);
        ASSERT_TRUE(n != nullptr);
        DIB grey = DIB_Create(32, 2, 2);
        ASSERT_TRUE(Slot_SetImage(n, grey));
        Slot_MakeRecolourable(n);
        DIB_Delete_(grey);  // the converted picture is the slot's own
        ASSERT_TRUE(n->slot->palette != nullptr);
        all.push_back(n);
    }
    const HlsColor blue = {170, 128, 255};
    // 2006 belongs here although the colour store ignores it: applying a colour works on the tree
    // and does not go through the store.
    for (int32_t id : {2002, 2003, 2004, 2005, 2009, 2006}) {
        SCOPED_TRACE(id);
        // Resets all the layers, or blue left over from the previous id would look like a stray
        // change.
        for (LayerNode *n : all) Slot_SetColor(n, &kHlsDefaultColor);
        CharaModel_ApplyColor(t.root, id, &blue);
        LayerChain chains[CHARA_RECOLOURED_MAX];
        int k = CharaModel_RecolouredLayers(id, chains);
        for (LayerNode *n : all) {
            bool mine = false;
            // Compares nodes by pointer. For 2005, k is 2, so the two 2019 hair layers must be
            // blue and the other six layers must keep the default.
            for (int i = 0; i < k; i++) mine = mine || LayerChain_Find(t.root, &chains[i]) == n;
            EXPECT_EQ(memcmp(&n->slot->color, mine ? &blue : &kHlsDefaultColor, 3), 0)
                << n->parent->id << "/" << n->id;
        }
    }
}

// Collects and owns the requests handed over by the queue calls. Pass it by pointer, as the tests
// do: a copy would free the same requests a second time.
struct Queued {
    std::vector<LoadRequest *> requests;
    ~Queued() {
        for (LoadRequest *r : requests) LoadRequest_Free(r);
    }
    static void Add(void *context, LoadRequest *request) {
        static_cast<Queued *>(context)->requests.push_back(request);
    }
};

TEST(CharaModel, QueuesEachPartWithItsStoredColourUnderTheDataFolder) {
    Tree t;
    CatalogueEntry brow = {const_cast<char *>("細"),
                           const_cast<char *>("thin"),
                           const_cast<char *>(".\\data\\braw\\thin"),
                           {0, 0, 0}};
    // The entry's own colour differs from the hair colour stored below, so the test shows that
    // requests take the stored one.
    CatalogueEntry hair = {const_cast<char *>("長"),
                           const_cast<char *>("long"),
                           const_cast<char *>(".\\data\\hair\\long"),
                           {30, 90, 200}};
    CatalogueEntry expr = {
        const_cast<char *>("怒り"), const_cast<char *>("ikari"), const_cast<char *>(""), {0, 0, 0}};
    CharaModel m;
    CharaModel_Init(&m);
    // Only the eyebrows and the front hair are chosen; the eyes and the back hair stay without a
    // choice for the checks that queue nothing.
    m.brow = &brow;
    m.frontHair = &hair;
    const HlsColor browColour = {85, 100, 200}, hairColour = {170, 60, 30}, accColour = {10, 20, 30};
    CharaModel_SetColor(&m, 2002, &browColour);
    CharaModel_SetColor(&m, 2005, &hairColour);
    CharaModel_SetColor(&m, 2009, &accColour);

    // A face part needs the expression; a part without a choice queues nothing.
    Queued none;
    // The eyebrows have a choice but no expression yet. For the back hair below it is the missing
    // choice that counts, as it needs no expression.
    EXPECT_EQ(CharaModel_QueuePart(&m, t.root, CHARA_PART_BROW, nullptr, Queued::Add, &none), 0);
    EXPECT_EQ(CharaModel_QueuePart(&m, t.root, CHARA_PART_EYE, nullptr, Queued::Add, &none), 0);
    EXPECT_EQ(CharaModel_QueuePart(&m, t.root, CHARA_PART_BACK_HAIR, nullptr, Queued::Add, &none), 0);
    EXPECT_TRUE(none.requests.empty());
    m.expression = &expr;

    const struct {
        int part;
        const char *folder;
        std::vector<std::vector<int32_t>> layers;
        std::vector<const HlsColor *> colours;
        std::vector<std::string> paths;
    } cases[] = {
        {CHARA_PART_BROW,
         nullptr,
         {{2002, 2019}, {2002, 2022}},
         {&browColour, nullptr},
         {".\\data\\braw\\thin\\ikari_a.png", ".\\data\\braw\\thin\\ikari_b.png"}},
        {CHARA_PART_BROW,
         "C:\\work",
         {{2002, 2019}, {2002, 2022}},
         {&browColour, nullptr},
         {"C:\\work\\.\\data\\braw\\thin\\ikari_a.png", "C:\\work\\.\\data\\braw\\thin\\ikari_b.png"}},
        {CHARA_PART_FRONT_HAIR,
         "",
         {{2005, 2016, 2018}, {2005, 2016, 2019}, {2005, 2016, 2021}, {2005, 2016, 2007}},
         {nullptr, &hairColour, nullptr, &accColour},
         {".\\data\\hair\\long\\before\\long_h.png", ".\\data\\hair\\long\\before\\long_a.png",
          ".\\data\\hair\\long\\before\\long_b.png", ".\\data\\hair\\long\\before\\long_d.png"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.paths[0]);
        Queued q;
        ASSERT_EQ(CharaModel_QueuePart(&m, t.root, c.part, c.folder, Queued::Add, &q),
                  static_cast<int>(c.layers.size()));
        ASSERT_EQ(q.requests.size(), c.layers.size());
        for (size_t i = 0; i < c.layers.size(); i++) {
            LoadRequest *r = q.requests[i];
            ASSERT_TRUE(r != nullptr);
            EXPECT_EQ(r->layer, t.At(c.layers[i])) << i;
            EXPECT_EQ(std::string(r->path), c.paths[i]);
            if (c.colours[i]) {
                ASSERT_TRUE(r->color != nullptr) << i;
                EXPECT_EQ(memcmp(r->color, c.colours[i], 3), 0) << i;
            } else {
                EXPECT_EQ(r->color, nullptr) << i;
            }
        }
    }

    Queued body;
    // The body needs no model: it is one fixed picture on layer 2001, without a colour, under the
    // same folder rule.
    EXPECT_EQ(CharaModel_QueueBody(t.root, "D:\\x", Queued::Add, &body), 1);
    ASSERT_EQ(body.requests.size(), 1u);
    EXPECT_EQ(body.requests[0]->layer, t.At({2001}));
    EXPECT_STREQ(body.requests[0]->path, "D:\\x\\.\\data\\body\\sotai.png");
    EXPECT_EQ(body.requests[0]->color, nullptr);

    // A data folder that leaves no room for the path queues nothing.
    std::string longFolder(FIG_MAX_PATH - 10, 'a');
    Queued tooLong;
    // 250 bytes of folder, a separator and the 28 bytes of the eyebrow path make 279, over the
    // limit of 259. The body path below makes 272.
    EXPECT_EQ(CharaModel_QueuePart(&m, t.root, CHARA_PART_BROW, longFolder.c_str(), Queued::Add, &tooLong),
              0);
    EXPECT_EQ(CharaModel_QueueBody(t.root, longFolder.c_str(), Queued::Add, &tooLong), 0);
    EXPECT_TRUE(tooLong.requests.empty());
}

}  // namespace
