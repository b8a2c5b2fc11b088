// The document layer of the main window: the default folder, the document
// path, the untitled flag and the window title, and the document commands.
#include "win32/shell/shell.h"

#include "win32/compose/preview_wnd.h"
#include "win32/pages/pages.h"

#include "model/design_document.h"
#include "model/design_file.h"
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
int g_saveFailed = 0;  // the last save of the design failed

// The design being edited.
DesignDoc g_doc;
// The document's file as this designer last read or wrote it.
DesignStamp g_fileStamp;

void NoteFile(void) { g_fileStamp = Design_FileStamp(g_documentPath); }

// The document changed: the pages and the preview show it, the title says
// whether it is modified.
void OnChanged(void *) {
    Pages_Show(&g_doc);
    Title_Set(Document_IsModified());
}

HWND FocusItem(HWND page, int id) { return page ? GetDlgItem(page, id) : NULL; }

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
    g_saveFailed = modified ? 1 : 0;
    Title_Set(Document_IsModified());
}

int Document_IsModified(void) { return g_saveFailed || DesignDoc_IsModified(&g_doc); }

void Document_Start(void) {
    DesignDoc_Clear(&g_doc);
    g_doc = DesignDoc();
    DesignDoc_SetListener(&g_doc, OnChanged, nullptr);
    g_app.doc = &g_doc;
    g_saveFailed = 0;
    Title_Set(0);
}

void Document_Refresh(void) {
    HWND focus = GetFocus();
    switch (DesignDoc_OpenKey(&g_doc)) {
        case DESIGN_STEP_NAME:
            if (focus != FocusItem(g_app.charaPage, IDC_CHARA_NAME)) DesignDoc_EndStep(&g_doc);
            break;
        case DESIGN_STEP_FOLDER:
            if (focus != FocusItem(g_app.savePage, IDC_SAVE_FOLDER)) DesignDoc_EndStep(&g_doc);
            break;
        case DESIGN_STEP_DRAG:
            if (!GetCapture()) DesignDoc_EndStep(&g_doc);
            break;
    }
    Title_Set(Document_IsModified());
}

namespace {

// Undo and redo keep the view: the preview's scroll is noted first and
// stays as it is.
void StepHistory(int (*step)(DesignDoc *)) {
    HWND preview = Main_Preview();
    DesignDoc_SetScroll(&g_doc, GetScrollPos(preview, SB_HORZ), GetScrollPos(preview, SB_VERT));
    step(&g_doc);
}

}  // namespace

void Document_Undo(HWND) { StepHistory(DesignDoc_Undo); }
void Document_Redo(HWND) { StepHistory(DesignDoc_Redo); }
int Document_CanUndo(void) { return DesignDoc_CanUndo(&g_doc); }
int Document_CanRedo(void) { return DesignDoc_CanRedo(&g_doc); }

int Document_ConfirmDiscard(HWND mainWnd) {
    Document_Refresh();
    if (!Document_IsModified()) return 1;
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
    g_saveFailed = 0;
    DesignDoc_New(&g_doc, g_defaultFolder);
    NoteFile();
    Title_Force();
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

namespace {

// Reads the design into the document; a file that cannot be read leaves
// the document as it was and is noted in the debug output.
int OpenDesign(const char *path) {
    DesignError error = {0, nullptr};
    if (DesignDoc_Open(&g_doc, path, &error)) {
        g_saveFailed = 0;
        return 1;
    }
    Debug_Printf("open %s: %s at byte %ld\n", path, error.what ? error.what : "?",
                 static_cast<long>(error.offset));
    return 0;
}

}  // namespace

void Document_Open(HWND mainWnd) {
    if (!Document_ConfirmDiscard(mainWnd)) return;
    WorkingFolder working;
    char path[FIG_MAX_PATH] = "", start[FIG_MAX_PATH];
    Recent_DialogFolder(g_defaultFolder, start);
    if (!FileDlg_Open(mainWnd, path, sizeof path, start, kFilter, nullptr, kOpenTitle)) return;
    working.Restore();
    FilePath_CopyFolder(path, g_defaultFolder);
    if (!OpenDesign(path)) {
        App_MessageBox(mainWnd, kOpenFailed, kOpenTitle, MB_ICONERROR | MB_OK);
        return;
    }
    g_untitled = 0;
    snprintf(g_documentPath, sizeof g_documentPath, "%s", path);
    NoteFile();
    Title_Force();
    Recent_Note(path);
}

int Document_OpenFile(HWND mainWnd, const char *path) {
    if (!Document_ConfirmDiscard(mainWnd)) return 0;
    char full[FIG_MAX_PATH];
    DWORD n = GetFullPathNameA(path, sizeof full, full, NULL);
    if (n == 0 || n >= sizeof full || !OpenDesign(full)) {
        App_MessageBox(mainWnd, kOpenFailed, kOpenTitle, MB_ICONERROR | MB_OK);
        return 0;
    }
    FilePath_CopyFolder(full, g_defaultFolder);
    g_untitled = 0;
    snprintf(g_documentPath, sizeof g_documentPath, "%s", full);
    NoteFile();
    Title_Force();
    Recent_Note(full);
    return 1;
}

namespace {

// Writes the design to the document path; a failure is told to the user
// with the file's name and leaves the design modified.
int WriteDocument(HWND mainWnd) {
    SetCursor(LoadCursorA(NULL, IDC_WAIT));
    int written = DesignDoc_Save(&g_doc, g_documentPath);
    SetCursor(LoadCursorA(NULL, IDC_ARROW));
    if (!written) {
        char text[FIG_MAX_PATH + 64];
        snprintf(text, sizeof text, kSaveFailedFormat, g_documentPath);
        App_MessageBox(mainWnd, text, kAppCaption, MB_ICONERROR | MB_OK);
        Document_SetModified(1);
        return 0;
    }
    Document_SetModified(0);
    NoteFile();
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
