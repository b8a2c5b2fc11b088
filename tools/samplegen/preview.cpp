// Preview pictures: the generated files composed the way the designer
// composes them, layer by layer in paint order (bottom to top: back hair,
// body, eyebrow shadow, dress, front hair, eyebrow, cheeks, eyes, mouth),
// grey layers recoloured through the HLS palette ramp.
#include "part_set.h"

#include "compose/hls.h"
#include "figure.h"
#include "picture_out.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace sg {

namespace {

namespace fs = std::filesystem;

HlsColor ToHls(uint32_t v) {
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// Draws one picture file over the canvas, recoloured when a colour is given.
// A missing file draws nothing, as in the designer.
void DrawFile(DIB canvas, const std::string &path, const HlsColor *colour) {
    DIB pic = DIB_CreateFromFile(path.c_str());
    if (!pic) return;
    if (colour) {
        DIB grey = DIB_Create(16, DIB_Width(pic), DIB_Height(pic));
        if (grey && DIB_Bits(pic) == 32) {
            uint8_t palette[HLS_PALETTE_BYTES] = {};
            Hls_BuildPalette(colour, palette);
            DIBGA8_BltDIBA24(grey, nullptr, nullptr, pic, nullptr);
            DIB24_BltPaletteDIBGA8(canvas, nullptr, nullptr, grey, nullptr, palette);
        }
        DIB_Delete_(grey);
    } else if (DIB_Bits(pic) == 32) {
        DIB24_BltDIBA24(canvas, nullptr, nullptr, pic, nullptr);
    } else {
        DIB_Blt(canvas, nullptr, nullptr, pic, nullptr);
    }
    DIB_Delete_(pic);
}

// One composition: an entry per part kind and the expression.
struct Choice {
    const PartEntry *eye, *brow, *mouth, *cheek, *hair, *dress;
    std::vector<const PartEntry *> accessories;  // drawn on top, wings at the bottom
    int expr;
    // Eyes, eyebrows and mouth in the colour a new design starts with
    // rather than their folders' defaults.
    bool newDesign = false;
};

std::string Dir(const std::string &dataDir, const PartEntry &e) {
    return (fs::path(dataDir) / KindFolder(e.kind) / e.folder).string();
}

DIB Compose(const std::string &dataDir, const Choice &c) {
    DIB canvas = DIB_Create(24, kWidth, kHeight);
    if (!canvas) return nullptr;
    RECT all = {0, 0, kWidth, kHeight};
    DIB24_FillRect(canvas, nullptr, &all, 0xF4EEEA);
    const HlsColor hairColour = ToHls(c.hair->color), accessoryColour = kHlsDefaultColor;
    HlsColor eyeColour = ToHls(c.eye->color), browColour = ToHls(c.brow->color);
    HlsColor mouthColour = ToHls(c.mouth->color);
    const HlsColor dressColour = ToHls(c.dress->color);
    if (c.newDesign) eyeColour = browColour = mouthColour = kHlsDefaultColor;
    const std::string hairDir = Dir(dataDir, *c.hair), dressDir = Dir(dataDir, *c.dress);
    const std::string eyeDir = Dir(dataDir, *c.eye), browDir = Dir(dataDir, *c.brow);
    const std::string mouthDir = Dir(dataDir, *c.mouth), cheekDir = Dir(dataDir, *c.cheek);
    auto hairLayers = [&](const char *sub) {
        std::string base = hairDir + "/" + sub + "/" + c.hair->folder;
        DrawFile(canvas, base + "_b.png", nullptr);
        DrawFile(canvas, base + "_a.png", &hairColour);
        DrawFile(canvas, base + "_d.png", &accessoryColour);
        DrawFile(canvas, base + "_h.png", nullptr);
    };
    auto accessory = [&](const PartEntry &e) {
        HlsColor colour = ToHls(e.color);
        std::string base = Dir(dataDir, e) + "/" + e.folder;
        DrawFile(canvas, base + "_a.png", &colour);
        DrawFile(canvas, base + "_b.png", nullptr);
        DrawFile(canvas, base + "_c.png", &colour);
    };
    for (const PartEntry *e : c.accessories)
        if (e->style == kAccWings) accessory(*e);
    const std::string expr = ExprFolder(c.expr);
    hairLayers("after");
    DrawFile(canvas, dressDir + "/sotai.png", nullptr);
    DrawFile(canvas, browDir + "/" + expr + "_b.png", nullptr);
    DrawFile(canvas, dressDir + "/" + c.dress->folder + "_c.png", nullptr);
    DrawFile(canvas, dressDir + "/" + c.dress->folder + "_b.png", nullptr);
    DrawFile(canvas, dressDir + "/" + c.dress->folder + "_a.png", &dressColour);
    hairLayers("before");
    DrawFile(canvas, browDir + "/" + expr + "_a.png", &browColour);
    DrawFile(canvas, cheekDir + "/" + expr + "_b.png", nullptr);
    DrawFile(canvas, eyeDir + "/" + expr + "_a.png", &eyeColour);
    DrawFile(canvas, eyeDir + "/" + expr + "_b.png", nullptr);
    DrawFile(canvas, eyeDir + "/" + expr + "_h.png", nullptr);
    DrawFile(canvas, mouthDir + "/" + expr + "_b.png", nullptr);
    DrawFile(canvas, mouthDir + "/" + expr + "_a.png", &mouthColour);
    DrawFile(canvas, mouthDir + "/" + expr + "_h.png", nullptr);
    for (const PartEntry *e : c.accessories)
        if (e->style != kAccWings) accessory(*e);
    return canvas;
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
    // hairstyle, dress and face style, and all accessories at once.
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
    Choice dressed = first;
    dressed.accessories = All(kKindAccessory);
    pictures.push_back({"accessories", dressed});

    bool ok = true;
    std::vector<std::function<bool()>> jobs;
    for (const auto &pic : pictures)
        jobs.push_back([&dataDir, &previewDir, &pic] {
            DIB canvas = Compose(dataDir, pic.second);
            if (!canvas) return false;
            bool written = WriteDib(canvas, (fs::path(previewDir) / (pic.first + ".png")).string());
            DIB_Delete_(canvas);
            return written;
        });
    RunJobs(jobs, &ok);
    return ok;
}

}  // namespace sg
