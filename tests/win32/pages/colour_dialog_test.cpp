// The colour dialog as a user drives it over the sample data (typing into
// the number boxes, clicking and dragging the sliders, arrow keys, several
// changes in a row, then Cancel or OK), and the preview against the
// character picture composed without a window.
#include "win32/shell/gui_fixture.h"

#include "model/character_picture.h"
#include "compose/layer_image.h"
#include "model/accessory_layers.h"
#include "model/catalogue.h"
#include "model/design_document.h"
#include "model/dress.h"
#include "win32/pages/dress_steps.h"
#include "win32/pages/canvas_diff.h"
#include "win32/pages/pages.h"
#include "panekit.h"
#include "resource.h"

#include <commctrl.h>
#include <string.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using gui::MainWindowTest;

namespace {

using canvas_diff::Canvas;
using canvas_diff::Changed;
using canvas_diff::Covered;

using ColourDialogTest = MainWindowTest;

// Items of the colour dialog: the sliders and number boxes of hue,
// luminance and saturation.
const int kSlider[3] = {1101, 1102, 1103};
const char kDialogCaption[] = "色の設定";

std::vector<uint8_t> Bytes(DIB dib) {
    const uint8_t *p = DIB_Pixels(dib);
    return std::vector<uint8_t>(p, p + DIB_Pitch(dib) * DIB_Height(dib));
}

std::set<std::pair<int, int>> CoveredBy(PreviewData *d, int32_t colorId) {
    std::set<std::pair<int, int>> all;
    LayerChain chains[CHARA_RECOLOURED_MAX];
    int n = CharaModel_RecolouredLayers(colorId, chains);
    for (int i = 0; i < n; i++) {
        std::set<std::pair<int, int>> c = Covered(LayerChain_Find(d->root, &chains[i]));
        all.insert(c.begin(), c.end());
    }
    return all;
}

// --- What a user does in the dialog ------------------------------------------

HlsColor Shown(HWND dlg) {
    HlsColor c;
    ColorDlg_GetColorHLS(dlg, &c.hue);
    return c;
}

// Clicks into a number box, selects its text and types the digits.
void TypeInto(HWND dlg, int channel, int value) { dress_steps::TypeColour(dlg, channel, value); }

// Presses an arrow key on a slider that has the focus, `times` times.
void Arrow(HWND dlg, int channel, WPARAM key, int times) {
    HWND slider = GetDlgItem(dlg, kSlider[channel]);
    SetFocus(slider);
    for (int i = 0; i < times; i++) {
        SendMessageA(slider, WM_KEYDOWN, key, 1);
        SendMessageA(slider, WM_KEYUP, key, 0xC0000001);
    }
}

// A click on a slider's channel away from its thumb (a page step).
void ClickSlider(HWND dlg, int channel, bool nearEnd) {
    HWND slider = GetDlgItem(dlg, kSlider[channel]);
    RECT r;
    GetClientRect(slider, &r);
    LPARAM at = MAKELPARAM(nearEnd ? r.right * 3 / 4 : r.right / 4, r.bottom / 2);
    SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(slider, WM_LBUTTONUP, 0, at);
}

// Drags a slider's thumb some way to the right.
void DragSlider(HWND dlg, int channel, int dx) {
    HWND slider = GetDlgItem(dlg, kSlider[channel]);
    RECT thumb = {0, 0, 0, 0};
    SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    int x = (thumb.left + thumb.right) / 2, y = (thumb.top + thumb.bottom) / 2;
    SendMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    for (int step = 1; step <= 4; step++)
        SendMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx * step / 4, y));
    SendMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y));
}

struct Way {
    const char *name;
    std::function<void(HWND dlg)> change;
};

const Way kWays[] = {
    {"typing the hue", [](HWND dlg) { TypeInto(dlg, 0, 85); }},
    {"typing the saturation", [](HWND dlg) { TypeInto(dlg, 2, 120); }},
    {"slider drag", [](HWND dlg) { DragSlider(dlg, 0, 40); }},
    {"slider click", [](HWND dlg) { ClickSlider(dlg, 1, false); }},
    {"arrow keys", [](HWND dlg) { Arrow(dlg, 0, VK_RIGHT, 12); }},
    {"several changes",
     [](HWND dlg) {
         TypeInto(dlg, 0, 170);
         Arrow(dlg, 1, VK_LEFT, 5);
         ClickSlider(dlg, 2, false);
         TypeInto(dlg, 1, 90);
     }},
};

struct Group {
    const char *name;
    int button;
    int32_t colorId;
    int tab;  // the page the button is on: 0 CHARA, 1 DRESS
};

// The accessory is the one the fixture adds in slot 0.
const Group kGroups[] = {
    {"eyebrows", IDC_CHARA_BROWCOLOR, LAYER_ID_BROWS, 0},
    {"eyes", IDC_CHARA_EYECOLOR, LAYER_ID_EYES, 0},
    {"mouth", IDC_CHARA_MOUTHCOLOR, LAYER_ID_MOUTH, 0},
    {"hair", IDC_CHARA_HAIRCOLOR, LAYER_ID_HAIR, 0},
    {"hair accessory", IDC_CHARA_ACCCOLOR, LAYER_ID_HAIR_ACCESSORY_COLOR, 0},
    {"dress", IDC_DRESS_COLOR, LAYER_ID_DRESS, 1},
    {"accessory", IDC_DRESS_ACCCOLOR, LAYER_ID_ACCESSORY_FIRST, 1},
};

HWND PageOf(const Group &g) { return g.tab ? g_app.dressPage : g_app.charaPage; }

const DressRecord *SelectedDress() {
    HWND list = GetDlgItem(g_app.dressPage, IDC_DRESS_LIST);
    LRESULT sel = SendMessageA(list, LB_GETCURSEL, 0, 0);
    return sel < 0 ? nullptr
                   : reinterpret_cast<const DressRecord *>(SendMessageA(list, LB_GETITEMDATA, sel, 0));
}

// Where each group keeps its colour: the CHARA store, the selected dress's
// record or the accessory's slot.
HlsColor Stored(const Group &g) {
    HlsColor c = {0, 0, 0};
    if (g.colorId == LAYER_ID_DRESS) {
        if (SelectedDress()) c = SelectedDress()->color;
    } else if (g.colorId >= LAYER_ID_ACCESSORY_FIRST && g.colorId <= LAYER_ID_ACCESSORY_LAST) {
        c = DesignDoc_SlotAccessory(g_app.doc, g.colorId - LAYER_ID_ACCESSORY_FIRST)->color;
    } else {
        ColorStore_Get(g_app.charaPage, g.colorId, &c);
    }
    return c;
}

// The first accessory of the catalogue that has a tinted picture.
int AccessoryWithPicture() {
    const DynArray *list = Catalogue_Get()->accessories;
    for (int i = 0; i < PtrArray_Count(list); i++) {
        const CatalogueEntry *e = static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
        if (e->path[0] && gui::FileExists(std::string(e->path) + "\\" + e->folder + "_a.png")) return i;
    }
    return -1;
}

struct DialogRun {
    bool ran = false;
    HlsColor started = {0, 0, 0}, shown = {0, 0, 0};
    std::vector<uint8_t> live;  // the canvas just before the button
};

class ColourDialogPath : public ColourDialogTest {
  protected:
    void SetUp() override {
        ColourDialogTest::SetUp();
        // The first hairstyle with an accessory, so every CHARA colour has
        // pixels to recolour and its button is enabled.
        const DynArray *hairs = Catalogue_Get()->hairs;
        for (int i = 0; i < PtrArray_Count(hairs); i++) {
            const CatalogueEntry *e = static_cast<const CatalogueEntry *>(PtrArray_Get(hairs, i));
            if (gui::FileExists(std::string(e->path) + "\\before\\" + e->folder + "_d.png")) {
                Choose(Chara(), IDC_CHARA_HAIR, i);
                break;
            }
        }
        ASSERT_TRUE(PumpUntilIdle());
        // An accessory with a picture in slot 0, above the selected top row.
        dress_steps::ShowTab(Main(), 1);
        dress_steps::ClickRow(dress_steps::Depth(), 0);
        Click(g_app.dressPage, IDC_DRESS_ACCADD);
        ASSERT_TRUE(PumpUntilIdle());
        int acc = AccessoryWithPicture();
        ASSERT_GE(acc, 0);
        Choose(g_app.dressPage, IDC_DRESS_ACCESSORY, acc);
        ASSERT_TRUE(PumpUntilIdle());
        dress_steps::ShowTab(Main(), 0);
    }

    // Opens a group's dialog with its button, lets `change` act in it, then
    // presses OK or Cancel with the mouse.
    DialogRun Run(const Group &g, const std::function<void(HWND)> &change, bool confirm) {
        DialogRun run;
        {
            gui::ModalDriver drive([&]() {
                HWND dlg = gui::FindThreadWindow(kDialogCaption);
                if (!dlg) return false;
                run.started = Shown(dlg);
                change(dlg);
                run.shown = Shown(dlg);
                run.live = Canvas(Data());
                HWND button = GetDlgItem(dlg, confirm ? IDOK : IDCANCEL);
                if (button && IsWindowEnabled(button)) {
                    SetFocus(button);
                    SendMessageA(button, BM_CLICK, 0, 0);
                    run.ran = true;
                }
                return true;
            });
            dress_steps::ShowTab(Main(), g.tab);
            Click(PageOf(g), g.button);
        }
        EXPECT_TRUE(run.ran);
        EXPECT_TRUE(PumpUntilIdle());
        return run;
    }
};

TEST_F(ColourDialogPath, CancelAndOkOverEveryGroupAndEveryWayOfChanging) {
    PreviewData *d = Data();
    for (size_t gi = 0; gi < sizeof kGroups / sizeof kGroups[0]; gi++) {
        const Group &g = kGroups[gi];
        const Group &other = kGroups[(gi + 1) % (sizeof kGroups / sizeof kGroups[0])];
        std::set<std::pair<int, int>> mine = CoveredBy(d, g.colorId), theirs = CoveredBy(d, other.colorId);
        ASSERT_FALSE(mine.empty()) << g.name << ": no picture to recolour";
        for (const Way &way : kWays) {
            for (bool confirm : {false, true}) {
                SCOPED_TRACE(std::string(g.name) + ", " + way.name + (confirm ? ", OK" : ", Cancel"));
                std::vector<uint8_t> before = Canvas(d);
                HlsColor start = Stored(g);

                DialogRun run = Run(g, way.change, confirm);
                ASSERT_TRUE(run.ran);
                EXPECT_EQ(memcmp(&run.started, &start, 3), 0) << "the dialog opens at the stored colour";
                ASSERT_NE(memcmp(&run.shown, &start, 3), 0) << "the user's change did not reach the dialog";
                // Live: the change is shown at once, on this group's pixels only.
                std::set<std::pair<int, int>> live = Changed(d, before, run.live);
                EXPECT_FALSE(live.empty());
                for (const auto &p : live) ASSERT_TRUE(mine.count(p)) << "live change outside the group";

                HlsColor stored = Stored(g);
                std::set<std::pair<int, int>> after = Changed(d, before, Canvas(d));
                if (!confirm) {
                    EXPECT_EQ(memcmp(&stored, &start, 3), 0) << "store not back at the start";
                    EXPECT_TRUE(after.empty()) << after.size() << " pixels not back after Cancel";
                } else {
                    EXPECT_EQ(memcmp(&stored, &run.shown, 3), 0) << "store not at the new colour";
                    EXPECT_EQ(Changed(d, run.live, Canvas(d)).size(), 0u) << "picture not at the new colour";
                    for (const auto &p : after)
                        ASSERT_TRUE(mine.count(p)) << "OK changed pixels outside the group";
                }
                // Now the next group: its change touches its own pixels only,
                // and this group's stored colour stays.
                std::vector<uint8_t> beforeOther = Canvas(d);
                HlsColor mineNow = Stored(g);
                DialogRun next = Run(
                    other, [](HWND dlg) { TypeInto(dlg, 0, 200); }, true);
                ASSERT_TRUE(next.ran);
                std::set<std::pair<int, int>> changed = Changed(d, beforeOther, Canvas(d));
                for (const auto &p : changed)
                    ASSERT_TRUE(theirs.count(p)) << other.name << " changed pixels outside its layers";
                HlsColor mineAfter = Stored(g);
                EXPECT_EQ(memcmp(&mineAfter, &mineNow, 3), 0);
                // Back to the default for the next round, through the dialog.
                Run(
                    other,
                    [](HWND dlg) {
                        TypeInto(dlg, 0, 0);
                        TypeInto(dlg, 1, 128);
                        TypeInto(dlg, 2, 255);
                    },
                    true);
            }
        }
    }
}

// The preview's canvas equals the picture composed without a window from the
// page's model, byte for byte, over a walk through several choices.
TEST_F(ColourDialogTest, PreviewEqualsTheComposedCharacterPicture) {
    PreviewData *d = Data();
    const Catalogue *cat = Catalogue_Get();
    ASSERT_GE(PtrArray_Count(cat->hairs), 3);
    const struct {
        const char *what;
        std::function<void()> step;
    } steps[] = {
        {"the new design", [] {}},
        {"another hairstyle", [&] { Choose(Chara(), IDC_CHARA_HAIR, 1); }},
        {"a third hairstyle", [&] { Choose(Chara(), IDC_CHARA_HAIR, 2); }},
        {"back hair on its own",
         [&] {
             Click(Chara(), IDC_CHARA_SEPARATEBACK);
             Choose(Chara(), IDC_CHARA_BACKHAIR, 0);
         }},
        {"a recoloured eye group",
         [&] {
             gui::ModalDriver drive([]() {
                 HWND dlg = gui::FindThreadWindow(kDialogCaption);
                 if (!dlg) return false;
                 TypeInto(dlg, 0, 150);
                 TypeInto(dlg, 2, 90);
                 SendMessageA(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
                 return true;
             });
             Click(Chara(), IDC_CHARA_EYECOLOR);
         }},
        {"another expression", [&] { Choose(Chara(), IDC_CHARA_EXPRESSION, 3); }},
        {"back hair following again", [&] { Click(Chara(), IDC_CHARA_SEPARATEBACK); }},
        {"a second expression", [&] { Choose(Chara(), IDC_CHARA_EXPRESSION, 6); }},
        {"an accessory above the selected row",
         [&] {
             dress_steps::ShowTab(Main(), 1);
             dress_steps::ClickRow(dress_steps::Depth(), dress_steps::FindRow(LAYER_ID_DRESS));
             Click(g_app.dressPage, IDC_DRESS_ACCADD);
             ASSERT_TRUE(PumpUntilIdle());
             Choose(g_app.dressPage, IDC_DRESS_ACCESSORY, AccessoryWithPicture());
         }},
        // While keys move it the preview composes from its drag caches,
        // which blend edges in another order; the next load composes the
        // whole paint order again, the moved accessory included.
        {"the accessory moved with the arrow keys, then another dress kind",
         [&] {
             SetFocus(Preview());
             for (WPARAM key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RIGHT}) {
                 SendMessageA(Preview(), WM_KEYDOWN, key, 1);
                 ASSERT_TRUE(PumpUntilIdle());
             }
             Choose(g_app.dressPage, IDC_DRESS_KIND, 1);
         }},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        s.step();
        ASSERT_TRUE(PumpUntilIdle());
        CharacterPicture pic;
        CharaModel worn = *CharaPage_Model(Chara());
        DressPage_WearShown(g_app.dressPage, &worn);
        ASSERT_NE(worn.dress, nullptr);
        ASSERT_EQ(CharacterPicture_Compose(&worn, nullptr, nullptr, &pic), 1);
        EXPECT_EQ(DIB_Width(pic.canvas), DIB_Width(d->canvas));
        EXPECT_EQ(DIB_Height(pic.canvas), DIB_Height(d->canvas));
        EXPECT_TRUE(Bytes(pic.canvas) == Canvas(d)) << "the preview differs from the composed picture";
        // The 32-bit picture covers the same pixels: where it is transparent,
        // the canvas shows its green, and some pixels are covered.
        ASSERT_EQ(DIB_Bits(pic.picture), 32);
        const uint8_t *px = DIB_Pixels(pic.picture), *cv = DIB_Pixels(d->canvas);
        int clear = 0, wrong = 0, w = DIB_Width(pic.picture), h = DIB_Height(pic.picture);
        for (int row = 0; row < h; row++)
            for (int x = 0; x < w; x++) {
                const uint8_t *p = px + row * DIB_Pitch(pic.picture) + x * 4;
                const uint8_t *c = cv + row * DIB_Pitch(d->canvas) + x * 3;
                if (p[3] != 0) continue;
                clear++;
                wrong += p[0] || p[1] || p[2] || c[0] != 0 || c[1] != 255 || c[2] != 0;
            }
        EXPECT_GT(clear, 0);
        EXPECT_LT(clear, w * h);
        EXPECT_EQ(wrong, 0);
        CharacterPicture_Free(&pic);
    }
}

}  // namespace
