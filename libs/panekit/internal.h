// Shared between panekit's files; not part of its interface.
#ifndef PANEKIT_INTERNAL_H
#define PANEKIT_INTERNAL_H

#include <windows.h>

#include <vector>

// The module handle given to Control_Init; templates built in memory are
// run with it.
extern HINSTANCE g_panekitInstance;

void TileView_Register(HINSTANCE instance);

// Builds a DLGTEMPLATE with its items in memory, so the library carries its
// dialogs without a resource script of its own. Texts are UTF-16.
class DlgTemplate {
  public:
    DlgTemplate(DWORD style, short cx, short cy, const wchar_t *caption, const wchar_t *font, WORD pointSize);
    // Class is one of the predefined atoms (0x0080 button, 0x0081 edit,
    // 0x0082 static) when classAtom is non-zero, else className.
    void AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
                 const wchar_t *className, const wchar_t *text);
    const DLGTEMPLATE *Get() const;

  private:
    void Align(size_t to);
    void Word(WORD w);
    void Text(const wchar_t *text);
    std::vector<WORD> words_;
};

#endif
