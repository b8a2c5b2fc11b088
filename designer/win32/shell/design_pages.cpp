// The design on the pages: a new design, a design file read onto the pages
// and the pages' design written to a file.
#include "win32/shell/shell.h"

#include "win32/pages/pages.h"

#include "dynarray.h"

int Design_New(HWND) {
    CharaPage_ApplyNewDesign(g_app.charaPage);
    return 1;
}

// Design files cannot be read or written yet: every open is refused and
// every save reported as failed, so that no user believes a design was kept.
int Design_Load(HWND, const char *path) {
    Debug_Printf("open %s: design files cannot be read yet\n", path);
    return 0;
}

int Design_Save(HWND, const char *path) {
    Debug_Printf("save %s: design files cannot be written yet\n", path);
    return 0;
}
