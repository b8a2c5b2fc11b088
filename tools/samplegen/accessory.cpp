// Accessories: small things the user places on the character and moves.
// From the bottom up: _a the thing in grey (recoloured), _b details in fixed
// colours (glass, gloss, dots), _c a second recoloured piece on top.
#include "figure.h"

#include <cmath>

namespace sg {

namespace {

// Draws one accessory out of filled and stroked shapes, split over the three images in Layers.
// DrawAccessory picks the drawing function by style, and that function builds paths, turns them
// into masks with Fill or Stroke, and paints the masks in grey or in fixed colours. Within one
// image the order of the Paint calls matters: base tone first, then shades and lights, then the
// edge line, so that the line is not shaded over. Shapes are placed relative to a centre point or
// to the face constants, and mirrored pairs come from loops over side -1 and 1.
void Outlined(Image &img, const Mask &m, float grey) {
    Paint(img, m, Grey(grey));
    Paint(img, InnerEdge(m, 1), Grey(kGreyLine));
}

// Walks ten corners, 36 degrees apart, switching between the outer radius r and the inner radius r
// * inner. For the badge, r 24 and inner 0.48 put the odd corners at about 11.5. The turn is in
// radians and runs clockwise on the picture, because y grows downward.
Path Star(Pt c, double r, double inner, double turn) {
    Path p;
    for (int i = 0; i < 10; ++i) {
        // Taking off a quarter circle makes the first corner point straight up: with turn 0 and i
        // 0 it lies at (c.x, c.y - r).
        double t = turn + i * M_PI / 5 - M_PI / 2;
        double rr = i % 2 ? r * inner : r;
        Pt q{c.x + std::cos(t) * rr, c.y + std::sin(t) * rr};
        if (i == 0)
            p.MoveTo(q);
        else
            p.LineTo(q);
    }
    return p.Close();
}

// Everything hangs on the centre c, so changing c moves the whole badge, star and gem together.
void Badge(Layers *out) {
    Pt c{118, 420};
    Path star = Star(c, 24, 0.48, 0.1);
    Mask m = Fill(star);
    Paint(out->a, m, Grey(kGreyBase));
    Paint(out->a, Fade(m, {c.x - 20, c.y - 20}, {c.x + 20, c.y + 20}), Grey(kGreyDeep), 0.7f);
    // The glow reaches beyond the star's notches; intersecting it with the star's mask keeps the
    // shine on the badge.
    Paint(out->a, Intersect(m, Glow({c.x - 6, c.y - 8}, 12, 10)), Grey(kGreyShine), 0.6f);
    Paint(out->a, InnerEdge(m, 1), Grey(kGreyLine));
    Paint(out->b, Fill(Path::Ellipse({c.x - 8, c.y - 10}, 3, 5, -0.6)), kWhite, 0.9f);
    // This small sparkle is not cut to the badge. Its centre is about 25.5 from c, just past the
    // star's radius of 24, so it stands beside the outline.
    Paint(out->b, Fill(Star({c.x + 18, c.y - 18}, 6, 0.25, 0)), kWhite, 0.9f);
    // The gem's radius of 7 is smaller than the star's inner radius of about 11.5, so it stays
    // clear of the notches.
    Mask gem = Fill(Path::Ellipse(c, 7, 7));
    Paint(out->c, gem, Grey(kGreyLight));
    Paint(out->c, Fade(gem, {c.x, c.y - 7}, {c.x, c.y + 7}), Grey(kGreyDeep), 0.8f);
    Paint(out->c, InnerEdge(gem, 1), Grey(kGreyLine));
    Paint(out->c, Fill(Path::Ellipse({c.x - 2, c.y - 3}, 2, 1.5)), Grey(255));
}

void Beret(Layers *out) {
    Path cap;
    cap.MoveTo({78, 118}).CubicTo({60, 70}, {150, 34}, {232, 56}).CubicTo({268, 66}, {276, 96}, {252, 108});
    cap.CubicTo({200, 96}, {130, 100}, {78, 118}).Close();
    Mask m = Fill(cap);
    Paint(out->a, m, Grey(kGreyBase));
    Paint(out->a, Intersect(m, Glow({200, 100}, 90, 20)), Grey(kGreyShade), 0.9f);
    Paint(out->a, Intersect(m, Glow({130, 64}, 50, 18)), Grey(kGreyLight), 0.7f);
    // The band follows the cap's lower edge about 2 higher and is stroked without a clip. The
    // cap's edge line is painted after it, so the band does not hide the outline.
    Path band;
    band.MoveTo({80, 116}).CubicTo({130, 98}, {200, 94}, {252, 106});
    Paint(out->a, Stroke(band, 5), Grey(kGreyDeep));
    Paint(out->a, InnerEdge(m, 1), Grey(kGreyLine));
    Path stem = Path::Ellipse({160, 50}, 6, 4, -0.2);
    Paint(out->b, Fill(stem), Rgb{90, 60, 64});
    Paint(out->b, Stroke(stem, 1.2), Rgb{50, 34, 40});
    // The pin goes on the third image, so it lies over the cap whatever is painted on the first
    // two.
    Pt pin{236, 86};
    Outlined(out->c, Fill(Path::Ellipse(pin, 8, 8)), kGreyLight);
    Paint(out->c, Fill(Path::Ellipse({pin.x - 2, pin.y - 3}, 3, 2)), Grey(255));
}

void Glasses(Layers *out) {
    // Both masks start empty and gather the left and right halves. Painting the joined mask once
    // gives an even tone where pieces overlap, which matters for the faint tint of the glass.
    Mask frame, glass;
    for (int side : {-1, 1}) {
        Pt c{kCx + side * kEyeDx, kEyeY + 2};
        Path lens = Path::Ellipse(c, 31, 25);
        glass = Union(glass, Fill(lens));
        frame = Union(frame, Stroke(lens, 4));
        Path arm;
        // The arm starts 31 from the lens centre, which is the lens's half-width. The hinges at
        // the end of this function use the same 31, so change the three places together.
        arm.MoveTo({c.x + side * 31, c.y - 4}).LineTo({c.x + side * 44, c.y - 8});
        frame = Union(frame, Stroke(arm, 3.5));
    }
    Paint(out->a, frame, Grey(kGreyBase));
    // The cut at kEyeY - 12 lies 14 above the lens centre, so the light tone falls on the upper
    // rims and not on the sides or the lower rims.
    Paint(out->a, Intersect(frame, Rows(0, kEyeY - 12)), Grey(kGreyLight), 0.7f);
    // As lenses and arms are one mask by now, the line runs round the joined shape and does not
    // cross the places where an arm meets a rim.
    Paint(out->a, InnerEdge(frame, 1), Grey(kGreyLine), 0.8f);
    Paint(out->b, glass, Rgb{200, 226, 255}, 0.18f);
    for (int side : {-1, 1}) {
        Pt c{kCx + side * kEyeDx, kEyeY + 2};
        Path glare;
        glare.MoveTo({c.x - 18, c.y - 4}).LineTo({c.x - 8, c.y - 16});
        // The stroke is cut to the glass, so a glare that is moved or widened still cannot run
        // over onto the face.
        Paint(out->b, Intersect(Stroke(glare, 4), glass), kWhite, 0.7f);
        Path glare2;
        glare2.MoveTo({c.x - 12, c.y + 4}).LineTo({c.x - 2, c.y - 8});
        Paint(out->b, Intersect(Stroke(glare2, 2), glass), kWhite, 0.6f);
    }
    Path bridge;
    bridge.MoveTo({kCx - 16, kEyeY - 4}).QuadTo({kCx, kEyeY - 10}, {kCx + 16, kEyeY - 4});
    Mask b = Stroke(bridge, 4);
    Outlined(out->c, b, kGreyBase);
    for (int side : {-1, 1})
        Outlined(out->c, Fill(Path::Ellipse({kCx + side * (kEyeDx + 31), kEyeY - 2}, 3.5, 3.5)), kGreyLight);
}

void Ribbon(Layers *out) {
    Pt c{252, 84};
    Mask loops, tails;
    for (int side : {-1, 1}) {
        // The loop starts and ends at c. Both sides therefore meet in one point, which the knot on
        // the third image covers.
        Path loop;
        loop.MoveTo(c).CubicTo({c.x + side * 10, c.y - 34}, {c.x + side * 46, c.y - 30},
                               {c.x + side * 44, c.y - 4});
        loop.CubicTo({c.x + side * 42, c.y + 16}, {c.x + side * 14, c.y + 14}, c).Close();
        loops = Union(loops, Fill(loop));
        Path tail;
        tail.MoveTo({c.x + side * 2, c.y + 4})
            .CubicTo({c.x + side * 12, c.y + 24}, {c.x + side * 14, c.y + 40}, {c.x + side * 24, c.y + 56});
        tail.LineTo({c.x + side * 12, c.y + 60})
            .CubicTo({c.x + side * 6, c.y + 40}, {c.x, c.y + 20}, {c.x - side * 2, c.y + 6});
        tail.Close();
        tails = Union(tails, Fill(tail));
    }
    Mask all = Union(loops, tails);
    Paint(out->a, all, Grey(kGreyBase));
    // The dark glows beside the knot are cut to the loops alone, so the tails that pass below the
    // same spot keep their own shading.
    Paint(out->a,
          Intersect(loops, Union(Glow({c.x - 14, c.y + 2}, 14, 10), Glow({c.x + 14, c.y + 2}, 14, 10))),
          Grey(kGreyDeep), 0.8f);
    Paint(out->a,
          Intersect(loops, Union(Glow({c.x - 30, c.y - 16}, 10, 6), Glow({c.x + 30, c.y - 16}, 10, 6))),
          Grey(kGreyLight), 0.8f);
    // Both points have x 0, so the fade changes with height alone: from y 84 to y 144, where the
    // tails end.
    Paint(out->a, Fade(tails, {0, c.y}, {0, c.y + 60}), Grey(kGreyShade), 0.6f);
    Paint(out->a, InnerEdge(all, 1), Grey(kGreyLine));
    Mask dots;
    // The spots are offsets from the ribbon's centre: {-30, -14} lands at (222, 70). A dot that
    // hangs over the edge is trimmed below by the intersection with the whole ribbon.
    const Pt spots[] = {{-30, -14}, {-20, -2}, {-34, 0}, {22, -16}, {34, -8}, {26, 2}, {-10, 34}, {12, 40}};
    for (Pt s : spots) dots = Union(dots, Fill(Path::Ellipse(c + s, 3.2, 3.2)));
    Paint(out->b, Intersect(dots, all), kWhite, 0.95f);
    Mask knot = Fill(Path::Ellipse({c.x, c.y + 2}, 9, 11));
    Paint(out->c, knot, Grey(kGreyBase));
    Paint(out->c, Intersect(knot, Glow({c.x - 2, c.y - 3}, 5, 4)), Grey(kGreyLight), 0.9f);
    Paint(out->c, InnerEdge(knot, 1), Grey(kGreyLine));
}

// A pair of feathered wings behind the shoulders (meant to be moved below
// the body in the depth list).
void Wings(Layers *out) {
    const Rgb edge{104, 116, 156};
    for (int side : {-1, 1}) {
        // P takes a distance from the centre line and a height. With side -1 the same numbers give
        // the mirrored wing, so points are written once.
        auto P = [side](double u, double v) { return Pt{kCx + side * u, v}; };
        // The silhouette: a curved leading edge up to the tip, then a row of
        // rounded feather ends back to the root.
        Pt root = P(72, 356), tip = P(176, 232), heel = P(84, 398);
        Path wing;
        wing.MoveTo(root).CubicTo(P(96, 296), P(136, 250), tip);
        const int feathers = 6;
        Pt prev = tip;
        for (int i = 1; i <= feathers; ++i) {
            // With six feathers t runs from 1/6 to 1. At t = 1 the point is the heel itself, so
            // the closing curve back to the root joins without a gap.
            double t = static_cast<double>(i) / feathers;
            Pt q = CubicAt(tip, P(178, 300), P(140, 380), heel, t);
            Pt mid = Lerp(prev, q, 0.5);
            // The middle of the chord is pushed outward and 12 down to round the feather. The
            // outward push shrinks from about 9.3 at the first feather to 6 at the last.
            Pt bulge{mid.x + side * 10 * (1 - t * 0.4), mid.y + 12};
            wing.QuadTo(bulge, q);
            prev = q;
        }
        wing.CubicTo(P(76, 390), P(68, 372), root).Close();
        Mask m = Fill(wing);
        Paint(out->a, m, Grey(kGreyLight));
        Paint(out->a, Fade(m, P(120, 300), P(90, 390)), Grey(kGreyBase), 0.6f);
        Paint(out->a,
              Intersect(
                  m, Blur(Stroke(Path().MoveTo(P(84, 330)).CubicTo(P(110, 290), P(140, 262), tip), 10), 3)),
              Grey(kGreyShine), 0.6f);
        // Two rows of coverts drawn as lines.
        for (int row = 0; row < 2; ++row) {
            Path line;
            // The second row sits further along: k goes from 0.35 to 0.60, the start from 0.15 to
            // 0.25 of the way from root to tip, and the end from 0.30 to 0.55 of the way from heel
            // to tip.
            double k = 0.35 + row * 0.25;
            line.MoveTo(Lerp(root, tip, 0.15 + row * 0.1));
            line.CubicTo(Lerp(P(100, 330), P(150, 300), k), Lerp(P(120, 360), P(168, 330), k),
                         Lerp(heel, tip, 0.3 + row * 0.25));
            Paint(out->c, Intersect(Stroke(line, Taper(1.8, 0.4)), m), Grey(kGreyDeep), 0.8f);
        }
        // The quills start at the notches between feathers, found with the same curve as the
        // outline above; change both calls together. The loop stops before t = 1, since that point
        // is the heel and not a notch.
        for (int i = 1; i < feathers; ++i) {
            double t = static_cast<double>(i) / feathers;
            Pt q = CubicAt(tip, P(178, 300), P(140, 380), heel, t);
            Path quill;
            quill.MoveTo(q).LineTo(Lerp(q, root, 0.35));
            Paint(out->c, Intersect(Stroke(quill, Taper(1.5, 0.3)), m), Grey(kGreyShade), 0.8f);
        }
        Paint(out->b, InnerEdge(m, 1), edge, 0.9f);
    }
}

}  // namespace

// Writes into the images of out, which must point to a Layers. A style that matches none of the
// four cases draws the wings, so a new style needs its own case.
void DrawAccessory(int style, Layers *out) {
    switch (style) {
        case kAccBadge: Badge(out); break;
        case kAccBeret: Beret(out); break;
        case kAccGlasses: Glasses(out); break;
        case kAccRibbon: Ribbon(out); break;
        default: Wings(out); break;
    }
}

}  // namespace sg
