// The export options dialog "EXPORTOPT", opened from the SAVE page's
// "出力設定..." button: trim, scale, file layout, which expressions and
// dresses, and the sprite manifest (export/export_options.h). The choices
// are kept under the designer's registry key (HKCU) as one text, and every
// export of the designer reads them from there.
#ifndef FIG_WIN32_PAGES_EXPORT_OPTIONS_DLG_H
#define FIG_WIN32_PAGES_EXPORT_OPTIONS_DLG_H

#include <windows.h>

#include "export/export_options.h"

#include <string>
#include <vector>

// The dialog's record: what it shows and, after OK, what was chosen.
struct ExportOptionsDialog {
    ExportOptions options;  // in and out
    // The expressions (in catalogue order) and dresses (in list order) of
    // the design, to choose from.
    std::vector<std::string> expressionFolders, expressionNames;
    std::vector<std::string> dressFolders, dressNames;
    std::vector<int32_t> dressOutputs;
};

// Runs the dialog modally; IDOK when the user chose, IDCANCEL when not
// (the record's options are then unchanged).
INT_PTR ExportOptionsDlg_Run(HWND owner, ExportOptionsDialog *record);

// The SAVE page's button: the remembered options shown over the design's
// expressions and dresses; OK remembers the choice.
void ExportOptionsDlg_Open(HWND owner);

// The remembered options (the defaults when there are none; a damaged
// text keeps the defaults for what does not parse), and remembering them.
void ExportOptions_LoadSaved(ExportOptions *options);
int ExportOptions_Save(const ExportOptions *options);

#endif
