// Building the parts catalogue from the data folders and the built-in tables.
#include "model/catalogue.h"

#include "dirkit.h"
#include "reader/folder_info.h"

#include <stdlib.h>
#include <string.h>

// The one catalogue the functions below share. Its lists are null until Catalogue_Load has run.
Catalogue catalogue;

static const char kNone[] = "なし";

struct BuiltIn {
    const char *name;
    const char *folder;
};
static const BuiltIn kExpressions[] = {
    {"通常", "sumashi"}, {"微笑", "niko"},  {"笑顔", "nikkori"}, {"赤面", "makka"},
    {"泣き", "naki"},    {"哀", "utumuki"}, {"怒り", "ikari"},   {"驚き", "odoroki"},
};

// The member pointer lets one loop handle every list, and comparing it tells which list a row
// stands for.
struct ListInfo {
    const char *key;
    const char *pattern;  // null: built from the program's table
    DynArray *Catalogue::*list;
};
// The row order is the index that Catalogue_ListKey, Catalogue_ListPattern and Catalogue_List
// take, so moving a row changes what their callers get.
static const ListInfo kLists[CATALOGUE_LIST_COUNT] = {
    {"accessories", ".\\data\\accesary\\*", &Catalogue::accessories},
    {"eyes", ".\\data\\eye\\*", &Catalogue::eyes},
    {"brows", ".\\data\\braw\\*", &Catalogue::brows},
    {"cheeks", ".\\data\\hoho\\*", &Catalogue::cheeks},
    {"mouths", ".\\data\\mouth\\*", &Catalogue::mouths},
    {"hairs", ".\\data\\hair\\*", &Catalogue::hairs},
    {"expressions", nullptr, &Catalogue::expressions},
    {"dresses", ".\\data\\dress\\*", &Catalogue::dresses},
};

CatalogueEntry *CatalogueEntry_New(const char *name, const char *folder, const char *path,
                                   const HlsColor *color) {
    // Zeroed memory leaves the colour all zero when none is given, and lets CatalogueEntry_Free
    // clean up an entry whose texts were only partly copied.
    CatalogueEntry *e = static_cast<CatalogueEntry *>(calloc(1, sizeof(CatalogueEntry)));
    if (!e) return nullptr;
    e->name = Str_Dup(name ? name : "");
    e->folder = Str_Dup(folder ? folder : "");
    e->path = Str_Dup(path ? path : "");
    if (color) e->color = *color;
    if (!e->name || !e->folder || !e->path) {
        CatalogueEntry_Free(e);
        return nullptr;
    }
    return e;
}

void CatalogueEntry_Free(void *entry) {
    CatalogueEntry *e = static_cast<CatalogueEntry *>(entry);
    if (!e) return;
    free(e->name);
    free(e->folder);
    free(e->path);
    free(e);
}

int CatalogueEntry_Compare(const void *a, const void *b) {
    // The list stores pointers, so the sort hands over the addresses of two pointers, not the
    // entries themselves.
    const CatalogueEntry *x = *static_cast<CatalogueEntry *const *>(a);
    const CatalogueEntry *y = *static_cast<CatalogueEntry *const *>(b);
    int c = strcmp(x->folder, y->folder);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Compares whole folder names, case included; the first match wins. `text` must not be null.
int32_t Catalogue_IndexOfFolder(const DynArray *list, const char *text) {
    for (int32_t i = 0; i < PtrArray_Count(list); i++) {
        const CatalogueEntry *e = static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
        if (e && strcmp(e->folder, text) == 0) return i;
    }
    return -1;
}

const CatalogueEntry *Catalogue_EntryAt(const DynArray *list, int32_t index) {
    // Indexes come from saved records and may not fit the current list, so they are checked here.
    // The entry returned still belongs to the list.
    if (!list || index < 0 || index >= PtrArray_Count(list)) return nullptr;
    return static_cast<const CatalogueEntry *>(PtrArray_Get(list, index));
}

const char *Catalogue_FolderAt(const DynArray *list, int32_t index) {
    const CatalogueEntry *e = Catalogue_EntryAt(list, index);
    // Gives an empty text instead of null, so the result can be used as a string without a check.
    return e ? e->folder : "";
}

// A negative `at` appends. The list owns the entry once it is in; if either step fails, the list
// just goes without it.
static void AppendBuiltIn(DynArray *list, int32_t at, const char *name, const char *folder) {
    CatalogueEntry *e = CatalogueEntry_New(name, folder, "", nullptr);
    if (!e) return;
    int32_t r = at < 0 ? PtrArray_Append(list, e) : PtrArray_Insert(list, at, e);
    if (r < 0) CatalogueEntry_Free(e);
}

void Catalogue_Free(void) {
    for (const ListInfo &l : kLists) {
        // Frees the entries along with the list, so every entry pointer handed out earlier becomes
        // invalid.
        PtrArray_Destroy(catalogue.*l.list, CatalogueEntry_Free);
        catalogue.*l.list = nullptr;
    }
}

// Every info file that includes the shared definitions reads them from one
// include cache, made for this build and freed at its end.
void Catalogue_Load(void) {
    Catalogue_Free();
    IncludeCache *includes = IncludeCache_New();
    for (const ListInfo &l : kLists) {
        DynArray *list = DynArray_Create(32, 16, sizeof(void *));
        catalogue.*l.list = list;
        // A list that cannot be created stays null and the others still load; Catalogue_EntryAt
        // treats a null list as having no entries.
        if (!list) continue;
        if (!l.pattern) {
            // Built-in expressions keep the table's order; they are never sorted.
            for (const BuiltIn &b : kExpressions) AppendBuiltIn(list, -1, b.name, b.folder);
            continue;
        }
        FolderInfoTarget target = {list, includes};
        Folder_FindEx(l.pattern, FOLDER_FIND_FOLDERS, FolderInfo_OnFolderShared, &target);
        // Entries are referred to by index, so the list is put in folder order instead of the
        // order the search finds. "なし" goes in after the sort, which fixes it at index 0 and moves
        // the accessories found up by one.
        DynArray_Sort(list, CatalogueEntry_Compare);
        if (l.list == &Catalogue::accessories) AppendBuiltIn(list, 0, kNone, "");
    }
    IncludeCache_Free(includes);
}

const Catalogue *Catalogue_Get(void) { return &catalogue; }

int Catalogue_DataState(void) {
    switch (FILE_Status(CATALOGUE_DATA_FOLDER, -1)) {
        case FILE_STATUS_FOLDER: break;
        case FILE_STATUS_MISSING: return CATALOGUE_DATA_MISSING;
        default: return CATALOGUE_DATA_NOT_FOLDER;
    }
    for (const ListInfo &l : kLists) {
        // The expressions come from the program's table, so they say nothing about the data
        // folder.
        if (!l.pattern) continue;
        // The accessory list always holds the built-in "なし".
        int32_t builtIn = l.list == &Catalogue::accessories ? 1 : 0;
        // One entry in the accessory list is just "なし" and does not count; two mean at least one
        // folder was read. The counts are those of the last Catalogue_Load, while the folder
        // status above is read now.
        if (PtrArray_Count(catalogue.*l.list) > builtIn) return CATALOGUE_DATA_OK;
    }
    return CATALOGUE_DATA_EMPTY;
}

const char *Catalogue_ListKey(int i) { return i >= 0 && i < CATALOGUE_LIST_COUNT ? kLists[i].key : ""; }

const char *Catalogue_ListPattern(int i) {
    // Null has two meanings here: an index out of range, or the expressions, which have no folder
    // to search.
    return i >= 0 && i < CATALOGUE_LIST_COUNT ? kLists[i].pattern : nullptr;
}

DynArray *Catalogue_List(int i) {
    return i >= 0 && i < CATALOGUE_LIST_COUNT ? catalogue.*kLists[i].list : nullptr;
}
