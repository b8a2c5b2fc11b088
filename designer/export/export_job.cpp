#include "export/export_job.h"

#include "dirkit.h"
#include "dynarray.h"
#include "export/export_paths.h"
#include "export/macro_list.h"
#include "export/sprite_export.h"

#include <stdio.h>
#include <string.h>
#include <string>

const char kExportFailedFormat[] = "%d 個のファイルを出力できませんでした。\n\n最初のファイル:\n%s";

int ExportDress_IsMarked(const ExportDress *dress) { return dress->output == 1; }

int32_t Export_PictureCount(const ExportDress *dresses, int32_t dressCount, int32_t expressionCount) {
    int32_t k = 0;
    for (int32_t i = 0; i < dressCount; i++)
        if (ExportDress_IsMarked(&dresses[i])) k++;
    return k * expressionCount;
}

// The temporary file beside the final one: its folder plus "~.tmp". Never
// longer than the final path, whose last component has at least 5 bytes.
static int TempPathFor(const char *path, char out[FIG_MAX_PATH]) {
    if (!FilePath_CopyFolder(path, out)) return 0;
    return FilePath_SetName(out, "~.tmp");
}

static int OpenCreatingFolder(const char *path) {
    int file = FILE_Open(path, "wb");
    if (file) return file;
    char folder[FIG_MAX_PATH];
    if (!FilePath_CopyFolder(path, folder) || !folder[0]) return 0;
    FileSys_MakeFolder(folder);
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
    if (ok && FILE_Replace(temp, path)) return 1;
    FILE_Remove(temp);
    return 0;
}

int Export_WritePicture(DIB picture, const char *path) {
    return WriteThroughTemp(path, [picture](int file) { return DIB_WritePNG(picture, file, 0) != 0; });
}

int Export_WriteBytes(const void *bytes, size_t size, const char *path) {
    return WriteThroughTemp(path,
                            [bytes, size](int file) { return FILE_Write(bytes, 1, size, file) == size; });
}

static void Fail(ExportReport *report, const char *path) {
    if (!report->failed) snprintf(report->firstFailed, sizeof report->firstFailed, "%s", path);
    report->failed++;
}

void Export_Execute(const ExportJob *job, ExportReport *report) {
    memset(report, 0, sizeof *report);
    char chara[EXPORT_CHARA_FOLDER_MAX + 1];
    ExportPath_CharaFolder(job->name, chara);
    const ExportHooks &hooks = job->hooks;
    // The options: which pictures, where, and what of each is written.
    SpriteExport sprites;
    SpriteExport_Begin(&sprites, job, chara);

    DIB picture = DIB_Create(32, job->width, job->height);
    for (int32_t i = 0; i < job->dressCount; i++) {
        if (!SpriteExport_TakesDress(&sprites, i)) continue;
        const char *folder = job->dresses[i].folder ? job->dresses[i].folder : "";
        char path[FIG_MAX_PATH];
        // A dress whose pictures cannot be named is not selected at all.
        if (!job->expressionCount || !SpriteExport_Path(&sprites, folder, job->expressions[0], path)) {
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
                Fail(report, path);
                continue;
            }
            Debug_Printf("create %s\n", path);
            if (hooks.file) hooks.file(hooks.context, path);
            int ok = picture != nullptr;
            if (ok) {
                memset(DIB_Pixels(picture), 0, (size_t)DIB_Pitch(picture) * DIB_Height(picture));
                ok = hooks.compose(hooks.context, i, j, picture);
            }
            if (ok && SpriteExport_Write(&sprites, picture, i, j, path, report))
                report->written++;
            else
                Fail(report, path);
        }
    }
    if (hooks.finish) hooks.finish(hooks.context);
    DIB_Delete_(picture);

    char macroPath[FIG_MAX_PATH];
    if (!SpriteExport_WriteManifest(&sprites, macroPath)) Fail(report, macroPath);
    if (!SpriteExport_WritesMacroList(&sprites)) return;
    if (!ExportPath_Macro(job->root, chara, macroPath)) {
        ExportPath_Describe(job->root, chara, nullptr, nullptr, macroPath);
        Fail(report, macroPath);
    } else if (!MacroList_Write(macroPath, job->name, job->macroExpressions, job->macroCount)) {
        Fail(report, macroPath);
    }
}
