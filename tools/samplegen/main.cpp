// samplegen OUTDIR [--no-preview]
//
// Draws the demo part set into OUTDIR (the designer's "data" folder) and,
// unless told not to, one composed picture per expression into
// OUTDIR/../preview, and, when OUTDIR is named "data" as the designer finds
// it, the demo design OUTDIR/../demo.tav. Exit code 0 on success, 1 when
// something could not be
// written, 2 for a wrong command line.
#include "part_set.h"

#include "picbase.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char **argv) {
    const char *out = nullptr;
    bool preview = true, bad = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-preview") == 0)
            preview = false;
        else if (!out)
            out = argv[i];
        else
            bad = true;
    }
    if (bad || !out || !*out) {
        std::fprintf(stderr, "usage: samplegen OUTDIR [--no-preview]\n");
        return 2;
    }
    DIB_InitGlobal();
    if (!sg::WritePartSet(out)) return 1;
    std::filesystem::path dir = std::filesystem::absolute(out).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();
    if (dir.filename() == "data" && !sg::WriteDemoDesign(out, (dir.parent_path() / "demo.tav").string()))
        return 1;
    if (preview && !sg::WritePreviews(out, (dir.parent_path() / "preview").string())) return 1;
    return 0;
}
