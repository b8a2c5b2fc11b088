// The parts catalogue: the eight lists of parts the user can choose, built
// once at start-up and unchanged until the program ends.
//
// Seven lists come from the sub-folders of the data folder (one entry per
// sub-folder with a readable "tav.inf", sorted by `folder`); the accessory
// list starts with the built-in "なし" and the expression list is a table of
// the program. Pages keep list indices, design files keep `folder` texts.
#ifndef FIG_MODEL_CATALOGUE_H
#define FIG_MODEL_CATALOGUE_H

#include "hls_color.h"
#include "dynarray.h"

#include <stdint.h>

// One part; owns its three strings, none of which is ever null.
struct CatalogueEntry {
    char *name;      // display name
    char *folder;    // short name: design-file identifier, image file stem, sort key
    char *path;      // the part folder as the search reported it, "" for built-ins
    HlsColor color;  // default colour; (0, 0, 0) when not given
};

// The eight lists, each a DynArray of CatalogueEntry* (capacity 32, growth 16).
struct Catalogue {
    DynArray *accessories;
    DynArray *eyes;
    DynArray *brows;
    DynArray *cheeks;
    DynArray *mouths;
    DynArray *hairs;
    DynArray *expressions;
    DynArray *dresses;
};

// The catalogue of the running program, filled by Catalogue_Load.
extern Catalogue catalogue;

#define CATALOGUE_LIST_COUNT 8

// ---- catalogue.cpp ----
// Builds the eight lists from the data folders of the working folder
// (replacing lists built before).
void Catalogue_Load(void);
// The catalogue of the running program.
const Catalogue *Catalogue_Get(void);
// Frees every list and entry; the lists are null afterwards.
void Catalogue_Free(void);

// Copies the strings (null stands for the empty text) and, when given, the
// colour. Null when memory runs out.
CatalogueEntry *CatalogueEntry_New(const char *name, const char *folder, const char *path,
                                   const HlsColor *color);
void CatalogueEntry_Free(void *entry);
// The folder search callback that builds a list: `list` is the list
// (DynArray of CatalogueEntry*), `path` a part folder, whose "tav.inf"
// (reader/folder_info.h) gives the entry; a folder without a readable one,
// or whose info file gives no Name (or an empty one), and "." and "..", add
// nothing. Always returns 1.
int Catalogue_OnFolder(void *list, const char *path);
// A list being built and the include cache of its build (null: every
// include is read from disk): what Catalogue_OnFolderShared is given.
struct IncludeCache;
struct CatalogueTarget {
    DynArray *list;
    IncludeCache *includes;
};
// Catalogue_OnFolder with the target's include cache. Always returns 1.
int Catalogue_OnFolderShared(void *target, const char *path);
// DynArray_Sort comparison of two list elements (CatalogueEntry* slots) by
// their `folder` texts, byte by byte as unsigned values.
int CatalogueEntry_Compare(const void *a, const void *b);
// The first index whose `folder` equals text, or -1.
int32_t Catalogue_IndexOfFolder(const DynArray *list, const char *text);
// The entry at index, or null for a null list or an index outside it (-1 is
// "no selection").
const CatalogueEntry *Catalogue_EntryAt(const DynArray *list, int32_t index);
// The `folder` of the entry at index; the empty text for an index outside
// the list (-1 is "no selection").
const char *Catalogue_FolderAt(const DynArray *list, int32_t index);

// What is wrong with the data folder of the working folder as a whole,
// judged after Catalogue_Load: it is missing, it is no folder, or no list
// taken from it has a part.
enum CatalogueData {
    CATALOGUE_DATA_OK = 0,
    CATALOGUE_DATA_MISSING = 1,
    CATALOGUE_DATA_NOT_FOLDER = 2,
    CATALOGUE_DATA_EMPTY = 3,
};
int Catalogue_DataState(void);
// The folder the data lists are taken from, relative to the working folder.
#define CATALOGUE_DATA_FOLDER ".\\data"

// The lists in load order: their key ("accessories", "eyes", ... "dresses"),
// their folder pattern (".\data\eye\*"; null for the expressions) and the list.
const char *Catalogue_ListKey(int i);
const char *Catalogue_ListPattern(int i);
DynArray *Catalogue_List(int i);

#endif
