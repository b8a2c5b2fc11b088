// An export put in place all at once. Every file of a job (pictures,
// macro.txt, sprites.json) is first written into a staging folder of its
// own inside the output root R, "~stage.<pid>-<counter>.tmp", under the same
// path relative to R it will have. Only when every file is there is the
// staging folder marked complete (the file "~commit" in it), and then each
// file is renamed into place: the previous file of that name, if any, first
// renamed into "~aside.<pid>-<counter>.tmp" (the same numbers), then the new
// one over it. The aside folder goes only after the last rename.
//
// So a writer killed at any moment leaves, beside the previous export or
// the new one:
// - before the mark: the previous export untouched and a staging folder
//   that the next export into R removes;
// - after it: a complete staging folder, whose files the next export into R
//   moves into place first (it finishes the interrupted rename), then it
//   removes both folders.
// A staging or aside folder whose writer still runs is left alone (FILE_ProcessRunning).
// Files under R that the job does not write are never moved or deleted.
//
// A job with any failure is discarded: the previous export stays as it was.
#ifndef FIG_EXPORT_STAGING_H
#define FIG_EXPORT_STAGING_H

#include "picbase.h"

#include <string>
#include <vector>

#define EXPORT_STAGE_STEM  "~stage"
#define EXPORT_ASIDE_STEM  "~aside"
#define EXPORT_COMMIT_MARK "~commit"

struct ExportStaging {
    std::string root;               // R as the job gives it
    std::string stage, aside;       // R\~stage.<pid>-<n>.tmp and its aside folder
    std::vector<std::string> files;  // written into the stage, relative to R, in order
};

// Tidies what killed writers left in R (ExportStaging_RemoveDebris) and
// names this job's staging folder, created by the first write into it.
// 0 when the names do not fit or memory ran out.
int ExportStaging_Begin(ExportStaging *staging, const char *root);
// Where the file meant for `target` (a path under R) is written now; the
// target's folders are made already, so that a file in their way fails
// the file at once. 0 (out "") when the target is not under R, the path
// does not fit or the target's folder cannot be made.
int ExportStaging_PathFor(const ExportStaging *staging, const char *target, char out[FIG_MAX_PATH]);
// The file for `target` is complete in the stage. 0 when memory ran out
// (the file is then not put in place: count it as failed).
int ExportStaging_Written(ExportStaging *staging, const char *target);
// Puts every file written into place as described above and removes the
// staging folder. 0 when a file could not be put in place: the files moved
// so far are moved back, the previous ones restored, and the path of the
// file that failed is in `failed`.
int ExportStaging_Commit(ExportStaging *staging, char failed[FIG_MAX_PATH]);
// Removes the staging folder with what was written into it.
void ExportStaging_Discard(ExportStaging *staging);
// In R: staging folders of writers that no longer run are finished (when
// complete) or removed, their aside folders removed. The number of staging
// and aside folders tidied.
int ExportStaging_RemoveDebris(const char *root);

// Test seam: every byte the export writes (FILE_Write) and every rename of
// its commit goes through these when set; a test fails or stops the writer
// there. Null: the plain calls.
struct ExportFaultSeam {
    size_t (*write)(const void *bytes, size_t size, int file);
    void (*rename)(const char *from, const char *to);
};
void Export_SetFaultSeam(const ExportFaultSeam *seam);
size_t ExportSeam_Write(const void *bytes, size_t size, int file);

#endif
