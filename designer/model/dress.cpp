// Dress records, accessory sets and records, and the slot table.
#include "model/dress.h"

#include "model/catalogue.h"
#include "picbase.h"

#include <stdlib.h>
#include <string.h>

// As a global the table starts zeroed: each slot is free and has no text. Slots_Fill,
// Slots_Release and Slots_Clear change inUse, the kept text and the counter together; setting
// inUse alone would make the counter disagree with the table.
AccessorySlot accessorySlots[ACCESSORY_SLOT_COUNT];
int32_t accessorySlotsInUse;

static const char kDefaultDressName[] = "ﾃﾞﾌｫﾙﾄ";
static const char kDefaultDressFolder[] = "default";
static const HlsColor kDefaultColor = {0, 128, 255};

// The smallest accessory record a file can hold: a string, an int32,
// a point and a colour.
static const int64_t kAccessoryMinBytes = FILE_STRING_MIN + 4 + 8 + 3;

// The text to store for a catalogue choice: the entry's folder while the
// index names one, else the text kept from the file the record came from.
static const char *ChoiceText(const DynArray *list, int32_t index, const char *kept) {
    // With three entries, indexes 0 to 2 take the catalogue's folder; -1 or 3 falls back to the
    // kept text. A valid index therefore wins even if a kept text is still present.
    if (index >= 0 && index < PtrArray_Count(list)) return Catalogue_FolderAt(list, index);
    return kept ? kept : "";
}

// Maps a text read from a file to an index; keeps the text when the
// catalogue lacks it. 0 when memory runs out.
static int ResolveChoice(const DynArray *list, char *text, int32_t *index, char **kept) {
    *index = Catalogue_IndexOfFolder(list, text);
    // Ownership of text ends here either way: a match frees it, since the index now stands for it,
    // and a miss hands the pointer to *kept. The old value of *kept is not freed, so callers pass
    // a field of a freshly zeroed record and must not free text afterwards.
    if (*index >= 0) {
        free(text);
        *kept = nullptr;
    } else {
        *kept = text;
    }
    return 1;
}

// ---- accessory records ----

AccessoryRecord *Accessory_New(void) {
    // Zeroed memory already gives position 0, accessory 0 and a null text, so only the colour
    // needs setting. Accessory_Free can then be called on the record at any stage of filling it.
    AccessoryRecord *r = static_cast<AccessoryRecord *>(calloc(1, sizeof(AccessoryRecord)));
    if (r) r->color = kDefaultColor;
    return r;
}

void Accessory_Free(AccessoryRecord *record) {
    if (!record) return;
    free(record->accessoryText);
    free(record);
}

// Gives Accessory_Free the void pointer signature that PtrArray_Destroy needs to dispose of each
// record.
static void AccessoryFreeProc(void *record) { Accessory_Free(static_cast<AccessoryRecord *>(record)); }

AccessoryRecord *Accessory_Copy(const AccessoryRecord *record) {
    if (!record) return nullptr;
    AccessoryRecord *copy = static_cast<AccessoryRecord *>(malloc(sizeof(AccessoryRecord)));
    if (!copy) return nullptr;
    *copy = *record;
    // The assignment above also copied the source's text pointer. It is cleared and replaced by a
    // duplicate, since two records sharing one text would both free it.
    copy->accessoryText = nullptr;
    if (record->accessoryText && !(copy->accessoryText = Str_Dup(record->accessoryText))) {
        free(copy);
        return nullptr;
    }
    return copy;
}

// Text, position, point, colour is the file layout, and Accessory_Read must take them in the same
// order. The chain stops at the first failed write, so a result of 0 can leave part of a record in
// the file.
int Accessory_Write(const AccessoryRecord *record, int file) {
    const char *text = ChoiceText(Catalogue_Get()->accessories, record->accessory, record->accessoryText);
    return File_WriteString(file, text) && File_WriteInt(file, record->position) &&
           File_WritePoint(file, record->x, record->y) && File_WriteHls(file, &record->color);
}

AccessoryRecord *Accessory_Read(int file, DesignError *error) {
    AccessoryRecord *r = Accessory_New();
    if (!r) {
        DesignError_Set(error, FILE_Tell(file), "out of memory");
        return nullptr;
    }
    // The offset is taken before each read, here and through the comma operators below, so an
    // error names where the failing item starts and not where reading stopped.
    int64_t at = FILE_Tell(file);
    char *text = File_ReadString(file);
    if (!text) {
        DesignError_Set(error, at, "accessory text");
        Accessory_Free(r);
        return nullptr;
    }
    // From here the record owns the text or it has been freed, so the failure path only has to
    // free the record.
    ResolveChoice(Catalogue_Get()->accessories, text, &r->accessory, &r->accessoryText);
    at = FILE_Tell(file);
    if (!File_ReadInt(file, &r->position)) {
        DesignError_Set(error, at, "accessory position");
    } else if (at = FILE_Tell(file), !File_ReadPoint(file, &r->x, &r->y)) {
        DesignError_Set(error, at, "accessory x, y");
    } else if (at = FILE_Tell(file), !File_ReadHls(file, &r->color)) {
        DesignError_Set(error, at, "accessory colour");
    } else {
        return r;
    }
    Accessory_Free(r);
    return nullptr;
}

AccessoryRecord *Accessory_FromSlot(int32_t slot, int32_t position, int32_t x, int32_t y) {
    if (slot < 0 || slot >= ACCESSORY_SLOT_COUNT || !accessorySlots[slot].inUse) return nullptr;
    const AccessorySlot &s = accessorySlots[slot];
    // This temporary record borrows the slot's text; Accessory_Copy duplicates it, so the result
    // stays valid after the slot is released. The position comes from the caller's x and y, not
    // from the values stored in the slot.
    AccessoryRecord from = {position, s.accessory, s.color, x, y, s.accessoryText};
    return Accessory_Copy(&from);
}

// ---- accessory sets ----

AccessorySet *AccessorySet_New(void) {
    AccessorySet *set = static_cast<AccessorySet *>(calloc(1, sizeof(AccessorySet)));
    if (!set) return nullptr;
    set->records = DynArray_Create(32, 16, sizeof(void *));
    if (!set->records) {
        free(set);
        return nullptr;
    }
    return set;
}

void AccessorySet_Free(AccessorySet *set) {
    if (!set) return;
    // Destroys the records along with the array, so a record that was appended must not be freed
    // separately.
    PtrArray_Destroy(set->records, AccessoryFreeProc);
    free(set);
}

AccessorySet *AccessorySet_Copy(const AccessorySet *set) {
    if (!set) return nullptr;
    AccessorySet *copy = AccessorySet_New();
    if (!copy) return nullptr;
    copy->selected = set->selected;
    for (int32_t i = 0; i < PtrArray_Count(set->records); i++) {
        AccessoryRecord *r =
            Accessory_Copy(static_cast<const AccessoryRecord *>(PtrArray_Get(set->records, i)));
        // On failure r is not in the copy yet and is freed on its own; Accessory_Free accepts the
        // null of a failed copy. Freeing the set then disposes of the records appended before it.
        if (!r || PtrArray_Append(copy->records, r) < 0) {
            Accessory_Free(r);
            AccessorySet_Free(copy);
            return nullptr;
        }
    }
    return copy;
}

// The selected row and the count come before the records, because AccessorySet_Read needs the
// count to know where the set ends and the dress's output mark begins.
int AccessorySet_Write(const AccessorySet *set, int file) {
    int32_t count = PtrArray_Count(set->records);
    if (!File_WriteInt(file, set->selected) || !File_WriteInt(file, count)) return 0;
    for (int32_t i = 0; i < count; i++)
        if (!Accessory_Write(static_cast<const AccessoryRecord *>(PtrArray_Get(set->records, i)), file))
            return 0;
    return 1;
}

// The count is checked against the bytes left in the file before any record is read. Besides its
// text a record takes 4 + 8 + 3 = 15 bytes, so a negative or impossibly large count is refused at
// once, with the offset of the count itself.
AccessorySet *AccessorySet_Read(int file, DesignError *error) {
    AccessorySet *set = AccessorySet_New();
    if (!set) {
        DesignError_Set(error, FILE_Tell(file), "out of memory");
        return nullptr;
    }
    int64_t at = FILE_Tell(file);
    int32_t count;
    if (!File_ReadInt(file, &set->selected)) {
        DesignError_Set(error, at, "selected accessory row");
    } else if (at = FILE_Tell(file), !File_ReadInt(file, &count)) {
        DesignError_Set(error, at, "accessory count");
    } else if (count < 0 || count > File_Remaining(file) / kAccessoryMinBytes) {
        DesignError_Set(error, at, "accessory count");
    } else {
        // For a stored count of 40, records 0 to 31 are kept and 32 to 39 are read and freed,
        // which leaves the file positioned at the item after the set.
        for (int32_t i = 0; i < count; i++) {
            AccessoryRecord *r = Accessory_Read(file, error);
            // Accessory_Read has already filled in error, so it is left alone here; setting it
            // again would lose the exact item and offset.
            if (!r) {
                AccessorySet_Free(set);
                return nullptr;
            }
            // Records past the slot table are read (the dress goes on after
            // them) but not kept.
            if (i >= ACCESSORY_SLOT_COUNT) {
                Accessory_Free(r);
            } else if (PtrArray_Append(set->records, r) < 0) {
                Accessory_Free(r);
                DesignError_Set(error, FILE_Tell(file), "out of memory");
                AccessorySet_Free(set);
                return nullptr;
            }
        }
        return set;
    }
    AccessorySet_Free(set);
    return nullptr;
}

// ---- dress records ----

DressRecord *Dress_New(void) {
    DressRecord *d = static_cast<DressRecord *>(calloc(1, sizeof(DressRecord)));
    if (!d) return nullptr;
    d->dress = 0;
    d->color = kDefaultColor;
    d->output = DRESS_OUTPUT_ON;
    d->accessorySet = AccessorySet_New();
    d->name = Str_Dup(kDefaultDressName);
    d->folder = Str_Dup(kDefaultDressFolder);
    // The three allocations are tested together. Because the record was zeroed, those that failed
    // are null, and Dress_Free releases just the ones that succeeded.
    if (!d->accessorySet || !d->name || !d->folder) {
        Dress_Free(d);
        return nullptr;
    }
    return d;
}

// Accepts null and partly built records, which Dress_New, Dress_Copy and Dress_Read rely on in
// their failure paths. A new owned field must be freed here and duplicated in Dress_Copy.
void Dress_Free(DressRecord *dress) {
    if (!dress) return;
    AccessorySet_Free(dress->accessorySet);
    free(dress->name);
    free(dress->folder);
    free(dress->dressText);
    free(dress);
}

void Dress_FreeProc(void *dress) { Dress_Free(static_cast<DressRecord *>(dress)); }

DressRecord *Dress_Copy(const DressRecord *dress) {
    if (!dress) return nullptr;
    // Zeroed and filled field by field, not assigned whole as in Accessory_Copy, so that
    // Dress_Free on a half-finished copy never reaches a pointer belonging to the source.
    DressRecord *copy = static_cast<DressRecord *>(calloc(1, sizeof(DressRecord)));
    if (!copy) return nullptr;
    copy->dress = dress->dress;
    copy->color = dress->color;
    copy->output = dress->output;
    copy->accessorySet = AccessorySet_Copy(dress->accessorySet);
    copy->name = Str_Dup(dress->name ? dress->name : "");
    copy->folder = Str_Dup(dress->folder ? dress->folder : "");
    // A null text is a valid state and is copied as null; only a failed duplication of an existing
    // text counts as an error.
    bool textOk = !dress->dressText || (copy->dressText = Str_Dup(dress->dressText)) != nullptr;
    if (!copy->accessorySet || !copy->name || !copy->folder || !textOk) {
        Dress_Free(copy);
        return nullptr;
    }
    return copy;
}

int Dress_Write(const DressRecord *dress, int file) {
    const char *text = ChoiceText(Catalogue_Get()->dresses, dress->dress, dress->dressText);
    if (!File_WriteString(file, dress->name) || !File_WriteString(file, dress->folder) ||
        !File_WriteString(file, text) || !File_WriteHls(file, &dress->color))
        return 0;
    // A missing set is written as selected row 0 and count 0, the same layout as an empty set, so
    // Dress_Read still finds the output mark in its place and builds an empty set.
    if (dress->accessorySet) {
        if (!AccessorySet_Write(dress->accessorySet, file)) return 0;
    } else if (!File_WriteInt(file, 0) || !File_WriteInt(file, 0)) {
        return 0;
    }
    return File_WriteInt(file, dress->output);
}

DressRecord *Dress_Read(int file, DesignError *error) {
    // Starts from zeroed memory instead of Dress_New, whose default name, folder and set would
    // leak when the pointers read from the file replaced them.
    DressRecord *d = static_cast<DressRecord *>(calloc(1, sizeof(DressRecord)));
    if (!d) {
        DesignError_Set(error, FILE_Tell(file), "out of memory");
        return nullptr;
    }
    int64_t at = FILE_Tell(file);
    char *text = nullptr;
    // Each branch reads one item and is entered only if those before it succeeded, in the order
    // Dress_Write uses: name, folder, dress text, colour, accessory set, output. An item added to
    // one function has to go at the same place in the other.
    if (!(d->name = File_ReadString(file))) {
        DesignError_Set(error, at, "dress name");
    } else if (at = FILE_Tell(file), !(d->folder = File_ReadString(file))) {
        DesignError_Set(error, at, "dress output folder");
    } else if (at = FILE_Tell(file), !(text = File_ReadString(file))) {
        DesignError_Set(error, at, "dress text");
    } else if (ResolveChoice(Catalogue_Get()->dresses, text, &d->dress, &d->dressText), at = FILE_Tell(file),
               !File_ReadHls(file, &d->color)) {
        DesignError_Set(error, at, "dress colour");
    } else if (!(d->accessorySet = AccessorySet_Read(file, error))) {
        // AccessorySet_Read named the place.
    } else if (at = FILE_Tell(file), !File_ReadInt(file, &d->output)) {
        DesignError_Set(error, at, "dress output mark");
    } else {
        // The output value is not range-checked, so an unusual one survives loading and saving;
        // Dress_CheckImage maps it for display.
        return d;
    }
    Dress_Free(d);
    return nullptr;
}

void Dress_SetDress(DressRecord *dress, int32_t index) {
    dress->dress = index;
    // The kept text goes with the old choice. If it stayed, a later index of -1 would make
    // ChoiceText write a part the user had already replaced.
    free(dress->dressText);
    dress->dressText = nullptr;
}

int Dress_CheckImage(const DressRecord *dress) {
    if (dress->output == DRESS_OUTPUT_OFF || dress->output == DRESS_OUTPUT_ON) return dress->output;
    return DRESS_OUTPUT_THIRD;
}

void Dress_ToggleOutput(DressRecord *dress) {
    // A record holding 2 or another unusual value goes to 0 on the first click and then alternates
    // between 0 and 1, so its third state cannot be reached again by clicking.
    dress->output = dress->output == DRESS_OUTPUT_OFF ? DRESS_OUTPUT_ON : DRESS_OUTPUT_OFF;
}

int32_t Dress_CountMarked(const DynArray *dresses) {
    int32_t marked = 0;
    for (int32_t i = 0; i < PtrArray_Count(dresses); i++) {
        const DressRecord *d = static_cast<const DressRecord *>(PtrArray_Get(dresses, i));
        // Compares with exactly 1, so records in the third state are not counted although their
        // output is nonzero.
        if (d && d->output == DRESS_OUTPUT_ON) marked++;
    }
    return marked;
}

// ---- slots ----

int32_t Slots_FindFree(void) {
    for (int32_t i = 0; i < ACCESSORY_SLOT_COUNT; i++)
        if (!accessorySlots[i].inUse) return i;
    return -1;
}

// Only the use mark and the text are reset; the other fields keep old values, which is harmless
// because Slots_Fill overwrites them before the slot counts as used.
void Slots_Clear(void) {
    for (AccessorySlot &s : accessorySlots) {
        s.inUse = 0;
        free(s.accessoryText);
        s.accessoryText = nullptr;
    }
    accessorySlotsInUse = 0;
}

int32_t Slots_Fill(const AccessoryRecord *record) {
    int32_t i = Slots_FindFree();
    if (i < 0 || !record) return -1;
    char *text = nullptr;
    // The text is duplicated before the slot is touched, so running out of memory leaves both the
    // table and the counter unchanged.
    if (record->accessoryText && !(text = Str_Dup(record->accessoryText))) return -1;
    AccessorySlot &s = accessorySlots[i];
    free(s.accessoryText);
    s.inUse = 1;
    s.accessory = record->accessory;
    s.color = record->color;
    s.x = record->x;
    s.y = record->y;
    s.accessoryText = text;
    accessorySlotsInUse++;
    return i;
}

void Slots_Release(int32_t slot) {
    // The inUse test makes a second release of the same slot do nothing, so the counter drops once
    // per filled slot.
    if (slot < 0 || slot >= ACCESSORY_SLOT_COUNT || !accessorySlots[slot].inUse) return;
    AccessorySlot &s = accessorySlots[slot];
    s.inUse = 0;
    free(s.accessoryText);
    s.accessoryText = nullptr;
    if (accessorySlotsInUse > 0) accessorySlotsInUse--;
}
