// The folder chooser, answered by a helper thread that finds the dialog by
// its caption and presses OK or Cancel as a user would.
#include <windows.h>
#include <commctrl.h>

#include "dirkit.h"
#include "libs/folder_chooser_view.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <string>

namespace {

const char kCaption[] = "dirkit chooser test";

struct Answer {
    UINT button;
    std::string selectName;  // wait until the tree shows this folder selected
    bool found = false;
};

DWORD WINAPI AnswerChooser(void *param) {
    Answer *answer = (Answer *)param;
    for (int tries = 0; tries < 300; tries++) {  // 15 s
        Sleep(50);
        HWND dialog = FindWindowA("#32770", kCaption);
        if (dialog && IsWindowVisible(dialog)) {
            // The tree fills and selects the start folder as it goes.
            for (int wait = 0; wait < 100 && lstrcmpiA(FolderChooser_Selection(dialog).c_str(),
                                                       answer->selectName.c_str()) != 0;
                 wait++)
                Sleep(50);
            answer->found = true;
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(answer->button, BN_CLICKED), 0);
            return 0;
        }
    }
    fprintf(stderr, "the folder chooser never appeared\n");
    ExitProcess(3);
}

// Opens the chooser on the buffer and presses the button once the tree
// shows selectName (by default the buffer's last name) selected, or after
// five seconds.
int RunChooser(char *buffer, UINT button, bool *found, const char *selectName = nullptr) {
    Answer answer;
    answer.button = button;
    answer.selectName = selectName ? selectName : FilePath_GetName(buffer);
    HANDLE thread = CreateThread(NULL, 0, AnswerChooser, &answer, 0, NULL);
    int chosen = FileSys_GetFolderName(NULL, buffer, FIG_MAX_PATH, kCaption, "Choose the output folder");
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    *found = answer.found;
    return chosen;
}

// A folder that has existed long before the test: the chooser refreshes its
// tree when the shell reports a new folder, and may then lose the selection.
std::string StartFolder() {
    char path[MAX_PATH];
    GetWindowsDirectoryA(path, sizeof path);
    return path;
}

TEST(FolderChooser, OkReturnsTheStartFolder) {
    std::string start = StartFolder();
    char buffer[FIG_MAX_PATH];
    strcpy(buffer, start.c_str());
    bool found = false;
    EXPECT_EQ(RunChooser(buffer, IDOK, &found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(lstrcmpiA(buffer, start.c_str()), 0) << buffer;
}

TEST(FolderChooser, CancelLeavesTheBufferAlone) {
    std::string start = StartFolder();
    char buffer[FIG_MAX_PATH];
    strcpy(buffer, start.c_str());
    bool found = false;
    EXPECT_EQ(RunChooser(buffer, IDCANCEL, &found), 0);
    EXPECT_TRUE(found);
    EXPECT_STREQ(buffer, start.c_str());
}

// A folder made just before the chooser opens, and one below it that is
// not made yet: OK without touching the tree gives the folder itself, or
// the nearest folder above that exists.
TEST(FolderChooser, OpensAtAFreshFolderOrTheNearestOneAboveIt) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    char fresh[MAX_PATH];
    snprintf(fresh, sizeof fresh, "%sdirkit-chooser-%lu-%lu", temp, GetCurrentProcessId(), GetTickCount());
    ASSERT_TRUE(CreateDirectoryA(fresh, NULL));
    const std::string folder = std::string(fresh) + "\\out";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL));
    const struct {
        std::string start;
    } cases[] = {{folder}, {folder + "\\"}, {folder + "\\not\\made\\yet"}};
    for (const auto &c : cases) {
        char buffer[FIG_MAX_PATH];
        strcpy(buffer, c.start.c_str());
        bool found = false;
        EXPECT_EQ(RunChooser(buffer, IDOK, &found, "out"), 1) << c.start;
        EXPECT_TRUE(found);
        EXPECT_EQ(lstrcmpiA(buffer, folder.c_str()), 0) << c.start << " gave " << buffer;
    }
    RemoveDirectoryA(folder.c_str());
    RemoveDirectoryA(fresh);
}

}  // namespace
