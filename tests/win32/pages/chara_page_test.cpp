// The CHARA page over the generated sample data: its boxes, the character
// tree, the pictures each choice loads, the expression chain, the colours
// and the hair-accessory button.
#include "win32/shell/gui_fixture.h"

#include "compose/layer_image.h"
#include "model/catalogue.h"
#include "win32/pages/canvas_diff.h"
#include "win32/pages/pages.h"
#include "resource.h"

#include <string.h>

#include <set>
#include <string>
#include <vector>

using gui::MainWindowTest;

namespace {

using canvas_diff::Canvas;
using canvas_diff::Changed;
using canvas_diff::Covered;

using CharaPageTest = MainWindowTest;

// Walks down from the root by layer ids, so {2005, 2016, 2019} is layer 2019 below 2016 below
// 2005. Once an id is not found the result stays null, and an empty list gives the root. The same
// id can occur below several parents, which is why the full way is needed.
LayerNode *Chain(PreviewData *d, std::initializer_list<int32_t> ids) {
    LayerNode *n = d->root;
    for (int32_t id : ids) n = n ? Layer_FindChild(n, id) : nullptr;
    return n;
}

// The catalogue's own entry, not a copy, so tests can compare its address.
const CatalogueEntry *EntryAt(const DynArray *list, int i) {
    return static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
}

// True when the layer holds a copy of exactly the picture in the file.
bool HoldsFile(LayerNode *layer, const std::string &path) {
    // The layer's picture is only looked at and stays with the layer. The one read from the file
    // belongs to this function and is deleted below.
    DIB have = Slot_GetImage(layer);
    DIB file = DIB_CreateFromFile(path.c_str());
    // Sizes, depth and pitch are compared before the pixels, so the memcmp at the end stays inside
    // both pictures.
    bool same = have && file && DIB_Width(have) == DIB_Width(file) && DIB_Height(have) == DIB_Height(file) &&
                DIB_Bits(have) == DIB_Bits(file) && DIB_Pitch(have) == DIB_Pitch(file) &&
                memcmp(DIB_Pixels(have), DIB_Pixels(file), DIB_Pitch(file) * DIB_Height(file)) == 0;
    DIB_Delete_(file);
    return same;
}

// For a recoloured layer: a grey+alpha picture of the file's size.
bool HoldsRecolourable(LayerNode *layer, const std::string &path) {
    // The layer keeps 16 bits per pixel and a palette for its colour, so its pixels are not
    // compared with the file's. Depth, palette and size have to do.
    DIB have = Slot_GetImage(layer);
    DIB file = DIB_CreateFromFile(path.c_str());
    bool same = have && file && DIB_Bits(have) == 16 && layer->slot->palette &&
                DIB_Width(have) == DIB_Width(file) && DIB_Height(have) == DIB_Height(file);
    DIB_Delete_(file);
    return same;
}

std::string Join(const CatalogueEntry *e, const std::string &rest) {
    return std::string(e->path) + "\\" + rest;
}

// The selected index, or -1 when the box has no selection.
int Sel(HWND page, int id) { return static_cast<int>(SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0)); }

// Drives the open colour dialog: sets hue, luminance and saturation through
// its edit boxes, then presses OK or Cancel.
struct ColourScript {
    // Typed into the dialog's three edit boxes in this order.
    int hue, luminance, saturation;
    bool confirm;
    // A negative moveToX leaves the dialog where it opened.
    int moveToX = -1, moveToY = -1;  // move the dialog before it closes
    // Set only once the button has been pressed. The tests assert it, because the driver also
    // finishes when an edit box or the button cannot be used.
    bool ran = false;
    // The dialog's place on the screen before the script moves it.
    RECT openedAt = {0, 0, 0, 0};
};

// The driver holds a reference to the script, so the script must outlive it. The tests give each
// driver its own block, so it is gone before the next dialog is opened.
gui::ModalDriver DriveColourDialog(ColourScript &s) {
    return gui::ModalDriver([&s]() {
        HWND dlg = gui::FindThreadWindow("色の設定");
        if (!dlg) return false;
        GetWindowRect(dlg, &s.openedAt);
        const int values[3] = {s.hue, s.luminance, s.saturation};
        for (int i = 0; i < 3; i++) {
            // The edit boxes have the ids 1111, 1112 and 1113 for hue, luminance and saturation.
            HWND edit = GetDlgItem(dlg, 1111 + i);
            // Gives up and leaves ran false, so that the test fails on its assertion.
            if (!edit || !IsWindowEnabled(edit)) return true;
            // Setting the text makes the edit box notify the dialog as typing would, so each value
            // takes effect before the next is entered.
            SetWindowTextA(edit, std::to_string(values[i]).c_str());
        }
        // Moved before the button is pressed, so that the place it closes at is the new one.
        if (s.moveToX >= 0) Wnd_MoveTo(dlg, s.moveToX, s.moveToY, TRUE);
        HWND button = GetDlgItem(dlg, s.confirm ? IDOK : IDCANCEL);
        if (button && IsWindowEnabled(button)) {
            SendMessageA(button, BM_CLICK, 0, 0);
            s.ran = true;
        }
        return true;
    });
}

}  // namespace

// Each box must list its catalogue array in order and carry the entries themselves as item data,
// so a selection leads straight to its entry. The back hair box lists the same hairs as the front
// one.
TEST_F(CharaPageTest, BoxesHoldTheCatalogueInOrder) {
    const Catalogue *cat = Catalogue_Get();
    const struct {
        int id;
        const DynArray *list;
    } boxes[] = {
        {IDC_CHARA_BROW, cat->brows},
        {IDC_CHARA_EYE, cat->eyes},
        {IDC_CHARA_CHEEK, cat->cheeks},
        {IDC_CHARA_MOUTH, cat->mouths},
        {IDC_CHARA_HAIR, cat->hairs},
        {IDC_CHARA_BACKHAIR, cat->hairs},
        {IDC_CHARA_EXPRESSION, cat->expressions},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.id);
        HWND combo = GetDlgItem(Chara(), b.id);
        int n = PtrArray_Count(b.list);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_GT(n, 0);
        ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), n);
        for (int i = 0; i < n; i++) {
            char text[256];
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            EXPECT_STREQ(text, EntryAt(b.list, i)->name);
            EXPECT_EQ(reinterpret_cast<const CatalogueEntry *>(SendMessageA(combo, CB_GETITEMDATA, i, 0)),
                      EntryAt(b.list, i));
        }
        EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    }
    EXPECT_EQ(PtrArray_Count(cat->expressions), 8);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(Chara(), IDC_CHARA_CHEEK)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(Chara(), IDC_CHARA_COLORSTORE)));
    // The back hair follows the front until the separate box is checked, so its own box starts
    // disabled.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Chara(), IDC_CHARA_BACKHAIR)));
    EXPECT_TRUE(IsDlgButtonChecked(Chara(), IDC_CHARA_DEFAULTHAIRCOLOR));
    EXPECT_FALSE(IsDlgButtonChecked(Chara(), IDC_CHARA_SEPARATEBACK));
}

// The page builds the preview's tree and paint order through the model: the
// same tree, layer for layer, as the model builds on its own (the model's
// test checks that tree's shape and names).
void ExpectSameTree(const LayerNode *a, const LayerNode *b) {
    // A failed ASSERT returns only from this level of the recursion. The callers above go on with
    // the remaining children.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->id, b->id);
    // A missing name and an empty one count as equal.
    EXPECT_STREQ(a->name ? a->name : "", b->name ? b->name : "");
    // The counts must agree before the loop, because it uses the indexes of a for both lists.
    ASSERT_EQ(PtrArray_Count(a->children), PtrArray_Count(b->children)) << a->id;
    for (int32_t i = 0; i < PtrArray_Count(a->children); i++)
        ExpectSameTree(static_cast<const LayerNode *>(PtrArray_Get(a->children, i)),
                       static_cast<const LayerNode *>(PtrArray_Get(b->children, i)));
}

// Builds a second tree and paint order directly from the model and compares them with what the
// page made for the preview.
TEST_F(CharaPageTest, BuildsTheModelsTreeAndPaintOrder) {
    PreviewData *d = Data();
    LayerNode *root = Layer_New(LAYER_ID_ROOT, nullptr);
    DynArray *order = PaintOrder_Create();
    ASSERT_EQ(CharaModel_BuildTree(root, order), 1);
    ExpectSameTree(d->root, root);
    ASSERT_EQ(PtrArray_Count(d->paintOrder), PtrArray_Count(order));
    for (int32_t i = 0; i < PtrArray_Count(order); i++) {
        const LayerNode *mine = static_cast<const LayerNode *>(PtrArray_Get(d->paintOrder, i));
        const LayerNode *model = static_cast<const LayerNode *>(PtrArray_Get(order, i));
        ASSERT_TRUE(mine && model);
        EXPECT_EQ(mine->id, model->id) << i;
        // The id alone does not identify a layer, since 2019 for example occurs below the brows
        // and the eyes. The parent's id is compared as well, with -1 for a layer that has none.
        EXPECT_EQ(mine->parent ? mine->parent->id : -1, model->parent ? model->parent->id : -1) << i;
    }
    // The order lists layers of the tree, so it is let go before the tree is freed.
    DynArray_Free(order);
    Layer_Free(root);
    EXPECT_TRUE(GetWindowLongA(Preview(), GWL_STYLE) & WS_VSCROLL);
    // The new design's first dress brings its own body picture.
    EXPECT_TRUE(HoldsFile(Chain(d, {2001}), Join(EntryAt(Catalogue_Get()->dresses, 0), "sotai.png")));
}

// The hidden list box 1020 mirrors the model's colour store: one item per
// group, named as the model names it, pointing at the model's entry; what the
// page stores is what its model holds (the model's test checks the rules).
TEST_F(CharaPageTest, ColourStoreListMirrorsTheModel) {
    HWND store = GetDlgItem(Chara(), IDC_CHARA_COLORSTORE);
    CharaModel *model = CharaPage_Model(Chara());
    ASSERT_TRUE(model != nullptr);
    ASSERT_EQ(SendMessageA(store, LB_GETCOUNT, 0, 0), CHARA_COLOR_GROUPS);
    for (int i = 0; i < CHARA_COLOR_GROUPS; i++) {
        char text[64];
        SendMessageA(store, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, kCharaColorGroups[i].name);
        // The item must point at the model's own colour, not at a copy, so that a change made
        // through the page is seen by both.
        EXPECT_EQ(SendMessageA(store, LB_GETITEMDATA, i, 0), reinterpret_cast<LRESULT>(&model->colors[i]));
    }
    const HlsColor green = {85, 100, 200};
    ColorStore_Set(Chara(), LAYER_ID_EYES, &green);
    // Starts with values unlike the stored colour, so a call that wrote nothing would be noticed.
    HlsColor got = {1, 2, 3};
    CharaModel_GetColor(model, LAYER_ID_EYES, &got);
    // The three bytes are hue, luminance and saturation.
    EXPECT_EQ(memcmp(&got, &green, 3), 0);
    // The dress layer has no colour of its own in the store: setting one has no effect, and
    // reading it gives the default colour.
    ColorStore_Set(Chara(), LAYER_ID_DRESS, &green);
    ColorStore_Get(Chara(), LAYER_ID_DRESS, &got);
    EXPECT_EQ(memcmp(&got, &kHlsDefaultColor, 3), 0);
}

// Goes through front and back hair for two styles, then separates the back hair and joins it
// again, counting load runs to see that only a real difference loads pictures.
TEST_F(CharaPageTest, HairstyleLoadsFrontAndBackHair) {
    const DynArray *hairs = Catalogue_Get()->hairs;
    ASSERT_GE(PtrArray_Count(hairs), 2);
    PreviewData *d = Data();
    // Style 0 is selected at the start, so 1 comes first to make both choices a change. The loop
    // ends on 0, which the second half of the test takes as the front hair.
    for (int i : {1, 0}) {
        const CatalogueEntry *e = EntryAt(hairs, i);
        SCOPED_TRACE(e->folder);
        Choose(Chara(), IDC_CHARA_HAIR, i);
        ASSERT_TRUE(PumpUntilIdle());
        // The disabled back hair box still moves along with the front one.
        EXPECT_EQ(Sel(Chara(), IDC_CHARA_BACKHAIR), i);
        for (const char *half : {"before", "after"}) {
            // The "before" pictures belong to layer 2016 and the "after" pictures to 2017. Below
            // either, "_h" goes to 2018, "_b" to 2021 and the recoloured "_a" to 2019.
            int32_t id = strcmp(half, "before") == 0 ? 2016 : 2017;
            std::string base = Join(e, std::string(half) + "\\" + e->folder);
            EXPECT_TRUE(HoldsFile(Chain(d, {2005, id, 2018}), base + "_h.png")) << half;
            EXPECT_TRUE(HoldsFile(Chain(d, {2005, id, 2021}), base + "_b.png")) << half;
            EXPECT_TRUE(HoldsRecolourable(Chain(d, {2005, id, 2019}), base + "_a.png")) << half;
            // With the default hair colour in use, the style's default colour.
            EXPECT_EQ(memcmp(&Chain(d, {2005, id, 2019})->slot->color, &e->color, 3), 0) << half;
        }
        // The store must take over the style's colour too, not only the layers.
        HlsColor stored;
        ColorStore_Get(Chara(), 2005, &stored);
        EXPECT_EQ(memcmp(&stored, &e->color, 3), 0);
    }

    // A separate back hair leaves the front alone; unchecking makes it follow.
    Click(Chara(), IDC_CHARA_SEPARATEBACK);
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(Chara(), IDC_CHARA_BACKHAIR)));
    Choose(Chara(), IDC_CHARA_BACKHAIR, 1);
    ASSERT_TRUE(PumpUntilIdle());
    const CatalogueEntry *front = EntryAt(hairs, 0), *back = EntryAt(hairs, 1);
    EXPECT_TRUE(HoldsFile(Chain(d, {2005, 2016, 2021}),
                          Join(front, std::string("before\\") + front->folder + "_b.png")));
    EXPECT_TRUE(HoldsFile(Chain(d, {2005, 2017, 2021}),
                          Join(back, std::string("after\\") + back->folder + "_b.png")));
    // Cleared here so that the count below covers only what unchecking the box loads.
    ClearNotifications();
    Click(Chara(), IDC_CHARA_SEPARATEBACK);
    ASSERT_TRUE(PumpUntilIdle());
    // The back hair's selection goes from 1 back to the front's 0, and as the two differed, its
    // pictures are loaded in exactly one run.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Chara(), IDC_CHARA_BACKHAIR)));
    EXPECT_EQ(Sel(Chara(), IDC_CHARA_BACKHAIR), 0);
    EXPECT_TRUE(HoldsFile(Chain(d, {2005, 2017, 2021}),
                          Join(front, std::string("after\\") + front->folder + "_b.png")));
    EXPECT_EQ(CountNotifications(IDC_PREVIEW, FLN_LOADSTART), 1);
    // Unchecking while both are equal loads nothing.
    Click(Chara(), IDC_CHARA_SEPARATEBACK);
    // Checking the box came before this, so only the unchecking is counted. Both boxes stand at 0
    // by now.
    ClearNotifications();
    Click(Chara(), IDC_CHARA_SEPARATEBACK);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(CountNotifications(IDC_PREVIEW, FLN_LOADSTART), 0);
}

TEST_F(CharaPageTest, ExpressionReloadsCheeksBrowsEyesAndMouthInOneRun) {
    const Catalogue *cat = Catalogue_Get();
    PreviewData *d = Data();
    // Neither value is the expression 0 the page starts with, so each choice is a change. The eye
    // style check after the loop relies on 1 being the last.
    for (int x : {4, 1}) {
        const CatalogueEntry *expr = EntryAt(cat->expressions, x);
        SCOPED_TRACE(expr->folder);
        ClearNotifications();
        Choose(Chara(), IDC_CHARA_EXPRESSION, x);
        ASSERT_TRUE(PumpUntilIdle());
        // One run for all four parts. A run for each part would count four here.
        EXPECT_EQ(CountNotifications(IDC_PREVIEW, FLN_LOADSTART), 1);
        // Nine pictures: one for the cheeks, two for the brows and three each for the eyes and the
        // mouth.
        EXPECT_EQ(CountNotifications(IDC_PREVIEW, FLN_LOADITEM), 1 + 2 + 3 + 3);
        std::string f = expr->folder;
        EXPECT_TRUE(HoldsFile(Chain(d, {2008}), Join(EntryAt(cat->cheeks, 0), f + "_b.png")));
        EXPECT_TRUE(HoldsRecolourable(Chain(d, {2002, 2019}), Join(EntryAt(cat->brows, 0), f + "_a.png")));
        EXPECT_TRUE(HoldsFile(Chain(d, {2002, 2022}), Join(EntryAt(cat->brows, 0), f + "_b.png")));
        EXPECT_TRUE(HoldsRecolourable(Chain(d, {2003, 2019}), Join(EntryAt(cat->eyes, 0), f + "_a.png")));
        EXPECT_TRUE(HoldsFile(Chain(d, {2003, 2021}), Join(EntryAt(cat->eyes, 0), f + "_b.png")));
        EXPECT_TRUE(HoldsFile(Chain(d, {2003, 2018}), Join(EntryAt(cat->eyes, 0), f + "_h.png")));
        EXPECT_TRUE(HoldsFile(Chain(d, {2004, 2021}), Join(EntryAt(cat->mouths, 0), f + "_b.png")));
        EXPECT_TRUE(HoldsFile(Chain(d, {2004, 2018}), Join(EntryAt(cat->mouths, 0), f + "_h.png")));
    }
    // Another eye style follows the expression too.
    if (PtrArray_Count(cat->eyes) > 1) {
        Choose(Chara(), IDC_CHARA_EYE, 1);
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_TRUE(HoldsFile(
            Chain(d, {2003, 2021}),
            Join(EntryAt(cat->eyes, 1), std::string(EntryAt(cat->expressions, 1)->folder) + "_b.png")));
    }
}

// For each colour button the dialog is cancelled once and confirmed once with the same values.
// Cancelling must leave the canvas as it was, and confirming may change only points that the
// group's own layers cover.
TEST_F(CharaPageTest, ColourChangeRecoloursOnlyTheLayersOfItsGroup) {
    PreviewData *d = Data();
    const struct {
        int button;
        int32_t colorId;
        std::vector<std::vector<int32_t>> layers;  // recoloured
    } cases[] = {
        {IDC_CHARA_EYECOLOR, 2003, {{2003, 2019}}},
        {IDC_CHARA_BROWCOLOR, 2002, {{2002, 2019}}},
        {IDC_CHARA_MOUTHCOLOR, 2004, {{2004, 2019}}},
        {IDC_CHARA_HAIRCOLOR, 2005, {{2005, 2016, 2019}, {2005, 2017, 2019}}},
        {IDC_CHARA_ACCCOLOR, 2009, {{2005, 2016, 2007}, {2005, 2017, 2007}}},
    };
    // The first hairstyle with an accessory, so its colour button is enabled.
    const DynArray *hairs = Catalogue_Get()->hairs;
    // Looks for an accessory picture in the "before" folder. The search stops at the first hit,
    // and the pictures are waited for after the loop.
    for (int i = 0; i < PtrArray_Count(hairs); i++) {
        const CatalogueEntry *e = EntryAt(hairs, i);
        if (gui::FileExists(Join(e, std::string("before\\") + e->folder + "_d.png"))) {
            Choose(Chara(), IDC_CHARA_HAIR, i);
            break;
        }
    }
    ASSERT_TRUE(PumpUntilIdle());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.colorId);
        // Taken anew for each case, because the colours confirmed in earlier cases stay on the
        // canvas.
        std::vector<uint8_t> before = Canvas(d);
        HlsColor start;
        ColorStore_Get(Chara(), c.colorId, &start);

        // The union of the opaque pixels of all layers in the group, so for the hair both the
        // front and the back half count.
        std::set<std::pair<int, int>> allowed;
        for (const auto &chain : c.layers) {
            LayerNode *n = d->root;
            for (int32_t id : chain) n = Layer_FindChild(n, id);
            ASSERT_TRUE(n != nullptr);
            std::set<std::pair<int, int>> cov = Covered(n);
            allowed.insert(cov.begin(), cov.end());
        }
        // With nothing covered there would be no change to see, and the checks below would say
        // nothing about the button.
        ASSERT_FALSE(allowed.empty()) << "no picture to recolour";
        // Cancel: every change is shown at once, and the starting colour
        // comes back with the last one.
        ColourScript cancel = {85, 90, 200, false};
        {
            gui::ModalDriver drive = DriveColourDialog(cancel);
            Click(Chara(), c.button);
        }
        ASSERT_TRUE(cancel.ran);
        // The canvas is compared only after the pending messages have been handled, so that it
        // shows the final colour.
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_TRUE(Changed(d, before, Canvas(d)).empty());
        HlsColor now;
        ColorStore_Get(Chara(), c.colorId, &now);
        EXPECT_EQ(memcmp(&now, &start, 3), 0);

        ColourScript ok = {85, 90, 200, true};
        {
            gui::ModalDriver drive = DriveColourDialog(ok);
            Click(Chara(), c.button);
        }
        ASSERT_TRUE(ok.ran);
        ASSERT_TRUE(PumpUntilIdle());
        std::set<std::pair<int, int>> changed = Changed(d, before, Canvas(d));
        EXPECT_FALSE(changed.empty());
        int outside = 0;
        // Each comparison adds 1 for a changed point that no layer of the group covers.
        for (const auto &p : changed) outside += allowed.count(p) == 0;
        EXPECT_EQ(outside, 0) << "pixels changed outside the recoloured layers";
        ColorStore_Get(Chara(), c.colorId, &now);
        // The values must come back exactly as typed, without being rounded on the way through the
        // dialog.
        EXPECT_EQ(now.hue, 85);
        EXPECT_EQ(now.luminance, 90);
        EXPECT_EQ(now.saturation, 200);
        for (const auto &chain : c.layers) {
            LayerNode *n = d->root;
            for (int32_t id : chain) n = Layer_FindChild(n, id);
            // A layer without a palette holds no picture to recolour, as when a style has an
            // accessory in only one half, so its colour is not checked.
            if (n->slot->palette) {
                EXPECT_EQ(memcmp(&n->slot->color, &now, 3), 0);
            }
        }
    }
    // Confirming a hair colour gives up the hairstyle's default colour.
    EXPECT_FALSE(IsDlgButtonChecked(Chara(), IDC_CHARA_DEFAULTHAIRCOLOR));
}

// The place is shared by all the colour buttons: the eye dialog is moved to (40, 50) and
// confirmed, and the one opened for the mouth must start there.
TEST_F(CharaPageTest, ColourDialogOpensWhereTheLastOneClosed) {
    ColourScript first = {10, 128, 255, true};
    first.moveToX = 40;
    first.moveToY = 50;
    {
        gui::ModalDriver drive = DriveColourDialog(first);
        Click(Chara(), IDC_CHARA_EYECOLOR);
    }
    ASSERT_TRUE(first.ran);
    ASSERT_TRUE(PumpUntilIdle());
    ColourScript second = {20, 128, 255, false};
    {
        gui::ModalDriver drive = DriveColourDialog(second);
        Click(Chara(), IDC_CHARA_MOUTHCOLOR);
    }
    ASSERT_TRUE(second.ran);
    // openedAt is read before the script does anything to the dialog, so this is where the page
    // put it.
    EXPECT_EQ(second.openedAt.left, 40);
    EXPECT_EQ(second.openedAt.top, 50);
    EXPECT_EQ(g_app.colorDlgPlaced, 1);
}

TEST_F(CharaPageTest, DefaultHairColourFollowsEveryHairstyle) {
    const DynArray *hairs = Catalogue_Get()->hairs;
    ASSERT_GE(PtrArray_Count(hairs), 2);
    PreviewData *d = Data();
    // The back hair chosen on its own takes the new default colour as well.
    Click(Chara(), IDC_CHARA_SEPARATEBACK);
    Choose(Chara(), IDC_CHARA_HAIR, 1);
    ASSERT_TRUE(PumpUntilIdle());
    // The separated back hair keeps its own style 0, so from here on its picture comes from one
    // style and its colour from the other.
    EXPECT_EQ(Sel(Chara(), IDC_CHARA_BACKHAIR), 0);
    const HlsColor &want = EntryAt(hairs, 1)->color;
    EXPECT_EQ(memcmp(&Chain(d, {2005, 2016, 2019})->slot->color, &want, 3), 0);
    EXPECT_EQ(memcmp(&Chain(d, {2005, 2017, 2019})->slot->color, &want, 3), 0);

    // Without the default, the stored colour stays.
    Click(Chara(), IDC_CHARA_DEFAULTHAIRCOLOR);
    ASSERT_FALSE(IsDlgButtonChecked(Chara(), IDC_CHARA_DEFAULTHAIRCOLOR));
    const HlsColor custom = {200, 60, 30};
    // This sets the stored colour. The front hair layer is checked only after the next hairstyle
    // has been loaded, which must use this colour and not that style's own.
    ColorStore_Set(Chara(), 2005, &custom);
    Choose(Chara(), IDC_CHARA_HAIR, 0);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(memcmp(&Chain(d, {2005, 2016, 2019})->slot->color, &custom, 3), 0);
    // Checking it again applies the style's default at once.
    Click(Chara(), IDC_CHARA_DEFAULTHAIRCOLOR);
    ASSERT_TRUE(PumpUntilIdle());
    // No new hairstyle is chosen here, so the checkbox alone must bring the colour back.
    EXPECT_EQ(memcmp(&Chain(d, {2005, 2016, 2019})->slot->color, &EntryAt(hairs, 0)->color, 3), 0);
}

// Chooses every hairstyle in turn and takes the accessory files on disk as the measure for both
// the button and the layer.
TEST_F(CharaPageTest, HairAccessoryButtonFollowsTheHairstyle) {
    const DynArray *hairs = Catalogue_Get()->hairs;
    int with = 0, without = 0;
    for (int i = 0; i < PtrArray_Count(hairs); i++) {
        const CatalogueEntry *e = EntryAt(hairs, i);
        SCOPED_TRACE(e->folder);
        Choose(Chara(), IDC_CHARA_HAIR, i);
        ASSERT_TRUE(PumpUntilIdle());
        // An accessory in either half is enough to enable the button, since one colour serves
        // both.
        bool has = gui::FileExists(Join(e, std::string("before\\") + e->folder + "_d.png")) ||
                   gui::FileExists(Join(e, std::string("after\\") + e->folder + "_d.png"));
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(Chara(), IDC_CHARA_ACCCOLOR)) != 0, has);
        // The front layer is checked against its own file alone. A style with only an "after"
        // accessory enables the button and still leaves this layer empty.
        EXPECT_EQ(Slot_GetImage(Chain(Data(), {2005, 2016, 2007})) != nullptr,
                  gui::FileExists(Join(e, std::string("before\\") + e->folder + "_d.png")));
        (has ? with : without)++;
    }
    // Both kinds must occur in the sample data, or the loop would have tested the button in just
    // one state.
    EXPECT_GT(with, 0) << "the sample data should hold a hairstyle with an accessory";
    EXPECT_GT(without, 0) << "and one without";
}
