// `figtool export DESIGN.tav [--data DIR] --out DIR [-j N]`: the designer's
// export without its window.
//
// The design is read with the designer's reader over the catalogue of the
// folder that holds "data" (DIR or the folder above it when DIR is the data
// folder itself, by default the working folder), its
// choices are put into a character model as the CHARA page would put them,
// and the export job writes the pictures and the macro list through the
// same composer, naming and path checks as the designer's export, encoding
// on N threads (by default one per core). The
// refusals are the SAVE page's: no dress marked for output, or a character
// name the export may not use; and a data folder without parts, or a
// picture on which no layer finds its part picture, is not exported.
#include "figtool.h"

#include "export/export_design.h"
#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"
#include "model/name_checks.h"

#include <stdio.h>
#include <string.h>

#include <string>

#if defined(_WIN32)
#include <direct.h>
#define getcwd _getcwd
#else
#include <unistd.h>
#endif

namespace {

bool IsAbsolute(const std::string &path) {
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

// The path as seen from the working folder of now, so that it still holds
// once the command has entered the data folder.
std::string Anchored(const char *path) {
    std::string p = Figtool_DesignerPath(path);
    if (IsAbsolute(p)) return p;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return p;
    return Figtool_DesignerPath(cwd) + "\\" + p;
}

struct Progress {
    FILE *terminal;  // null when the output is no terminal
    int done;
    int total;
};

void TellPicture(void *context, const char *path) {
    Progress *p = static_cast<Progress *>(context);
    p->done++;
    if (!p->terminal) return;
    std::string line =
        "[" + std::to_string(p->done) + "/" + std::to_string(p->total) + "] " + Figtool_NativePath(path) + "\n";
    std::string shown = Text_ToConsole(line);
    fwrite(shown.data(), 1, shown.size(), p->terminal);
    fflush(p->terminal);
}

}  // namespace

int Figtool_Export(const char *designFile, const char *dataDir, const char *outDir, int threads,
                   FILE *progress, std::string &out, std::string &err) {
    const std::string design = Anchored(designFile);
    const std::string root = Anchored(outDir);
    // The catalogue and the part pictures are read through the designer's
    // relative paths, from the folder that holds "data".
    const std::string data = Figtool_DataHome(dataDir);
    WorkingFolder folder(data.c_str());
    if (!folder.ok()) {
        err += "figtool: cannot enter the data folder " + data + "\n";
        return 2;
    }
    Catalogue_Load();
    const std::string noParts = Figtool_NoParts(data);
    if (!noParts.empty()) {
        err += noParts + ": nothing exported\n";
        Catalogue_Free();
        return 2;
    }
    DesignError error = {0, nullptr};
    CharacterRecord *record = Design_ReadFile(design.c_str(), &error);
    if (!record) {
        err += "ﾌｧｲﾙが開けません。\n";
        err += std::string(designFile) + ": " + (error.what ? error.what : "not a design") + " at byte " +
               std::to_string(static_cast<long>(error.offset)) + "\n";
        Catalogue_Free();
        return 2;
    }

    int status = 0;
    ExportDesign job;
    job.record = record;
    job.catalogue = Catalogue_Get();
    job.threads = threads;
    const int32_t total = ExportDesign_PictureCount(&job);
    const char *problem = Name_ExportProblem(record->name);
    if (total == 0) {
        err += "figtool: no dress of the design is marked for output: nothing exported\n";
        status = 1;
    } else if (problem) {
        err += std::string(problem) + "\n";
        status = 1;
    } else {
        Progress told = {progress, 0, total};
        int32_t nothingShown = 0;
        job.file = TellPicture;
        job.fileContext = &told;
        job.nothingShown = &nothingShown;
        ExportReport report;
        Export_Design(&job, nullptr, root.c_str(), &report);
        out += std::to_string(report.written) + " pictures written under " + Figtool_NativePath(root) + "\n";
        if (nothingShown > 0)
            err += "figtool: " + std::to_string(nothingShown) +
                   " pictures would show nothing (no layer found its part picture): not written\n";
        if (report.failed > 0) {
            char text[FIG_MAX_PATH + 128];
            snprintf(text, sizeof text, kExportFailedFormat, static_cast<int>(report.failed),
                     Figtool_NativePath(report.firstFailed).c_str());
            err += std::string(text) + "\n";
            status = 1;
        }
    }
    Character_FreeDresses(record);
    Character_Free(record);
    Catalogue_Free();
    return status;
}
