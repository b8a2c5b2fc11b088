// The design document: each edit the pages offer changes the design, marks
// it modified and is one undo step that gives back the exact bytes before
// it (redo the bytes after it); what is selected is what is shown; undo and
// redo keep the user's place unless the step added or removed what was
// shown; continued edits and groups are one step; the depth rows of the
// shown dress's accessories.
#include "model/design_document.h"

#include "compose/layer.h"
#include "model/accessory_layers.h"
#include "model/design_file.h"
#include "model_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class DesignDocumentTest : public figtest::ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        ASSERT_TRUE(DesignDoc_New(&doc, "C:\\out"));
        DesignDoc_SetListener(
            &doc, [](void *n) { ++*static_cast<int *>(n); }, &told);
    }
    void TearDown() override {
        DesignDoc_Clear(&doc);
        ModelTest::TearDown();
    }
    std::string Bytes() {
        std::string b;
        EXPECT_TRUE(DesignDoc_Bytes(&doc, &b));
        return b;
    }
    size_t Steps() const { return doc.history.undo.size(); }
    // Three dresses, the third shown, with two accessories above the second
    // character row, the second one selected.
    void ThreeDresses() {
        for (int i = 0; i < 2; i++)
            ASSERT_TRUE(DesignDoc_AddDress(&doc, DesignDoc_DressDraft(&doc, DESIGN_DRAFT_NEW)));
        ASSERT_EQ(doc.view.shownDress, 2);
        ASSERT_TRUE(DesignDoc_SelectDepthRow(&doc, 1));
        ASSERT_TRUE(DesignDoc_AddAccessory(&doc));
        ASSERT_TRUE(DesignDoc_AddAccessory(&doc));
        ASSERT_TRUE(DesignDoc_SetAccessoryKind(&doc, 1));
    }
    DesignDoc doc;
    int told = 0;
};

TEST_F(DesignDocumentTest, ANewDesignShowsItsOnlyDressAndIsNotModified) {
    ASSERT_EQ(DesignDoc_DressCount(&doc), 1);
    EXPECT_EQ(doc.view.shownDress, 0);
    EXPECT_EQ(doc.view.depthRow, 0);
    EXPECT_EQ(DesignDoc_ShownDress(&doc), DesignDoc_Dress(&doc, 0));
    EXPECT_FALSE(DesignDoc_IsModified(&doc));
    EXPECT_FALSE(DesignDoc_CanUndo(&doc));
    EXPECT_EQ(doc.record->useChosenFolder, 1);
    // The default hair colour is the first hairstyle's own.
    EXPECT_TRUE(Hls_Equal(doc.record->hairColor, HlsColor{40, 100, 200}));
    EXPECT_EQ(DesignDoc_DepthRows(&doc, std::vector<int32_t>(DEPTH_ROWS_MAX).data()),
              CHARA_PAINT_ORDER_ENTRIES);
}

// Every edit, each from a fresh design made ready for it: the design
// changes, the listener is told, one undo step gives back the bytes from
// before, redo the bytes after.
TEST_F(DesignDocumentTest, EveryEditIsOneStepThatUndoAndRedoWalk) {
    const HlsColor green = {85, 128, 255};
    const struct {
        const char *what;
        std::function<void(DesignDoc *)> ready;
        std::function<int(DesignDoc *)> edit;
        bool inFile;  // the change is in the design file's bytes
    } cases[] = {
        {"name", nullptr, [](DesignDoc *d) { return DesignDoc_SetName(d, "hero"); }, true},
        {"output folder", nullptr, [](DesignDoc *d) { return DesignDoc_SetOutputFolder(d, "D:\\pics"); },
         true},
        {"output target", nullptr,
         [](DesignDoc *d) { return DesignDoc_SetOutputTarget(d, OUTPUT_TARGET_HOST1); }, true},
        {"second host", [](DesignDoc *d) { DesignDoc_SetOutputTarget(d, OUTPUT_TARGET_HOST1); },
         [](DesignDoc *d) { return DesignDoc_SetOutputTarget(d, OUTPUT_TARGET_HOST2); }, false},
        {"expression", nullptr,
         [](DesignDoc *d) { return DesignDoc_SetChoice(d, DESIGN_CHOICE_EXPRESSION, 1); }, true},
        {"front hair", nullptr,
         [](DesignDoc *d) { return DesignDoc_SetChoice(d, DESIGN_CHOICE_FRONT_HAIR, 1); }, true},
        {"separate back hair", nullptr, [](DesignDoc *d) { return DesignDoc_SetSeparateBackHair(d, 1); },
         true},
        {"back hair", [](DesignDoc *d) { DesignDoc_SetSeparateBackHair(d, 1); },
         [](DesignDoc *d) { return DesignDoc_SetChoice(d, DESIGN_CHOICE_BACK_HAIR, 1); }, true},
        {"default hair colour", nullptr, [](DesignDoc *d) { return DesignDoc_SetDefaultHairColor(d, 0); },
         true},
        {"eye colour", nullptr, [&](DesignDoc *d) { return DesignDoc_SetColor(d, LAYER_ID_EYES, &green); },
         true},
        {"hair colour", nullptr, [&](DesignDoc *d) { return DesignDoc_SetColor(d, LAYER_ID_HAIR, &green); },
         true},
        {"hair accessory colour", nullptr,
         [&](DesignDoc *d) { return DesignDoc_SetColor(d, LAYER_ID_HAIR_ACCESSORY_COLOR, &green); }, false},
        {"dress colour", nullptr, [&](DesignDoc *d) { return DesignDoc_SetColor(d, LAYER_ID_DRESS, &green); },
         true},
        {"add dress", nullptr,
         [](DesignDoc *d) { return DesignDoc_AddDress(d, DesignDoc_DressDraft(d, DESIGN_DRAFT_NEW)); }, true},
        {"add copy", nullptr,
         [](DesignDoc *d) { return DesignDoc_AddDress(d, DesignDoc_DressDraft(d, DESIGN_DRAFT_COPY)); },
         true},
        {"add copy of the default", nullptr,
         [](DesignDoc *d) {
             return DesignDoc_AddDress(d, DesignDoc_DressDraft(d, DESIGN_DRAFT_COPY_DEFAULT));
         },
         true},
        {"delete dress",
         [](DesignDoc *d) { DesignDoc_AddDress(d, DesignDoc_DressDraft(d, DESIGN_DRAFT_NEW)); },
         [](DesignDoc *d) { return DesignDoc_DeleteDress(d); }, true},
        {"dress kind", nullptr, [](DesignDoc *d) { return DesignDoc_SetDressKind(d, 1); }, true},
        {"dress properties", nullptr,
         [](DesignDoc *d) { return DesignDoc_SetDressProperties(d, "赤", "red"); }, true},
        {"output mark", nullptr, [](DesignDoc *d) { return DesignDoc_ToggleOutput(d, 0); }, true},
        {"add accessory", nullptr, [](DesignDoc *d) { return DesignDoc_AddAccessory(d); }, true},
        {"delete accessory", [](DesignDoc *d) { DesignDoc_AddAccessory(d); },
         [](DesignDoc *d) { return DesignDoc_DeleteAccessory(d); }, true},
        {"accessory down", [](DesignDoc *d) { DesignDoc_AddAccessory(d); },
         [](DesignDoc *d) { return DesignDoc_MoveDepthRow(d, 0, 1); }, true},
        {"accessory dragged", [](DesignDoc *d) { DesignDoc_AddAccessory(d); },
         [](DesignDoc *d) { return DesignDoc_MoveDepthRow(d, 0, 6); }, true},
        {"accessory kind", [](DesignDoc *d) { DesignDoc_AddAccessory(d); },
         [](DesignDoc *d) { return DesignDoc_SetAccessoryKind(d, 2); }, true},
        {"accessory moved", [](DesignDoc *d) { DesignDoc_AddAccessory(d); },
         [](DesignDoc *d) { return DesignDoc_MoveAccessory(d, 0, 12, -3); }, true},
        {"accessory initial position",
         [](DesignDoc *d) {
             DesignDoc_AddAccessory(d);
             DesignDoc_MoveAccessory(d, 0, 5, 5);
         },
         [](DesignDoc *d) { return DesignDoc_AccessoryOrigin(d); }, true},
        {"accessory colour", [](DesignDoc *d) { DesignDoc_AddAccessory(d); },
         [&](DesignDoc *d) { return DesignDoc_SetColor(d, LAYER_ID_ACCESSORY_FIRST, &green); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DesignDoc_New(&doc, "C:\\out"));
        if (c.ready) c.ready(&doc);
        const std::string before = Bytes();
        const size_t steps = Steps();
        const int toldBefore = told;
        ASSERT_EQ(c.edit(&doc), 1);
        const std::string after = Bytes();
        EXPECT_EQ(after != before, c.inFile);
        EXPECT_EQ(DesignDoc_IsModified(&doc) != 0, after != doc.clean.bytes);
        EXPECT_GT(told, toldBefore) << "the listener was not told";
        EXPECT_EQ(Steps(), steps + 1);
        ASSERT_TRUE(DesignDoc_Undo(&doc));
        EXPECT_EQ(Bytes(), before);
        EXPECT_TRUE(DesignDoc_CanRedo(&doc));
        ASSERT_TRUE(DesignDoc_Redo(&doc));
        EXPECT_EQ(Bytes(), after);
        EXPECT_FALSE(DesignDoc_CanRedo(&doc));
    }
}

// An edit that changes nothing is refused and is no step.
TEST_F(DesignDocumentTest, EditsThatChangeNothingAreNoSteps) {
    const std::string before = Bytes();
    EXPECT_EQ(DesignDoc_SetName(&doc, "NEW"), 0);
    EXPECT_EQ(DesignDoc_SetChoice(&doc, DESIGN_CHOICE_EXPRESSION, 0), 0);
    EXPECT_EQ(DesignDoc_SetChoice(&doc, DESIGN_CHOICE_EXPRESSION, 7), 0) << "no such expression";
    EXPECT_EQ(DesignDoc_SetChoice(&doc, DESIGN_CHOICE_BACK_HAIR, 1), 0) << "the back hair is not separate";
    EXPECT_EQ(DesignDoc_DeleteDress(&doc), 0) << "the only dress";
    EXPECT_EQ(DesignDoc_DeleteAccessory(&doc), 0) << "row 0 is the character's";
    EXPECT_EQ(DesignDoc_MoveDepthRow(&doc, 0, 1), 0) << "a character row does not move";
    EXPECT_EQ(DesignDoc_SetColor(&doc, LAYER_ID_BODY, &kHlsDefaultColor), 0);
    EXPECT_EQ(DesignDoc_SetColor(&doc, LAYER_ID_ACCESSORY_FIRST, &kHlsDefaultColor), 0) << "no accessory";
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Steps(), 0u);
    EXPECT_FALSE(DesignDoc_CanUndo(&doc));
}

// The front hair takes the back hair along while it is not separate, and
// its own colour while the default hair colour is on; a chosen hair colour
// ends the default.
TEST_F(DesignDocumentTest, TheHairRulesLiveInTheDocument) {
    CharacterRecord *r = doc.record;
    ASSERT_TRUE(DesignDoc_SetChoice(&doc, DESIGN_CHOICE_FRONT_HAIR, 1));
    EXPECT_EQ(r->backHair, 1);
    EXPECT_TRUE(Hls_Equal(r->hairColor, HlsColor{0, 0, 0})) << "short has no colour of its own";
    ASSERT_TRUE(DesignDoc_SetSeparateBackHair(&doc, 1));
    ASSERT_TRUE(DesignDoc_SetChoice(&doc, DESIGN_CHOICE_FRONT_HAIR, 0));
    EXPECT_EQ(r->backHair, 1);
    ASSERT_TRUE(DesignDoc_SetSeparateBackHair(&doc, 0));
    EXPECT_EQ(r->backHair, 0);
    const HlsColor mine = {1, 2, 3};
    ASSERT_TRUE(DesignDoc_SetColor(&doc, LAYER_ID_HAIR, &mine));
    EXPECT_EQ(r->defaultHairColor, 0);
    ASSERT_TRUE(DesignDoc_SetChoice(&doc, DESIGN_CHOICE_FRONT_HAIR, 1));
    EXPECT_TRUE(Hls_Equal(r->hairColor, mine));
    ASSERT_TRUE(DesignDoc_SetDefaultHairColor(&doc, 1));
    ASSERT_TRUE(DesignDoc_SetChoice(&doc, DESIGN_CHOICE_FRONT_HAIR, 0));
    EXPECT_TRUE(Hls_Equal(r->hairColor, HlsColor{40, 100, 200}));
}

// After add, add copy and add copy of the default the new dress is selected
// and shown, so the next dress edit changes it; a copy carries the shown
// dress's accessories; deleting shows the dress that takes its place.
TEST_F(DesignDocumentTest, WhatIsSelectedIsShown) {
    ASSERT_TRUE(DesignDoc_AddAccessory(&doc));
    ASSERT_TRUE(DesignDoc_AddDress(&doc, DesignDoc_DressDraft(&doc, DESIGN_DRAFT_COPY)));
    ASSERT_EQ(AccessorySet_Count(DesignDoc_ShownDress(&doc)->accessorySet), 1)
        << "a copy carries the accessories";
    ASSERT_TRUE(DesignDoc_ShowDress(&doc, 0));
    ASSERT_TRUE(DesignDoc_DeleteAccessory(&doc));
    ASSERT_TRUE(DesignDoc_ShowDress(&doc, 1));
    EXPECT_EQ(AccessorySet_Count(DesignDoc_ShownDress(&doc)->accessorySet), 1) << "the copy keeps its own";
    for (int draft : {DESIGN_DRAFT_NEW, DESIGN_DRAFT_COPY, DESIGN_DRAFT_COPY_DEFAULT}) {
        SCOPED_TRACE(draft);
        const int32_t n = DesignDoc_DressCount(&doc);
        const DressRecord *from = draft == DESIGN_DRAFT_COPY           ? DesignDoc_ShownDress(&doc)
                                  : draft == DESIGN_DRAFT_COPY_DEFAULT ? DesignDoc_Dress(&doc, 0)
                                                                       : nullptr;
        DressRecord *d = DesignDoc_DressDraft(&doc, draft);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(AccessorySet_Count(d->accessorySet), from ? AccessorySet_Count(from->accessorySet) : 0);
        ASSERT_TRUE(DesignDoc_AddDress(&doc, d));
        EXPECT_EQ(doc.view.shownDress, n);
        EXPECT_EQ(DesignDoc_ShownDress(&doc), d);
        const HlsColor c = {static_cast<uint8_t>(100 + draft), 50, 60};
        ASSERT_TRUE(DesignDoc_SetColor(&doc, LAYER_ID_DRESS, &c));
        EXPECT_TRUE(Hls_Equal(d->color, c)) << "the colour went to a dress not shown";
        EXPECT_FALSE(Hls_Equal(DesignDoc_Dress(&doc, 0)->color, c));
    }
    ASSERT_TRUE(DesignDoc_ShowDress(&doc, 1));
    DressRecord *next = DesignDoc_Dress(&doc, 2);
    ASSERT_GE(DesignDoc_DressCount(&doc), 4);
    ASSERT_TRUE(DesignDoc_DeleteDress(&doc));
    EXPECT_EQ(doc.view.shownDress, 1);
    EXPECT_EQ(DesignDoc_ShownDress(&doc), next);
    const int32_t last = DesignDoc_DressCount(&doc) - 1;
    ASSERT_TRUE(DesignDoc_ShowDress(&doc, last));
    ASSERT_TRUE(DesignDoc_DeleteDress(&doc));
    EXPECT_EQ(doc.view.shownDress, last - 1) << "the last dress gone, the one before it";
}

// The user's first report: the third dress shown, an accessory moved, a
// hair colour changed; undo takes back the edits and keeps the third dress,
// its depth row, the page, the zoom and the scroll; redo brings them back
// there too.
TEST_F(DesignDocumentTest, UndoAndRedoKeepTheUsersPlace) {
    ThreeDresses();
    DesignDoc_SetPage(&doc, 1);
    DesignDoc_SetZoom(&doc, 2.5);
    DesignDoc_SetScroll(&doc, 40, 70);
    const int32_t row = doc.view.depthRow;
    const AccessoryRecord *a = DesignDoc_RowAccessory(&doc, row);
    ASSERT_NE(a, nullptr);
    const int32_t slot = a->slot;
    const std::string start = Bytes();
    for (int step = 1; step <= 3; step++) ASSERT_TRUE(DesignDoc_MoveAccessory(&doc, slot, step, 0));
    const HlsColor green = {85, 128, 255};
    ASSERT_TRUE(DesignDoc_SetColor(&doc, LAYER_ID_HAIR, &green));
    const std::string end = Bytes();
    for (int i = 0; i < 4; i++) ASSERT_TRUE(DesignDoc_Undo(&doc)) << i;
    EXPECT_EQ(Bytes(), start);
    for (int i = 0; i < 4; i++) ASSERT_TRUE(DesignDoc_Redo(&doc)) << i;
    EXPECT_EQ(Bytes(), end);
    EXPECT_EQ(doc.view.shownDress, 2);
    EXPECT_EQ(doc.view.depthRow, row);
    EXPECT_EQ(doc.view.page, 1);
    EXPECT_EQ(doc.view.zoom, 2.5);
    EXPECT_EQ(doc.view.scrollX, 40);
    EXPECT_EQ(doc.view.scrollY, 70);
    EXPECT_EQ(DesignDoc_SlotAccessory(&doc, slot)->x, 3) << "the accessory keeps its slot";

    // The user went on to the first dress: undoing an edit of the third
    // leaves the first shown.
    ASSERT_TRUE(DesignDoc_ShowDress(&doc, 0));
    ASSERT_TRUE(DesignDoc_Undo(&doc));
    EXPECT_EQ(doc.view.shownDress, 0);
    EXPECT_TRUE(Hls_Equal(doc.record->hairColor, HlsColor{40, 100, 200}));
}

// A step that added or removed what was shown brings back the place around
// it: undoing an added dress shows the dress shown before it, redoing it the
// added one; undoing an added accessory selects the row selected before.
TEST_F(DesignDocumentTest, UndoOfWhatWasShownGoesBackToTheDressAndRowAroundIt) {
    ThreeDresses();
    ASSERT_TRUE(DesignDoc_ShowDress(&doc, 1));
    ASSERT_TRUE(DesignDoc_AddDress(&doc, DesignDoc_DressDraft(&doc, DESIGN_DRAFT_NEW)));
    ASSERT_EQ(doc.view.shownDress, 3);
    ASSERT_TRUE(DesignDoc_Undo(&doc));
    EXPECT_EQ(DesignDoc_DressCount(&doc), 3);
    EXPECT_EQ(doc.view.shownDress, 1);
    ASSERT_TRUE(DesignDoc_Redo(&doc));
    EXPECT_EQ(doc.view.shownDress, 3);

    ASSERT_TRUE(DesignDoc_ShowDress(&doc, 2));
    ASSERT_TRUE(DesignDoc_SelectDepthRow(&doc, 5));
    ASSERT_TRUE(DesignDoc_AddAccessory(&doc));
    ASSERT_TRUE(DesignDoc_SelectDepthRow(&doc, 0));
    ASSERT_TRUE(DesignDoc_Undo(&doc));
    EXPECT_EQ(doc.view.shownDress, 2);
    EXPECT_EQ(doc.view.depthRow, 5);
    EXPECT_EQ(AccessorySet_Count(DesignDoc_ShownDress(&doc)->accessorySet), 2);

    // Deleting the shown dress and undoing it shows it again.
    const std::string name = DesignDoc_ShownDress(&doc)->name;
    ASSERT_TRUE(DesignDoc_SetDressProperties(&doc, "third", "third"));
    ASSERT_TRUE(DesignDoc_DeleteDress(&doc));
    ASSERT_TRUE(DesignDoc_Undo(&doc));
    EXPECT_EQ(doc.view.shownDress, 2);
    EXPECT_STREQ(DesignDoc_ShownDress(&doc)->name, "third");
}

// Typing, a drag and a colour dialog: the edits under one key are one step
// until the step ends or another edit comes; a group is one step, and one
// that ends where it began is none.
TEST_F(DesignDocumentTest, ContinuedEditsAndGroupsAreOneStep) {
    const std::string start = Bytes();
    for (const char *name : {"h", "he", "her", "hero"}) {
        DesignDoc_Continue(&doc, DESIGN_STEP_NAME);
        ASSERT_TRUE(DesignDoc_SetName(&doc, name));
    }
    EXPECT_EQ(DesignDoc_OpenKey(&doc), DESIGN_STEP_NAME);
    // Another edit ends the typing step and is its own.
    ASSERT_TRUE(DesignDoc_SetChoice(&doc, DESIGN_CHOICE_EXPRESSION, 1));
    EXPECT_EQ(DesignDoc_OpenKey(&doc), 0);
    EXPECT_EQ(Steps(), 2u);
    ASSERT_TRUE(DesignDoc_Undo(&doc));
    ASSERT_TRUE(DesignDoc_Undo(&doc));
    EXPECT_EQ(Bytes(), start);

    // A key armed for an edit that changed nothing does not reach the next.
    DesignDoc_Continue(&doc, DESIGN_STEP_FOLDER);
    EXPECT_EQ(DesignDoc_SetOutputFolder(&doc, doc.record->outputFolder), 0);
    ASSERT_TRUE(DesignDoc_SetName(&doc, "a"));
    ASSERT_TRUE(DesignDoc_SetName(&doc, "b"));
    EXPECT_EQ(Steps(), 2u);

    DesignDoc_BeginGroup(&doc);
    ASSERT_TRUE(DesignDoc_SetChoice(&doc, DESIGN_CHOICE_EXPRESSION, 1));
    ASSERT_TRUE(DesignDoc_SetChoice(&doc, DESIGN_CHOICE_EXPRESSION, 0));
    DesignDoc_EndGroup(&doc);
    EXPECT_EQ(Steps(), 2u) << "a group back where it began is no step";
    DesignDoc_BeginGroup(&doc);
    const HlsColor c = {1, 1, 1};
    ASSERT_TRUE(DesignDoc_SetColor(&doc, LAYER_ID_EYES, &c));
    ASSERT_TRUE(DesignDoc_SetColor(&doc, LAYER_ID_MOUTH, &c));
    EXPECT_EQ(DesignDoc_Undo(&doc), 0) << "no undo inside a group";
    DesignDoc_EndGroup(&doc);
    EXPECT_EQ(Steps(), 3u);
}

// The depth rows: each accessory at k + position among the character's
// rows; add goes to the selected row, up and down swap with the
// neighbour, a drag takes a row anywhere, and positions follow.
TEST_F(DesignDocumentTest, AccessoryRowsFollowAddMovesAndDrags) {
    auto rows = [&] {
        std::vector<int32_t> out(DEPTH_ROWS_MAX);
        out.resize(static_cast<size_t>(DesignDoc_DepthRows(&doc, out.data())));
        return out;
    };
    const std::vector<int32_t> C(CHARA_PAINT_ORDER_ENTRIES, -1);
    ASSERT_TRUE(DesignDoc_SelectDepthRow(&doc, 2));
    ASSERT_TRUE(DesignDoc_AddAccessory(&doc));  // slot 0 at row 2
    EXPECT_EQ(doc.view.depthRow, 2);
    ASSERT_TRUE(DesignDoc_SelectDepthRow(&doc, -1));
    ASSERT_TRUE(DesignDoc_AddAccessory(&doc));  // slot 1 at the end
    EXPECT_EQ(doc.view.depthRow, 10);
    std::vector<int32_t> want = {-1, -1, 0, -1, -1, -1, -1, -1, -1, -1, 1};
    EXPECT_EQ(rows(), want);
    EXPECT_EQ(AccessorySet_At(DesignDoc_ShownDress(&doc)->accessorySet, 0)->position, 2);
    EXPECT_EQ(AccessorySet_At(DesignDoc_ShownDress(&doc)->accessorySet, 1)->position, 9);
    // The end accessory dragged to the top comes first.
    ASSERT_TRUE(DesignDoc_MoveDepthRow(&doc, 10, 0));
    want = {0, -1, -1, 1, -1, -1, -1, -1, -1, -1, -1};  // records in row order
    EXPECT_EQ(rows(), want);
    EXPECT_EQ(DesignDoc_RowAccessory(&doc, 0)->slot, 1);
    EXPECT_EQ(doc.view.depthRow, 0);
    // Down past a character row, then the two swapped by a move.
    ASSERT_TRUE(DesignDoc_MoveDepthRow(&doc, 0, 1));
    ASSERT_TRUE(DesignDoc_MoveDepthRow(&doc, 3, 1));
    EXPECT_EQ(DesignDoc_RowAccessory(&doc, 1)->slot, 0);
    EXPECT_EQ(DesignDoc_RowAccessory(&doc, 2)->slot, 1);
    // Deleting leaves no row selected; the slot freed is the next one used.
    ASSERT_TRUE(DesignDoc_SelectDepthRow(&doc, 1));
    ASSERT_TRUE(DesignDoc_DeleteAccessory(&doc));
    EXPECT_EQ(doc.view.depthRow, -1);
    ASSERT_TRUE(DesignDoc_AddAccessory(&doc));
    EXPECT_EQ(DesignDoc_RowAccessory(&doc, doc.view.depthRow)->slot, 0);
    // The rows a file's set gives are the ones the preview's paint order
    // gets (CharaModel_PlaceAccessories): the same rule.
    CharaModel m;
    DesignDoc_Model(&doc, &m, 1);
    LayerNode *root = Layer_New(LAYER_ID_ROOT, nullptr);
    DynArray *order = PaintOrder_Create();
    ASSERT_EQ(CharaModel_BuildTree(root, order), 1);
    EXPECT_EQ(CharaModel_PlaceAccessories(&m, root, order, nullptr, nullptr, nullptr), 2);
    std::vector<int32_t> r = rows();
    ASSERT_EQ(static_cast<int32_t>(r.size()), PtrArray_Count(order));
    for (size_t i = 0; i < r.size(); i++)
        EXPECT_EQ(DepthRow_Slot(static_cast<LayerNode *>(PtrArray_Get(order, static_cast<int32_t>(i)))) >= 0,
                  r[i] >= 0)
            << i;
    DynArray_Free(order);
    Layer_Free(root);
}

// A save is the clean state; a file that cannot be read leaves the document
// as it was; an opened design shows dress 0 with its set's row.
TEST_F(DesignDocumentTest, SaveAndOpenGoThroughTheDesignFile) {
    ThreeDresses();
    ASSERT_TRUE(DesignDoc_SetName(&doc, "hero"));
    EXPECT_TRUE(DesignDoc_IsModified(&doc));
    const std::string path = Path("hero.tav");
    ASSERT_TRUE(DesignDoc_Save(&doc, path.c_str()));
    EXPECT_FALSE(DesignDoc_IsModified(&doc));
    EXPECT_TRUE(DesignDoc_CanUndo(&doc)) << "a save keeps the history";
    const std::string saved = Bytes();
    EXPECT_EQ(Slurp(path).substr(DESIGN_HEADER_SIZE), saved);

    const std::string bad = Write("bad.tav", "TAV");
    EXPECT_EQ(DesignDoc_Open(&doc, bad.c_str()), 0);
    EXPECT_EQ(Bytes(), saved);
    EXPECT_EQ(doc.view.shownDress, 2);

    ASSERT_TRUE(DesignDoc_New(&doc, "C:\\out"));
    ASSERT_TRUE(DesignDoc_Open(&doc, path.c_str()));
    EXPECT_EQ(Bytes(), saved);
    EXPECT_EQ(doc.view.shownDress, 0);
    EXPECT_FALSE(DesignDoc_IsModified(&doc));
    EXPECT_FALSE(DesignDoc_CanUndo(&doc));
}

}  // namespace
