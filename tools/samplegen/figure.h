// The sample character's shared geometry and the drawing of every part.
//
// All parts are drawn on the full 360 x 480 canvas at their place on the
// character, so the layers line up without offsets. Recolourable layers are
// drawn in grey: mid grey (128) is the chosen colour, darker greys shade it,
// lighter greys light it, and the darkest greys serve as line art.
#ifndef SAMPLEGEN_FIGURE_H
#define SAMPLEGEN_FIGURE_H

#include "raster.h"

#include <string>
#include <vector>

namespace sg {

// Landmarks of the character (canvas pixels).
const double kCx = 180;    // the vertical axis of symmetry
const double kEyeDx = 46;  // eye centres at kCx -/+ kEyeDx
const double kEyeY = 238;
const double kBrowY = 198;
const double kMouthY = 286;
const double kCheekY = 268;

// The eight expressions, in the order of the designer's expression list.
enum Expr { kSumashi, kNiko, kNikkori, kMakka, kNaki, kUtumuki, kIkari, kOdoroki, kExprCount };
const char *ExprFolder(int expr);

Path FacePath();
Path NeckPath();
Path TorsoPath();
Mask SkinMask();  // face, neck and torso together

// Grey levels of recolourable pictures.
const float kGreyLine = 30, kGreyDeep = 62, kGreyShade = 96, kGreyBase = 128, kGreyLight = 178,
            kGreyShine = 228;

// Non-recoloured colours used by several parts.
const Rgb kSkin{255, 236, 224}, kSkinShade{245, 203, 190}, kSkinLine{186, 116, 104}, kWhite{255, 255, 255},
    kInk{58, 38, 46};

// The pictures of one part choice, by role ("_a", "_b", ...).
struct Layers {
    Image a, b, c, d, h;
};

Image DrawBody(bool undershirt);

// style 0..2
void DrawEyes(int style, int expr, Layers *out);    // a, b, h
void DrawBrows(int style, int expr, Layers *out);   // a, b
void DrawMouth(int style, int expr, Layers *out);   // a, b, h
void DrawCheeks(int style, int expr, Layers *out);  // b

enum HairStyle { kHairBob, kHairLong, kHairPony, kHairTwin, kHairCount };
bool HairHasAccessory(int style);
// front: the "before" pictures; otherwise the "after" pictures. h, a, b, d.
void DrawHair(int style, bool front, Layers *out);

enum DressStyle { kDressBlazer, kDressFrill, kDressHoodie, kDressCount };
void DrawDress(int style, Layers *out);  // a, b, c
Image DrawDressBody(int style);

enum AccessoryStyle { kAccBadge, kAccBeret, kAccGlasses, kAccRibbon, kAccWings, kAccCount };
void DrawAccessory(int style, Layers *out);  // a, b, c

}  // namespace sg

#endif
