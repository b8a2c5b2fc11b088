// The character's outline (face, neck, shoulders) and the bare body picture.
#include "figure.h"

namespace sg {

const char *ExprFolder(int expr) {
    static const char *const kFolders[kExprCount] = {"sumashi", "niko",    "nikkori", "makka",
                                                     "naki",    "utumuki", "ikari",   "odoroki"};
    return expr >= 0 && expr < kExprCount ? kFolders[expr] : "";
}

// Right half from the crown down to the chin, then the left half mirrored.
Path FacePath() {
    Path p;
    p.MoveTo({kCx, 96});
    p.CubicTo({228, 96}, {266, 134}, {266, 192});
    p.CubicTo({266, 236}, {258, 262}, {238, 284});
    p.CubicTo({220, 302}, {200, 312}, {kCx, 314});
    p.CubicTo({160, 312}, {140, 302}, {122, 284});
    p.CubicTo({102, 262}, {94, 236}, {94, 192});
    p.CubicTo({94, 134}, {132, 96}, {kCx, 96});
    return p.Close();
}

Path NeckPath() {
    Path p;
    p.MoveTo({160, 282});
    p.LineTo({200, 282});
    p.CubicTo({199, 310}, {200, 330}, {204, 344});
    p.LineTo({156, 344});
    p.CubicTo({160, 330}, {161, 310}, {160, 282});
    return p.Close();
}

Path TorsoPath() {
    Path p;
    p.MoveTo({161, 326});
    p.CubicTo({158, 346}, {120, 354}, {82, 364});
    p.CubicTo({50, 373}, {34, 398}, {30, 436});
    p.LineTo({26, 481});
    p.LineTo({334, 481});
    p.LineTo({330, 436});
    p.CubicTo({326, 398}, {310, 373}, {278, 364});
    p.CubicTo({240, 354}, {202, 346}, {199, 326});
    return p.Close();
}

Mask SkinMask() { return Union(Fill(FacePath()), Union(Fill(NeckPath()), Fill(TorsoPath()))); }

Image DrawBody(bool undershirt) {
    Image img;
    Mask face = Fill(FacePath()), neck = Fill(NeckPath()), torso = Fill(TorsoPath());
    Mask trunk = Union(neck, torso);
    Paint(img, trunk, kSkin);
    // The chin's shadow on the neck and a soft shade down the sides.
    Mask chinShadow = Subtract(Intersect(trunk, Shift(face, 0, 16)), face);
    Paint(img, Blur(chinShadow, 1), kSkinShade);
    Paint(img, Intersect(torso, Blur(Shift(Subtract(torso, Shift(torso, 0, 10)), 0, 0), 2)), kSkinShade, 0.5f);
    Path trunkLine;
    trunkLine.MoveTo({160, 290}).CubicTo({161, 312}, {160, 330}, {158, 340});
    trunkLine.CubicTo({150, 350}, {118, 356}, {82, 364});
    trunkLine.CubicTo({50, 373}, {34, 398}, {30, 436}).LineTo({27, 481});
    Mask lines = Union(Stroke(trunkLine, Ramp(2.2, 1.6)), Stroke(trunkLine.Mirrored(kCx), Ramp(2.2, 1.6)));
    // Collarbones.
    Path collar;
    collar.MoveTo({166, 360}).CubicTo({150, 366}, {130, 364}, {112, 366});
    lines = Union(lines, Stroke(collar, Taper(1.8, 0.2)));
    lines = Union(lines, Stroke(collar.Mirrored(kCx), Taper(1.8, 0.2)));
    Paint(img, lines, kSkinLine);

    if (undershirt) {
        // A plain white camisole.
        Path top;
        top.MoveTo({28, 481}).LineTo({40, 430});
        top.CubicTo({60, 404}, {96, 396}, {118, 398});
        top.LineTo({122, 372}).LineTo({128, 372}).LineTo({130, 402});
        top.CubicTo({150, 416}, {210, 416}, {230, 402});
        top.LineTo({232, 372}).LineTo({238, 372}).LineTo({242, 398});
        top.CubicTo({264, 396}, {300, 404}, {320, 430});
        top.LineTo({332, 481}).Close();
        Mask shirt = Intersect(Fill(top), torso);
        Rgb cloth{250, 250, 253}, clothShade{218, 222, 236}, clothLine{150, 150, 176};
        Paint(img, shirt, cloth);
        Paint(img, Intersect(shirt, Blur(Fill(Path::Ellipse({kCx, 470}, 120, 40)), 6)), clothShade);
        Paint(img, Intersect(shirt, Rows(400, 418)), clothShade, 0.6f);
        Paint(img, Stroke(top, 1.6), clothLine, 0.9f);
    }

    // The head over the neck, with its outline along the jaw.
    Paint(img, face, kSkin);
    Path jaw;
    jaw.MoveTo({266, 200});
    jaw.CubicTo({266, 236}, {258, 262}, {238, 284});
    jaw.CubicTo({220, 302}, {200, 312}, {kCx, 314});
    jaw.CubicTo({160, 312}, {140, 302}, {122, 284});
    jaw.CubicTo({102, 262}, {94, 236}, {94, 200});
    Paint(img, Stroke(jaw, Taper(2.4, 1.2)), kSkinLine);
    // A small nose.
    Path nose;
    nose.MoveTo({183, 259}).QuadTo({185, 265}, {180, 267});
    Paint(img, Stroke(nose, Taper(1.8, 0.6)), kSkinLine, 0.8f);
    return img;
}

}  // namespace sg
