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
    void (*file)(void *context, const char *path) = nullptr;
    void *fileContext = nullptr;
    // When set, a picture that shows nothing (ExportPicture_ShowsNothing:
    // no layer found a part picture) is not written but counted here, and
    // as a failure in the report. Null writes it as composed, as the
    // designer's export does.
    int32_t *nothingShown = nullptr;
};

// 1 when no pixel of the 32-bit picture is covered: what is composed when
// no layer drew anything.
int ExportPicture_ShowsNothing(DIB picture);

// Writes the export under root, reading part pictures below dataFolder (the
// folder that holds "data"; null or "" for the working folder).
//
// The model composes the CHARA parts (body, face, hair); each dress with a
// record is worn over them with its accessories, as the DRESS page shows it,
// by the catalogue loaded for dataFolder.
void Export_Design(const ExportDesign *design, const char *dataFolder, const char *root,
                   ExportReport *report);

// The pictures Export_Design would write, composed the same way, handed to
// `picture` instead of being written: marked dresses in list order, each
// with every expression in order. Dress and expression are indices into the
// design's arrays; the picture (32 bits, the export's size) is lent for the
// call only, and is null when it could not be composed. Names are not
// checked: a dress the export refuses for its folder name is still shown.
typedef void (*ExportPictureProc)(void *context, int32_t dress, int32_t expression, DIB picture);
void Export_DesignPictures(const ExportDesign *design, const char *dataFolder, ExportPictureProc picture,
                           void *context);

#endif
