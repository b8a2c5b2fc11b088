// Pictures from PNG resources of the running module.
#include <windows.h>

#include "internal.h"

DIB DIB_CreateFromResource(HMODULE module, const char *name) {
    if (!name) return nullptr;
    HRSRC found = FindResourceA(module, name, "PNG");
    if (!found) return nullptr;
    DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    // The pointer leads into the module's own resource data, so nothing is unlocked or freed here;
    // a missing or empty resource ends in null.
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || !size) return nullptr;
    return DIB_CreateFromPng(bytes, size);
}
