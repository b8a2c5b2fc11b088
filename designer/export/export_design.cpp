#include "export/export_design.h"

#include "compose/character_picture.h"
#include "compose/preview.h"
#include "model/accessory_layers.h"
#include "model/catalogue.h"

#include <string.h>

#include <vector>

namespace {

struct DesignContext {
    const ExportDesign *design;
    const char *dataFolder;
};

// Dress i as the DRESS page shows it when the export selects it: the model
// wears the dress's kind, colour and accessory set, looked up in the
// catalogue as the page does.
int ComposeFromModel(void *c, int32_t dress, int32_t expression, DIB picture) {
    const DesignContext *ctx = static_cast<const DesignContext *>(c);
    CharaModel worn = *ctx->design->model;
    const DressRecord *record = ctx->design->dresses[dress].record;
    if (record) {
        const Catalogue *cat = Catalogue_Get();
        CharaModel_WearDress(&worn, record, cat ? cat->dresses : nullptr, cat ? cat->accessories : nullptr);
    }
    CharacterPicture composed;
    if (!CharacterPicture_Compose(&worn, ctx->dataFolder, ctx->design->expressions[expression], &composed))
        return 0;
    int ok = DIB_Width(composed.picture) == DIB_Width(picture) &&
             DIB_Height(composed.picture) == DIB_Height(picture);
    if (ok)
        memcpy(DIB_Pixels(picture), DIB_Pixels(composed.picture),
               (size_t)DIB_Pitch(picture) * DIB_Height(picture));
    CharacterPicture_Free(&composed);
    if (ok && ctx->design->nothingShown && ExportPicture_ShowsNothing(picture)) {
        (*ctx->design->nothingShown)++;
        return 0;
    }
    return ok;
}

void TellFile(void *c, const char *path) {
    const ExportDesign *design = static_cast<const DesignContext *>(c)->design;
    if (design->file) design->file(design->fileContext, path);
}

}  // namespace

int ExportPicture_ShowsNothing(DIB picture) {
    if (!picture || DIB_Bits(picture) != 32) return 0;
    const int width = DIB_Width(picture), height = DIB_Height(picture);
    for (int y = 0; y < height; y++) {
        const uint8_t *row = DIB_Pixels(picture) + (size_t)DIB_Pitch(picture) * y;
        for (int x = 0; x < width; x++)
            if (row[x * 4 + 3] != 0) return 0;
    }
    return 1;
}

void Export_Design(const ExportDesign *design, const char *dataFolder, const char *root,
                   ExportReport *report) {
    std::vector<const char *> expressions, macro;
    for (int32_t j = 0; j < design->expressionCount; j++)
        expressions.push_back(design->expressions[j]->folder);
    for (int32_t i = 0; i < PtrArray_Count(design->macroExpressions); i++)
        macro.push_back(
            static_cast<const CatalogueEntry *>(PtrArray_Get(design->macroExpressions, i))->folder);

    DesignContext ctx = {design, dataFolder};
    ExportJob job = {};
    job.name = design->name;
    job.root = root;
    job.dresses = design->dresses;
    job.dressCount = design->dressCount;
    job.expressions = expressions.data();
    job.expressionCount = design->expressionCount;
    job.macroExpressions = macro.data();
    job.macroCount = (int32_t)macro.size();
    job.width = PREVIEW_CANVAS_WIDTH;
    job.height = PREVIEW_CANVAS_HEIGHT;
    job.hooks.context = &ctx;
    job.hooks.compose = ComposeFromModel;
    job.hooks.file = TellFile;
    Export_Execute(&job, report);
}

void Export_DesignPictures(const ExportDesign *design, const char *dataFolder, ExportPictureProc picture,
                           void *context) {
    DesignContext ctx = {design, dataFolder};
    DIB canvas = DIB_Create(32, PREVIEW_CANVAS_WIDTH, PREVIEW_CANVAS_HEIGHT);
    for (int32_t i = 0; i < design->dressCount; i++) {
        if (!ExportDress_IsMarked(&design->dresses[i])) continue;
        for (int32_t j = 0; j < design->expressionCount; j++) {
            int ok = canvas != nullptr;
            if (ok) {
                memset(DIB_Pixels(canvas), 0, (size_t)DIB_Pitch(canvas) * DIB_Height(canvas));
                ok = ComposeFromModel(&ctx, i, j, canvas);
            }
            picture(context, i, j, ok ? canvas : nullptr);
        }
    }
    DIB_Delete_(canvas);
}
