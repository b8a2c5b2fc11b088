// The sprite manifest's bytes: UTF-8 JSON from Shift-JIS records.
#include "export/sprite_manifest.h"

#include "export/export_options.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how Shift-JIS records become JSON text, first string by string, then as a whole manifest
// compared byte for byte, so key order, spaces and line ends count too. The plain literals are the
// Shift-JIS input and the u8 ones the expected output, so the build must encode plain literals in
// code page 932.
TEST(SpriteManifestTest, StringsAreUtf8JsonStrings) {
    const struct {
        const char *sjis;
        std::string json;
    } cases[] = {
        {"abc", "\"abc\""},
        {"ﾃﾞﾓ", u8"\"ﾃﾞﾓ\""},  // half-width katakana: one byte each
        {"制服", u8"\"制服\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\there", "\"tab\\u0009here\""},
        {"\x80x", u8"\"\uFFFDx\""},  // no character of the code page
        {"\x90", u8"\"\uFFFD\""},    // a lead byte at the end
        {"\xA0\xFD", u8"\"\uFFFD\uFFFD\""},
        {"①Ⅱ", u8"\"①Ⅱ\""},  // NEC special characters of code page 932
        {"", "\"\""},
    };
    // Bytes that form no character are replaced one by one: 0xA0 0xFD gives two U+FFFD, and a lead
    // byte with nothing after it gives one.
    for (const auto &c : cases) EXPECT_EQ(Json_StringFromSjis(c.sjis), c.json) << c.json;
}

TEST(SpriteManifestTest, EveryPictureWithItsFileDressExpressionAndBox) {
    SpriteManifest m;
    m.character = "ﾃﾞﾓ";
    m.width = 180;
    m.height = 240;
    m.scale = 50;
    m.trim = EXPORT_TRIM_PICTURE;
    m.layout = EXPORT_LAYOUT_HOST;
    SpriteEntry a;
    a.file = "blazer/niko.png";
    a.dressName = "制服";
    a.dressFolder = "blazer";
    a.expressionFolder = "niko";
    a.expressionName = "微笑";
    a.box = {8, 22, 164, 218};
    SpriteEntry b = a;
    b.file = "blazer/naki.png";
    b.expressionFolder = "naki";
    b.expressionName = "泣き";
    // An empty picture still carries a 1 x 1 box, so the output must take "empty" from its own
    // field.
    b.box = {0, 0, 1, 1};
    b.empty = 1;
    m.pictures = {a, b};
    EXPECT_EQ(
        SpriteManifest_Format(&m),
        u8"{\n"
        u8"  \"character\": \"ﾃﾞﾓ\",\n"
        u8"  \"canvas\": [180, 240],\n"
        u8"  \"scale\": 50,\n"
        u8"  \"trim\": \"picture\",\n"
        u8"  \"layout\": \"host\",\n"
        u8"  \"pictures\": [\n"
        u8"    {\"file\": \"blazer/niko.png\", \"dress\": {\"name\": \"制服\", \"folder\": \"blazer\"}, "
        u8"\"expression\": {\"folder\": \"niko\", \"name\": \"微笑\"}, \"box\": [8, 22, 164, 218], "
        u8"\"empty\": false},\n"
        u8"    {\"file\": \"blazer/naki.png\", \"dress\": {\"name\": \"制服\", \"folder\": \"blazer\"}, "
        u8"\"expression\": {\"folder\": \"naki\", \"name\": \"泣き\"}, \"box\": [0, 0, 1, 1], "
        u8"\"empty\": true}\n"
        u8"  ]\n"
        u8"}\n");

    // The same manifest is used again, so name and canvas stay. With no pictures the list closes
    // on its own line as [] instead of spreading over several lines.
    m.pictures.clear();
    m.trim = EXPORT_TRIM_NONE;
    m.layout = EXPORT_LAYOUT_FLAT;
    m.scale = 100;
    EXPECT_EQ(SpriteManifest_Format(&m),
              u8"{\n  \"character\": \"ﾃﾞﾓ\",\n  \"canvas\": [180, 240],\n"
              u8"  \"scale\": 100,\n  \"trim\": \"none\",\n  \"layout\": \"flat\",\n"
              u8"  \"pictures\": []\n}\n");
}

}  // namespace
