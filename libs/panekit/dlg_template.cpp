// In-memory dialog templates: a DLGTEMPLATE header, its menu, class, caption
// and font, then one DLGITEMTEMPLATE per item, each DWORD-aligned.
#include "internal.h"

#include <string.h>

DlgTemplate::DlgTemplate(DWORD style, short cx, short cy, const wchar_t *caption, const wchar_t *font,
                         WORD pointSize) {
    DLGTEMPLATE header;
    memset(&header, 0, sizeof header);
    header.style = style | DS_SETFONT;
    header.cx = cx;
    header.cy = cy;
    words_.resize(sizeof header / sizeof(WORD));
    memcpy(words_.data(), &header, sizeof header);
    Word(0);  // no menu
    Word(0);  // the predefined dialog class
    Text(caption);
    Word(pointSize);
    Text(font);
}

void DlgTemplate::AddItem(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
                          const wchar_t *className, const wchar_t *text) {
    Align(2);
    DLGITEMTEMPLATE item;
    memset(&item, 0, sizeof item);
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    size_t at = words_.size();
    words_.resize(at + sizeof item / sizeof(WORD));
    memcpy(&words_[at], &item, sizeof item);
    if (classAtom) {
        Word(0xFFFF);
        Word(classAtom);
    } else {
        Text(className);
    }
    Text(text ? text : L"");
    Word(0);  // no creation data

    DLGTEMPLATE *header = reinterpret_cast<DLGTEMPLATE *>(words_.data());
    header->cdit++;
}

const DLGTEMPLATE *DlgTemplate::Get() const { return reinterpret_cast<const DLGTEMPLATE *>(words_.data()); }

// Pads with zero words until the size is a multiple of `to` words; the
// vector's storage itself is suitably aligned for the header.
void DlgTemplate::Align(size_t to) {
    while (words_.size() % to) words_.push_back(0);
}

void DlgTemplate::Word(WORD w) { words_.push_back(w); }

void DlgTemplate::Text(const wchar_t *text) {
    for (; *text; text++) words_.push_back(static_cast<WORD>(*text));
    words_.push_back(0);
}
