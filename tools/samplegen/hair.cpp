// Hairstyles: the front hair ("before": cap, bangs and side locks, above the
// dress) and the back hair ("after": behind the body), each as
//   _b  a dark rim around the hair and, in front, its shadow on the forehead
//       (not recoloured, so light colours keep a clear edge);
//   _a  the hair in grey (recoloured with the hair colour);
//   _d  the hair accessory in grey (recoloured with the accessory colour);
//   _h  the gloss, white and translucent.
#include "figure.h"

#include <cmath>

namespace sg {

namespace {

struct Lock {
    Pt r0, r1, tip;
    double bend;
};

// A pointed lock from the root span r0..r1 to the tip; bend curls it sideways.
// The root closes with a curve a little into the hair above it, so that no
// sliver stays uncovered between the lock and what it grows from.
Path LockPath(const Lock &k) {
    double w = k.r1.x - k.r0.x;
    Path p;
    p.MoveTo(k.r0);
    p.CubicTo(Lerp(k.r0, k.tip, 0.45) + Pt{k.bend - w * 0.18, 0},
              Lerp(k.r0, k.tip, 0.85) + Pt{k.bend * 1.2, 0}, k.tip);
    p.CubicTo(Lerp(k.tip, k.r1, 0.15) + Pt{k.bend * 1.2, 0},
              Lerp(k.tip, k.r1, 0.55) + Pt{k.bend + w * 0.18, 0}, k.r1);
    p.QuadTo(Lerp(k.r1, k.r0, 0.5) + Pt{0, -5}, k.r0);
    return p.Close();
}

Lock Mirror(const Lock &k) {
    return {{2 * kCx - k.r1.x, k.r1.y}, {2 * kCx - k.r0.x, k.r0.y}, {2 * kCx - k.tip.x, k.tip.y}, -k.bend};
}

std::function<Rgb(double, double)> VShade(double y0, double y1, float top, float bottom) {
    return [=](double, double y) {
        double t = (y - y0) / (y1 - y0);
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return Grey(static_cast<float>(top + (bottom - top) * t));
    };
}

// Paints one piece of hair in grey: shaded fill, a darker side, outline.
// A lock's outline fades out towards its root, where it grows from under
// the cap; a whole mass of back hair keeps it all round.
void PaintPiece(Image &img, const Path &shape, double y0, double y1, float top, float bottom, double shadeDx,
                bool fadeRoot = true) {
    Mask m = Fill(shape);
    Paint(img, m, VShade(y0, y1, top, bottom));
    Mask side = Intersect(m, Blur(Subtract(m, Shift(m, static_cast<int>(shadeDx), -2)), 2));
    Paint(img, side, Grey(kGreyShade), 0.7f);
    Mask line = Stroke(shape, 1.6);
    Paint(img, fadeRoot ? Fade(line, {0, y0 + 10}, {0, y0 + 40}) : line, Grey(kGreyLine));
}

// Paints one lock of the front hair in grey, shaded along its own shape.
// Its fill takes the hair's shade by height (the cap's), so that where a
// lock lies on the cap or on another lock no tone changes at a straight
// line; the lock shows itself by what follows its outline and its axis: a
// darker band inside the outline and on the side turned from the light, a
// lighter streak down the middle, the line art. These grow in from the root
// along the lock, where it comes out from under the cap.
void PaintLock(Image &img, const Lock &k, const std::function<Rgb(double, double)> &shade, double shadeDx) {
    Path p = LockPath(k);
    Mask m = Fill(p);
    Paint(img, m, shade);
    const Pt root = Lerp(k.r0, k.r1, 0.5);
    auto grow = [&](const Mask &detail, double from, double to) {
        return Fade(detail, Lerp(root, k.tip, from), Lerp(root, k.tip, to));
    };
    Paint(img, grow(Intersect(m, Blur(InnerEdge(m, 2), 1)), 0.05, 0.35), Grey(kGreyShade), 0.45f);
    Mask side = Intersect(m, Blur(Subtract(m, Shift(m, static_cast<int>(shadeDx), 0)), 3));
    Paint(img, grow(side, 0.1, 0.45), Grey(kGreyShade), 0.55f);
    const double width = k.r1.x - k.r0.x;
    Path axis;
    axis.MoveTo(Lerp(root, k.tip, 0.12)).QuadTo(Lerp(root, k.tip, 0.5) + Pt{k.bend * 0.8, 0}, Lerp(root, k.tip, 0.78));
    Paint(img, grow(Intersect(m, Blur(Stroke(axis, Taper(width * 0.22, 0.5)), 2)), 0.1, 0.4), Grey(kGreyLight),
          0.3f);
    Paint(img, grow(Stroke(p, 1.6), 0.08, 0.3), Grey(kGreyLine));
}

// Thin strand lines inside a piece.
void PaintStrand(Image &img, Pt a, Pt c, Pt b, float grey, float alpha) {
    Path s;
    s.MoveTo(a).QuadTo(c, b);
    Paint(img, Stroke(s, Taper(1.4, 0.2)), Grey(grey), alpha);
}

// The rim under the hair and, for the front hair, the shadow on the face.
void PaintUnderlay(Image &b, const Mask &hair, const Mask *bangs) {
    Paint(b, Subtract(Grow(hair, 1), hair), Rgb{52, 36, 46}, 0.85f);
    if (bangs) {
        Mask shadow = Subtract(Intersect(Fill(FacePath()), Blur(Shift(*bangs, 2, 7), 2)), hair);
        Paint(b, shadow, Rgb{214, 140, 140}, 0.45f);
    }
}

// The ring of gloss across the crown: a curved band whose lower edge is
// cut into short strands.
void PaintGloss(Image &h, const Mask &hair, double y, double halfWidth) {
    auto top = [&](double x) {
        double u = (x - kCx) / halfWidth;
        return y + u * u * 24 - 2;
    };
    Path band;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        double x = kCx - halfWidth + 2 * halfWidth * i / steps;
        if (i == 0)
            band.MoveTo({x, top(x)});
        else
            band.LineTo({x, top(x)});
    }
    for (int i = steps; i >= 0; --i) {
        double x = kCx - halfWidth + 2 * halfWidth * i / steps;
        double u = std::fabs((x - kCx) / halfWidth);
        double depth = (i % 2 ? 11.0 : 5.0) * (1 - 0.5 * u);
        band.LineTo({x, top(x) + depth});
    }
    band.Close();
    Mask ring = Fade(Fill(band), {kCx, y - 4}, {kCx, y + 6});
    Paint(h, Intersect(Blur(ring, 1), hair), kWhite, 0.5f);
}

// A bow of two loops and a knot, centred at c, size s, tilted by `tilt`.
void PaintBow(Image &d, Pt c, double s, double tilt) {
    auto rot = [&](Pt q) {
        double ca = std::cos(tilt), sa = std::sin(tilt);
        return Pt{c.x + (q.x * ca - q.y * sa) * s, c.y + (q.x * sa + q.y * ca) * s};
    };
    for (int side : {-1, 1}) {
        Path loop;
        loop.MoveTo(rot({0, 0}))
            .CubicTo(rot({side * 6.0, -12}), rot({side * 20.0, -12}), rot({side * 20.0, -2}));
        loop.CubicTo(rot({side * 21.0, 8}), rot({side * 8.0, 10}), rot({0, 0})).Close();
        Mask m = Fill(loop);
        Paint(d, m, Grey(kGreyBase));
        Paint(d, Intersect(m, Blur(Fill(Path::Ellipse(rot({side * 6.0, 2}), 5 * s, 4 * s)), 2)),
              Grey(kGreyDeep), 0.8f);
        Paint(d, Intersect(m, Fill(Path::Ellipse(rot({side * 14.0, -5}), 4 * s, 2.5 * s))), Grey(kGreyLight),
              0.9f);
        Paint(d, Stroke(loop, 1.5), Grey(kGreyLine));
        Path tail;
        tail.MoveTo(rot({side * 2.0, 2}))
            .CubicTo(rot({side * 6.0, 10}), rot({side * 8.0, 16}), rot({side * 12.0, 22}));
        tail.LineTo(rot({side * 6.0, 22}))
            .CubicTo(rot({side * 3.0, 14}), rot({0, 8}), rot({side * -1.0, 3}))
            .Close();
        Paint(d, Fill(tail), Grey(kGreyShade));
        Paint(d, Stroke(tail, 1.3), Grey(kGreyLine));
    }
    Path knot = Path::Ellipse(rot({0, 0}), 4.5 * s, 5 * s, tilt);
    Paint(d, Fill(knot), Grey(kGreyBase));
    Paint(d, Fill(Path::Ellipse(rot({-1, -1.5}), 2 * s, 1.5 * s, tilt)), Grey(kGreyShine), 0.8f);
    Paint(d, Stroke(knot, 1.4), Grey(kGreyLine));
}

// ---- The front hair ----

void FrontHair(int style, Layers *out) {
    Image &a = out->a;
    // The cap around the skull, open where the face shows. One shade by
    // height for the cap and every lock.
    const auto shade = VShade(66, 230, kGreyLight, kGreyShade);
    Mask head = Fill(Path::Ellipse({kCx, 176}, 98, 110));
    Mask window = Intersect(Fill(FacePath()), Rows(134, 480));
    Mask cap = Subtract(Intersect(head, Rows(0, style == kHairBob ? 236 : 226)), window);
    Paint(a, cap, shade);
    Paint(a, Intersect(Stroke(Path::Ellipse({kCx, 176}, 97, 109), 1.8), Rows(0, 230)), Grey(kGreyLine));
    PaintStrand(a, {200, 70}, {196, 90}, {192, 112}, kGreyDeep, 0.8f);
    PaintStrand(a, {150, 78}, {128, 100}, {112, 140}, kGreyShade, 0.7f);
    PaintStrand(a, {230, 82}, {250, 104}, {262, 146}, kGreyShade, 0.7f);

    // Side locks, then the bangs from the back to the front.
    std::vector<Lock> locks;
    double sideTip = style == kHairLong ? 372 : (style == kHairBob ? 306 : 330);
    if (style == kHairBob) {
        Lock left{{80, 150}, {124, 156}, {104, sideTip}, 10};
        locks.push_back(left);
        locks.push_back(Mirror(left));
    } else {
        Lock left{{84, 152}, {118, 152}, {94, sideTip}, -6};
        locks.push_back(left);
        locks.push_back(Mirror(left));
        Lock inner{{100, 170}, {122, 172}, {112, sideTip - 50}, 4};
        locks.push_back(inner);
        locks.push_back(Mirror(inner));
    }
    std::vector<Lock> bangs = {
        {{98, 138}, {136, 120}, {106, 198}, -6},  {{262, 138}, {224, 120}, {254, 196}, 6},
        {{118, 120}, {164, 110}, {132, 208}, -6}, {{212, 114}, {254, 128}, {238, 206}, 6},
        {{146, 108}, {200, 108}, {164, 216}, -4}, {{184, 108}, {230, 114}, {206, 212}, 5},
        {{168, 116}, {196, 114}, {186, 196}, 1},
    };
    if (style == kHairPony) {  // swept to one side
        for (Lock &k : bangs) {
            k.tip.x -= 8;
            k.bend -= 3;
        }
    }
    Mask bangMask, hair = cap;
    for (const Lock &k : locks) {
        PaintLock(a, k, shade, k.bend > 0 ? -4 : 4);
        PaintStrand(a, Lerp(k.r0, k.r1, 0.5), Lerp(Lerp(k.r0, k.r1, 0.5), k.tip, 0.5) + Pt{k.bend, 0},
                    Lerp(Lerp(k.r0, k.r1, 0.5), k.tip, 0.9), kGreyDeep, 0.6f);
        hair = Union(hair, Fill(LockPath(k)));
    }
    for (const Lock &k : bangs) {
        PaintLock(a, k, shade, k.bend > 0 ? -4 : 4);
        Mask m = Fill(LockPath(k));
        bangMask = Union(bangMask, m);
        hair = Union(hair, m);
    }
    PaintStrand(a, {160, 130}, {150, 160}, {146, 196}, kGreyShade, 0.7f);
    PaintStrand(a, {212, 130}, {222, 160}, {226, 192}, kGreyShade, 0.7f);

    PaintUnderlay(out->b, hair, &bangMask);
    PaintGloss(out->h, hair, 118, 78);

    Image &d = out->d;
    if (style == kHairBob) {  // a crossed pair of hair pins
        for (int i = 0; i < 2; ++i) {
            Path pin;
            Pt c{248, 170};
            double ang = i == 0 ? 0.5 : -0.45;
            Pt dir{std::cos(ang) * 16, std::sin(ang) * 16};
            pin.MoveTo(c - dir).LineTo(c + dir);
            Mask m = Stroke(pin, 6);
            Paint(d, m, Grey(kGreyBase));
            Paint(d, Stroke(pin.Moved(-0.8, -1.2), 2), Grey(kGreyShine), 0.8f);
            Paint(d, Subtract(Grow(m, 1), m), Grey(kGreyLine));
        }
    } else if (style == kHairTwin) {
        PaintBow(d, {90, 126}, 1.25, -0.35);
        PaintBow(d, {270, 126}, 1.25, 0.35);
    } else if (style == kHairPony) {  // a small flower clip
        Pt c{244, 160};
        for (int i = 0; i < 5; ++i) {
            double t = i * 2 * M_PI / 5 - M_PI / 2;
            Path petal = Path::Ellipse({c.x + std::cos(t) * 6, c.y + std::sin(t) * 6}, 5.5, 5.5);
            Paint(d, Fill(petal), Grey(kGreyBase + 20));
            Paint(d, Stroke(petal, 1.2), Grey(kGreyLine));
        }
        Paint(d, Fill(Path::Ellipse(c, 3.5, 3.5)), Grey(kGreyShine));
        Paint(d, Stroke(Path::Ellipse(c, 3.5, 3.5), 1.0), Grey(kGreyDeep));
    }
}

// ---- The back hair ----

void BackHair(int style, Layers *out) {
    Image &a = out->a;
    Mask hair;
    auto piece = [&](const Path &p, double y0, double y1) {
        PaintPiece(a, p, y0, y1, kGreyBase, kGreyDeep + 8, 0, false);
        hair = Union(hair, Fill(p));
    };
    // The back of the head.
    Path skull = Path::Ellipse({kCx, 180}, 101, 112);
    if (style == kHairLong) {
        std::vector<Pt> pts = {{kCx, 66},  {250, 80},  {284, 140}, {296, 230}, {304, 330}, {318, 420},
                               {322, 470}, {300, 462}, {282, 476}, {258, 458}, {236, 470}, {214, 452},
                               {146, 452}, {124, 470}, {102, 458}, {78, 476},  {60, 462},  {38, 470},
                               {42, 420},  {56, 330},  {64, 230},  {76, 140},  {110, 80}};
        piece(Path::Smooth(pts, true), 70, 470);
        for (int i = 0; i < 6; ++i) {
            double x = 60 + i * 12;
            PaintStrand(a, {x + 30, 250}, {x + 4, 360}, {x - 6, 450}, kGreyDeep, 0.6f);
            PaintStrand(a, {2 * kCx - x - 30, 250}, {2 * kCx - x - 4, 360}, {2 * kCx - x + 6, 450}, kGreyDeep,
                        0.6f);
        }
    } else if (style == kHairBob) {
        std::vector<Pt> pts = {{kCx, 66},  {252, 80},  {288, 140}, {298, 220}, {296, 276},
                               {286, 304}, {266, 314}, {240, 304}, {120, 304}, {94, 314},
                               {74, 304},  {64, 276},  {62, 220},  {72, 140},  {108, 80}};
        piece(Path::Smooth(pts, true), 70, 316);
    } else if (style == kHairTwin) {
        piece(skull, 68, 290);
        for (int side : {-1, 1}) {
            auto X = [side](double u) { return kCx + side * u; };
            std::vector<Pt> tail = {{X(96), 112},  {X(130), 130}, {X(150), 190}, {X(146), 270},
                                    {X(136), 350}, {X(146), 430}, {X(124), 462}, {X(120), 420},
                                    {X(108), 350}, {X(106), 270}, {X(100), 200}, {X(84), 150}};
            Path p = Path::Smooth(tail, true);
            piece(p, 112, 462);
            PaintStrand(a, {X(118), 150}, {X(136), 260}, {X(126), 400}, kGreyDeep, 0.6f);
        }
    } else {  // a high ponytail falling to the right
        piece(skull, 68, 290);
        std::vector<Pt> tail = {{236, 86},  {286, 84},  {318, 130}, {326, 220}, {314, 320}, {322, 400},
                                {300, 440}, {298, 380}, {290, 300}, {292, 210}, {276, 140}, {244, 116}};
        piece(Path::Smooth(tail, true), 84, 440);
        PaintStrand(a, {290, 110}, {316, 220}, {304, 380}, kGreyDeep, 0.6f);
    }
    // The nape: darker where the hair lies behind the neck.
    Paint(a, Intersect(Fill(skull), Glow({kCx, 300}, 90, 70)), Grey(kGreyDeep), 0.6f);
    PaintUnderlay(out->b, hair, nullptr);
    if (style == kHairLong || style == kHairTwin)
        Paint(out->h,
              Intersect(
                  Blur(Union(Stroke(Path().MoveTo({74, 250}).QuadTo({66, 320}, {62, 400}), Taper(6, 1)),
                             Stroke(Path().MoveTo({286, 250}).QuadTo({294, 320}, {298, 400}), Taper(6, 1))),
                       1),
                  hair),
              kWhite, 0.3f);

    Image &d = out->d;
    if (style == kHairTwin) {  // ribbon ends behind the tails
        for (int side : {-1, 1}) {
            Path s;
            double x = kCx + side * 92;
            s.MoveTo({x, 136}).CubicTo({x - side * 10, 170}, {x + side * 4, 200}, {x - side * 6, 236});
            Mask m = Stroke(s, Ramp(9, 6));
            Paint(d, m, VShade(136, 236, kGreyBase, kGreyShade));
            Paint(d, Subtract(Grow(m, 1), m), Grey(kGreyLine));
        }
    } else if (style == kHairPony) {  // the scrunchie at the root of the tail
        Pt c{262, 100};
        Path ring = Path::Ellipse(c, 20, 11, -0.3);
        Mask m = Union(Fill(ring), Stroke(ring, 4));
        Paint(d, m, Grey(kGreyBase));
        for (int i = 0; i < 6; ++i) {
            double t = i * M_PI / 3;
            Paint(d,
                  Intersect(m, Fill(Path::Ellipse({c.x + std::cos(t) * 14, c.y + std::sin(t) * 6}, 4, 6, t))),
                  Grey(kGreyDeep), 0.6f);
        }
        Paint(d, Intersect(m, Glow({c.x - 6, c.y - 5}, 10, 4)), Grey(kGreyShine), 0.7f);
        Paint(d, Subtract(Grow(m, 1), m), Grey(kGreyLine));
    }
}

}  // namespace

bool HairHasAccessory(int style) { return style != kHairLong; }

void DrawHair(int style, bool front, Layers *out) {
    if (front)
        FrontHair(style, out);
    else
        BackHair(style, out);
}

}  // namespace sg
