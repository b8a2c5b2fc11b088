// figtool: a command-line companion of the designer for part-pack authors.
#include "figtool.h"

#include "picbase.h"

#include <stdio.h>
#include <string.h>

#include <string>

static const char kUsage[] =
    "usage: figtool tokens FILE\n"
    "       figtool catalogue [DIR] [--json]\n"
    "       figtool check [DIR]\n"
    "       figtool show DESIGN.tav [--json]\n"
    "       figtool export DESIGN.tav [--data DIR] --out DIR\n";

static void Write(FILE *stream, const std::string &text) { fwrite(text.data(), 1, text.size(), stream); }

int main(int argc, char **argv) {
    DIB_InitGlobal();
    if (argc < 2) {
        fputs(kUsage, stderr);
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
        bool ok = true;
        for (int i = 3; i < argc; i++) {
            if (strcmp(argv[i], "--data") == 0 && i + 1 < argc && !data)
                data = argv[++i];
            else if (strcmp(argv[i], "--out") == 0 && i + 1 < argc && !outDir)
                outDir = argv[++i];
            else
                ok = false;
        }
        if (!ok || !outDir) {
            fputs(kUsage, stderr);
            return 2;
        }
        status =
            Figtool_Export(argv[2], data, outDir, Console_IsTerminal(stderr) ? stderr : nullptr, out, err);
    } else if (strcmp(command, "check") == 0 && argc <= 3) {
        status = Figtool_Check(argc == 3 ? argv[2] : nullptr, out, err);
    } else {
        fputs(kUsage, stderr);
        return 2;
    }
    Write(stdout, json ? out : Text_ToConsole(out));
    Write(stderr, Text_ToConsole(err));
    return status;
}
