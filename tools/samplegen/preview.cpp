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

std::string PartDir(const std::string &dataDir, PartKind kind) {
    return (fs::path(dataDir) / KindFolder(kind) / FirstOf(kind).folder).string();
}

}  // namespace

bool WritePreviews(const std::string &dataDir, const std::string &previewDir) {
    std::error_code ec;
    fs::create_directories(previewDir, ec);
    if (ec) {
        std::fprintf(stderr, "samplegen: cannot create %s\n", previewDir.c_str());
        return false;
    }
    const PartEntry &hair = FirstOf(kKindHair), &dress = FirstOf(kKindDress);
    const HlsColor hairColour = ToHls(hair.color), accessoryColour = kHlsDefaultColor;
    const HlsColor eyeColour = ToHls(FirstOf(kKindEye).color), browColour = ToHls(FirstOf(kKindBrow).color);
    const HlsColor mouthColour = ToHls(FirstOf(kKindMouth).color), dressColour = ToHls(dress.color);
    const std::string hairDir = PartDir(dataDir, kKindHair), dressDir = PartDir(dataDir, kKindDress);
    const std::string eyeDir = PartDir(dataDir, kKindEye), browDir = PartDir(dataDir, kKindBrow);
    const std::string mouthDir = PartDir(dataDir, kKindMouth), cheekDir = PartDir(dataDir, kKindCheek);
    bool ok = true;
    std::vector<std::function<bool()>> jobs;
    for (int x = 0; x < kExprCount; ++x) jobs.push_back([&, x] {
        DIB canvas = DIB_Create(24, kWidth, kHeight);
        if (!canvas) return false;
        RECT all = {0, 0, kWidth, kHeight};
        DIB24_FillRect(canvas, nullptr, &all, 0xF4EEEA);
        auto hairLayers = [&](const char *sub) {
            std::string base = hairDir + "/" + sub + "/" + hair.folder;
            DrawFile(canvas, base + "_b.png", nullptr);
            DrawFile(canvas, base + "_a.png", &hairColour);
            DrawFile(canvas, base + "_d.png", &accessoryColour);
            DrawFile(canvas, base + "_h.png", nullptr);
        };
        const std::string expr = ExprFolder(x);
        hairLayers("after");
        DrawFile(canvas, dressDir + "/sotai.png", nullptr);
        DrawFile(canvas, browDir + "/" + expr + "_b.png", nullptr);
        DrawFile(canvas, dressDir + "/" + dress.folder + "_c.png", nullptr);
        DrawFile(canvas, dressDir + "/" + dress.folder + "_b.png", nullptr);
        DrawFile(canvas, dressDir + "/" + dress.folder + "_a.png", &dressColour);
        hairLayers("before");
        DrawFile(canvas, browDir + "/" + expr + "_a.png", &browColour);
        DrawFile(canvas, cheekDir + "/" + expr + "_b.png", nullptr);
        DrawFile(canvas, eyeDir + "/" + expr + "_a.png", &eyeColour);
        DrawFile(canvas, eyeDir + "/" + expr + "_b.png", nullptr);
        DrawFile(canvas, eyeDir + "/" + expr + "_h.png", nullptr);
        DrawFile(canvas, mouthDir + "/" + expr + "_b.png", nullptr);
        DrawFile(canvas, mouthDir + "/" + expr + "_a.png", &mouthColour);
        DrawFile(canvas, mouthDir + "/" + expr + "_h.png", nullptr);
        bool written = WriteDib(canvas, (fs::path(previewDir) / (expr + ".png")).string());
        DIB_Delete_(canvas);
        return written;
    });
    RunJobs(jobs, &ok);
    return ok;
}

}  // namespace sg
