// Character pictures without a window: a private PreviewData holds the tree,
// the queue and the image cache for one composition, so every step is the
// preview's own code.
#include "compose/character_picture.h"

#include "compose/layer_image.h"
#include "compose/loader.h"
#include "compose/preview.h"
#include "model/accessory_layers.h"
#include "model/chara_files.h"

#include <string.h>

namespace {

void QueueOnPreview(void *context, LoadRequest *request) {
    LoadQueue_Append(static_cast<PreviewData *>(context), request);
}

// The parts in the order the page's expression change and hair choices
// queue them; each layer ends with the picture of its last request either
// way.
const int kParts[] = {CHARA_PART_CHEEK, CHARA_PART_BROW,       CHARA_PART_EYE,
                      CHARA_PART_MOUTH, CHARA_PART_FRONT_HAIR, CHARA_PART_BACK_HAIR};

}  // namespace

int CharacterPicture_Compose(const CharaModel *model, const char *dataFolder,
                             const CatalogueEntry *expression, CharacterPicture *out) {
    if (!out) return 0;
    out->canvas = out->picture = nullptr;
    if (!model) return 0;
    CharaModel choice = *model;
    if (expression) choice.expression = expression;

    PreviewData *preview = PreviewData_New();
    if (!preview) return 0;
    int ok = CharaModel_BuildTree(preview->root, preview->paintOrder);
    if (ok) {
        for (int part : kParts)
            CharaModel_QueuePart(&choice, preview->root, part, dataFolder, QueueOnPreview, preview);
        CharaModel_QueueDress(&choice, preview->root, dataFolder, QueueOnPreview, preview);
        int placed = CharaModel_PlaceAccessories(&choice, preview->root, preview->paintOrder, dataFolder,
                                                 QueueOnPreview, preview);
        Loader_Run(preview, nullptr);
        // An accessory layer not made, a part picture refused or a request
        // dropped for memory would make this picture another than the
        // design's.
        int wanted = choice.accessoryCount < CHARA_ACCESSORIES_MAX ? choice.accessoryCount : CHARA_ACCESSORIES_MAX;
        ok = placed == wanted && !PaintOrder_LacksPicture(preview->paintOrder) && LoadQueue_Dropped(preview) == 0;
        Preview_Compose(preview);
        out->canvas = DIB_MakeCopy(preview->canvas);
        out->picture = DIB_Create(32, DIB_Width(preview->canvas), DIB_Height(preview->canvas));
        if (out->picture) {
            // Pixels no layer covers stay transparent black.
            memset(DIB_Pixels(out->picture), 0,
                   static_cast<size_t>(DIB_Pitch(out->picture)) * DIB_Height(out->picture));
            PaintOrder_Draw(preview->paintOrder, out->picture);
        }
        ok = ok && out->canvas && out->picture;
    }
    PreviewData_Free(preview);
    if (!ok) CharacterPicture_Free(out);
    return ok;
}

void CharacterPicture_Free(CharacterPicture *picture) {
    if (!picture) return;
    DIB_Delete_(picture->canvas);
    DIB_Delete_(picture->picture);
    picture->canvas = picture->picture = nullptr;
}
