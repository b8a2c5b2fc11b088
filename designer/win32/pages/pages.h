// The editor pages of the main window: CHARA (face, hair, expression and
// their colours), DRESS and SAVE. Each is a child dialog of the main window
// created from its template; the pages are the live state of the design.
#ifndef FIG_PAGES_H
#define FIG_PAGES_H

#include <windows.h>

#include "compose/hls.h"
#include "model/character_model.h"
#include "wintypes.h"

#include <stdint.h>

// ---- chara_page.cpp

// The stored colour of a group. For 2006 (the dress, whose colour lives in
// the dress records) always the default colour; for an id the store does not
// hold, out is left unchanged.
void ColorStore_Get(HWND page, int32_t id, HlsColor *out);
// Stores the colour of a group; 2006 and ids not in the store change nothing.
void ColorStore_Set(HWND page, int32_t id, const HlsColor *color);

// The page's model, its choices brought up to date with the page's boxes;
// null before the page has started.
CharaModel *CharaPage_Model(HWND page);
// Applies a colour of a CHARA group (2002 eyebrows, 2003 eyes, 2004 mouth,
// 2005 hair, 2009 hair accessory) as the colour dialog changes it: stores it,
// recolours exactly the layers of that group and recomposes. 0 for an id
// that is not a CHARA colour.
int CharaPage_ApplyColor(HWND page, int32_t id, const HlsColor *color);

INT_PTR CALLBACK CharaPage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM lp);

// ---- dress_page.cpp, save_page.cpp

INT_PTR CALLBACK DressPage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK SavePage_Proc(HWND page, UINT msg, WPARAM wp, LPARAM lp);
// The export's output root R: the first host's picture folder when its radio
// button is checked, else the second's, else the text of the folder field.
void SavePage_GetOutputRoot(HWND page, char root[FIG_MAX_PATH]);

struct DressRecord;
struct AccessorySet;

// Dress tiles of the dress list: drawn for WM_DRAWITEM from the list's item
// state (0x1000 selected, 0x2000 focused); the output check box of a tile
// within its item rectangle.
void DressTile_Draw(uint32_t state, const DressRecord *dress, HDC dc, const RECT *item);
RECT DressTile_CheckRect(const RECT *item);
// The accessories on the page now, in depth-list order; null when memory
// runs out.
AccessorySet *AccessorySet_FromPage(HWND page);
// Replaces the accessories on the page by those of the set.
void AccessorySet_ToPage(HWND page, const AccessorySet *set);
// Creates one accessory layer for the record in the lowest free slot, fills
// the slot from the record and queues its pictures (no load is started);
// the layer is not yet in the paint order. Null when all 32 slots are in use.
struct LayerNode *AccessoryLayer_New(HWND page, const struct AccessoryRecord *record);
// Queues the selected dress's body and dress pictures and starts a load.
void DressPage_ShowDress(HWND page, const DressRecord *dress);
// The number of dresses whose output mark is exactly 1.
int DressList_CountMarked(HWND page);
// The index of the dress whose accessories are on the page, -1 for none;
// set to -1 before a design refills the dress list.
int32_t DressPage_ShownDress(void);
void DressPage_SetShownDress(int32_t index);

// The colour dialog's changes for the DRESS page: the colour of the dress
// selected in its dress list, and of accessory slot `slot`.
void DressPage_SetDressColor(HWND page, const HlsColor *color);
void DressPage_SetAccessoryColor(HWND page, int slot, const HlsColor *color);
// Applies a colour of the dress (2006) or an accessory layer (2100..2131) as
// the colour dialog changes it: stores it in the selected dress or the slot,
// recolours exactly that colour's layers and recomposes. 0 for any other id.
int DressPage_ApplyColor(HWND page, int32_t id, const HlsColor *color);

// After every load: the accessory colour button follows whether the
// selected accessory's tinted picture is now loaded.
void DressPage_LoadEnded(HWND page);
// Puts on the model what the preview wears: the selected dress's kind and
// colour and the accessories on the page with their colours, positions and
// depths; no dress when none is selected.
void DressPage_WearShown(HWND page, CharaModel *model);

// ---- dress_dialogs.cpp

// 1 when a dress of the DRESS page's dress list other than skip (may be
// null) has the folder name, ignoring ASCII case.
int Dress_FolderInUse(const char *folder, const DressRecord *skip);
// Run "ADD" and "PROP" modally over the record: IDOK (1) when the record was
// changed, IDCANCEL (2) when it was left as it was. The command id of the
// DRESS page's button is kept by the dialog, not used.
int AddDress_Run(int commandId, DressRecord *record, HWND owner);
int DressProps_Run(int commandId, DressRecord *record, HWND owner);

#endif
