// What the designer tells the user about a data folder it cannot use: one
// message at start when the folder gives no parts, one message after a load
// naming the pictures that are there but cannot be read. The window opens
// and stays usable in every case.
#include "win32/shell/gui_fixture.h"

#include "../../tools/hostile_pack.h"
#include "picbase.h"
#include "resource.h"

#include <stdio.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const char kNoData[] = "データフォルダ (data) が見つかりません。\nパーツのない状態で起動します。";
const char kNotFolder[] = "data がフォルダではありません。\nパーツのない状態で起動します。";
const char kNoParts[] = "データフォルダ (data) にパーツがありません。\nパーツのない状態で起動します。";
const char kBodyPicture[] = ".\\data\\body\\sotai.png";

// The user's view after start: a page box with the number of entries it
// offers, and the window enabled for input.
int ComboCount(int id) {
    return static_cast<int>(SendDlgItemMessageA(g_app.charaPage, id, CB_GETCOUNT, 0, 0));
}

// Without parts the pages queue the body picture but start no load, so
// these wait for the window rather than for a load.
class NoParts : public gui::MainWindowTest {
    bool WaitsForFirstLoad() const override { return false; }
};
class NoDataFolder : public NoParts {
    void PrepareData() override { std::filesystem::remove_all("data"); }
};
class DataIsAFile : public NoParts {
    void PrepareData() override {
        std::filesystem::remove_all("data");
        FILE *f = fopen("data", "wb");
        if (f) fclose(f);
    }
};
class EmptyDataFolder : public NoParts {
    void PrepareData() override {
        std::filesystem::remove_all("data");
        std::filesystem::create_directory("data");
    }
};
// The body picture cut in half: it is there, but decodes to nothing.
class TruncatedBody : public gui::MainWindowTest {
    void PrepareData() override {
        std::filesystem::resize_file("data/body/sotai.png",
                                     std::filesystem::file_size("data/body/sotai.png") / 2);
    }
};

std::string EncodedPng(int bits, int width, int height) {
    const char *file = "encoded.png";
    DIB dib = DIB_Create(bits, width, height);
    int f = FILE_Open(file, "wb");
    DIB_WritePNG(dib, f, 0);
    FILE_Close(f);
    DIB_Delete_(dib);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(file);
    return bytes;
}

// The sample data with the hostile accessory folders beside it.
class HostilePack : public gui::MainWindowTest {
    void PrepareData() override {
        faults =
            hostile::Write(".", EncodedPng(32, 360, 480), EncodedPng(24, 360, 480), EncodedPng(32, 40, 40));
    }

  protected:
    std::vector<hostile::Fault> faults;
};

void ExpectOneNotice(const std::vector<gui::MessageBoxCall> &boxes, const char *text) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
}

TEST_F(NoDataFolder, SaysSoOnceAndOpens) {
    ExpectOneNotice(messageBoxes, kNoData);
    EXPECT_TRUE(IsWindowEnabled(Main()));
    EXPECT_EQ(ComboCount(IDC_CHARA_EYE), 0);
    // A new design still works, and says nothing more.
    ASSERT_TRUE(IsWindowEnabled(Main()));
    Command(IDM_NEW);
    PumpFor(500);
    EXPECT_EQ(messageBoxes.size(), 1u);
    EXPECT_TRUE(IsWindowEnabled(Main()));
}

TEST_F(DataIsAFile, SaysSoOnceAndOpens) {
    ExpectOneNotice(messageBoxes, kNotFolder);
    EXPECT_TRUE(IsWindowEnabled(Main()));
}

TEST_F(EmptyDataFolder, SaysSoOnceAndOpens) {
    ExpectOneNotice(messageBoxes, kNoParts);
    EXPECT_TRUE(IsWindowEnabled(Main()));
    EXPECT_EQ(ComboCount(IDC_CHARA_EYE), 0);
}

TEST_F(TruncatedBody, NamesThePictureOnceAndStaysUsable) {
    ExpectOneNotice(messageBoxes, (std::string("次の画像を読み込めませんでした。\n") + kBodyPicture).c_str());
    EXPECT_TRUE(IsWindowEnabled(Main()));
    // Loading again (a new design reloads every layer) does not repeat it.
    Command(IDM_NEW);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(messageBoxes.size(), 1u);
    ASSERT_GT(ComboCount(IDC_CHARA_EYE), 1);
    Choose(g_app.charaPage, IDC_CHARA_EYE, 1);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(messageBoxes.size(), 1u);
    EXPECT_TRUE(IsWindowEnabled(Main()));
}

// The designer opens over the hostile pack (SetUp waits for the first load
// to end: building the catalogue reads every hostile folder), with the sound
// parts of the sample all there, and stays usable.
TEST_F(HostilePack, OpensAndStaysUsable) {
    ASSERT_GE(faults.size(), 25u);
    EXPECT_TRUE(messageBoxes.empty());
    EXPECT_TRUE(IsWindowEnabled(Main()));
    int eyes = ComboCount(IDC_CHARA_EYE);
    ASSERT_GT(eyes, 1);
    for (int i = 0; i < eyes; ++i) {
        Choose(g_app.charaPage, IDC_CHARA_EYE, i);
        ASSERT_TRUE(PumpUntilIdle()) << "eye " << i;
    }
    EXPECT_TRUE(messageBoxes.empty());
    EXPECT_TRUE(IsWindowEnabled(Main()));
}

}  // namespace
