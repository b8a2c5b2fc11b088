// Reading "tav.inf" statement by statement, and the folder search callback
// of the parts catalogue.
#include "reader/folder_info.h"

#include "dirkit.h"
#include "model/catalogue.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <exception>

static const char kMsgNotNumber[] = "%s の値が数値でも定義済みのマクロでもありません: %s";
static const char kMsgNotString[] = "%s の値が文字列ではありません: %s";

enum InfoKey { KEY_NONE, KEY_NAME, KEY_FOLDER, KEY_COLOR };

static InfoKey KeyOf(const Token &t) {
    if (t.type != TOKEN_IDENT) return KEY_NONE;
    if (strcmp(t.text, "Name") == 0) return KEY_NAME;
    if (strcmp(t.text, "Folder") == 0) return KEY_FOLDER;
    if (strcmp(t.text, "Color") == 0) return KEY_COLOR;
    return KEY_NONE;
}

// Like atoi: an optional sign, then decimal digits up to the first other
// character; the value wraps at 32 bits instead of overflowing.
static uint32_t NumberValue(const char *text) {
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    uint32_t value = 0;
    while (*text >= '0' && *text <= '9') value = value * 10u + static_cast<uint32_t>(*text++ - '0');
    return negative ? 0u - value : value;
}

static void ReplaceText(char **field, const char *text) {
    char *copy = Str_Dup(text);
    if (!copy) return;
    free(*field);
    *field = copy;
}

// Reads statements into the record. The end is checked after the token that
// starts a statement and after every token a skip reads; a value is stored
// before its ";" is read, so a last statement cut off by the end still counts.
static void ReadStatements(PreProc *pp, FolderInfo *info);

// The preprocessor's macro lists are standard containers: memory running
// out while they grow leaves the folder out, as an unreadable file does.
FolderInfo *FolderInfo_Read(PreProc *pp) {
    FolderInfo *info = static_cast<FolderInfo *>(calloc(1, sizeof(FolderInfo)));
    if (!info) return nullptr;
    try {
        ReadStatements(pp, info);
    } catch (const std::exception &) {
        FolderInfo_Free(info);
        return nullptr;
    }
    return info;
}

static void ReadStatements(PreProc *pp, FolderInfo *info) {
    Token t;
    PreProc_GetToken(pp, &t);
    if (PreProc_IsEof(pp)) return;
    for (;;) {
        InfoKey key = KeyOf(t);
        bool good = false;
        if (key != KEY_NONE) {
            PreProc_GetToken(pp, &t);
            if (t.type == TOKEN_ASSIGN) {
                PreProc_GetToken(pp, &t);
                int32_t wanted = key == KEY_COLOR ? TOKEN_NUMBER : TOKEN_STRING;
                // An error token has been reported by the reader already.
                if (t.type != wanted && t.type != TOKEN_ERROR) {
                    char message[TOKEN_TEXT_SIZE + 128];
                    snprintf(message, sizeof message, key == KEY_COLOR ? kMsgNotNumber : kMsgNotString,
                             key == KEY_NAME     ? "Name"
                             : key == KEY_FOLDER ? "Folder"
                                                 : "Color",
                             t.text);
                    PreProc_Error(pp, message);
                }
                if (t.type == wanted) {
                    if (key == KEY_NAME) {
                        ReplaceText(&info->name, t.text);
                    } else if (key == KEY_FOLDER) {
                        ReplaceText(&info->folder, t.text);
                    } else {
                        uint32_t v = NumberValue(t.text);
                        info->color.hue = static_cast<uint8_t>(v >> 16);
                        info->color.luminance = static_cast<uint8_t>(v >> 8);
                        info->color.saturation = static_cast<uint8_t>(v);
                    }
                    PreProc_GetToken(pp, &t);
                    good = t.type == TOKEN_SEMICOLON;
                }
            }
        }
        if (good) {
            PreProc_GetToken(pp, &t);
        } else {
            // Skip: from the token after the one that failed up to a ";",
            // then the token after that.
            for (;;) {
                PreProc_GetToken(pp, &t);
                if (PreProc_IsEof(pp)) return;
                if (t.type == TOKEN_SEMICOLON) break;
            }
            PreProc_GetToken(pp, &t);
        }
        if (PreProc_IsEof(pp)) return;
    }
}

void FolderInfo_Free(FolderInfo *info) {
    if (!info) return;
    free(info->name);
    free(info->folder);
    free(info->path);
    free(info);
}

FolderInfo *FolderInfo_ReadFolder(const char *path, DynArray *errors, IncludeCache *includes) {
    char file[FIG_MAX_PATH];
    if (strlen(path) >= sizeof file) {
        Debug_Printf("folder path too long: %.200s\n", path);
        return nullptr;
    }
    strcpy(file, path);
    if (!FilePath_SetName(file, FOLDER_INFO_FILE)) {
        Debug_Printf("folder path too long: %.200s\n", path);
        return nullptr;
    }
    Debug_Printf("%s\n", file);
    PreProc *pp = PreProc_NewShared(file, errors, includes);
    if (!pp) return nullptr;
    FolderInfo *info = FolderInfo_Read(pp);
    PreProc_Free(pp);
    if (!info) return nullptr;
    info->path = Str_Dup(path);
    if (!info->path) {
        FolderInfo_Free(info);
        return nullptr;
    }
    return info;
}

int FolderInfo_OnFolder(void *list, const char *path) {
    FolderInfoTarget target = {static_cast<DynArray *>(list), nullptr};
    return FolderInfo_OnFolderShared(&target, path);
}

int FolderInfo_OnFolderShared(void *target, const char *path) {
    const FolderInfoTarget *t = static_cast<const FolderInfoTarget *>(target);
    size_t len = strlen(path);
    if (len > 0 && path[len - 1] == '.') return 1;
    FolderInfo *info = FolderInfo_ReadFolder(path, nullptr, t->includes);
    if (!info) return 1;
    // Without a name the entry would be an invisible choice (a garbage
    // file gives none): such a folder is left out, and figtool check says so.
    if (!info->name || !info->name[0]) {
        Debug_Printf("no Name in %s\\%s: left out\n", path, FOLDER_INFO_FILE);
        FolderInfo_Free(info);
        return 1;
    }
    CatalogueEntry *entry = CatalogueEntry_New(info->name, info->folder, info->path, &info->color);
    if (entry && PtrArray_Append(t->list, entry) < 0) CatalogueEntry_Free(entry);
    FolderInfo_Free(info);
    return 1;
}
