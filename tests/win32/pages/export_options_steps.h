// What a user does in the export options dialog ("出力設定", opened by the
// SAVE page's "出力設定..." button), shared by the GUI tests: open it, act
// on its items as a user would, and look at what the registry keeps.
#ifndef FIG_TESTS_EXPORT_OPTIONS_STEPS_H
#define FIG_TESTS_EXPORT_OPTIONS_STEPS_H

#include "win32/pages/dress_steps.h"
#include "win32/shell/gui_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace options_steps {

const char kCaption[] = "出力設定";
const char kKey[] = "Software\\Vantor\\Tav\\";
const char kValue[] = "ExportOptions";

// The remembered options' text, "" when there is none.
inline std::string Saved() {
    char text[4096];
    return Reg_GetString(kKey, kValue, text, sizeof text) ? text : "";
}

// Forgets the remembered options: every test starts and ends with the
// defaults, so the other GUI tests' exports stay today's.
inline void Forget() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, kValue);
    RegCloseKey(key);
}

// Clicks the SAVE page's button and runs `steps` in the dialog once it is
// shown; a dialog the steps leave open is cancelled. False when no dialog
// appeared.
inline bool InDialog(HWND savePage, const std::function<void(HWND)> &steps) {
    HWND button = GetDlgItem(savePage, IDC_SAVE_OPTIONS);
    EXPECT_TRUE(IsWindowVisible(button) && IsWindowEnabled(button));
    bool seen = false;
    gui::ModalDriver driver([&] {
        HWND dlg = gui::FindThreadWindow(kCaption);
        if (!dlg) return false;
        seen = true;
        steps(dlg);
        if (IsWindowVisible(dlg)) EndDialog(dlg, IDCANCEL);
        return true;
    });
    SendMessageA(button, BM_CLICK, 0, 0);
    return seen;
}

// A click on a button or check box of the dialog; fails when it is disabled.
inline void Press(HWND dlg, int id) {
    HWND item = GetDlgItem(dlg, id);
    ASSERT_TRUE(item && IsWindowEnabled(item)) << "item " << id << " is disabled";
    SendMessageA(item, BM_CLICK, 0, 0);
}

// A choice in a drop-down list: the selection, then the notification the
// list sends its dialog.
inline void Choose(HWND dlg, int id, int index) {
    HWND combo = GetDlgItem(dlg, id);
    ASSERT_TRUE(combo && IsWindowEnabled(combo));
    ASSERT_NE(SendMessageA(combo, CB_SETCURSEL, index, 0), CB_ERR);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Replaces an edit field's text key by key, as typed.
inline void Type(HWND dlg, int id, const std::string &text) {
    HWND edit = GetDlgItem(dlg, id);
    ASSERT_TRUE(edit && IsWindowEnabled(edit));
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_CHAR, '\b', 1);
    for (char c : text) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

// A click on a row of one of the dialog's lists (it toggles the row).
inline void ClickRow(HWND dlg, int id, int row) {
    HWND list = GetDlgItem(dlg, id);
    ASSERT_TRUE(list && IsWindowEnabled(list)) << "list " << id << " is disabled";
    dress_steps::ClickRow(list, row);
}

inline std::vector<int> SelectedRows(HWND dlg, int id) {
    std::vector<int> rows;
    HWND list = GetDlgItem(dlg, id);
    for (int i = 0, n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); i < n; i++)
        if (SendMessageA(list, LB_GETSEL, i, 0) > 0) rows.push_back(i);
    return rows;
}

}  // namespace options_steps

#endif
