// The recent designs of the ﾌｧｲﾙ menu: kept under the program's registry
// key as "Recent1" .. "Recent8" (newest first, unused ones empty), shown as
// numbered items between the menu's separator and 終了, chosen like an open.
//
// Two designers may run at once: each change is made to the list as the
// registry holds it at that moment (read again just before it is written),
// so the designs the other one noted stay in it.
#include "win32/shell/shell.h"

#include "model/recent_files.h"
#include "resource.h"
#include "win32/base/app.h"

#include "dirkit.h"

#include <stdio.h>

namespace {

const char kValueFormat[] = "Recent%d";
const char kMissingFormat[] = "ﾌｧｲﾙが見つかりません。\n%s";
const char kOpenTitle[] = "ﾌｧｲﾙを開く";

RecentFiles g_recent;

int IsSeparator(HMENU menu, int position) {
    UINT state = GetMenuState(menu, position, MF_BYPOSITION);
    return state != static_cast<UINT>(-1) && (state & MF_SEPARATOR) != 0;
}

// Where 終了 stands in the menu, -1 when it is not there.
int ExitPosition(HMENU menu) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; i++)
        if (GetMenuItemID(menu, i) == IDM_EXIT) return i;
    return -1;
}

void Store(void) {
    for (int i = 0; i < RECENT_FILES_MAX; i++) {
        char value[16];
        snprintf(value, sizeof value, kValueFormat, i + 1);
        Reg_SetString(kDesignerRegistryKey, value, i < g_recent.count ? g_recent.paths[i] : "");
    }
}

}  // namespace

void Recent_Load(void) {
    g_recent.count = 0;
    // Read oldest first, so that adding each puts the newest in front.
    for (int i = RECENT_FILES_MAX; i >= 1; i--) {
        char value[16], path[RECENT_FILES_PATH] = "";
        snprintf(value, sizeof value, kValueFormat, i);
        if (Reg_GetString(kDesignerRegistryKey, value, path, sizeof path) && path[0])
            RecentFiles_Add(&g_recent, path);
    }
}

void Recent_Note(const char *path) {
    Recent_Load();
    RecentFiles_Add(&g_recent, path);
    Store();
}

void Recent_FillMenu(HMENU fileMenu) {
    for (int i = 0; i < RECENT_FILES_MAX; i++) DeleteMenu(fileMenu, IDM_RECENT_FIRST + i, MF_BYCOMMAND);
    int exitAt = ExitPosition(fileMenu);
    if (exitAt < 0) return;
    // The separator a former filling put before 終了 now stands next to the
    // template's own: one of them goes. Not found by its id, which the
    // platform may not keep for a separator.
    while (exitAt >= 2 && IsSeparator(fileMenu, exitAt - 1) && IsSeparator(fileMenu, exitAt - 2)) {
        DeleteMenu(fileMenu, exitAt - 1, MF_BYPOSITION);
        exitAt--;
    }
    if (g_recent.count == 0) return;
    // The fixed entries, the template's separator, the recent designs, a
    // separator of their own, 終了.
    for (int i = 0; i < g_recent.count; i++) {
        char text[RECENT_FILES_PATH * 2 + 8];
        RecentFiles_MenuText(&g_recent, i, text, sizeof text);
        InsertMenuA(fileMenu, exitAt + i, MF_BYPOSITION | MF_STRING, IDM_RECENT_FIRST + i, text);
    }
    InsertMenuA(fileMenu, exitAt + g_recent.count, MF_BYPOSITION | MF_SEPARATOR, IDM_RECENT_SEPARATOR, NULL);
}

void Recent_DialogFolder(const char *fallback, char out[FIG_MAX_PATH]) {
    if (!Document_IsUntitled() && FilePath_CopyFolder(Document_Path(), out) && out[0]) return;
    if (g_recent.count > 0 && FilePath_CopyFolder(g_recent.paths[0], out) && out[0]) {
        DWORD attributes = GetFileAttributesA(out);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    }
    snprintf(out, FIG_MAX_PATH, "%s", fallback ? fallback : "");
}

void Recent_Choose(HWND mainWnd, int index) {
    if (index < 0 || index >= g_recent.count) return;
    char path[RECENT_FILES_PATH];
    snprintf(path, sizeof path, "%s", g_recent.paths[index]);
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        char text[RECENT_FILES_PATH + 64];
        snprintf(text, sizeof text, kMissingFormat, path);
        App_MessageBox(mainWnd, text, kOpenTitle, MB_ICONERROR | MB_OK);
        Recent_Load();
        RecentFiles_Remove(&g_recent, RecentFiles_IndexOf(&g_recent, path));
        Store();
        return;
    }
    Document_OpenFile(mainWnd, path);
}
