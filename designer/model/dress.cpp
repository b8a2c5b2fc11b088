// Dress records, accessory sets and accessory records.
#include "model/dress.h"

#include "model/catalogue.h"
#include "picbase.h"

#include <stdlib.h>
#include <string.h>

static const char kDefaultDressName[] = "ﾃﾞﾌｫﾙﾄ";
static const char kDefaultDressFolder[] = "default";
static const HlsColor kDefaultColor = {0, 128, 255};

// The smallest accessory record a file can hold: a string, an int32,
// a point and a colour.
static const int64_t kAccessoryMinBytes = FILE_STRING_MIN + 4 + 8 + 3;

// The text to store for a catalogue choice: the entry's folder while the
// index names one, else the text kept from the file the record came from.
static const char *ChoiceText(const DynArray *list, int32_t index, const char *kept) {
    // An index inside the catalogue wins over the kept text. A text the catalogue lacked left a
    // negative index behind, so it is written back unchanged and a save loses nothing.
    if (index >= 0 && index < PtrArray_Count(list)) return Catalogue_FolderAt(list, index);
    return kept ? kept : "";
}

// Maps a text read from a file to an index; keeps the text when the
// catalogue lacks it. 0 when memory runs out.
static int ResolveChoice(const DynArray *list, char *text, int32_t *index, char **kept) {
    *index = Catalogue_IndexOfFolder(list, text);
    // The text is taken over either way: freed when an index stands for it, else handed to the
    // record. The old value of *kept is overwritten without being freed, so it must own nothing;
    // both readers pass a freshly zeroed record.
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
    // Zeroed memory means catalogue entry 0, no kept text, position (0, 0) and slot 0. The slot is
    // only a start value, which whoever puts the record into a set has to make unique.
    AccessoryRecord *r = static_cast<AccessoryRecord *>(calloc(1, sizeof(AccessoryRecord)));
    if (r) r->color = kDefaultColor;
    return r;
}

void Accessory_Free(AccessoryRecord *record) {
    if (!record) return;
    free(record->accessoryText);
    free(record);
}

static void AccessoryFreeProc(void *record) { Accessory_Free(static_cast<AccessoryRecord *>(record)); }

AccessoryRecord *Accessory_Copy(const AccessoryRecord *record) {
    if (!record) return nullptr;
    AccessoryRecord *copy = static_cast<AccessoryRecord *>(malloc(sizeof(AccessoryRecord)));
    if (!copy) return nullptr;
    *copy = *record;
    // The assignment above copied the pointer to the source's text. It is cleared before
    // duplicating, since two records owning one string would free it twice.
    copy->accessoryText = nullptr;
    if (record->accessoryText && !(copy->accessoryText = Str_Dup(record->accessoryText))) {
        // A plain free is enough, because the copy owns no text at this point.
        free(copy);
        return nullptr;
    }
    return copy;
}

int Accessory_Write(const AccessoryRecord *record, ByteStream *out) {
    // The slot is not written; AccessorySet_Read numbers the records afresh.
    const char *text = ChoiceText(Catalogue_Get()->accessories, record->accessory, record->accessoryText);
    return Stream_WriteString(out, text) && Stream_WriteInt(out, record->position) &&
           Stream_WritePoint(out, record->x, record->y) && Stream_WriteHls(out, &record->color);
}

AccessoryRecord *Accessory_Read(ByteStream *in, DesignError *error) {
    AccessoryRecord *r = Accessory_New();
    if (!r) {
        DesignError_Set(error, Stream_Tell(in), "out of memory");
        return nullptr;
    }
    // The offset is taken before each read, so an error names where the item starts and not where
    // the reading stopped.
    int64_t at = Stream_Tell(in);
    char *text = Stream_ReadString(in);
    if (!text) {
        DesignError_Set(error, at, "accessory text");
        Accessory_Free(r);
        return nullptr;
    }
    // From here the record owns the text or it is already freed, so the failures below need only
    // Accessory_Free.
    ResolveChoice(Catalogue_Get()->accessories, text, &r->accessory, &r->accessoryText);
    at = Stream_Tell(in);
    // Each further branch first moves the offset on with a comma expression, then tries the next
    // item. The first failure ends the chain and falls through to the cleanup.
    if (!Stream_ReadInt(in, &r->position)) {
        DesignError_Set(error, at, "accessory position");
    } else if (at = Stream_Tell(in), !Stream_ReadPoint(in, &r->x, &r->y)) {
        DesignError_Set(error, at, "accessory x, y");
    } else if (at = Stream_Tell(in), !Stream_ReadHls(in, &r->color)) {
        DesignError_Set(error, at, "accessory colour");
    } else {
        return r;
    }
    Accessory_Free(r);
    return nullptr;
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
    // The set owns its records, so they go with the array.
    PtrArray_Destroy(set->records, AccessoryFreeProc);
    free(set);
}

AccessorySet *AccessorySet_Copy(const AccessorySet *set) {
    if (!set) return nullptr;
    AccessorySet *copy = AccessorySet_New();
    if (!copy) return nullptr;
    // The selected row is copied as it is, and Accessory_Copy keeps each slot, so the copy has the
    // same rows on the same layers.
    copy->selected = set->selected;
    for (int32_t i = 0; i < PtrArray_Count(set->records); i++) {
        AccessoryRecord *r =
            Accessory_Copy(static_cast<const AccessoryRecord *>(PtrArray_Get(set->records, i)));
        // A record that could not be appended is not yet in the copy and must be freed by itself;
        // the ones appended earlier go with the set. Accessory_Free accepts the null of a failed
        // Accessory_Copy.
        if (!r || PtrArray_Append(copy->records, r) < 0) {
            Accessory_Free(r);
            AccessorySet_Free(copy);
            return nullptr;
        }
    }
    return copy;
}

int AccessorySet_Write(const AccessorySet *set, ByteStream *out) {
    int32_t count = PtrArray_Count(set->records);
    // The selected row comes before the count, the order AccessorySet_Read expects.
    if (!Stream_WriteInt(out, set->selected) || !Stream_WriteInt(out, count)) return 0;
    for (int32_t i = 0; i < count; i++)
        if (!Accessory_Write(AccessorySet_At(set, i), out)) return 0;
    return 1;
}

AccessorySet *AccessorySet_Read(ByteStream *in, DesignError *error) {
    AccessorySet *set = AccessorySet_New();
    if (!set) {
        DesignError_Set(error, Stream_Tell(in), "out of memory");
        return nullptr;
    }
    int64_t at = Stream_Tell(in);
    int32_t count;
    if (!Stream_ReadInt(in, &set->selected)) {
        DesignError_Set(error, at, "selected accessory row");
    } else if (at = Stream_Tell(in), !Stream_ReadInt(in, &count)) {
        DesignError_Set(error, at, "accessory count");
    } else if (count < 0 || count > Stream_Remaining(in) / kAccessoryMinBytes) {
        // A negative count, or one the rest of the stream cannot hold, is refused before any
        // record is read. A record takes at least FILE_STRING_MIN + 15 bytes, so with one byte
        // less than two such records left the division gives 1, and a count of 2 fails.
        DesignError_Set(error, at, "accessory count");
    } else {
        // Slots follow the order in the file: a set with the slots 0, 2 and 5 in memory is read
        // back with 0, 1 and 2.
        for (int32_t i = 0; i < count; i++) {
            AccessoryRecord *r = Accessory_Read(in, error);
            if (!r) {
                AccessorySet_Free(set);
                return nullptr;
            }
            // Records past the 32 layers are read (the dress goes on after
            // them) but not kept.
            r->slot = i;
            if (i >= ACCESSORY_SLOT_COUNT) {
                Accessory_Free(r);
            } else if (PtrArray_Append(set->records, r) < 0) {
                Accessory_Free(r);
                DesignError_Set(error, Stream_Tell(in), "out of memory");
                AccessorySet_Free(set);
                return nullptr;
            }
        }
        return set;
    }
    // Only a bad selected row or count gets here; the loop frees the set itself when it fails.
    AccessorySet_Free(set);
    return nullptr;
}

// A null set counts as empty, which also lets the slot searches below take one: IndexOfSlot then
// gives -1 and FreeSlot gives 0.
int32_t AccessorySet_Count(const AccessorySet *set) { return set ? PtrArray_Count(set->records) : 0; }

AccessoryRecord *AccessorySet_At(const AccessorySet *set, int32_t i) {
    if (!set || i < 0 || i >= PtrArray_Count(set->records)) return nullptr;
    return static_cast<AccessoryRecord *>(PtrArray_Get(set->records, i));
}

int32_t AccessorySet_IndexOfSlot(const AccessorySet *set, int32_t slot) {
    // The list order is the depth order and says nothing about slots, so the whole list is
    // searched.
    for (int32_t i = 0; i < AccessorySet_Count(set); i++)
        if (AccessorySet_At(set, i)->slot == slot) return i;
    return -1;
}

int32_t AccessorySet_FreeSlot(const AccessorySet *set) {
    // The lowest gap is reused: with slots 0, 1 and 3 taken the result is 2. A full set gives -1.
    for (int32_t s = 0; s < ACCESSORY_SLOT_COUNT; s++)
        if (AccessorySet_IndexOfSlot(set, s) < 0) return s;
    return -1;
}

// ---- dress records ----

DressRecord *Dress_New(void) {
    // Zeroing leaves each pointer null until it is filled, so Dress_Free can take a half-built
    // dress.
    DressRecord *d = static_cast<DressRecord *>(calloc(1, sizeof(DressRecord)));
    if (!d) return nullptr;
    d->dress = 0;
    d->color = kDefaultColor;
    d->output = DRESS_OUTPUT_ON;
    d->accessorySet = AccessorySet_New();
    d->name = Str_Dup(kDefaultDressName);
    d->folder = Str_Dup(kDefaultDressFolder);
    if (!d->accessorySet || !d->name || !d->folder) {
        Dress_Free(d);
        return nullptr;
    }
    return d;
}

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
    // Unlike Accessory_Copy, this starts from zeroed memory and copies field by field, so a
    // failure halfway never makes Dress_Free release strings or a set of the source.
    DressRecord *copy = static_cast<DressRecord *>(calloc(1, sizeof(DressRecord)));
    if (!copy) return nullptr;
    copy->dress = dress->dress;
    copy->color = dress->color;
    copy->output = dress->output;
    copy->accessorySet = AccessorySet_Copy(dress->accessorySet);
    copy->name = Str_Dup(dress->name ? dress->name : "");
    copy->folder = Str_Dup(dress->folder ? dress->folder : "");
    // A dress without kept text is normal, so a null dressText in the copy is a failure only when
    // the source had one.
    bool textOk = !dress->dressText || (copy->dressText = Str_Dup(dress->dressText)) != nullptr;
    if (!copy->accessorySet || !copy->name || !copy->folder || !textOk) {
        Dress_Free(copy);
        return nullptr;
    }
    return copy;
}

int Dress_Write(const DressRecord *dress, ByteStream *out) {
    const char *text = ChoiceText(Catalogue_Get()->dresses, dress->dress, dress->dressText);
    // The order here is the file format and must match Dress_Read: name, folder, dress text,
    // colour, accessory set, output mark.
    if (!Stream_WriteString(out, dress->name) || !Stream_WriteString(out, dress->folder) ||
        !Stream_WriteString(out, text) || !Stream_WriteHls(out, &dress->color))
        return 0;
    // Without a set, two zeros stand for the selected row and the count, just as an empty set
    // would write them, so the output mark stays where the reader looks for it.
    if (dress->accessorySet) {
        if (!AccessorySet_Write(dress->accessorySet, out)) return 0;
    } else if (!Stream_WriteInt(out, 0) || !Stream_WriteInt(out, 0)) {
        return 0;
    }
    return Stream_WriteInt(out, dress->output);
}

DressRecord *Dress_Read(ByteStream *in, DesignError *error) {
    // Not Dress_New, whose default strings and set would leak when the reads below overwrite the
    // pointers.
    DressRecord *d = static_cast<DressRecord *>(calloc(1, sizeof(DressRecord)));
    if (!d) {
        DesignError_Set(error, Stream_Tell(in), "out of memory");
        return nullptr;
    }
    int64_t at = Stream_Tell(in);
    char *text = nullptr;
    if (!(d->name = Stream_ReadString(in))) {
        DesignError_Set(error, at, "dress name");
    } else if (at = Stream_Tell(in), !(d->folder = Stream_ReadString(in))) {
        DesignError_Set(error, at, "dress output folder");
    } else if (at = Stream_Tell(in), !(text = Stream_ReadString(in))) {
        DesignError_Set(error, at, "dress text");
    } else if (ResolveChoice(Catalogue_Get()->dresses, text, &d->dress, &d->dressText), at = Stream_Tell(in),
               !Stream_ReadHls(in, &d->color)) {
        // ResolveChoice has run before the colour is read, so the dress text is already settled
        // and Dress_Free covers this failure and the later ones.
        DesignError_Set(error, at, "dress colour");
    } else if (!(d->accessorySet = AccessorySet_Read(in, error))) {
        // AccessorySet_Read named the place.
    } else if (at = Stream_Tell(in), !Stream_ReadInt(in, &d->output)) {
        DesignError_Set(error, at, "dress output mark");
    } else {
        return d;
    }
    Dress_Free(d);
    return nullptr;
}

void Dress_SetDress(DressRecord *dress, int32_t index) {
    // The kept text goes with the old choice; otherwise ChoiceText would write it again if the
    // index ever lay outside the catalogue.
    dress->dress = index;
    free(dress->dressText);
    dress->dressText = nullptr;
}

int Dress_CheckImage(const DressRecord *dress) {
    // The mark is read from the file without a range check. A value such as 7 shows the third
    // image, while the record keeps the 7 and writes it back.
    if (dress->output == DRESS_OUTPUT_OFF || dress->output == DRESS_OUTPUT_ON) return dress->output;
    return DRESS_OUTPUT_THIRD;
}

void Dress_ToggleOutput(DressRecord *dress) {
    // Anything but OFF turns OFF first: 7 becomes OFF, then ON. Toggling never leads back to the
    // third state.
    dress->output = dress->output == DRESS_OUTPUT_OFF ? DRESS_OUTPUT_ON : DRESS_OUTPUT_OFF;
}

int32_t Dress_CountMarked(const DynArray *dresses) {
    int32_t marked = 0;
    for (int32_t i = 0; i < PtrArray_Count(dresses); i++) {
        const DressRecord *d = static_cast<const DressRecord *>(PtrArray_Get(dresses, i));
        // A mark in the third state is not counted, though its image differs from that of OFF.
        if (d && d->output == DRESS_OUTPUT_ON) marked++;
    }
    return marked;
}
