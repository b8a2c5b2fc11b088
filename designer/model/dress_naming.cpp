/*
 * Proposes an output folder name for a dress and reports the first check that a typed name fails.
 * Both functions ask the caller's callback whether a name is taken and pass context through
 * untouched, so no list of dresses is held here. The text comparison stands apart from them and
 * folds ASCII letters only.
 */
#include "model/dress_naming.h"

#include "model/name_checks.h"

#include <stdio.h>
#include <string.h>

namespace {

const int kMaxProposals = 1000;

int FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

int Text_CompareNoCase(const char *a, const char *b) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
    for (;; p++, q++) {
        int d = FoldAscii(*p) - FoldAscii(*q);
        if (d != 0 || *p == 0) return d;
    }
}

std::string DressFolder_Propose(const char *base, DressFolderTaken taken, void *context) {
    std::string candidate = base;
    // With "a" and "a1" taken, the loop builds "a1", then "a2", and stops there. The bound is
    // tested before the callback, so the last candidate, base999, is returned without being asked
    // about.
    for (int n = 1; n < kMaxProposals && taken(candidate.c_str(), context); n++) {
        char number[16];
        snprintf(number, sizeof number, "%d", n);
        candidate = std::string(base) + number;
    }
    return candidate;
}

DressFolderCheck DressFolder_Check(const char *folder, DressFolderTaken taken, void *context) {
    if (!Text_CheckPlain(folder)) return DRESS_FOLDER_NOT_PLAIN;
    if (!Text_CheckPathChars(folder)) return DRESS_FOLDER_PATH_CHARS;
    if (Text_IsBlank(folder)) return DRESS_FOLDER_BLANK;
    if (taken(folder, context)) return DRESS_FOLDER_IN_USE;
    if (strlen(folder) > NAME_FOLDER_MAX) return DRESS_FOLDER_TOO_LONG;
    if (Text_IsDeviceName(folder)) return DRESS_FOLDER_DEVICE;
    // Length, device names and spaces are already ruled out here, so only a dot ending, "." and
    // ".." included, can still fail.
    if (!Text_CheckFolderName(folder)) return DRESS_FOLDER_BAD_END;
    return DRESS_FOLDER_OK;
}
