// The export job: for each dress marked for output (in list order) and each
// expression (in box order) one 32-bit PNG with alpha at R\N\F\X.png, then
// the macro list R\N\macro.txt. The designer's progress dialog and a
// headless export run this same job; they differ only in how a picture is
// composed (the designer drives its pages, a headless export composes from
// the design's records), which the hooks supply.
//
// Pictures are composed one after another on the caller's thread (the hooks
// run there, in order) and encoded as PNG on a pool of worker threads, at
// most `threads` pictures in memory at once; they are written on the
// caller's thread in the job's order, into a staging folder, and put in
// place together only when every file of the job was written
// (export_staging.h): a failure or a crash at any byte leaves the previous
// export whole. Failures do not stop the job: they are counted in the
// report with the first path that failed.
#ifndef FIG_EXPORT_JOB_H
#define FIG_EXPORT_JOB_H

#include "picbase.h"

#include <stdint.h>

struct DressRecord;
struct ExportOptions;

// A dress as the export sees it.
struct ExportDress {
    const char *folder;  // output folder name F
    int32_t output;      // exported when exactly 1
    // The dress worn in its pictures (kind, colour, accessories); null for
    // the character without a dress. Borrowed.
    const DressRecord *record = nullptr;
};

struct ExportHooks {
    void *context;
    // Dress i (an index into the job's dresses) is about to be exported.
    void (*selectDress)(void *context, int32_t dress);
    // Expression j of dress i is about to be exported.
    void (*selectExpression)(void *context, int32_t dress, int32_t expression);
    // A picture is about to be written at the path.
    void (*file)(void *context, const char *path);
    // Draws the picture of dress i and expression j into `picture` (32 bits,
    // cleared to transparent black). 0 when it could not be composed.
    int (*compose)(void *context, int32_t dress, int32_t expression, DIB picture);
    // Every picture is done; the macro list comes next.
    void (*finish)(void *context);
};

struct ExportJob {
    const char *name;  // the character name, whole; its first 31 bytes name the folder
    const char *root;  // the output root R
    const ExportDress *dresses;
    int32_t dressCount;
    const char *const *expressions;  // short names X, in the order exported
    int32_t expressionCount;
    const char *const *macroExpressions;  // the catalogue's expressions, for macro.txt
    int32_t macroCount;
    int width, height;  // picture size
    ExportHooks hooks;
    // Pictures in memory at once, one being composed and the others being
    // encoded: 1 encodes each picture on the caller's thread before the
    // next is composed; 0 takes the number of cores (Export_DefaultThreads).
    int32_t threads;
    // What is written of the pictures (export_options.h); null: the defaults.
    const ExportOptions *options;
    const char *const *expressionNames;  // display names beside `expressions`; null: the short names
};

struct ExportReport {
    int32_t written;                 // pictures written (into the staging folder)
    int32_t failed;                  // pictures and macro lists that could not be written
    char firstFailed[FIG_MAX_PATH];  // "" when nothing failed
    int32_t transparent;                  // trimmed pictures with nothing drawn
    char firstTransparent[FIG_MAX_PATH];  // "" when there was none
    // Files put in place (pictures, macro list, manifest): all of them, or 0
    // when anything failed and the previous export was kept.
    int32_t placed;
};

// What the user is told when an export could not write everything: the
// count of files not written and the first of them (printf format, %d then
// %s).
extern const char kExportFailedFormat[];

// 1 when the dress is exported: its output is exactly 1.
int ExportDress_IsMarked(const ExportDress *dress);
// k x m: the marked dresses times the expressions.
int32_t Export_PictureCount(const ExportDress *dresses, int32_t dressCount, int32_t expressionCount);

// The number of cores, at least 1.
int32_t Export_DefaultThreads(void);

// Runs the whole job. A dress or character name that is not a safe folder
// name, or a path that does not fit, fails its pictures without touching the
// file system; marked dresses that share a folder (ExportFolders_FindClash)
// fail every file of the job before anything is written.
void Export_Execute(const ExportJob *job, ExportReport *report);

// Writes the picture as PNG at the path, creating missing folders, through
// a temporary file. 1 on success.
int Export_WritePicture(DIB picture, const char *path);
// Writes bytes at the path the same way. 1 on success.
int Export_WriteBytes(const void *bytes, size_t size, const char *path);

#endif
