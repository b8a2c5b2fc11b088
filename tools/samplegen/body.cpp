// The character's outline (face, neck, shoulders) and the bare body picture.
#include "figure.h"

namespace sg {

// Names the expression folders and draws the character's bare body from three closed outlines.
// ExprFolder gives an empty string for a number outside the table, so callers need no range check
// before the call. The face, neck and torso paths overlap, and SkinMask joins them into one shape.
// DrawBody paints from back to front: trunk, shading, lines, an optional undershirt and last the
// head, which hides the upper end of the neck and its lines.
const char *ExprFolder(int expr) {
    static const char *const kFolders[kExprCount] = {"sumashi", "niko",    "nikkori", "makka",
                                                     "naki",    "utumuki", "ikari",   "odoroki"};
    return expr >= 0 && expr < kExprCount ? kFolders[expr] : "";
}

// Right half from the crown down to the chin, then the left half mirrored.
Path FacePath() {
    // The numbers mirror around x 180: the control points at 228 and 132 add up to 360, as do the
    // sides at 266 and 94. Move a point on one side and its partner has to move too.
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

// The neck starts at y 282, above the chin at 314, and ends at 344, below the torso's top at 326.
// These overlaps keep gaps from opening between the parts.
Path NeckPath() {
    Path p;
    p.MoveTo({160, 282});
    p.LineTo({200, 282});
    p.CubicTo({199, 310}, {200, 330}, {204, 344});
    p.LineTo({156, 344});
    p.CubicTo({160, 330}, {161, 310}, {160, 282});
    return p.Close();
}

// The garments are cut from this outline as well, so a change of the shoulders or sides also
// changes the clothes.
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
    // The face moved down by 16 puts its chin at y 330, so the shadow reaches about that far down
    // the neck. What the blur spreads upward is covered later by the head.
    Paint(img, Blur(chinShadow, 1), kSkinShade);
    // Taking away a copy of the torso moved down by 10 leaves a band under its upper edges, along
    // the shoulders; the blur then softens it.
    Paint(img, Intersect(torso, Blur(Shift(Subtract(torso, Shift(torso, 0, 10)), 0, 0), 2)), kSkinShade,
          0.5f);
    Path trunkLine;
    // The line describes the left half and is mirrored about kCx below. It begins at y 290, behind
    // the face, so its upper end does not show.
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
        // A plain white tank top with broad straps.
        Path top;
        top.MoveTo({28, 481}).LineTo({38, 432});
        top.CubicTo({52, 408}, {90, 396}, {112, 396});
        top.LineTo({116, 364}).LineTo({134, 362}).LineTo({138, 398});
        top.CubicTo({156, 418}, {204, 418}, {222, 398});
        top.LineTo({226, 362}).LineTo({244, 364}).LineTo({248, 396});
        top.CubicTo({270, 396}, {308, 408}, {322, 432});
        top.LineTo({332, 481}).Close();
        // The cut to the torso keeps the cloth within the body's silhouette even where the drawn
        // path would run past it.
        Mask shirt = Intersect(Fill(top), torso);
        Rgb cloth{250, 250, 253}, clothShade{222, 226, 240}, clothLine{150, 150, 176};
        Paint(img, shirt, cloth);
        Paint(img, Intersect(shirt, Union(Glow({40, 470}, 70, 90), Glow({320, 470}, 70, 90))), clothShade);
        // The same trick as on the shoulders: the top minus a copy moved down by 6 leaves a band
        // at the neckline and straps, which is moved down by 3 and blurred.
        Paint(img, Intersect(shirt, Blur(Shift(Subtract(Fill(top), Shift(Fill(top), 0, 6)), 0, 3), 2)),
              clothShade, 0.8f);
        Paint(img, InnerEdge(shirt, 1), clothLine, 0.9f);
    }

    // The head over the neck, with its outline along the jaw.
    Paint(img, face, kSkin);
    // These curves repeat the lower part of FacePath with the ends brought down from y 192 to 200.
    // If the face changes, this line must follow or it leaves the edge.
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
