// Where `--data DIR` points: the designer reads its parts through the
// relative paths ".\data\...", so the commands that draw (export, sheet)
// work from the folder that holds "data". A user may as well name the data
// folder itself; both are taken.
#include "figtool.h"

#include "model/catalogue.h"

#include <string.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The data folder's own name, as the designer's relative paths spell it.
const char kDataName[] = "data";

bool IsFolder(const fs::path &p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool NamedData(const fs::path &p) {
    const std::string name = p.filename().string();
#if defined(_WIN32)
    return _stricmp(name.c_str(), kDataName) == 0;  // file names ignore case there
#else
    return name == kDataName;
#endif
}

}  // namespace

std::string Figtool_DataHome(const char *dir) {
    const std::string given = dir && *dir ? dir : ".";
    fs::path p(given);
    // "sample/data/" names the folder "data" too.
    if (p.filename().empty() && p.has_parent_path() && p.parent_path() != p.root_path()) p = p.parent_path();
    if (IsFolder(p / kDataName) || !NamedData(p) || !IsFolder(p)) return given;
    fs::path home = p.parent_path();
    if (home.empty()) home = ".";
    return home.string();
}

std::string Figtool_DataFault() {
    const std::string data = Figtool_SystemSeparators(CATALOGUE_DATA_FOLDER);
    switch (Catalogue_DataState()) {
        case CATALOGUE_DATA_MISSING: return "no data folder (" + data + " is missing): the designer shows no parts";
        case CATALOGUE_DATA_NOT_FOLDER: return data + " is not a folder: the designer shows no parts";
        case CATALOGUE_DATA_EMPTY:
            return data + " holds no part folder with a readable tav.inf: the designer shows no parts";
        default: return "";
    }
}

std::string Figtool_NoParts(const std::string &home) {
    const std::string fault = Figtool_DataFault();
    if (fault.empty()) return "";
    const std::string designer = Figtool_DesignerPath(home.c_str());
    return "figtool: no part folder under " + (designer.empty() ? home : Figtool_SystemSeparators(designer)) +
           ": " + fault + " (--data names the data folder or the folder that holds it)";
}
