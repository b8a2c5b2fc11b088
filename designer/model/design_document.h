// The design document: the one live state of the design being edited. It
// holds the character record with its dresses and their accessory sets,
// the choices the design file does not hold (which host product's folder
// the SAVE page's radio buttons name, the hair-accessory colour), which
// dress is shown, and the view the user works in (design_history.h).
//
// Every edit the pages offer is one function here; the pages draw the
// document and call these, the design file is read into it and written from
// it, and the export reads its dresses. What is selected is what is shown:
// the dress list's selection is the shown dress, whose accessories the
// depth list shows and whose pictures the preview shows, and every dress
// and accessory edit works on it.
//
// Undo and redo live in memory: each step is a snapshot (the record's bytes,
// the choices outside the file and the view), and undoing puts the record
// of an earlier snapshot back into the document without touching the disk.
// They keep the page, the shown dress, the selected depth row, the zoom and
// the scroll, unless the step itself added or removed a dress (then the
// dress shown around the step comes back) or an accessory of the shown
// dress (then the depth row selected around the step comes back).
//
// An edit is one step, except that the edits after DesignDoc_Continue with
// the same key (typing the name or the output folder, a drag, one colour
// dialog) are one step until DesignDoc_EndStep or an edit under another
// key, and that everything between DesignDoc_BeginGroup and
// DesignDoc_EndGroup is one step. A step whose design did not change is no
// step.
#ifndef FIG_MODEL_DESIGN_DOCUMENT_H
#define FIG_MODEL_DESIGN_DOCUMENT_H

#include "hls_color.h"
#include "model/character.h"
#include "model/character_model.h"
#include "model/design_history.h"
#include "model/dress.h"
#include "model/record_io.h"

#include <stdint.h>

#include <string>

// The part choices of the CHARA page.
enum DesignChoice {
    DESIGN_CHOICE_BROW,
    DESIGN_CHOICE_EYE,
    DESIGN_CHOICE_MOUTH,
    DESIGN_CHOICE_FRONT_HAIR,
    DESIGN_CHOICE_BACK_HAIR,
    DESIGN_CHOICE_EXPRESSION,
};

// Where DesignDoc_DressDraft takes a new dress from.
enum DesignDraft {
    DESIGN_DRAFT_NEW,           // Dress_New
    DESIGN_DRAFT_COPY,          // a copy of the shown dress
    DESIGN_DRAFT_COPY_DEFAULT,  // a copy of dress 0
};

// Keys of DesignDoc_Continue.
#define DESIGN_STEP_NAME   1
#define DESIGN_STEP_FOLDER 2
#define DESIGN_STEP_DRAG   3
#define DESIGN_STEP_COLOR  4

struct DesignDoc {
    CharacterRecord *record = nullptr;  // owns its dresses; null before the first design
    int32_t outputTarget = OUTPUT_TARGET_FOLDER;
    HlsColor hairAccessoryColor = kHlsDefaultColor;
    DesignView view;
    DesignHistory history;
    DesignSnapshot clean;  // the design as last opened, saved or made new
    // The step being made.
    int stepOpen = 0, stepKey = 0, armedKey = 0, groupDepth = 0;
    DesignSnapshot stepBefore;
    // Told after every change of the design or of the shown dress and depth
    // row (edits, undo, redo, new, open).
    void (*changed)(void *context) = nullptr;
    void *changedContext = nullptr;
};

// Frees the record; the document is empty afterwards.
void DesignDoc_Clear(DesignDoc *doc);
void DesignDoc_SetListener(DesignDoc *doc, void (*changed)(void *), void *context);

// ---- the design as a whole
// A new design (Character_New with the default folder). 0 when memory runs
// out (the document is left as it was).
int DesignDoc_New(DesignDoc *doc, const char *defaultFolder);
// Reads a design file into the document; 0 with the document as it was when
// the file cannot be read (error, may be null, says why).
int DesignDoc_Open(DesignDoc *doc, const char *path, DesignError *error = nullptr);
// Writes the design to path (design_file.h); on success it is the clean
// state. 0 when the file was not written.
int DesignDoc_Save(DesignDoc *doc, const char *path);
// The record's bytes as a save would write them after the header.
int DesignDoc_Bytes(const DesignDoc *doc, std::string *bytes);
// 1 when a save would write other bytes than the design was opened, saved
// or made with.
int DesignDoc_IsModified(const DesignDoc *doc);
// The CHARA choices and colours as the preview shows them
// (CharaModel_FromRecord with the hair-accessory colour), and with
// withDress the shown dress worn with its accessories.
void DesignDoc_Model(const DesignDoc *doc, CharaModel *out, int withDress);

// ---- the dresses and the view
int32_t DesignDoc_DressCount(const DesignDoc *doc);
DressRecord *DesignDoc_Dress(const DesignDoc *doc, int32_t index);
// The shown dress, null when there is none.
DressRecord *DesignDoc_ShownDress(const DesignDoc *doc);
// Dresses whose output mark is exactly 1 (Dress_CountMarked).
int32_t DesignDoc_MarkedCount(const DesignDoc *doc);
// 1 when a dress other than dress `skip` (-1: none) has the folder name,
// ignoring ASCII case.
int DesignDoc_FolderInUse(const DesignDoc *doc, const char *folder, int32_t skip);
// Shows dress `index` and selects the depth row its set stored. 0 for an
// index outside the list.
int DesignDoc_ShowDress(DesignDoc *doc, int32_t index);
// Selects a depth row (-1: none); the shown dress's set keeps it, as a file
// stores it. 0 for a row outside the list.
int DesignDoc_SelectDepthRow(DesignDoc *doc, int32_t row);
// The depth list of the shown dress: out[row] is the index of the accessory
// record shown at that row, -1 for a row of the character. Returns the
// number of rows (DEPTH_ROWS_MAX at most).
int32_t DesignDoc_DepthRows(const DesignDoc *doc, int32_t *out);
// The accessory record at a depth row of the shown dress, or null.
AccessoryRecord *DesignDoc_RowAccessory(const DesignDoc *doc, int32_t row);
// The accessory record of the shown dress with that slot, or null.
AccessoryRecord *DesignDoc_SlotAccessory(const DesignDoc *doc, int32_t slot);
// The main window's page, the preview's zoom and scroll: kept, never edits.
void DesignDoc_SetPage(DesignDoc *doc, int32_t page);
void DesignDoc_SetZoom(DesignDoc *doc, double zoom);
void DesignDoc_SetScroll(DesignDoc *doc, int32_t x, int32_t y);

// ---- edits; each returns 1 when it was made, 0 when it does not apply
int DesignDoc_SetName(DesignDoc *doc, const char *name);
int DesignDoc_SetOutputFolder(DesignDoc *doc, const char *folder);
// OUTPUT_TARGET_*; the record's useChosenFolder follows.
int DesignDoc_SetOutputTarget(DesignDoc *doc, int32_t target);
// A catalogue index for a part. The front hair takes the back hair along
// while it is not separate and sets the hair colour to the hairstyle's own
// while the default hair colour is on; the back hair is only chosen while it
// is separate.
int DesignDoc_SetChoice(DesignDoc *doc, int choice, int32_t index);
// Unchecked, the back hair follows the front hair again.
int DesignDoc_SetSeparateBackHair(DesignDoc *doc, int on);
// Checked, the hair takes the hairstyle's own colour.
int DesignDoc_SetDefaultHairColor(DesignDoc *doc, int on);
// A colour id (CharaModel_IsColorId): the CHARA colours, 2006 the shown
// dress, 2100 + slot an accessory of the shown dress. A chosen hair colour
// ends the default hair colour.
int DesignDoc_SetColor(DesignDoc *doc, int32_t id, const HlsColor *color);
// The colour of an id as it is stored now; out unchanged for an id that has
// none (2006 without a dress, a free slot).
void DesignDoc_GetColor(const DesignDoc *doc, int32_t id, HlsColor *out);

// A new dress to edit before it is added (not an edit itself): the caller
// owns it. Null when memory runs out.
DressRecord *DesignDoc_DressDraft(const DesignDoc *doc, int draft);
// Appends the dress (the document takes it, and frees it when it cannot be
// added), selects and shows it.
int DesignDoc_AddDress(DesignDoc *doc, DressRecord *dress);
// Deletes the shown dress when it is not the only one; the dress that takes
// its place in the list (the last one when it was last) is shown.
int DesignDoc_DeleteDress(DesignDoc *doc);
// The shown dress's kind, which brings the kind's own colour.
int DesignDoc_SetDressKind(DesignDoc *doc, int32_t index);
int DesignDoc_SetDressProperties(DesignDoc *doc, const char *name, const char *folder);
// The output mark of dress `index` (Dress_ToggleOutput).
int DesignDoc_ToggleOutput(DesignDoc *doc, int32_t index);

// Accessories of the shown dress. Add puts a new "なし" in the lowest free
// slot at the selected row (the end with none selected) and selects it;
// delete removes the selected row's accessory and leaves no row selected;
// a move takes the accessory row `from` to `to` (the rows between shift),
// the depth row following it.
int DesignDoc_AddAccessory(DesignDoc *doc);
int DesignDoc_DeleteAccessory(DesignDoc *doc);
int DesignDoc_MoveDepthRow(DesignDoc *doc, int32_t from, int32_t to);
// The selected accessory's kind, which brings the kind's own colour.
int DesignDoc_SetAccessoryKind(DesignDoc *doc, int32_t index);
// The accessory with the slot to (x, y); the initial position is (0, 0) for
// the selected one.
int DesignDoc_MoveAccessory(DesignDoc *doc, int32_t slot, int32_t x, int32_t y);
int DesignDoc_AccessoryOrigin(DesignDoc *doc);

// ---- steps, undo and redo
void DesignDoc_Continue(DesignDoc *doc, int key);
// Ends the step of DesignDoc_Continue.
void DesignDoc_EndStep(DesignDoc *doc);
// The key of the open step of DesignDoc_Continue, 0 when none is open.
int DesignDoc_OpenKey(const DesignDoc *doc);
void DesignDoc_BeginGroup(DesignDoc *doc);
void DesignDoc_EndGroup(DesignDoc *doc);
// Ends an open step, then steps back or forward; 0 when there is nothing to
// undo or redo (or a group is open).
int DesignDoc_Undo(DesignDoc *doc);
int DesignDoc_Redo(DesignDoc *doc);
int DesignDoc_CanUndo(const DesignDoc *doc);
int DesignDoc_CanRedo(const DesignDoc *doc);

#endif
