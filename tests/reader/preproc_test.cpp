// The preprocessor: directives, macro calls, includes, escapes, double-byte
// runs, error records, and the limits that keep any input finite.
#include "reader/preproc.h"

#include "reader_fixture.h"

#include <string.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Tokens = std::vector<std::pair<int, std::string>>;

const char kArgCount[] = "マクロ引数の個数が違います。";
const char kPreProcError[] = "プリプロセッサエラー";
const char kOpenParams[] = "マクロ G の引数リストが \")\" で閉じていません";

class Preproc : public figtest::TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        errors_ = DynArray_Create(8, 8, sizeof(void *));
    }
    void TearDown() override {
        PtrArray_Destroy(errors_, PreProcError_Free);
        TempFolder::TearDown();
    }

    // Every token up to the end; the end token itself is not listed.
    Tokens Run(const std::string &path) {
        PreProc *pp = PreProc_New(path.c_str(), errors_);
        EXPECT_NE(pp, nullptr) << path;
        Tokens out;
        Token t;
        for (int guard = 0; pp && guard < 1000000; guard++) {
            PreProc_GetToken(pp, &t);
            if (t.type == TOKEN_END && t.text[0] == 0) break;
            out.emplace_back(t.type, t.text);
        }
        PreProc_Free(pp);
        return out;
    }
    Tokens RunText(const std::string &text) { return Run(Write("main.inf", text)); }

    std::vector<std::string> Messages() const {
        std::vector<std::string> m;
        for (int i = 0; i < PtrArray_Count(errors_); i++)
            m.push_back(static_cast<PreProcError *>(PtrArray_Get(errors_, i))->message);
        return m;
    }
    const PreProcError *ErrorAt(int i) const {
        return static_cast<const PreProcError *>(PtrArray_Get(errors_, i));
    }

    DynArray *errors_ = nullptr;
};

struct Case {
    const char *input;
    Tokens expected;
    std::vector<std::string> messages;
};

TEST_F(Preproc, MacrosAndDirectives) {
    const Case cases[] = {
        {"#define A 1\nA\n", {{TOKEN_NUMBER, "1"}}, {}},
        {"#define F(x) x+x\nF(2)\n", {{TOKEN_NUMBER, "2"}, {TOKEN_PLUS, "+"}, {TOKEN_NUMBER, "2"}}, {}},
        {"#define F(x,y) x\nF(1)\n", {}, {kArgCount}},
        {"#define G() 5\nG\n", {{TOKEN_NUMBER, "5"}}, {}},
        {"#define H(x) x\nH\n", {}, {kArgCount}},
        // A blank before the parenthesis makes an object-like macro.
        {"#define F (x) x\nF\n",
         {{TOKEN_LPAREN, "("}, {TOKEN_IDENT, "x"}, {TOKEN_RPAREN, ")"}, {TOKEN_IDENT, "x"}},
         {}},
        {"#define A 1\n#define A 2\nA\n#undef A\nA\n#undef Z\n",
         {{TOKEN_NUMBER, "2"}, {TOKEN_IDENT, "A"}},
         {}},
        {"#if\n#pragma\n#1\n",
         {{TOKEN_SHARP, "#"},
          {TOKEN_KW_IF, "if"},
          {TOKEN_SHARP, "#"},
          {TOKEN_IDENT, "pragma"},
          {TOKEN_SHARP, "#"},
          {TOKEN_NUMBER, "1"}},
         {}},
        // define or undef of a keyword drops the directive.
        {"#define if 3\nif\n#undef while x\n",
         {{TOKEN_NUMBER, "3"}, {TOKEN_KW_IF, "if"}, {TOKEN_IDENT, "x"}},
         {}},
        // Directives may stand anywhere a "#" can.
        {"a # define B 7\nB\n", {{TOKEN_IDENT, "a"}, {TOKEN_NUMBER, "7"}}, {}},
        // Macros inside expansions expand in turn; a function-like macro at
        // the end of one takes its arguments from what follows.
        {"#define F(x) [x]\n#define E F\nE(4)\n",
         {{TOKEN_LBRACKET, "["}, {TOKEN_NUMBER, "4"}, {TOKEN_RBRACKET, "]"}},
         {}},
        {"#define RED 0xFF\nColor = RED;\n",
         {{TOKEN_IDENT, "Color"}, {TOKEN_ASSIGN, "="}, {TOKEN_NUMBER, "255"}, {TOKEN_SEMICOLON, ";"}},
         {}},
        // Argument lists: counts and raw texts.
        {"#define F1(x) x\n#define F2(x,y) y\nF1(a,) F2(,b) F1( ) F1(g(1,2)) F1(\"s,t\")\n",
         {{TOKEN_IDENT, "a"},
          {TOKEN_IDENT, "b"},
          {TOKEN_IDENT, "g"},
          {TOKEN_LPAREN, "("},
          {TOKEN_NUMBER, "1"},
          {TOKEN_COMMA, ","},
          {TOKEN_NUMBER, "2"},
          {TOKEN_RPAREN, ")"},
          {TOKEN_STRING, "s,t"}},
         {}},
        {"#define F1(x) x\nF1()\n", {}, {kArgCount}},
        {"#define F1(x) x\nF1(\"open\n)\n",
         {{TOKEN_RPAREN, ")"}},
         {"文字列が閉じていません: \"open\"", kPreProcError, kArgCount}},
        // A parameter list cut by the end of the line: the body is empty
        // and the next line stays ordinary text.
        {"#define G(\nNext;\n", {{TOKEN_IDENT, "Next"}, {TOKEN_SEMICOLON, ";"}}, {kOpenParams}},
        {"#define G(a b\nG\n", {}, {kOpenParams, kArgCount}},
        // Odd includes are named; reading goes on after them.
        {"#include\nx\n", {{TOKEN_IDENT, "x"}}, {"#include の後にファイル名がありません"}},
        {"#include \"\" x\n", {{TOKEN_IDENT, "x"}}, {"#include のファイル名が空です"}},
        // A macro that reaches itself ends, directly or through others.
        {"#define A A\nA;\n", {{TOKEN_IDENT, "A"}, {TOKEN_SEMICOLON, ";"}}, {}},
        {"#define A B\n#define B A\nA B\n", {{TOKEN_IDENT, "A"}, {TOKEN_IDENT, "B"}}, {}},
        {"#define F(x) F(x)\nF(1)\n",
         {{TOKEN_IDENT, "F"}, {TOKEN_LPAREN, "("}, {TOKEN_NUMBER, "1"}, {TOKEN_RPAREN, ")"}},
         {}},
        // The same macro again after its expansion ended does expand.
        {"#define S \"x\"\nS S\n", {{TOKEN_STRING, "x"}, {TOKEN_STRING, "x"}}, {}},
        {"#define E \nE E 1\n", {{TOKEN_NUMBER, "1"}}, {}},
        // The end of the input inside an argument list ends the collection.
        // (The expansion's last token meets the end of the file and is dropped.)
        {"#define F(x) x\nF(1, (2", {}, {kPreProcError}},
        {"#define F(x) x\nF(1, (2 ", {}, {kPreProcError}},
    };
    for (const Case &c : cases) {
        PtrArray_Empty(errors_, PreProcError_Free);
        EXPECT_EQ(RunText(c.input), c.expected) << "input: " << c.input;
        EXPECT_EQ(Messages(), c.messages) << "input: " << c.input;
    }
}

TEST_F(Preproc, StringsRunsAndLineFeeds) {
    const Case cases[] = {
        {"\"\\x41\\102\\t\"\n", {{TOKEN_STRING, "AB\t"}}, {}},
        {"\"\\xff\" \"\\\"\\'\\\\\\a\\n\\r\"\n", {{TOKEN_STRING, "\xFF\"'\\\a\n\r"}}, {}},
        // A non-octal escape gives a 0 byte, which ends the text.
        {"\"a\\qb\" \"\\x\"\n", {{TOKEN_STRING, "a"}}, {}},
        {"\"\\777\"\n", {{TOKEN_STRING, "\xFF"}}, {}},
        {"\"\x95\x5C\\n\"\n", {{TOKEN_STRING, "\x95\x5C\n"}}, {}},
        {"あい\nう\n", {{TOKEN_DBCS, "あい\nう\n"}}, {}},
        {"あい\nう\n\nえ\n", {{TOKEN_DBCS, "あい\nう\n\n"}, {TOKEN_DBCS, "え\n"}}, {}},
        {"あ x\n", {{TOKEN_DBCS, "あ"}, {TOKEN_IDENT, "x"}}, {}},
        {"あ\nx\n", {{TOKEN_DBCS, "あ\n"}, {TOKEN_IDENT, "x"}}, {}},
        {"あ\xB1\n", {{TOKEN_DBCS, "あ"}, {TOKEN_CHAR, "\xB1"}}, {}},
        {"\n\na\n\n", {{TOKEN_IDENT, "a"}}, {}},
    };
    for (const Case &c : cases) {
        PtrArray_Empty(errors_, PreProcError_Free);
        EXPECT_EQ(RunText(c.input), c.expected) << "input: " << c.input;
        EXPECT_EQ(Messages(), c.messages) << "input: " << c.input;
    }
}

TEST_F(Preproc, DebugLines) {
    RunText("#define A 1\n#undef A\n#undef 5\n\"\\x41\\102\"\n#include \"x.inf\"\n");
    EXPECT_EQ(CountCaptured("[define A]\n"), 1);
    EXPECT_EQ(CountCaptured("[undef A]\n"), 1);
    EXPECT_EQ(CountCaptured("[undef 5]\n"), 1);
    EXPECT_EQ(CountCaptured("[\\x41]\n"), 1);
    EXPECT_EQ(CountCaptured("[66]\n"), 1);
    EXPECT_EQ(CountCaptured("[include " + Path("x.inf") + "]\n"), 1);
}

TEST_F(Preproc, EndRepeatsAndLineFeedsAreHidden) {
    PreProc *pp = PreProc_New(Write("a.inf", "x\n\n").c_str(), errors_);
    ASSERT_NE(pp, nullptr);
    Token t;
    PreProc_GetToken(pp, &t);
    EXPECT_STREQ(t.text, "x");
    for (int i = 0; i < 3; i++) {
        PreProc_GetToken(pp, &t);
        EXPECT_EQ(t.type, TOKEN_END);
        EXPECT_STREQ(t.text, "");
    }
    EXPECT_NE(PreProc_IsEof(pp), 0);
    PreProc_Free(pp);
    EXPECT_EQ(PreProc_New(Path("none.inf").c_str(), errors_), nullptr);
    EXPECT_EQ(PtrArray_Count(errors_), 0);
    PreProc_Free(nullptr);
}

TEST_F(Preproc, IncludeIsRelativeToTheIncludingFile) {
    Write("data\\eye\\01\\y.inf", "#define Y 9\nfirst\n");
    std::string x = Write("data\\eye\\01\\x.inf", "#include \"y.inf\"\nY after\n");
    EXPECT_EQ(Run(x), (Tokens{{TOKEN_IDENT, "first"}, {TOKEN_NUMBER, "9"}, {TOKEN_IDENT, "after"}}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Preproc, IncludeFailuresNameFileAndLine) {
    std::string x = Write("x.inf", "a\n#include \"gone.inf\" b\n#include <sys.h>\n#include \"cut\nc\n");
    EXPECT_EQ(Run(x), (Tokens{{TOKEN_IDENT, "a"},
                              {TOKEN_IDENT, "b"},
                              {TOKEN_LT, "<"},
                              {TOKEN_IDENT, "sys"},
                              {TOKEN_DOT, "."},
                              {TOKEN_IDENT, "h"},
                              {TOKEN_GT, ">"},
                              {TOKEN_IDENT, "c"}}));
    ASSERT_EQ(PtrArray_Count(errors_), 3);
    EXPECT_EQ(ErrorAt(0)->message, Path("gone.inf") + " が開けません");
    EXPECT_EQ(ErrorAt(0)->file, x);
    EXPECT_EQ(ErrorAt(0)->line, 1);
    EXPECT_STREQ(ErrorAt(1)->message, "#include のファイル名が \"\" で囲まれていません");
    EXPECT_EQ(ErrorAt(1)->line, 2);
    EXPECT_STREQ(ErrorAt(2)->message, "#include のファイル名が \" で閉じていません");
    EXPECT_EQ(ErrorAt(2)->line, 3);
}

TEST_F(Preproc, ErrorsCarryTheIncludedFileName) {
    std::string inner = Write("in.inf", "#define F(x) x\n\nF(1,2)\n");
    std::string outer = Write("out.inf", "#include \"in.inf\"\nF(3)\n");
    EXPECT_EQ(Run(outer), (Tokens{{TOKEN_NUMBER, "3"}}));
    ASSERT_EQ(PtrArray_Count(errors_), 1);
    EXPECT_EQ(ErrorAt(0)->file, inner);
    // The call is on the third line (2 from 0); the line feed after it is
    // already in the look-ahead but belongs to that line.
    EXPECT_EQ(ErrorAt(0)->line, 2);
    EXPECT_STREQ(ErrorAt(0)->message, kArgCount);
}

// An error names the line that holds it, whether the line ends right after
// the fault (its line feed already read ahead) or goes on.
TEST_F(Preproc, ErrorLinesDoNotDependOnWhatFollowsOnTheLine) {
    const struct {
        const char *input;
        int line;
    } cases[] = {
        {"a\n#include \"gone.inf\"\n", 1},
        {"a\n#include \"gone.inf\" x\n", 1},
        {"#define F(x) x\n\nF(1,2)\n", 2},
        {"#define F(x) x\n\nF(1,2) y\n", 2},
        {"#define F(x) x\nF(1,2)", 1},
        {"a\nb\n\"open\n", 2},
        {"#include \"\"\n", 0},
        {"#include \"\" x\n", 0},
    };
    for (const auto &c : cases) {
        PtrArray_Empty(errors_, PreProcError_Free);
        RunText(c.input);
        ASSERT_GE(PtrArray_Count(errors_), 1) << c.input;
        EXPECT_EQ(ErrorAt(0)->line, c.line) << c.input;
    }
}

TEST_F(Preproc, SelfIncludeIsRefusedAtDepth511) {
    std::string self = Write("self.inf", "#include \"self.inf\"\nx\n");
    Tokens tokens = Run(self);
    // Every open level returns its x once its own include is done.
    EXPECT_EQ(tokens, Tokens(512, {TOKEN_IDENT, "x"}));
    ASSERT_EQ(PtrArray_Count(errors_), 1);
    EXPECT_EQ(ErrorAt(0)->message, Path("self.inf") + " のインクルードが深すぎます");
}

TEST_F(Preproc, ExponentialInputsEnd) {
    std::string twice = Write("twice.inf", "#include \"twice.inf\"\n#include \"twice.inf\"\n");
    Run(twice);
    std::vector<std::string> m = Messages();
    EXPECT_FALSE(m.empty());
    EXPECT_NE(std::find(m.begin(), m.end(), Path("twice.inf") + " のインクルードが多すぎます"), m.end());

    PtrArray_Empty(errors_, PreProcError_Free);
    std::string text;
    for (int i = 0; i < 40; i++)
        text += "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + " M" +
                std::to_string(i + 1) + "\n";
    text += "M0\n";
    Tokens tokens = RunText(text);
    EXPECT_GT(tokens.size(), 1000u);
    EXPECT_EQ(Messages(), std::vector<std::string>{"マクロの展開が多すぎます"});
}

TEST_F(Preproc, TextsStayWithinTheirFields) {
    // An encoded body is cut at 1020 bytes, the expansion at 1023 characters.
    std::string longBody;
    for (int i = 0; i < 750; i++) longBody += "b ";
    Tokens tokens = RunText("#define L " + longBody + "\nL\n");
    // " b b ... b": 1018 bytes before the end mark.
    EXPECT_EQ(tokens, Tokens(509, {TOKEN_IDENT, "b"}));
    std::string arg(400, 'a');
    tokens = RunText("#define T(x) x+x+x\nT(" + arg + ")\n");
    size_t total = 0;
    for (const auto &t : tokens) total += t.second.size();
    EXPECT_EQ(total, 1022u);  // 1023 with the body's leading blank
    // An argument beyond 1023 characters stops the collection.
    PtrArray_Empty(errors_, PreProcError_Free);
    std::string many;
    for (int i = 0; i < 600; i++) many += "c ";
    RunText("#define F(x) x\nF(" + many + ")\n");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages()[0], kPreProcError);
    EXPECT_EQ(ErrorAt(0)->line, 1);
    // A joined double-byte run is cut at 1023 bytes, never within a character.
    std::string run;
    for (int i = 0; i < 700; i++) run += "あ";
    tokens = RunText(run + "\n");
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens[0].first, TOKEN_DBCS);
    EXPECT_EQ(tokens[0].second.size(), 1022u);
}

TEST_F(Preproc, ParametersBeyond127AreDropped) {
    std::string params, args;
    for (int i = 0; i < 130; i++) {
        params += (i ? "," : "") + std::string("p") + std::to_string(i);
        args += (i ? "," : "") + std::to_string(i);
    }
    std::string path = Write("m.inf", "#define F(" + params + ") p0 p126 p127\n");
    PreProc *pp = PreProc_New(path.c_str(), errors_);
    ASSERT_NE(pp, nullptr);
    Token t;
    PreProc_GetToken(pp, &t);
    int32_t i = Macro_Find(pp->macros, "F");
    ASSERT_GE(i, 0);
    EXPECT_EQ(static_cast<Macro *>(DynArray_At(pp->macros, i))->paramCount, 127);
    PreProc_Free(pp);
    ASSERT_EQ(PtrArray_Count(errors_), 1);
    EXPECT_STREQ(ErrorAt(0)->message, "マクロ F の引数が多すぎます (127 個まで)");
    EXPECT_EQ(ErrorAt(0)->line, 0);
    std::string call = "#define F(" + params + ") p0 p126 p127\nF(";
    for (int k = 0; k < 127; k++) call += (k ? "," : "") + std::to_string(k);
    EXPECT_EQ(RunText(call + ")\n"),
              (Tokens{{TOKEN_NUMBER, "0"}, {TOKEN_NUMBER, "126"}, {TOKEN_IDENT, "p127"}}));
}

// Includes that name no regular file, and bodies cut at their limit, are
// reported with the file and line; nothing is read from them.
TEST_F(Preproc, IncludesOfFoldersAndDevicesAndCutBodiesAreNamed) {
    Write("sub\\keep.txt", "");
    struct {
        std::string input;
        std::string message;
    } cases[] = {
        {"#include \"sub\" x\n", Path("sub") + " はフォルダです"},
#if !defined(_WIN32)
        {"#include \"" + std::string(40, 'x').replace(0, 40, "../../../../../../../../../../../../dev/zero") +
             "\" x\n",
         "dev/zero は通常のファイルではありません"},
#endif
        {"#define B" +
             [] {
                 std::string body;
                 for (int i = 0; i < 600; i++) body += " b";
                 return body;
             }() +
             "\nx\n",
         "マクロ B の本体が長すぎるため 1020 バイトで切りました"},
    };
    for (const auto &c : cases) {
        PtrArray_Destroy(errors_, PreProcError_Free);
        errors_ = DynArray_Create(8, 8, sizeof(void *));
        EXPECT_EQ(RunText(c.input), (Tokens{{TOKEN_IDENT, "x"}})) << c.input;
        ASSERT_EQ(PtrArray_Count(errors_), 1) << c.input;
        std::string message = ErrorAt(0)->message;
        EXPECT_EQ(message.substr(message.size() - std::min(message.size(), c.message.size())), c.message)
            << c.input;
        EXPECT_EQ(ErrorAt(0)->line, 0) << c.input;
    }
}

}  // namespace
