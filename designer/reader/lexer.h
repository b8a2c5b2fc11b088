// The character source and lexer of the definition files (folder info files
// and the files they include).
//
// A TokenIn reads one Shift-JIS file byte by byte through picbase's character
// input, keeps one look-ahead character, a push-back stack that the
// preprocessor uses to re-inject macro expansions, and a line counter. Two
// readers cut the text into Tokens: the raw reader (every character that is
// not part of a longer token comes back on its own, blanks and line feeds
// included) and the token reader (blanks, comments and line continuations
// skipped, operators and keywords coded, adjacent string literals joined).
// A lead byte of a double-byte character is never separated from the byte
// after it.
#ifndef FIG_READER_LEXER_H
#define FIG_READER_LEXER_H

#include "picbase.h"

#include <stddef.h>
#include <stdint.h>

enum {
    TOKEN_ERROR = -1,
    TOKEN_END = 0,
    TOKEN_IDENT = 1,
    TOKEN_NUMBER = 2,
    TOKEN_STRING = 3,
    TOKEN_CHAR = 4,
    TOKEN_DBCS = 5,
    TOKEN_SHARP = 6,
    TOKEN_BACKSLASH = 7,
    TOKEN_LPAREN = 8,
    TOKEN_RPAREN = 9,
    TOKEN_LBRACKET = 10,
    TOKEN_RBRACKET = 11,
    TOKEN_LBRACE = 12,
    TOKEN_RBRACE = 13,
    TOKEN_COMMA = 14,
    TOKEN_SEMICOLON = 15,
    TOKEN_COLON = 16,
    TOKEN_ARROW = 17,
    TOKEN_DOT = 18,
    TOKEN_NOT = 19,
    TOKEN_TILDE = 20,
    TOKEN_INC = 21,
    TOKEN_DEC = 22,
    TOKEN_STAR = 23,
    TOKEN_SLASH = 24,
    TOKEN_PERCENT = 25,
    TOKEN_PLUS = 26,
    TOKEN_MINUS = 27,
    TOKEN_SHL = 28,
    TOKEN_SHR = 29,
    TOKEN_LT = 30,
    TOKEN_LE = 31,
    TOKEN_GT = 32,
    TOKEN_GE = 33,
    TOKEN_EQ = 34,
    TOKEN_NE = 35,
    TOKEN_AMP = 36,
    // 37 is never produced.
    TOKEN_BAR = 38,
    TOKEN_ANDAND = 39,
    TOKEN_OROR = 40,
    TOKEN_ASSIGN = 41,
    TOKEN_MUL_ASSIGN = 42,
    TOKEN_DIV_ASSIGN = 43,
    TOKEN_MOD_ASSIGN = 44,
    TOKEN_ADD_ASSIGN = 45,
    TOKEN_SUB_ASSIGN = 46,
    TOKEN_SHL_ASSIGN = 47,
    TOKEN_SHR_ASSIGN = 48,
    TOKEN_AND_ASSIGN = 49,
    // 50 is never produced.
    TOKEN_OR_ASSIGN = 51,
    TOKEN_KW_AUTO = 52,
    TOKEN_KW_BREAK = 53,
    TOKEN_KW_CASE = 54,
    TOKEN_KW_CHAR = 55,
    TOKEN_KW_CONTINUE = 56,
    TOKEN_KW_DEFAULT = 57,
    TOKEN_KW_DO = 58,
    TOKEN_KW_DOUBLE = 59,
    TOKEN_KW_ELSE = 60,
    TOKEN_KW_EXTERN = 61,
    TOKEN_KW_FLOAT = 62,
    TOKEN_KW_FOR = 63,
    TOKEN_KW_GOTO = 64,
    TOKEN_KW_IF = 65,
    TOKEN_KW_INT = 66,
    TOKEN_KW_LONG = 67,
    TOKEN_KW_REGISTER = 68,
    TOKEN_KW_RETURN = 69,
    TOKEN_KW_SHORT = 70,
    TOKEN_KW_SIGNED = 71,
    TOKEN_KW_SIZEOF = 72,
    TOKEN_KW_STATIC = 73,
    TOKEN_KW_STRUCT = 74,
    TOKEN_KW_SWITCH = 75,
    TOKEN_KW_TYPEDEF = 76,
    TOKEN_KW_UNION = 77,
    TOKEN_KW_UNSIGNED = 78,
    TOKEN_KW_VOID = 79,
    TOKEN_KW_WHILE = 80,
};

#define TOKEN_TEXT_SIZE    1024
#define TOKENIN_STACK_SIZE 1024

struct Token {
    int32_t type;                // TOKEN_* code
    char text[TOKEN_TEXT_SIZE];  // zero-terminated
};

struct TokenIn {
    FileIn *file;
    int32_t line;  // line feeds read so far, look-ahead included, stacked ones excluded
    int32_t ch;    // look-ahead character; 0 once the input is exhausted
    uint8_t pushBack[TOKENIN_STACK_SIZE];
    int32_t top;  // newest pushed byte; TOKENIN_STACK_SIZE when empty
    // Line feeds taken back from `line` when an error token named the line
    // where it began; they are counted again at the next advance.
    int32_t lineOwed;
    // `top` when the last raw token began: a token began inside text pushed
    // back at stack index m exactly when this is below m. The preprocessor
    // uses it to tell whether a name came out of a macro's own expansion.
    int32_t tokenTop;
    // Told of every token the raw reader cannot read (an unterminated string
    // or comment, a token cut at its length), with the line where it began
    // and a message that shows what was cut; null: nobody is told.
    void (*onFault)(void *user, int32_t line, const char *message);
    void *faultUser;
};

// ---- lexer.cpp ----
TokenIn *TokenIn_New(const char *path);
// A reader over bytes the caller keeps until TokenIn_Free.
TokenIn *TokenIn_NewMemory(const void *bytes, size_t size);
void TokenIn_Free(TokenIn *t);
int TokenIn_IsEof(TokenIn *t);
int32_t TokenIn_NextChar(TokenIn *t);
void TokenIn_PutChar(TokenIn *t, int32_t c);
void TokenIn_PutString(TokenIn *t, const char *text);
void TokenIn_PutToken(TokenIn *t, const Token *token);
void TokenIn_SkipBlanks(TokenIn *t);
void TokenIn_ReadRaw(TokenIn *t, Token *token);
void TokenIn_Read(TokenIn *t, Token *token);
int32_t Token_Keyword(const char *text);

// The name of a token code ("TOKEN_IDENT", "TOKEN_KW_WHILE"); "?" for 37,
// 50 and codes outside the table.
const char *Token_CodeName(int32_t type);

#endif
