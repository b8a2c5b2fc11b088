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
    int reached;  // the tree has shown the start folder selected
    int retries;  // selections of the start folder still to try
};

// The chooser is modal: one at a time on a thread.
thread_local ChooserStart *t_start = NULL;

// Under Wine the tree does not always take the start selection when the
// chooser opens (now and then it stays at the desktop, more often for a
// folder made shortly before); the selection is asked for again, for a
// short while (1.5 s at the most), until the tree shows it.
const UINT_PTR kRetryTimer = 0x464B;
const UINT kRetryMs = 100;
const int kRetries = 15;

void CALLBACK OnRetry(HWND window, UINT, UINT_PTR id, DWORD) {
    ChooserStart *start = t_start;
    if (!start || start->reached || start->retries-- <= 0) {
        KillTimer(window, id);
        return;
    }
    SendMessageA(window, BFFM_SETSELECTIONA, TRUE, (LPARAM)start->folder);
}

int CALLBACK OnChooserEvent(HWND window, UINT message, LPARAM item, LPARAM data) {
    ChooserStart *start = (ChooserStart *)data;
    if (message == BFFM_INITIALIZED) {
        if (start->title && *start->title) SetWindowTextA(window, start->title);
        if (start->folder[0]) {
            SendMessageA(window, BFFM_SETSELECTIONA, TRUE, (LPARAM)start->folder);
            if (!start->reached) SetTimer(window, kRetryTimer, kRetryMs, OnRetry);
        }
    } else if (message == BFFM_SELCHANGED && !start->reached && item) {
        char path[MAX_PATH];
        if (SHGetPathFromIDListA((LPCITEMIDLIST)item, path) && lstrcmpiA(path, start->folder) == 0)
            start->reached = 1;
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
    start.reached = 0;
    start.retries = kRetries;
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
    t_start = &start;
    LPITEMIDLIST list = SHBrowseForFolderA(&info);
    t_start = NULL;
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
