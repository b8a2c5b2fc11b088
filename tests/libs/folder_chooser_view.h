// What the platform's folder chooser shows, for the tests that answer it.
#ifndef FIG_TESTS_FOLDER_CHOOSER_VIEW_H
#define FIG_TESTS_FOLDER_CHOOSER_VIEW_H

#include <windows.h>
#include <commctrl.h>

#include <string>

// The text of the folder selected in the chooser's tree ("" while none is);
// the tree is a child of the chooser, or of a host window inside it.
inline std::string FolderChooser_Selection(HWND dialog) {
    HWND tree = FindWindowExA(dialog, NULL, "SysTreeView32", NULL);
    for (HWND child = GetWindow(dialog, GW_CHILD); child && !tree; child = GetWindow(child, GW_HWNDNEXT))
        tree = FindWindowExA(child, NULL, "SysTreeView32", NULL);
    if (!tree) return "";
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item) return "";
    char text[MAX_PATH] = "";
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

#endif
