// Dress records: one dress of a character with its accessories, the
// accessory sets a dress carries, the DRESS page's table of accessory slots,
// and their layout inside a design file.
//
// Catalogue choices are stored in a design file as `folder` texts. A reader
// maps the text to an index with Catalogue_IndexOfFolder; a text the
// catalogue lacks (a part folder removed since the design was saved) gives
// the index -1, and the record keeps the text it read. The pages show -1 as
// no choice (no item selected, no picture loaded), and writing a record whose
// index is -1 writes the kept text again, so that the design loses nothing
// and finds the part again once its folder is back. A page that lets the user
// choose another part sets the index and frees the kept text.
#ifndef FIG_MODEL_DRESS_H
#define FIG_MODEL_DRESS_H

#include "compose/hls.h"
#include "dynarray.h"
#include "model/record_io.h"

#include <stdint.h>

#define ACCESSORY_SLOT_COUNT  32
#define ACCESSORY_LAYER_FIRST 2100

// One accessory layer of the DRESS page; slot i is the layer 2100 + i.
struct AccessorySlot {
    int32_t inUse;      // 1 while an accessory layer uses the slot
    int32_t accessory;  // index into the catalogue's `accessories`; 0 is "なし"
    HlsColor color;
    int32_t x, y;  // the layer's position in picture coordinates
    // The accessory text the design file held while `accessory` is -1, else
    // null; owned by the slot.
    char *accessoryText;
};

// An accessory stored in a dress: a slot whose first field is its place
// among the depth list's other rows.
struct AccessoryRecord {
    // The number of depth-list rows that are not accessories and come before
    // this accessory's row.
    int32_t position;
    int32_t accessory;
    HlsColor color;
    int32_t x, y;
    char *accessoryText;  // as in AccessorySlot; owned by the record
};

struct AccessorySet {
    int32_t selected;   // the selected depth-list row when gathered, -1 for none
    DynArray *records;  // AccessoryRecord*, in depth-list order, row 0 first; owned
};

// Values of DressRecord::output.
#define DRESS_OUTPUT_OFF   0
#define DRESS_OUTPUT_ON    1
#define DRESS_OUTPUT_THIRD 2

struct DressRecord {
    int32_t dress;  // index into the catalogue's `dresses`
    HlsColor color;
    AccessorySet *accessorySet;  // never null in a record from this file; owned
    // 1 marked for output; 0 not; 2 the third state of old design files.
    // Any other value a file holds is kept as it is and treated like 2.
    int32_t output;
    char *name;       // display name; owned
    char *folder;     // output folder name; owned
    char *dressText;  // the dress text read while `dress` is -1, else null; owned
};

// The DRESS page's slots and the number of them in use.
extern AccessorySlot accessorySlots[ACCESSORY_SLOT_COUNT];
extern int32_t accessorySlotsInUse;

// ---- dress.cpp ----
// dress 0, colour (0, 128, 255), an empty set, output 1, "ﾃﾞﾌｫﾙﾄ", "default".
DressRecord *Dress_New(void);
DressRecord *Dress_Copy(const DressRecord *dress);
void Dress_Free(DressRecord *dress);
// PtrArray disposal callback over Dress_Free.
void Dress_FreeProc(void *dress);
// Writes the record; 1 when every byte was written.
int Dress_Write(const DressRecord *dress, int file);
// Null for a record that is cut short or impossible; the reason and offset
// go to error (may be null).
DressRecord *Dress_Read(int file, DesignError *error = nullptr);
// Sets the dress kind chosen by the user and drops the kept text.
void Dress_SetDress(DressRecord *dress, int32_t index);

// Which of the three check images shows `output`: values other than 0 and 1
// show the third one.
int Dress_CheckImage(const DressRecord *dress);
// A click on the check box: 0 becomes 1, every other value 0.
void Dress_ToggleOutput(DressRecord *dress);
// The number of records in a list of DressRecord* whose output is exactly 1.
int32_t Dress_CountMarked(const DynArray *dresses);

AccessorySet *AccessorySet_New(void);
AccessorySet *AccessorySet_Copy(const AccessorySet *set);
void AccessorySet_Free(AccessorySet *set);
int AccessorySet_Write(const AccessorySet *set, int file);
// Reads every stored record but keeps only the first 32: the page has no
// more slots than that.
AccessorySet *AccessorySet_Read(int file, DesignError *error = nullptr);

// Null when memory runs out; the copy has its own kept text.
AccessoryRecord *Accessory_New(void);
AccessoryRecord *Accessory_Copy(const AccessoryRecord *record);
void Accessory_Free(AccessoryRecord *record);
int Accessory_Write(const AccessoryRecord *record, int file);
AccessoryRecord *Accessory_Read(int file, DesignError *error = nullptr);
// A record from slot `slot` at `position` among the other rows, at the
// layer's current position x, y. Null for a free or unknown slot.
AccessoryRecord *Accessory_FromSlot(int32_t slot, int32_t position, int32_t x, int32_t y);

// The lowest free slot, or -1 when all 32 are in use.
int32_t Slots_FindFree(void);
// Frees every slot (and the texts they keep) and zeroes the counter.
void Slots_Clear(void);
// Takes the lowest free slot for the record: copies its fields (and a copy of
// its text), marks it in use and counts it. The slot index, or -1 when all
// 32 are in use or memory runs out; nothing is written outside the table.
int32_t Slots_Fill(const AccessoryRecord *record);
// Gives slot `slot` back; the counter drops. Nothing for a free slot.
void Slots_Release(int32_t slot);

#endif
