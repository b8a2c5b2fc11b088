// What an export writes beyond the fixed set: trimmed and scaled sprites, a
// subset of the dresses and expressions, the flat file layout and the sprite
// manifest. The options never change how a picture is composed, only what
// is written of it and where.
//
// The record at its defaults is today's export: every marked dress x every
// expression as full pictures at R\N\F\X.png with macro.txt, no manifest.
// `figtool export` sets it from its flags and the designer from the
// registry text its options dialog keeps (ExportOptions_Format / _Parse).
#ifndef FIG_EXPORT_EXPORT_OPTIONS_H
#define FIG_EXPORT_EXPORT_OPTIONS_H

#include <stdint.h>

#include <string>
#include <vector>

struct ExportDress;

enum ExportTrim {
    EXPORT_TRIM_NONE = 0,       // the whole canvas
    EXPORT_TRIM_CHARACTER = 1,  // one box, the union over every picture of the export
    EXPORT_TRIM_PICTURE = 2,    // each picture its own box
};

enum ExportLayout {
    EXPORT_LAYOUT_HOST = 0,  // R\N\F\X.png and R\N\macro.txt
    EXPORT_LAYOUT_FLAT = 1,  // R\"n f x.png", lower-case ASCII
};

#define EXPORT_SCALE_MIN 25
#define EXPORT_SCALE_MAX 100

struct ExportOptions {
    int trim = EXPORT_TRIM_NONE;
    int scale = EXPORT_SCALE_MAX;  // percent of the canvas, EXPORT_SCALE_MIN..MAX
    // Folder names of the expressions written, in any order; empty: all.
    std::vector<std::string> expressions;
    // Output folder names of the dresses written, marked or not; empty: the
    // dresses marked for output.
    std::vector<std::string> dresses;
    int layout = EXPORT_LAYOUT_HOST;
    int manifest = 0;  // 1: sprites.json even without trim and scale
};

// The words of the flags and of the registry text.
extern const char *const kExportTrimNames[3];    // "none", "character", "picture"
extern const char *const kExportLayoutNames[2];  // "host", "flat"

// 1 when the options are the defaults: the export is today's, byte for byte.
int ExportOptions_IsDefault(const ExportOptions *options);
// 1 when sprites.json is written: asked for, or trim or scale is on.
int ExportOptions_WritesManifest(const ExportOptions *options);

// The canvas after scaling: each side times scale / 100, rounded to the
// nearest pixel, at least 1.
int ExportOptions_ScaledSide(int side, int scale);

// One value each; -1 when the text is not one of its words or numbers.
int ExportOptions_ParseTrim(const char *text);
int ExportOptions_ParseLayout(const char *text);
int ExportOptions_ParseScale(const char *text);  // "25".."100", an optional trailing "%"
// A comma separated list of folder names; 0 for an empty list or an empty
// item ("a,,b", "a,").
int ExportOptions_ParseList(const char *text, std::vector<std::string> *out);
std::string ExportOptions_JoinList(const std::vector<std::string> &names);

// One `figtool export` option at argv[*i] (--trim, --scale, --expressions,
// --dresses, --layout with the value after it, or --manifest): sets it,
// moves *i past its value and returns 1; 0 when argv[*i] is no such option;
// -1 when its value is missing or bad, with the reason in *why.
int ExportOptions_TakeFlag(ExportOptions *options, int argc, char **argv, int *i, std::string *why);

// The options as one line of text for the registry, and back. Parsing
// starts from the defaults; a field that is missing or does not parse keeps
// its default (a damaged value never stops an export), and the result is 0
// when any field did not parse.
std::string ExportOptions_Format(const ExportOptions *options);
int ExportOptions_Parse(const char *text, ExportOptions *options);

// Which dresses and expressions the export writes: taken[i] is 1 for those
// written. Expressions are given by their folder. Names match
// without regard to ASCII case, as folder names are told apart.
//
// A dress list that names no dress of the design (options remembered from
// another design) takes the marked dresses, as the defaults do.
// 1 when the options list a dress of the design by its folder.
int ExportOptions_ListsADress(const ExportOptions *options, const ExportDress *dresses, int32_t count);
std::vector<int> ExportOptions_TakeDresses(const ExportOptions *options, const ExportDress *dresses,
                                           int32_t count);
std::vector<int> ExportOptions_TakeExpressions(const ExportOptions *options, const char *const *folders,
                                               int32_t count);

// The first listed name that is no dress folder (or expression folder) of
// the design, for refusing a command line; null when every name is one.
const char *ExportOptions_UnknownName(const std::vector<std::string> &names, const char *const *folders,
                                      int32_t count);

#endif
