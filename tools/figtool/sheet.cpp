// `sheet`: every exported picture of a design on one contact sheet, a row per
// marked dress and a column per expression, each picture scaled and
// captioned with the dress's and the expression's names.
//
// The pictures come from Export_DesignPictures, the export's own composer,
// so the sheet shows exactly what an export of the design writes. The sheet is 32 bits: a picture keeps
// its alpha (the character on transparency, as exported), the caption bands
// are opaque white with black text.
#include "figtool.h"

#include "compose/layer.h"
#include "compose/preview.h"
#include "export/export_design.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"
#include "model/dress.h"

#include <stdio.h>
#include <string.h>

#include <cmath>
#include <string>
#include <vector>

// Composes all pictures of a design into one bitmap and writes it out as a single picture.
// Figtool_Sheet loads the catalogue and the design, numbers the marked dresses as rows, sizes the
// sheet through Sheet_Layout and passes DrawCell to the export as its callback. SheetRun carries
// the sheet, the layout and the failures from one callback to the next. The two rectangle
// functions place each cell, so they need a layout that Sheet_Layout has accepted. The status is 0
// for a full sheet, 1 when pictures are missing or there is nothing to draw, and 2 when no sheet
// could be made.
const double kSheetDefaultScale = 0.5;
const double kSheetMinScale = 0.1;
const double kSheetMaxScale = 2.0;

namespace {

const int kGap = 4;
const int kTextHeight = 12;
const int kLineHeight = 14;
// Two lines of 14 plus 2 pixels above and below, 32 in all; DrawCell's insets rely on this sum.
const int kCaptionHeight = 2 * kLineHeight + 4;
// The sheet's sides, bounded well inside what a picture and a PNG can hold.
const int kMaxSide = 16384;
const uint32_t kCaptionBack = 0xFFFFFF;
const uint32_t kCaptionText = 0x000000;

// Writes straight into the pixels without clipping, so the rectangle must lie inside a 32-bit
// bitmap. Right and bottom are exclusive.
void FillRect32(DIB dib, const RECT &rc, uint32_t color) {
    for (int y = rc.top; y < rc.bottom; y++) {
        // Rows are stored bottom-up.
        uint8_t *p =
            DIB_Pixels(dib) + (size_t)DIB_Pitch(dib) * (DIB_Height(dib) - 1 - y) + (size_t)rc.left * 4;
        for (int x = rc.left; x < rc.right; x++, p += 4) {
            p[0] = (uint8_t)(color >> 16);
            p[1] = (uint8_t)(color >> 8);
            p[2] = (uint8_t)color;
            // Full alpha makes the band opaque whatever the sheet held there.
            p[3] = 255;
        }
    }
}

// Reached through the callback's void pointer. The record and the expression list are borrowed and
// must outlive the export call; Figtool_Sheet deletes the sheet.
struct SheetRun {
    DIB sheet;
    SheetLayout layout;
    const CharacterRecord *record;
    const std::vector<const CatalogueEntry *> *expressions;
    std::vector<int32_t> rowOf;  // design dress index to sheet row
    std::string err;
    int failed = 0;           // pictures that could not be composed
    bool textFailed = false;  // then the sheet is not written
};

// The dress index counts all dresses of the design, marked or not, and rowOf turns it into a row.
// An unmarked dress has row -1, which lies above the sheet, so this must be called for marked
// dresses only. The picture itself is not deleted here, only the scaled copy.
void DrawCell(void *context, int32_t dress, int32_t expression, DIB picture) {
    SheetRun *run = static_cast<SheetRun *>(context);
    const int row = run->rowOf[dress], column = expression;
    const DressRecord *d = static_cast<const DressRecord *>(PtrArray_Get(run->record->dresses, dress));
    const CatalogueEntry *e = (*run->expressions)[expression];
    RECT cell = Sheet_PictureRect(&run->layout, row, column);
    // A picture on which no layer found its part picture is left out, as
    // the export leaves it out.
    const bool empty = picture && ExportPicture_ShowsNothing(picture);
    // Stays null for a missing picture, an empty one or a failed scaling; the empty case is
    // therefore tested first below, to get its own message.
    DIB scaled = picture && !empty ? DIB_CreateScaled(picture, run->layout.cellWidth, run->layout.cellHeight)
                                   : nullptr;
    if (empty) {
        run->failed++;
        run->err += "figtool: the picture of " + Figtool_Escape(d->name ? d->name : "") + " / " +
                    Figtool_Escape(e->name) + " would show nothing (no layer found its part picture)\n";
    } else if (scaled) {
        POINT at = {cell.left, cell.top};
        DIB_Blt(run->sheet, nullptr, &at, scaled, nullptr);
        DIB_Delete_(scaled);
    } else {
        run->failed++;
        run->err += "figtool: the picture of " + Figtool_Escape(d->name ? d->name : "") + " / " +
                    Figtool_Escape(e->name) + " could not be composed\n";
    }
    // The caption is drawn even when the picture failed, so the gap in the sheet still says what
    // belongs there.
    RECT band = Sheet_CaptionRect(&run->layout, row, column);
    FillRect32(run->sheet, band, kCaptionBack);
    // With the band's top at 0, the first line spans 2 to 16 and the second 16 to 30, leaving 2 of
    // the 32 pixels below.
    RECT line = {band.left + 2, band.top + 2, band.right - 2, band.top + 2 + kLineHeight};
    const char *lines[2] = {d->name ? d->name : "", e->name};
    for (const char *text : lines) {
        // After one failure no further text is tried, so the message appears once instead of for
        // each cell.
        if (!run->textFailed && !DIB_DrawTextLine(run->sheet, &line, text, kTextHeight, kCaptionText)) {
            run->err += std::string("figtool: cannot draw the captions: ") + DIB_TextError() + "\n";
            run->textFailed = true;
        }
        line.top += kLineHeight;
        line.bottom += kLineHeight;
    }
}

}  // namespace

// Returns 1 for a usable layout and 0 for a refused one. A refusal for size leaves the cell fields
// filled but width and height at 0.
int Sheet_Layout(int rows, int columns, double scale, SheetLayout *layout) {
    memset(layout, 0, sizeof *layout);
    // The negated range test also refuses a NaN scale, for which both comparisons are false.
    if (!(scale >= kSheetMinScale && scale <= kSheetMaxScale) || rows < 1 || columns < 1) return 0;
    layout->rows = rows;
    layout->columns = columns;
    layout->cellWidth = (int)std::lround(PREVIEW_CANVAS_WIDTH * scale);
    layout->cellHeight = (int)std::lround(PREVIEW_CANVAS_HEIGHT * scale);
    layout->captionHeight = kCaptionHeight;
    layout->gap = kGap;
    // Summed in 64 bits so that a large count cannot overflow before the limit is checked. With
    // cells of 180 x 240, 8 columns give 4 + 8 * 184 = 1476 and 2 rows give 4 + 2 * 276 = 556.
    long long width = kGap + (long long)columns * (layout->cellWidth + kGap);
    long long height = kGap + (long long)rows * (layout->cellHeight + kCaptionHeight + kGap);
    if (width > kMaxSide || height > kMaxSide) return 0;
    layout->width = (int)width;
    layout->height = (int)height;
    return 1;
}

// Rows and columns count from 0. With cells of 180 x 240, row 1, column 2 starts at left 4 + 2 *
// 184 = 372 and top 4 + 276 = 280.
RECT Sheet_PictureRect(const SheetLayout *layout, int row, int column) {
    int left = layout->gap + column * (layout->cellWidth + layout->gap);
    int top = layout->gap + row * (layout->cellHeight + layout->captionHeight + layout->gap);
    return RECT{left, top, left + layout->cellWidth, top + layout->cellHeight};
}

RECT Sheet_CaptionRect(const SheetLayout *layout, int row, int column) {
    RECT picture = Sheet_PictureRect(layout, row, column);
    return RECT{picture.left, picture.bottom, picture.right, picture.bottom + layout->captionHeight};
}

int Figtool_Sheet(const char *design, const char *dataDir, const char *outPath, double scale,
                  std::string &out, std::string &err) {
    const std::string home = Figtool_DataHome(dataDir);
    {
        // The block limits the life of this object to the catalogue load and the part check; it is
        // gone before the design is read.
        WorkingFolder here(home.c_str());
        if (!here.ok()) {
            err += "figtool: cannot enter " + home + "\n";
            return 2;
        }
        Catalogue_Load();
        // A non-empty result is the message itself. The catalogue is already loaded by now, so
        // this and each later exit must free it.
        const std::string noParts = Figtool_NoParts(home);
        if (!noParts.empty()) {
            err += noParts + ": no sheet written\n";
            Catalogue_Free();
            return 2;
        }
    }
    std::string dataFolder = dataDir ? Figtool_DesignerPath(home.c_str()) : "";
    int status = 0;
    DesignError error = {};
    CharacterRecord *record = Design_ReadFile(Figtool_DesignerPath(design).c_str(), &error);
    if (!record) {
        char reason[200] = "";
        if (error.what)
            snprintf(reason, sizeof reason, ": damaged at byte %lld: %s", (long long)error.offset,
                     error.what);
        err += std::string("figtool: cannot read the design ") + design + reason + "\n";
        Catalogue_Free();
        return 2;
    }

    const DynArray *list = Catalogue_Get()->expressions;
    std::vector<const CatalogueEntry *> expressions;
    // The entries belong to the catalogue, so these pointers hold until Catalogue_Free. The
    // position in this list is also the sheet column.
    for (int32_t j = 0; j < PtrArray_Count(list); j++) expressions.push_back(Catalogue_EntryAt(list, j));
    std::vector<ExportDress> dresses;
    SheetRun run;
    run.record = record;
    run.expressions = &expressions;
    int rows = 0;
    for (int32_t i = 0; i < PtrArray_Count(record->dresses); i++) {
        const DressRecord *d = static_cast<const DressRecord *>(PtrArray_Get(record->dresses, i));
        dresses.push_back(ExportDress{d->folder, d->output, d});
        // Every dress gets an entry, so that the design's index can be used directly. Marks of
        // yes, no, yes give 0, -1, 1 and two rows, without a gap for the unmarked dress.
        run.rowOf.push_back(ExportDress_IsMarked(&dresses.back()) ? rows++ : -1);
    }

    if (!rows || expressions.empty()) {
        // When both dresses and expressions are lacking, the message about the dresses wins.
        err +=
            rows ? "figtool: the catalogue has no expressions\n" : "figtool: no dress is marked for output\n";
        status = 1;
    } else if (!Sheet_Layout(rows, (int)expressions.size(), scale, &run.layout)) {
        char line[160];
        snprintf(line, sizeof line,
                 "figtool: no sheet of %d x %d pictures at scale %g (%g to %g, at most %d pixels a side)\n",
                 rows, (int)expressions.size(), scale, kSheetMinScale, kSheetMaxScale, kMaxSide);
        err += line;
        status = 2;
    } else if (!(run.sheet = DIB_Create(32, run.layout.width, run.layout.height))) {
        err += "figtool: not enough memory for the sheet\n";
        status = 2;
    } else {
        ExportDesign ed;
        ed.record = record;
        ed.catalogue = Catalogue_Get();
        Export_DesignPictures(&ed, dataFolder.c_str(), DrawCell, &run);
        err += run.err;
        // A caption failure stops the sheet from being written, whereas missing pictures only
        // lower the status to 1 further down.
        if (run.textFailed) {
            status = 2;
        } else {
            // As the export writes a picture: through a temporary file, so a
            // failed write leaves an earlier sheet as it was.
            int ok = Export_WritePicture(run.sheet, Figtool_DesignerPath(outPath).c_str());
            if (!ok) {
                err += std::string("figtool: cannot write ") + outPath + "\n";
                status = 2;
            } else {
                char line[160];
                snprintf(line, sizeof line, "%d x %d pictures, %d x %d pixels\n", rows,
                         (int)expressions.size(), run.layout.width, run.layout.height);
                out += line;
                status = run.failed ? 1 : 0;
            }
        }
        // Deleted in this branch because it is the only one where the sheet was created.
        DIB_Delete_(run.sheet);
    }
    // The dresses go before the record that holds them, and the catalogue last, as the expression
    // list points into it.
    Character_FreeDresses(record);
    Character_Free(record);
    Catalogue_Free();
    return status;
}
