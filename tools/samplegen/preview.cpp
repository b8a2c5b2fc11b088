// Preview pictures: the generated part set composed by the designer's own
// composition (CharacterPicture_Compose) over the catalogue it reads from
// the data folder, so that each preview is what the designer's preview
// shows for the same choices: the dress with its own body, the accessories
// placed among the other layers by the DRESS page's depth rules.
#include "part_set.h"

#include "model/character_picture.h"
#include "compose/hls.h"
#include "compose/layer.h"
#include "figure.h"
#include "model/catalogue.h"
#include "picture_out.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace sg {

namespace {

namespace fs = std::filesystem;

// The number of paint order entries that are not accessories: an accessory
// at this position lies below every layer of the character.
const int32_t kCharacterRows = 9;

// An accessory of a preview: its folder, place among the character's layers
// (how many of them lie above it) and position on the picture.
struct PreviewAccessory {
    const char *folder;
    int32_t position, x, y;
};

// One composition: an entry per part kind and the expression.
struct Choice {
    const PartEntry *eye, *brow, *mouth, *cheek, *hair, *dress;
    std::vector<PreviewAccessory> accessories;
    int expr;
    // Eyes, eyebrows and mouth in the colour a new design starts with
    // rather than their folders' defaults.
    bool newDesign = false;
};

const CatalogueEntry *Find(const DynArray *list, const char *folder) {
    int32_t i = Catalogue_IndexOfFolder(list, folder);
    return i < 0 ? nullptr : static_cast<const CatalogueEntry *>(PtrArray_Get(list, i));
}

// The model of a choice over the loaded catalogue; each part in its
// folder's default colour as the pages give it.
bool ModelOf(const Choice &c, CharaModel *m) {
    const Catalogue *cat = Catalogue_Get();
    CharaModel_Init(m);
    m->eye = Find(cat->eyes, c.eye->folder);
    m->brow = Find(cat->brows, c.brow->folder);
    m->mouth = Find(cat->mouths, c.mouth->folder);
    m->cheek = Find(cat->cheeks, c.cheek->folder);
    m->frontHair = m->backHair = Find(cat->hairs, c.hair->folder);
    m->expression = Find(cat->expressions, ExprFolder(c.expr));
    m->dress = Find(cat->dresses, c.dress->folder);
    if (!m->eye || !m->brow || !m->mouth || !m->cheek || !m->frontHair || !m->expression || !m->dress)
        return false;
    CharaModel_SetColor(m, LAYER_ID_HAIR, &m->frontHair->color);
    if (!c.newDesign) {
        CharaModel_SetColor(m, LAYER_ID_EYES, &m->eye->color);
        CharaModel_SetColor(m, LAYER_ID_BROWS, &m->brow->color);
        CharaModel_SetColor(m, LAYER_ID_MOUTH, &m->mouth->color);
    }
    m->dressColor = m->dress->color;
    for (const PreviewAccessory &a : c.accessories) {
        const CatalogueEntry *e = Find(cat->accessories, a.folder);
        if (!e || m->accessoryCount >= CHARA_ACCESSORIES_MAX) return false;
        m->accessories[m->accessoryCount] = {e, e->color, a.position, a.x, a.y, m->accessoryCount};
        m->accessoryCount++;
    }
    return true;
}

std::vector<const PartEntry *> All(PartKind kind) {
    std::vector<const PartEntry *> v;
    for (const PartEntry &e : PartTable())
        if (e.kind == kind) v.push_back(&e);
    return v;
}

}  // namespace

bool WritePreviews(const std::string &dataDir, const std::string &previewDir) {
    std::error_code ec;
    fs::create_directories(previewDir, ec);
    if (ec) {
        std::fprintf(stderr, "samplegen: cannot create %s\n", previewDir.c_str());
        return false;
    }
    Choice first{&FirstOf(kKindEye),
                 &FirstOf(kKindBrow),
                 &FirstOf(kKindMouth),
                 &FirstOf(kKindCheek),
                 &FirstOf(kKindHair),
                 &FirstOf(kKindDress),
                 {},
                 kSumashi};
    // name -> composition: the first choices in every expression, then each
    // hairstyle, dress and face style, and the character with accessories.
    std::vector<std::pair<std::string, Choice>> pictures;
    for (int x = 0; x < kExprCount; ++x) {
        Choice c = first;
        c.expr = x;
        pictures.push_back({ExprFolder(x), c});
    }
    for (const PartEntry *e : All(kKindHair)) {
        Choice c = first;
        c.hair = e;
        pictures.push_back({std::string("hair_") + e->folder, c});
    }
    for (const PartEntry *e : All(kKindDress)) {
        Choice c = first;
        c.dress = e;
        pictures.push_back({std::string("dress_") + e->folder, c});
    }
    std::vector<const PartEntry *> eyes = All(kKindEye), brows = All(kKindBrow), mouths = All(kKindMouth),
                                   cheeks = All(kKindCheek);
    for (size_t i = 0; i < eyes.size(); ++i) {
        Choice c = first;
        c.eye = eyes[i];
        c.brow = brows[i % brows.size()];
        c.mouth = mouths[i % mouths.size()];
        c.cheek = cheeks[i % cheeks.size()];
        c.expr = kNiko;
        pictures.push_back({std::string("face_") + c.eye->folder, c});
    }
    Choice fresh = first;
    fresh.newDesign = true;
    pictures.push_back({"new_design", fresh});
    // Accessories added above the top row, and wings below every layer.
    Choice dressed = first;
    dressed.accessories = {{"ribbon", 0, 0, -6}, {"badge", 0, 4, 0}};
    pictures.push_back({"accessories", dressed});
    Choice winged = first;
    winged.accessories = {{"wings", kCharacterRows, 0, 0}};
    pictures.push_back({"accessory_wings", winged});

    // The catalogue is read relative to the folder that holds "data", as
    // the designer reads it.
    fs::path data = fs::absolute(dataDir).lexically_normal();
    if (!data.has_filename()) data = data.parent_path();
    fs::path old = fs::current_path(ec);
    fs::current_path(data.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "samplegen: cannot enter %s\n", data.parent_path().string().c_str());
        return false;
    }
    Catalogue_Load();
    bool ok = true;
    std::vector<std::function<bool()>> jobs;
    for (const auto &pic : pictures)
        jobs.push_back([&previewDir, &pic, &old] {
            CharaModel model;
            CharacterPicture out;
            if (!ModelOf(pic.second, &model) || !CharacterPicture_Compose(&model, nullptr, nullptr, &out)) {
                std::fprintf(stderr, "samplegen: cannot compose the preview %s\n", pic.first.c_str());
                return false;
            }
            fs::path target = fs::path(previewDir);
            if (target.is_relative()) target = old / target;
            bool written = WriteDib(out.canvas, (target / (pic.first + ".png")).string());
            CharacterPicture_Free(&out);
            return written;
        });
    RunJobs(jobs, &ok);
    Catalogue_Free();
    fs::current_path(old, ec);
    return ok;
}

}  // namespace sg
