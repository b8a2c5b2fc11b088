// Starts the designer as a user does (from the folder it was unzipped to)
// and reports what the user sees first: the main window with its title, no
// other window (a start-up notice would mean the data folder was not
// usable), and the part boxes of the CHARA page filled from the catalogue.
// Then ends the designer.
//
//   dist_probe.exe PROGRAM HAIRS EYES
//
// HAIRS and EYES are the numbers of part folders the package holds; exit 0
// when the boxes list as many and the main window is shown.
#include <windows.h>

#include "resource.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

struct Seen {
    DWORD process;
    HWND main = nullptr;
    std::string other;  // the text of another window the program shows
};

std::string Text(HWND wnd) {
    char text[512] = "";
    GetWindowTextA(wnd, text, sizeof text);
    return text;
}

bool IsMainWindow(HWND wnd) {
    HWND tab = GetDlgItem(wnd, IDC_TAB);
    char cls[64] = "";
    if (tab) GetClassNameA(tab, cls, sizeof cls);
    return strcmp(cls, "SysTabControl32") == 0;
}

// The texts of a window's children: what a message box says.
BOOL CALLBACK AppendChildText(HWND child, LPARAM out) {
    std::string t = Text(child);
    if (!t.empty()) *reinterpret_cast<std::string *>(out) += " [" + t + "]";
    return TRUE;
}

BOOL CALLBACK LookAt(HWND wnd, LPARAM param) {
    Seen *seen = reinterpret_cast<Seen *>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != seen->process || !IsWindowVisible(wnd)) return TRUE;
    if (IsMainWindow(wnd)) {
        seen->main = wnd;
    } else {
        seen->other = Text(wnd);
        EnumChildWindows(wnd, AppendChildText, reinterpret_cast<LPARAM>(&seen->other));
    }
    return TRUE;
}

struct Find {
    int id;
    HWND found;
};

BOOL CALLBACK FindItem(HWND child, LPARAM param) {
    Find *f = reinterpret_cast<Find *>(param);
    if (GetDlgCtrlID(child) == f->id && GetDlgItem(GetParent(child), f->id) == child) {
        char cls[64] = "";
        GetClassNameA(child, cls, sizeof cls);
        if (strcmp(cls, "ComboBox") == 0) {
            f->found = child;
            return FALSE;
        }
    }
    return TRUE;
}

int BoxCount(HWND main, int id) {
    Find f = {id, nullptr};
    EnumChildWindows(main, FindItem, reinterpret_cast<LPARAM>(&f));
    return f.found ? static_cast<int>(SendMessageA(f.found, CB_GETCOUNT, 0, 0)) : -1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: dist_probe PROGRAM HAIRS EYES\n");
        return 2;
    }
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string command = argv[1];
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        printf("cannot start %s: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    Seen seen;
    seen.process = pi.dwProcessId;
    // The main window is shown once the catalogue is loaded and the pages
    // are made; a new design's pictures load after it.
    for (int waited = 0; waited < 60000 && !seen.main && seen.other.empty(); waited += 200) {
        Sleep(200);
        EnumWindows(LookAt, reinterpret_cast<LPARAM>(&seen));
        if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
    }
    Sleep(1000);  // a notice shown right after the window would show now
    seen.other.clear();
    EnumWindows(LookAt, reinterpret_cast<LPARAM>(&seen));

    bool ok = seen.main != nullptr && seen.other.empty();
    if (seen.main) {
        int hairs = BoxCount(seen.main, IDC_CHARA_HAIR), eyes = BoxCount(seen.main, IDC_CHARA_EYE);
        printf("main window: %s\nhairstyles: %d\neyes: %d\n", Text(seen.main).c_str(), hairs, eyes);
        ok = ok && hairs == atoi(argv[2]) && eyes == atoi(argv[3]) && Text(seen.main).find("TAV") != std::string::npos;
    } else {
        printf("no main window\n");
    }
    if (!seen.other.empty()) printf("another window:%s\n", seen.other.c_str());
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ok ? 0 : 1;
}
