// A whole export from a design record, without any window: the job of
// export_job.h with every picture drawn by one composer (composer.h) for the
// whole run. figtool's export and sheet and the designer's SAVE page all
// come through here, so they give the same pixels by construction.
#ifndef FIG_EXPORT_DESIGN_H
#define FIG_EXPORT_DESIGN_H

#include "export/composer.h"
#include "export/export_job.h"
#include "model/catalogue.h"
#include "model/character_model.h"

struct CharacterRecord;

struct ExportDesign {
    // The character name (whole), its CHARA choices and its dresses in list
    // order, each worn with its kind, colour and accessories. Borrowed.
    const CharacterRecord *record;
    // Looks up the record's choices; its expressions are exported in list
    // order and listed in macro.txt. Borrowed.
    const Catalogue *catalogue;
    // The CHARA choices as a page shows them, for what a record cannot hold
    // (the cheeks, the hair-accessory colour); null: the record's own
    // (CharaModel_FromRecord).
    const CharaModel *chara = nullptr;
    // Pictures in memory at once (ExportJob::threads): 0 for the number of
    // cores.
    int32_t threads = 0;
    // Told the path of each picture before it is composed; may be null.
    void (*file)(void *context, const char *path) = nullptr;
    void *fileContext = nullptr;
    // When set, receives what the composer did.
    ComposerStats *stats = nullptr;
    // When set, receives the part pictures the composer could not hold (too
    // large for its budget, or memory ran out), one per line with the
    // reason (Composer_TakeRefused); "" when there were none.
    char *refused = nullptr;
    size_t refusedSize = 0;
    // What is written of the pictures (export_options.h); null: the defaults.
    const ExportOptions *options = nullptr;
    // When set, a picture that shows nothing (ExportPicture_ShowsNothing:
    // no layer found a part picture) is not written but counted here, and
    // as a failure in the report. Null writes it as composed, as the
    // designer's export does.
    int32_t *nothingShown = nullptr;
};

// The number of pictures the export writes: marked dresses times the
// catalogue's expressions, or what the options take of them.
int32_t ExportDesign_PictureCount(const ExportDesign *design);

// 1 when no pixel of the 32-bit picture is covered: what is composed when
// no layer drew anything.
int ExportPicture_ShowsNothing(DIB picture);

// Writes the export under root, reading part pictures below dataFolder (the
// folder that holds "data"; null or "" for the working folder). Memory
// running out fails the pictures it touches, never the call.
void Export_Design(const ExportDesign *design, const char *dataFolder, const char *root,
                   ExportReport *report);

// The pictures Export_Design would write, drawn by the same composer,
// handed to `picture` instead of being encoded: marked dresses in list
// order, each with every expression in order. Dress and expression are
// indices into the record's dresses and the catalogue's expressions; the
// picture (32 bits, the export's size) is lent for the call only, and is
// null when it could not be composed. Names are not checked: a dress the
// export refuses for its folder name is still shown.
typedef void (*ExportPictureProc)(void *context, int32_t dress, int32_t expression, DIB picture);
void Export_DesignPictures(const ExportDesign *design, const char *dataFolder, ExportPictureProc picture,
                           void *context);

#endif
