// The export options as values: the words and numbers of the flags, the
// registry text, and which dresses and expressions an export takes.
#include "export/export_options.h"

#include "export/export_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Each text goes through all three parsers, so a row also shows that a word of one flag is refused
// by the other two; -1 means refused. Words are case sensitive ("Picture" fails). A scale is a
// plain number from 25 to 100 with an optional percent sign: "50%" gives 50, while "0050" and
// "5O", which ends in a letter O, give -1.
TEST(ExportOptionsTest, WordsAndNumbers) {
    const struct {
        const char *text;
        int trim, layout, scale;
    } cases[] = {
        {"none", EXPORT_TRIM_NONE, -1, -1},
        {"character", EXPORT_TRIM_CHARACTER, -1, -1},
        {"picture", EXPORT_TRIM_PICTURE, -1, -1},
        {"Picture", -1, -1, -1},
        {"host", -1, EXPORT_LAYOUT_HOST, -1},
        {"flat", -1, EXPORT_LAYOUT_FLAT, -1},
        {"", -1, -1, -1},
        {"25", -1, -1, 25},
        {"100", -1, -1, 100},
        {"50%", -1, -1, 50},
        {"24", -1, -1, -1},
        {"101", -1, -1, -1},
        {"0050", -1, -1, -1},
        {"5O", -1, -1, -1},
        {"%", -1, -1, -1},
        {"-50", -1, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExportOptions_ParseTrim(c.text), c.trim);
        EXPECT_EQ(ExportOptions_ParseLayout(c.text), c.layout);
        EXPECT_EQ(ExportOptions_ParseScale(c.text), c.scale);
    }
}

// An empty entry at the start, middle or end refuses the whole text, and so does an empty text.
TEST(ExportOptionsTest, Lists) {
    const struct {
        const char *text;
        int ok;
        Names names;
    } cases[] = {
        {"niko", 1, {"niko"}}, {"niko,naki,ikari", 1, {"niko", "naki", "ikari"}},
        {"", 0, {}},           {"niko,", 0, {}},
        {",niko", 0, {}},      {"niko,,naki", 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The stale name shows that the parser replaces what the vector held, on refusal too:
        // "niko," must leave it empty, with neither "left over" nor the "niko" read before the
        // error.
        Names got = {"left over"};
        EXPECT_EQ(ExportOptions_ParseList(c.text, &got), c.ok);
        EXPECT_EQ(got, c.names);
        if (c.ok) {
            EXPECT_EQ(ExportOptions_JoinList(got), c.text);
        }
    }
}

TEST(ExportOptionsTest, ScaledSides) {
    const struct {
        int side, scale, want;
    } cases[] = {
        {360, 100, 360}, {480, 100, 480}, {360, 50, 180}, {480, 50, 240}, {360, 25, 90},
        {480, 25, 120},  {360, 33, 119},  {480, 33, 158}, {360, 75, 270}, {3, 25, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExportOptions_ScaledSide(c.side, c.scale), c.want) << c.side << " " << c.scale;
}

// Each row changes one field of fresh options. Any change ends the default state, but only trim,
// scale and the manifest field itself bring a manifest; the layout and the two lists do not.
TEST(ExportOptionsTest, DefaultsWriteTodaysExportAndTheManifestFollowsTrimAndScale) {
    ExportOptions o;
    EXPECT_TRUE(ExportOptions_IsDefault(&o));
    EXPECT_FALSE(ExportOptions_WritesManifest(&o));
    const struct {
        const char *what;
        void (*change)(ExportOptions *);
        int manifest;
    } cases[] = {
        {"trim", [](ExportOptions *x) { x->trim = EXPORT_TRIM_PICTURE; }, 1},
        {"scale", [](ExportOptions *x) { x->scale = 99; }, 1},
        {"manifest", [](ExportOptions *x) { x->manifest = 1; }, 1},
        {"layout", [](ExportOptions *x) { x->layout = EXPORT_LAYOUT_FLAT; }, 0},
        {"expressions", [](ExportOptions *x) { x->expressions = {"niko"}; }, 0},
        {"dresses", [](ExportOptions *x) { x->dresses = {"red"}; }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, so that an earlier row's change cannot be what makes this one
        // differ from the defaults.
        ExportOptions changed;
        c.change(&changed);
        EXPECT_FALSE(ExportOptions_IsDefault(&changed));
        EXPECT_EQ(ExportOptions_WritesManifest(&changed), c.manifest);
    }
}

// The result is 1 for a flag taken, 0 for one that is not an export option, and -1 for a known
// flag whose value is absent or refused, with the message in why.
TEST(ExportOptionsTest, CommandLineFlags) {
    const struct {
        std::vector<const char *> argv;
        int result;
        // The index stops on the last argument used, not after it: "--trim character" moves it
        // from 0 to 1, while "--manifest" has no value and leaves it at 0. A refused value still
        // counts as used.
        int next;  // the index the flag leaves
        const char *why;
        std::string registry;  // the options after it, as the registry text
    } cases[] = {
        {{"--trim", "character"},
         1,
         1,
         "",
         "trim=character;scale=100;expressions=;dresses=;layout=host;manifest=0"},
        {{"--scale", "40"}, 1, 1, "", "trim=none;scale=40;expressions=;dresses=;layout=host;manifest=0"},
        {{"--expressions", "niko,naki"},
         1,
         1,
         "",
         "trim=none;scale=100;expressions=niko,naki;dresses=;layout=host;manifest=0"},
        {{"--dresses", "red"},
         1,
         1,
         "",
         "trim=none;scale=100;expressions=;dresses=red;layout=host;manifest=0"},
        {{"--layout", "flat"}, 1, 1, "", "trim=none;scale=100;expressions=;dresses=;layout=flat;manifest=0"},
        {{"--manifest", "--trim"},
         1,
         0,
         "",
         "trim=none;scale=100;expressions=;dresses=;layout=host;manifest=1"},
        {{"--out", "x"}, 0, 0, "", "trim=none;scale=100;expressions=;dresses=;layout=host;manifest=0"},
        {{"--trim"}, -1, 0, "--trim needs a value", ""},
        {{"--trim", "all"}, -1, 1, "--trim all: expected none, character or picture", ""},
        {{"--scale", "10"}, -1, 1, "--scale 10: expected a percentage from 25 to 100", ""},
        {{"--dresses", "a,,b"}, -1, 1, "--dresses a,,b: expected comma separated folder names", ""},
        {{"--layout", "tree"}, -1, 1, "--layout tree: expected host or flat", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argv[0]);
        ExportOptions o;
        std::string why;
        int i = 0;
        std::vector<char *> argv;
        // The arguments are string literals passed as main's char pointers, so the cast relies on
        // nobody writing through them.
        for (const char *a : c.argv) argv.push_back(const_cast<char *>(a));
        EXPECT_EQ(ExportOptions_TakeFlag(&o, static_cast<int>(argv.size()), argv.data(), &i, &why), c.result);
        EXPECT_EQ(i, c.next);
        EXPECT_EQ(why, c.why);
        // Options are not compared after a refusal. Result 0 is compared, which shows that a
        // foreign flag such as "--out" changes nothing.
        if (c.result >= 0) {
            EXPECT_EQ(ExportOptions_Format(&o), c.registry);
        }
    }
}

TEST(ExportOptionsTest, RegistryTextRoundTripsAndDamageKeepsDefaults) {
    const char *text =
        "trim=picture;scale=30;expressions=niko,naki;dresses=red,default;layout=flat;manifest=1";
    ExportOptions o;
    ASSERT_EQ(ExportOptions_Parse(text, &o), 1);
    EXPECT_EQ(o.trim, EXPORT_TRIM_PICTURE);
    EXPECT_EQ(o.scale, 30);
    EXPECT_EQ(o.expressions, (Names{"niko", "naki"}));
    EXPECT_EQ(o.dresses, (Names{"red", "default"}));
    EXPECT_EQ(o.layout, EXPORT_LAYOUT_FLAT);
    EXPECT_EQ(o.manifest, 1);
    // This exact comparison needs the text above to list its fields in the order Format writes
    // them.
    EXPECT_EQ(ExportOptions_Format(&o), text);

    // Damage costs only the field it is in. "scale=300;layout=flat" returns 0 and keeps scale 100,
    // yet the layout becomes flat. An empty text is not damage and returns 1.
    const struct {
        const char *text;
        int ok;
        std::string after;
    } damaged[] = {
        {"", 1, "trim=none;scale=100;expressions=;dresses=;layout=host;manifest=0"},
        {"scale=300;layout=flat", 0, "trim=none;scale=100;expressions=;dresses=;layout=flat;manifest=0"},
        {"trim=all;manifest=yes;scale=50", 0,
         "trim=none;scale=50;expressions=;dresses=;layout=host;manifest=0"},
        {"colour=red;expressions=a,,b;dresses=x", 0,
         "trim=none;scale=100;expressions=;dresses=x;layout=host;manifest=0"},
        {"garbage", 0, "trim=none;scale=100;expressions=;dresses=;layout=host;manifest=0"},
    };
    for (const auto &c : damaged) {
        SCOPED_TRACE(c.text);
        ExportOptions d;
        d.scale = 42;  // parsing starts from the defaults
        EXPECT_EQ(ExportOptions_Parse(c.text, &d), c.ok);
        EXPECT_EQ(ExportOptions_Format(&d), c.after);
    }
}

TEST(ExportOptionsTest, WhichDressesAndExpressions) {
    // Only the value 1 marks a dress for export by default; "old" with its 2 is left out just like
    // "Red" with 0.
    const std::vector<ExportDress> dresses = {{"default", 1}, {"Red", 0}, {"blue", 1}, {"old", 2}};
    const char *const expressions[] = {"sumashi", "niko", "naki"};
    const struct {
        const char *what;
        Names dresses, expressions;
        std::vector<int> dressTaken, expressionTaken;
    } cases[] = {
        {"defaults: the marked dresses, every expression", {}, {}, {1, 0, 1, 0}, {1, 1, 1}},
        {"a list takes unmarked dresses too, without regard to case",
         {"red", "OLD"},
         {"NIKO"},
         {0, 1, 0, 1},
         {0, 1, 0}},
        {"names not in the design are passed over",
         {"blue", "green"},
         {"naki", "warai"},
         {0, 0, 1, 0},
         {0, 0, 1}},
        {"a list naming no dress of the design takes the marked ones",
         {"green"},
         {"warai"},
         {1, 0, 1, 0},
         {0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ExportOptions o;
        o.dresses = c.dresses;
        o.expressions = c.expressions;
        // The result holds one 0 or 1 per dress of the design, in the design's order. A list that
        // matches no dress falls back to the marked ones.
        EXPECT_EQ(ExportOptions_TakeDresses(&o, dresses.data(), 4), c.dressTaken);
        // Expressions have no such fallback: a list that matches none, such as "warai", takes
        // none.
        EXPECT_EQ(ExportOptions_TakeExpressions(&o, expressions, 3), c.expressionTaken);
    }
    const char *const folders[] = {"default", "Red"};
    EXPECT_EQ(ExportOptions_UnknownName({"RED", "default"}, folders, 2), nullptr);
    // A named list, because the pointer returned is read in later statements and could dangle if
    // it pointed into a temporary.
    const Names listed = {"red", "blue"};
    const char *unknown = ExportOptions_UnknownName(listed, folders, 2);
    ASSERT_NE(unknown, nullptr);
    EXPECT_STREQ(unknown, "blue");
}

}  // namespace
