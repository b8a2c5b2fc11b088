// The folder chooser, answered by a helper thread that finds the dialog by
// its caption and presses OK or Cancel as a user would.
#include <windows.h>

#include "dirkit.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <string>

namespace {

const char kCaption[] = "dirkit chooser test";

struct Answer {
    UINT button;
    bool found = false;
};

DWORD WINAPI AnswerChooser(void *param)
{
    Answer *answer = (Answer *)param;
    for (int tries = 0; tries < 300; tries++) {  // 15 s
        Sleep(50);
        HWND dialog = FindWindowA("#32770", kCaption);
        if (dialog && IsWindowVisible(dialog)) {
            Sleep(300);  // let the start selection settle
            answer->found = true;
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(answer->button, BN_CLICKED), 0);
            return 0;
        }
    }
    fprintf(stderr, "the folder chooser never appeared\n");
    ExitProcess(3);
}

int RunChooser(char *buffer, UINT button, bool *found)
{
    Answer answer;
    answer.button = button;
    HANDLE thread = CreateThread(NULL, 0, AnswerChooser, &answer, 0, NULL);
    int chosen = FileSys_GetFolderName(NULL, buffer, FIG_MAX_PATH, kCaption, "Choose the output folder");
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    *found = answer.found;
    return chosen;
}

std::string TempFolder()
{
    char path[MAX_PATH];
    GetTempPathA(sizeof path, path);
    std::string folder = std::string(path) + "dirkit_chooser_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), NULL);
    return folder;
}

TEST(FolderChooser, OkReturnsTheStartFolder)
{
    std::string start = TempFolder();
    char buffer[FIG_MAX_PATH];
    strcpy(buffer, start.c_str());
    bool found = false;
    EXPECT_EQ(RunChooser(buffer, IDOK, &found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(lstrcmpiA(buffer, start.c_str()), 0) << buffer;
    RemoveDirectoryA(start.c_str());
}

TEST(FolderChooser, CancelLeavesTheBufferAlone)
{
    std::string start = TempFolder();
    char buffer[FIG_MAX_PATH];
    strcpy(buffer, start.c_str());
    bool found = false;
    EXPECT_EQ(RunChooser(buffer, IDCANCEL, &found), 0);
    EXPECT_TRUE(found);
    EXPECT_STREQ(buffer, start.c_str());
    RemoveDirectoryA(start.c_str());
}

}  // namespace
