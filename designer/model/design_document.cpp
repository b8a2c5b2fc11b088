// The design document: its edits, its view and its undo steps.
#include "model/design_document.h"

#include "compose/layer.h"
#include "model/accessory_layers.h"
#include "model/catalogue.h"
#include "model/design_file.h"
#include "model/dress_naming.h"

#include "dirkit.h"
#include "dynarray.h"

#include <stdlib.h>
#include <string.h>

namespace {

// Gathers what undo needs beyond the record's own bytes: the output target, the hair accessory
// colour, the view and the accessory slots. Each dress adds one list to slots, even when it wears
// nothing, so that slots[i] belongs to dress i when RestoreSlots reads them back.
DesignSnapshot Snapshot(const DesignDoc *doc) {
    DesignSnapshot s;
    Design_RecordBytes(doc->record, &s.bytes);
    s.outputTarget = doc->outputTarget;
    s.hairAccessoryColor = doc->hairAccessoryColor;
    s.view = doc->view;
    for (int32_t i = 0; i < DesignDoc_DressCount(doc); i++) {
        const AccessorySet *set = DesignDoc_Dress(doc, i)->accessorySet;
        s.slots.emplace_back();
        for (int32_t k = 0; k < AccessorySet_Count(set); k++)
            s.slots.back().push_back(AccessorySet_At(set, k)->slot);
    }
    return s;
}

void Notify(DesignDoc *doc) {
    if (doc->changed) doc->changed(doc->changedContext);
}

// Turns the open step into history: stepBefore becomes the history's current state, then the state
// as it stands now is recorded after it. Does nothing when no step is open, so callers may use it
// freely to close whatever is pending.
void Commit(DesignDoc *doc) {
    if (!doc->stepOpen) return;
    doc->stepOpen = 0;
    doc->stepKey = 0;
    // The state before the edit, with the view of that moment, is the undo
    // step; what the view did since the last step is no step of its own.
    doc->history.current = std::move(doc->stepBefore);
    DesignHistory_Record(&doc->history, Snapshot(doc));
}

// The key DesignDoc_Continue gave the edit now being made (0: a step of its
// own); every edit takes it first, so that it never outlives the edit.
int TakeKey(DesignDoc *doc) {
    int key = doc->armedKey;
    doc->armedKey = 0;
    return key;
}

// Every edit that changes the design starts here and ends in Done.
void Begin(DesignDoc *doc, int key) {
    // Inside a group the first edit opens one step for the whole group, under key -1, and the
    // later edits join it whatever key they took. EndGroup closes it.
    if (doc->groupDepth > 0) {
        if (!doc->stepOpen) {
            doc->stepBefore = Snapshot(doc);
            doc->stepOpen = 1;
            doc->stepKey = -1;
        }
        return;
    }
    // A pending step goes on only for an edit with its own key. With key 5 open, another edit with
    // key 5 keeps the first stepBefore, so both undo together; an edit with key 0 or 6 closes that
    // step first and opens a new one.
    if (doc->stepOpen && doc->stepKey != key) Commit(doc);
    if (!doc->stepOpen) {
        // The snapshot has to be taken before the edit touches the record, which is why the edits
        // call Begin ahead of their first change.
        doc->stepBefore = Snapshot(doc);
        doc->stepOpen = 1;
        doc->stepKey = key;
    }
}

// Closes a step of its own (key 0) at once; a keyed step or a group stays open for further edits.
// The commit comes before the notification, so a listener that asks about undo sees the finished
// step. With made 0 the step is still closed but nobody is told.
int Done(DesignDoc *doc, int made) {
    if (doc->groupDepth == 0 && doc->stepKey == 0) Commit(doc);
    if (made) Notify(doc);
    return made;
}

const Catalogue *Cat() { return Catalogue_Get(); }

// The view may hold -1 or an index past the dresses; both come out as -1, as does a document
// without a record, whose dress count is 0.
int32_t ShownIndex(const DesignDoc *doc) {
    int32_t n = DesignDoc_DressCount(doc);
    return doc->view.shownDress >= 0 && doc->view.shownDress < n ? doc->view.shownDress : -1;
}

AccessorySet *ShownSet(const DesignDoc *doc) {
    DressRecord *d = DesignDoc_ShownDress(doc);
    return d ? d->accessorySet : nullptr;
}

// The depth list shows the nine character entries and the shown dress's accessories together: with
// three accessories there are 12 rows, 0 to 11.
int32_t Rows(const DesignDoc *doc) { return CHARA_PAINT_ORDER_ENTRIES + AccessorySet_Count(ShownSet(doc)); }

// The depth row mirrors the shown set's stored selection.
void SetDepthRow(DesignDoc *doc, int32_t row) {
    doc->view.depthRow = row;
    AccessorySet *set = ShownSet(doc);
    if (set) set->selected = row;
}

// Shows a dress, with the row its set keeps (row 0 for one it cannot show).
void Show(DesignDoc *doc, int32_t index) {
    // The index has to be set first, because ShownSet and Rows below both look up the dress
    // through it.
    doc->view.shownDress = index;
    AccessorySet *set = ShownSet(doc);
    SetDepthRow(doc, Depth_RestoreSelection(set ? set->selected : 0, Rows(doc)));
}

// The copy is made before the old text is freed, so text may point into the field itself, and a
// failed allocation leaves the old text in place. Null is stored as an empty string.
void ReplaceText(char **field, const char *text) {
    char *copy = Str_Dup(text ? text : "");
    if (!copy) return;
    free(*field);
    *field = copy;
}

// What a design brings in that the pages never show as it is stored: the
// radio buttons are not applied from a file (the file's flag follows them),
// and a design that uses the default hair colour shows the hairstyle's.
void Settle(DesignDoc *doc) {
    CharacterRecord *r = doc->record;
    r->useChosenFolder = doc->outputTarget == OUTPUT_TARGET_FOLDER;
    // A hair index the catalogue lacks gives no entry, and the stored colour then stays.
    const CatalogueEntry *hair = Catalogue_EntryAt(Cat()->hairs, r->hair);
    if (r->defaultHairColor && hair) r->hairColor = hair->color;
}

// Makes the record the document's own, after freeing the one before. Settle runs ahead of the
// snapshot, so its adjustments belong to the clean state and do not make a freshly opened design
// look modified. Pending steps and the old history are dropped. The output target and the hair
// accessory colour are not part of the record and carry over from the previous design.
void Take(DesignDoc *doc, CharacterRecord *record) {
    DesignDoc_Clear(doc);
    doc->record = record;
    Settle(doc);
    doc->view.shownDress = -1;
    Show(doc, DesignDoc_DressCount(doc) > 0 ? 0 : -1);
    doc->stepOpen = doc->stepKey = doc->armedKey = 0;
    doc->clean = Snapshot(doc);
    DesignHistory_Reset(&doc->history, doc->clean);
    Notify(doc);
}

// The accessory rows of the shown set rebuilt from a row sequence: records
// in row order, each with the number of character rows above it.
void ApplyRows(AccessorySet *set, const int32_t *rows, int32_t n) {
    // A value of 0 or more in rows is an index into the set's records as they stand on entry; a
    // negative one is a character row. For {-1, 1, -1, 0} the records become old 1 with position
    // 1, then old 0 with position 2. There must be no more than CHARA_ACCESSORIES_MAX accessory
    // rows.
    int32_t positions[CHARA_ACCESSORIES_MAX];
    int32_t count = Depth_Positions(rows, n, positions);
    // The pointers are collected in full before any is written back, since writing in the same
    // pass would overwrite records that a later row still refers to.
    void *order[CHARA_ACCESSORIES_MAX];
    for (int32_t r = 0, k = 0; r < n; r++)
        if (rows[r] >= 0) order[k++] = PtrArray_Get(set->records, rows[r]);
    for (int32_t k = 0; k < count; k++) {
        static_cast<AccessoryRecord *>(order[k])->position = positions[k];
        PtrArray_Set(set->records, k, order[k]);
    }
}

// The slots a snapshot noted go back to its accessories.
void RestoreSlots(CharacterRecord *record, const DesignSnapshot &s) {
    // Slots matter because the preview's layer for an accessory is 2100 + slot: with its old slot
    // back, an accessory keeps its layer across undo and redo.
    for (int32_t i = 0; i < PtrArray_Count(record->dresses) && i < static_cast<int32_t>(s.slots.size());
         i++) {
        const AccessorySet *set = static_cast<DressRecord *>(PtrArray_Get(record->dresses, i))->accessorySet;
        const std::vector<int32_t> &slots = s.slots[static_cast<size_t>(i)];
        // If the number of accessories differs, the noted slots cannot be matched one to one, and
        // this dress keeps the slots it was read with.
        if (static_cast<size_t>(AccessorySet_Count(set)) != slots.size()) continue;
        for (int32_t k = 0; k < AccessorySet_Count(set); k++)
            AccessorySet_At(set, k)->slot = slots[static_cast<size_t>(k)];
    }
}

// The row of the accessory with the slot, or of the c-th character row, in
// the shown dress's depth list; -1 when it has none.
int32_t RowOf(const DesignDoc *doc, int32_t slot, int32_t c) {
    // Character rows are counted from 0, and seen advances on those rows alone. With rows
    // accessory, character, character, accessory, c = 1 gives row 2. A c of -1 matches no
    // character row, which is how Step asks for an accessory.
    int32_t rows[DEPTH_ROWS_MAX];
    int32_t n = DesignDoc_DepthRows(doc, rows);
    const AccessorySet *set = ShownSet(doc);
    for (int32_t r = 0, seen = 0; r < n; r++) {
        if (rows[r] >= 0 ? AccessorySet_At(set, rows[r])->slot == slot : seen++ == c) return r;
    }
    return -1;
}

// Undo and redo share this path and differ only in the history function passed in. The target
// snapshot is read into a new record that replaces the current one, so pointers to dresses,
// accessories or colours obtained earlier are invalid afterwards. Refused while a group is open,
// whose step is still unfinished.
int Step(DesignDoc *doc, int (*step)(DesignHistory *, DesignSnapshot *)) {
    if (!doc->record || doc->groupDepth > 0) return 0;
    // A step still open, such as a run of keyed edits, is closed first so that it becomes part of
    // the history being stepped through.
    Commit(doc);
    // The state being left gets the view of this moment, since scrolling or selecting since the
    // last step has not been recorded anywhere else.
    doc->history.current.view = doc->view;
    DesignSnapshot target;
    if (!step(&doc->history, &target)) return 0;
    CharacterRecord *record = Design_ReadRecord(target.bytes);
    if (!record) return 0;
    // Everything needed from the old record is noted here, before it is freed below; setBefore
    // points into it and must not be used after that.
    const DesignView now = doc->view;
    const int32_t dressesBefore = DesignDoc_DressCount(doc);
    const AccessorySet *setBefore = ShownSet(doc);
    int32_t accessoriesBefore = AccessorySet_Count(setBefore);
    // The selected row is kept as the layer it shows: an accessory by its
    // slot, a row of the character by its place among them.
    int32_t selectedSlot = -1, selectedCharacter = -1;
    {
        int32_t rows[DEPTH_ROWS_MAX];
        int32_t n = DesignDoc_DepthRows(doc, rows);
        int32_t row = doc->view.depthRow;
        if (row >= 0 && row < n && rows[row] >= 0) selectedSlot = AccessorySet_At(setBefore, rows[row])->slot;
        // Counts the character rows down to and including the selected one, starting from -1,
        // which gives a place counted from 0. With rows character, accessory, character and row 2
        // selected, the count goes 0, 0, 1.
        for (int32_t r = 0; row >= 0 && row < n && rows[row] < 0 && r <= row; r++)
            selectedCharacter += rows[r] < 0;
    }
    // The slots have to be back before RowOf searches for selectedSlot in the new record.
    RestoreSlots(record, target);

    // The dresses are released by a call of their own, and it comes first because they are reached
    // through the record.
    Character_FreeDresses(doc->record);
    Character_Free(doc->record);
    doc->record = record;
    doc->outputTarget = target.outputTarget;
    doc->hairAccessoryColor = target.hairAccessoryColor;
    // The user's place stays, unless the step added or removed what was
    // shown.
    DesignView view = now;
    bool around = false;
    // A different number of dresses means the step added or removed one, so the dress shown in the
    // target state is taken. Page, zoom and scroll stay as the user has them in either case.
    if (DesignDoc_DressCount(doc) != dressesBefore) {
        view.shownDress = target.view.shownDress;
        around = true;
    }
    doc->view = view;
    int32_t n = DesignDoc_DressCount(doc);
    // The index is brought into range for the new record: past the end becomes the last dress, and
    // a negative one becomes the first if there is a dress at all.
    if (doc->view.shownDress >= n) doc->view.shownDress = n - 1;
    if (doc->view.shownDress < 0 && n > 0) doc->view.shownDress = 0;
    // Within the same number of dresses, a changed accessory count is the sign that the step added
    // or removed an accessory; the row selected in the target state is then used instead of the
    // user's.
    if (!around && AccessorySet_Count(ShownSet(doc)) != accessoriesBefore) around = true;
    int32_t row = -1;
    if (around)
        row = target.view.depthRow;
    else if (selectedSlot >= 0 || selectedCharacter >= 0)
        row = RowOf(doc, selectedSlot, selectedCharacter);
    if (row < -1) row = -1;
    // A row past the end falls back to the last one: with two accessories there are 11 rows, so a
    // row of 12 becomes 10. A row of -1 stays, meaning nothing is selected.
    SetDepthRow(doc, row >= Rows(doc) ? Rows(doc) - 1 : row);
    Notify(doc);
    return 1;
}

}  // namespace

// ---- the design as a whole

void DesignDoc_Clear(DesignDoc *doc) {
    // Setting the record to null makes a second call harmless and lets DressCount answer 0. The
    // history, the view and the clean state are left alone; Take resets those a new design needs.
    if (!doc || !doc->record) return;
    Character_FreeDresses(doc->record);
    Character_Free(doc->record);
    doc->record = nullptr;
}

// There is room for one listener; a second call replaces the first, and a null function turns
// notifications off.
void DesignDoc_SetListener(DesignDoc *doc, void (*changed)(void *), void *context) {
    doc->changed = changed;
    doc->changedContext = context;
}

int DesignDoc_New(DesignDoc *doc, const char *defaultFolder) {
    CharacterRecord *r = Character_New(defaultFolder);
    if (!r) return 0;
    Take(doc, r);
    return 1;
}

// The file is read completely before Take frees anything, so a design that cannot be read leaves
// the open one untouched.
int DesignDoc_Open(DesignDoc *doc, const char *path, DesignError *error) {
    CharacterRecord *r = Design_ReadFile(path, error);
    if (!r) return 0;
    Take(doc, r);
    return 1;
}

// The clean state moves on only after the file was written. The history is kept, so undo still
// reaches back past a save.
int DesignDoc_Save(DesignDoc *doc, const char *path) {
    if (!doc->record || !Design_WriteFile(doc->record, path)) return 0;
    doc->clean = Snapshot(doc);
    return 1;
}

int DesignDoc_Bytes(const DesignDoc *doc, std::string *bytes) {
    return Design_RecordBytes(doc->record, bytes);
}

// Compares serialised bytes instead of keeping a flag, so undoing back to the saved state counts
// as unmodified again. What lives outside the record, such as the view or the hair accessory
// colour, makes no difference here.
int DesignDoc_IsModified(const DesignDoc *doc) {
    if (!doc->record) return 0;
    std::string now;
    DesignDoc_Bytes(doc, &now);
    return now != doc->clean.bytes;
}

// The record fills the model first, then the two things it does not supply are added: the hair
// accessory colour, which the document keeps itself, and the shown dress. Without withDress the
// model stays on the bare body.
void DesignDoc_Model(const DesignDoc *doc, CharaModel *out, int withDress) {
    CharaModel_FromRecord(out, doc->record, Cat());
    CharaModel_SetColor(out, LAYER_ID_HAIR_ACCESSORY_COLOR, &doc->hairAccessoryColor);
    CharaModel_WearDress(out, withDress ? DesignDoc_ShownDress(doc) : nullptr, Cat()->dresses,
                         Cat()->accessories);
}

// ---- the dresses and the view

int32_t DesignDoc_DressCount(const DesignDoc *doc) {
    return doc->record ? PtrArray_Count(doc->record->dresses) : 0;
}

DressRecord *DesignDoc_Dress(const DesignDoc *doc, int32_t index) {
    if (index < 0 || index >= DesignDoc_DressCount(doc)) return nullptr;
    return static_cast<DressRecord *>(PtrArray_Get(doc->record->dresses, index));
}

DressRecord *DesignDoc_ShownDress(const DesignDoc *doc) { return DesignDoc_Dress(doc, ShownIndex(doc)); }

int32_t DesignDoc_MarkedCount(const DesignDoc *doc) {
    return doc->record ? Dress_CountMarked(doc->record->dresses) : 0;
}

// Letter case is ignored, so "Out" and "out" count as the same folder. skip leaves out the dress
// being edited, which would otherwise clash with itself; -1 leaves out none.
int DesignDoc_FolderInUse(const DesignDoc *doc, const char *folder, int32_t skip) {
    if (!folder) return 0;
    for (int32_t i = 0; i < DesignDoc_DressCount(doc); i++) {
        const DressRecord *d = DesignDoc_Dress(doc, i);
        if (i != skip && d->folder && Text_CompareNoCase(d->folder, folder) == 0) return 1;
    }
    return 0;
}

// Showing a dress is a change of view and makes no undo step, so neither Begin nor Done is used.
// The result is 1 for a dress already shown too, but without a notification.
int DesignDoc_ShowDress(DesignDoc *doc, int32_t index) {
    if (index < 0 || index >= DesignDoc_DressCount(doc)) return 0;
    if (index != doc->view.shownDress) {
        Show(doc, index);
        Notify(doc);
    }
    return 1;
}

// Row -1 is allowed and selects nothing. The choice is also written to the dress's set, so it
// comes back when that dress is shown again.
int DesignDoc_SelectDepthRow(DesignDoc *doc, int32_t row) {
    if (!DesignDoc_ShownDress(doc) || row < -1 || row >= Rows(doc)) return 0;
    if (row != doc->view.depthRow) {
        SetDepthRow(doc, row);
        Notify(doc);
    }
    return 1;
}

// Writes one entry per row, topmost first: an index into the shown set's records, or a negative
// value for a character row. Accessories at positions 0 and 3 give accessory 0, three character
// rows, accessory 1 and the other six, 11 rows in all. out needs room for DEPTH_ROWS_MAX entries.
int32_t DesignDoc_DepthRows(const DesignDoc *doc, int32_t *out) {
    const AccessorySet *set = ShownSet(doc);
    int32_t positions[CHARA_ACCESSORIES_MAX];
    int32_t count = AccessorySet_Count(set);
    if (count > CHARA_ACCESSORIES_MAX) count = CHARA_ACCESSORIES_MAX;
    for (int32_t k = 0; k < count; k++) positions[k] = AccessorySet_At(set, k)->position;
    return Depth_Rows(positions, count, CHARA_PAINT_ORDER_ENTRIES, out);
}

AccessoryRecord *DesignDoc_RowAccessory(const DesignDoc *doc, int32_t row) {
    int32_t rows[DEPTH_ROWS_MAX];
    int32_t n = DesignDoc_DepthRows(doc, rows);
    if (row < 0 || row >= n || rows[row] < 0) return nullptr;
    return AccessorySet_At(ShownSet(doc), rows[row]);
}

// A slot stays with its accessory while rows and record indices shift with every change of depth,
// so it is the steadier handle for dragging and for layer ids.
AccessoryRecord *DesignDoc_SlotAccessory(const DesignDoc *doc, int32_t slot) {
    const AccessorySet *set = ShownSet(doc);
    return AccessorySet_At(set, AccessorySet_IndexOfSlot(set, slot));
}

// Page, zoom and scroll are stored without a step and without notifying; the caller that sets them
// has to update its own display.
void DesignDoc_SetPage(DesignDoc *doc, int32_t page) { doc->view.page = page; }
void DesignDoc_SetZoom(DesignDoc *doc, double zoom) { doc->view.zoom = zoom; }

void DesignDoc_SetScroll(DesignDoc *doc, int32_t x, int32_t y) {
    doc->view.scrollX = x;
    doc->view.scrollY = y;
}

// ---- edits

int DesignDoc_SetName(DesignDoc *doc, const char *name) {
    int key = TakeKey(doc);
    // Setting the name it already has makes no step and no notification; the edits below follow
    // the same rule.
    if (!doc->record || !name || strcmp(doc->record->name, name) == 0) return 0;
    Begin(doc, key);
    ReplaceText(&doc->record->name, name);
    return Done(doc, 1);
}

int DesignDoc_SetOutputFolder(DesignDoc *doc, const char *folder) {
    int key = TakeKey(doc);
    if (!doc->record || !folder || strcmp(doc->record->outputFolder, folder) == 0) return 0;
    Begin(doc, key);
    ReplaceText(&doc->record->outputFolder, folder);
    return Done(doc, 1);
}

int DesignDoc_SetOutputTarget(DesignDoc *doc, int32_t target) {
    int key = TakeKey(doc);
    // The range check relies on the folder target being the lowest value and OUTPUT_TARGET_HOST2
    // the highest.
    if (!doc->record || target < OUTPUT_TARGET_FOLDER || target > OUTPUT_TARGET_HOST2 ||
        target == doc->outputTarget)
        return 0;
    Begin(doc, key);
    doc->outputTarget = target;
    // The record's flag follows the target here just as Settle makes it follow when a design is
    // loaded.
    doc->record->useChosenFolder = target == OUTPUT_TARGET_FOLDER;
    return Done(doc, 1);
}

namespace {

// A new index makes the text kept beside it obsolete, so the text is freed and cleared together
// with the change.
void Choose(int32_t *index, char **kept, int32_t value) {
    *index = value;
    free(*kept);
    *kept = nullptr;
}

}  // namespace

// The switch picks the catalogue list, the index field and its kept text, and the rest of the
// function works on those three alike for every part. An index the list does not hold is refused
// before any step is opened.
int DesignDoc_SetChoice(DesignDoc *doc, int choice, int32_t index) {
    int key = TakeKey(doc);
    CharacterRecord *r = doc->record;
    if (!r || index < 0) return 0;
    const Catalogue *c = Cat();
    const DynArray *list = nullptr;
    int32_t *field = nullptr;
    char **kept = nullptr;
    switch (choice) {
        case DESIGN_CHOICE_BROW: list = c->brows, field = &r->brow, kept = &r->browText; break;
        case DESIGN_CHOICE_EYE: list = c->eyes, field = &r->eye, kept = &r->eyeText; break;
        case DESIGN_CHOICE_MOUTH: list = c->mouths, field = &r->mouth, kept = &r->mouthText; break;
        case DESIGN_CHOICE_FRONT_HAIR: list = c->hairs, field = &r->hair, kept = &r->hairText; break;
        case DESIGN_CHOICE_BACK_HAIR:
            // Without a separate back hair the back follows the front, so it cannot be chosen by
            // itself.
            if (!r->separateBackHair) return 0;
            list = c->hairs, field = &r->backHair, kept = &r->backHairText;
            break;
        case DESIGN_CHOICE_EXPRESSION:
            list = c->expressions, field = &r->expression, kept = &r->expressionText;
            break;
        default: return 0;
    }
    const CatalogueEntry *entry = Catalogue_EntryAt(list, index);
    if (!entry) return 0;
    // Choosing the same front hair again can still change something: with hair 4 chosen, back hair
    // 2 and no separate back hair, picking 4 again brings the back hair to 4. The same goes for a
    // hair colour that differs from the hairstyle's while the default is in use.
    bool followers = choice == DESIGN_CHOICE_FRONT_HAIR &&
                     ((!r->separateBackHair && r->backHair != index) ||
                      (r->defaultHairColor && !Hls_Equal(r->hairColor, entry->color)));
    if (*field == index && !*kept && !followers) return 0;
    Begin(doc, key);
    Choose(field, kept, index);
    if (choice == DESIGN_CHOICE_FRONT_HAIR) {
        if (!r->separateBackHair) Choose(&r->backHair, &r->backHairText, index);
        if (r->defaultHairColor) r->hairColor = entry->color;
    }
    return Done(doc, 1);
}

int DesignDoc_SetSeparateBackHair(DesignDoc *doc, int on) {
    int key = TakeKey(doc);
    CharacterRecord *r = doc->record;
    if (!r || (r->separateBackHair != 0) == (on != 0)) return 0;
    Begin(doc, key);
    r->separateBackHair = on ? 1 : 0;
    // Switching off makes the back hair equal to the front at once, including a copy of the
    // front's kept text, since each field owns and frees its own. Switching on changes the flag
    // alone.
    if (!on && (r->backHair != r->hair || r->backHairText)) {
        r->backHair = r->hair;
        free(r->backHairText);
        r->backHairText = r->hairText ? Str_Dup(r->hairText) : nullptr;
    }
    return Done(doc, 1);
}

int DesignDoc_SetDefaultHairColor(DesignDoc *doc, int on) {
    int key = TakeKey(doc);
    CharacterRecord *r = doc->record;
    if (!r || (r->defaultHairColor != 0) == (on != 0)) return 0;
    Begin(doc, key);
    r->defaultHairColor = on ? 1 : 0;
    const CatalogueEntry *hair = Catalogue_EntryAt(Cat()->hairs, r->hair);
    // Switching the default on replaces the current hair colour with the hairstyle's; switching it
    // off leaves the colour as it is, as a starting point.
    if (on && hair) r->hairColor = hair->color;
    return Done(doc, 1);
}

namespace {

// Where the colour of an id is kept, null for none.
HlsColor *ColorOf(DesignDoc *doc, int32_t id) {
    CharacterRecord *r = doc->record;
    if (!r || !CharaModel_IsColorId(id)) return nullptr;
    switch (id) {
        case LAYER_ID_BROWS: return &r->browColor;
        case LAYER_ID_EYES: return &r->eyeColor;
        case LAYER_ID_MOUTH: return &r->mouthColor;
        case LAYER_ID_HAIR: return &r->hairColor;
        case LAYER_ID_HAIR_ACCESSORY_COLOR: return &doc->hairAccessoryColor;
        case LAYER_ID_DRESS: {
            DressRecord *d = DesignDoc_ShownDress(doc);
            return d ? &d->color : nullptr;
        }
    }
    // The ids left over after the switch are the accessory layers, where the distance from the
    // first one is the slot: 2103 is slot 3.
    AccessoryRecord *a = DesignDoc_SlotAccessory(doc, id - LAYER_ID_ACCESSORY_FIRST);
    return a ? &a->color : nullptr;
}

}  // namespace

int DesignDoc_SetColor(DesignDoc *doc, int32_t id, const HlsColor *color) {
    int key = TakeKey(doc);
    HlsColor *at = color ? ColorOf(doc, id) : nullptr;
    if (!at) return 0;
    // Picking a hair colour by hand ends the use of the default even when the colour is the same,
    // so that case counts as an edit.
    bool endsDefault = id == LAYER_ID_HAIR && doc->record->defaultHairColor;
    if (Hls_Equal(*at, *color) && !endsDefault) return 0;
    Begin(doc, key);
    *at = *color;
    if (id == LAYER_ID_HAIR) doc->record->defaultHairColor = 0;
    return Done(doc, 1);
}

// With no place for the id, out keeps its value, so the caller should set it beforehand. Unlike
// CharaModel_GetColor, the dress id gives the shown dress's real colour.
void DesignDoc_GetColor(const DesignDoc *doc, int32_t id, HlsColor *out) {
    const HlsColor *at = ColorOf(const_cast<DesignDoc *>(doc), id);
    if (at && out) *out = *at;
}

// The draft is not part of the design yet and belongs to the caller, who can change it first and
// then hand it to DesignDoc_AddDress or free it.
DressRecord *DesignDoc_DressDraft(const DesignDoc *doc, int draft) {
    switch (draft) {
        case DESIGN_DRAFT_NEW: return Dress_New();
        case DESIGN_DRAFT_COPY: return Dress_Copy(DesignDoc_ShownDress(doc));
        case DESIGN_DRAFT_COPY_DEFAULT: return Dress_Copy(DesignDoc_Dress(doc, 0));
    }
    return nullptr;
}

// Takes over the dress whatever the outcome: it is appended and shown, or freed when it cannot be
// added. The caller must not free it after a result of 0.
int DesignDoc_AddDress(DesignDoc *doc, DressRecord *dress) {
    int key = TakeKey(doc);
    if (!dress) return 0;
    if (!doc->record || !dress->accessorySet) {
        Dress_Free(dress);
        return 0;
    }
    Begin(doc, key);
    int32_t at = PtrArray_Append(doc->record->dresses, dress);
    if (at < 0) Dress_Free(dress);
    if (at >= 0) Show(doc, at);
    return Done(doc, at >= 0);
}

int DesignDoc_DeleteDress(DesignDoc *doc) {
    int key = TakeKey(doc);
    int32_t shown = ShownIndex(doc);
    // The last remaining dress cannot be deleted.
    if (shown < 0 || DesignDoc_DressCount(doc) <= 1) return 0;
    Begin(doc, key);
    Dress_Free(static_cast<DressRecord *>(PtrArray_Take(doc->record->dresses, shown)));
    int32_t n = DesignDoc_DressCount(doc);
    doc->view.shownDress = -1;
    // The next dress has moved into the freed index and is shown; after deleting the last in the
    // list it is the one before. Of three dresses, deleting 1 shows the new 1, and deleting 2
    // shows 1 as well.
    Show(doc, shown < n ? shown : n - 1);
    return Done(doc, 1);
}

int DesignDoc_SetDressKind(DesignDoc *doc, int32_t index) {
    int key = TakeKey(doc);
    DressRecord *d = DesignDoc_ShownDress(doc);
    const CatalogueEntry *e = Catalogue_EntryAt(Cat()->dresses, index);
    // A new kind brings its own colour along, so choosing the same kind again is still an edit
    // when the colour was changed since.
    if (!d || !e || (d->dress == index && !d->dressText && Hls_Equal(d->color, e->color))) return 0;
    Begin(doc, key);
    Dress_SetDress(d, index);
    d->color = e->color;
    return Done(doc, 1);
}

int DesignDoc_SetDressProperties(DesignDoc *doc, const char *name, const char *folder) {
    int key = TakeKey(doc);
    DressRecord *d = DesignDoc_ShownDress(doc);
    if (!d || !name || !folder) return 0;
    if (strcmp(d->name, name) == 0 && strcmp(d->folder, folder) == 0) return 0;
    Begin(doc, key);
    ReplaceText(&d->name, name);
    ReplaceText(&d->folder, folder);
    return Done(doc, 1);
}

int DesignDoc_ToggleOutput(DesignDoc *doc, int32_t index) {
    int key = TakeKey(doc);
    DressRecord *d = DesignDoc_Dress(doc, index);
    if (!d) return 0;
    Begin(doc, key);
    Dress_ToggleOutput(d);
    return Done(doc, 1);
}

int DesignDoc_AddAccessory(DesignDoc *doc) {
    int key = TakeKey(doc);
    AccessorySet *set = ShownSet(doc);
    int32_t slot = AccessorySet_FreeSlot(set);
    // The limits are checked before Begin, so a refused accessory leaves no step behind.
    if (!set || slot < 0 || AccessorySet_Count(set) >= CHARA_ACCESSORIES_MAX) return 0;
    AccessoryRecord *r = Accessory_New();
    if (!r) return 0;
    r->slot = slot;
    // One more than the usual maximum, for the row inserted below.
    int32_t rows[DEPTH_ROWS_MAX + 1];
    int32_t n = DesignDoc_DepthRows(doc, rows);
    int32_t at = Depth_AddIndex(doc->view.depthRow, n);
    Begin(doc, key);
    int32_t k = AccessorySet_Count(set);
    if (PtrArray_Append(set->records, r) < 0) {
        Accessory_Free(r);
        return Done(doc, 0);
    }
    // Opens a gap at the new row, working from the end so that nothing is overwritten. With n = 9
    // and at = 2, rows 8 to 2 move to 9 to 3, then row 2 gets k, the index the record was appended
    // at. ApplyRows then sorts the records and works out the positions.
    for (int32_t i = n; i > at; i--) rows[i] = rows[i - 1];
    rows[at] = k;
    ApplyRows(set, rows, n + 1);
    SetDepthRow(doc, at);
    return Done(doc, 1);
}

int DesignDoc_DeleteAccessory(DesignDoc *doc) {
    int key = TakeKey(doc);
    AccessorySet *set = ShownSet(doc);
    int32_t rows[DEPTH_ROWS_MAX];
    int32_t n = DesignDoc_DepthRows(doc, rows);
    int32_t row = doc->view.depthRow;
    if (!set || row < 0 || row >= n || rows[row] < 0) return 0;
    Begin(doc, key);
    int32_t k = rows[row];
    // The rows keep their order without it; indices past it move up.
    for (int32_t r = row; r + 1 < n; r++) rows[r] = rows[r + 1];
    n--;
    // The remaining indices have to match the record array after the removal: deleting row 1 of
    // {-1, 0, -1, 1, 2} leaves {-1, -1, 1, 2}, which becomes {-1, -1, 0, 1}. ApplyRows needs both
    // the renumbered rows and the shortened array.
    for (int32_t r = 0; r < n; r++)
        if (rows[r] > k) rows[r]--;
    Accessory_Free(static_cast<AccessoryRecord *>(PtrArray_Take(set->records, k)));
    ApplyRows(set, rows, n);
    // Nothing is selected afterwards, so deleting again without a new selection does nothing.
    SetDepthRow(doc, -1);
    return Done(doc, 1);
}

int DesignDoc_MoveDepthRow(DesignDoc *doc, int32_t from, int32_t to) {
    int key = TakeKey(doc);
    AccessorySet *set = ShownSet(doc);
    int32_t rows[DEPTH_ROWS_MAX];
    int32_t n = DesignDoc_DepthRows(doc, rows);
    // Character rows cannot be moved, only accessories between them. to is the row the accessory
    // has once the move is done: moving row 0 of {0, -1, -1, 1} to 2 gives {-1, -1, 0, 1}, with
    // position 2 for both accessories.
    if (!set || from < 0 || to < 0 || from >= n || to >= n || from == to || rows[from] < 0) return 0;
    Begin(doc, key);
    int32_t moved = rows[from];
    if (from < to)
        for (int32_t r = from; r < to; r++) rows[r] = rows[r + 1];
    else
        for (int32_t r = from; r > to; r--) rows[r] = rows[r - 1];
    rows[to] = moved;
    ApplyRows(set, rows, n);
    SetDepthRow(doc, to);
    return Done(doc, 1);
}

int DesignDoc_SetAccessoryKind(DesignDoc *doc, int32_t index) {
    int key = TakeKey(doc);
    AccessoryRecord *a = DesignDoc_RowAccessory(doc, doc->view.depthRow);
    const CatalogueEntry *e = Catalogue_EntryAt(Cat()->accessories, index);
    if (!a || !e || (a->accessory == index && !a->accessoryText && Hls_Equal(a->color, e->color))) return 0;
    Begin(doc, key);
    a->accessory = index;
    free(a->accessoryText);
    a->accessoryText = nullptr;
    // As with a dress, the new kind's own colour replaces the current one; place, depth and slot
    // stay.
    a->color = e->color;
    return Done(doc, 1);
}

int DesignDoc_MoveAccessory(DesignDoc *doc, int32_t slot, int32_t x, int32_t y) {
    int key = TakeKey(doc);
    AccessoryRecord *a = DesignDoc_SlotAccessory(doc, slot);
    if (!a || (a->x == x && a->y == y)) return 0;
    Begin(doc, key);
    a->x = x;
    a->y = y;
    return Done(doc, 1);
}

int DesignDoc_AccessoryOrigin(DesignDoc *doc) {
    // The key, if any, goes on to the move.
    AccessoryRecord *a = DesignDoc_RowAccessory(doc, doc->view.depthRow);
    return a ? DesignDoc_MoveAccessory(doc, a->slot, 0, 0) : 0;
}

// ---- steps, undo and redo

void DesignDoc_Continue(DesignDoc *doc, int key) {
    if (doc->groupDepth > 0) return;
    if (doc->stepOpen && doc->stepKey != key) Commit(doc);
    doc->armedKey = key;
}

// Ends a run of keyed edits, so that the next one starts a new step even under the same key.
// Inside a group the step stays open until the group ends.
void DesignDoc_EndStep(DesignDoc *doc) {
    doc->armedKey = 0;
    if (doc->groupDepth == 0) Commit(doc);
}

int DesignDoc_OpenKey(const DesignDoc *doc) {
    return doc->stepOpen && doc->groupDepth == 0 && doc->stepKey > 0 ? doc->stepKey : 0;
}

// Groups may nest. The outermost one first closes a pending step, which would otherwise take in
// the group's edits.
void DesignDoc_BeginGroup(DesignDoc *doc) {
    if (doc->groupDepth++ == 0) Commit(doc);
}

// The step is closed when the outermost group ends, and a group without edits leaves none. A call
// without a matching BeginGroup is ignored.
void DesignDoc_EndGroup(DesignDoc *doc) {
    if (doc->groupDepth > 0 && --doc->groupDepth == 0) Commit(doc);
}

int DesignDoc_Undo(DesignDoc *doc) { return Step(doc, DesignHistory_Undo); }
int DesignDoc_Redo(DesignDoc *doc) { return Step(doc, DesignHistory_Redo); }

// An open step counts as undoable although the history does not hold it yet, because Step commits
// it before going back. For the same reason an open step rules out redo below.
int DesignDoc_CanUndo(const DesignDoc *doc) {
    return DesignHistory_CanUndo(&doc->history) || (doc->stepOpen && doc->groupDepth == 0);
}

int DesignDoc_CanRedo(const DesignDoc *doc) {
    return DesignHistory_CanRedo(&doc->history) && !(doc->stepOpen && doc->groupDepth == 0);
}
