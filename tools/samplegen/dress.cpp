// Dresses. From the bottom up:
//   _c  what is worn underneath, in fixed colours (shirt, blouse, T-shirt);
//   _b  the garment's dark rim and the shadow it casts on _c;
//   _a  the garment itself in grey (recoloured with the dress colour).
// Each dress also has its own body picture (sotai.png).
#include "figure.h"

#include <cmath>

namespace sg {

namespace {

// Paints a dress as three images that fit together, starting from the body's torso outline.
// DrawDress picks the garment; a style that is neither blazer nor frill draws the hoodie. The
// garment functions share one course: cut the under-layer with Garment and paint it on c, shape
// the outer piece and shade it on a, then pass both masks to Rim, which paints b. Rim therefore
// comes last, once both shapes are final.
const Rgb kCloth{250, 250, 253}, kClothShade{214, 219, 236}, kClothLine{140, 140, 170};

// Returns a colour function that holds copies of the four values, so it stays valid after this
// call. Heights outside y0 to y1 take the nearer end's grey; y0 and y1 must differ, as their
// difference is the divisor. For 330 to 480, y 405 gives t = 0.5 and the grey halfway between top
// and bottom.
std::function<Rgb(double, double)> VShade(double y0, double y1, float top, float bottom) {
    return [=](double, double y) {
        double t = (y - y0) / (y1 - y0);
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return Grey(static_cast<float>(top + (bottom - top) * t));
    };
}

// The torso and sleeves as a garment covers them, from the neckline down.
Mask Garment(double neckY) {
    Mask torso = Fill(TorsoPath().Mapped([](Pt q) {
        // A little wider than the body so the cloth sits on it.
        double k = q.y > 340 ? 1.04 : 1.0;
        // Points below y 340 move away from the centre line by 4 percent, and the whole outline
        // rises by 2. The lower right corner (334, 481) ends up near (340, 479), while the neck
        // keeps its width.
        return Pt{kCx + (q.x - kCx) * k, q.y - 2};
    }));
    // neckY cuts off what lies above it. The blazer's shirt starts at 326 and its jacket at 336,
    // so the shirt shows at the neck.
    return Intersect(torso, Rows(neckY, 481));
}

// Grey shading shared by the garments: darker at the sides, lighter on the
// chest, line art along the edge.
void ShadeGarment(Image &a, const Mask &m) {
    // The gradient differs from kGreyBase by just 8 at either end, so the garment keeps close to
    // the base grey before the glows are added.
    Paint(a, m, VShade(330, 480, kGreyBase + 8, kGreyBase - 8));
    Mask sides = Union(Glow({30, 460}, 70, 110), Glow({330, 460}, 70, 110));
    Paint(a, Intersect(m, sides), Grey(kGreyShade), 0.8f);
    Paint(a, Intersect(m, Glow({kCx, 430}, 110, 40)), Grey(kGreyLight), 0.25f);
    Paint(a, InnerEdge(m, 1), Grey(kGreyLine));
}

// The dark rim lies just outside the garment. The shadow is the garment moved 3 right and 4 down
// and blurred, less the garment itself, and is cut to the under-layer so that it does not fall on
// bare skin or empty space.
void Rim(Image &b, const Mask &garment, const Mask &under) {
    Paint(b, OuterEdge(garment, 1), Rgb{40, 34, 48}, 0.8f);
    Paint(b, Intersect(Subtract(Blur(Shift(garment, 3, 4), 3), garment), under), Rgb{60, 60, 90}, 0.35f);
}

// The stroke's second width is 0.4 of the first: w 2.0 goes with 0.8. Nothing is clipped here, so
// the caller has to place the points on the cloth.
void Line(Image &img, const Path &p, double w, float grey, float alpha = 1.0f) {
    Paint(img, Stroke(p, Taper(w, w * 0.4)), Grey(grey), alpha);
}

void Blazer(Layers *out) {
    // _c: the shirt with its collar and a red ribbon tie.
    Mask shirt = Garment(326);
    Paint(out->c, shirt, kCloth);
    Paint(out->c, Intersect(shirt, Glow({kCx, 470}, 80, 60)), kClothShade, 0.6f);
    Paint(out->c, InnerEdge(shirt, 1), kClothLine);
    for (int side : {-1, 1}) {
        Path collar;
        collar.MoveTo({kCx - side * 22, 326}).LineTo({kCx - side * 34, 352}).LineTo({kCx - side * 2, 364});
        collar.LineTo({kCx - side * 2, 350}).Close();
        Paint(out->c, Fill(collar), kCloth);
        Paint(out->c, Stroke(collar, 1.5), kClothLine);
    }
    Rgb red{214, 52, 70}, redDark{150, 28, 48};
    Path knot = Path::Ellipse({kCx, 364}, 7, 6);
    for (int side : {-1, 1}) {
        // Both halves of the tie start at the centre line, and the knot is painted after this loop
        // to cover the place where they meet.
        Path wing;
        wing.MoveTo({kCx, 364})
            .LineTo({kCx + side * 24, 352})
            .QuadTo({kCx + side * 28, 366}, {kCx + side * 24, 378})
            .Close();
        Paint(out->c, Fill(wing), red);
        Paint(out->c, Stroke(wing, 1.5), redDark);
        Path tail;
        tail.MoveTo({kCx + side * 2, 366})
            .LineTo({kCx + side * 14, 404})
            .LineTo({kCx + side * 5, 408})
            .LineTo({kCx, 370})
            .Close();
        Paint(out->c, Fill(tail), red);
        Paint(out->c, Stroke(tail, 1.3), redDark);
    }
    Paint(out->c, Fill(knot), red);
    Paint(out->c, Stroke(knot, 1.4), redDark);

    // _a: the blazer, open in a V over the shirt.
    Path v;
    // The opening begins at y 330, above the jacket's upper cut at 336, so the V is open at the
    // top. It narrows from 40 on either side to a point at the hem.
    v.MoveTo({kCx - 40, 330}).LineTo({kCx + 40, 330}).CubicTo({kCx + 30, 380}, {kCx + 8, 430}, {kCx, 481});
    v.CubicTo({kCx - 8, 430}, {kCx - 30, 380}, {kCx - 40, 330}).Close();
    Mask jacket = Subtract(Garment(336), Fill(v));
    ShadeGarment(out->a, jacket);
    for (int side : {-1, 1}) {
        Path lapel;
        lapel.MoveTo({kCx + side * 38, 338}).LineTo({kCx + side * 58, 372}).LineTo({kCx + side * 44, 380});
        lapel.CubicTo({kCx + side * 30, 410}, {kCx + side * 14, 450}, {kCx + side * 6, 481});
        Line(out->a, lapel, 2.0, kGreyLine, 0.9f);
        Path seam;
        seam.MoveTo({kCx + side * 96, 372})
            .CubicTo({kCx + side * 100, 400}, {kCx + side * 104, 440}, {kCx + side * 108, 481});
        Line(out->a, seam, 1.6, kGreyDeep, 0.7f);
        Path pocket;
        pocket.MoveTo({kCx + side * 64, 452}).LineTo({kCx + side * 110, 448});
        Line(out->a, pocket, 1.8, kGreyDeep, 0.9f);
    }
    for (int i = 0; i < 2; ++i) {
        // The buttons sit at y 440 and 470, 22 to one side of the centre line, because the V still
        // separates the two fronts there.
        Pt b{kCx + 22, 440.0 + i * 30};
        Paint(out->a, Fill(Path::Ellipse(b, 4, 4)), Grey(kGreyLight));
        Paint(out->a, Stroke(Path::Ellipse(b, 4, 4), 1.2), Grey(kGreyLine));
    }
    // The shadow falls through the V onto the shirt, since the jacket's mask has that opening cut
    // out.
    Rim(out->b, jacket, shirt);
}

void Frill(Layers *out) {
    // _c: a white blouse with puffed sleeves and a frilled round collar.
    Mask blouse = Garment(322);
    Paint(out->c, blouse, kCloth);
    Paint(out->c, Intersect(blouse, Union(Glow({40, 470}, 60, 100), Glow({320, 470}, 60, 100))), kClothShade,
          0.8f);
    Paint(out->c, InnerEdge(blouse, 1), kClothLine);
    Mask frill;
    for (int i = 0; i < 9; ++i) {
        // t runs from -1 to 1 in nine steps. The middle scallop is at y 338 and the outer two at
        // 348, 40 to either side, which bends the collar. Centres are 10 apart and the ellipses 16
        // wide, so they overlap into one frill.
        double t = (i - 4) / 4.0;
        Pt c{kCx + t * 40, 338 + t * t * 10};
        frill = Union(frill, Fill(Path::Ellipse(c, 8, 9)));
    }
    Paint(out->c, frill, kCloth);
    // Growing the mask by 1 and removing the original leaves a line round the outside. Drawn from
    // the joined mask, it does not cut through the overlaps between scallops.
    Paint(out->c, Subtract(Grow(frill, 1), frill), kClothLine);
    for (int i = 0; i < 9; ++i) {
        double t = (i - 4) / 4.0;
        Path fold;
        // Uses the same t as the scallops, so a fold runs from 6 above to 6 below its scallop's
        // centre; a change of the curve has to be made in both loops.
        fold.MoveTo({kCx + t * 40, 332 + t * t * 10}).LineTo({kCx + t * 40, 344 + t * t * 10});
        Paint(out->c, Stroke(fold, Taper(1.2, 0.2)), kClothLine, 0.6f);
    }

    // _a: a pinafore over the blouse: bodice with straps and a row of buttons.
    Path bodice;
    bodice.MoveTo({96, 481}).LineTo({104, 410}).CubicTo({104, 392}, {112, 384}, {122, 384});
    bodice.LineTo({130, 356}).LineTo({146, 356}).LineTo({148, 386});
    bodice.CubicTo({160, 394}, {200, 394}, {212, 386});
    bodice.LineTo({214, 356}).LineTo({230, 356}).LineTo({238, 384});
    bodice.CubicTo({248, 384}, {256, 392}, {256, 410}).LineTo({264, 481}).Close();
    // The intersection keeps the pinafore on the garment's outline, so its sides follow the body
    // where the drawn bodice would be wider.
    Mask dress = Intersect(Fill(bodice), Garment(340));
    ShadeGarment(out->a, dress);
    Path waist;
    waist.MoveTo({100, 452}).QuadTo({kCx, 462}, {260, 452});
    Line(out->a, waist, 2.0, kGreyDeep);
    for (int i = 0; i < 3; ++i) {
        // The buttons land at y 404, 422 and 440, above the waist line that starts at 452.
        Pt b{kCx, 404.0 + i * 18};
        Paint(out->a, Fill(Path::Ellipse(b, 3.6, 3.6)), Grey(kGreyShine));
        Paint(out->a, Stroke(Path::Ellipse(b, 3.6, 3.6), 1.2), Grey(kGreyLine));
    }
    for (int side : {-1, 1}) {
        Path pleat;
        pleat.MoveTo({kCx + side * 40, 462}).LineTo({kCx + side * 46, 481});
        Line(out->a, pleat, 1.6, kGreyDeep, 0.8f);
    }
    Rim(out->b, dress, blouse);
}

void Hoodie(Layers *out) {
    // _c: a T-shirt under the open zip.
    Mask tee = Garment(330);
    Paint(out->c, tee, kCloth);
    Path neck;
    neck.MoveTo({156, 334}).QuadTo({kCx, 352}, {204, 334});
    Paint(out->c, Stroke(neck, 2.4), kClothLine);
    Paint(out->c, Intersect(tee, Glow({kCx, 480}, 60, 40)), kClothShade, 0.7f);
    Paint(out->c, InnerEdge(tee, 1), kClothLine);

    // _a: the hoodie, its hood lying around the neck, drawstrings, zip.
    Path open;
    // The opening starts at y 340, above the body's cut at 344, so no strip of cloth is left
    // across the top. It narrows from 22 on either side to 14 at the hem.
    open.MoveTo({kCx - 22, 340})
        .LineTo({kCx + 22, 340})
        .CubicTo({kCx + 20, 400}, {kCx + 16, 440}, {kCx + 14, 481});
    open.LineTo({kCx - 14, 481}).CubicTo({kCx - 16, 440}, {kCx - 20, 400}, {kCx - 22, 340}).Close();
    Mask body = Subtract(Garment(344), Fill(open));
    Path hood;
    hood.MoveTo({108, 362})
        .CubicTo({116, 322}, {150, 316}, {kCx, 318})
        .CubicTo({210, 316}, {244, 322}, {252, 362});
    hood.CubicTo({236, 352}, {214, 346}, {200, 344}).CubicTo({192, 334}, {168, 334}, {160, 344});
    hood.CubicTo({146, 346}, {124, 352}, {108, 362}).Close();
    // Taking out the neck lets the hood lie around it instead of covering the throat.
    Mask hoodMask = Subtract(Fill(hood), Fill(NeckPath()));
    // The joined mask serves the rim and shadow, so no rim appears between hood and body. Shading
    // uses the separate masks, because the hood has its own gradient over its height, 318 to 362.
    Mask all = Union(body, hoodMask);
    ShadeGarment(out->a, body);
    Paint(out->a, hoodMask, VShade(318, 362, kGreyShade, kGreyBase));
    Paint(out->a, Intersect(Stroke(hood, 1.8), Rows(0, 481)), Grey(kGreyLine));
    for (int side : {-1, 1}) {
        Path zip;
        // Follows the edge of the opening cut above, 21 against 22 at the top and 14 at the hem,
        // so both paths must change together.
        zip.MoveTo({kCx + side * 21, 346})
            .CubicTo({kCx + side * 20, 400}, {kCx + side * 16, 440}, {kCx + side * 14, 481});
        Line(out->a, zip, 3.0, kGreyDeep);
        Path cord;
        cord.MoveTo({kCx + side * 30, 352})
            .CubicTo({kCx + side * 32, 380}, {kCx + side * 28, 400}, {kCx + side * 31, 420});
        Paint(out->a, Stroke(cord, 3.2), Grey(kGreyLight));
        // The outline is the cord grown by 1 less the cord. The width 3.2 has to be the same in
        // these strokes, or the line leaves a gap or covers the cord.
        Paint(out->a, Subtract(Grow(Stroke(cord, 3.2), 1), Stroke(cord, 3.2)), Grey(kGreyLine));
        Paint(out->a, Fill(Path::Ellipse({kCx + side * 31, 424}, 3, 5)), Grey(kGreyShine));
        Paint(out->a, Stroke(Path::Ellipse({kCx + side * 31, 424}, 3, 5), 1.2), Grey(kGreyLine));
        Path pocket;
        pocket.MoveTo({kCx + side * 30, 462}).QuadTo({kCx + side * 60, 452}, {kCx + side * 90, 470});
        Line(out->a, pocket, 1.8, kGreyDeep, 0.9f);
    }
    Rim(out->b, all, tee);
}

}  // namespace

// Fills the images of out, which must point to a Layers.
void DrawDress(int style, Layers *out) {
    if (style == kDressBlazer)
        Blazer(out);
    else if (style == kDressFrill)
        Frill(out);
    else
        Hoodie(out);
}

// The style is ignored: the dresses share the same bare body without the undershirt, as they bring
// their own under-layer.
Image DrawDressBody(int) { return DrawBody(false); }

}  // namespace sg
