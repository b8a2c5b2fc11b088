#include "export/export_job.h"

#include "dirkit.h"
#include "dynarray.h"
#include "export/export_paths.h"
#include "export/macro_list.h"
#include "replace_file.h"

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

static int WritePng(int file, void *picture) { return DIB_WritePNG(static_cast<DIB>(picture), file, 0) != 0; }

int Export_WritePicture(DIB picture, const char *path) {
    return File_WriteReplacing(path, 1, WritePng, picture);
}

int Export_WriteBytes(const void *bytes, size_t size, const char *path) {
    return File_WriteBytesReplacing(path, 1, bytes, size);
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

    DIB picture = DIB_Create(32, job->width, job->height);
    for (int32_t i = 0; i < job->dressCount; i++) {
        if (!ExportDress_IsMarked(&job->dresses[i])) continue;
        const char *folder = job->dresses[i].folder ? job->dresses[i].folder : "";
        char path[FIG_MAX_PATH];
        // A dress whose pictures cannot be named is not selected at all.
        if (!job->expressionCount ||
            !ExportPath_Picture(job->root, chara, folder, job->expressions[0], path)) {
            for (int32_t j = 0; j < job->expressionCount; j++) {
                ExportPath_Describe(job->root, chara, folder, job->expressions[j], path);
                Debug_Printf("export: refused %s\n", path);
                Fail(report, path);
            }
            continue;
        }
        if (hooks.selectDress) hooks.selectDress(hooks.context, i);
        for (int32_t j = 0; j < job->expressionCount; j++) {
            if (hooks.selectExpression) hooks.selectExpression(hooks.context, i, j);
            if (!ExportPath_Picture(job->root, chara, folder, job->expressions[j], path)) {
                ExportPath_Describe(job->root, chara, folder, job->expressions[j], path);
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
            if (ok && Export_WritePicture(picture, path))
                report->written++;
            else
                Fail(report, path);
        }
    }
    if (hooks.finish) hooks.finish(hooks.context);
    DIB_Delete_(picture);

    char macroPath[FIG_MAX_PATH];
    if (!ExportPath_Macro(job->root, chara, macroPath)) {
        ExportPath_Describe(job->root, chara, nullptr, nullptr, macroPath);
        Fail(report, macroPath);
    } else if (!MacroList_Write(macroPath, job->name, job->macroExpressions, job->macroCount)) {
        Fail(report, macroPath);
    }
}
