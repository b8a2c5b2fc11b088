#include "export/export_design.h"

#include "compose/character_picture.h"
#include "compose/preview.h"

#include <string.h>

#include <vector>

namespace {

struct DesignContext {
    const ExportDesign *design;
    const char *dataFolder;
};

int ComposeFromModel(void *c, int32_t, int32_t expression, DIB picture) {
    const DesignContext *ctx = static_cast<const DesignContext *>(c);
    CharacterPicture composed;
    if (!CharacterPicture_Compose(ctx->design->model, ctx->dataFolder, ctx->design->expressions[expression],
                                  &composed))
        return 0;
    int ok = DIB_Width(composed.picture) == DIB_Width(picture) &&
             DIB_Height(composed.picture) == DIB_Height(picture);
    if (ok)
        memcpy(DIB_Pixels(picture), DIB_Pixels(composed.picture),
               (size_t)DIB_Pitch(picture) * DIB_Height(picture));
    CharacterPicture_Free(&composed);
    return ok;
}

void TellFile(void *c, const char *path) {
    const ExportDesign *design = static_cast<const DesignContext *>(c)->design;
    if (design->file) design->file(design->fileContext, path);
}

}  // namespace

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
