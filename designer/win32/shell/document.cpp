// The document layer of the main window: the default folder, the document
// path, the untitled flag and the window title, and the document commands.
#include "win32/shell/shell.h"

#include "win32/pages/pages.h"

#include "dirkit.h"
#include "dynarray.h"

#include <stdio.h>
#include <string.h>

namespace {

const char kNewDesignName[] = "新規ｷｬﾗｸﾀｰ.tav";
const char kTitleFormat[] = "%s - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ";
const char kTitleModifiedFormat[] = "%s* - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ";

char g_defaultFolder[FIG_MAX_PATH];
char g_documentPath[FIG_MAX_PATH];
int g_untitled = 1;
int g_titleState = 1;  // so that the first title rewrite always happens

// Sets the title state to modified and rewrites the title as not modified.
void Title_Force(void) {
    g_titleState = 1;
    Title_Set(0);
}

}  // namespace

void Document_SetDefaultFolder(const char *folder) {
    snprintf(g_defaultFolder, sizeof g_defaultFolder, "%s", folder ? folder : "");
}

const char *Document_DefaultFolder(void) { return g_defaultFolder; }

const char *Document_Path(void) { return g_documentPath; }

int Document_IsUntitled(void) { return g_untitled; }

void Document_ResetPath(void) {
    strcpy(g_documentPath, g_defaultFolder);
    if (!FilePath_SetName(g_documentPath, kNewDesignName))
        snprintf(g_documentPath, sizeof g_documentPath, "%s", kNewDesignName);
    Title_Force();
}

void Title_Set(int modified) {
    if (modified == g_titleState) return;
    char name[FIG_MAX_PATH];
    snprintf(name, sizeof name, "%s", FilePath_GetName(g_documentPath));
    char *lastDot = Text_LastDot(name);
    if (lastDot) *lastDot = '\0';
    g_titleState = modified;
    char title[FIG_MAX_PATH + 64];
    snprintf(title, sizeof title, modified ? kTitleModifiedFormat : kTitleFormat, name);
    if (g_app.mainWnd) SetWindowTextA(g_app.mainWnd, title);
}

void Document_New(HWND) {
    Document_ResetPath();
    g_untitled = 1;
    CharaPage_ApplyNewDesign(g_app.charaPage);
    DressPage_ApplyNewDesign(g_app.dressPage);
}

// Reading and writing design files is not built yet; the commands are
// dispatched here so the menu and the accelerators already reach them.
void Document_Open(HWND) { Debug_Printf("open: design files cannot be read yet\n"); }

void Document_Save(HWND) { Debug_Printf("save: design files cannot be written yet\n"); }

void Document_SaveAs(HWND) { Debug_Printf("save as: design files cannot be written yet\n"); }
