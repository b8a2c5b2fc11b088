// The export job over a fake composition: which files it writes in which
// order, what it reports, and that refused or failed pictures touch nothing.
#include "export/export_job.h"

#include "compose/compose_test_util.h"
#include "dirkit.h"
#include "export/macro_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using cmptest::MakeDir;
using cmptest::Px;
using cmptest::ScratchDir;
using pbtest::ReadBytes;
using pbtest::WriteBytes;

// The index in this list matters to the tests: 1 is niko, whose pixel colour is checked, and 2 is
// nikkori, the one picture made to fail.
const char *const kExpressions[] = {"sumashi", "niko",    "nikkori", "makka",
                                    "naki",    "utumuki", "ikari",   "odoroki"};

// Records the hooks' calls and paints each picture with a colour naming its
// dress and expression, opaque in the top-left corner only.
struct Recorder {
    // One line of text per hook call, so comparing the whole vector checks both which hooks ran
    // and in what order. Compose adds no line of its own.
    std::vector<std::string> calls;
    // -1 equals no expression index, so by default every composition succeeds.
    int failCompose = -1;  // expression index whose composition fails
};

void SelectDress(void *c, int32_t i) { ((Recorder *)c)->calls.push_back("dress " + std::to_string(i)); }
void SelectExpression(void *c, int32_t i, int32_t j) {
    ((Recorder *)c)->calls.push_back("expression " + std::to_string(i) + " " + std::to_string(j));
}
void File(void *c, const char *path) { ((Recorder *)c)->calls.push_back(std::string("file ") + path); }
void Finish(void *c) { ((Recorder *)c)->calls.push_back("finish"); }
// Returning 0 tells the job that this picture failed. The context is read through r, so this hook
// needs a real Recorder, unlike a job whose hooks are replaced.
int Compose(void *c, int32_t i, int32_t j, DIB picture) {
    Recorder *r = (Recorder *)c;
    if (j == r->failCompose) return 0;
    // Only 16 pixels are painted; the rest keep what the job put there, which lets a test see that
    // the picture starts out transparent. The colour encodes the indices: dress 2 with expression
    // 1 gives {20, 20, 30, 255}.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) cmptest::SetPx(picture, x, y, {10 * i, 20 * j, 30, 255});
    return 1;
}

// The job borrows the dresses: they must outlive it.
ExportJob MakeJob(Recorder *r, const std::string &root, const char *name,
                  const std::vector<ExportDress> &dresses) {
    ExportJob job = {};
    job.name = name;
    // The job keeps bare pointers to the root and the name as well, so a caller must hold both in
    // variables that live until the export has run; a temporary string would leave this one
    // dangling.
    job.root = root.c_str();
    job.dresses = dresses.data();
    job.dressCount = (int32_t)dresses.size();
    job.expressions = kExpressions;
    job.expressionCount = 8;
    // The macro list has its own array and count, apart from the pictures' ones, so a test can
    // shrink expressionCount and still expect all eight names in macro.txt.
    job.macroExpressions = kExpressions;
    job.macroCount = 8;
    job.width = 36;
    job.height = 48;
    // Filled by position: the context first, then dress, expression, file, compose and finish.
    job.hooks = {r, SelectDress, SelectExpression, File, Compose, Finish};
    return job;
}

bool Exists(const std::string &path) {
    int f = FILE_Open(path.c_str(), "rb");
    if (f) FILE_Close(f);
    return f != 0;
}

// The temporary files (*.tmp) a folder holds.
std::vector<std::string> TempFiles(const std::string &folder) {
    std::vector<std::string> names;
    // This iterator throws when the folder is missing, so an empty result also proves that the
    // folder exists.
    for (const auto &entry : std::filesystem::directory_iterator(pbtest::HostPath(folder))) {
        std::string name = entry.path().filename().string();
        // The length test comes first because size() is unsigned: for a name shorter than four
        // characters the subtraction would wrap round and compare would throw.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) names.push_back(name);
    }
    return names;
}

std::vector<std::string> SubFolders(const std::string &folder) {
    std::vector<std::string> names;
    // The lambda captures nothing so that it can be passed as a plain function pointer; the vector
    // reaches it through the user argument instead. Names arrive in the order of the search, so a
    // caller expecting several sorts them.
    Folder_FindEx((folder + "\\*").c_str(), FOLDER_FIND_FOLDERS,
                  [](void *u, const char *path) {
                      std::string name = FilePath_GetName(path);
                      if (name != "." && name != "..") ((std::vector<std::string> *)u)->push_back(name);
                      return 1;
                  },
                  &names);
    return names;
}

// Runs the same export for a root with and without a trailing separator, each in its own folder so
// that the second pass cannot be satisfied by files of the first.
TEST(ExportJobTest, MarkedDressesTimesExpressionsInOrderThenMacroList) {
    for (const char *sep : {"", "\\"}) {
        SCOPED_TRACE(*sep ? "root with a trailing separator" : "root without one");
        std::string root = ScratchDir() + (*sep ? "\\with" : "\\without");
        std::string given = root + sep;
        std::vector<ExportDress> dresses = {{"default", 1}, {"off", 0}, {"red", 1}, {"third", 2}};
        // Only a mark of exactly 1 counts: "off" has 0 and "third" has 2, which leaves 2 dresses
        // times 8 expressions.
        EXPECT_EQ(Export_PictureCount(dresses.data(), 4, 8), 16);
        Recorder r;
        ExportJob job = MakeJob(&r, given, "abc", dresses);
        ExportReport report;
        Export_Execute(&job, &report);
        EXPECT_EQ(report.written, 16);
        EXPECT_EQ(report.failed, 0);
        EXPECT_STREQ(report.firstFailed, "");

        std::vector<std::string> expected;
        for (int i : {0, 2}) {
            expected.push_back("dress " + std::to_string(i));
            for (int j = 0; j < 8; j++) {
                expected.push_back("expression " + std::to_string(i) + " " + std::to_string(j));
                // Built from root, not from given, so a doubled separator in the reported path
                // would fail the comparison.
                expected.push_back("file " + root + "\\abc\\" + dresses[i].folder + "\\" + kExpressions[j] +
                                   ".png");
            }
        }
        expected.push_back("finish");
        EXPECT_EQ(r.calls, expected);

        // Missing folders were made; the unmarked dresses have none.
        std::vector<std::string> folders = SubFolders(root + "\\abc");
        std::sort(folders.begin(), folders.end());
        EXPECT_EQ(folders, (std::vector<std::string>{"default", "red"}));
        DIB pic = DIB_CreateFromFile((root + "\\abc\\red\\niko.png").c_str());
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(DIB_Width(pic), 36);
        EXPECT_EQ(DIB_Height(pic), 48);
        // The hooks get the dress's index in the full list, not its place among the marked ones:
        // red is 2, hence 10 * 2 = 20, and niko is 1, hence 20 * 1 = 20.
        EXPECT_EQ(Px(pic, 3, 3), (std::vector<int>{20, 20, 30, 255}));
        EXPECT_EQ(Px(pic, 4, 4), (std::vector<int>{0, 0, 0, 0}));
        DIB_Delete_(pic);
        EXPECT_EQ(TempFiles(root + "\\abc\\default"), std::vector<std::string>{});
        EXPECT_EQ(TempFiles(root + "\\abc"), std::vector<std::string>{});
        std::vector<uint8_t> macro = ReadBytes(root + "\\abc\\macro.txt");
        std::string text = MacroList_Format("abc", kExpressions, 8);
        EXPECT_EQ(std::string(macro.begin(), macro.end()), text);
    }
}

// The name has 40 characters; the folder takes the first 31, ending in "01234", while the macro
// list must still carry all 40.
TEST(ExportJobTest, LongNameCutForTheFolderWholeInTheMacroList) {
    std::string root = ScratchDir();
    std::string name = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    Recorder r;
    std::vector<ExportDress> dresses = {{"default", 1}};
    ExportJob job = MakeJob(&r, root, name.c_str(), dresses);
    job.expressionCount = 1;
    ExportReport report;
    Export_Execute(&job, &report);
    EXPECT_EQ(report.failed, 0);
    std::string folder = root + "\\" + name.substr(0, 31);
    EXPECT_TRUE(Exists(folder + "\\default\\sumashi.png"));
    std::vector<uint8_t> macro = ReadBytes(folder + "\\macro.txt");
    EXPECT_EQ(std::string(macro.begin(), macro.end()), MacroList_Format(name.c_str(), kExpressions, 8));
}

// From root\abc the refused folder would climb two levels and land in a\x, beside b. That is why
// the root sits two levels below the scratch folder: the listings of base and of a would show
// anything that escaped.
TEST(ExportJobTest, UnsafeDressFolderIsSkippedAndReported) {
    std::string base = ScratchDir();
    MakeDir(base + "\\a");
    std::string root = base + "\\a\\b";
    Recorder r;
    std::vector<ExportDress> dresses = {{"..\\..\\x", 1}, {"ok", 1}};
    ExportJob job = MakeJob(&r, root, "abc", dresses);
    ExportReport report;
    Export_Execute(&job, &report);
    EXPECT_EQ(report.written, 8);
    EXPECT_EQ(report.failed, 8);
    EXPECT_EQ(std::string(report.firstFailed), root + "\\abc\\..\\..\\x\\sumashi.png");
    // The refused dress was never selected and nothing left the root.
    EXPECT_EQ(r.calls.front(), "dress 1");
    EXPECT_EQ(SubFolders(base), (std::vector<std::string>{"a"}));
    EXPECT_EQ(SubFolders(base + "\\a"), (std::vector<std::string>{"b"}));
    EXPECT_EQ(SubFolders(root + "\\abc"), (std::vector<std::string>{"ok"}));
}

TEST(ExportJobTest, WriteFailuresAreCountedWithTheFirstPath) {
    struct Case {
        const char *what;
        bool fileInTheWay;  // a file where the character's folder should be
        int failCompose;
        int written, failed;
        const char *firstFailed;  // relative to the root
    };
    const Case cases[] = {
        {"file in the way of the character folder", true, -1, 0, 9, "abc\\default\\sumashi.png"},
        {"one picture cannot be composed", false, 2, 7, 1, "abc\\default\\nikkori.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string root = ScratchDir() + (c.fileInTheWay ? "\\blocked" : "\\compose");
        MakeDir(root);
        if (c.fileInTheWay) {
            ASSERT_TRUE(WriteBytes(root + "\\abc", {1, 2, 3}));
        }
        // An older picture under the final name stays when its new one fails.
        if (!c.fileInTheWay) {
            MakeDir(root + "\\abc");
            MakeDir(root + "\\abc\\default");
            ASSERT_TRUE(WriteBytes(root + "\\abc\\default\\nikkori.png", {9, 9}));
        }
        Recorder r;
        r.failCompose = c.failCompose;
        std::vector<ExportDress> dresses = {{"default", 1}};
        ExportJob job = MakeJob(&r, root, "abc", dresses);
        ExportReport report;
        Export_Execute(&job, &report);
        EXPECT_EQ(report.written, c.written);
        EXPECT_EQ(report.failed, c.failed);
        EXPECT_EQ(std::string(report.firstFailed), root + "\\" + c.firstFailed);
        if (!c.fileInTheWay) {
            // The two bytes are no valid PNG, so finding them unchanged shows that the old file
            // was neither replaced nor truncated.
            EXPECT_EQ(ReadBytes(root + "\\abc\\default\\nikkori.png"), (std::vector<uint8_t>{9, 9}));
            EXPECT_EQ(TempFiles(root + "\\abc\\default"), std::vector<std::string>{});
        }
    }
}

}  // namespace

namespace {

// Paints the whole picture in the colour of its writer.
int ComposeInWriterColour(void *c, int32_t, int32_t, DIB picture) {
    // The context here is the writer's own colour, not a Recorder. Filling every pixel with it is
    // what makes a file mixed from two writers detectable.
    int colour = *static_cast<int *>(c);
    for (int y = 0; y < DIB_Height(picture); y++)
        for (int x = 0; x < DIB_Width(picture); x++) cmptest::SetPx(picture, x, y, {colour, colour, 0, 255});
    return 1;
}

// Two exports of one character into one folder at the same moment (two
// designers, or figtool twice): every picture of both is written, and each
// file is whole, all of one writer's picture.
TEST(ExportJobTest, TwoExportsIntoOneFolderAtOnceBothWriteWholePictures) {
    std::string root = ScratchDir();
    std::vector<ExportDress> dresses = {{"default", 1}, {"red", 1}};
    const int kRuns = 12;
    int colours[2] = {60, 200};
    ExportReport reports[2][kRuns];
    // Each thread writes only its own row of reports and only reads the shared root and dresses,
    // so no lock is needed. The captures are references to locals, which stay valid because both
    // threads are joined before the test goes on.
    auto writer = [&](int w) {
        for (int run = 0; run < kRuns; run++) {
            ExportJob job = MakeJob(nullptr, root, "abc", dresses);
            // Replaces all the hooks MakeJob installed, since those would dereference the null
            // recorder passed above.
            job.hooks = {&colours[w], nullptr, nullptr, nullptr, ComposeInWriterColour, nullptr};
            Export_Execute(&job, &reports[w][run]);
        }
    };
    std::thread first(writer, 0), second(writer, 1);
    first.join();
    second.join();
    for (int w = 0; w < 2; w++)
        for (int run = 0; run < kRuns; run++) {
            EXPECT_EQ(reports[w][run].written, 16) << "writer " << w << " run " << run;
            EXPECT_EQ(reports[w][run].failed, 0) << reports[w][run].firstFailed;
        }
    for (const char *folder : {"default", "red"}) {
        for (const char *x : kExpressions) {
            std::string path = root + "\\abc\\" + folder + "\\" + x + ".png";
            DIB pic = DIB_CreateFromFile(path.c_str());
            ASSERT_NE(pic, nullptr) << path;
            // Either writer may win a given file, so both colours are accepted.
            int c = Px(pic, 0, 0)[0];
            EXPECT_TRUE(c == colours[0] || c == colours[1]) << path;
            // (35, 47) is the last pixel of a 36 by 48 picture; if it matches the first one, the
            // beginning and the end of the file come from the same writer.
            EXPECT_EQ(Px(pic, 35, 47), Px(pic, 0, 0)) << path;
            DIB_Delete_(pic);
        }
        EXPECT_EQ(TempFiles(root + "\\abc\\" + folder), std::vector<std::string>{});
    }
}

}  // namespace
