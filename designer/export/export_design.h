// A whole export from a design's choices, without any window: the job of
// export_job.h with every picture composed by CharacterPicture_Compose, the
// composition the preview itself is built on. A headless export calls this.
#ifndef FIG_EXPORT_DESIGN_H
#define FIG_EXPORT_DESIGN_H

#include "export/export_job.h"
#include "model/character_model.h"

struct ExportDesign {
    const char *name;            // the character name, whole
    const CharaModel *model;     // the CHARA choices and colours
    const ExportDress *dresses;  // in list order; borrowed
    int32_t dressCount;
    const CatalogueEntry *const *expressions;  // in the order exported; borrowed
    int32_t expressionCount;
    const DynArray *macroExpressions;  // CatalogueEntry*, the catalogue's list for macro.txt
    // Told the path of each picture before it is written; may be null.
    void (*file)(void *context, const char *path);
    void *fileContext;
};

// Writes the export under root, reading part pictures below dataFolder (the
// folder that holds "data"; null or "" for the working folder).
//
// The model composes the CHARA parts (body, face, hair); a dress's own
// layers and accessories are not part of it, so its pictures show the
// character without them.
void Export_Design(const ExportDesign *design, const char *dataFolder, const char *root,
                   ExportReport *report);

#endif
