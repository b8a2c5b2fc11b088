// Dress records: one dress of a character with its accessories, the
// accessory sets a dress carries, and their layout inside a design file.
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

#include "hls_color.h"
#include "dynarray.h"
#include "model/record_io.h"

#include <stdint.h>

// A set holds at most this many accessories: the preview has one layer id
// (2100 + slot) for each.
#define ACCESSORY_SLOT_COUNT  32
#define ACCESSORY_LAYER_FIRST 2100

// An accessory stored in a dress.
struct AccessoryRecord {
    // The number of depth-list rows that are not accessories and come before
    // this accessory's row.
    int32_t position;
    int32_t accessory;  // index into the catalogue's `accessories`; 0 is "なし"
    HlsColor color;
    int32_t x, y;  // the layer's position in picture coordinates
    // The accessory text the design file held while `accessory` is -1, else
    // null; owned by the record.
    char *accessoryText;
    // Which of the 32 accessory layers (2100 + slot) shows the record; each
    // record of a set has its own. Not stored in the file: a set read from a
    // file numbers its records 0, 1, ... in order.
    int32_t slot;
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

// ---- dress.cpp ----
// dress 0, colour (0, 128, 255), an empty set, output 1, "ﾃﾞﾌｫﾙﾄ", "default".
DressRecord *Dress_New(void);
DressRecord *Dress_Copy(const DressRecord *dress);
void Dress_Free(DressRecord *dress);
// PtrArray disposal callback over Dress_Free.
void Dress_FreeProc(void *dress);
// Writes the record; 1 when every byte was written.
int Dress_Write(const DressRecord *dress, ByteStream *out);
// Null for a record that is cut short or impossible; the reason and offset
// go to error (may be null).
DressRecord *Dress_Read(ByteStream *in, DesignError *error = nullptr);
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
int AccessorySet_Write(const AccessorySet *set, ByteStream *out);
// Reads every stored record but keeps only the first 32 (slots 0..31):
// the preview has no more accessory layers than that.
AccessorySet *AccessorySet_Read(ByteStream *in, DesignError *error = nullptr);
// The number of records, 0 for a null set.
int32_t AccessorySet_Count(const AccessorySet *set);
// Record i, or null outside the set.
AccessoryRecord *AccessorySet_At(const AccessorySet *set, int32_t i);
// The lowest slot no record of the set uses, -1 when all 32 are used.
int32_t AccessorySet_FreeSlot(const AccessorySet *set);
// The index of the record with that slot, -1 when none has it.
int32_t AccessorySet_IndexOfSlot(const AccessorySet *set, int32_t slot);

// A new record: accessory 0, the default colour, at (0, 0), slot 0. Null when
// memory runs out; a copy has its own kept text and the same slot.
AccessoryRecord *Accessory_New(void);
AccessoryRecord *Accessory_Copy(const AccessoryRecord *record);
void Accessory_Free(AccessoryRecord *record);
int Accessory_Write(const AccessoryRecord *record, ByteStream *out);
AccessoryRecord *Accessory_Read(ByteStream *in, DesignError *error = nullptr);

#endif
