/*
 * Turns one design into a run of composed pictures and either writes them through the export job
 * or lends them one by one to a callback. Both routes build a DesignRun, which flattens the
 * record's dresses and the catalogue's expressions into two lists and makes the one composer that
 * draws them all. Dress and expression travel as indices into those lists, and a picture depends
 * on what was selected last, so selecting comes before drawing. What the composer did is handed to
 * the caller when the run is destroyed.
 */
#include "export/export_design.h"

#include "compose/preview.h"
#include "export/sprite_export.h"
#include "model/character.h"
#include "model/dress.h"

#include <stdio.h>
#include <string.h>

#include <exception>
#include <string>
#include <vector>

namespace {

// The design as the job and the composer see it.
struct DesignRun {
    // Read again by the destructor, so the design must outlive the run.
    const ExportDesign *design;
    // Stays null when Composer_New fails; both routes test it before drawing.
    Composer *composer = nullptr;
    std::vector<ExportDress> dresses;
    std::vector<const CatalogueEntry *> expressions;

    // Null dresses get a place too, with an empty folder and output 0, so an index means the same
    // dress here, in the record's list and in the callbacks.
    DesignRun(const ExportDesign *d, const char *dataFolder) : design(d) {
        const CharacterRecord *r = d->record;
        for (int32_t i = 0; r && i < PtrArray_Count(r->dresses); i++) {
            const DressRecord *dress = static_cast<const DressRecord *>(PtrArray_Get(r->dresses, i));
            dresses.push_back(
                {dress && dress->folder ? dress->folder : "", dress ? dress->output : 0, dress});
        }
        const DynArray *list = d->catalogue ? d->catalogue->expressions : nullptr;
        for (int32_t j = 0; j < PtrArray_Count(list); j++) expressions.push_back(Catalogue_EntryAt(list, j));
        CharaModel model;
        if (d->chara)
            model = *d->chara;
        else
            CharaModel_FromRecord(&model, r, d->catalogue);
        composer = Composer_New(&model, d->catalogue, dataFolder);
        Composer_SetThreads(composer, d->threads > 0 ? d->threads : Export_DefaultThreads());
    }
    // Statistics and refused pictures are read out before the composer that holds them is freed.
    // This also happens when an exception leaves a function that owns a finished run.
    ~DesignRun() {
        if (design->stats) *design->stats = Composer_Stats(composer);
        if (design->refused) Composer_TakeRefused(composer, design->refused, design->refusedSize);
        Composer_Free(composer);
    }
};

void SelectDress(void *c, int32_t i) {
    DesignRun *run = static_cast<DesignRun *>(c);
    Composer_WearDress(run->composer, run->dresses[i].record);
}

void SelectExpression(void *c, int32_t, int32_t j) {
    DesignRun *run = static_cast<DesignRun *>(c);
    Composer_SetExpression(run->composer, run->expressions[j]);
}

// Returns 0 both for a failed drawing and for an empty picture, but only the empty one is added to
// nothingShown. The pixels are scanned only when the caller asked for that count.
int Compose(void *c, int32_t, int32_t, DIB picture) {
    DesignRun *run = static_cast<DesignRun *>(c);
    if (!Composer_Draw(run->composer, picture)) return 0;
    if (run->design->nothingShown && ExportPicture_ShowsNothing(picture)) {
        (*run->design->nothingShown)++;
        return 0;
    }
    return 1;
}

void TellFile(void *c, const char *path) {
    const ExportDesign *design = static_cast<DesignRun *>(c)->design;
    if (design->file) design->file(design->fileContext, path);
}

}  // namespace

// Only the alpha byte, the fourth of each pixel, decides: colour under zero alpha still counts as
// nothing. A null picture or another depth gives 0, so it is not taken for an empty one.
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

// Without options this is a plain product: 3 marked dresses and 16 expressions give 48. With
// options the lists are built in the same order as DesignRun's.
int32_t ExportDesign_PictureCount(const ExportDesign *design) {
    const DynArray *expressions = design->catalogue ? design->catalogue->expressions : nullptr;
    if (!design->options)
        return design->record ? Dress_CountMarked(design->record->dresses) * PtrArray_Count(expressions) : 0;
    std::vector<ExportDress> dresses;
    for (int32_t i = 0; design->record && i < PtrArray_Count(design->record->dresses); i++) {
        const DressRecord *d = static_cast<const DressRecord *>(PtrArray_Get(design->record->dresses, i));
        dresses.push_back({d && d->folder ? d->folder : "", d ? d->output : 0, d});
    }
    std::vector<const char *> folders;
    for (int32_t j = 0; j < PtrArray_Count(expressions); j++)
        folders.push_back(Catalogue_EntryAt(expressions, j)->folder);
    return SpriteExport_PictureCount(design->options, dresses.data(), (int32_t)dresses.size(), folders.data(),
                                     (int32_t)folders.size());
}

static void ExportWith(const ExportDesign *design, const char *dataFolder, const char *root,
                       ExportReport *report);

void Export_Design(const ExportDesign *design, const char *dataFolder, const char *root,
                   ExportReport *report) {
    // Cleared up front because the run's destructor fills it, and that does not run if the
    // constructor throws.
    if (design->refused && design->refusedSize) design->refused[0] = '\0';
    try {
        ExportWith(design, dataFolder, root, report);
    } catch (const std::exception &) {
        // Not even the run's lists fit: nothing is written, everything has
        // failed.
        memset(report, 0, sizeof *report);
        // The extra one keeps the failure count above zero even for a design without pictures: 48
        // pictures give 49, none gives 1.
        report->failed = ExportDesign_PictureCount(design) + 1;
        snprintf(report->firstFailed, sizeof report->firstFailed, "%s", root);
    }
}

static void ExportWith(const ExportDesign *design, const char *dataFolder, const char *root,
                       ExportReport *report) {
    // The job below borrows pointers to this run and into its vectors and the two name lists, so
    // they must stay alive and must not grow until Export_Execute returns.
    DesignRun run(design, dataFolder);
    std::vector<const char *> names, displayNames;
    for (const CatalogueEntry *e : run.expressions) {
        // A null entry becomes an empty name instead of being skipped, which keeps both name lists
        // in step with run.expressions.
        names.push_back(e ? e->folder : "");
        displayNames.push_back(e ? e->name : "");
    }

    ExportJob job = {};
    job.name = design->record && design->record->name ? design->record->name : "";
    job.root = root;
    job.dresses = run.dresses.data();
    job.dressCount = (int32_t)run.dresses.size();
    job.expressions = names.data();
    job.expressionCount = (int32_t)names.size();
    job.macroExpressions = names.data();
    job.macroCount = (int32_t)names.size();
    job.width = PREVIEW_CANVAS_WIDTH;
    job.height = PREVIEW_CANVAS_HEIGHT;
    job.threads = design->threads;
    job.options = design->options;
    job.expressionNames = displayNames.data();
    job.hooks.context = &run;
    job.hooks.selectDress = SelectDress;
    job.hooks.selectExpression = SelectExpression;
    job.hooks.file = TellFile;
    job.hooks.compose = run.composer ? Compose : [](void *, int32_t, int32_t, DIB) { return 0; };
    Export_Execute(&job, report);
}

static void PicturesWith(const ExportDesign *design, const char *dataFolder, ExportPictureProc picture,
                         void *context);

void Export_DesignPictures(const ExportDesign *design, const char *dataFolder, ExportPictureProc picture,
                           void *context) {
    try {
        PicturesWith(design, dataFolder, picture, context);
    } catch (const std::exception &) {
        // The pictures not handed over by now are not made.
    }
}

static void PicturesWith(const ExportDesign *design, const char *dataFolder, ExportPictureProc picture,
                         void *context) {
    DesignRun run(design, dataFolder);
    // One canvas serves the whole pass and is redrawn each time, so the callback must copy what it
    // wants to keep. If it cannot be created, each call gets a null picture.
    DIB canvas = DIB_Create(32, PREVIEW_CANVAS_WIDTH, PREVIEW_CANVAS_HEIGHT);
    for (int32_t i = 0; i < (int32_t)run.dresses.size(); i++) {
        // Skipped dresses keep their numbers: with only the first and third marked, the callback
        // sees 0 and 2.
        if (!ExportDress_IsMarked(&run.dresses[i])) continue;
        // Worn once per dress, outside the inner loop, so that between two expressions only the
        // face parts are queued again.
        SelectDress(&run, i);
        for (int32_t j = 0; j < (int32_t)run.expressions.size(); j++) {
            SelectExpression(&run, i, j);
            int ok = canvas && run.composer && Composer_Draw(run.composer, canvas);
            picture(context, i, j, ok ? canvas : nullptr);
        }
    }
    DIB_Delete_(canvas);
}
