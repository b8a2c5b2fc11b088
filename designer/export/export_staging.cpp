#include "export/export_staging.h"

#include "dirkit.h"
#include "dynarray.h"
#include "export/export_job.h"
#include "export/export_paths.h"

#include <stdio.h>
#include <string.h>

#include <exception>

namespace {

const ExportFaultSeam *g_seam = nullptr;

// Renames through the seam. FILE_Replace retries while another writer
// holds the target for a moment (Wine, two exports at once).
int Move(const char *from, const char *to) {
    if (g_seam && g_seam->rename) g_seam->rename(from, to);
    return FILE_Replace(from, to);
}

int Join(const std::string &folder, const std::string &rel, char out[FIG_MAX_PATH]) {
    return ExportPath_Join(folder.c_str(), rel.c_str(), out);
}

// Creates the folders above a file. 0 when they are not there afterwards.
int MakeFoldersAbove(const char *path) {
    char folder[FIG_MAX_PATH];
    if (!FilePath_CopyFolder(path, folder)) return 0;
    // dirkit's native half builds strings, which may throw.
    try {
        return !folder[0] || FileSys_MakeFolder(folder);
    } catch (const std::exception &) {
        return 0;
    }
}

// The files and sub-folders directly in a folder (none when it cannot be
// listed); throws when memory runs out.
struct Listing {
    std::vector<std::string> files, folders;
};
Listing ListFolder(const std::string &folder) {
    Listing found;
    FILE_ListFolder(folder.c_str(), [](void *user, const char *name, int isFolder) {
        Listing *l = static_cast<Listing *>(user);
        (isFolder ? l->folders : l->files).push_back(name);
        return 1;
    }, &found);
    return found;
}

// Every file under the folder, relative to it, sub-folders first.
void CollectFiles(const std::string &folder, const std::string &prefix, std::vector<std::string> *out) {
    const Listing found = ListFolder(folder);
    for (const std::string &sub : found.folders) CollectFiles(folder + "\\" + sub, prefix + sub + "\\", out);
    for (const std::string &name : found.files) out->push_back(prefix + name);
}

// Removes the folder with everything in it; memory running out leaves the
// rest for the next export's tidying.
void RemoveTreeOrThrow(const std::string &folder);
bool Exists(const std::string &path) { return FILE_Status(path.c_str(), -1) == FILE_STATUS_OK; }
bool IsFolder(const std::string &path) { return FILE_Status(path.c_str(), -1) == FILE_STATUS_FOLDER; }

void RemoveTree(const std::string &folder) {
    // A second try, since memory that ran out for a moment is often back.
    for (int attempt = 0; attempt < 2 && (attempt == 0 || IsFolder(folder)); attempt++) {
        try {
            RemoveTreeOrThrow(folder);
        } catch (const std::exception &) {
        }
    }
}
void RemoveTreeOrThrow(const std::string &folder) {
    const Listing found = ListFolder(folder);
    for (const std::string &name : found.files) FILE_Remove((folder + "\\" + name).c_str());
    for (const std::string &sub : found.folders) RemoveTreeOrThrow(folder + "\\" + sub);
    FILE_RemoveFolder(folder.c_str());
}

// The leftover temporary files of earlier single-file writes ("~.tmp",
// "~.<pid>-<n>.tmp") in the folders the files were put into.
void RemoveStaleTempsBeside(const std::string &root, const std::vector<std::string> &files) try {
    std::vector<std::string> done;
    for (const std::string &rel : files) {
        char path[FIG_MAX_PATH], folder[FIG_MAX_PATH];
        if (!Join(root, rel, path) || !FilePath_CopyFolder(path, folder)) continue;
        bool seen = false;
        for (const std::string &d : done) seen = seen || d == folder;
        if (seen) continue;
        done.push_back(folder);
        FILE_RemoveStaleTemps(folder, "~");
    }
} catch (const std::exception &) {
}

// Finishes the rename of a complete staging folder left by a killed writer:
// each of its files over the one in R.
void RollForward(const std::string &root, const std::string &stage) {
    std::vector<std::string> files;
    CollectFiles(stage, "", &files);
    for (const std::string &rel : files) {
        if (rel == EXPORT_COMMIT_MARK) continue;
        char from[FIG_MAX_PATH], to[FIG_MAX_PATH];
        if (!Join(stage, rel, from) || !Join(root, rel, to)) continue;
        MakeFoldersAbove(to);
        Move(from, to);
    }
}

}  // namespace

void Export_SetFaultSeam(const ExportFaultSeam *seam) { g_seam = seam; }

size_t ExportSeam_Write(const void *bytes, size_t size, int file) {
    if (g_seam && g_seam->write) return g_seam->write(bytes, size, file);
    return FILE_Write(bytes, 1, size, file);
}

int ExportStaging_RemoveDebris(const char *root) {
    int tidied = 0;
    try {
        std::vector<std::string> stale;
        FILE_ListFolder(root, [](void *user, const char *name, int isFolder) {
            unsigned long pid = 0;
            if (isFolder && (FILE_TempOwner(name, EXPORT_STAGE_STEM, &pid) ||
                             FILE_TempOwner(name, EXPORT_ASIDE_STEM, &pid)) &&
                !FILE_ProcessRunning(pid))
                static_cast<std::vector<std::string> *>(user)->push_back(name);
            return 1;
        }, &stale);
        std::string base = root;
        if (!base.empty() && base.back() != '\\') base += '\\';
        // Staging folders first: a complete one still needs its aside folder
        // until every file is in place.
        for (int pass = 0; pass < 2; pass++)
            for (const std::string &name : stale) {
                bool isStage = name.compare(0, strlen(EXPORT_STAGE_STEM), EXPORT_STAGE_STEM) == 0;
                if (isStage != (pass == 0)) continue;
                std::string folder = base + name;
                if (isStage && Exists(folder + "\\" + EXPORT_COMMIT_MARK)) RollForward(root, folder);
                RemoveTree(folder);
                Debug_Printf("export: removed %s\n", folder.c_str());
                tidied++;
            }
    } catch (const std::exception &) {
        // Debris is only tidied; the export goes on without it.
    }
    return tidied;
}

int ExportStaging_Begin(ExportStaging *s, const char *root) {
    try {
        s->root = root;
        s->files.clear();
        ExportStaging_RemoveDebris(root);
        char stem[FIG_MAX_PATH], stage[FIG_MAX_PATH];
        if (!ExportPath_Join(root, EXPORT_STAGE_STEM, stem) || !FILE_TempPath(stem, stage, sizeof stage)) return 0;
        s->stage = stage;
        // The aside folder carries the same numbers.
        size_t at = s->stage.size() - strlen(FilePath_GetName(stage));
        s->aside = s->stage;
        s->aside.replace(at, strlen(EXPORT_STAGE_STEM), EXPORT_ASIDE_STEM);
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

// The target's path relative to R; null when it is not under R.
static const char *Relative(const ExportStaging *s, const char *target) {
    size_t n = s->root.size();
    if (s->stage.empty() || strncmp(target, s->root.c_str(), n) != 0) return nullptr;
    const char *rel = target + n;
    if (*rel == '\\') rel++;
    else if (n && s->root.back() != '\\') return nullptr;
    return *rel ? rel : nullptr;
}

int ExportStaging_PathFor(const ExportStaging *s, const char *target, char out[FIG_MAX_PATH]) {
    out[0] = '\0';
    const char *rel = Relative(s, target);
    if (!rel || !MakeFoldersAbove(target) || !ExportPath_Join(s->stage.c_str(), rel, out)) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

int ExportStaging_Written(ExportStaging *s, const char *target) {
    const char *rel = Relative(s, target);
    if (!rel) return 0;
    try {
        s->files.push_back(rel);
        return 1;
    } catch (const std::exception &) {
        return 0;
    }
}

void ExportStaging_Discard(ExportStaging *s) {
    if (!s->stage.empty()) RemoveTree(s->stage);
    s->files.clear();
}

// A file that replaced its old one without the old kept aside.
static const char kReplaced = 2;

int ExportStaging_Commit(ExportStaging *s, char failed[FIG_MAX_PATH]) {
    failed[0] = '\0';
    char mark[FIG_MAX_PATH];
    if (s->files.empty()) {
        ExportStaging_Discard(s);
        return 1;
    }
    if (!Join(s->stage, EXPORT_COMMIT_MARK, mark) || !Export_WriteBytes("", 0, mark)) {
        snprintf(failed, FIG_MAX_PATH, "%s", s->root.c_str());
        ExportStaging_Discard(s);
        return 0;
    }
    std::vector<char> hadOld;
    try {
        hadOld.assign(s->files.size(), 0);
    } catch (const std::exception &) {
        snprintf(failed, FIG_MAX_PATH, "%s", s->root.c_str());
        FILE_Remove(mark);
        ExportStaging_Discard(s);
        return 0;
    }
    size_t placed = 0;
    for (; placed < s->files.size(); placed++) {
        const std::string &rel = s->files[placed];
        char from[FIG_MAX_PATH], to[FIG_MAX_PATH], aside[FIG_MAX_PATH];
        if (!Join(s->stage, rel, from) || !Join(s->root, rel, to) || !Join(s->aside, rel, aside)) break;
        MakeFoldersAbove(to);
        // Anything there but a folder (a status not found out for memory
        // too) is taken as an old file and kept aside.
        int status = FILE_Status(to, -1);
        if (status == FILE_STATUS_FOLDER) break;  // a folder of the user's in the way
        if (status != FILE_STATUS_MISSING) {
            MakeFoldersAbove(aside);
            hadOld[placed] = static_cast<char>(Move(to, aside));
            // Another export into R may be moving the same file (Windows
            // then refuses the move for a moment): the new file replaces
            // the old in one step instead, and stays should the commit be
            // undone (kReplaced).
            if (!hadOld[placed]) hadOld[placed] = kReplaced;
        }
        if (!Move(from, to)) {
            if (hadOld[placed] == 1) Move(aside, to);
            snprintf(failed, FIG_MAX_PATH, "%s", to);
            break;
        }
    }
    int ok = placed == s->files.size();
    if (!ok) {
        if (!failed[0]) Join(s->root, s->files[placed], failed);
        // Back as it was: the new files into the stage, the old ones home.
        while (placed-- > 0) {
            const std::string &rel = s->files[placed];
            char from[FIG_MAX_PATH], to[FIG_MAX_PATH], aside[FIG_MAX_PATH];
            if (hadOld[placed] == kReplaced ||
                !Join(s->stage, rel, from) || !Join(s->root, rel, to) || !Join(s->aside, rel, aside))
                continue;
            Move(to, from);
            if (hadOld[placed]) Move(aside, to);
        }
    }
    RemoveTree(s->aside);
    FILE_Remove(mark);
    if (ok) RemoveStaleTempsBeside(s->root, s->files);
    ExportStaging_Discard(s);
    return ok;
}
