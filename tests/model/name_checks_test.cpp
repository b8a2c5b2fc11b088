// The name checks, one row per text: what each check says and whether the
// export may use the text as a folder.
#include "model/name_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One text and the expected answer of each check. For plain, pathChars and folderName 1 means the
// text passes, while for blank 1 means it is blank and so unusable. In every row safe is 1 exactly
// when the first, second and fourth answers are 1 and blank is 0; a new row should keep to that.
struct Case {
    const char *what;
    std::string text;
    int plain, pathChars, blank, folderName, safe;
};

// Each check covers only its own rule, so several rows pass all but one: the empty text and the
// line feed are stopped by the blank check alone, and "..\..\x" by the path characters alone. The
// path check goes by bytes, so a double-byte character whose second byte is 0x5C counts as holding
// a backslash.
const Case kCases[] = {
    {"plain ascii", "red2", 1, 1, 0, 1, 1},
    {"half-width katakana", "\xB1\xB2\xB3", 1, 1, 0, 1, 1},
    {"space", "a b", 0, 1, 0, 1, 0},
    {"underscore", "a_b", 0, 1, 0, 1, 0},
    {"double-byte character", "\x82\xA0", 0, 1, 0, 1, 0},
    {"double-byte with a slash", "\x82\xA0/", 0, 0, 0, 1, 0},
    {"double-byte character with trail byte 0x5C", "\x95\x5C", 0, 0, 0, 1, 0},
    {"colon", "a:b", 1, 0, 0, 1, 0},
    {"tab", "a\tb", 1, 0, 0, 1, 0},
    {"backslash", "..\\..\\x", 1, 0, 0, 1, 0},
    {"vertical bar", "a|b", 1, 0, 0, 1, 0},
    {"empty", "", 1, 1, 1, 1, 0},
    {"three spaces", "   ", 0, 1, 1, 0, 0},
    {"line feed only", "\n", 1, 1, 1, 1, 0},
    {"dot", ".", 1, 1, 0, 0, 0},
    {"two dots", "..", 1, 1, 0, 0, 0},
    {"three dots", "...", 1, 1, 0, 0, 0},
    {"trailing dot", "red.", 1, 1, 0, 0, 0},
    {"inner dot", "re.d", 1, 1, 0, 1, 1},
    {"longest folder name", std::string(NAME_FOLDER_MAX, 'a'), 1, 1, 0, 1, 1},
    {"one byte too long", std::string(NAME_FOLDER_MAX + 1, 'a'), 1, 1, 0, 0, 0},
    {"device", "CON", 1, 1, 0, 0, 0},
    {"device in lower case with an extension", "con.txt", 1, 1, 0, 0, 0},
    {"numbered device", "Com7", 1, 1, 0, 0, 0},
    {"numbered device, last", "lpt9.png", 1, 1, 0, 0, 0},
    {"no device: number 0", "COM0", 1, 1, 0, 1, 1},
    {"no device: two digits", "LPT10", 1, 1, 0, 1, 1},
    {"no device: longer word", "CONS", 1, 1, 0, 1, 1},
    {"no device: device name inside", "icon", 1, 1, 0, 1, 1},
};

// Text_IsDeviceName alone: Windows looks at the part before the first dot,
// trailing spaces dropped, ASCII case folded.
TEST(NameChecks, DeviceNames) {
    // COM and LPT need exactly one digit from 1 to 9 after them, so COM0, COM12 and plain COM are
    // ordinary names. "NUL .png" is a device because its part before the dot is "NUL " and loses
    // the space, while "C.ON" is judged as "C".
    const struct {
        const char *text;
        int device;
    } cases[] = {
        {"CON", 1},      {"prn", 1},       {"Aux", 1},       {"nul", 1},        {"COM1", 1},
        {"com9", 1},     {"LPT1", 1},      {"lpt5", 1},      {"CON.txt", 1},    {"nul.tar.gz", 1},
        {"NUL .png", 1}, {"con.", 1},      {"CON ", 1},      {"COM0", 0},       {"COM", 0},
        {"LPT", 0},      {"COM1A", 0},     {"COM12", 0},     {"CONIN", 0},      {"xNUL", 0},
        {"", 0},         {".CON", 0},      {"C.ON", 0},      {"\x83\x43", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(Text_IsDeviceName(c.text), c.device) << "[" << c.text << "]";
}

// The character name becomes its export folder through its 31-byte cut, so
// the cut is checked as a folder name, each refusal with its own text.
TEST(NameChecks, ExportProblemNamesTheCause) {
    // With 30 letters in front, the next byte is the last one kept. So ".bcd" leaves a cut ending
    // in a dot and is refused, while "b." loses its dot to the cut and passes.
    const std::string thirty(30, 'a');
    const struct {
        const char *what;
        std::string name;
        const char *contains;  // null: the name passes
    } cases[] = {
        {"plain", "abc", nullptr},
        {"31 bytes, cut at nothing", thirty + "b", nullptr},
        {"dot inside the cut", "ab.cd", nullptr},
        {"cut ends in a dot", thirty + ".bcd", "31"},
        {"dot just past the cut", thirty + "b.", nullptr},
        {"whole name ends in a dot", "abc.", "31"},
        {"one dot", ".", "31"},
        {"device", "CON", "CON PRN AUX NUL"},
        {"device with extension", "Lpt3.x", "CON PRN AUX NUL"},
        {"cut is a device", "com1." + std::string(40, 'x'), "CON PRN AUX NUL"},
        {"space before the device test", "CON x", "全角文字"},
        {"empty", "", "名前を入力して下さい。"},
    };
    // A message is recognised by a piece of its text: "31" for a bad folder name, the device list
    // for a device. "CON x" must give the message about full-width characters, because the space
    // is found before the device test is reached.
    for (const auto &c : cases) {
        const char *problem = Name_ExportProblem(c.name.c_str());
        if (!c.contains) {
            EXPECT_EQ(problem, nullptr) << c.what;
            continue;
        }
        // The assertion has to stop the test here, since building a std::string from a null
        // pointer is undefined.
        ASSERT_NE(problem, nullptr) << c.what;
        EXPECT_NE(std::string(problem).find(c.contains), std::string::npos) << c.what << ": " << problem;
    }
}

TEST(NameChecks, EachCheckOnEachText) {
    for (const Case &c : kCases) {
        const char *t = c.text.c_str();
        EXPECT_EQ(Text_CheckPlain(t), c.plain) << c.what;
        EXPECT_EQ(Text_CheckPathChars(t), c.pathChars) << c.what;
        EXPECT_EQ(Text_IsBlank(t), c.blank) << c.what;
        EXPECT_EQ(Text_CheckFolderName(t), c.folderName) << c.what;
        EXPECT_EQ(Text_IsSafeFolderName(t), c.safe) << c.what;
    }
    // Null has no row in the table, because its texts are std::string; it must be refused like any
    // other unusable name.
    EXPECT_EQ(Text_IsSafeFolderName(nullptr), 0);
}

// The whole string is compared, so adding, dropping or moving a character fails here.
TEST(NameChecks, RefusedPathCharsInMessageOrder) { EXPECT_STREQ(kNamePathChars, "\t\\/:;*?\"<>|"); }

}  // namespace
