// figtool's commands over part packs that the tests write: the catalogue
// listing in both forms, the token dump, and every kind of fault and note
// of the check.
#include "figtool.h"

#include "hostile_pack.h"
#include "picbase.h"
#include "reader/reader_fixture.h"

#include <filesystem>

#include <string>
#include <vector>

namespace {

// A path of the reports below as figtool prints it on this system: `\`
// becomes `/` outside the Windows build. (The texts below hold no
// double-byte character whose trail byte is `\`.)
std::string Sys(std::string text) {
#if !defined(_WIN32)
    for (char &c : text)
        if (c == '\\') c = '/';
#endif
    return text;
}

class Figtool : public figtest::TempFolder {
  protected:
    void Info(const std::string &folder, const std::string &text) { Write(folder + "\\tav.inf", text); }
    // A real layer picture: 360 x 480 with alpha, as the designer draws it.
    // (The encoded bytes are made once.)
    void Picture(const std::string &path) { Write(path, LayerPng()); }
    static const std::string &LayerPng() {
        static const std::string png = EncodedPng(32, 360, 480);
        return png;
    }
    static std::string EncodedPng(int bits, int width, int height) {
        std::filesystem::path tmp =
            std::filesystem::temp_directory_path() /
            ("figtool_test_layer_" + std::to_string(static_cast<long>(getpid())) + ".png");
        DIB dib = DIB_Create(bits, width, height);
        int f = FILE_Open(tmp.string().c_str(), "wb");
        DIB_WritePNG(dib, f, 0);
        FILE_Close(f);
        DIB_Delete_(dib);
        FILE *in = fopen(tmp.string().c_str(), "rb");
        std::string bytes;
        for (int c; in && (c = fgetc(in)) != EOF;) bytes += static_cast<char>(c);
        if (in) fclose(in);
        std::filesystem::remove(tmp);
        return bytes;
    }

    // A pack without faults: one eye with every expression's pictures, one
    // hairstyle without accessory pictures, one dress, one accessory.
    void MakeCleanPack() {
        Info("data\\eye\\e1", "Name = \"丸目\"; Folder = \"round\"; Color = 0x0180FF;\n");
        for (const char *x : {"sumashi", "niko", "nikkori", "makka", "naki", "utumuki", "ikari", "odoroki"})
            for (const char *role : {"_a", "_b", "_h"})
                Picture("data\\eye\\e1\\" + std::string(x) + role + ".png");
        Info("data\\hair\\h1", "#define LONG \"long\"\nName = \"ロング\";\nFolder = LONG;\n");
        for (const char *half : {"before", "after"})
            for (const char *role : {"_h", "_a", "_b"})
                Picture("data\\hair\\h1\\" + std::string(half) + "\\long" + role + ".png");
        Info("data\\dress\\d1", "Name = \"制服\"; Folder = \"uniform\"; Color = 5;\n");
        Picture("data\\dress\\d1\\sotai.png");
        Picture("data\\dress\\d1\\uniform_a.png");
        Info("data\\accesary\\a1", "Name = \"帽子\"; Folder = \"hat\";\n");
        Picture("data\\accesary\\a1\\hat_c.png");
        Picture("data\\body\\sotai.png");
    }

    static std::vector<std::string> Lines(const std::string &text) {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(text.substr(start, nl - start));
        return lines;
    }
    static bool Has(const std::string &text, const std::string &line) {
        for (const std::string &l : Lines(text))
            if (l == line) return true;
        return false;
    }
};

TEST_F(Figtool, CleanPackHasOnlyNotes) {
    MakeCleanPack();
    std::string out, err;
    EXPECT_EQ(Figtool_Check(root_.c_str(), out, err), 0) << out;
    EXPECT_TRUE(err.empty());
    EXPECT_TRUE(Has(
        out,
        Sys("note: missing .\\data\\hair\\h1\\before\\long_d.png (hairs \"long\", hair accessory: none shown)")))
        << out;
    EXPECT_TRUE(Has(
        out,
        Sys("note: missing .\\data\\hair\\h1\\after\\long_d.png (hairs \"long\", hair accessory: none shown)")))
        << out;
    EXPECT_TRUE(Has(out, Sys("note: missing .\\data\\dress\\d1\\uniform_b.png (dresses \"uniform\")"))) << out;
    EXPECT_TRUE(Has(out, Sys("note: missing .\\data\\accesary\\a1\\hat_a.png (accessories \"hat\")"))) << out;
    EXPECT_EQ(Lines(out).back(), "0 faults, 6 notes") << out;
}

TEST_F(Figtool, CheckFindsEveryKindOfFault) {
    MakeCleanPack();
    // A preprocessor error, a folder without info file, info files without
    // Name and without Folder, a Folder text given twice.
    Info("data\\mouth\\m1", "Name = \"口\";\n#include \"common.inf\"\nFolder = \"small\";\n");
    Write("data\\mouth\\m2\\readme.txt", "no info file");
    Info("data\\braw\\b1", "Folder = \"thin\";\n");
    Info("data\\hoho\\c1", "Name = \"頬\";\n");
    Info("data\\eye\\e2", "Name = \"もう一つ\"; Folder = \"round\";\n");
    // Pictures: a missing hair picture, a dress without body picture, an
    // accessory without any layer, the body picture.
    std::filesystem::remove(dir_ / "data/hair/h1/after/long_b.png");
    std::filesystem::remove(dir_ / "data/dress/d1/sotai.png");
    std::filesystem::remove(dir_ / "data/accesary/a1/hat_c.png");
    std::filesystem::remove(dir_ / "data/body/sotai.png");
    std::string out, err;
    EXPECT_EQ(Figtool_Check(root_.c_str(), out, err), 1);
    const std::string expected[] = {
        // The file is printed in the system's form; the reader's message
        // names the include as the reader spelled it.
        Sys("fault: .\\data\\mouth\\m1\\tav.inf(2): ") + ".\\data\\mouth\\m1\\common.inf が開けません",
        Sys("fault: .\\data\\mouth\\m2\\tav.inf: missing, the folder is left out"),
        Sys("fault: .\\data\\braw\\b1\\tav.inf: no Name, the folder is left out of the catalogue"),
        Sys("fault: .\\data\\hoho\\c1\\tav.inf: no Folder, the entry has an empty short name"),
        Sys("fault: eyes: Folder \"round\" is given by 2 folders: .\\data\\eye\\e1 .\\data\\eye\\e2"),
        Sys("fault: missing .\\data\\mouth\\m1\\niko_h.png (mouths \"small\", expression niko)"),
        Sys("fault: missing .\\data\\hoho\\c1\\sumashi_b.png (cheeks \"\", expression sumashi)"),
        Sys("fault: missing .\\data\\hair\\h1\\after\\long_b.png (hairs \"long\")"),
        Sys("fault: missing .\\data\\dress\\d1\\sotai.png (dresses \"uniform\", body)"),
        Sys("fault: missing .\\data\\accesary\\a1\\hat_b.png (accessories \"hat\", no layer at all)"),
        Sys("fault: missing .\\data\\body\\sotai.png (the body picture)"),
    };
    for (const std::string &line : expected) EXPECT_TRUE(Has(out, line)) << line << "\n--- report:\n" << out;
    // The folder without a Name is no part: its pictures are not looked for.
    EXPECT_FALSE(Has(out, "(brows \"thin\""));
    // The eye's own pictures are all there, under both folders' names only once.
    EXPECT_FALSE(Has(out, Sys("fault: missing .\\data\\eye\\e1\\niko_a.png (eyes \"round\", expression niko)")));
}

// Lines count from 1, as editors count them: an unclosed string on the
// third line is reported at line 3 in every form. Every form uses the
// system's separators; the gcc form names files from the working folder;
// the JSON form is one object per finding and nothing else.
TEST_F(Figtool, CheckReportsInThreeForms) {
    MakeCleanPack();
    Info("data\\mouth\\m1", "Name = \"口\";\nFolder = \"small\";\nColor = \"open;\n");
    std::filesystem::remove(dir_ / "data/body/sotai.png");
#if defined(_WIN32)
    const std::string top = root_ + "\\";
#else
    const std::string top = root_ + "/";
#endif
    const std::string sep = top.substr(top.size() - 1);
    const std::string mouth = "data" + sep + "mouth" + sep + "m1" + sep;

    std::string out, err;
    EXPECT_EQ(Figtool_Check(root_.c_str(), out, err), 1);
    EXPECT_TRUE(Has(out, Sys("fault: .\\data\\mouth\\m1\\tav.inf(3): 文字列が閉じていません: \"open;\""))) << out;
    EXPECT_TRUE(Has(out, Sys("fault: missing .\\data\\body\\sotai.png (the body picture)"))) << out;
    const std::string summary = Lines(out).back();

    out.clear();
    EXPECT_EQ(Figtool_Check(root_.c_str(), out, err, CHECK_FORMAT_GCC), 1);
    const std::vector<std::string> gcc = Lines(out);
    EXPECT_TRUE(Has(out, top + mouth + "tav.inf:3: error: 文字列が閉じていません: \"open;\"")) << out;
    EXPECT_TRUE(Has(out, top + "data" + sep + "body" + sep + "sotai.png: error: missing (the body picture)"))
        << out;
    EXPECT_TRUE(Has(out, top + "data" + sep + "dress" + sep + "d1" + sep +
                             "uniform_b.png: warning: missing (dresses \"uniform\")"))
        << out;
    EXPECT_EQ(gcc.back(), summary);

    out.clear();
    EXPECT_EQ(Figtool_Check(root_.c_str(), out, err, CHECK_FORMAT_JSON), 1);
    const std::vector<std::string> json = Lines(out);
    EXPECT_EQ(json.size(), gcc.size() - 1) << out;  // the same findings, no summary
    for (const std::string &line : json) EXPECT_EQ(line.rfind("{\"severity\": \"", 0), 0u) << line;
    std::string jsonTop = top;
    for (size_t at = 0; (at = jsonTop.find('\\', at)) != std::string::npos; at += 2) jsonTop.insert(at, "\\");
    const std::string jsonSep = sep == "/" ? "/" : "\\\\";
    EXPECT_TRUE(Has(out, "{\"severity\": \"error\", \"file\": \"" + jsonTop + "data" + jsonSep + "mouth" +
                             jsonSep + "m1" + jsonSep + "tav.inf\", \"line\": 3, \"message\": \"" +
                             u8"\u6587\u5B57\u5217\u304C\u9589\u3058\u3066\u3044\u307E\u305B\u3093" +
                             ": \\\"open;\\\"\"}"))
        << out;
    EXPECT_TRUE(Has(out, "{\"severity\": \"warning\", \"file\": \"" + jsonTop + "data" + jsonSep + "dress" +
                             jsonSep + "d1" + jsonSep +
                             "uniform_b.png\", \"line\": null, \"message\": \"missing (dresses " +
                             "\\\"uniform\\\")\"}"))
        << out;
}

// A part folder whose name has no Shift-JIS form (bytes that are not UTF-8,
// a character code page 932 lacks) is left out of the catalogue, and the
// check names it; a UTF-8 Japanese name is listed in its Shift-JIS form.
TEST_F(Figtool, FoldersWithoutShiftJisNamesAreLeftOutAndNamed) {
#if defined(_WIN32)
    GTEST_SKIP() << "the system's names are Shift-JIS";
#else
    MakeCleanPack();
    const std::string twin = "\xE3\x83\x84\xE3\x82\xA4\xE3\x83\xB3";  // ツイン in UTF-8
    Write("data\\hair\\" + twin + "\\tav.inf", "Name = \"ツイン\"; Folder = \"twin\";\n");
    Write("data\\hair\\bad\xFF\\tav.inf", "Name = \"x\"; Folder = \"bad\";\n");
    Write("data\\hair\\caf\xC3\xA9\\tav.inf", "Name = \"y\"; Folder = \"cafe\";\n");

    std::string out, err;
    ASSERT_EQ(Figtool_Catalogue(root_.c_str(), false, out, err), 0) << err;
    EXPECT_TRUE(Has(out, Sys("hairs\t0\tロング\tlong\t.\\data\\hair\\h1\t0,0,0"))) << out;
    EXPECT_TRUE(Has(out, Sys("hairs\t1\tツイン\ttwin\t.\\data\\hair\\ツイン\t0,0,0"))) << out;
    EXPECT_EQ(out.find("hairs\t2"), std::string::npos) << out;

    out.clear();
    EXPECT_EQ(Figtool_Check(root_.c_str(), out, err), 1);
    EXPECT_TRUE(
        Has(out, Sys("fault: .\\data\\hair\\bad<0xFF>: the name has no Shift-JIS form, the folder is left out")))
        << out;
    EXPECT_TRUE(
        Has(out, Sys("fault: .\\data\\hair\\caf<U+00E9>: the name has no Shift-JIS form, the folder is left out")))
        << out;
    EXPECT_EQ(out.find("ツイン: the name"), std::string::npos) << out;
    EXPECT_TRUE(Has(out, Sys("fault: missing .\\data\\hair\\ツイン\\before\\twin_b.png (hairs \"twin\")"))) << out;
#endif
}

TEST_F(Figtool, CheckOfAMissingFolder) {
    std::string out, err;
    EXPECT_EQ(Figtool_Check(Path("nowhere").c_str(), out, err), 2);
    EXPECT_FALSE(err.empty());
}

TEST_F(Figtool, CatalogueListsWhatTheDesignerHolds) {
    MakeCleanPack();
    Info("data\\hair\\h0", "Name = \"ボブ\"; Folder = \"bob\"; Color = 0x102030;\n");
    std::string out, err;
    ASSERT_EQ(Figtool_Catalogue(root_.c_str(), false, out, err), 0);
    std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), 2u + 1u + 2u + 8u + 1u);
    EXPECT_EQ(lines[0], "accessories\t0\tなし\t\t\t-");
    EXPECT_EQ(lines[1], Sys("accessories\t1\t帽子\that\t.\\data\\accesary\\a1\t0,0,0"));
    EXPECT_EQ(lines[2], Sys("eyes\t0\t丸目\tround\t.\\data\\eye\\e1\t1,128,255"));
    EXPECT_EQ(lines[3], Sys("hairs\t0\tボブ\tbob\t.\\data\\hair\\h0\t16,32,48"));
    EXPECT_EQ(lines[4], Sys("hairs\t1\tロング\tlong\t.\\data\\hair\\h1\t0,0,0"));
    EXPECT_EQ(lines[5], "expressions\t0\t通常\tsumashi\t\t-");
    EXPECT_EQ(lines[12], "expressions\t7\t驚き\todoroki\t\t-");
    EXPECT_EQ(lines[13], Sys("dresses\t0\t制服\tuniform\t.\\data\\dress\\d1\t0,0,5"));

    out.clear();
    ASSERT_EQ(Figtool_Catalogue(root_.c_str(), true, out, err), 0);
    lines = Lines(out);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0],
              "{\"list\": \"accessories\", \"index\": 0, \"name\": \"\xE3\x81\xAA\xE3\x81\x97\", "
              "\"folder\": \"\", \"path\": \"\", \"color\": null}");
    EXPECT_EQ(lines[3],
              "{\"list\": \"hairs\", \"index\": 0, \"name\": \"\xE3\x83\x9C\xE3\x83\x96\", "
#if defined(_WIN32)
              "\"folder\": \"bob\", \"path\": \".\\\\data\\\\hair\\\\h0\", \"color\": [16, 32, 48]}");
#else
              "\"folder\": \"bob\", \"path\": \"./data/hair/h0\", \"color\": [16, 32, 48]}");
#endif
    EXPECT_EQ(lines[13].rfind("{\"list\": \"dresses\", \"index\": 0, \"name\": ", 0), 0u);
}

TEST_F(Figtool, TokensWithEscapedTextsAndErrors) {
    std::string written =
        Write("t.inf", "#define F(x,y) x\nName = \"a\\tb\";\nF(1)\nあ\nい x\n#include \"no.inf\"\n");
    std::string out, err;
    EXPECT_EQ(Figtool_Tokens(written.c_str(), out, err), 1);
    // Errors name the file as the reader opened it (in the system's form),
    // and the line counter as it stood: the line feed that ends the line is
    // already counted.
    std::string file = Figtool_DesignerPath(written.c_str());
    const std::vector<std::string> expected = {
        "1\tTOKEN_IDENT\tName",
        "41\tTOKEN_ASSIGN\t=",
        "3\tTOKEN_STRING\ta\\tb",
        "15\tTOKEN_SEMICOLON\t;",
        "5\tTOKEN_DBCS\tあ\\nい",
        "1\tTOKEN_IDENT\tx",
        Sys(file) + "(3): マクロ引数の個数が違います。",
        Sys(file) + "(6): " + Figtool_DesignerPath(Path("no.inf").c_str()) + " が開けません",
    };
    EXPECT_EQ(Lines(out), expected);
    out.clear();
    EXPECT_EQ(Figtool_Tokens(Path("none.inf").c_str(), out, err), 2);
    EXPECT_NE(err.find("cannot open"), std::string::npos);
}

TEST(FigtoolText, EscapeKeepsCharactersAndShowsBytes) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {std::string("\x01\x7F", 2), "\\x01\\x7F"},
        {"\x95\x5C", "\x95\x5C"},  // 表: the trail byte `\` stays part of it
        {"\xB1", "\xB1"},          // half-width katakana
        {"\xFF", "\\xFF"},
        {"\x82", "\\x82"},  // a lead byte alone
        {"\x82\n", "\\x82\\n"},
    };
    for (const Case &c : cases) EXPECT_EQ(Figtool_Escape(c.in), c.out) << c.in;
#if defined(_WIN32)
    EXPECT_EQ(Figtool_DesignerPath("data/eye/\x95\x5C/tav.inf"), "data\\eye\\\x95\x5C\\tav.inf");
#else
    // The system's path in the designer's form: UTF-8 表 (E8 A1 A8) becomes
    // Shift-JIS 95 5C; nothing is left of a path that has no such form.
    EXPECT_EQ(Figtool_DesignerPath("data/eye/\xE8\xA1\xA8/tav.inf"), "data\\eye\\\x95\x5C\\tav.inf");
    EXPECT_EQ(Figtool_DesignerPath("data/eye/\x95\x5C/tav.inf"), "");
    EXPECT_EQ(Figtool_DesignerPath("caf\xC3\xA9"), "");
    const struct {
        const char *name, *shown;
    } shown[] = {
        {"\xE3\x83\x84\xE3\x82\xA4\xE3\x83\xB3", "\x83\x63\x83\x43\x83\x93"},  // ツイン
        {"caf\xC3\xA9", "caf<U+00E9>"},
        {"bad\xFF\xFEx", "bad<0xFF><0xFE>x"},
        {"a\\b", "a<U+005C>b"},
    };
    for (const auto &c : shown) EXPECT_EQ(Figtool_NativeShown(c.name), c.shown) << c.shown;
#endif
    EXPECT_EQ(Text_ToUtf8("\x82\xA0x"), "\xE3\x81\x82x");
    EXPECT_EQ(Text_ToUtf8("\xC3\xDE\xD3"), "\xEF\xBE\x83\xEF\xBE\x9E\xEF\xBE\x93");  // ﾃﾞﾓ
    EXPECT_EQ(Text_ToUtf8("\x85\x40x"), "\\x85@x");  // no character: the byte shown, the next read anew
    EXPECT_EQ(Text_ToUtf8("a\x82"), "a\\x82");       // a lead byte at the end
    EXPECT_EQ(Text_ToUtf8("a\xFF"
                          "b"),
              "a\\xFFb");
}

// Pictures that are there but cannot be drawn are faults, each named with
// its reason, even where a missing one would only be a note.
TEST_F(Figtool, CheckDecodesEveryPicture) {
    MakeCleanPack();
    std::string png = LayerPng();
    std::string huge = png;
    // IHDR width and height at bytes 16..23: 60000 x 60000.
    const char side[4] = {0, 0, char(0xEA), char(0x60)};
    huge.replace(16, 4, side, 4);
    huge.replace(20, 4, side, 4);
    struct {
        std::string file;
        std::string bytes;  // empty: a folder of that name
        std::string fault;
    } cases[] = {
        {"data\\eye\\e1\\niko_a.png", png.substr(0, png.size() / 2),
         Sys("fault: .\\data\\eye\\e1\\niko_a.png: a damaged or truncated PNG (eyes \"round\", expression niko)")},
        {"data\\eye\\e1\\niko_b.png", "GIF89a not a png",
         Sys("fault: .\\data\\eye\\e1\\niko_b.png: not a PNG (eyes \"round\", expression niko)")},
        {"data\\eye\\e1\\niko_h.png", "",
         Sys("fault: .\\data\\eye\\e1\\niko_h.png: a folder, not a file (eyes \"round\", expression niko)")},
        {"data\\eye\\e1\\naki_a.png", huge,
         Sys("fault: .\\data\\eye\\e1\\naki_a.png: declares 60000 x 60000 pixels, more than the decoders take ") +
         "(16384 per side) (eyes \"round\", expression naki)"},
        {"data\\eye\\e1\\naki_b.png", EncodedPng(32, 100, 100),
         Sys("fault: .\\data\\eye\\e1\\naki_b.png: 100 x 100 pixels, not the 360 x 480 canvas (eyes \"round\", ") +
         "expression naki)"},
        {"data\\eye\\e1\\naki_h.png", EncodedPng(24, 360, 480),
         Sys("fault: .\\data\\eye\\e1\\naki_h.png: without an alpha channel (layers need one) (eyes \"round\", ") +
         "expression naki)"},
        {"data\\accesary\\a1\\hat_a.png", "",
         Sys("fault: .\\data\\accesary\\a1\\hat_a.png: a folder, not a file (accessories \"hat\")")},
    };
    for (const auto &c : cases) {
        std::string nativeFile = c.file;
        for (char &ch : nativeFile)
            if (ch == '\\') ch = '/';
        std::filesystem::remove(dir_ / nativeFile);
        if (c.bytes.empty())
            std::filesystem::create_directories(dir_ / nativeFile);
        else
            Write(c.file, c.bytes);
    }
    std::string out, err;
    EXPECT_EQ(Figtool_Check(root_.c_str(), out, err), 1);
    for (const auto &c : cases) EXPECT_TRUE(Has(out, c.fault)) << c.fault << "\n--- report:\n" << out;
    EXPECT_EQ(Lines(out).back(), "7 faults, 5 notes") << out;
}

// A data folder that is missing, a file, or without parts is a fault of
// `check` and makes `catalogue` fail, with a message that says so.
TEST_F(Figtool, DataFolderThatGivesNoParts) {
    struct {
        const char *name;
        void (*make)(const std::filesystem::path &dir);
        std::string fault;
    } cases[] = {
        {"missing", [](const std::filesystem::path &) {},
         Sys("no data folder (.\\data is missing): the designer shows no parts")},
        {"file",
         [](const std::filesystem::path &d) {
             FILE *f = fopen((d / "data").string().c_str(), "wb");
             if (f) fclose(f);
         },
         Sys(".\\data is not a folder: the designer shows no parts")},
        {"empty",
         [](const std::filesystem::path &d) { std::filesystem::create_directories(d / "data" / "eye"); },
         Sys(".\\data holds no part folder with a readable tav.inf: the designer shows no parts")},
    };
    for (const auto &c : cases) {
        std::filesystem::path d = dir_ / c.name;
        std::filesystem::create_directories(d);
        c.make(d);
        std::string out, err;
        EXPECT_EQ(Figtool_Check(d.string().c_str(), out, err), 1) << c.name;
        EXPECT_TRUE(Has(out, "fault: " + c.fault)) << c.name << "\n" << out;
        out.clear();
        EXPECT_EQ(Figtool_Catalogue(d.string().c_str(), false, out, err), 1) << c.name;
        EXPECT_NE(err.find(c.fault), std::string::npos) << c.name << "\n" << err;
        // The built-in entries are still listed.
        EXPECT_NE(out.find("expressions\t0\t"), std::string::npos) << c.name;
    }
}

// A pack of a few dozen folders with one fault each: the check names every
// one of them, and ends (nothing in it can make reading endless).
TEST_F(Figtool, HostilePackIsReportedFolderByFolder) {
    MakeCleanPack();
    const std::vector<hostile::Fault> faults =
        hostile::Write(dir_, LayerPng(), EncodedPng(24, 360, 480), EncodedPng(32, 40, 40));
    ASSERT_GE(faults.size(), 30u);
    std::string out, err;
    EXPECT_EQ(Figtool_Check(root_.c_str(), out, err), 1);
    std::vector<std::string> lines = Lines(out);
    for (const hostile::Fault &f : faults) {
        bool found = false;
        const std::string folder = Sys(f.folder);
        for (const std::string &l : lines) {
            bool about =
                l.find(folder + Sys("\\")) != std::string::npos || l.find(folder + ":") != std::string::npos;
            if (l.rfind("fault: ", 0) == 0 && about && l.find(f.text) != std::string::npos) found = true;
        }
        EXPECT_TRUE(found) << f.folder.substr(0, 40) << ": " << f.text << "\n--- report:\n" << out;
    }
    // The sound part of the pack is still read as before.
    EXPECT_TRUE(Has(out, Sys("note: missing .\\data\\dress\\d1\\uniform_b.png (dresses \"uniform\")"))) << out;
}

}  // namespace
