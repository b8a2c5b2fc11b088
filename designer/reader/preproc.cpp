// The preprocessor: directives, macro expansion, escapes and double-byte runs.
//
// A macro call is expanded by pushing its replacement text back into the
// current reader (TokenIn_PutString) and reading on, so the expansion is
// read again like any other input and the macros inside it expand in turn.
//
// That alone would never end for a macro that reaches its own name, directly
// or through others. So every expansion that is still being read is kept in
// `active` with the stack index below which its text lies: a token whose
// first character came from below that index came out of the expansion.
// Such a name is not expanded again while its own expansion is active. An
// entry is dropped as soon as the reader has started a token at or beyond
// its index, because then every character of it has been consumed. Two
// budgets (expansion text and include files per preprocessor) bound inputs
// whose work would grow exponentially, and no text ever grows beyond its
// field: over-long expansions, bodies and runs are cut.
#include "reader/preproc.h"

#include "dirkit.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

static const char kMsgArgCount[] = "マクロ引数の個数が違います。";
static const char kMsgPreProc[] = "プリプロセッサエラー";
static const char kMsgCannotOpen[] = "%s が開けません";
static const char kMsgIncludeDepth[] = "%s のインクルードが深すぎます";
static const char kMsgIncludeCount[] = "%s のインクルードが多すぎます";
static const char kMsgExpansionLimit[] = "マクロの展開が多すぎます";
static const char kMsgBodyCut[] = "マクロ %s の本体が長すぎるため %d バイトで切りました";
static const char kMsgTooManyParams[] = "マクロ %s の引数が多すぎます (%d 個まで)";
static const char kMsgOpenParams[] = "マクロ %s の引数リストが \")\" で閉じていません";
static const char kMsgIncludeNoName[] = "#include の後にファイル名がありません";
static const char kMsgIncludeNotQuoted[] = "#include のファイル名が \"\" で囲まれていません";
static const char kMsgIncludeEmpty[] = "#include のファイル名が空です";
static const char kMsgIncludeOpenName[] = "#include のファイル名が \" で閉じていません";
static const char kMsgIncludeTooLong[] = "#include のパスが長すぎます (%d バイトまで): %s";
static const char kMsgIncludeFolder[] = "%s はフォルダです";
static const char kMsgIncludeNotFile[] = "%s は通常のファイルではありません";
static const char kMsgIncludeTooLarge[] = "%s が大きすぎます (%d バイトまで)";
static const char kMsgIncludeUnreadable[] = "%s が読めません";

// Include names may grow to this many characters, folder included.
static const size_t kIncludePathMax = 261;
// Expansions and joined runs hold at most this many characters.
static const size_t kTextMax = TOKEN_TEXT_SIZE - 1;

static bool IsLead(char c) { return Sjis_IsLead(static_cast<unsigned char>(c)) != 0; }

// The value of a hexadecimal digit, or -1.
static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

static bool IsText(const Token &t, const char *text) { return strcmp(t.text, text) == 0; }

// ---- errors ----

// ---- learning what an included file does ----
//
// The first time a file from the include cache is included, its reading is
// watched until the file ends: every "define" and "undef" is noted, and
// anything else (a token handed out, a macro expanded, an error, a nested
// include) marks it as a file that has to be read each time. A file of
// definitions alone is then included again by repeating its lines.

struct PreProcRecording {
    IncludedFile *file;
    int32_t top;  // includeTop while the file is the current one
    bool macrosOnly;
    std::vector<IncludeMacroLine> lines;
};

static void NotMacrosOnly(PreProc *pp) {
    if (pp->recording) pp->recording->macrosOnly = false;
}

static void NoteMacroLine(PreProc *pp, IncludeMacroLine line) {
    if (pp->recording && pp->recording->macrosOnly) pp->recording->lines.push_back(std::move(line));
}

// At the end of the watched file: what it does is known from now on.
static void EndRecording(PreProc *pp) {
    PreProcRecording *r = pp->recording;
    r->file->effect = r->macrosOnly ? INCLUDE_EFFECT_MACROS : INCLUDE_EFFECT_OTHER;
    if (r->macrosOnly) {
        std::vector<IncludeMacroLine> &table = r->file->fromEmpty;
        for (const IncludeMacroLine &line : r->lines) {
            for (size_t i = 0; i < table.size(); i++) {
                if (table[i].name == line.name && line.named) {
                    table.erase(table.begin() + static_cast<ptrdiff_t>(i));
                    break;
                }
            }
            if (!line.undef) table.push_back(line);
        }
        r->file->macros = std::move(r->lines);
    }
    delete r;
    pp->recording = nullptr;
}

static void ErrorAt(PreProc *pp, int32_t line, const char *message) {
    NotMacrosOnly(pp);
    pp->failed = 1;
    if (!pp->errors) return;
    PreProcError *e = static_cast<PreProcError *>(calloc(1, sizeof(PreProcError)));
    if (!e) return;
    e->file = Str_Dup(pp->fileName);
    e->line = line;
    e->message = Str_Dup(message);
    Debug_Printf("%s(%d):%s\n", e->file ? e->file : "", line, message);
    if (PtrArray_Append(pp->errors, e) < 0) PreProcError_Free(e);
}

// At the current line. A line feed in the look-ahead is counted already;
// what was read before it is on the line it ends, so every error carries
// the number of the line that holds it, counted from 0.
static void Error(PreProc *pp, const char *message) {
    ErrorAt(pp, pp->in->line - (pp->in->ch == '\n' ? 1 : 0), message);
}

void PreProc_Error(PreProc *pp, const char *message) {
    if (pp && message) Error(pp, message);
}

// The readers' own faults (unterminated strings and comments, cut tokens)
// are errors of the file being read.
static void OnLexerFault(void *user, int32_t line, const char *message) {
    ErrorAt(static_cast<PreProc *>(user), line, message);
}

// The reader reports its faults as errors of this preprocessor.
static TokenIn *Hooked(PreProc *pp, TokenIn *in) {
    if (in) {
        in->onFault = OnLexerFault;
        in->faultUser = pp;
    }
    return in;
}

static TokenIn *OpenReader(PreProc *pp, const char *path) { return Hooked(pp, TokenIn_New(path)); }

void PreProcError_Free(void *error) {
    PreProcError *e = static_cast<PreProcError *>(error);
    if (!e) return;
    free(e->file);
    free(e->message);
    free(e);
}

// ---- the table of active expansions ----

static PreProcExpansion *ExpansionAt(PreProc *pp, int32_t i) {
    return static_cast<PreProcExpansion *>(DynArray_At(pp->active, i));
}

static void DropNewestExpansion(PreProc *pp) {
    int32_t last = pp->active->count - 1;
    free(ExpansionAt(pp, last)->name);
    DynArray_Remove(pp->active, last, nullptr);
}

// Drops the expansions of the current reader that the last token read began
// behind, newest first; older ones lie further up the stack.
static void PruneExpansions(PreProc *pp) {
    while (pp->active->count > 0) {
        PreProcExpansion *e = ExpansionAt(pp, pp->active->count - 1);
        if (e->in != pp->in || pp->in->tokenTop < e->mark) break;
        DropNewestExpansion(pp);
    }
}

static bool IsExpanding(PreProc *pp, const char *name) {
    for (int32_t i = 0; i < pp->active->count; i++) {
        if (strcmp(ExpansionAt(pp, i)->name, name) == 0) return true;
    }
    return false;
}

// ---- reading ----

static void ReadLook(PreProc *pp) {
    TokenIn_Read(pp->in, &pp->look);
    PruneExpansions(pp);
}

static void ReadRawLook(PreProc *pp) {
    TokenIn_ReadRaw(pp->in, &pp->look);
    PruneExpansions(pp);
}

// ---- the macro table ----

static Macro *MacroAt(const DynArray *macros, int32_t i) {
    return static_cast<Macro *>(DynArray_At(macros, i));
}

// A macro's body and name share one heap block, which `body` owns (the
// name follows the body): one allocation per definition.
static void Macro_Release(void *elem) {
    Macro *m = static_cast<Macro *>(elem);
    free(m->body);
}

int32_t Macro_Find(const DynArray *macros, const char *name) {
    for (int32_t i = 0; i < macros->count; i++) {
        // The first byte rules out most names without a call.
        const char *other = MacroAt(macros, i)->name;
        if (other[0] == name[0] && strcmp(other, name) == 0) return i;
    }
    return -1;
}

static void Macro_Remove(DynArray *macros, const char *name) {
    int32_t i = Macro_Find(macros, name);
    if (i >= 0) DynArray_Remove(macros, i, Macro_Release);
}

// Reads the rest of the line raw into an encoded body. Pieces that would
// take the body beyond MACRO_BODY_MAX bytes (end mark included) are dropped
// whole, so a parameter reference or a double-byte character is never cut.
static std::string Macro_EncodeBody(PreProc *pp, const char *name, const std::vector<std::string> &params) {
    std::string body;
    const size_t room = MACRO_BODY_MAX - 2;
    bool cut = false;
    auto add = [&](const std::string &piece) {
        if (cut || body.size() + piece.size() > room) {
            cut = true;
            return;
        }
        body += piece;
    };
    Token t;
    for (;;) {
        TokenIn_ReadRaw(pp->in, &t);
        PruneExpansions(pp);
        if (t.text[0] == 0 || IsText(t, "\n")) break;
        if (t.type == TOKEN_IDENT) {
            size_t k = 0;
            while (k < params.size() && params[k] != t.text) k++;
            if (k < params.size()) {
                add(std::string(1, '\0') + static_cast<char>(k));
                continue;
            }
        }
        if (t.type == TOKEN_STRING)
            add(std::string("\"") + t.text + "\"");
        else
            add(t.text);
    }
    if (cut) {
        char message[TOKEN_TEXT_SIZE];
        snprintf(message, sizeof message, kMsgBodyCut, name, MACRO_BODY_MAX);
        // The line feed that ended the body has been read.
        ErrorAt(pp, pp->in->line - (IsText(t, "\n") ? 1 : 0), message);
    }
    body += '\0';
    body += '\xFF';
    return body;
}

// Appends text to an expansion, cutting at kTextMax characters without
// splitting a double-byte character.
static void AppendCut(std::string &out, const char *text, size_t n) {
    for (size_t i = 0; i < n;) {
        size_t len = (IsLead(text[i]) && i + 1 < n) ? 2 : 1;
        if (out.size() + len > kTextMax) return;
        out.append(text + i, len);
        i += len;
    }
}

static std::string Macro_Expand(const uint8_t *body, const std::vector<std::string> &args) {
    std::string out;
    for (size_t i = 0;; i++) {
        if (body[i] != 0) {
            size_t run = i;
            while (body[run] != 0) run++;
            AppendCut(out, reinterpret_cast<const char *>(body + i), run - i);
            i = run - 1;
            continue;
        }
        uint8_t index = body[i + 1];
        if (index == 0xFF) break;
        if (index < args.size()) AppendCut(out, args[index].data(), args[index].size());
        i++;
    }
    return out;
}

// After the "(" of a call: collects the argument texts, read raw so that
// blanks and line feeds belong to them.
static void CollectArguments(PreProc *pp, int32_t callLine, std::vector<std::string> &args) {
    std::string text;
    int depth = 0;
    auto append = [&](const std::string &piece) {
        if (text.size() + piece.size() > kTextMax) {
            ErrorAt(pp, callLine, kMsgPreProc);
            return false;
        }
        text += piece;
        return true;
    };
    for (;;) {
        ReadRawLook(pp);
        const Token &t = pp->look;
        if (t.type == TOKEN_ERROR) {
            Error(pp, kMsgPreProc);
            return;
        }
        if (t.text[0] == 0 && TokenIn_IsEof(pp->in)) {
            // The input ended inside the list.
            ErrorAt(pp, callLine, kMsgPreProc);
            return;
        }
        if (t.type == TOKEN_STRING) {
            if (!append(std::string("\"") + t.text + "\"")) return;
        } else if (IsText(t, "(")) {
            depth++;
            if (!append("(")) return;
        } else if (IsText(t, ")")) {
            if (--depth < 0) {
                if (!text.empty()) args.push_back(text);
                return;
            }
            if (!append(")")) return;
        } else if (IsText(t, ",") && depth == 0) {
            args.push_back(text);
            text.clear();
        } else {
            if (!append(t.text)) return;
        }
    }
}

// Expands the macro named by the identifier in `look`. Returns false when
// the name is to be returned as it is.
static bool ExpandMacro(PreProc *pp) {
    int32_t index = Macro_Find(pp->macros, pp->look.text);
    if (index < 0) return false;
    if (IsExpanding(pp, pp->look.text)) return false;
    if (pp->expandedBytes >= PREPROC_EXPANSION_BUDGET) {
        if (!pp->limitReported) {
            pp->limitReported = 1;
            Error(pp, kMsgExpansionLimit);
        }
        return false;
    }
    const Macro *m = MacroAt(pp->macros, index);
    std::string name = m->name;
    int32_t callLine = pp->in->line;
    std::string expansion;
    if (m->paramCount < 0) {
        expansion = Macro_Expand(m->body, {});
    } else {
        int32_t paramCount = m->paramCount;
        std::vector<std::string> args;
        ReadLook(pp);
        if (pp->look.type == TOKEN_LPAREN)
            CollectArguments(pp, callLine, args);
        else
            TokenIn_PutToken(pp->in, &pp->look);
        // The table may not have changed, but the record is looked up again
        // rather than trusted across the reads above.
        index = Macro_Find(pp->macros, name.c_str());
        if (index >= 0 && static_cast<int32_t>(args.size()) == paramCount)
            expansion = Macro_Expand(MacroAt(pp->macros, index)->body, args);
        else
            Error(pp, kMsgArgCount);
    }
    if (!expansion.empty()) {
        PreProcExpansion e = {pp->in, pp->in->top, Str_Dup(name.c_str())};
        TokenIn_PutString(pp->in, expansion.c_str());
        pp->expandedBytes += static_cast<int32_t>(expansion.size());
        if (!e.name || DynArray_Append(pp->active, &e) < 0) free(e.name);
    }
    ReadLook(pp);
    return true;
}

// ---- strings and double-byte runs ----

static void ConvertString(PreProc *pp, Token *out) {
    const char *s = pp->look.text;
    char *d = out->text;
    out->type = TOKEN_STRING;
    size_t i = 0;
    while (s[i]) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (Sjis_IsLead(c)) {
            *d++ = s[i++];
            if (s[i]) *d++ = s[i++];
            continue;
        }
        if (c != '\\') {
            *d++ = s[i++];
            continue;
        }
        char e = s[i + 1];
        if (e == 0) break;
        i += 2;
        switch (e) {
            case '"':
            case '\'':
            case '\\': *d++ = e; break;
            case 'a': *d++ = 7; break;
            case 'n': *d++ = 10; break;
            case 'r': *d++ = 13; break;
            case 't': *d++ = 9; break;
            case 'x': {
                int value = 0;
                for (int k = 0; k < 2 && HexDigit(s[i]) >= 0; k++, i++) value = value * 16 + HexDigit(s[i]);
                Debug_Printf("[\\x%x]\n", value);
                *d++ = static_cast<char>(value);
                break;
            }
            default: {
                int value = 0;
                i -= 1;  // the octal digits start with e itself
                for (int k = 0; k < 3 && s[i] >= '0' && s[i] <= '7'; k++, i++)
                    value = value * 8 + (s[i] - '0');
                value &= 0xFF;
                Debug_Printf("[%d]\n", value);
                *d++ = static_cast<char>(value);
                break;
            }
        }
    }
    *d = 0;
    ReadLook(pp);
}

static void AppendRun(Token *out, size_t *len, const char *text, bool *cut) {
    size_t n = strlen(text);
    if (*cut || *len + n > kTextMax) {
        *cut = true;
        return;
    }
    memcpy(out->text + *len, text, n + 1);
    *len += n;
}

static void JoinDbcs(PreProc *pp, Token *out) {
    *out = pp->look;
    size_t len = strlen(out->text);
    bool cut = false;
    for (;;) {
        ReadRawLook(pp);
        if (pp->look.type == TOKEN_DBCS) {
            AppendRun(out, &len, pp->look.text, &cut);
            continue;
        }
        if (pp->look.type == TOKEN_CHAR && IsText(pp->look, "\n")) {
            ReadRawLook(pp);
            if (pp->look.type == TOKEN_CHAR && IsText(pp->look, "\n")) {
                AppendRun(out, &len, "\n\n", &cut);
                ReadRawLook(pp);
                break;
            }
            AppendRun(out, &len, "\n", &cut);
            if (pp->look.type == TOKEN_DBCS) {
                AppendRun(out, &len, pp->look.text, &cut);
                continue;
            }
        }
        break;
    }
    if (cut) Debug_Printf("[double-byte run cut at %u characters]\n", static_cast<unsigned>(kTextMax));
    TokenIn_PutToken(pp->in, &pp->look);
    ReadLook(pp);
    out->type = TOKEN_DBCS;
}

// ---- directives ----

static void Directive_Undef(PreProc *pp) {
    ReadLook(pp);
    bool named = pp->look.type == TOKEN_IDENT;
    if (named) Macro_Remove(pp->macros, pp->look.text);
    Debug_Printf("[undef %s]\n", pp->look.text);
    NoteMacroLine(pp, {true, named, pp->look.text, -1, {}});
    ReadLook(pp);
}

// Appends a macro; nothing when memory runs out.
static void Macro_Append(PreProc *pp, const char *name, int32_t paramCount, const std::string &body) {
    const size_t nameSize = strlen(name) + 1;
    Macro m;
    m.body = static_cast<uint8_t *>(malloc(body.size() + nameSize));
    if (!m.body) return;
    memcpy(m.body, body.data(), body.size());
    m.name = reinterpret_cast<char *>(m.body + body.size());
    memcpy(m.name, name, nameSize);
    m.paramCount = paramCount;
    if (DynArray_Append(pp->macros, &m) < 0) Macro_Release(&m);
}

// Replaces any macro of the name with a new one.
static void Macro_Define(PreProc *pp, const char *name, int32_t paramCount, const std::string &body) {
    Macro_Remove(pp->macros, name);
    Macro_Append(pp, name, paramCount, body);
}

// Including a file of definitions that has been read before: its lines
// again, with the traces they gave.
static void RepeatMacroLines(PreProc *pp, const IncludedFile *file) {
    if (Debug_IsOn()) {
        for (const IncludeMacroLine &line : file->macros)
            Debug_Printf(line.undef ? "[undef %s]\n" : "[define %s]\n", line.name.c_str());
    }
    if (pp->macros->count == 0) {
        // Nothing to replace: the definitions it leaves, appended.
        for (const IncludeMacroLine &line : file->fromEmpty)
            Macro_Append(pp, line.name.c_str(), line.paramCount, line.body);
        return;
    }
    for (const IncludeMacroLine &line : file->macros) {
        if (!line.undef)
            Macro_Define(pp, line.name.c_str(), line.paramCount, line.body);
        else if (line.named)
            Macro_Remove(pp->macros, line.name.c_str());
    }
}

static void OpenInclude(PreProc *pp, const char *path) {
    char message[TOKEN_TEXT_SIZE];
    if (pp->includeTop < 3) {
        snprintf(message, sizeof message, kMsgIncludeDepth, path);
        Error(pp, message);
        return;
    }
    if (pp->includesOpened >= PREPROC_INCLUDE_BUDGET) {
        snprintf(message, sizeof message, kMsgIncludeCount, path);
        Error(pp, message);
        return;
    }
    NotMacrosOnly(pp);
    // With a cache, the file's bytes (or why it cannot be read) come from
    // the first include of it; otherwise it is opened now.
    int status = FILE_STATUS_OK;
    TokenIn *in = nullptr;
    IncludedFile *file = IncludeCache_File(pp->includes, path);
    if (file && file->effect == INCLUDE_EFFECT_MACROS) {
        pp->includesOpened++;
        RepeatMacroLines(pp, file);
        return;
    }
    if (file) {
        status = file->status;
        in = file->bytes ? Hooked(pp, TokenIn_NewMemory(file->bytes, file->size)) : nullptr;
    } else {
        in = OpenReader(pp, path);
    }
    char *name = in ? Str_Dup(path) : nullptr;
    if (!in || !name) {
        TokenIn_Free(in);
        if (status == FILE_STATUS_OK) status = FILE_Status(path, FILEIN_MAX_BYTES);
        switch (status) {
            case FILE_STATUS_FOLDER: snprintf(message, sizeof message, kMsgIncludeFolder, path); break;
            case FILE_STATUS_NOT_REGULAR: snprintf(message, sizeof message, kMsgIncludeNotFile, path); break;
            case FILE_STATUS_TOO_LARGE:
                snprintf(message, sizeof message, kMsgIncludeTooLarge, path, FILEIN_MAX_BYTES);
                break;
            case FILE_STATUS_UNREADABLE:
                snprintf(message, sizeof message, kMsgIncludeUnreadable, path);
                break;
            default: snprintf(message, sizeof message, kMsgCannotOpen, path); break;
        }
        Error(pp, message);
        return;
    }
    pp->includesOpened++;
    pp->includeStack[pp->includeTop - 1] = pp->fileName;
    pp->includeStack[pp->includeTop - 2] = pp->in;
    pp->includeTop -= 2;
    pp->in = in;
    pp->fileName = name;
    if (file && file->effect == INCLUDE_EFFECT_UNKNOWN && !pp->recording)
        pp->recording = new (std::nothrow) PreProcRecording{file, pp->includeTop, true, {}};
}

static void Directive_Include(PreProc *pp) {
    TokenIn *in = pp->in;
    TokenIn_SkipBlanks(in);
    if (in->ch != '"') {
        // The rest of the line reads as ordinary tokens.
        // A line feed in the look-ahead is counted already; the fault is
        // on the line it ends.
        ErrorAt(pp, in->line - (in->ch == '\n' ? 1 : 0),
                in->ch == '\n' || in->ch == 0 ? kMsgIncludeNoName : kMsgIncludeNotQuoted);
        ReadLook(pp);
        return;
    }
    char path[kIncludePathMax + 1];
    if (!FilePath_CopyFolder(pp->fileName, path)) {
        ReadLook(pp);
        return;
    }
    size_t len = strlen(path);
    const size_t folderLen = len;
    TokenIn_NextChar(in);
    for (;;) {
        if (in->ch == '"') break;
        if (in->ch == '\n' || in->ch == 0 || len >= kIncludePathMax) {
            char message[TOKEN_TEXT_SIZE];
            if (len >= kIncludePathMax)
                snprintf(message, sizeof message, kMsgIncludeTooLong, static_cast<int>(kIncludePathMax),
                         path);
            else
                snprintf(message, sizeof message, "%s", kMsgIncludeOpenName);
            ErrorAt(pp, in->line - (in->ch == '\n' ? 1 : 0), message);
            ReadLook(pp);
            return;
        }
        path[len++] = static_cast<char>(in->ch);
        path[len] = 0;
        TokenIn_NextChar(in);
    }
    TokenIn_NextChar(in);
    Debug_Printf("[include %s]\n", path);
    // An empty name would name the including file's folder.
    if (strlen(path) == folderLen)
        Error(pp, kMsgIncludeEmpty);
    else
        OpenInclude(pp, path);
    ReadLook(pp);
}

static void Directive_Define(PreProc *pp) {
    ReadLook(pp);
    if (pp->look.type != TOKEN_IDENT) {
        ReadLook(pp);
        return;
    }
    std::string name = pp->look.text;
    Debug_Printf("[define %s]\n", name.c_str());
    std::vector<std::string> params;
    int32_t paramCount = -1;
    if (pp->in->ch == '(') {
        TokenIn_NextChar(pp->in);
        Token t;
        TokenIn_Read(pp->in, &t);
        // Parameters beyond MACRO_PARAMS_MAX are dropped (and reported): the
        // macro takes the first ones, and names of the others stay text.
        int32_t count = 0;
        while (t.type == TOKEN_IDENT) {
            if (params.size() < MACRO_PARAMS_MAX) params.push_back(t.text);
            count++;
            TokenIn_Read(pp->in, &t);
            if (t.type != TOKEN_COMMA) break;
            TokenIn_Read(pp->in, &t);
        }
        PruneExpansions(pp);
        char message[TOKEN_TEXT_SIZE];
        if (count > MACRO_PARAMS_MAX) {
            snprintf(message, sizeof message, kMsgTooManyParams, name.c_str(), MACRO_PARAMS_MAX);
            Error(pp, message);
        }
        if (t.type != TOKEN_RPAREN) {
            snprintf(message, sizeof message, kMsgOpenParams, name.c_str());
            // The end of the line ends the definition: the body stays
            // empty rather than taking the next line.
            if (t.type == TOKEN_CHAR && (IsText(t, "\n") || t.text[0] == 0)) {
                TokenIn_PutToken(pp->in, &t);
                ErrorAt(pp, pp->in->line, message);
            } else {
                Error(pp, message);
            }
        }
        paramCount = static_cast<int32_t>(params.size());
    }
    Macro_Remove(pp->macros, name.c_str());
    std::string body = Macro_EncodeBody(pp, name.c_str(), params);
    Macro_Define(pp, name.c_str(), paramCount, body);
    NoteMacroLine(pp, {false, true, name, paramCount, body});
    ReadLook(pp);
}

// Handles "#" in `look`. Returns true when `out` holds a token to return.
static bool Directive(PreProc *pp, Token *out) {
    ReadLook(pp);
    if (pp->look.type == TOKEN_IDENT) {
        if (IsText(pp->look, "undef")) {
            Directive_Undef(pp);
            return false;
        }
        if (IsText(pp->look, "include")) {
            Directive_Include(pp);
            return false;
        }
        if (IsText(pp->look, "define")) {
            Directive_Define(pp);
            return false;
        }
    }
    NotMacrosOnly(pp);
    out->type = TOKEN_SHARP;
    strcpy(out->text, "#");
    return true;
}

// ---- the preprocessor ----

PreProc *PreProc_New(const char *path, DynArray *errors) { return PreProc_NewShared(path, errors, nullptr); }

PreProc *PreProc_NewShared(const char *path, DynArray *errors, IncludeCache *includes) {
    PreProc *pp = static_cast<PreProc *>(calloc(1, sizeof(PreProc)));
    if (!pp) return nullptr;
    pp->includes = includes;
    pp->in = OpenReader(pp, path);
    pp->fileName = Str_Dup(path);
    pp->macros = DynArray_Create(32, 16, sizeof(Macro));
    pp->active = DynArray_Create(16, 16, sizeof(PreProcExpansion));
    if (!pp->in || !pp->fileName || !pp->macros || !pp->active) {
        TokenIn_Free(pp->in);
        free(pp->fileName);
        DynArray_Free(pp->macros);
        DynArray_Free(pp->active);
        free(pp);
        return nullptr;
    }
    pp->includeTop = PREPROC_INCLUDE_NONE;
    pp->failed = 0;
    // Set before the first token is read, which may itself be a fault.
    pp->errors = errors;
    ReadLook(pp);
    return pp;
}

// The current file is used up: back to the file that included it.
static void LeaveInclude(PreProc *pp) {
    if (pp->recording && pp->recording->top == pp->includeTop) EndRecording(pp);
    while (pp->active->count > 0 && ExpansionAt(pp, pp->active->count - 1)->in == pp->in)
        DropNewestExpansion(pp);
    TokenIn_Free(pp->in);
    free(pp->fileName);
    pp->in = static_cast<TokenIn *>(pp->includeStack[pp->includeTop]);
    pp->fileName = static_cast<char *>(pp->includeStack[pp->includeTop + 1]);
    pp->includeTop += 2;
    ReadLook(pp);
}

void PreProc_GetToken(PreProc *pp, Token *out) {
    for (;;) {
        if (TokenIn_IsEof(pp->in)) {
            if (pp->includeTop == PREPROC_INCLUDE_NONE) {
                out->type = TOKEN_END;
                out->text[0] = 0;
                return;
            }
            LeaveInclude(pp);
            continue;
        }
        if (pp->recording && pp->look.type != TOKEN_SHARP && !IsText(pp->look, "\n")) NotMacrosOnly(pp);
        switch (pp->look.type) {
            case TOKEN_IDENT:
                if (ExpandMacro(pp)) continue;
                break;
            case TOKEN_STRING: ConvertString(pp, out); return;
            case TOKEN_DBCS: JoinDbcs(pp, out); return;
            case TOKEN_SHARP:
                if (Directive(pp, out)) return;
                continue;
            case TOKEN_CHAR:
                if (IsText(pp->look, "\n")) {
                    ReadLook(pp);
                    continue;
                }
                break;
            default: break;
        }
        *out = pp->look;
        ReadLook(pp);
        return;
    }
}

int PreProc_IsEof(PreProc *pp) { return TokenIn_IsEof(pp->in); }

void PreProc_Free(PreProc *pp) {
    if (!pp) return;
    delete pp->recording;  // a file not read to its end teaches nothing
    while (pp->active->count > 0) DropNewestExpansion(pp);
    DynArray_Free(pp->active);
    DynArray_Release(pp->macros, Macro_Release);
    DynArray_Free(pp->macros);
    TokenIn_Free(pp->in);
    free(pp->fileName);
    for (int32_t top = pp->includeTop; top < PREPROC_INCLUDE_NONE; top += 2) {
        TokenIn_Free(static_cast<TokenIn *>(pp->includeStack[top]));
        free(pp->includeStack[top + 1]);
    }
    free(pp);
}
