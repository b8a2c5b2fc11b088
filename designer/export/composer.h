// The composer of a whole export: one layer tree, one image cache and one
// set of load requests for every picture of a run, so that a part picture
// is read and decoded once per export however many pictures show it.
//
// It starts from the CHARA choices (the model a design record gives, or the
// one a page shows) and is then told what changes between two pictures: a
// dress (Composer_WearDress queues only the body, the dress and the
// accessory layers again) or an expression (Composer_SetExpression queues
// only the face parts). Composer_Draw loads what was queued and draws the
// paint order into the caller's picture. The tree, the paint order and the
// requests are the model's (CharaModel_BuildTree, CharaModel_QueuePart,
// DressPictures_For, CharaModel_PlaceAccessories), so a picture is exactly
// the one a fresh composition of the same choices gives
// (CharacterPicture_Compose) and the preview shows.
//
// The cache holds each file's decoded picture, its grey+alpha conversion
// once a layer recolours it, and one palette per colour; a layer's slot
// borrows them (the composer's layers never free their slot pictures).
// Pictures no layer shows are let go, least recently used first, once the
// cache holds more than kComposerCacheBytes. All decoded pictures, shown or
// not, stay within IMAGE_LOAD_BUDGET_BYTES: a part picture that does not fit
// is refused from its header, before its pixels are allocated.
//
// A composer belongs to one thread at a time (it may start helpers of its
// own to decode); it reads the catalogue it was given, which must outlive
// it.
#ifndef FIG_EXPORT_COMPOSER_H
#define FIG_EXPORT_COMPOSER_H

#include "model/catalogue.h"
#include "model/character_model.h"

#include "picbase.h"

#include <stddef.h>
#include <stdint.h>

struct DressRecord;
struct Composer;

// How many bytes of decoded pictures the cache keeps before it lets go of
// those no layer shows.
extern const size_t kComposerCacheBytes;

// A composer for the model's choices over the catalogue, with part pictures
// read below dataFolder (the folder that holds "data"; null or "" for the
// working folder). The model's own dress, accessories and expression are
// worn at first. Null when memory runs out.
Composer *Composer_New(const CharaModel *model, const Catalogue *catalogue, const char *dataFolder);
void Composer_Free(Composer *composer);

// Wears a dress record (kind, colour, accessories, looked up in the
// catalogue as the DRESS page does: CharaModel_WearDress); null takes the
// dress off. Only the body, dress and accessory layers are queued again.
void Composer_WearDress(Composer *composer, const DressRecord *dress);
// The face parts in another expression; the rest stays as it is.
void Composer_SetExpression(Composer *composer, const CatalogueEntry *expression);

// Loads what was queued and draws the character into the picture (32 bits,
// any size; cleared to transparent black first, pixels no layer covers stay
// so). 1 on success; 0 for a missing picture or composer, and when the
// drawing is not the design's: a part picture it shows could not be held
// (beyond IMAGE_LOAD_BUDGET_BYTES of decoded pictures, or memory ran out;
// see Composer_TakeRefused), or memory ran out in the composer itself,
// which then fails every later picture too.
int Composer_Draw(Composer *composer, DIB picture);

// Decodes the part files a picture needs on up to `threads` threads at once
// (1 at first: on the caller's thread only).
void Composer_SetThreads(Composer *composer, int32_t threads);

// Changes how many bytes of pictures no layer shows the cache keeps
// (kComposerCacheBytes at first); 0 lets each go as soon as no layer shows
// it.
void Composer_SetCacheBytes(Composer *composer, size_t bytes);

// What a composer has done so far.
struct ComposerStats {
    int32_t requests;  // layer fills
    int32_t decodes;   // part files read and decoded (missing ones included)
};
ComposerStats Composer_Stats(const Composer *composer);

// The part pictures not held so far, each once, one per line with the
// reason (kPictureTooLargeNote or kPictureNoMemoryNote appended), cut at a
// whole line to fit size bytes; the list starts afresh.
void Composer_TakeRefused(Composer *composer, char *out, size_t size);

#endif
