// The export options at work inside the export job (export_job.h): which
// pictures are written, where (host or flat layout), what of each is
// written (scaled, trimmed) and the manifest at the end. The job composes
// every picture as it always does; its encoding threads prepare each one
// here (SpriteExport_Prepare) and the job's thread records it once written
// (SpriteExport_Record). With the default options the picture prepared is
// the composed canvas itself, so the export is byte for byte what it was.
//
// Trim "character" needs the union box of every picture before the first
// is written. It is found by a first pass over the same composition: every
// picture the job will write is composed once through the job's hooks
// (selecting dresses and expressions as the export does) and measured,
// nothing written; then the job composes again and writes. Composing twice
// costs time only with that option, and holds no more than one picture.
#ifndef FIG_EXPORT_SPRITE_EXPORT_H
#define FIG_EXPORT_SPRITE_EXPORT_H

#include "export/export_job.h"
#include "export/export_options.h"
#include "export/export_paths.h"
#include "export/export_staging.h"
#include "export/sprite_manifest.h"

#include <vector>

struct SpriteExport {
    const ExportJob *job = nullptr;
    ExportOptions options;                         // the job's, or the defaults
    char chara[EXPORT_CHARA_FOLDER_MAX + 1] = "";  // the character's folder N
    std::vector<int> dressTaken, expressionTaken;
    int width = 0, height = 0;          // the canvas after scaling
    SpriteBox unionBox = {0, 0, 0, 0};  // trim "character": the box of every picture
    SpriteManifest manifest;
    bool manifestLost = false;  // memory ran out recording a picture
    ExportStaging *staging = nullptr;  // where the manifest is written until the job is complete
};

// Settles what the job writes; for trim "character" runs the first pass.
void SpriteExport_Begin(SpriteExport *sprites, const ExportJob *job, const char *chara);
int SpriteExport_TakesDress(const SpriteExport *sprites, int32_t dress);
int SpriteExport_TakesExpression(const SpriteExport *sprites, int32_t expression);
// The pictures the job writes: the dresses taken times the expressions
// taken. With the defaults, Export_PictureCount.
int32_t SpriteExport_PictureCount(const ExportOptions *options, const ExportDress *dresses,
                                  int32_t dressCount, const char *const *expressions,
                                  int32_t expressionCount);

// The picture's path in the layout: R\N\F\X.png (host) or R\n f x.png
// (flat). 0 (out "") when a name is not a safe folder name or the path does
// not fit; SpriteExport_Describe then gives the text a report names.
int SpriteExport_Path(const SpriteExport *sprites, const char *dress, const char *expression,
                      char out[FIG_MAX_PATH]);
void SpriteExport_Describe(const SpriteExport *sprites, const char *dress, const char *expression,
                           char out[FIG_MAX_PATH]);

// What is written of a composed picture (the job's canvas): scaled and cut
// to its box. Reads only what Begin settled, so pictures may be prepared on
// several threads at once. Returns the picture to encode (the canvas itself,
// *owned 0, or a new one, *owned 1; null when memory ran out) with its box
// in the scaled canvas and whether nothing was drawn in it.
DIB SpriteExport_Prepare(const SpriteExport *sprites, DIB canvas, SpriteBox *box, int *empty, int *owned);
// A prepared picture of dress i and expression j has been written at the
// path: entered in the manifest, and counted in the report when it was
// trimmed with nothing drawn. On the job's thread, in the job's order.
void SpriteExport_Record(SpriteExport *sprites, int32_t dress, int32_t expression, const char *path,
                         const SpriteBox &box, int empty, ExportReport *report);
// After the last picture: writes sprites.json when the options ask for it.
// 0 when it could not be written, with the path a report names in `failed`.
int SpriteExport_WriteManifest(const SpriteExport *sprites, char failed[FIG_MAX_PATH]);
// 1 when the job writes macro.txt: the host layout.
int SpriteExport_WritesMacroList(const SpriteExport *sprites);

#endif
