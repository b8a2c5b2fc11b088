// The demo design beside the sample data: three dresses with accessories and
// recoloured parts, written by the designer's own record writer with the
// folder texts of the catalogue built from the generated data folder.
#include "part_set.h"
#include "picture_out.h"

#include "model/catalogue.h"
#include "model/design_file.h"
#include "model/dress.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace sg {

namespace {

namespace fs = std::filesystem;

// Half-width, as the export takes only such names for its folder.
const char kDemoName[] = "ﾃﾞﾓ";

// The table fills this by position, so the order of the members matters. The folder is looked up
// in the catalogue's accessories.
struct DemoAccessory {
    const char *folder;
    int32_t position, x, y;
    HlsColor color;
};

// Two folders are involved: dress picks the part from the catalogue, while outputFolder becomes
// the folder stored in the dress record.
struct DemoDress {
    const char *dress;  // catalogue folder
    const char *name, *outputFolder;
    HlsColor color;
    int32_t output;
    std::vector<DemoAccessory> accessories;
};

// The demo's dresses: the first is what the DRESS page shows after opening.
const std::vector<DemoDress> &Dresses() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<DemoDress> table = {
        {"blazer",
         "制服",
         "blazer",
         {0x9F, 0x50, 0x78},
         1,
         {{"ribbon", 0, 0, -6, {0xFB, 0x80, 0xE6}}, {"badge", 0, 4, 0, {0x2A, 0x90, 0xE0}}}},
        {"frill",
         "ワンピース",
         "frill",
         {0x60, 0x98, 0x90},
         1,
         {{"beret", 0, 0, 0, {0xB0, 0x70, 0xA0}}, {"glasses", 0, 0, 2, {0x07, 0x48, 0x60}}}},
        {"hoodie", "パーカー", "hoodie", {0x10, 0x70, 0xC0}, 0, {{"wings", 0, 0, 0, {0x95, 0xC8, 0x78}}}},
    };
    return table;
}

// Reports a missing folder and passes the negative index on; the caller decides that the design
// has failed.
int32_t IndexOf(const DynArray *list, const char *folder) {
    int32_t i = Catalogue_IndexOfFolder(list, folder);
    if (i < 0) std::fprintf(stderr, "samplegen: demo design: no part \"%s\"\n", folder);
    return i;
}

// Needs a loaded catalogue. Returns a record that the caller must free, or null if a part is
// missing or memory runs out.
CharacterRecord *BuildDemo(const char *outputFolder) {
    const Catalogue *c = Catalogue_Get();
    CharacterRecord *r = Character_New(outputFolder);
    if (!r) return nullptr;
    // Empties the list so that the record ends up with the table's dresses and no others.
    Character_FreeDresses(r);
    free(r->name);
    r->name = Str_Dup(kDemoName);
    r->brow = IndexOf(c->brows, "thick");
    r->browColor = {0x12, 0x40, 0x60};
    r->eye = IndexOf(c->eyes, "round");
    r->eyeColor = {0x55, 0x70, 0xC0};
    r->mouth = IndexOf(c->mouths, "cat");
    r->hair = IndexOf(c->hairs, "twin");
    r->hairColor = {0xD0, 0x90, 0xB0};
    r->defaultHairColor = 0;
    r->backHair = IndexOf(c->hairs, "long");
    r->separateBackHair = 1;
    r->expression = IndexOf(c->expressions, "niko");
    // Tested after all the lookups, so that one run names every missing part.
    bool ok = r->name && r->brow >= 0 && r->eye >= 0 && r->mouth >= 0 && r->hair >= 0 && r->backHair >= 0 &&
              r->expression >= 0;
    for (const DemoDress &d : Dresses()) {
        DressRecord *dress = Dress_New();
        // Once appended, the dress belongs to the list and is freed with it. If the append fails
        // it is still owned here and must be freed here.
        if (!dress || PtrArray_Append(r->dresses, dress) < 0) {
            Dress_Free(dress);
            ok = false;
            break;
        }
        free(dress->name);
        free(dress->folder);
        dress->name = Str_Dup(d.name);
        dress->folder = Str_Dup(d.outputFolder);
        dress->dress = IndexOf(c->dresses, d.dress);
        dress->color = d.color;
        dress->output = d.output;
        dress->accessorySet->selected = 0;
        // A missing part does not end the loop; the remaining dresses are still looked up and
        // reported.
        ok = ok && dress->name && dress->folder && dress->dress >= 0;
        for (const DemoAccessory &a : d.accessories) {
            AccessoryRecord *acc = Accessory_New();
            if (!acc || PtrArray_Append(dress->accessorySet->records, acc) < 0) {
                Accessory_Free(acc);
                ok = false;
                // Leaves only the accessory loop. The next dress is still built, but ok stays
                // false and the record is dropped at the end.
                break;
            }
            acc->accessory = IndexOf(c->accessories, a.folder);
            acc->position = a.position;
            acc->x = a.x;
            acc->y = a.y;
            acc->color = a.color;
            // Index 0 counts as a failure here, unlike the other parts, where it is accepted.
            ok = ok && acc->accessory > 0;
        }
    }
    // The single place where a half-built record is released, including the dresses already
    // appended.
    if (!ok) {
        Character_FreeDresses(r);
        Character_Free(r);
        return nullptr;
    }
    return r;
}

}  // namespace

// The current folder is process-wide and changed while this runs, so nothing else should depend on
// it meanwhile.
bool WriteDemoDesign(const std::string &dataDir, const std::string &designPath) {
    // The catalogue is built as the designer builds it: from the folder that
    // holds "data".
    fs::path data = fs::absolute(dataDir).lexically_normal();
    // A trailing separator leaves the last component empty: "out/data/" has no file name, and its
    // parent is "out/data", whose name is then "data".
    if (!data.has_filename()) data = data.parent_path();
    if (data.filename() != "data") {
        std::fprintf(stderr, "samplegen: demo design: %s is not named data\n", dataDir.c_str());
        return false;
    }
    std::error_code ec;
    fs::path old = fs::current_path(ec);
    fs::current_path(data.parent_path(), ec);
    // Nothing has been loaded yet, so there is nothing to free.
    if (ec) return false;
    Catalogue_Load();
    CharacterRecord *r = BuildDemo(".\\");
    bool ok = r && Design_WriteFile(r, DesignerPath(designPath).c_str()) == 1;
    if (!ok) std::fprintf(stderr, "samplegen: cannot write the demo design %s\n", designPath.c_str());
    Character_FreeDresses(r);
    Character_Free(r);
    Catalogue_Free();
    // Restored whether or not the design was written; a failure to return does not change the
    // result.
    fs::current_path(old, ec);
    return ok;
}

}  // namespace sg
