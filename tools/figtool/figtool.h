// figtool's commands for part-pack authors, as functions that write their
// report into strings, so that the program and its tests share them.
//
// Report texts are Shift-JIS like the data (the program converts them for
// the terminal), except the JSON lines of `catalogue --json` and
// `check --json`, which are UTF-8 already.
#ifndef FIG_TOOLS_FIGTOOL_H
#define FIG_TOOLS_FIGTOOL_H

#include "picbase.h"
#include <stdio.h>

#include <string>

// `tokens FILE`: one line per preprocessed token (code, code name, text with
// control bytes escaped), then the preprocessor's errors as file(line):
// message. 0, 1 when errors were reported, 2 when the file cannot be opened.
int Figtool_Tokens(const char *file, std::string &out, std::string &err);

// `catalogue [DIR] [--json]`: the eight lists as the designer builds them
// when started in DIR. 0, or 2 when DIR cannot be entered.
int Figtool_Catalogue(const char *dir, bool json, std::string &out, std::string &err);

// How `check` reports: "fault: FILE(LINE): MESSAGE" / "note: ..." lines and a
// summary; compiler style "FILE:LINE: error: MESSAGE" ("warning:" for notes)
// with the summary, files with the system's separators; or one JSON object
// per finding ({"severity", "file", "line", "message"}, UTF-8, line null
// where there is none), nothing else. Lines count from 1.
enum CheckFormat { CHECK_FORMAT_PLAIN, CHECK_FORMAT_GCC, CHECK_FORMAT_JSON };

// `check [DIR] [--format gcc] [--json]`: faults and notes of the part pack in
// DIR. 0 without faults, 1 with faults, 2 when DIR cannot be entered.
int Figtool_Check(const char *dir, std::string &out, std::string &err,
                  CheckFormat format = CHECK_FORMAT_PLAIN);

// `show DESIGN.tav [--json]`: every field of a design file, parts by the
// folder texts it stores. 0; 1 for a damaged file (err names the byte offset
// where it stops making sense); 2 when it cannot be opened.
int Figtool_Show(const char *file, bool json, std::string &out, std::string &err);

// `export DESIGN.tav [--data DIR] --out DIR [-j N] [options]`: the
// designer's export of the design under the output root DIR, over the part
// pictures of the folder that holds "data" (dataDir, null for the working
// folder), encoding on `threads` threads (0: one per core), with the export
// options of the flags (null: the defaults). A line per picture goes to
// `progress` (null: none). 0 when every file was written (pictures trimmed
// with nothing drawn are told in err); 1 when the export was refused (no
// dress to export, a name the export may not use) or a file was not written
// (err says how many and the first); 2 when the design cannot be read, the
// data folder cannot be entered or a listed dress or expression is not in
// the design.
struct ExportOptions;
int Figtool_Export(const char *design, const char *dataDir, const char *outDir, int threads,
                   FILE *progress, std::string &out, std::string &err, const ExportOptions *options = nullptr);

// The folder that holds "data" for `--data DIR` (null or "": the working
// folder): DIR itself when it holds a folder "data", the folder above it
// when DIR is the data folder itself, else DIR as given (whose missing data
// then shows in Figtool_DataFault). In the form the user gave it.
std::string Figtool_DataHome(const char *dir);
// What keeps the data folder of the working folder from giving parts, judged
// after Catalogue_Load: empty when it gives parts, else one line (paths with
// the system's separators).
std::string Figtool_DataFault();
// The refusal of a command that draws when the data folder found from home
// (the folder it entered, in the system's form; the working folder now)
// gives no part, after Catalogue_Load; empty when it gives parts.
std::string Figtool_NoParts(const std::string &home);

// The printable form of a Shift-JIS text: control bytes and bytes that are
// no part of a character become \n, \t, \r or \xNN; a backslash stays.
std::string Figtool_Escape(const std::string &text);

// A Shift-JIS text as a JSON string in UTF-8, quotes included.
std::string Figtool_JsonString(const std::string &sjis);

// A user's path in the designer's form (Path_FromNative): `/` becomes `\`,
// and outside the Windows build the UTF-8 text becomes Shift-JIS. "" when
// the path has no such form (bytes that are not UTF-8, a character without
// a Shift-JIS code).
std::string Figtool_DesignerPath(const char *path);
// A designer path with the system's separators (`/` outside the Windows
// build, never inside a double-byte character), still Shift-JIS: how
// figtool prints the paths of its reports, which go to the terminal through
// Text_ToConsole.
std::string Figtool_SystemSeparators(const std::string &path);
// A designer path in the system's form (Path_ToNative): `\` becomes `/`
// outside the Windows build, never inside a double-byte character, and the
// text UTF-8. "" when a character has no form in the system's encoding.
std::string Figtool_NativePath(const std::string &path);
// A name the system gave, shown in the designer's form even where it has
// none: a character without a Shift-JIS code (or a `\`) as <U+XXXX>, a byte
// that is not UTF-8 as <0xNN>; no `\` that could be taken for a separator.
std::string Figtool_NativeShown(const char *name);

// `sheet DESIGN.tav [--data DIR] --out SHEET.png [--scale S]`: every
// picture the export of the design writes, on one PNG: a row per marked
// dress in list order, a column per expression in catalogue order, each
// picture scaled by S and captioned with the dress's and the expression's
// names. 0; 1 when no dress is marked or a picture could not be composed
// (its cell stays empty); 2 when the design, DIR or the font cannot be
// read, the scale is out of range or the sheet cannot be written.
extern const double kSheetDefaultScale;  // 0.5
extern const double kSheetMinScale, kSheetMaxScale;
int Figtool_Sheet(const char *design, const char *dataDir, const char *outPath, double scale,
                  std::string &out, std::string &err);

// The sheet's geometry: a gap around and between the cells; each cell is the
// scaled picture with its caption band (two lines: dress, expression) below.
struct SheetLayout {
    int rows, columns;
    int cellWidth, cellHeight;  // the scaled picture
    int captionHeight;
    int gap;
    int width, height;  // the whole sheet
};
// 0 when the scale is out of range, there is no cell, or the sheet would be
// too large.
int Sheet_Layout(int rows, int columns, double scale, SheetLayout *layout);
RECT Sheet_PictureRect(const SheetLayout *layout, int row, int column);
RECT Sheet_CaptionRect(const SheetLayout *layout, int row, int column);

// Stays in a folder (null or "": the current one) for its lifetime, then
// returns to where it was.
class WorkingFolder {
  public:
    explicit WorkingFolder(const char *dir);
    ~WorkingFolder();
    bool ok() const { return ok_; }

  private:
    std::string old_;
    bool ok_ = false;
};

// ---- console_posix.cpp / console_win32.cpp ----
// Shift-JIS to UTF-8; a byte that does not convert becomes \xNN.
std::string Text_ToUtf8(const std::string &sjis);
// Shift-JIS to the terminal's encoding: UTF-8 on POSIX systems, the console
// output code page on Windows.
std::string Text_ToConsole(const std::string &sjis);
// 1 when the stream is a terminal (or console), where progress is shown.
int Console_IsTerminal(FILE *stream);

#endif
