// The sample part set: which parts exist, their folders, display names and
// default colours, and writing them as a data folder.
#ifndef SAMPLEGEN_PART_SET_H
#define SAMPLEGEN_PART_SET_H

#include <stdint.h>
#include <functional>
#include <string>
#include <vector>

namespace sg {

enum PartKind {
    kKindEye,
    kKindBrow,
    kKindMouth,
    kKindCheek,
    kKindHair,
    kKindDress,
    kKindAccessory,
    kKindCount
};

struct PartEntry {
    PartKind kind;
    int style;           // which drawing (figure.h)
    const char *folder;  // folder name, Folder text and file stem
    const char *name;    // display name (Shift-JIS at run time)
    const char *macro;   // colour macro of the shared definition file
    uint32_t color;      // 0xHHLLSS, the value of that macro
};

const std::vector<PartEntry> &PartTable();
// The data sub-folder of a kind: "eye", "braw", "mouth", "hoho", "hair",
// "dress", "accesary".
const char *KindFolder(PartKind kind);
// The entry that sorts first among the folders of a kind (the designer's
// first choice).
const PartEntry &FirstOf(PartKind kind);

// Runs the jobs on all processors; *ok becomes false when any job fails.
void RunJobs(const std::vector<std::function<bool()>> &jobs, bool *ok);

// Writes the whole data folder (created when missing). False when anything
// could not be written; the reason is on stderr.
bool WritePartSet(const std::string &dataDir);

// Composes every layer in paint order for each expression from the files of
// a data folder (first entry of each list, default colours) and writes
// <previewDir>/<expression>.png.
bool WritePreviews(const std::string &dataDir, const std::string &previewDir);

// Writes the demo design (three dresses with accessories and recoloured
// parts) to designPath, with the catalogue of the data folder dataDir, which
// must be named "data". False when it cannot be written.
bool WriteDemoDesign(const std::string &dataDir, const std::string &designPath);

}  // namespace sg

#endif
