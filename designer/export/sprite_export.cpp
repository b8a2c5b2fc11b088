/*
 * Turns composed canvases into the pictures of an export and gathers the manifest that describes
 * them. SpriteExport_Begin comes first: it fixes the options, the taken dresses and expressions
 * and the scaled size that the other methods read, and for the character trim it composes the
 * pictures once to find their common box. For each picture, SpriteExport_Path names the file,
 * SpriteExport_Prepare scales and cuts the canvas and SpriteExport_Record adds a manifest entry.
 * SpriteExport_WriteManifest writes the entries gathered so far, so it belongs after the last
 * record.
 */
#include "export/sprite_export.h"

#include "model/dress.h"
#include "model/name_checks.h"

#include <stdio.h>
#include <string.h>

#include <new>

namespace {

const char *Text(const char *text) { return text ? text : ""; }

const char *DressFolder(const ExportJob *job, int32_t i) { return Text(job->dresses[i].folder); }

// A dress without a record, or whose record has no name, goes by its folder, which may itself be
// "".
const char *DressName(const ExportJob *job, int32_t i) {
    const DressRecord *d = job->dresses[i].record;
    return d && d->name ? d->name : DressFolder(job, i);
}

// Both the table and a slot in it may be null; the short name then stands in.
const char *ExpressionName(const ExportJob *job, int32_t j) {
    return job->expressionNames && job->expressionNames[j] ? job->expressionNames[j] : job->expressions[j];
}

// The flat layout's file name "n f x.png": lower-case ASCII, other bytes as
// they are (the names are plain: no double-byte character, no space).
std::string FlatName(const char *chara, const char *dress, const char *expression) {
    std::string name = std::string(chara) + " " + dress + " " + expression + ".png";
    // Plain ASCII arithmetic does not depend on the locale: "Niko", "Dress1" and "Smile" give
    // "niko dress1 smile.png" everywhere.
    for (char &c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// The picture as it is written: scaled when asked, then cut to its box.
// Returns a new picture (or the canvas itself at 100 % untrimmed, *owned 0).
DIB Scaled(const SpriteExport *s, DIB canvas, int *owned) {
    *owned = s->options.scale != EXPORT_SCALE_MAX;
    return *owned ? Sprite_Scale(canvas, s->width, s->height) : canvas;
}

// The union box of every picture the job will write: the first pass.
void MeasureUnion(SpriteExport *s) {
    const ExportJob *job = s->job;
    const ExportHooks &hooks = job->hooks;
    DIB canvas = DIB_Create(32, job->width, job->height);
    // The union then stays empty, and SpriteExport_Prepare falls back to its `drawn` box.
    if (!canvas) return;
    char path[FIG_MAX_PATH];
    for (int32_t i = 0; i < job->dressCount; i++) {
        if (!SpriteExport_TakesDress(s, i)) continue;
        // Selected once per taken dress, before any of its expressions. The select hooks may be
        // null; compose may not.
        if (hooks.selectDress) hooks.selectDress(hooks.context, i);
        for (int32_t j = 0; j < job->expressionCount; j++) {
            // Pictures the job refuses to name are not written, so not measured.
            if (!SpriteExport_TakesExpression(s, j) ||
                !SpriteExport_Path(s, DressFolder(job, i), job->expressions[j], path))
                continue;
            if (hooks.selectExpression) hooks.selectExpression(hooks.context, i, j);
            // One canvas serves every picture, so pixels left by the previous one could otherwise
            // widen this one's box.
            memset(DIB_Pixels(canvas), 0, static_cast<size_t>(DIB_Pitch(canvas)) * DIB_Height(canvas));
            if (!hooks.compose(hooks.context, i, j, canvas)) continue;
            int owned;
            DIB scaled = Scaled(s, canvas, &owned);
            SpriteBox box;
            // Measured after scaling, so the union is in output pixels, the units
            // SpriteExport_Prepare crops in. A picture with nothing drawn adds nothing.
            if (scaled && Sprite_DrawnBox(scaled, &box)) s->unionBox = SpriteBox_Union(s->unionBox, box);
            if (owned) DIB_Delete_(scaled);
        }
    }
    DIB_Delete_(canvas);
}

}  // namespace

// Keeps the job by pointer, so it must outlive the use of s. MeasureUnion runs last because it
// reads the options, both taken lists and the scaled size set here.
void SpriteExport_Begin(SpriteExport *s, const ExportJob *job, const char *chara) {
    s->job = job;
    s->options = job->options ? *job->options : ExportOptions();
    snprintf(s->chara, sizeof s->chara, "%s", chara);
    s->dressTaken = ExportOptions_TakeDresses(&s->options, job->dresses, job->dressCount);
    s->expressionTaken = ExportOptions_TakeExpressions(&s->options, job->expressions, job->expressionCount);
    s->width = ExportOptions_ScaledSide(job->width, s->options.scale);
    s->height = ExportOptions_ScaledSide(job->height, s->options.scale);
    s->manifest = SpriteManifest();
    s->manifest.character = Text(job->name);
    s->manifest.width = s->width;
    s->manifest.height = s->height;
    s->manifest.scale = s->options.scale;
    s->manifest.trim = s->options.trim;
    s->manifest.layout = s->options.layout;
    s->unionBox = {0, 0, 0, 0};
    if (s->options.trim == EXPORT_TRIM_CHARACTER) MeasureUnion(s);
}

int SpriteExport_TakesDress(const SpriteExport *s, int32_t i) {
    return s->dressTaken[static_cast<size_t>(i)];
}

int SpriteExport_TakesExpression(const SpriteExport *s, int32_t j) {
    return s->expressionTaken[static_cast<size_t>(j)];
}

// Needs no SpriteExport, so the total can be had before SpriteExport_Begin. The flags are summed
// as numbers: dresses 1, 0, 1 and expressions 1, 1, 1, 1 give 2 * 4 = 8. A picture whose path is
// refused later is still counted.
int32_t SpriteExport_PictureCount(const ExportOptions *options, const ExportDress *dresses,
                                  int32_t dressCount, const char *const *expressions,
                                  int32_t expressionCount) {
    const ExportOptions defaults;
    if (!options) options = &defaults;
    int32_t k = 0, m = 0;
    for (int taken : ExportOptions_TakeDresses(options, dresses, dressCount)) k += taken;
    for (int taken : ExportOptions_TakeExpressions(options, expressions, expressionCount)) m += taken;
    return k * m;
}

int SpriteExport_Path(const SpriteExport *s, const char *dress, const char *expression,
                      char out[FIG_MAX_PATH]) {
    if (s->options.layout == EXPORT_LAYOUT_HOST)
        return ExportPath_Picture(s->job->root, s->chara, dress, expression, out);
    out[0] = '\0';
    // The flat layout merges the names into one, so each is checked on its own first;
    // ExportPath_Join leaves the tail's parts to its caller.
    if (!Text_IsSafeFolderName(s->chara) || !Text_IsSafeFolderName(dress) ||
        !Text_IsSafeFolderName(expression))
        return 0;
    return ExportPath_Join(s->job->root, FlatName(s->chara, dress, expression).c_str(), out);
}

void SpriteExport_Describe(const SpriteExport *s, const char *dress, const char *expression,
                           char out[FIG_MAX_PATH]) {
    if (s->options.layout == EXPORT_LAYOUT_HOST) {
        ExportPath_Describe(s->job->root, s->chara, dress, expression, out);
        return;
    }
    const std::string name = FlatName(s->chara, dress, expression);
    const size_t n = strlen(s->job->root);
    // The separator goes in only after a root that is not empty and does not already end in one.
    snprintf(out, FIG_MAX_PATH, "%s%s%s", s->job->root, n && s->job->root[n - 1] != '\\' ? "\\" : "",
             name.c_str());
}

// Returns the picture to write, or null when scaling or cropping gives none. The result is the
// caller's own canvas only at full scale with nothing to cut; *owned tells whether there is a
// separate picture to delete.
DIB SpriteExport_Prepare(const SpriteExport *s, DIB canvas, SpriteBox *box, int *empty, int *owned) {
    DIB scaled = Scaled(s, canvas, owned);
    *box = {0, 0, s->width, s->height};
    *empty = 0;
    if (!scaled) return nullptr;
    // The box of what is drawn, for the trim and the manifest's "empty".
    SpriteBox drawn = {0, 0, 1, 1};
    *empty = ExportOptions_WritesManifest(&s->options) && !Sprite_DrawnBox(scaled, &drawn);
    if (s->options.trim == EXPORT_TRIM_PICTURE) *box = drawn;
    // Nothing drawn in any picture leaves no union: the 1 x 1 box.
    if (s->options.trim == EXPORT_TRIM_CHARACTER) *box = s->unionBox.w > 0 ? s->unionBox : drawn;
    // A box covering the whole picture needs no crop, and *owned stays as Scaled set it.
    if (box->x == 0 && box->y == 0 && box->w == s->width && box->h == s->height) return scaled;
    DIB cut = Sprite_Crop(scaled, *box);
    // The crop replaces the scaled copy, which is no longer needed. With *owned 0, scaled is the
    // caller's canvas and must survive for further use.
    if (*owned) DIB_Delete_(scaled);
    *owned = 1;
    return cut;
}

static void RecordEntry(SpriteExport *s, int32_t i, int32_t j, const SpriteBox &box, int empty);

void SpriteExport_Record(SpriteExport *s, int32_t i, int32_t j, const char *path, const SpriteBox &box,
                         int empty, ExportReport *report) {
    // Untrimmed, an empty picture keeps its full size and is only marked in the manifest; trimmed,
    // it also goes into the report.
    if (empty && s->options.trim != EXPORT_TRIM_NONE) {
        Debug_Printf("export: nothing drawn in %s\n", path);
        // Tested before the counter goes up, so only the first such path is kept.
        if (!report->transparent)
            snprintf(report->firstTransparent, sizeof report->firstTransparent, "%s", path);
        report->transparent++;
    }
    // Called while the pipeline unwinds too, so memory running out here
    // marks the manifest as lost instead of throwing.
    try {
        RecordEntry(s, i, j, box, empty);
    } catch (const std::bad_alloc &) {
        s->manifestLost = true;
    }
}

static void RecordEntry(SpriteExport *s, int32_t i, int32_t j, const SpriteBox &box, int empty) {
    // Filled in locally and added last, so memory running out midway leaves the earlier entries
    // whole.
    SpriteEntry entry;
    const char *dress = DressFolder(s->job, i), *expression = s->job->expressions[j];
    // File names are relative to the manifest. In the host layout it lies in the character's
    // folder, so that folder is left out here; in the flat layout it lies in the root beside the
    // pictures.
    entry.file = s->options.layout == EXPORT_LAYOUT_HOST ? std::string(dress) + "/" + expression + ".png"
                                                         : FlatName(s->chara, dress, expression);
    entry.dressName = DressName(s->job, i);
    entry.dressFolder = dress;
    entry.expressionFolder = expression;
    entry.expressionName = ExpressionName(s->job, j);
    entry.box = box;
    entry.empty = empty;
    s->manifest.pictures.push_back(entry);
}

static int WriteManifest(const SpriteExport *s, char failed[FIG_MAX_PATH]);

int SpriteExport_WriteManifest(const SpriteExport *s, char failed[FIG_MAX_PATH]) {
    failed[0] = '\0';
    if (!ExportOptions_WritesManifest(&s->options)) return 1;
    // At least one entry is missing, so the manifest is reported as failed rather than written
    // incomplete.
    if (s->manifestLost) {
        snprintf(failed, FIG_MAX_PATH, "%s\\%s", s->job->root, SPRITE_MANIFEST_FILE);
        return 0;
    }
    try {
        return WriteManifest(s, failed);
    } catch (const std::bad_alloc &) {
        // Formats straight into the caller's buffer, since building a std::string here could throw
        // again.
        snprintf(failed, FIG_MAX_PATH, "%s\\%s", s->job->root, SPRITE_MANIFEST_FILE);
        return 0;
    }
}

static int WriteManifest(const SpriteExport *s, char failed[FIG_MAX_PATH]) {
    const std::string tail = s->options.layout == EXPORT_LAYOUT_HOST
                                 ? std::string(s->chara) + "\\" + SPRITE_MANIFEST_FILE
                                 : std::string(SPRITE_MANIFEST_FILE);
    char path[FIG_MAX_PATH];
    if (!Text_IsSafeFolderName(s->chara) || !ExportPath_Join(s->job->root, tail.c_str(), path)) {
        snprintf(failed, FIG_MAX_PATH, "%s\\%s", s->job->root, tail.c_str());
        return 0;
    }
    const std::string bytes = SpriteManifest_Format(&s->manifest);
    char staged[FIG_MAX_PATH];
    // The bytes go to the staged path, but ExportStaging_Written is given the final one, from
    // which it derives the relative path the commit renames. All three steps must succeed.
    if (s->staging && ExportStaging_PathFor(s->staging, path, staged) &&
        Export_WriteBytes(bytes.data(), bytes.size(), staged) && ExportStaging_Written(s->staging, path))
        return 1;
    // Only a job without staging writes directly. A failed staged write must not end up here, or
    // the new manifest would stand beside pictures not yet in place.
    if (!s->staging && Export_WriteBytes(bytes.data(), bytes.size(), path)) return 1;
    snprintf(failed, FIG_MAX_PATH, "%s", path);
    return 0;
}

// macro.txt belongs in the character's folder, which the flat layout does not use.
int SpriteExport_WritesMacroList(const SpriteExport *s) { return s->options.layout == EXPORT_LAYOUT_HOST; }
