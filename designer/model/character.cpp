// The character record: defaults, disposal, writing and reading.
#include "model/character.h"

#include "model/catalogue.h"
#include "picbase.h"
#include "model/dress.h"

#include <stdlib.h>
#include <string.h>

// Turns one design into a record in memory and back into a stream of bytes. Part choices are
// catalogue indices in memory but folder texts in the stream, so both writing and reading
// translate through the loaded catalogue, which must therefore be built first. Writing and reading
// go through the same items in the same order, and a change to one needs the same change in the
// other. Dress records have their own lifetime: freeing a record leaves them alone, so an owner
// that still holds them empties the array first.
static const char kNewName[] = "NEW";
static const HlsColor kDefaultColor = {0, 128, 255};

// The smallest dress record a file can hold (see dress.cpp).
static const int64_t kDressMinBytes = 3 * FILE_STRING_MIN + 3 + 4 + 4 + 4;

static DynArray *NewDressArray(void) { return DynArray_Create(32, 16, sizeof(void *)); }

// calloc leaves each choice index at 0, so a new design starts with the first entry of each list
// rather than with no choice, and the kept texts start as null.
CharacterRecord *Character_New(const char *defaultFolder) {
    CharacterRecord *r = static_cast<CharacterRecord *>(calloc(1, sizeof(CharacterRecord)));
    if (!r) return nullptr;
    r->name = Str_Dup(kNewName);
    r->outputFolder = Str_Dup(defaultFolder ? defaultFolder : "");
    r->useChosenFolder = 1;
    r->browColor = r->eyeColor = r->mouthColor = r->hairColor = kDefaultColor;
    r->defaultHairColor = 1;
    r->dresses = NewDressArray();
    DressRecord *dress = Dress_New();
    // The append stands last in the condition, so whenever this branch runs the dress is not in
    // the array. Freeing it by itself and then emptying the array therefore cannot free it twice.
    if (!r->name || !r->outputFolder || !r->dresses || !dress || PtrArray_Append(r->dresses, dress) < 0) {
        Dress_Free(dress);
        Character_FreeDresses(r);
        Character_Free(r);
        return nullptr;
    }
    // With no dress in the catalogue the dress keeps the designer's default
    // colour.
    const CatalogueEntry *first =
        static_cast<const CatalogueEntry *>(PtrArray_Get(Catalogue_Get()->dresses, 0));
    if (first) dress->color = first->color;
    return r;
}

void Character_Free(CharacterRecord *record) {
    if (!record) return;
    free(record->name);
    free(record->outputFolder);
    free(record->browText);
    free(record->eyeText);
    free(record->mouthText);
    free(record->hairText);
    free(record->backHairText);
    free(record->expressionText);
    // The null callback leaves the dress records untouched, because pages may still be using them;
    // only the array goes.
    PtrArray_Destroy(record->dresses, nullptr);
    free(record);
}

void Character_FreeDresses(CharacterRecord *record) {
    if (record) PtrArray_Empty(record->dresses, Dress_FreeProc);
}

// An index outside the list, not just -1, falls back to the kept text, and a null kept text is
// written as an empty string so that the item still takes its place in the stream.
static int WriteChoice(ByteStream *out, const DynArray *list, int32_t index, const char *kept) {
    if (index >= 0 && index < PtrArray_Count(list))
        return Stream_WriteString(out, Catalogue_FolderAt(list, index));
    return Stream_WriteString(out, kept ? kept : "");
}

int Character_Write(const CharacterRecord *r, ByteStream *out) {
    const Catalogue *c = Catalogue_Get();
    // The order of this chain is the file layout that Character_Read expects. The && stops at the
    // first failed write, so nothing is written after a gap.
    int ok = Stream_WriteString(out, r->name) && Stream_WriteString(out, r->outputFolder) &&
             Stream_WriteInt(out, r->useChosenFolder) && WriteChoice(out, c->brows, r->brow, r->browText) &&
             Stream_WriteHls(out, &r->browColor) && WriteChoice(out, c->eyes, r->eye, r->eyeText) &&
             Stream_WriteHls(out, &r->eyeColor) && WriteChoice(out, c->mouths, r->mouth, r->mouthText) &&
             Stream_WriteHls(out, &r->mouthColor) && WriteChoice(out, c->hairs, r->hair, r->hairText) &&
             Stream_WriteHls(out, &r->hairColor) &&
             WriteChoice(out, c->hairs, r->backHair, r->backHairText) &&
             Stream_WriteInt(out, r->separateBackHair) && Stream_WriteInt(out, r->defaultHairColor) &&
             WriteChoice(out, c->expressions, r->expression, r->expressionText);
    if (!ok) return 0;
    int32_t count = PtrArray_Count(r->dresses);
    if (!Stream_WriteInt(out, count)) return 0;
    for (int32_t i = 0; i < count; i++)
        if (!Dress_Write(static_cast<const DressRecord *>(PtrArray_Get(r->dresses, i)), out)) return 0;
    return 1;
}

// The reading of one record, item by item; the first failure stops it and
// records where it happened.
namespace {
// Once ok is false the item methods return without touching the stream. Character_Read can thus
// list its items without a test after each one, and the error keeps the offset and name of the
// first failure.
struct Reader {
    ByteStream *in;
    DesignError *error;
    bool ok = true;

    void Fail(int64_t at, const char *what) {
        ok = false;
        DesignError_Set(error, at, what);
    }
    void String(char **out, const char *what) {
        if (!ok) return;
        // Taken before the read, so that the error points at the start of the bad item and not at
        // where reading gave up.
        int64_t at = Stream_Tell(in);
        if (!(*out = Stream_ReadString(in))) Fail(at, what);
    }
    void Int(int32_t *out, const char *what) {
        if (!ok) return;
        int64_t at = Stream_Tell(in);
        if (!Stream_ReadInt(in, out)) Fail(at, what);
    }
    void Hls(HlsColor *out, const char *what) {
        if (!ok) return;
        int64_t at = Stream_Tell(in);
        if (!Stream_ReadHls(in, out)) Fail(at, what);
    }
    // A catalogue choice: the index of its text, the text kept when the
    // catalogue lacks it.
    void Choice(const DynArray *list, int32_t *index, char **kept, const char *what) {
        char *text = nullptr;
        String(&text, what);
        if (!ok) return;
        *index = Catalogue_IndexOfFolder(list, text);
        // The text has one owner on either path: freed here when the index stands for it, or
        // handed to the record, whose Character_Free releases it. A kept text thus goes with index
        // -1, the pair WriteChoice needs to write it back.
        if (*index >= 0)
            free(text);
        else
            *kept = text;
    }
};
}  // namespace

CharacterRecord *Character_Read(ByteStream *file, DesignError *error) {
    CharacterRecord *r = static_cast<CharacterRecord *>(calloc(1, sizeof(CharacterRecord)));
    if (!r || !(r->dresses = NewDressArray())) {
        DesignError_Set(error, Stream_Tell(file), "out of memory");
        Character_Free(r);
        return nullptr;
    }
    const Catalogue *c = Catalogue_Get();
    Reader in{file, error};
    in.String(&r->name, "name");
    in.String(&r->outputFolder, "output folder");
    in.Int(&r->useChosenFolder, "chosen-folder flag");
    in.Choice(c->brows, &r->brow, &r->browText, "eyebrows");
    in.Hls(&r->browColor, "eyebrow colour");
    in.Choice(c->eyes, &r->eye, &r->eyeText, "eyes");
    in.Hls(&r->eyeColor, "eye colour");
    in.Choice(c->mouths, &r->mouth, &r->mouthText, "mouth");
    in.Hls(&r->mouthColor, "mouth colour");
    in.Choice(c->hairs, &r->hair, &r->hairText, "front hair");
    in.Hls(&r->hairColor, "hair colour");
    in.Choice(c->hairs, &r->backHair, &r->backHairText, "back hair");
    in.Int(&r->separateBackHair, "separate back hair flag");
    in.Int(&r->defaultHairColor, "default hair colour flag");
    in.Choice(c->expressions, &r->expression, &r->expressionText, "expression");
    int64_t at = Stream_Tell(file);
    int32_t count = 0;
    in.Int(&count, "dress count");
    // Refuses an impossible count before any dress is read. If the rest of the file has room for
    // ten of the smallest dresses, a count of 11 fails here, with the offset of the count itself.
    // Dividing the remaining bytes avoids a product that could overflow.
    if (in.ok && (count < 0 || count > Stream_Remaining(file) / kDressMinBytes)) in.Fail(at, "dress count");
    for (int32_t i = 0; in.ok && i < count; i++) {
        DressRecord *dress = Dress_Read(file, error);
        if (!dress) {
            // Dress_Read was given the error and reports its own failure, so only the flag is
            // cleared here; calling Fail would replace that report.
            in.ok = false;
        } else if (PtrArray_Append(r->dresses, dress) < 0) {
            Dress_Free(dress);
            in.Fail(Stream_Tell(file), "out of memory");
        }
    }
    if (!in.ok) {
        // The dresses read so far belong to this record alone, so they have to go before
        // Character_Free drops the array that points to them.
        Character_FreeDresses(r);
        Character_Free(r);
        return nullptr;
    }
    return r;
}
