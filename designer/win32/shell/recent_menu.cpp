// The recent designs of the ﾌｧｲﾙ menu: kept under the program's registry
// key as "Recent1" .. "Recent8" (newest first, unused ones empty), shown as
// numbered items above the menu's last separator, chosen like an open.
//
// Two designers may run at once: each change is made to the list as the
// registry holds it at that moment (read again just before it is written),
// so the designs the other one noted stay in it.
#include "win32/shell/shell.h"

#include "model/recent_files.h"
#include "resource.h"

#include <stdio.h>

namespace {

// The key the SAVE page keeps its settings under.
const char kSettingsKey[] = "Software\\Vantor\\Tav\\";
const char kValueFormat[] = "Recent%d";
const char kMissingFormat[] = "ﾌｧｲﾙが見つかりません。\n%s";
const char kOpenTitle[] = "ﾌｧｲﾙを開く";

RecentFiles g_recent;

void Store(void) {
    for (int i = 0; i < RECENT_FILES_MAX; i++) {
        char value[16];
        snprintf(value, sizeof value, kValueFormat, i + 1);
        Reg_SetString(kSettingsKey, value, i < g_recent.count ? g_recent.paths[i] : "");
    }
}

}  // namespace

void Recent_Load(void) {
    g_recent.count = 0;
    // Read oldest first, so that adding each puts the newest in front.
    for (int i = RECENT_FILES_MAX; i >= 1; i--) {
        char value[16], path[RECENT_FILES_PATH] = "";
        snprintf(value, sizeof value, kValueFormat, i);
        if (Reg_GetString(kSettingsKey, value, path, sizeof path) && path[0])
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
    DeleteMenu(fileMenu, IDM_RECENT_SEPARATOR, MF_BYCOMMAND);
    if (g_recent.count == 0) return;
    // Above the separator before 終了.
    int at = -1;
    for (int i = 0, n = GetMenuItemCount(fileMenu); i < n; i++)
        if (GetMenuItemID(fileMenu, i) == IDM_EXIT) at = i - 1;
    if (at < 0) return;
    for (int i = 0; i < g_recent.count; i++) {
        char text[RECENT_FILES_PATH * 2 + 8];
        RecentFiles_MenuText(&g_recent, i, text, sizeof text);
        InsertMenuA(fileMenu, at + i, MF_BYPOSITION | MF_STRING, IDM_RECENT_FIRST + i, text);
    }
    InsertMenuA(fileMenu, at + g_recent.count, MF_BYPOSITION | MF_SEPARATOR, IDM_RECENT_SEPARATOR, NULL);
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
