// The editor pages of the main window: CHARA (face, hair, expression and
// their colours), DRESS and SAVE. Each is a child dialog of the main window
// created from its template. The pages hold nothing of the design: they
// draw the design document (g_app.doc, model/design_document.h) and turn
// each user action into one of its edit functions; the document tells the
// shell, which has them draw it again (Pages_Show).
#ifndef FIG_PAGES_H
#define FIG_PAGES_H

#include <windows.h>

#include "hls_color.h"
#include "model/character_model.h"
#include "wintypes.h"

#include <stdint.h>

struct DesignDoc;
struct DressRecord;

// ---- design_view.cpp

// Draws the document: the three pages' controls, and the preview, which
// follows the document's model (CharaModel_Follow) so that only what
// changed is loaded again.
void Pages_Show(const DesignDoc *doc);
// 1 while Pages_Show runs: the notifications its controls send then are no
// user's edits.
int Pages_IsDrawing(void);
// The preview of a new main window shows the bare character.
void Pages_ForgetDrawn(void);
// A text field of the design (the name, the output folder): each change
// (EN_CHANGE) goes into the document through `set`, and the whole edit of
// the field is one undo step under `key`, ended when the field loses the
// focus (EN_KILLFOCUS).
void Pages_FieldEdited(HWND field, int code, int key, int (*set)(DesignDoc *, const char *));
// A colour dialog over an id of the document (CharaModel_IsColorId),
// opened by a page's colour button: the changes the main window applies
// while it is open and, when it is cancelled, the colour from before it, are
// one undo step. Returns ColorDlg_Open's result.
int Pages_RunColorDialog(HWND page, int32_t colorId);

// ---- chara_page.cpp

// The stored colour of a CHARA group from the document; for 2006 (the
// dress, whose colour lives in the dress records) always the default
// colour; for an id the store does not hold, out is left unchanged.
void ColorStore_Get(HWND page, int32_t id, HlsColor *out);
// Stores a CHARA colour in the document (an edit); 2006 and ids that are no
// CHARA colour change nothing.
void ColorStore_Set(HWND page, int32_t id, const HlsColor *color);
// The page's model of the character as the document has it (no dress);
// null before the page has started. The colour store list box points into
// it.
CharaModel *CharaPage_Model(HWND page);
// Puts the document's CHARA choices, checks and name on the page.
void CharaPage_Show(HWND page, const DesignDoc *doc);

INT_PTR CALLBACK CharaPage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM lp);

// ---- dress_page.cpp, save_page.cpp

INT_PTR CALLBACK DressPage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK SavePage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM lp);
// The export's output root R: the first host's picture folder when the
// document's target is it, else the second's, else the document's folder.
void SavePage_GetOutputRoot(HWND page, char root[FIG_MAX_PATH]);
// Puts the document's output folder, its radio choice and the output
// button's state on the page.
void SavePage_Show(HWND page, const DesignDoc *doc);

// Dress tiles of the dress list: drawn for WM_DRAWITEM from the list's item
// state (TILEVIEW_STATE_*); the output check box of a tile within its item
// rectangle.
void DressTile_Draw(uint32_t state, const DressRecord *dress, HDC dc, const RECT *item);
RECT DressTile_CheckRect(const RECT *item);
// Puts the document's dresses on the dress list (item data: the records),
// the shown dress selected, its kind, and the depth list over the preview's
// paint order with the document's selected row, and the buttons that go
// with them.
void DressPage_Show(HWND page, const DesignDoc *doc);
// After every load: the dress and accessory colour buttons follow whether
// the pictures their colours would tint are now loaded.
void DressPage_LoadEnded(HWND page);
// Puts on the model what the preview wears: the shown dress's kind and
// colour and its accessories with their colours, positions and depths.
void DressPage_WearShown(HWND page, CharaModel *model);

// ---- dress_dialogs.cpp

// Run "ADD" and "PROP" modally over a record that is not the document's
// (a draft, a copy): IDOK (1) when the record was changed, IDCANCEL (2)
// when it was left as it was. The folder name may not be one of the
// document's other dresses' (for PROP, dress `index` is the one edited).
// The command id of the DRESS page's button is kept by the dialog, not used.
int AddDress_Run(int commandId, DressRecord *record, HWND owner);
int DressProps_Run(int commandId, DressRecord *record, int32_t index, HWND owner);

#endif
