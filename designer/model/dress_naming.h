// The texts the dress dialogs propose and accept: the automatic output
// folder name of a new dress and the order in which an output folder name
// is checked. The dialogs show the message of the first check that fails;
// the list of dresses the name must not repeat is the caller's, reached
// through a callback so that this file needs no window.
#ifndef FIG_MODEL_DRESS_NAMING_H
#define FIG_MODEL_DRESS_NAMING_H

#include <string>

// 1 when a dress other than the one being edited already has the folder
// name (ignoring ASCII case).
typedef int (*DressFolderTaken)(const char *folder, void *context);

// Compares two texts ignoring the case of ASCII letters only, as the
// folder-name duplicate check does; <0, 0 or >0.
int Text_CompareNoCase(const char *a, const char *b);

// The kind's folder name when no dress uses it, else the first of base1,
// base2, ... base999 that is free; when all are taken, base999.
std::string DressFolder_Propose(const char *base, DressFolderTaken taken, void *context);

// The checks of an output folder name, in the order they run.
enum DressFolderCheck {
    DRESS_FOLDER_OK = 0,
    DRESS_FOLDER_NOT_PLAIN,   // space, '_' or a double-byte character
    DRESS_FOLDER_PATH_CHARS,  // one of the bytes a path cannot carry
    DRESS_FOLDER_BLANK,
    DRESS_FOLDER_IN_USE,
    // "." or "..", or a trailing '.' or space, which Windows drops, so the
    // name would meet another dress's folder or leave the character's.
    DRESS_FOLDER_BAD_END,
    DRESS_FOLDER_TOO_LONG,  // longer than NAME_FOLDER_MAX
    DRESS_FOLDER_DEVICE,    // a Windows device name (Text_IsDeviceName)
};

// The first check the folder name fails, or DRESS_FOLDER_OK.
DressFolderCheck DressFolder_Check(const char *folder, DressFolderTaken taken, void *context);

#endif
