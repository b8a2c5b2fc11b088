/*
 * Runs the real main window inside a test process and plays the user on it. SetUp builds a private
 * work folder from the sample data, clears remembered settings, puts a recorder in place of
 * message boxes, then creates the window and subclasses it; TearDown undoes this in an order that
 * matters. Tests act through synchronous messages and then pump the queue until background loading
 * has ended. Because Windows callbacks carry no object pointer here, the fixture and the modal
 * driver each reach their object through a static current_. The free functions handle files,
 * window lookup and scripted file dialog answers.
 */
#include "win32/shell/gui_fixture.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace gui {

std::vector<MessageBoxCall> MainWindowTest::messageBoxes;
int MainWindowTest::messageBoxAnswer = IDNO;
MainWindowTest *MainWindowTest::current_ = nullptr;
ModalDriver *ModalDriver::current_ = nullptr;

namespace {

// The generated data folder's parent: FIG_SAMPLE_DATA, a Unix path (the
// drive Z: of Wine) or a Windows path.
std::string SampleRoot() {
    // An unset and an empty variable both give "", which SetUp reports as a failure. A Unix path
    // such as /srv/fig becomes Z:\srv\fig.
    const char *env = getenv("FIG_SAMPLE_DATA");
    if (!env || !*env) return "";
    std::string p = env;
    if (p[0] == '/') {
        for (char &c : p)
            if (c == '/') c = '\\';
        p = "Z:" + p;
    }
    return p;
}

bool CopyTree(const std::string &from, const std::string &to) {
    // A target folder that already exists is accepted and filled; files of the same name in it are
    // overwritten.
    if (!CreateDirectoryA(to.c_str(), NULL) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((from + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        std::string name = fd.cFileName;
        // Without this skip the recursion would enter the folder itself and its parent.
        if (name == "." || name == "..") continue;
        std::string src = from + "\\" + name, dst = to + "\\" + name;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyTree(src, dst) && ok;
        else
            ok = CopyFileA(src.c_str(), dst.c_str(), FALSE) && ok;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return ok;
}

// Works from the inside out, because RemoveDirectoryA takes away empty folders only. The search
// handle is closed first, since an open one can keep the folder in use.
void DeleteTree(const std::string &dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            std::string p = dir + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                DeleteTree(p);
            else
                DeleteFileA(p.c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

}  // namespace

void MainWindowTest::SetUp() {
    std::string sample = SampleRoot();
    ASSERT_FALSE(sample.empty()) << "FIG_SAMPLE_DATA names no generated sample folder";
    ASSERT_TRUE(FileExists(sample + "\\data\\body\\sotai.png")) << "no sample data in " << sample;

    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    char name[MAX_PATH];
    // Process id and tick count keep runs apart; if the folder exists all the same, the assertion
    // below stops the setup.
    snprintf(name, sizeof name, "%sfiggui-%lu-%lu", temp, GetCurrentProcessId(), GetTickCount());
    workFolder = name;
    ASSERT_TRUE(CreateDirectoryA(workFolder.c_str(), NULL));
    ASSERT_TRUE(CopyTree(sample + "\\data", workFolder + "\\data"));

    char old[MAX_PATH];
    GetCurrentDirectoryA(sizeof old, old);
    oldFolder_ = old;
    SetCurrentDirectoryA(workFolder.c_str());
    // Runs with the copied data in place and the work folder current, but before App_Init, so
    // changes made here are there when the program starts.
    PrepareData();

    // Every test starts as a fresh installation: no remembered folder, no
    // recent designs, no host products (the SAVE page writes its values at
    // every exit).
    for (const char *key : {"Software\\Vantor\\Tav\\", "Software\\Vantor\\SilverOrchard\\",
                            "Software\\Vantor\\TidalLantern\\"}) {
        HKEY k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
            RegDeleteValueA(k, "SaveDir");
            RegDeleteValueA(k, "InstallDir");
            // Restart sets keepRecentFiles so that the recent designs outlive it; the other two
            // values are deleted even then.
            for (int i = 1; i <= 8 && !keepRecentFiles; i++)
                RegDeleteValueA(k, ("Recent" + std::to_string(i)).c_str());
            RegCloseKey(k);
        }
    }

    messageBoxes.clear();
    messageBoxAnswer = IDNO;
    // Installed before App_Init, so a message box raised through the seam during startup is
    // recorded too and cannot block the run.
    Seam_SetMessageBox(RecordingMessageBox);
    current_ = this;

    App_Init(GetModuleHandleA(NULL));
    main_ = App_CreateMainWindow();
    ASSERT_TRUE(main_ != NULL);
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(main_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingProc)));
    if (WaitsForFirstLoad())
        ASSERT_TRUE(PumpUntilIdle()) << "the first load did not end";
    else
        PumpFor(500);
}

void MainWindowTest::TearDown() {
    // The window goes while current_ is still set, so its closing messages reach the program's own
    // procedure through RecordingProc. Google Test calls TearDown after a failed SetUp as well,
    // hence the checks for a missing window or folder.
    if (main_ && IsWindow(main_)) DestroyWindow(main_);
    PumpFor(50);
    current_ = nullptr;
    Seam_SetMessageBox(nullptr);
    // Windows does not remove a folder that is the process's current one, so the old folder comes
    // back before DeleteTree.
    if (!oldFolder_.empty()) SetCurrentDirectoryA(oldFolder_.c_str());
    if (!workFolder.empty()) DeleteTree(workFolder);
}

LRESULT CALLBACK MainWindowTest::RecordingProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    MainWindowTest *t = current_;
    WNDPROC original = t ? t->original_ : nullptr;
    if (!original) return DefWindowProcA(wnd, msg, wp, lp);
    // The program handles the message first and the record follows. The enabled flag thus shows
    // the window after the command, and a command sent from inside another is listed before the
    // outer one. Handling may destroy the window or end the fixture, which is why both are checked
    // again.
    LRESULT r = CallWindowProcA(original, wnd, msg, wp, lp);
    if (msg == WM_COMMAND && current_ == t)
        t->notifications.push_back({LOWORD(wp), HIWORD(wp), IsWindow(wnd) && IsWindowEnabled(wnd)});
    if (msg == WM_NOTIFY && current_ == t && reinterpret_cast<const NMHDR *>(lp)->idFrom == IDC_TAB)
        t->tabNotifications.push_back(reinterpret_cast<const NMHDR *>(lp)->code);
    return r;
}

int MainWindowTest::RecordingMessageBox(HWND, const char *text, const char *caption, UINT type) {
    messageBoxes.push_back({text ? text : "", caption ? caption : "", type});
    return messageBoxAnswer;
}

// Returns true when the window is gone, or when no loader thread runs, the load queue is empty and
// the main window is enabled; false means the time ran out. An enabled window matters because
// Choose and Click refuse to work on a disabled one.
bool MainWindowTest::PumpUntilIdle(DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG m;
        while (PeekMessageA(&m, NULL, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                // WM_QUIT is noted and pumping goes on, so a test can look at the state after the
                // program has asked to end.
                quitPosted = true;
                continue;
            }
            if (main_ && IsWindow(main_) && IsDialogMessageA(main_, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        if (!main_ || !IsWindow(main_)) return true;
        PreviewData *d = Data();
        if (d && d->loaderThread.load() == 0 && LoadQueue_Count(d) == 0 && IsWindowEnabled(main_))
            return true;
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps to zero.
        if (GetTickCount() - start > timeoutMs) return false;
        // Wakes on input or after 10 ms, so the end of the loader is noticed even if no message
        // announces it.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
}

// Pumps for the whole time whatever the window's state, and without dialog key handling, so it
// also serves after the window is destroyed.
void MainWindowTest::PumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG m;
        while (PeekMessageA(&m, NULL, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                quitPosted = true;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    }
}

void MainWindowTest::Choose(HWND page, int comboId, int index) {
    HWND combo = GetDlgItem(page, comboId);
    ASSERT_TRUE(combo != NULL) << "no item " << comboId;
    ASSERT_TRUE(IsWindowEnabled(combo) && IsWindowEnabled(main_)) << "item " << comboId << " is disabled";
    // CB_SETCURSEL sends no notification, so the page is told by hand below. Index -1 also returns
    // CB_ERR and therefore fails here; this method cannot clear a choice.
    ASSERT_NE(SendMessageA(combo, CB_SETCURSEL, index, 0), CB_ERR) << "no row " << index << " in " << comboId;
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void MainWindowTest::Click(HWND parent, int id) {
    HWND item = GetDlgItem(parent, id);
    ASSERT_TRUE(item != NULL) << "no item " << id;
    ASSERT_TRUE(IsWindowEnabled(item) && IsWindowEnabled(main_)) << "item " << id << " is disabled";
    // Returns after the click has been handled. If the click opens a modal dialog, a ModalDriver
    // must already exist to close it.
    SendMessageA(item, BM_CLICK, 0, 0);
}

void MainWindowTest::Command(int id) { SendMessageA(main_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void MainWindowTest::LoopStep(MSG *msg) {
    static HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(NULL), "MAIN");
    if (App_PreTranslate(main_, accel, msg)) return;
    TranslateMessage(msg);
    DispatchMessageA(msg);
}

// Sends one key-down through the accelerator and translation steps, with the modifiers set in this
// thread's keyboard state, where a down key has the high bit 0x80.
void MainWindowTest::PressKey(HWND target, UINT vk, bool ctrl, bool shift) {
    SetFocus(target);
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE saved[256];
    memcpy(saved, keys, sizeof keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG msg = {};
    msg.hwnd = target;
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    // Repeat count 1 in the low word, the scan code from bit 16 up.
    msg.lParam = 1 | (MapVirtualKeyA(vk, 0) << 16);
    LoopStep(&msg);
    // Drains what the key caused, such as the WM_CHAR that TranslateMessage posts, before the
    // modifiers are put back.
    for (MSG m; PeekMessageA(&m, NULL, 0, 0, PM_REMOVE);) LoopStep(&m);
    SetKeyboardState(saved);
}

void MainWindowTest::Restart() {
    DestroyWindow(main_);
    PumpFor(50);
    // The qualified calls bypass overrides in derived fixtures, so a derived class must renew its
    // own setup afterwards. The work folder is deleted and a new one made, so files meant to
    // survive must lie outside it.
    MainWindowTest::TearDown();
    keepRecentFiles = true;
    MainWindowTest::SetUp();
    keepRecentFiles = false;
}

int MainWindowTest::CountNotifications(int id, int code) const {
    int n = 0;
    for (const Notification &note : notifications) n += note.id == id && note.code == code;
    return n;
}

// A timer without a window posts to the thread's queue, so a modal dialog's own message loop
// dispatches it and step_ runs while the test is still inside the call that opened the dialog. One
// driver at a time, as current_ holds a single pointer.
ModalDriver::ModalDriver(std::function<bool()> step, UINT periodMs) : step_(std::move(step)) {
    current_ = this;
    timer_ = SetTimer(NULL, 0, periodMs, OnTimer);
}

ModalDriver::~ModalDriver() {
    KillTimer(NULL, timer_);
    current_ = nullptr;
}

void CALLBACK ModalDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    ModalDriver *d = current_;
    // A step that returns false is tried again at the next tick; after true it is not called
    // again.
    if (d && !d->done_) d->done_ = d->step_();
}

namespace {

struct WindowSearch {
    const char *caption;
    HWND found;
};

BOOL CALLBACK MatchCaption(HWND wnd, LPARAM lp) {
    WindowSearch *s = reinterpret_cast<WindowSearch *>(lp);
    // Hidden windows are passed over, and FALSE ends the enumeration at the first match.
    if (IsWindowVisible(wnd) && WindowText(wnd) == s->caption) {
        s->found = wnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// Looks through the calling thread's non-child windows and gives NULL when none matches, which
// lets a driver step wait for a dialog still to appear.
HWND FindThreadWindow(const char *caption) {
    WindowSearch s = {caption, NULL};
    EnumThreadWindows(GetCurrentThreadId(), MatchCaption, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

std::string SampleFolder() { return SampleRoot(); }

// A file that cannot be opened gives "", just like an empty one, so callers that need content
// check the size.
std::string ReadBytes(const std::string &path) {
    std::string bytes;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, NULL) && n > 0) bytes.append(buf, n);
    CloseHandle(h);
    return bytes;
}

// Replaces an existing file; a short write counts as failure.
bool WriteBytes(const std::string &path, const std::string &bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, NULL);
    CloseHandle(h);
    return ok && n == bytes.size();
}

namespace {

// Kept apart from the text so that a null path means cancel.
bool g_answers = false;
std::string g_answer;

BOOL AnsweringFileDialog(OPENFILENAMEA *ofn, int) {
    if (!g_answers) return FALSE;
    lstrcpynA(ofn->lpstrFile, g_answer.c_str(), ofn->nMaxFile);
    return TRUE;
}

}  // namespace

void AnswerFileDialogs(const char *path) {
    g_answers = path != nullptr;
    // The path is copied, so the caller's string need not outlive the call; the answer holds for
    // each dialog until it is changed or stopped.
    g_answer = path ? path : "";
    Seam_SetFileDialog(AnsweringFileDialog);
}

void StopAnsweringFileDialogs() {
    g_answers = false;
    Seam_SetFileDialog(nullptr);
}

void ForgetRecentFiles() {
    HKEY k;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vantor\\Tav\\", 0, KEY_SET_VALUE, &k) != ERROR_SUCCESS)
        return;
    for (int i = 1; i <= 8; i++) RegDeleteValueA(k, ("Recent" + std::to_string(i)).c_str());
    RegCloseKey(k);
}

bool FileExists(const std::string &path) {
    DWORD a = GetFileAttributesA(path.c_str());
    // A folder of that name does not count as a file.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WindowText(HWND wnd) {
    // Longer text is cut to 511 bytes.
    char text[512];
    GetWindowTextA(wnd, text, sizeof text);
    return text;
}

}  // namespace gui
