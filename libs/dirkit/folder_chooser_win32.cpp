// The platform's folder chooser (the shell's folder browser), opened at the
// folder the caller's buffer holds, or the nearest folder above it that
// exists.
#include <windows.h>
#include <shlobj.h>

#include "dirkit.h"

#include <string.h>

namespace {

struct ChooserStart {
    const char *title;
    char folder[MAX_PATH];
};

int CALLBACK OnChooserEvent(HWND window, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        const ChooserStart *start = (const ChooserStart *)data;
        if (start->title && *start->title) SetWindowTextA(window, start->title);
        if (start->folder[0]) SendMessageA(window, BFFM_SETSELECTIONA, TRUE, (LPARAM)start->folder);
    }
    return 0;
}

}  // namespace

// The chosen folder is copied back only when it fits in size bytes; a
// folder that does not fit counts as not chosen.
int FileSys_GetFolderName(HWND owner, char *buffer, int size, const char *title, const char *prompt) {
    if (!buffer || size <= 0) return 0;
    ChooserStart start;
    start.title = title;
    start.folder[0] = '\0';
    if (buffer[0] && memchr(buffer, '\0', (size_t)size)) {
        char full[MAX_PATH];
        DWORD n = GetFullPathNameA(buffer, MAX_PATH, full, NULL);
        // A folder typed but not made yet opens where it would be made.
        if (n > 0 && n < MAX_PATH) FileSys_NearestFolder(full, start.folder);
    }

    HRESULT ole = OleInitialize(NULL);
    char display[MAX_PATH];
    BROWSEINFOA info;
    ZeroMemory(&info, sizeof info);
    info.hwndOwner = owner;
    info.pszDisplayName = display;
    info.lpszTitle = prompt;
    // The classic chooser: the new-style one (BIF_NEWDIALOGSTYLE) loses the
    // start selection under Wine when its tree refreshes for a folder made
    // shortly before, and opens at a folder above it instead.
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = OnChooserEvent;
    info.lParam = (LPARAM)&start;

    int chosen = 0;
    LPITEMIDLIST list = SHBrowseForFolderA(&info);
    if (list) {
        char path[MAX_PATH];
        if (SHGetPathFromIDListA(list, path) && strlen(path) < (size_t)size) {
            strcpy(buffer, path);
            chosen = 1;
        }
        CoTaskMemFree(list);
    }
    if (SUCCEEDED(ole)) OleUninitialize();
    return chosen;
}
