// A character picture composed afresh without a window: the same layer
// tree, load requests, loader work, palette recolouring and composition as
// the preview, run synchronously on the caller's thread. It is the reference
// for one picture (samplegen's previews, the tests); the export draws a
// whole run with one composer (export/composer.h), which the tests hold to
// this picture for picture.
#ifndef FIG_COMPOSE_CHARACTER_PICTURE_H
#define FIG_COMPOSE_CHARACTER_PICTURE_H

#include "model/character_model.h"

#include "picbase.h"

struct CharacterPicture {
    DIB canvas;   // 24 bits, the preview's canvas: the paint order on green
    DIB picture;  // 32 bits with alpha: the paint order on transparent black
};

// Composes the model's choices in the given expression (null: the model's
// own), with the model's dress and accessories (CharaModel_WearDress). dataFolder is the folder that holds "data" (null or empty: the
// working folder, as the designer reads it). Pictures that are missing
// leave their layers empty, as in the preview. Returns 1 with both pictures
// set (the caller frees them with CharacterPicture_Free), 0 when memory ran
// out or a part picture was refused for the load budget (nothing to free).
int CharacterPicture_Compose(const CharaModel *model, const char *dataFolder,
                             const CatalogueEntry *expression, CharacterPicture *out);
// Deletes both pictures and clears the record. Accepts null.
void CharacterPicture_Free(CharacterPicture *picture);

#endif
