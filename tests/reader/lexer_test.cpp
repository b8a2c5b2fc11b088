// The lexer: token codes and texts of the two readers, push-back, line
// counting, and the limits of token texts.
#include "reader/lexer.h"

#include "reader_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using Tokens = std::vector<std::pair<int, std::string>>;

class Lexer : public figtest::TempFolder {
  protected:
    // All texts go to the same file name. The caller owns the reader and frees it; the null check
    // does not stop the test, so a caller may still receive null.
    TokenIn *Open(const std::string &text) {
        TokenIn *t = TokenIn_New(Write("in.inf", text).c_str());
        EXPECT_NE(t, nullptr);
        return t;
    }

    // Every token of the text up to the end of the input.
    Tokens ReadAll(const std::string &text, bool raw = false) {
        TokenIn *t = Open(text);
        Tokens out;
        Token tok;
        // The end is tested before each read, so the empty tokens returned after the input is used
        // up never enter the list. The guard turns a reader that makes no progress into a failed
        // comparison instead of an endless loop.
        for (int guard = 0; t && !TokenIn_IsEof(t) && guard < 10000; guard++) {
            if (raw)
                TokenIn_ReadRaw(t, &tok);
            else
                TokenIn_Read(t, &tok);
            out.emplace_back(tok.type, tok.text);
        }
        TokenIn_Free(t);
        return out;
    }
};

struct Case {
    const char *input;
    Tokens expected;
};

// Operators take the longest match, so "<<=" is one token, while a blank splits "< <=" in two. Hex
// numbers are rewritten as signed decimal: 0x123456789 keeps 0x23456789, which is 591751049.
// Decimal numbers keep their spelling, as "012" and "3." show. Blanks and comments vanish, but a
// line feed is a token, which is why strings join across a comment and not across a line end.
// Escapes stay as written.
TEST_F(Lexer, TokenReaderCodesAndTexts) {
    const Case cases[] = {
        {"Color = 0x80;",
         {{TOKEN_IDENT, "Color"}, {TOKEN_ASSIGN, "="}, {TOKEN_NUMBER, "128"}, {TOKEN_SEMICOLON, ";"}}},
        {"0xFFFFFFFF", {{TOKEN_NUMBER, "-1"}}},
        {"0x7fffffff 0X10", {{TOKEN_NUMBER, "2147483647"}, {TOKEN_NUMBER, "16"}}},
        // Prefix without digits is 0; more than eight digits keep the low 32 bits.
        {"0x 0xg 0x123456789",
         {{TOKEN_NUMBER, "0"}, {TOKEN_NUMBER, "0"}, {TOKEN_IDENT, "g"}, {TOKEN_NUMBER, "591751049"}}},
        {"a<<=b", {{TOKEN_IDENT, "a"}, {TOKEN_SHL_ASSIGN, "<<="}, {TOKEN_IDENT, "b"}}},
        {"a< <=b", {{TOKEN_IDENT, "a"}, {TOKEN_LT, "<"}, {TOKEN_LE, "<="}, {TOKEN_IDENT, "b"}}},
        {"x>>=1>>2",
         {{TOKEN_IDENT, "x"},
          {TOKEN_SHR_ASSIGN, ">>="},
          {TOKEN_NUMBER, "1"},
          {TOKEN_SHR, ">>"},
          {TOKEN_NUMBER, "2"}}},
        {"1.2.3", {{TOKEN_NUMBER, "1.2"}, {TOKEN_DOT, "."}, {TOKEN_NUMBER, "3"}}},
        {"9abc", {{TOKEN_NUMBER, "9"}, {TOKEN_IDENT, "abc"}}},
        {"012 1.5 3.", {{TOKEN_NUMBER, "012"}, {TOKEN_NUMBER, "1.5"}, {TOKEN_NUMBER, "3."}}},
        {"while While const enum volatile _x1",
         {{TOKEN_KW_WHILE, "while"},
          {TOKEN_IDENT, "While"},
          {TOKEN_IDENT, "const"},
          {TOKEN_IDENT, "enum"},
          {TOKEN_IDENT, "volatile"},
          {TOKEN_IDENT, "_x1"}}},
        {"/* a **/b", {{TOKEN_IDENT, "b"}}},
        {"/*/ x */y", {{TOKEN_IDENT, "y"}}},
        {"// c\n", {{TOKEN_CHAR, "\n"}}},
        {"a \\\nb", {{TOKEN_IDENT, "a"}, {TOKEN_IDENT, "b"}}},
        {"\\x", {{TOKEN_BACKSLASH, "\\"}, {TOKEN_IDENT, "x"}}},
        {"\"x\"\n\"y\"", {{TOKEN_STRING, "x"}, {TOKEN_CHAR, "\n"}, {TOKEN_STRING, "y"}}},
        {"\"x\" /*c*/ \"y\"\"z\";", {{TOKEN_STRING, "xyz"}, {TOKEN_SEMICOLON, ";"}}},
        {"\"a\\\"b\" \"\\n\"", {{TOKEN_STRING, "a\\\"b\\n"}}},
        // A trail byte 0x5C inside a string is no escape.
        {"\"\x95\x5C\"", {{TOKEN_STRING, "\x95\x5C"}}},
        {"\"abc\nx", {{TOKEN_ERROR, ""}, {TOKEN_CHAR, "\n"}, {TOKEN_IDENT, "x"}}},
        {"a /* never closed", {{TOKEN_IDENT, "a"}, {TOKEN_ERROR, ""}}},
        {"x->y a=-1 i++ --j",
         {{TOKEN_IDENT, "x"},
          {TOKEN_ARROW, "->"},
          {TOKEN_IDENT, "y"},
          {TOKEN_IDENT, "a"},
          {TOKEN_ASSIGN, "="},
          {TOKEN_MINUS, "-"},
          {TOKEN_NUMBER, "1"},
          {TOKEN_IDENT, "i"},
          {TOKEN_INC, "++"},
          {TOKEN_DEC, "--"},
          {TOKEN_IDENT, "j"}}},
        {"!= %= && &= *= += -= /= == >= |= ||",
         {{TOKEN_NE, "!="},
          {TOKEN_MOD_ASSIGN, "%="},
          {TOKEN_ANDAND, "&&"},
          {TOKEN_AND_ASSIGN, "&="},
          {TOKEN_MUL_ASSIGN, "*="},
          {TOKEN_ADD_ASSIGN, "+="},
          {TOKEN_SUB_ASSIGN, "-="},
          {TOKEN_DIV_ASSIGN, "/="},
          {TOKEN_EQ, "=="},
          {TOKEN_GE, ">="},
          {TOKEN_OR_ASSIGN, "|="},
          {TOKEN_OROR, "||"}}},
        {"#()[]{},;:.~!%&*+-/< = >|",
         {{TOKEN_SHARP, "#"},     {TOKEN_LPAREN, "("},  {TOKEN_RPAREN, ")"}, {TOKEN_LBRACKET, "["},
          {TOKEN_RBRACKET, "]"},  {TOKEN_LBRACE, "{"},  {TOKEN_RBRACE, "}"}, {TOKEN_COMMA, ","},
          {TOKEN_SEMICOLON, ";"}, {TOKEN_COLON, ":"},   {TOKEN_DOT, "."},    {TOKEN_TILDE, "~"},
          {TOKEN_NOT, "!"},       {TOKEN_PERCENT, "%"}, {TOKEN_AMP, "&"},    {TOKEN_STAR, "*"},
          {TOKEN_PLUS, "+"},      {TOKEN_MINUS, "-"},   {TOKEN_SLASH, "/"},  {TOKEN_LT, "<"},
          {TOKEN_ASSIGN, "="},    {TOKEN_GT, ">"},      {TOKEN_BAR, "|"}}},
        {"^?'$@`\v\f",
         {{TOKEN_CHAR, "^"},
          {TOKEN_CHAR, "?"},
          {TOKEN_CHAR, "'"},
          {TOKEN_CHAR, "$"},
          {TOKEN_CHAR, "@"},
          {TOKEN_CHAR, "`"},
          {TOKEN_CHAR, "\v"},
          {TOKEN_CHAR, "\f"}}},
        // Double-byte characters (one with trail byte `\`), half-width katakana, 0xFF.
        {"\x82\xA0\x95\x5C\xB1\xFF",
         {{TOKEN_DBCS, "\x82\xA0"}, {TOKEN_DBCS, "\x95\x5C"}, {TOKEN_CHAR, "\xB1"}, {TOKEN_END, "\xFF"}}},
        // A lead byte takes the next byte whatever it is, even a line feed.
        {"\x82\nx", {{TOKEN_DBCS, "\x82\n"}, {TOKEN_IDENT, "x"}}},
        // A letter after a lead byte's pair is a new identifier.
        {"\x82\xA0"
         "abc",
         {{TOKEN_DBCS, "\x82\xA0"}, {TOKEN_IDENT, "abc"}}},
    };
    for (const Case &c : cases) EXPECT_EQ(ReadAll(c.input), c.expected) << "input: " << c.input;
}

// Here each operator character comes alone and blanks are tokens. A comment turns into a single
// blank, neighbouring strings are not joined, a backslash before a line feed stays, and "while" is
// an ordinary identifier rather than a keyword.
TEST_F(Lexer, RawReaderKeepsBlanksAndLineFeeds) {
    const Case cases[] = {
        {"a b\t\n",
         {{TOKEN_IDENT, "a"}, {TOKEN_CHAR, " "}, {TOKEN_IDENT, "b"}, {TOKEN_CHAR, "\t"}, {TOKEN_CHAR, "\n"}}},
        {"<<= while",
         {{TOKEN_CHAR, "<"},
          {TOKEN_CHAR, "<"},
          {TOKEN_CHAR, "="},
          {TOKEN_CHAR, " "},
          {TOKEN_IDENT, "while"}}},
        {"/*x*/\"s\" \"t\"",
         {{TOKEN_CHAR, " "}, {TOKEN_STRING, "s"}, {TOKEN_CHAR, " "}, {TOKEN_STRING, "t"}}},
        {"\\\n", {{TOKEN_CHAR, "\\"}, {TOKEN_CHAR, "\n"}}},
    };
    for (const Case &c : cases) EXPECT_EQ(ReadAll(c.input, true), c.expected) << "input: " << c.input;
}

TEST_F(Lexer, KeywordsByBinarySearch) {
    // The words are in strict alphabetical order, which a binary search depends on. Their position
    // also fixes the token code, so adding or moving one shifts the codes of those behind it.
    const char *const words[] = {
        "auto",     "break",  "case",     "char",   "continue", "default", "do",     "double",
        "else",     "extern", "float",    "for",    "goto",     "if",      "int",    "long",
        "register", "return", "short",    "signed", "sizeof",   "static",  "struct", "switch",
        "typedef",  "union",  "unsigned", "void",   "while",
    };
    for (int i = 0; i < 29; i++) {
        // Codes run without gaps from 52 for "auto" to 80 for "while".
        EXPECT_EQ(Token_Keyword(words[i]), 52 + i) << words[i];
        // An added letter catches a comparison that stops at the keyword's length.
        std::string longer = std::string(words[i]) + "x";
        EXPECT_EQ(Token_Keyword(longer.c_str()), TOKEN_IDENT) << longer;
        std::string upper = words[i];
        // In ASCII a capital letter lies 32 below its small one. Keywords are case-sensitive, so
        // the capitalised word is an identifier.
        upper[0] = static_cast<char>(upper[0] - 32);
        EXPECT_EQ(Token_Keyword(upper.c_str()), TOKEN_IDENT) << upper;
    }
    // "" and "a" sort before the first word and "zzz" after the last, so the search must also end
    // properly past both ends of the table.
    for (const char *w : {"", "a", "zzz", "const", "enum", "volatile", "inline"})
        EXPECT_EQ(Token_Keyword(w), TOKEN_IDENT) << w;
}

TEST_F(Lexer, CodeNamesCoverTheTable) {
    EXPECT_STREQ(Token_CodeName(TOKEN_ERROR), "TOKEN_ERROR");
    EXPECT_STREQ(Token_CodeName(TOKEN_SHL_ASSIGN), "TOKEN_SHL_ASSIGN");
    EXPECT_STREQ(Token_CodeName(TOKEN_OR_ASSIGN), "TOKEN_OR_ASSIGN");
    EXPECT_STREQ(Token_CodeName(TOKEN_KW_WHILE), "TOKEN_KW_WHILE");
    // 37 is a code without a name, and 81 is one past the last keyword code, 80. Both must give
    // "?" rather than a neighbouring entry.
    EXPECT_STREQ(Token_CodeName(37), "?");
    EXPECT_STREQ(Token_CodeName(81), "?");
}

// An identifier may have 1022 characters. One more gives a single error token with empty text, and
// the whole run is consumed, so its tail does not come back as a second identifier.
TEST_F(Lexer, IdentifierLengthLimit) {
    EXPECT_EQ(ReadAll(std::string(1022, 'a') + "\n"),
              (Tokens{{TOKEN_IDENT, std::string(1022, 'a')}, {TOKEN_CHAR, "\n"}}));
    EXPECT_EQ(ReadAll(std::string(1023, 'a') + " b"), (Tokens{{TOKEN_ERROR, ""}, {TOKEN_IDENT, "b"}}));
    // An over-long string is read to its closing quote, so its rest never
    // reads as code; an unterminated one ends at the line end.
    EXPECT_EQ(ReadAll("\"" + std::string(1100, 's') + "\" b"),
              (Tokens{{TOKEN_ERROR, ""}, {TOKEN_IDENT, "b"}}));
    // Without a closing quote the over-long string ends at the line feed. That line feed is still
    // delivered as its own token, so the next line reads normally.
    EXPECT_EQ(ReadAll("\"" + std::string(1100, 's') + " b\nc"),
              (Tokens{{TOKEN_ERROR, ""}, {TOKEN_CHAR, "\n"}, {TOKEN_IDENT, "c"}}));
}

// Each part fits alone, but 700 + 700 = 1400 exceeds the text field. The joined string is cut to
// 1023 characters and stays a string token, unlike a single literal that is too long, which
// becomes an error.
TEST_F(Lexer, JoinedStringsStayWithinTheField) {
    std::string part(700, 'x');
    std::string joined = "\"" + part + "\" \"" + part + "\"";
    Tokens tokens = ReadAll(joined);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].first, TOKEN_STRING);
    EXPECT_EQ(tokens[0].second, std::string(1023, 'x'));
    // The cut never leaves half of a double-byte character.
    std::string wide;
    for (int i = 0; i < 400; i++) wide += "\x82\xA0";
    tokens = ReadAll("\"" + std::string(222, 'y') + "\"\"" + wide + "\"");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].second.size(), 1022u);
}

TEST_F(Lexer, EndOfInputRepeatsEmptyCharacter) {
    TokenIn *t = Open("x");
    Token tok;
    TokenIn_ReadRaw(t, &tok);
    EXPECT_EQ(tok.type, TOKEN_IDENT);
    // The reader holds one character of look-ahead. Reading "x" already moved it past the last
    // character, so the end is reported before any empty token has been read.
    EXPECT_NE(TokenIn_IsEof(t), 0);
    for (int i = 0; i < 3; i++) {
        TokenIn_ReadRaw(t, &tok);
        EXPECT_EQ(tok.type, TOKEN_CHAR);
        EXPECT_STREQ(tok.text, "");
    }
    // Pushed-back text is input again until it is read.
    TokenIn_PutString(t, "y");
    EXPECT_EQ(TokenIn_IsEof(t), 0);
    TokenIn_Read(t, &tok);
    EXPECT_STREQ(tok.text, "y");
    EXPECT_NE(TokenIn_IsEof(t), 0);
    TokenIn_Free(t);
}

// A file that cannot be opened gives null, and freeing null must be harmless, so callers can free
// without a check.
TEST_F(Lexer, MissingFileGivesNull) {
    EXPECT_EQ(TokenIn_New(Path("nothing.inf").c_str()), nullptr);
    TokenIn_Free(nullptr);
}

TEST_F(Lexer, PushBackReadsInOrderThenTheFormerLookAhead) {
    TokenIn *t = Open("z");
    // "z" is already the look-ahead when the text is pushed. It has to step back behind the pushed
    // characters, which then come out in the order they were written.
    TokenIn_PutString(t, "ab\n");
    Token tok;
    Tokens got;
    for (int i = 0; i < 3; i++) {
        TokenIn_Read(t, &tok);
        got.emplace_back(tok.type, tok.text);
    }
    EXPECT_EQ(got, (Tokens{{TOKEN_IDENT, "ab"}, {TOKEN_CHAR, "\n"}, {TOKEN_IDENT, "z"}}));
    // A string token reads again as written, quotes included.
    Token s;
    s.type = TOKEN_STRING;
    // The text field holds the escape in its raw form, backslash included. That is why putting
    // quotes round it and reading it again gives the same token; a decoded quote would end the
    // string early.
    strcpy(s.text, "q\\\"r");
    TokenIn_PutToken(t, &s);
    TokenIn_Read(t, &tok);
    EXPECT_EQ(tok.type, TOKEN_STRING);
    EXPECT_STREQ(tok.text, "q\\\"r");
    TokenIn_Free(t);
}

// The text is one character too long for the push-back. Its first character is the one lost, which
// shows that the string is pushed from its end so that it reads forwards. The other 1024 come
// back, followed by the former look-ahead "X".
TEST_F(Lexer, FullStackDropsTheLastCharacterWithOneMessage) {
    TokenIn *t = Open("X");
    std::string text;
    for (int i = 0; i < 1025; i++) text += static_cast<char>('a' + i % 26);
    TokenIn_PutString(t, text.c_str());
    EXPECT_EQ(CountCaptured("TokenIn_PutChar : stack err\n"), 1);
    std::string back;
    // This takes characters straight from the look-ahead, without building tokens, so the
    // comparison sees exactly what the push-back kept.
    while (!TokenIn_IsEof(t)) {
        back += static_cast<char>(t->ch);
        TokenIn_NextChar(t);
    }
    EXPECT_EQ(back, text.substr(1) + "X");
    TokenIn_Free(t);
}

// The line counter after each token of a file.
std::vector<int> LinesOf(TokenIn *t, Tokens *tokens) {
    std::vector<int> lines;
    Token tok;
    while (!TokenIn_IsEof(t)) {
        TokenIn_Read(t, &tok);
        tokens->emplace_back(tok.type, tok.text);
        // The counter is taken after the read, so it includes a line feed that has only reached
        // the look-ahead.
        lines.push_back(t->line);
    }
    return lines;
}

// A carriage return before a line feed must yield no token and no extra line, so tokens and counts
// agree for both files.
TEST_F(Lexer, CrLfAndLfReadAlike) {
    const char *lf = "Name = \"a\"\n\"b\";\n/* x\ny */ Color = 1;\n\nend\n";
    std::string crlf;
    for (const char *p = lf; *p; p++) {
        if (*p == '\n') crlf += '\r';
        crlf += *p;
    }
    TokenIn *a = TokenIn_New(Write("lf.inf", lf).c_str());
    TokenIn *b = TokenIn_New(Write("crlf.inf", crlf).c_str());
    ASSERT_TRUE(a && b);
    Tokens ta, tb;
    std::vector<int> la = LinesOf(a, &ta), lb = LinesOf(b, &tb);
    EXPECT_EQ(ta, tb);
    EXPECT_EQ(la, lb);
    // The six line feeds all count, including the one inside the comment and the one on the blank
    // line.
    EXPECT_EQ(la.back(), 6);
    TokenIn_Free(a);
    TokenIn_Free(b);
}

TEST_F(Lexer, LineCountsFeedsThatEnteredTheLookAhead) {
    TokenIn *t = Open("a\nb\n");
    Token tok;
    EXPECT_EQ(t->line, 0);
    TokenIn_Read(t, &tok);  // a: the look-ahead is the first line feed
    EXPECT_EQ(t->line, 1);
    // Pushing the line feed back uncounts it; reading it again counts it once.
    TokenIn_PutString(t, "c");
    EXPECT_EQ(t->line, 0);
    TokenIn_Read(t, &tok);
    EXPECT_STREQ(tok.text, "c");
    EXPECT_EQ(t->line, 1);
    TokenIn_Free(t);
}

// Both texts differ only in the closing quote, so the good one serves as a control for the tokens
// and the final count.
TEST_F(Lexer, ErrorTokenNamesTheLineWhereItBegan) {
    // Line counter values: the string starts where line is 2.
    const std::string bad = "a\nb\n\"abc\nx\n";
    const std::string good = "a\nb\n\"abc\"\nx\n";
    for (const std::string *text : {&bad, &good}) {
        TokenIn *t = Open(*text);
        Token tok;
        // Four reads consume the first two lines. The look-ahead is then the opening quote, with
        // two line feeds counted.
        for (int i = 0; i < 4; i++) TokenIn_Read(t, &tok);  // a \n b \n
        EXPECT_EQ(t->line, 2);
        TokenIn_Read(t, &tok);
        if (text == &bad) {
            EXPECT_EQ(tok.type, TOKEN_ERROR);
            // The line feed that ended the string is now the look-ahead and would normally make
            // this 3. For an error token the counter shows the line where the token began instead.
            EXPECT_EQ(t->line, 2);
        }
        TokenIn_Read(t, &tok);
        EXPECT_STREQ(tok.text, "\n");
        TokenIn_Read(t, &tok);
        EXPECT_STREQ(tok.text, "x");
        // Counting goes on correctly after the error.
        EXPECT_EQ(t->line, 4) << *text;
        TokenIn_Free(t);
    }
}

}  // namespace

namespace {

// Every token the reader cannot read is told to the fault callback with the
// line where it began and the start of what was cut; good tokens are not.
TEST_F(Lexer, FaultsNameTheLineAndWhatWasCut) {
    // The line is the zero-based counter at the token's start, so the comment opened after two
    // line feeds reports 2 although it runs to the end of the file. Line feeds in the quoted text
    // appear as blanks. A long token is shown by its first 40 characters and "...". The -1 is a
    // filler for the case without a fault and is not compared.
    struct {
        std::string input;
        int line;
        std::string message;  // empty: no fault
    } cases[] = {
        {"a \"b\" /* c */ 1.5\n", -1, ""},
        {"x\n\"open string\n", 1, "文字列が閉じていません: \"open string\""},
        {"x\ny\n/* never closed\nName = \"n\";\n", 2,
         "コメントが閉じていません (ファイルの終わりまで): /* never closed Name = \"n\"; "},
        {"\n" + std::string(1100, 'i'), 1,
         "字句が長すぎます (1022 文字まで): " + std::string(40, 'i') + "..."},
        {"Folder = \"" + std::string(5000, 'f') + "\";\n", 0,
         "字句が長すぎます (1022 文字まで): " + std::string(40, 'f') + "..."},
    };
    for (const auto &c : cases) {
        std::vector<std::pair<int, std::string>> faults;
        TokenIn *t = Open(c.input);
        ASSERT_NE(t, nullptr);
        // The callback captures nothing, so the list reaches it through the user pointer. The list
        // must outlive the reader's use, and the message is copied into a string during the call.
        t->faultUser = &faults;
        t->onFault = [](void *user, int32_t line, const char *message) {
            static_cast<std::vector<std::pair<int, std::string>> *>(user)->emplace_back(line, message);
        };
        Token tok;
        std::vector<int> types;
        for (int guard = 0; !TokenIn_IsEof(t) && guard < 10000; guard++) {
            TokenIn_Read(t, &tok);
            types.push_back(tok.type);
        }
        TokenIn_Free(t);
        if (c.message.empty()) {
            EXPECT_TRUE(faults.empty()) << c.input;
            continue;
        }
        // Exactly one fault is expected even for a token of 5000 characters. The assertion stops
        // here on a mismatch, because the lines below read the first entry; the input is shortened
        // to keep the failure text readable.
        ASSERT_EQ(faults.size(), 1u) << c.input.substr(0, 60);
        EXPECT_EQ(faults[0].first, c.line) << c.input.substr(0, 60);
        EXPECT_EQ(faults[0].second, c.message) << c.input.substr(0, 60);
    }
}

}  // namespace
