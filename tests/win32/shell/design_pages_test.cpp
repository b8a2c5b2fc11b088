// The design on the pages as a user meets it through the ﾌｧｲﾙ menu: the
// exact file a new design is saved as, which headers and damaged files an
// open refuses (leaving the design on the pages as it was), a part whose
// folder has gone, and a wardrobe of three dresses put back on the DRESS
// page.
#include "win32/shell/gui_fixture.h"

#include "win32/pages/pages.h"

#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"
#include "model/design_document.h"
#include "model/dress.h"
#include "model/record_io.h"
#include "resource.h"

#include <stdlib.h>

#include <string>
#include <vector>

using gui::MainWindowTest;
using gui::ReadBytes;
using gui::WriteBytes;

namespace {

const char kOpenFailed[] = "ﾌｧｲﾙが開けません。";

std::string Int32(int32_t v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; i++) b[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return b;
}

std::string Text(const char *s) {
    return Int32(static_cast<int32_t>(strlen(s) + 1)) + s + std::string(1, '\0');
}

std::string Hls(const HlsColor &c) {
    return std::string{static_cast<char>(c.hue), static_cast<char>(c.luminance),
                       static_cast<char>(c.saturation)};
}

const CatalogueEntry *Entry(const DynArray *list, int i) {
    return static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
}

// The bytes the dress writer gives a record.
std::string DressBytes(const DressRecord *dress) {
    std::string bytes;
    ByteStream out = Stream_ToMemory(&bytes);
    Dress_Write(dress, &out);
    return bytes;
}

class DesignPagesTest : public MainWindowTest {
  protected:
    void TearDown() override {
        gui::StopAnsweringFileDialogs();
        MainWindowTest::TearDown();
    }
    HWND Dress() const { return g_app.dressPage; }
    HWND Save() const { return g_app.savePage; }
    std::string Name() const { return gui::WindowText(GetDlgItem(Chara(), IDC_CHARA_NAME)); }
    int Sel(HWND page, int id) const {
        return static_cast<int>(SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0));
    }

    // Open through the menu as the user does, answering the dialog with path
    // (and No to a question about unsaved changes); true when no open failure
    // was shown.
    bool Open(const std::string &path) {
        messageBoxes.clear();
        messageBoxAnswer = IDNO;
        gui::AnswerFileDialogs(path.c_str());
        Command(IDM_OPEN);
        EXPECT_TRUE(PumpUntilIdle());
        for (const auto &m : messageBoxes)
            if (m.text == kOpenFailed) return false;
        return true;
    }
    void SaveAs(const std::string &path) {
        gui::AnswerFileDialogs(path.c_str());
        Command(IDM_SAVEAS);
        ASSERT_TRUE(PumpUntilIdle());
    }
};

// A new design saved at once: the header, "NEW", the SAVE page's folder and
// target, item 0 of every list with the default colours, except that the
// hair takes the first hairstyle's default colour (a new design uses it),
// the back hair following the front hair, and one default dress in the
// first dress kind's colour.
TEST_F(DesignPagesTest, NewDesignIsSavedByteForByte) {
    const Catalogue *cat = Catalogue_Get();
    ASSERT_GT(PtrArray_Count(cat->hairs), 0);
    const std::string path = workFolder + "\\new.tav";
    SaveAs(path);
    ASSERT_TRUE(messageBoxes.empty());

    const HlsColor def = kHlsDefaultColor;
    std::string expected = std::string("TAV\0", 4) + Int32(100) + Text("NEW");
    expected += Text(gui::WindowText(GetDlgItem(Save(), IDC_SAVE_FOLDER)).c_str());
    expected += Int32(IsDlgButtonChecked(Save(), IDC_SAVE_CHOSEN) == BST_CHECKED);
    expected += Text(Entry(cat->brows, 0)->folder) + Hls(def);
    expected += Text(Entry(cat->eyes, 0)->folder) + Hls(def);
    expected += Text(Entry(cat->mouths, 0)->folder) + Hls(def);
    expected += Text(Entry(cat->hairs, 0)->folder) + Hls(Entry(cat->hairs, 0)->color);
    expected += Text(Entry(cat->hairs, 0)->folder) + Int32(0) + Int32(1);
    expected += Text(Entry(cat->expressions, 0)->folder) + Int32(1);
    DressRecord *dress = Dress_New();
    ASSERT_TRUE(dress);
    dress->color = Entry(cat->dresses, 0)->color;
    expected += DressBytes(dress);
    Dress_Free(dress);
    EXPECT_EQ(std::string(Entry(cat->expressions, 0)->folder), "sumashi");
    EXPECT_EQ(ReadBytes(path), expected);
}

// Damaged files and foreign headers are refused with the open failure and
// nothing of them reaches the pages; version 99 reads like 100.
TEST_F(DesignPagesTest, OpenRefusesWhatIsNoReadableDesign) {
    SetDlgItemTextA(Chara(), IDC_CHARA_NAME, "hero");
    const std::string good = workFolder + "\\hero.tav";
    SaveAs(good);
    const std::string bytes = ReadBytes(good);
    ASSERT_GT(bytes.size(), 40u);
    const size_t nameAt = 8;  // the name's length field

    auto withVersion = [&](int32_t v) { return bytes.substr(0, 4) + Int32(v) + bytes.substr(8); };
    auto withLength = [&](int32_t n) {
        return bytes.substr(0, nameAt) + Int32(n) + bytes.substr(nameAt + 4);
    };
    std::string noZero = bytes;
    noZero[3] = 'X';
    std::string unterminated = bytes;
    unterminated[nameAt + 4 + 4] = 'o';  // "hero" loses its zero
    const DressRecord *shown = reinterpret_cast<const DressRecord *>(
        SendDlgItemMessageA(Dress(), IDC_DRESS_LIST, LB_GETITEMDATA, 0, 0));
    ASSERT_TRUE(shown);
    const size_t countAt = bytes.size() - DressBytes(shown).size() - 4;
    auto withCount = [&](int32_t n) {
        return bytes.substr(0, countAt) + Int32(n) + bytes.substr(countAt + 4);
    };
    ASSERT_EQ(withCount(1), bytes);
    const struct {
        const char *what;
        std::string file;
        bool read;
    } cases[] = {
        {"version 101", withVersion(101), false},
        {"version 99", withVersion(99), true},
        {"TAV without its zero", noZero, false},
        {"cut in the header", bytes.substr(0, 6), false},
        {"cut in the name", bytes.substr(0, nameAt + 6), false},
        {"cut in the last dress", bytes.substr(0, bytes.size() - 1), false},
        {"name of length 0", withLength(0), false},
        {"negative name length", withLength(-5), false},
        {"name length past the end", withLength(0x7FFFFFF0), false},
        {"name without its zero", unterminated, false},
        {"empty file", "", false},
        {"negative dress count", withCount(-1), false},
        {"dress count past the end", withCount(2), false},
        {"huge dress count", withCount(0x40000000), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetDlgItemTextA(Chara(), IDC_CHARA_NAME, "keep");
        Choose(Chara(), IDC_CHARA_EYE, 1);
        ASSERT_TRUE(PumpUntilIdle());
        const std::string path = workFolder + "\\case.tav";
        ASSERT_TRUE(WriteBytes(path, c.file));
        EXPECT_EQ(Open(path), c.read);
        EXPECT_EQ(Name(), c.read ? "hero" : "keep");
        EXPECT_EQ(Sel(Chara(), IDC_CHARA_EYE), c.read ? 0 : 1);
        EXPECT_EQ(ReadBytes(path), c.file);  // an open never writes
    }
}

// A design whose front-hair folder has gone: the front hair has no choice,
// the other parts are read, and saving writes the folder's text back so that
// the part is found again when the folder returns.
TEST_F(DesignPagesTest, MissingFrontHairKeepsItsFolderText) {
    const std::string path = workFolder + "\\gone.tav";
    CharacterRecord *r = Character_New(workFolder.c_str());
    ASSERT_TRUE(r);
    r->eye = 1;
    r->hair = -1;
    r->hairText = Str_Dup("gone_hair");
    r->separateBackHair = 1;
    r->backHair = 1;
    ASSERT_TRUE(Design_WriteFile(r, path.c_str()));
    Character_FreeDresses(r);
    Character_Free(r);

    ASSERT_TRUE(Open(path));
    EXPECT_EQ(Sel(Chara(), IDC_CHARA_HAIR), -1);
    EXPECT_EQ(Sel(Chara(), IDC_CHARA_BACKHAIR), 1);
    EXPECT_EQ(Sel(Chara(), IDC_CHARA_EYE), 1);
    EXPECT_FALSE(Document_IsModified());

    const std::string again = workFolder + "\\again.tav";
    SaveAs(again);
    DesignError error = {0, nullptr};
    CharacterRecord *back = Design_ReadFile(again.c_str(), &error);
    ASSERT_TRUE(back) << (error.what ? error.what : "");
    EXPECT_EQ(back->hair, -1);
    ASSERT_TRUE(back->hairText);
    EXPECT_STREQ(back->hairText, "gone_hair");
    EXPECT_EQ(back->eye, 1);
    EXPECT_EQ(back->backHair, 1);
    Character_FreeDresses(back);
    Character_Free(back);

    // Choosing a hairstyle drops the kept text.
    Choose(Chara(), IDC_CHARA_HAIR, 0);
    ASSERT_TRUE(PumpUntilIdle());
    SaveAs(again);
    back = Design_ReadFile(again.c_str(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->hair, 0);
    EXPECT_EQ(back->hairText, nullptr);
    Character_FreeDresses(back);
    Character_Free(back);
}

// Opening a design and saving it at once gives back the file byte for
// byte: nothing of it, the accessories of every dress included, is lost on
// the way through the pages.
TEST_F(DesignPagesTest, OpenedDesignSavesBackTheSameBytes) {
    const std::string demo = gui::SampleFolder() + "\\demo.tav";
    const std::string before = ReadBytes(demo);
    ASSERT_GT(before.size(), 8u);
    ASSERT_TRUE(Open(demo));
    EXPECT_FALSE(Document_IsModified());
    const std::string again = workFolder + "\\again.tav";
    SaveAs(again);
    EXPECT_TRUE(messageBoxes.empty());
    EXPECT_EQ(ReadBytes(again), before);
}

// The demo design's three dresses come back in order, row 0 shown, delete
// enabled; a new design's single dress disables delete again.
TEST_F(DesignPagesTest, ThreeDressesComeBackOnTheDressPage) {
    const std::string demo = gui::SampleFolder() + "\\demo.tav";
    CharacterRecord *r = Design_ReadFile(demo.c_str(), nullptr);
    ASSERT_TRUE(r) << demo;
    ASSERT_EQ(PtrArray_Count(r->dresses), 3);
    std::vector<std::string> names;
    for (int i = 0; i < 3; i++)
        names.push_back(static_cast<DressRecord *>(PtrArray_Get(r->dresses, i))->name);
    const int32_t firstKind = static_cast<DressRecord *>(PtrArray_Get(r->dresses, 0))->dress;
    Character_FreeDresses(r);
    Character_Free(r);

    HWND list = GetDlgItem(Dress(), IDC_DRESS_LIST);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Dress(), IDC_DRESS_DELETE)));
    ASSERT_TRUE(Open(demo));
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    for (int i = 0; i < 3; i++) {
        const DressRecord *d =
            reinterpret_cast<const DressRecord *>(SendMessageA(list, LB_GETITEMDATA, i, 0));
        ASSERT_TRUE(d);
        EXPECT_EQ(std::string(d->name), names[i]);
    }
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(g_app.doc->view.shownDress, 0);
    EXPECT_EQ(Sel(Dress(), IDC_DRESS_KIND), firstKind);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Dress(), IDC_DRESS_DELETE)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Save(), IDC_SAVE_OUTPUT)));

    Command(IDM_NEW);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Dress(), IDC_DRESS_DELETE)));
}

}  // namespace
