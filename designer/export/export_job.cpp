#include "export/export_job.h"

#include "dirkit.h"
#include "dynarray.h"
#include "export/export_folders.h"
#include "export/export_paths.h"
#include "export/export_staging.h"
#include "export/macro_list.h"
#include "export/sprite_export.h"

#include <stdio.h>
#include <string.h>
#include <stdlib.h>
#include <string>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

const char kExportFailedFormat[] = "%d 個のファイルを出力できませんでした。\n\n最初のファイル:\n%s";

int ExportDress_IsMarked(const ExportDress *dress) { return dress->output == 1; }

int32_t Export_PictureCount(const ExportDress *dresses, int32_t dressCount, int32_t expressionCount) {
    int32_t k = 0;
    for (int32_t i = 0; i < dressCount; i++)
        if (ExportDress_IsMarked(&dresses[i])) k++;
    // Outputs 1, 0, 1 with 8 expressions give k = 2 and a total of 16.
    return k * expressionCount;
}

// The temporary file beside the final one: its folder plus "~" and the
// writer's process id and counter (FILE_TempPath), so that exports into one
// folder at once never write into each other's file.
static int TempPathFor(const char *path, char out[FIG_MAX_PATH]) {
    char stem[FIG_MAX_PATH];
    if (!FilePath_CopyFolder(path, stem) || !FilePath_SetName(stem, "~")) return 0;
    return FILE_TempPath(stem, out, FIG_MAX_PATH);
}

static int OpenCreatingFolder(const char *path) {
    int file = FILE_Open(path, "wb");
    if (file) return file;
    char folder[FIG_MAX_PATH];
    if (!FilePath_CopyFolder(path, folder) || !folder[0]) return 0;
    // dirkit's native half builds strings, which may throw.
    try {
        FileSys_MakeFolder(folder);
    } catch (const std::exception &) {
        return 0;
    }
    return FILE_Open(path, "wb");
}

// Writes through the temporary file with `write`, then renames it.
template <typename Write>
static int WriteThroughTemp(const char *path, Write write) {
    char temp[FIG_MAX_PATH];
    if (!TempPathFor(path, temp)) return 0;
    int file = OpenCreatingFolder(temp);
    if (!file) return 0;
    // A full disk may only show when the buffered bytes go out.
    int ok = write(file) && FILE_Flush(file);
    FILE_Close(file);
    // The rename comes after the close and only for a complete file; in the other cases the
    // temporary file is removed so that it does not stay in the output folder.
    if (ok && FILE_Replace(temp, path)) return 1;
    FILE_Remove(temp);
    return 0;
}

int Export_WritePicture(DIB picture, const char *path) {
    return WriteThroughTemp(path, [picture](int file) { return DIB_WritePNG(picture, file, 0) != 0; });
}

int Export_WriteBytes(const void *bytes, size_t size, const char *path) {
    return WriteThroughTemp(path,
                            [bytes, size](int file) { return ExportSeam_Write(bytes, size, file) == size; });
}

static void Fail(ExportReport *report, const char *path) {
    // The counter is tested before it is raised, which keeps the path of the first failure and
    // ignores later ones.
    if (!report->failed) snprintf(report->firstFailed, sizeof report->firstFailed, "%s", path);
    report->failed++;
}

int32_t Export_DefaultThreads(void) {
    unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int32_t>(n) : 1;
}

namespace {

// One picture on its way: composed into `picture` on the job's thread,
// encoded into `png` by a worker, written on the job's thread.
struct PictureSlot {
    DIB picture = nullptr;
    char path[FIG_MAX_PATH];
    bool pending = false;  // holds a picture that is not written yet
    bool composed = false;
    bool encoded = false;  // the worker is done with it (set under the lock)
    uint8_t *png = nullptr;
    size_t pngSize = 0;
    int32_t dress = 0, expression = 0;
    SpriteBox box = {0, 0, 0, 0};  // what the export options made of it
    int empty = 0;
};

// The step every picture takes once it is composed, on whichever thread
// encodes it: scaled and trimmed as the export options say, then its PNG
// bytes. Null when they could not be made.
uint8_t *EncodePicture(const SpriteExport *sprites, PictureSlot *slot, size_t *size) {
    int owned;
    DIB written = SpriteExport_Prepare(sprites, slot->picture, &slot->box, &slot->empty, &owned);
    uint8_t *png = written ? DIB_EncodePNG(written, size) : nullptr;
    if (owned) DIB_Delete_(written);
    return png;
}

// The pictures of a job in its order. Each is composed into the next of
// `threads` slots; with more than one, workers encode the slots while the
// next picture is composed, and a slot is written (in order, since the
// slots are taken in turn) before it takes a new picture.
class PicturePipeline {
  public:
    PicturePipeline(const ExportJob *job, SpriteExport *sprites, ExportStaging *staging, ExportReport *report)
        : job_(job), sprites_(sprites), staging_(staging), report_(report) {
        int32_t n = job->threads > 0 ? job->threads : Export_DefaultThreads();
        slots_.resize(static_cast<size_t>(n));
        // A worker that cannot be started leaves its share to the others, or
        // with none the pictures are encoded on this thread.
        try {
            for (int32_t i = 0; n > 1 && i < n - 1; i++) workers_.emplace_back([this] { Work(); });
        } catch (const std::system_error &) {}
    }
    ~PicturePipeline() {
        Flush();
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread &t : workers_) t.join();
        for (PictureSlot &slot : slots_) DIB_Delete_(slot.picture);
    }

    // Composes the picture of dress i and expression j, to be written at
    // the path.
    void Add(int32_t i, int32_t j, const char *path) {
        PictureSlot &slot = slots_[next_];
        next_ = (next_ + 1) % slots_.size();
        Write(slot);
        snprintf(slot.path, sizeof slot.path, "%s", path);
        slot.pending = true;
        slot.dress = i;
        slot.expression = j;
        if (!slot.picture) slot.picture = DIB_Create(32, job_->width, job_->height);
        slot.composed = false;
        if (slot.picture) {
            memset(DIB_Pixels(slot.picture), 0, (size_t)DIB_Pitch(slot.picture) * DIB_Height(slot.picture));
            slot.composed = job_->hooks.compose(job_->hooks.context, i, j, slot.picture) != 0;
        }
        if (!slot.composed) return;
        if (workers_.empty()) {
            slot.png = EncodePicture(sprites_, &slot, &slot.pngSize);
            slot.encoded = true;
            return;
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            slot.encoded = false;
            waiting_.push_back(&slot);
        }
        wake_.notify_one();
    }

    // Writes every picture not written yet, in order.
    void Flush() {
        for (size_t k = 0; k < slots_.size(); k++) Write(slots_[(next_ + k) % slots_.size()]);
    }

  private:
    void Work() {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;
            PictureSlot *slot = waiting_.front();
            waiting_.pop_front();
            hold.unlock();
            size_t size = 0;
            uint8_t *png = EncodePicture(sprites_, slot, &size);
            hold.lock();
            slot->png = png;
            slot->pngSize = size;
            slot->encoded = true;
            done_.notify_all();
        }
    }

    // Waits for the slot's picture to be encoded, then writes it.
    void Write(PictureSlot &slot) {
        if (!slot.pending) return;
        if (slot.composed) {
            std::unique_lock<std::mutex> hold(lock_);
            done_.wait(hold, [&slot] { return slot.encoded; });
        }
        char staged[FIG_MAX_PATH];
        if (slot.composed && slot.png && ExportStaging_PathFor(staging_, slot.path, staged) &&
            Export_WriteBytes(slot.png, slot.pngSize, staged) && ExportStaging_Written(staging_, slot.path)) {
            report_->written++;
            SpriteExport_Record(sprites_, slot.dress, slot.expression, slot.path, slot.box, slot.empty, report_);
        } else
            Fail(report_, slot.path);
        free(slot.png);
        slot.png = nullptr;
        slot.pending = false;
    }

    const ExportJob *job_;
    SpriteExport *sprites_;  // prepared on the workers, recorded on the job's thread
    ExportStaging *staging_;  // where the pictures are written until the job is complete
    ExportReport *report_;
    std::vector<PictureSlot> slots_;
    size_t next_ = 0;
    std::vector<std::thread> workers_;
    std::mutex lock_;
    std::condition_variable wake_, done_;
    std::deque<PictureSlot *> waiting_;
    bool stopping_ = false;
};

}  // namespace

void Export_Execute(const ExportJob *job, ExportReport *report) {
    memset(report, 0, sizeof *report);
    char chara[EXPORT_CHARA_FOLDER_MAX + 1];
    ExportPath_CharaFolder(job->name, chara);
    const ExportHooks &hooks = job->hooks;
    // The options: which pictures, where, and what of each is written.
    SpriteExport sprites;
    SpriteExport_Begin(&sprites, job, chara);

    // Dresses that would meet in one folder: nothing is written at all.
    int32_t first, second;
    if (ExportFolders_FindClash(job->dresses, job->dressCount, &first, &second)) {
        ExportPath_Describe(job->root, chara, job->dresses[second].folder,
                            job->expressionCount ? job->expressions[0] : "", report->firstFailed);
        report->failed = SpriteExport_PictureCount(job->options, job->dresses, job->dressCount, job->expressions,
                                                   job->expressionCount) + 1;
        return;
    }

    // Every file goes into the staging folder first; the whole export is
    // put in place at the end, or nothing of it.
    ExportStaging staging;
    sprites.staging = &staging;
    if (!ExportStaging_Begin(&staging, job->root)) {
        snprintf(report->firstFailed, sizeof report->firstFailed, "%s", job->root);
        report->failed = SpriteExport_PictureCount(job->options, job->dresses, job->dressCount, job->expressions,
                                                   job->expressionCount) + 1;
        return;
    }

    try {
        PicturePipeline pictures(job, &sprites, &staging, report);
        for (int32_t i = 0; i < job->dressCount; i++) {
            if (!SpriteExport_TakesDress(&sprites, i)) continue;
            const char *folder = job->dresses[i].folder ? job->dresses[i].folder : "";
            char path[FIG_MAX_PATH];
            // A dress whose pictures cannot be named is not selected at all.
            if (!job->expressionCount || !SpriteExport_Path(&sprites, folder, job->expressions[0], path)) {
                // Earlier pictures are reported first.
                pictures.Flush();
                for (int32_t j = 0; j < job->expressionCount; j++) {
                    if (!SpriteExport_TakesExpression(&sprites, j)) continue;
                    SpriteExport_Describe(&sprites, folder, job->expressions[j], path);
                    Debug_Printf("export: refused %s\n", path);
                    Fail(report, path);
                }
                continue;
            }
            if (hooks.selectDress) hooks.selectDress(hooks.context, i);
            for (int32_t j = 0; j < job->expressionCount; j++) {
                if (!SpriteExport_TakesExpression(&sprites, j)) continue;
                if (hooks.selectExpression) hooks.selectExpression(hooks.context, i, j);
                if (!SpriteExport_Path(&sprites, folder, job->expressions[j], path)) {
                    SpriteExport_Describe(&sprites, folder, job->expressions[j], path);
                    pictures.Flush();
                    Fail(report, path);
                    continue;
                }
                Debug_Printf("create %s\n", path);
                if (hooks.file) hooks.file(hooks.context, path);
                pictures.Add(i, j, path);
            }
        }
    } catch (const std::exception &) {
        // The pipeline's lists found no memory: the pictures not written by
        // now count as failed; the macro list is still tried.
        int32_t left = SpriteExport_PictureCount(job->options, job->dresses, job->dressCount, job->expressions,
                                                 job->expressionCount) -
                       report->written - report->failed;
        if (left > 0 && !report->failed) snprintf(report->firstFailed, sizeof report->firstFailed, "%s", job->root);
        if (left > 0) report->failed += left;
    }
    if (hooks.finish) hooks.finish(hooks.context);

    char macroPath[FIG_MAX_PATH];
    if (!SpriteExport_WriteManifest(&sprites, macroPath)) Fail(report, macroPath);
    if (SpriteExport_WritesMacroList(&sprites)) {
        char staged[FIG_MAX_PATH];
        if (!ExportPath_Macro(job->root, chara, macroPath)) {
            ExportPath_Describe(job->root, chara, nullptr, nullptr, macroPath);
            Fail(report, macroPath);
        } else if (!ExportStaging_PathFor(&staging, macroPath, staged) ||
                   !MacroList_Write(staged, job->name, job->macroExpressions, job->macroCount) ||
                   !ExportStaging_Written(&staging, macroPath)) {
            Fail(report, macroPath);
        }
    }

    // A job with a failure keeps the previous export whole.
    if (report->failed) {
        ExportStaging_Discard(&staging);
        return;
    }
    char failed[FIG_MAX_PATH];
    const int32_t files = static_cast<int32_t>(staging.files.size());
    if (ExportStaging_Commit(&staging, failed))
        report->placed = files;
    else
        Fail(report, failed);
}
