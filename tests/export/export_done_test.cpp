// The message at the end of an export: the line it has always been, then
// the pictures written and the character's folder.
#include "export/export_done.h"

#include "export/export_options.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExportDone, NamesTheCountAndTheCharactersFolder) {
    const struct {
        int32_t written;
        const char *root, *name, *text;
    } cases[] = {
        {16, "C:\\out", "abc", "イメージ出力が終了しました。\n16 個のファイルを出力しました。\nC:\\out\\abc"},
        {16, "C:\\out\\", "abc", "イメージ出力が終了しました。\n16 個のファイルを出力しました。\nC:\\out\\abc"},
        {1, "D:\\x", "hero", "イメージ出力が終了しました。\n1 個のファイルを出力しました。\nD:\\x\\hero"},
        // The folder carries the name's first 31 bytes, as the export names it.
        {8, "C:\\out", "abcdefghijklmnopqrstuvwxyz0123456789ABCD",
         "イメージ出力が終了しました。\n8 個のファイルを出力しました。\nC:\\out\\abcdefghijklmnopqrstuvwxyz01234"},
        {0, "C:\\out", "", "イメージ出力が終了しました。\n0 個のファイルを出力しました。\nC:\\out"},
    };
    for (const auto &c : cases) {
        char text[512];
        Export_DoneText(c.written, c.root, c.name, nullptr, text, sizeof text);
        EXPECT_EQ(std::string(text), c.text) << c.root << " " << c.name;
    }
}

// The flat layout writes every picture into the output root itself.
TEST(ExportDone, TheFlatLayoutNamesTheRoot) {
    ExportOptions flat;
    flat.layout = EXPORT_LAYOUT_FLAT;
    ExportOptions host;
    char text[512];
    Export_DoneText(16, "C:\\out", "abc", &flat, text, sizeof text);
    EXPECT_EQ(std::string(text), "イメージ出力が終了しました。\n16 個のファイルを出力しました。\nC:\\out");
    Export_DoneText(16, "C:\\out", "abc", &host, text, sizeof text);
    EXPECT_EQ(std::string(text), "イメージ出力が終了しました。\n16 個のファイルを出力しました。\nC:\\out\\abc");
}

TEST(ExportDone, ARootTooLongForTheFolderIsNamedAlone) {
    const std::string root = "C:\\" + std::string(255, 'r');
    char text[1024];
    Export_DoneText(3, root.c_str(), "abc", nullptr, text, sizeof text);
    EXPECT_EQ(std::string(text), "イメージ出力が終了しました。\n3 個のファイルを出力しました。\n" + root);
}

TEST(ExportDone, ASmallBufferIsCutNotOverrun) {
    char text[8];
    text[7] = 'x';
    Export_DoneText(16, "C:\\out", "abc", nullptr, text, 7);
    EXPECT_EQ(text[6], '\0');
    EXPECT_EQ(text[7], 'x');
}

}  // namespace
