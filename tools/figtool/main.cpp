// figtool: a command-line companion of the designer for part-pack authors.
#include "figtool.h"

#include "export/export_options.h"
#include "picbase.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <exception>
#include <string>

static const char kUsage[] =
    "usage: figtool tokens FILE\n"
    "       figtool catalogue [DIR] [--json]\n"
    "       figtool check [DIR] [--format gcc] [--json]\n"
    "       figtool show DESIGN.tav [--json]\n"
    "       figtool export DESIGN.tav [--data DIR] --out DIR [-j N] [--trim none|character|picture]\n"
    "                      [--scale PERCENT] [--expressions LIST] [--dresses LIST]\n"
    "                      [--layout host|flat] [--manifest]\n"
    "       figtool sheet DESIGN.tav [--data DIR] --out SHEET.png [--scale S]\n"
    "--data DIR: the part pack's data folder, or the folder that holds it\n"
    "(by default the current folder).\n";

// The arguments of `sheet` after the design; false when they do not parse.
static bool SheetArgs(int argc, char **argv, const char **data, const char **out, double *scale) {
    // Options come in pairs: the option is read at i, its value at i + 1, and i moves on to the
    // value, which is why the name is then argv[i - 1]. A last option without a value fails. A
    // second --data or --out falls through to the refusal, while a repeated --scale replaces the
    // earlier one.
    for (int i = 3; i < argc; i++) {
        if (i + 1 >= argc) return false;
        const char *value = argv[++i];
        if (strcmp(argv[i - 1], "--data") == 0 && !*data) {
            *data = value;
        } else if (strcmp(argv[i - 1], "--out") == 0 && !*out) {
            *out = value;
        } else if (strcmp(argv[i - 1], "--scale") == 0) {
            char *end = nullptr;
            *scale = strtod(value, &end);
            // The whole value must be a number: "0.5x" stops at the x and is refused. The range is
            // checked later, by Sheet_Layout.
            if (end == value || *end) return false;
        } else {
            return false;
        }
    }
    return *out != nullptr;
}

// The N of `-j N`: a whole number from 1 to 256.
static bool ThreadCount(const char *text, int *threads) {
    char *end = nullptr;
    long n = strtol(text, &end, 10);
    if (end == text || *end || n < 1 || n > 256) return false;
    *threads = static_cast<int>(n);
    return true;
}

static void Write(FILE *stream, const std::string &text) { fwrite(text.data(), 1, text.size(), stream); }

// The arguments of `check` after the command; false when they do not parse.
static bool CheckArgs(int argc, char **argv, const char **dir, CheckFormat *format) {
    for (int i = 2; i < argc; i++) {
        if (strcmp(argv[i], "--json") == 0 && *format == CHECK_FORMAT_PLAIN)
            *format = CHECK_FORMAT_JSON;
        else if (strcmp(argv[i], "--format") == 0 && i + 1 < argc && *format == CHECK_FORMAT_PLAIN &&
                 strcmp(argv[i + 1], "gcc") == 0)
            *format = CHECK_FORMAT_GCC, i++;
        else if (!*dir && argv[i][0] != '-')
            *dir = argv[i];
        else
            return false;
    }
    return true;
}

// Every argument is a command word, a flag, a number or a path, and paths
// are Shift-JIS inside. One that has no such form (bytes that are not
// UTF-8, a character without a Shift-JIS code) is refused before anything
// is read or written, rather than being taken for other bytes.
static const char *ArgumentWithoutDesignerForm(int argc, char **argv) {
    for (int i = 1; i < argc; i++)
        if (argv[i][0] && Figtool_DesignerPath(argv[i]).empty()) return argv[i];
    return nullptr;
}

static int Run(int argc, char **argv);

// The commands' standard containers throw when memory runs out: that ends
// the command with a message and the exit status of a file that cannot be
// read, never with an abort.
int main(int argc, char **argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception &) {
        fputs("figtool: out of memory\n", stderr);
        return 2;
    }
}

static int Run(int argc, char **argv) {
    DIB_InitGlobal();
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 2) {
        fputs(kUsage, stderr);
        return 2;
    }
    if (const char *bad = ArgumentWithoutDesignerForm(argc, argv)) {
        Write(stderr, Text_ToConsole("figtool: " + Figtool_NativeShown(bad) +
                                     ": the name has no Shift-JIS form, which the designer's files need\n"));
        return 2;
    }
    std::string out, err;
    int status = 2;
    const char *command = argv[1];
    bool json = false;
    if (strcmp(command, "tokens") == 0 && argc == 3) {
        status = Figtool_Tokens(argv[2], out, err);
    } else if (strcmp(command, "catalogue") == 0 && argc <= 4) {
        const char *dir = nullptr;
        bool ok = true;
        for (int i = 2; i < argc; i++) {
            if (strcmp(argv[i], "--json") == 0)
                json = true;
            else if (!dir)
                dir = argv[i];
            else
                ok = false;
        }
        if (ok)
            status = Figtool_Catalogue(dir, json, out, err);
        else
            fputs(kUsage, stderr);
    } else if (strcmp(command, "show") == 0 && (argc == 3 || (argc == 4 && strcmp(argv[3], "--json") == 0))) {
        json = argc == 4;
        status = Figtool_Show(argv[2], json, out, err);
    } else if (strcmp(command, "export") == 0 && argc >= 3) {
        const char *data = nullptr, *outDir = nullptr;
        int threads = 0;
        ExportOptions options;
        std::string why;
        bool ok = true;
        for (int i = 3; i < argc; i++) {
            if (strcmp(argv[i], "--data") == 0 && i + 1 < argc && !data)
                data = argv[++i];
            else if (strcmp(argv[i], "--out") == 0 && i + 1 < argc && !outDir)
                outDir = argv[++i];
            else if (strcmp(argv[i], "-j") == 0 && i + 1 < argc && !threads)
                ok = ThreadCount(argv[++i], &threads);
            else
                ok = ExportOptions_TakeFlag(&options, argc, argv, &i, &why) == 1;
            if (!ok) break;
        }
        if (!ok || !outDir) {
            if (!why.empty()) fprintf(stderr, "figtool: %s\n", why.c_str());
            fputs(kUsage, stderr);
            return 2;
        }
        status = Figtool_Export(argv[2], data, outDir, threads, Console_IsTerminal(stderr) ? stderr : nullptr,
                                out, err, &options);
    } else if (strcmp(command, "sheet") == 0 && argc >= 3) {
        const char *data = nullptr, *outPath = nullptr;
        double scale = kSheetDefaultScale;
        if (!SheetArgs(argc, argv, &data, &outPath, &scale)) {
            fputs(kUsage, stderr);
            return 2;
        }
        status = Figtool_Sheet(argv[2], data, outPath, scale, out, err);
    } else if (strcmp(command, "check") == 0) {
        const char *dir = nullptr;
        CheckFormat format = CHECK_FORMAT_PLAIN;
        if (!CheckArgs(argc, argv, &dir, &format)) {
            fputs(kUsage, stderr);
            return 2;
        }
        json = format == CHECK_FORMAT_JSON;
        status = Figtool_Check(dir, out, err, format);
    } else {
        fputs(kUsage, stderr);
        return 2;
    }
    Write(stdout, json ? out : Text_ToConsole(out));
    Write(stderr, Text_ToConsole(err));
    return status;
}
