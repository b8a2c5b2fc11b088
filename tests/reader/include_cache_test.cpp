// The include cache of a catalogue build: paths resolved by their text,
// each included file read once, and a file of macro definitions included
// again by repeating what it defined, with the same result as reading it.
#include "reader/include_cache.h"
#include "reader/preproc.h"

#include "reader_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(IncludeCachePath, DotsAreResolvedByTheText) {
    const struct {
        const char *path;
        const char *resolved;
    } cases[] = {
        {"a\\.\\b\\..\\c", "a\\c"},
        {".\\data\\hair\\long\\..\\..\\common.inf", "data\\common.inf"},
        {"..\\x", "..\\x"},
        {"a\\..\\..\\x", "..\\x"},
        {"a\\\\b", "a\\b"},
        {"a/b/../c", "a\\c"},
        {"C:\\a\\..\\..\\b", "C:\\b"},
        {"\\a\\..\\..\\b", "\\b"},
        {"\\\\srv\\share\\..\\..\\x", "\\\\srv\\share\\x"},
        // 表 (0x95 0x5C) is one character: its trail byte separates nothing.
        {"\x95\x5C..\\x", "\x95\x5C..\\x"},
        {"\x95\x5C\\..\\x", "x"},
        {"", "."},
        {".\\", "."},
    };
    for (const auto &c : cases) EXPECT_EQ(IncludeCache_ResolveDots(c.path), c.resolved) << c.path;
}

// Tokens, errors (file, line, message) and debug lines of one reading.
struct Reading {
    std::vector<std::pair<int, std::string>> tokens;
    std::vector<std::string> errors;
    std::vector<std::string> traces;
    bool operator==(const Reading &o) const {
        return tokens == o.tokens && errors == o.errors && traces == o.traces;
    }
};

void PrintTo(const Reading &r, std::ostream *os) {
    for (const auto &t : r.tokens) *os << t.first << ":" << t.second << " ";
    for (const std::string &e : r.errors) *os << "| " << e;
    *os << "| " << r.traces.size() << " traces";
}

class IncludeCacheRead : public figtest::TempFolder {
  protected:
    Reading Read(const std::string &path, IncludeCache *cache) {
        captured().clear();
        DynArray *errors = DynArray_Create(8, 8, sizeof(void *));
        PreProc *pp = PreProc_NewShared(path.c_str(), errors, cache);
        EXPECT_NE(pp, nullptr) << path;
        Reading r;
        Token t;
        for (int guard = 0; pp && guard < 100000; guard++) {
            PreProc_GetToken(pp, &t);
            if (t.type == TOKEN_END && t.text[0] == 0) break;
            r.tokens.emplace_back(t.type, t.text);
        }
        PreProc_Free(pp);
        for (int i = 0; i < PtrArray_Count(errors); i++) {
            const PreProcError *e = static_cast<const PreProcError *>(PtrArray_Get(errors, i));
            r.errors.push_back(std::string(e->file) + "(" + std::to_string(e->line) + "): " + e->message);
        }
        PtrArray_Destroy(errors, PreProcError_Free);
        r.traces = captured();
        return r;
    }
};

// Two part folders include the shared file; the second takes the bytes the
// first read, even after the file changed on disk. Without the cache, or with
// a new one (the next catalogue build), the change is seen.
TEST_F(IncludeCacheRead, EachFileIsReadOnce) {
    Write("data\\common.inf", "#define C 1\n");
    std::string a = Write("data\\eye\\a\\tav.inf", "#include \"..\\..\\common.inf\"\nC\n");
    std::string b = Write("data\\hair\\b\\tav.inf", "#include \"..\\..\\common.inf\"\nC\n");
    IncludeCache *cache = IncludeCache_New();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(Read(a, cache).tokens, (decltype(Reading::tokens){{TOKEN_NUMBER, "1"}}));
    Write("data\\common.inf", "#define C 2\n");
    EXPECT_EQ(Read(b, cache).tokens, (decltype(Reading::tokens){{TOKEN_NUMBER, "1"}}));
    EXPECT_EQ(Read(b, nullptr).tokens, (decltype(Reading::tokens){{TOKEN_NUMBER, "2"}}));
    IncludeCache *next = IncludeCache_New();
    EXPECT_EQ(Read(b, next).tokens, (decltype(Reading::tokens){{TOKEN_NUMBER, "2"}}));
    IncludeCache_Free(next);
    IncludeCache_Free(cache);
}

// A file that cannot be read is remembered with its reason, and named as
// when it is opened each time.
TEST_F(IncludeCacheRead, AFileThatCannotBeReadIsNamedEachTime) {
    MakeFolder("data\\sub");
    std::string a = Write("data\\a.inf", "#include \"gone.inf\"\n#include \"sub\"\nx\n");
    Reading plain = Read(a, nullptr);
    ASSERT_EQ(plain.errors.size(), 2u);
    IncludeCache *cache = IncludeCache_New();
    EXPECT_EQ(Read(a, cache), plain);
    EXPECT_EQ(Read(a, cache), plain);
    IncludedFile *gone = IncludeCache_File(cache, Path("data\\gone.inf").c_str());
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->bytes, nullptr);
    EXPECT_EQ(gone->status, FILE_STATUS_MISSING);
    EXPECT_EQ(IncludeCache_File(cache, Path("data\\sub").c_str())->status, FILE_STATUS_FOLDER);
    IncludeCache_Free(cache);
}

// Every included file read three ways gives the same tokens, errors and
// debug lines: opened each time, through a cache for the first time, and
// through the same cache again, when a file of definitions is repeated
// rather than read. What the cache learned of the file is checked too.
TEST_F(IncludeCacheRead, RepeatingAFileOfDefinitionsIsReadingIt) {
    const struct {
        const char *label;
        const char *included;
        const char *including;
        int effect;
    } cases[] = {
        {"definitions", "#define A 1\n#define B(x) x+A\n", "#include \"inc.inf\"\nB(2)\n", INCLUDE_EFFECT_MACROS},
        {"comments and blank lines", "// c\n/* x\n y */\n\n#define A 3\n\n", "#include \"inc.inf\"\nA\n",
         INCLUDE_EFFECT_MACROS},
        {"redefined, undefined, odd undef", "#define A 1\n#define A 2\n#undef Q\n#undef 5\n",
         "#define Q 7\n#include \"inc.inf\"\nA Q\n", INCLUDE_EFFECT_MACROS},
        {"undefines its own macro", "#define A 1\n#define Q 2\n#undef Q\n#define A 3\n", "#include \"inc.inf\"\nA Q\n",
         INCLUDE_EFFECT_MACROS},
        {"undefines the includer's macro", "#undef A\n", "#define A 5\n#include \"inc.inf\"\nA\n",
         INCLUDE_EFFECT_MACROS},
        {"redefines the includer's macro", "#define A 1\n", "#define A 9\n#define Z 0\n#include \"inc.inf\"\nA Z\n",
         INCLUDE_EFFECT_MACROS},
        {"included twice", "#define A 1\n#define B A\n",
         "#include \"inc.inf\"\n#define A 4\n#include \"inc.inf\"\nA B\n", INCLUDE_EFFECT_MACROS},
        {"empty", "", "#include \"inc.inf\"\nx\n", INCLUDE_EFFECT_MACROS},
        {"last line of the includer", "#define A 1\n", "x\n#include \"inc.inf\"", INCLUDE_EFFECT_MACROS},
        {"no line feed at its end", "#define A 1", "#include \"inc.inf\"\nA\n", INCLUDE_EFFECT_MACROS},
        {"a token", "#define A 1\nA\n", "#include \"inc.inf\"\nx\n", INCLUDE_EFFECT_OTHER},
        {"a statement", "Name = \"n\";\n", "#include \"inc.inf\"\n", INCLUDE_EFFECT_OTHER},
        {"an unknown directive", "#pragma x\n", "#include \"inc.inf\"\n", INCLUDE_EFFECT_OTHER},
        {"an error", "#define F(x\n", "#include \"inc.inf\"\nF\n", INCLUDE_EFFECT_OTHER},
        {"an unterminated comment", "#define A 1\n/* open", "#include \"inc.inf\"\nA\n", INCLUDE_EFFECT_OTHER},
        {"a nested include", "#include \"other.inf\"\n#define A 1\n", "#include \"inc.inf\"\nA O\n",
         INCLUDE_EFFECT_OTHER},
    };
    Write("sub\\other.inf", "#define O 8\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        std::string inc = Write("sub\\inc.inf", c.included);
        std::string main = Write("sub\\main.inf", c.including);
        Reading plain = Read(main, nullptr);
        IncludeCache *cache = IncludeCache_New();
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(Read(main, cache), plain);
        IncludedFile *file = IncludeCache_File(cache, inc.c_str());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->effect, c.effect);
        EXPECT_EQ(Read(main, cache), plain);
        IncludeCache_Free(cache);
    }
}

}  // namespace
