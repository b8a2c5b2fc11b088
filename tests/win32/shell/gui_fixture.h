// Shared by the GUI tests: a temporary working folder holding a copy of the
// generated sample data, the main window started as App_Main starts it
// (without its endless loop), a message pump that runs until every load has
// ended, a recorder of the main window's notifications and of the message
// boxes the designer shows, and helpers that act as a user would.
#ifndef FIG_TESTS_GUI_FIXTURE_H
#define FIG_TESTS_GUI_FIXTURE_H

#include <windows.h>

#include "win32/compose/preview_wnd.h"
#include "win32/shell/shell.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gui {

struct Notification {
    int id;
    int code;
    BOOL mainEnabledAfter;  // the main window's state once it was handled
};

struct MessageBoxCall {
    std::string text;
    std::string caption;
    UINT type;
};

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    // Called in the working folder with the copied data, before the main
    // window is created: a test may spoil the data here.
    virtual void PrepareData() {}
    // Whether SetUp waits until the first load has ended; without parts the
    // pages may leave a request queued that no load takes.
    virtual bool WaitsForFirstLoad() const { return true; }
    void TearDown() override;

    // Runs messages until no load is queued or running and the main window
    // is enabled again; false on timeout.
    bool PumpUntilIdle(DWORD timeoutMs = 30000);
    // Runs messages for a while (for posted messages).
    void PumpFor(DWORD ms);

    HWND Main() const { return main_; }
    HWND Preview() const { return GetDlgItem(main_, IDC_PREVIEW); }
    PreviewData *Data() const { return Preview_GetData(Preview()); }
    HWND Chara() const { return g_app.charaPage; }

    // A user's choice in a drop-down list of a page: the selection, then the
    // notification the list sends its parent. Fails when the list is
    // disabled or invisible.
    void Choose(HWND page, int comboId, int index);
    // A user's click on a button or check box (BM_CLICK) of a window;
    // fails when it is disabled.
    void Click(HWND parent, int id);
    // Sends the main window a menu or accelerator command.
    void Command(int id);
    // A key pressed while `target` has the focus, with Ctrl and Shift held
    // as given: the key message and the messages it leads to go through the
    // program's own message loop step (App_PreTranslate with the "MAIN"
    // accelerators, then dispatch).
    void PressKey(HWND target, UINT vk, bool ctrl = false, bool shift = false);
    // Ctrl + key as a user presses it while `target` has the focus.
    void CtrlKey(HWND target, unsigned vk) { PressKey(target, vk, true); }
    // One message through the program's loop step.
    void LoopStep(MSG *msg);
    // Closes the main window and starts the program again in a new working
    // folder, keeping the recent designs of the registry.
    void Restart();

    // Notifications the main window received from its items since the last
    // call of ClearNotifications.
    std::vector<Notification> notifications;
    // The codes of the tab control's WM_NOTIFY messages to the main window,
    // in order, since the last call of ClearNotifications.
    std::vector<UINT> tabNotifications;
    void ClearNotifications() {
        notifications.clear();
        tabNotifications.clear();
    }
    int CountNotifications(int id, int code) const;

    // Message boxes the designer showed, and what the next ones answer.
    static std::vector<MessageBoxCall> messageBoxes;
    static int messageBoxAnswer;

    bool quitPosted = false;
    std::string workFolder;
    // Set by a test that restarts the window (TearDown, then SetUp) and
    // expects the recent designs of the first run to be there still.
    bool keepRecentFiles = false;

  private:
    static LRESULT CALLBACK RecordingProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    static int RecordingMessageBox(HWND owner, const char *text, const char *caption, UINT type);
    static MainWindowTest *current_;
    WNDPROC original_ = nullptr;
    HWND main_ = nullptr;
    std::string oldFolder_;
};

// Runs `step` on the UI thread every `periodMs` while something modal (a
// dialog's own loop) runs; step returns true when it is done.
class ModalDriver {
  public:
    ModalDriver(std::function<bool()> step, UINT periodMs = 50);
    ~ModalDriver();
    bool Done() const { return done_; }

  private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    static ModalDriver *current_;
    std::function<bool()> step_;
    UINT_PTR timer_;
    bool done_ = false;
};

// The first visible top-level window of this thread with that caption.
HWND FindThreadWindow(const char *caption);

// The folder that holds the generated "data" and the demo design "demo.tav".
std::string SampleFolder();

// Whole-file helpers.
std::string ReadBytes(const std::string &path);
bool WriteBytes(const std::string &path, const std::string &bytes);

// Every file dialog the designer opens from now on answers with the path
// (null: the user cancels), until StopAnsweringFileDialogs.
void AnswerFileDialogs(const char *path);
void StopAnsweringFileDialogs();

bool FileExists(const std::string &path);
// Deletes the recent designs ("Recent1" .. "Recent8") from the registry.
void ForgetRecentFiles();
std::string WindowText(HWND wnd);

}  // namespace gui

#endif
