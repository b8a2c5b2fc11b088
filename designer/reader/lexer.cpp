// The character source and the two token readers of the definition files.
//
// Everything goes through the look-ahead `ch`: a reader looks at it,
// consumes it with TokenIn_NextChar, and the push-back stack makes any text
// the next input. Carriage returns never reach the readers, so CR LF and LF
// files read alike. `line` counts a line feed when it enters the look-ahead
// and uncounts it when it is pushed back from there, so a pushed-back line
// feed is never counted twice.
#include "reader/lexer.h"

#include "dirkit.h"
#include "dynarray.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Raw token texts keep at most this many characters; the 1023rd makes an
// error token.
static const int kRawTextMax = TOKEN_TEXT_SIZE - 2;

// The faults of the raw reader; each shows the start of the text it cut.
static const char kMsgOpenString[] = "文字列が閉じていません: \"%s\"";
static const char kMsgOpenComment[] = "コメントが閉じていません (ファイルの終わりまで): %s";
static const char kMsgLongToken[] = "字句が長すぎます (%d 文字まで): %s";
// Characters of the cut text a fault message shows.
static const size_t kFaultShown = 40;

static const char *const kKeywords[29] = {
    "auto",   "break",  "case",   "char",   "continue", "default", "do",       "double", "else",  "extern",
    "float",  "for",    "goto",   "if",     "int",      "long",    "register", "return", "short", "signed",
    "sizeof", "static", "struct", "switch", "typedef",  "union",   "unsigned", "void",   "while",
};

static int LowByte(int32_t c) { return c & 0xFF; }
static int IsLetter(int b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
static int IsDigit(int b) { return b >= '0' && b <= '9'; }
static int IsHexDigit(int b) { return IsDigit(b) || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f'); }
static int HexValue(int b) {
    if (IsDigit(b)) return b - '0';
    if (b >= 'a') return b - 'a' + 10;
    return b - 'A' + 10;
}

// A reader over the input, which it owns; null (the input closed) when the
// record cannot be allocated.
static TokenIn *NewReader(FileIn *file) {
    if (!file) return nullptr;
    TokenIn *t = static_cast<TokenIn *>(calloc(1, sizeof(TokenIn)));
    if (!t) {
        FileIn_Close(file);
        return nullptr;
    }
    t->file = file;
    t->line = 0;
    t->ch = 0;
    t->top = TOKENIN_STACK_SIZE;
    t->tokenTop = TOKENIN_STACK_SIZE;
    TokenIn_NextChar(t);
    return t;
}

TokenIn *TokenIn_New(const char *path) { return NewReader(FileIn_Open(path)); }

TokenIn *TokenIn_NewMemory(const void *bytes, size_t size) { return NewReader(FileIn_OpenMemory(bytes, size)); }

void TokenIn_Free(TokenIn *t) {
    if (!t) return;
    FileIn_Close(t->file);
    free(t);
}

// The end is reported once nothing is stacked, the file has no byte left and
// the look-ahead is used up too, so a file's last character is still read.
int TokenIn_IsEof(TokenIn *t) {
    if (t->top < TOKENIN_STACK_SIZE) return 0;
    return FileIn_IsEof(t->file) && t->ch == 0;
}

int32_t TokenIn_NextChar(TokenIn *t) {
    t->line += t->lineOwed;
    t->lineOwed = 0;
    for (;;) {
        if (t->top < TOKENIN_STACK_SIZE)
            t->ch = static_cast<int8_t>(t->pushBack[t->top++]);
        else if (FileIn_IsEof(t->file))
            t->ch = 0;
        else
            t->ch = FileIn_GetChar(t->file);
        if (t->ch == '\n') t->line++;
        if (t->ch != '\r') break;
    }
    return t->ch;
}

void TokenIn_PutChar(TokenIn *t, int32_t c) {
    if (t->top == 0) {
        Debug_Printf("TokenIn_PutChar : stack err\n");
        return;
    }
    t->pushBack[--t->top] = static_cast<uint8_t>(t->ch);
    if (t->ch == '\n') t->line--;
    t->ch = c;
}

void TokenIn_PutString(TokenIn *t, const char *text) {
    for (size_t i = strlen(text); i > 0; i--) TokenIn_PutChar(t, static_cast<unsigned char>(text[i - 1]));
}

void TokenIn_PutToken(TokenIn *t, const Token *token) {
    // What is put last is read first: closing quote, text, opening quote.
    if (token->type == TOKEN_STRING) {
        TokenIn_PutChar(t, '"');
        TokenIn_PutString(t, token->text);
        TokenIn_PutChar(t, '"');
        return;
    }
    TokenIn_PutString(t, token->text);
}

void TokenIn_SkipBlanks(TokenIn *t) {
    while (t->ch == ' ' || t->ch == '\t') TokenIn_NextChar(t);
}

// The text being built by the raw reader, with its overflow flag.
struct RawText {
    Token *token;
    int len;
    bool overflow;
};

static void Store(RawText *r, int32_t c) {
    if (r->len >= kRawTextMax) {
        r->overflow = true;
        return;
    }
    r->token->text[r->len++] = static_cast<char>(c);
    r->token->text[r->len] = 0;
}

// The first characters of a cut text, for a message: never half a
// double-byte character, line feeds shown as spaces, "..." when cut.
static void ShownText(const char *text, char *out, size_t size) {
    size_t n = 0, i = 0;
    while (text[i] && n + 6 < size) {
        size_t k = Sjis_IsLead(static_cast<unsigned char>(text[i])) && text[i + 1] ? 2 : 1;
        if (i + k > kFaultShown) break;
        for (size_t j = 0; j < k; j++)
            out[n++] = text[i + j] == '\n' || text[i + j] == '\r' ? ' ' : text[i + j];
        i += k;
    }
    if (text[i]) {
        memcpy(out + n, "...", 3);
        n += 3;
    }
    out[n] = 0;
}

static void Fault(TokenIn *t, int32_t line, const char *format, const char *text, int number) {
    if (!t->onFault) return;
    char shown[kFaultShown + 8];
    ShownText(text, shown, sizeof shown);
    char message[256];
    if (number >= 0)
        snprintf(message, sizeof message, format, number, shown);
    else
        snprintf(message, sizeof message, format, shown);
    t->onFault(t->faultUser, line, message);
}

// Ends a token that could not be read: empty text, and the line counter
// names the line where the token began until the next advance. The reader's
// fault callback learns why, with the start of the text read so far.
static void MakeError(TokenIn *t, Token *token, int32_t startLine, const char *format, int number) {
    Fault(t, startLine, format, token->text, number);
    token->type = TOKEN_ERROR;
    token->text[0] = 0;
    t->lineOwed += t->line - startLine;
    t->line = startLine;
}

static void ReadNumber(TokenIn *t, RawText *r) {
    int first = LowByte(t->ch);
    Store(r, t->ch);
    TokenIn_NextChar(t);
    if (first == '0' && (t->ch == 'x' || t->ch == 'X')) {
        Store(r, t->ch);
        TokenIn_NextChar(t);
        // The low 32 bits of the digits' value; "0x" alone is 0.
        uint32_t value = 0;
        while (IsHexDigit(LowByte(t->ch))) {
            value = value * 16u + static_cast<uint32_t>(HexValue(LowByte(t->ch)));
            Store(r, t->ch);
            TokenIn_NextChar(t);
        }
        if (!r->overflow) snprintf(r->token->text, TOKEN_TEXT_SIZE, "%d", static_cast<int32_t>(value));
        return;
    }
    bool point = false;
    for (;;) {
        int b = LowByte(t->ch);
        if (b == '.' && !point) {
            point = true;
        } else if (!IsDigit(b)) {
            break;
        }
        Store(r, t->ch);
        TokenIn_NextChar(t);
    }
}

// After the opening quote. Returns false for an unterminated string.
static bool ReadString(TokenIn *t, RawText *r) {
    TokenIn_NextChar(t);
    for (;;) {
        if (t->ch == '"') {
            TokenIn_NextChar(t);
            return true;
        }
        // A string beyond the text field is still read up to its closing
        // quote, so that the rest of it never reads as code.
        if (t->ch == 0 || t->ch == '\n') return false;
        int b = LowByte(t->ch);
        if (Sjis_IsLead(static_cast<unsigned char>(b)) || b == '\\') {
            Store(r, t->ch);
            TokenIn_NextChar(t);
        }
        Store(r, t->ch);
        TokenIn_NextChar(t);
    }
}

// After "/*". Returns false when the input ends inside the comment.
static bool ReadBlockComment(TokenIn *t, RawText *r) {
    for (;;) {
        if (TokenIn_IsEof(t)) return false;
        int32_t c = t->ch;
        Store(r, c);
        TokenIn_NextChar(t);
        if (c == '*' && t->ch == '/') {
            Store(r, t->ch);
            TokenIn_NextChar(t);
            return true;
        }
    }
}

void TokenIn_ReadRaw(TokenIn *t, Token *token) {
    for (;;) {
        int32_t startLine = t->line;
        RawText r = {token, 0, false};
        token->text[0] = 0;
        t->tokenTop = t->top;
        int b = LowByte(t->ch);

        if (Sjis_IsLead(static_cast<unsigned char>(b))) {
            token->text[0] = static_cast<char>(b);
            TokenIn_NextChar(t);
            token->text[1] = static_cast<char>(LowByte(t->ch));
            token->text[2] = 0;
            TokenIn_NextChar(t);
            token->type = TOKEN_DBCS;
            return;
        }
        if (IsLetter(b) || b == '_') {
            Store(&r, t->ch);
            TokenIn_NextChar(t);
            for (;;) {
                int n = LowByte(t->ch);
                if (!(IsLetter(n) || IsDigit(n) || n == '_')) break;
                Store(&r, t->ch);
                TokenIn_NextChar(t);
            }
            token->type = TOKEN_IDENT;
            if (r.overflow) MakeError(t, token, startLine, kMsgLongToken, kRawTextMax);
            return;
        }
        if (IsDigit(b)) {
            ReadNumber(t, &r);
            token->type = TOKEN_NUMBER;
            if (r.overflow) MakeError(t, token, startLine, kMsgLongToken, kRawTextMax);
            return;
        }
        if (b == '"') {
            bool closed = ReadString(t, &r);
            if (!closed)
                MakeError(t, token, startLine, kMsgOpenString, -1);
            else if (r.overflow)
                MakeError(t, token, startLine, kMsgLongToken, kRawTextMax);
            else
                token->type = TOKEN_STRING;
            return;
        }
        if (b == '/') {
            TokenIn_NextChar(t);
            if (t->ch == '*') {
                Store(&r, '/');
                Store(&r, '*');
                TokenIn_NextChar(t);
                bool closed = ReadBlockComment(t, &r);
                if (!closed || r.overflow) {
                    MakeError(t, token, startLine, closed ? kMsgLongToken : kMsgOpenComment,
                              closed ? kRawTextMax : -1);
                    return;
                }
                token->type = TOKEN_CHAR;
                strcpy(token->text, " ");
                return;
            }
            if (t->ch == '/') {
                while (t->ch != '\n' && t->ch != 0) TokenIn_NextChar(t);
                continue;
            }
            token->type = TOKEN_CHAR;
            strcpy(token->text, "/");
            return;
        }
        token->text[0] = static_cast<char>(b);
        token->text[1] = 0;
        TokenIn_NextChar(t);
        token->type = b == 0xFF ? TOKEN_END : TOKEN_CHAR;
        return;
    }
}

// Two-character operators by their first character; "<<" and ">>" may take
// a third "=".
struct OperatorPair {
    char first, second;
    int32_t code;
};
static const OperatorPair kPairs[] = {
    {'!', '=', TOKEN_NE},         {'%', '=', TOKEN_MOD_ASSIGN}, {'&', '&', TOKEN_ANDAND},
    {'&', '=', TOKEN_AND_ASSIGN}, {'*', '=', TOKEN_MUL_ASSIGN}, {'+', '+', TOKEN_INC},
    {'+', '=', TOKEN_ADD_ASSIGN}, {'-', '-', TOKEN_DEC},        {'-', '=', TOKEN_SUB_ASSIGN},
    {'-', '>', TOKEN_ARROW},      {'/', '=', TOKEN_DIV_ASSIGN}, {'<', '<', TOKEN_SHL},
    {'<', '=', TOKEN_LE},         {'=', '=', TOKEN_EQ},         {'>', '=', TOKEN_GE},
    {'>', '>', TOKEN_SHR},        {'|', '=', TOKEN_OR_ASSIGN},  {'|', '|', TOKEN_OROR},
};

static int32_t SingleCode(char c) {
    switch (c) {
        case '#': return TOKEN_SHARP;
        case '(': return TOKEN_LPAREN;
        case ')': return TOKEN_RPAREN;
        case '[': return TOKEN_LBRACKET;
        case ']': return TOKEN_RBRACKET;
        case '{': return TOKEN_LBRACE;
        case '}': return TOKEN_RBRACE;
        case ',': return TOKEN_COMMA;
        case ';': return TOKEN_SEMICOLON;
        case ':': return TOKEN_COLON;
        case '.': return TOKEN_DOT;
        case '~': return TOKEN_TILDE;
        case '!': return TOKEN_NOT;
        case '%': return TOKEN_PERCENT;
        case '&': return TOKEN_AMP;
        case '*': return TOKEN_STAR;
        case '+': return TOKEN_PLUS;
        case '-': return TOKEN_MINUS;
        case '/': return TOKEN_SLASH;
        case '<': return TOKEN_LT;
        case '=': return TOKEN_ASSIGN;
        case '>': return TOKEN_GT;
        case '|': return TOKEN_BAR;
        default: return TOKEN_CHAR;
    }
}

// A single character token of the raw reader given its code, extended by
// the look-ahead into a longer operator where one continues it.
static void CodeOperator(TokenIn *t, Token *token) {
    char c = token->text[0];
    token->type = SingleCode(c);
    if (token->type == TOKEN_CHAR) return;
    for (const OperatorPair &p : kPairs) {
        if (p.first == c && p.second == t->ch) {
            token->text[1] = p.second;
            token->text[2] = 0;
            token->type = p.code;
            TokenIn_NextChar(t);
            if ((p.code == TOKEN_SHL || p.code == TOKEN_SHR) && t->ch == '=') {
                token->text[2] = '=';
                token->text[3] = 0;
                token->type = p.code == TOKEN_SHL ? TOKEN_SHL_ASSIGN : TOKEN_SHR_ASSIGN;
                TokenIn_NextChar(t);
            }
            return;
        }
    }
}

// Appends a joined literal's text, cutting it so that the whole stays within
// the field; a double-byte character is never cut in half.
static void AppendCut(char *text, const char *more) {
    size_t len = strlen(text);
    const size_t max = TOKEN_TEXT_SIZE - 1;
    for (size_t i = 0; more[i] && len < max;) {
        size_t n = (Sjis_IsLead(static_cast<unsigned char>(more[i])) && more[i + 1]) ? 2 : 1;
        if (len + n > max) break;
        memcpy(text + len, more + i, n);
        len += n;
        i += n;
    }
    text[len] = 0;
}

// The token reader without the joining of string literals.
static void ReadUnjoined(TokenIn *t, Token *token) {
    TokenIn_ReadRaw(t, token);
    for (;;) {
        if (token->type == TOKEN_IDENT) {
            token->type = Token_Keyword(token->text);
            return;
        }
        if (token->type != TOKEN_CHAR) return;
        char c = token->text[0];
        if (c == ' ' || c == '\t') {
            TokenIn_ReadRaw(t, token);
            continue;
        }
        if (c == '\\') {
            Token next;
            TokenIn_ReadRaw(t, &next);
            if (next.type == TOKEN_CHAR && strcmp(next.text, "\n") == 0) {
                TokenIn_ReadRaw(t, token);
                continue;
            }
            TokenIn_PutToken(t, &next);
            token->type = TOKEN_BACKSLASH;
            return;
        }
        CodeOperator(t, token);
        return;
    }
}

void TokenIn_Read(TokenIn *t, Token *token) {
    ReadUnjoined(t, token);
    if (token->type != TOKEN_STRING) return;
    Token next;
    for (;;) {
        ReadUnjoined(t, &next);
        if (next.type != TOKEN_STRING) break;
        AppendCut(token->text, next.text);
    }
    TokenIn_PutToken(t, &next);
}

int32_t Token_Keyword(const char *text) {
    int low = 0, high = 28;
    while (low <= high) {
        int mid = (low + high) / 2;
        int cmp = strcmp(text, kKeywords[mid]);
        if (cmp == 0) return 52 + mid;
        if (cmp < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return TOKEN_IDENT;
}

const char *Token_CodeName(int32_t type) {
    static const char *const kNames[] = {
        "TOKEN_END",
        "TOKEN_IDENT",
        "TOKEN_NUMBER",
        "TOKEN_STRING",
        "TOKEN_CHAR",
        "TOKEN_DBCS",
        "TOKEN_SHARP",
        "TOKEN_BACKSLASH",
        "TOKEN_LPAREN",
        "TOKEN_RPAREN",
        "TOKEN_LBRACKET",
        "TOKEN_RBRACKET",
        "TOKEN_LBRACE",
        "TOKEN_RBRACE",
        "TOKEN_COMMA",
        "TOKEN_SEMICOLON",
        "TOKEN_COLON",
        "TOKEN_ARROW",
        "TOKEN_DOT",
        "TOKEN_NOT",
        "TOKEN_TILDE",
        "TOKEN_INC",
        "TOKEN_DEC",
        "TOKEN_STAR",
        "TOKEN_SLASH",
        "TOKEN_PERCENT",
        "TOKEN_PLUS",
        "TOKEN_MINUS",
        "TOKEN_SHL",
        "TOKEN_SHR",
        "TOKEN_LT",
        "TOKEN_LE",
        "TOKEN_GT",
        "TOKEN_GE",
        "TOKEN_EQ",
        "TOKEN_NE",
        "TOKEN_AMP",
        "?",
        "TOKEN_BAR",
        "TOKEN_ANDAND",
        "TOKEN_OROR",
        "TOKEN_ASSIGN",
        "TOKEN_MUL_ASSIGN",
        "TOKEN_DIV_ASSIGN",
        "TOKEN_MOD_ASSIGN",
        "TOKEN_ADD_ASSIGN",
        "TOKEN_SUB_ASSIGN",
        "TOKEN_SHL_ASSIGN",
        "TOKEN_SHR_ASSIGN",
        "TOKEN_AND_ASSIGN",
        "?",
        "TOKEN_OR_ASSIGN",
        "TOKEN_KW_AUTO",
        "TOKEN_KW_BREAK",
        "TOKEN_KW_CASE",
        "TOKEN_KW_CHAR",
        "TOKEN_KW_CONTINUE",
        "TOKEN_KW_DEFAULT",
        "TOKEN_KW_DO",
        "TOKEN_KW_DOUBLE",
        "TOKEN_KW_ELSE",
        "TOKEN_KW_EXTERN",
        "TOKEN_KW_FLOAT",
        "TOKEN_KW_FOR",
        "TOKEN_KW_GOTO",
        "TOKEN_KW_IF",
        "TOKEN_KW_INT",
        "TOKEN_KW_LONG",
        "TOKEN_KW_REGISTER",
        "TOKEN_KW_RETURN",
        "TOKEN_KW_SHORT",
        "TOKEN_KW_SIGNED",
        "TOKEN_KW_SIZEOF",
        "TOKEN_KW_STATIC",
        "TOKEN_KW_STRUCT",
        "TOKEN_KW_SWITCH",
        "TOKEN_KW_TYPEDEF",
        "TOKEN_KW_UNION",
        "TOKEN_KW_UNSIGNED",
        "TOKEN_KW_VOID",
        "TOKEN_KW_WHILE",
    };
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == 81, "one name per code 0..80");
    if (type == TOKEN_ERROR) return "TOKEN_ERROR";
    if (type < 0 || type > 80) return "?";
    return kNames[type];
}
