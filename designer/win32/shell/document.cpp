// The document layer of the main window: the default folder, the document
// path, the untitled flag and the window title, and the document commands.
#include "win32/shell/shell.h"

#include "win32/pages/pages.h"

#include "model/design_file.h"
#include "model/design_history.h"
#include "resource.h"

#include "dirkit.h"
#include "dynarray.h"

#include <stdio.h>
#include <string.h>

namespace {

const char kNewDesignName[] = "新規ｷｬﾗｸﾀｰ.tav";
const char kTitleFormat[] = "%s - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ";
const char kTitleModifiedFormat[] = "%s* - TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ";
const char kAppCaption[] = "TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾅｰ";
const char kSaveChangesFormat[] = "%s への変更を保存しますか？";
const char kFilter[] = "TAV ｷｬﾗｸﾀﾃﾞｻﾞｲﾝﾃﾞｰﾀ(*.tav)\0*.tav\0";
const char kOpenTitle[] = "ﾌｧｲﾙを開く";
const char kOpenFailed[] = "ﾌｧｲﾙが開けません。";
const char kSaveAsTitle[] = "名前を付けて保存";
const char kSaveFailedFormat[] = "ﾌｧｲﾙを保存できません。\n%s";
const char kChangedElsewhereFormat[] =
    "%s\n\nこのファイルは、開いた後か前回保存した後に、ほかで変更されています。\n上書きしますか？";

char g_defaultFolder[FIG_MAX_PATH];
char g_documentPath[FIG_MAX_PATH];
int g_untitled = 1;
int g_titleState = 1;  // so that the first title rewrite always happens
int g_modified = 0;    // the pages hold edits that no file has
// The design-file bytes of the design as it was last put on the pages or
// saved; the pages differ from it exactly when the design is modified.
std::string g_cleanBytes;
// The document's file as this designer last read or wrote it.
DesignStamp g_fileStamp;

void RememberClean(void) {
    Design_PagesBytes(g_app.savePage, &g_cleanBytes);
    Document_SetModified(0);
    g_fileStamp = Design_FileStamp(g_documentPath);
}

// The undo history of the design on the pages; a new or opened design
// starts it afresh, a save keeps it.
DesignHistory g_history;

void StartDesign(void) {
    RememberClean();
    DesignHistory_Reset(&g_history, g_cleanBytes);
}

// The user is still editing the name while its field has the focus; the
// whole edit becomes one step when the focus leaves it (or before an undo).
int NameBeingEdited(void) {
    HWND focus = GetFocus();
    return focus && g_app.charaPage && focus == GetDlgItem(g_app.charaPage, IDC_CHARA_NAME);
}

// Sets the modified mark from the pages and, when allowed, records the
// design as a step of the history.
void Observe(bool recordNow) {
    if (!g_app.charaPage || g_cleanBytes.empty() || g_app.exportRunning || Design_IsApplying()) return;
    std::string now;
    if (!Design_PagesBytes(g_app.savePage, &now)) return;
    Document_SetModified(now != g_cleanBytes);
    // A drag (mouse capture) is one step when it ends.
    if (recordNow || (!NameBeingEdited() && !GetCapture())) DesignHistory_Record(&g_history, now);
}

// Puts a state of the history on the pages.
int ApplyState(const std::string &state) {
    char folder[FIG_MAX_PATH], path[FIG_MAX_PATH];
    DWORD n = GetTempPathA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder || !GetTempFileNameA(folder, "fig", 0, path)) return 0;
    uint8_t header[DESIGN_HEADER_SIZE];
    DesignHeader_Init(header);
    std::string file = std::string(reinterpret_cast<const char *>(header), sizeof header) + state;
    int ok = 0;
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, NULL);
    if (h != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        ok = WriteFile(h, file.data(), static_cast<DWORD>(file.size()), &written, NULL) &&
             written == file.size();
        CloseHandle(h);
    }
    ok = ok && Design_Load(g_app.savePage, path);
    DeleteFileA(path);
    return ok;
}

void StepHistory(int (*step)(DesignHistory *, std::string *)) {
    Observe(true);
    std::string state;
    if (!step(&g_history, &state)) return;
    if (!ApplyState(state)) return;
    // What the pages give back is the state from now on, so that the loads
    // it starts do not count as an edit that would drop the redo steps.
    std::string now;
    if (Design_PagesBytes(g_app.savePage, &now)) g_history.current = now;
    Document_SetModified(g_history.current != g_cleanBytes);
}

// Sets the title state to modified and rewrites the title as not modified.
void Title_Force(void) {
    g_titleState = 1;
    Title_Set(0);
}

// The file-name part of the document path without its extension.
void DocumentName(char *name, size_t size) {
    snprintf(name, size, "%s", FilePath_GetName(g_documentPath));
    char *lastDot = Text_LastDot(name);
    if (lastDot) *lastDot = '\0';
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
    DocumentName(name, sizeof name);
    g_titleState = modified;
    char title[FIG_MAX_PATH + 64];
    snprintf(title, sizeof title, modified ? kTitleModifiedFormat : kTitleFormat, name);
    if (g_app.mainWnd) SetWindowTextA(g_app.mainWnd, title);
}

void Document_SetModified(int modified) {
    g_modified = modified ? 1 : 0;
    Title_Set(g_modified);
}

int Document_IsModified(void) { return g_modified; }

void Document_Start(void) {
    g_cleanBytes.clear();
    DesignHistory_Reset(&g_history, "");
    Document_SetModified(0);
}

void Document_Refresh(void) { Observe(false); }

void Document_Undo(HWND) { StepHistory(DesignHistory_Undo); }
void Document_Redo(HWND) { StepHistory(DesignHistory_Redo); }
int Document_CanUndo(void) { return DesignHistory_CanUndo(&g_history); }
int Document_CanRedo(void) { return DesignHistory_CanRedo(&g_history); }

int Document_ConfirmDiscard(HWND mainWnd) {
    Document_Refresh();
    if (!g_modified) return 1;
    char name[FIG_MAX_PATH];
    DocumentName(name, sizeof name);
    char text[FIG_MAX_PATH + 64];
    snprintf(text, sizeof text, kSaveChangesFormat, name);
    switch (App_MessageBox(mainWnd, text, kAppCaption, MB_ICONQUESTION | MB_YESNOCANCEL)) {
        case IDYES: return Document_Save(mainWnd);
        case IDNO: return 1;
        default: return 0;  // Cancel, or the box closed without an answer
    }
}

void Document_New(HWND mainWnd) {
    if (!Document_ConfirmDiscard(mainWnd)) return;
    Document_ResetPath();
    g_untitled = 1;
    Design_New(mainWnd);
    StartDesign();
}

namespace {

// Keeps the working folder of the moment and puts it back when it goes out
// of scope: the data folders are relative paths, and a file dialog may move
// the working folder whatever its flags say.
class WorkingFolder {
  public:
    WorkingFolder() {
        if (!GetCurrentDirectoryA(sizeof folder_, folder_)) folder_[0] = '\0';
    }
    ~WorkingFolder() { Restore(); }
    void Restore() const {
        if (folder_[0]) SetCurrentDirectoryA(folder_);
    }

  private:
    char folder_[FIG_MAX_PATH];
};

}  // namespace

void Document_Open(HWND mainWnd) {
    if (!Document_ConfirmDiscard(mainWnd)) return;
    WorkingFolder working;
    char path[FIG_MAX_PATH] = "", start[FIG_MAX_PATH];
    Recent_DialogFolder(g_defaultFolder, start);
    if (!FileDlg_Open(mainWnd, path, sizeof path, start, kFilter, nullptr, kOpenTitle)) return;
    working.Restore();
    FilePath_CopyFolder(path, g_defaultFolder);
    if (!Design_Load(g_app.savePage, path)) {
        App_MessageBox(mainWnd, kOpenFailed, kOpenTitle, MB_ICONERROR | MB_OK);
        return;
    }
    g_untitled = 0;
    snprintf(g_documentPath, sizeof g_documentPath, "%s", path);
    Title_Force();
    StartDesign();
    Recent_Note(path);
}

int Document_OpenFile(HWND mainWnd, const char *path) {
    if (!Document_ConfirmDiscard(mainWnd)) return 0;
    char full[FIG_MAX_PATH];
    DWORD n = GetFullPathNameA(path, sizeof full, full, NULL);
    if (n == 0 || n >= sizeof full || !Design_Load(g_app.savePage, full)) {
        App_MessageBox(mainWnd, kOpenFailed, kOpenTitle, MB_ICONERROR | MB_OK);
        return 0;
    }
    FilePath_CopyFolder(full, g_defaultFolder);
    g_untitled = 0;
    snprintf(g_documentPath, sizeof g_documentPath, "%s", full);
    Title_Force();
    StartDesign();
    Recent_Note(full);
    return 1;
}

namespace {

// Writes the design to the document path; a failure is told to the user
// with the file's name and leaves the design modified.
int WriteDocument(HWND mainWnd) {
    SetCursor(LoadCursorA(NULL, IDC_WAIT));
    int written = Design_Save(g_app.savePage, g_documentPath);
    SetCursor(LoadCursorA(NULL, IDC_ARROW));
    if (!written) {
        char text[FIG_MAX_PATH + 64];
        snprintf(text, sizeof text, kSaveFailedFormat, g_documentPath);
        App_MessageBox(mainWnd, text, kAppCaption, MB_ICONERROR | MB_OK);
        Document_SetModified(1);
        return 0;
    }
    RememberClean();
    Recent_Note(g_documentPath);
    return 1;
}

}  // namespace

// The file another program (a second designer) has written since this one
// opened or saved it is not replaced without asking; the default answer
// keeps it.
static int MayOverwrite(HWND mainWnd) {
    if (!Design_ChangedSince(g_documentPath, &g_fileStamp)) return 1;
    char text[FIG_MAX_PATH + 256];
    snprintf(text, sizeof text, kChangedElsewhereFormat, g_documentPath);
    return App_MessageBox(mainWnd, text, kAppCaption, MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

int Document_Save(HWND mainWnd) {
    if (g_untitled) return Document_SaveAs(mainWnd);
    if (!MayOverwrite(mainWnd)) return 0;
    return WriteDocument(mainWnd);
}

int Document_SaveAs(HWND mainWnd) {
    WorkingFolder working;
    // The dialog starts in the folder of the name it proposes.
    char path[FIG_MAX_PATH], own[FIG_MAX_PATH];
    FilePath_CopyFolder(g_documentPath, own);
    Recent_DialogFolder(own, path);
    if (!FilePath_SetName(path, FilePath_GetName(g_documentPath)))
        snprintf(path, sizeof path, "%s", g_documentPath);
    if (!FileDlg_Save(mainWnd, path, sizeof path, nullptr, kFilter, 1, kSaveAsTitle)) return 0;
    working.Restore();
    FilePath_CopyFolder(path, g_defaultFolder);
    snprintf(g_documentPath, sizeof g_documentPath, "%s", path);
    g_untitled = 0;
    // The title names the new file whether or not it could be written; a
    // failed write shows it modified.
    Title_Force();
    return WriteDocument(mainWnd);
}
