// Eyes, eyebrows, mouths and cheeks for the eight expressions.
//
// Each paired part is drawn once in local coordinates (u outward from the
// face's axis, v down) and placed twice, mirrored for the left side.
#include "figure.h"

#include <cmath>

namespace sg {

namespace {

// Local coordinates around (cx, cy): side +1 is the character's left (the
// picture's right), side -1 mirrors u.
Path Place(const Path &local, int side, double cx, double cy) {
    // The eye offset is added before the sign is applied, so local u = -24 lands at x = 202 for
    // side +1 and at x = 158 for side -1. Negative u therefore points towards the nose on both
    // sides.
    return local.Mapped([=](Pt q) { return Pt{cx + side * (kEyeDx + q.x), cy + q.y}; });
}
// The same mapping for a single point. It serves shapes that are then built in canvas coordinates,
// such as the iris and the falling tear.
Pt PlacePt(Pt q, int side, double cy) { return {kCx + side * (kEyeDx + q.x), cy + q.y}; }

Path Centred(const Path &local, double cy) {
    return local.Mapped([=](Pt q) { return Pt{kCx + q.x, cy + q.y}; });
}

// ---- Eyes ----

struct EyeGeom {
    Path opening;   // the visible eye
    Path upperLid;  // open curve, inner corner to outer corner and its flick
    Path lowerLid;  // open curve under the eye
    Pt iris;        // iris centre
    // The iris radii, and the pupil's size as a fraction of both: 0.45 of 16 x 21 gives a pupil of
    // 7.2 x 9.45.
    double irx, iry, pupil;
    // When set, DrawOneEye strokes the arc and returns before it reads the opening, lids or iris.
    bool closed = false;
    Path arc;  // the closed eye's line
};

// Works in three steps whose order matters: the style assigns absolute control points, the
// expression shifts them relatively, and the paths are built last. A change to a point after the
// paths are built has no effect on them.
EyeGeom EyeGeometry(int style, int expr) {
    // Corner points and lid controls of the open eye.
    Pt in{-24, -12}, c1{-13, -27}, c2{13, -30}, out{27, -15};
    // The outline runs from the inner corner over the top to the outer corner, down through o1 and
    // o2 to the bottom, then back along l1 and l2 to lowIn.
    Pt o1{30, -5}, o2{26, 12}, bottom{15, 21};
    Pt l1{6, 26}, l2{-12, 25}, lowIn{-20, 14};
    EyeGeom g;
    g.iris = {1, 3};
    g.irx = 16;
    g.iry = 21;
    g.pupil = 0.45;
    if (style == 1) {  // sharp, raised outer corner
        in = {-25, -8};
        c1 = {-12, -24};
        c2 = {14, -30};
        out = {28, -21};
        o1 = {30, -11};
        o2 = {26, 8};
        bottom = {14, 18};
        l1 = {4, 22};
        l2 = {-12, 20};
        lowIn = {-21, 10};
        g.irx = 14;
        g.iry = 19;
    } else if (style == 2) {  // large and round
        in = {-24, -9};
        c1 = {-15, -30};
        c2 = {15, -31};
        out = {26, -11};
        o1 = {30, 0};
        o2 = {26, 17};
        bottom = {13, 24};
        l1 = {4, 29};
        l2 = {-13, 28};
        lowIn = {-20, 16};
        g.irx = 17;
        g.iry = 22;
        g.iris = {0, 4};
    }
    // Stays 0 for expressions that leave the lower lid alone; a positive value is applied to all
    // the lower points together after the switch.
    double lift = 0;  // lower lid raised
    switch (expr) {
        case kNiko: lift = 8; break;
        case kMakka:
            lift = 5;
            g.pupil = 0.5;
            break;
        case kNaki:
            lift = 3;
            c1.y += 4;
            in.y -= 3;
            break;
        case kUtumuki:  // heavy upper lid, gaze down and inward
            in.y += 7;
            c1.y += 15;
            c2.y += 14;
            out.y += 6;
            // Since u points outward, -3 turns both eyes towards the nose: the default iris centre
            // (1, 3) becomes (-2, 10).
            g.iris = g.iris + Pt{-3, 7};
            break;
        case kIkari:  // the inner corner pulled down
            // In the default style this takes the inner corner from -12 to 0 while the outer one
            // stays at -15, which gives the slanting lid.
            in.y += 12;
            c1.y += 20;
            c2.y += 8;
            g.irx *= 0.82;
            g.iry *= 0.82;
            g.pupil = 0.3;
            break;
        case kOdoroki:  // wide open, small iris
            c1.y -= 4;
            c2.y -= 4;
            bottom.y += 3;
            l1.y += 4;
            l2.y += 4;
            g.irx *= 0.68;
            g.iry *= 0.68;
            g.iris = g.iris + Pt{0, -1};
            g.pupil = 0.35;
            break;
        default: break;
    }
    // The controls move further than the end points so that the lid flattens as it rises. With
    // kNiko's lift of 8 the default bottom goes from 21 to 13, but l1 goes from 26 to 14.8.
    if (lift > 0) {
        bottom.y -= lift;
        l1.y -= lift * 1.4;
        l2.y -= lift * 1.4;
        lowIn.y -= lift * 0.7;
        o2.y -= lift;
    }
    g.opening.MoveTo(in).CubicTo(c1, c2, out).CubicTo(o1, o2, bottom).CubicTo(l1, l2, lowIn);
    // The inner side ends exactly on the starting corner. Its two controls are the same for every
    // style and expression, so just its ends follow the adjustments.
    g.opening.CubicTo({-25, 6}, {-26, -4}, in).Close();
    Pt flick = out + Pt{7, expr == kUtumuki ? 6.0 : 3.0};
    // Reuses the controls of the opening's top edge, so the lash line follows the eye's shape; the
    // last segment then runs past the outer corner to form the flick.
    g.upperLid.MoveTo(in + Pt{-1, 1}).CubicTo(c1, c2, out).QuadTo(out + Pt{4, -1}, flick);
    // Runs from the outer side inward, opposite to the upper lid, and is built from the lifted
    // points so that it rises with the opening.
    g.lowerLid.MoveTo(bottom + Pt{5, -4}).CubicTo(l1, l2 + Pt{2, 0}, lowIn + Pt{3, 2});
    if (expr == kNikkori) {
        g.closed = true;
        g.arc.MoveTo({-23, 6}).CubicTo({-12, -14}, {12, -16}, {25, 4});
        g.arc.QuadTo({28, 6}, {31, 9});
    }
    return g;
}

// Vertical ramp of grey from `top` at y0 to `bottom` at y1.
std::function<Rgb(double, double)> VRamp(double y0, double y1, float top, float bottom) {
    return [=](double, double y) {
        // Heights outside y0..y1 keep the nearer end's grey. y0 and y1 must differ, because their
        // difference is the divisor. Halfway down the iris t is 0.5, so 62 to 178 gives 120.
        double t = (y - y0) / (y1 - y0);
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return Grey(static_cast<float>(top + (bottom - top) * t));
    };
}

// A four-pointed sparkle.
Path Sparkle(Pt c, double r) {
    Path p;
    // Controls this close to the centre pull the sides inward. For r = 5 they sit 1.1 away on each
    // axis, and each side passes about 1.8 from the centre at its middle.
    const double k = r * 0.22;
    p.MoveTo({c.x, c.y - r}).QuadTo({c.x + k, c.y - k}, {c.x + r, c.y});
    p.QuadTo({c.x + k, c.y + k}, {c.x, c.y + r}).QuadTo({c.x - k, c.y + k}, {c.x - r, c.y});
    p.QuadTo({c.x - k, c.y - k}, {c.x, c.y - r});
    return p.Close();
}

// Paints one eye into layers shared by both sides. Nearly everything inside the eye is clipped to
// the opening, and within a layer the later paint covers the earlier, so the order of calls is
// part of the drawing.
void DrawOneEye(int style, int expr, int side, Layers *out) {
    EyeGeom g = EyeGeometry(style, expr);
    const Rgb lash{42, 28, 38}, lowLine{150, 96, 96};
    // A closed eye puts nothing in _a or _h; style 2 adds a faint line below the arc.
    if (g.closed) {
        Paint(out->b, Stroke(Place(g.arc, side, kCx, kEyeY), Taper(5.0, 1.2)), lash);
        Path lower;
        lower.MoveTo({-12, 10}).QuadTo({0, 13}, {10, 10});
        if (style == 2) Paint(out->b, Stroke(Place(lower, side, kCx, kEyeY), Taper(1.6, 0.3)), lowLine, 0.7f);
        return;
    }
    Mask opening = Fill(Place(g.opening, side, kCx, kEyeY));
    Pt ic = PlacePt(g.iris, side, kEyeY);
    Path irisPath = Path::Ellipse(ic, g.irx, g.iry);
    // The lids cut the iris here. In the default style with kNiko, the lower lid's middle rises to
    // about v = 13 while the iris reaches 24, so its bottom is hidden.
    Mask iris = Intersect(Fill(irisPath), opening);

    // _a: the iris in grey, dark under the lid and light at the bottom.
    double top = ic.y - g.iry, bot = ic.y + g.iry;
    // The ramp spans the whole iris rather than its visible part, so a lowered lid hides the dark
    // end instead of squeezing the shading.
    Paint(out->a, iris, VRamp(top, bot, kGreyDeep, kGreyLight));
    Mask lower = Intersect(iris, Glow({ic.x, ic.y + g.iry * 0.7}, g.irx * 0.9, g.iry * 0.55, 0.2));
    Paint(out->a, lower, Grey(kGreyShine), 0.7f);
    Paint(out->a, Intersect(Fill(Path::Ellipse({ic.x, ic.y + 1}, g.irx * g.pupil, g.iry * g.pupil)), opening),
          Grey(kGreyLine));
    Paint(out->a, Intersect(Stroke(irisPath, 2.2), opening), Grey(kGreyLine));
    // Darkens the top quarter of the iris height, as if the lid cast a shadow on it.
    Paint(out->a, Intersect(iris, Rows(top, top + g.iry * 0.5)), Grey(kGreyLine), 0.45f);

    // _b: the white of the eye around the iris, its lid shadow, the lashes.
    Mask white = Subtract(opening, Fill(irisPath));
    // The iris is cut out so that the white leaves _b clear where _a holds the recoloured iris.
    Paint(out->b, white, kWhite);
    // The lid line is widened, moved down 4 and blurred. Clipping it to the white keeps the shadow
    // off the iris and the skin, and the lashes painted next cover its upper part.
    Mask lidShadow = Intersect(white, Blur(Shift(Stroke(Place(g.upperLid, side, kCx, kEyeY), 6), 0, 4), 2));
    Paint(out->b, lidShadow, Rgb{196, 200, 226}, 0.8f);
    double lashW = style == 2 ? 5.0 : 5.6;
    Paint(out->b, Stroke(Place(g.upperLid, side, kCx, kEyeY), Ramp(2.4, lashW)), lash);
    Paint(out->b, Stroke(Place(g.lowerLid, side, kCx, kEyeY), Taper(1.8, 0.3)), lowLine, 0.85f);
    if (style == 2) {  // lower lashes
        for (int i = 0; i < 2; ++i) {
            Path l;
            // The two lashes start at u = 6 and u = -3. For kNiko they move up 9, from v = 24 to
            // 15, to go with the raised lower lid.
            Pt base{6.0 - i * 9.0, 24.0 - (expr == kNiko ? 9 : 0)};
            l.MoveTo(base).LineTo(base + Pt{1.5, 4.5});
            Paint(out->b, Stroke(Place(l, side, kCx, kEyeY), Ramp(1.6, 0.4)), lowLine, 0.8f);
        }
    }

    // _h: highlights (and tears).
    Mask shine =
        Fill(Path::Ellipse({ic.x - side * g.irx * 0.38, ic.y - g.iry * 0.42}, g.irx * 0.33, g.iry * 0.3));
    // These spots use canvas coordinates, so the factor side does the mirroring: the large one
    // lies towards the nose and above, this small one outward and below. Its radius stays 2.6
    // whatever the iris size.
    shine = Union(shine, Fill(Path::Ellipse({ic.x + side * g.irx * 0.4, ic.y + g.iry * 0.45}, 2.6, 2.6)));
    if (style == 2) shine = Union(shine, Fill(Sparkle({ic.x + side * g.irx * 0.35, ic.y - g.iry * 0.2}, 5)));
    // Clipping to the opening lets a lowered lid cover the highlights too.
    Paint(out->h, Intersect(shine, opening), kWhite, 0.95f);
    if (expr == kNaki) {
        Rgb tear{190, 228, 255};
        Path pool;
        pool.MoveTo({-18, 12}).CubicTo({-10, 19}, {6, 20}, {16, 14});
        // The clip is the opening moved down 2, which lets the pool of tears spill slightly over
        // the lower lid.
        Paint(out->h,
              Intersect(Stroke(Place(pool, side, kCx, kEyeY), Taper(5, 1)),
                        Fill(Place(g.opening, side, kCx, kEyeY).Moved(0, 2))),
              tear, 0.8f);
        Path stream;
        stream.MoveTo({14, 18}).CubicTo({18, 30}, {14, 42}, {17, 58});
        Paint(out->h, Stroke(Place(stream, side, kCx, kEyeY), Taper(4.5, 1.5)), tear, 0.75f);
        // The drop's tip is 8 above this point, at v = 58, level with the end of the stream. Its
        // gloss is offset in canvas coordinates and so lies on the picture's left in both eyes.
        Pt drop = PlacePt({19, 66}, side, kEyeY);
        Path d;
        d.MoveTo({drop.x, drop.y - 8})
            .CubicTo({drop.x + 4, drop.y - 2}, {drop.x + 5, drop.y + 4}, {drop.x, drop.y + 4});
        d.CubicTo({drop.x - 5, drop.y + 4}, {drop.x - 4, drop.y - 2}, {drop.x, drop.y - 8}).Close();
        Paint(out->h, Fill(d), tear, 0.85f);
        Paint(out->h, Fill(Path::Ellipse({drop.x - 1.3, drop.y}, 1.1, 1.6)), kWhite, 0.9f);
    }
}

// ---- Eyebrows ----

struct BrowPose {
    double inner, outer, arch;  // heights (negative is up)
};

// Heights are relative to kBrowY. kIkari puts the inner end 24 below the outer one, while kNaki
// puts it 21 above.
BrowPose BrowFor(int expr) {
    switch (expr) {
        case kNiko: return {-1, 0, -7};
        case kNikkori: return {-3, 0, -8};
        case kMakka: return {-5, 2, -5};
        case kNaki: return {-15, 6, -2};
        case kUtumuki: return {-10, 5, -2};
        case kIkari: return {15, -9, 2};
        case kOdoroki: return {-10, -8, -9};
        default: return {1, 2, -5};
    }
}

// ---- Mouths ----

// The open mouth's inside for the expression, or an empty path for a
// closed mouth; scale shrinks the small style.
Path MouthInside(int expr, double s) {
    Path p;
    // Scales about the mouth's centre, since the coordinates are still local; Centred moves them
    // onto the canvas later.
    auto P = [s](double x, double y) { return Pt{x * s, y * s}; };
    switch (expr) {
        case kNikkori:
            p.MoveTo(P(-16, -3)).CubicTo(P(-6, -1), P(6, -1), P(16, -3));
            p.CubicTo(P(14, 10), P(6, 15), P(0, 15)).CubicTo(P(-6, 15), P(-14, 10), P(-16, -3));
            break;
        case kNaki:
            p.MoveTo(P(-13, 5)).CubicTo(P(-9, -5), P(9, -5), P(13, 5));
            p.CubicTo(P(6, 8), P(-6, 8), P(-13, 5));
            break;
        case kIkari:
            p.MoveTo(P(-15, 3)).CubicTo(P(-7, -8), P(7, -8), P(15, 3));
            p.CubicTo(P(10, 11), P(-10, 11), P(-15, 3));
            break;
        case kOdoroki:
            p.MoveTo(P(0, -5)).CubicTo(P(7, -5), P(8, 3), P(7, 8)).CubicTo(P(6, 13), P(-6, 13), P(-7, 8));
            p.CubicTo(P(-8, 3), P(-7, -5), P(0, -5));
            break;
        // Returns before Close so that the path has no contours, which is what DrawMouth tests to
        // choose the closed mouth. An expression given a case above becomes an open mouth.
        default: return p;
    }
    return p.Close();
}

// The line of a closed mouth.
Path MouthLine(int style, int expr, double s) {
    Path p;
    auto P = [s](double x, double y) { return Pt{x * s, y * s}; };
    // The cat mouth is two small curves meeting in the middle. It applies to kNiko and the
    // default; kMakka and kUtumuki look the same in every style.
    bool cat = style == 1;
    switch (expr) {
        case kNiko:
            if (cat) {
                p.MoveTo(P(-13, -2))
                    .CubicTo(P(-10, 5), P(-3, 5), P(0, -1))
                    .CubicTo(P(3, 5), P(10, 5), P(13, -2));
            } else {
                p.MoveTo(P(-12, -2)).CubicTo(P(-5, 5), P(5, 5), P(12, -2));
            }
            break;
        case kMakka:
            p.MoveTo(P(-11, 1));
            // The sine takes the values 1, 0, -1, 0 in turn, so straight segments zigzag through y
            // = 3.2, 1, -1.2, 1 in x steps of 2.75, making two waves from -11 to 11.
            for (int i = 1; i <= 8; ++i) {
                double x = -11 + i * 22.0 / 8;
                p.LineTo(P(x, 1 + 2.2 * std::sin(i * M_PI / 2)));
            }
            break;
        case kUtumuki: p.MoveTo(P(-8, 2)).CubicTo(P(-3, -1), P(3, -1), P(8, 2)); break;
        default:  // sumashi
            if (cat) {
                p.MoveTo(P(-9, -1)).CubicTo(P(-7, 3), P(-2, 3), P(0, 0)).CubicTo(P(2, 3), P(7, 3), P(9, -1));
            } else {
                p.MoveTo(P(-8, 0)).CubicTo(P(-3, 2), P(3, 2), P(8, 0));
            }
            break;
    }
    return p;
}

}  // namespace

void DrawEyes(int style, int expr, Layers *out) {
    for (int side : {-1, 1}) DrawOneEye(style, expr, side, out);
}

void DrawBrows(int style, int expr, Layers *out) {
    BrowPose pose = BrowFor(expr);
    // Widths at the inner and outer ends, and a factor for the length.
    double wi = 6.0, wo = 2.4, len = 1.0;
    if (style == 1) {
        wi = 9.0;
        wo = 5.0;
        len = 0.85;
    } else if (style == 2) {
        wi = 3.6;
        wo = 1.4;
        len = 1.1;
    }
    for (int side : {-1, 1}) {
        Path line;
        Pt a{-20 * len, pose.inner}, b{24 * len, pose.outer};
        // Both controls share one height: the arch plus 30% of the two end heights, less 2. For
        // kNiko that is -7 - 0.3 - 2 = -9.3, so the curve follows the ends when they move.
        line.MoveTo(a).CubicTo({a.x + 12, pose.arch + (pose.inner + pose.outer) * 0.3 - 2},
                               {b.x - 14, pose.arch + (pose.inner + pose.outer) * 0.3 - 2}, b);
        Path placed = Place(line, side, kCx, kBrowY);
        Mask brow = Stroke(placed, [=](double t) {
            double w = wi + (wo - wi) * t;
            // Rounds off the ends: the width starts at 35% and is full from about t = 0.054, and
            // likewise at the other end.
            double endCap = std::min(1.0, std::min(t, 1 - t) * 12 + 0.35);
            return w * endCap;
        });
        // Eyebrows sit in the dark half of the ramp, so that any colour
        // (a new design starts with pure red) gives a deep shade of it.
        Paint(out->a, brow, Grey(72));
        // A lighter streak along the upper edge, with a darker one along the lower edge next.
        // Offsets and widths scale with wi, so the thin style keeps the same proportions.
        Paint(out->a, Stroke(placed.Moved(0, -wi * 0.18), Taper(wi * 0.35, 0.2)), Grey(kGreyShade + 14),
              0.6f);
        Paint(out->a, Stroke(placed.Moved(0, wi * 0.22), Taper(wi * 0.4, 0.3)), Grey(40), 0.8f);
        // The soft shadow goes in _b, with its own fixed colour, so it does not take on the
        // eyebrow colour.
        Paint(out->b, Blur(Shift(brow, 0, 2), 2), Rgb{150, 96, 88}, 0.4f);
    }
}

void DrawMouth(int style, int expr, Layers *out) {
    const double s = style == 2 ? 0.75 : 1.0;
    const Rgb line{120, 52, 58}, softLine{160, 84, 84};
    Path inside = MouthInside(expr, s);
    // No contours means a closed mouth: it gets a line and a touch of lip colour, and nothing goes
    // in _h.
    if (inside.Contours().empty()) {
        Path l = Centred(MouthLine(style, expr, s), kMouthY);
        Paint(out->b, Stroke(l, Taper(2.4 * s, 0.8)), softLine);
        // A touch of colour at the middle of the line: the lips.
        Paint(out->a, Intersect(Stroke(l, 2.0 * s), Glow({kCx, kMouthY + 1}, 7 * s, 5 * s)), Grey(kGreyBase),
              0.35f);
        return;
    }
    Path in = Centred(inside, kMouthY);
    Mask hole = Fill(in);
    // The stroke straddles the edge, so the dark backing reaches 1.5 * s beyond the hole and forms
    // the lip line around the recoloured inside.
    Paint(out->b, Union(hole, Stroke(in, 3.0 * s)), line);
    // _a: throat dark, tongue light.
    Paint(out->a, hole, Grey(kGreyDeep));
    // The ellipse's top is 4.5 * s below the mouth's centre, so a shallow mouth shows little of
    // it: kNaki's lower edge is at about 7.25 * s in the middle.
    Mask tongue = Intersect(Fill(Path::Ellipse({kCx + 1, kMouthY + 11 * s}, 9 * s, 6.5 * s)), hole);
    Paint(out->a, tongue, Grey(kGreyLight));
    Paint(out->a, Intersect(tongue, Glow({kCx - 2, kMouthY + 9 * s}, 4 * s, 2 * s)), Grey(kGreyShine), 0.5f);
    // _h: teeth for the angry mouth, a fang for the cat mouth.
    if (expr == kIkari) {
        // Two bands clipped to the hole, leaving the rows from -1 * s to 5 * s dark between the
        // upper and lower teeth.
        Mask teeth = Intersect(
            hole, Union(Rows(kMouthY - 7 * s, kMouthY - 1 * s), Rows(kMouthY + 5 * s, kMouthY + 12 * s)));
        Paint(out->h, teeth, kWhite);
        Paint(out->h, Intersect(teeth, Rows(kMouthY - 2.5 * s, kMouthY - 1 * s)), Rgb{210, 200, 215});
    } else if (expr == kNikkori) {
        Paint(out->h, Intersect(hole, Rows(kMouthY - 5 * s, kMouthY - 1 * s)), kWhite);
    }
    if (style == 1) {
        Path fang;
        // One fang, on the picture's right and not mirrored. Its top follows the upper edge of
        // each expression's mouth.
        double fx = kCx + 7 * s, fy = kMouthY - (expr == kNaki ? 1 : 3) * s;
        if (expr == kOdoroki) fy = kMouthY - 4 * s;
        fang.MoveTo({fx - 3, fy}).LineTo({fx + 3, fy}).LineTo({fx + 0.5, fy + 5}).Close();
        // Adding the hole moved down 2 lets the tip stick out slightly below the mouth, while the
        // part above the upper edge is still cut off.
        Paint(out->h, Intersect(Fill(fang), Union(hole, Shift(hole, 0, 2))), kWhite);
    }
}

void DrawCheeks(int style, int expr, Layers *out) {
    // Indexed by Expr, so the values must stay in the enum's order, and expr must lie in 0 to
    // kExprCount - 1.
    static const float kStrength[kExprCount] = {0.18f, 0.3f, 0.4f, 0.8f, 0.45f, 0.22f, 0.35f, 0.22f};
    float k = kStrength[expr];
    const Rgb blush{255, 118, 134}, hatch{226, 86, 104};
    double grow = expr == kMakka ? 1.35 : 1.0;
    for (int side : {-1, 1}) {
        Pt c = {kCx + side * 52.0, kCheekY + 2};
        Paint(out->b, Glow(c, 24 * grow, 12 * grow, 0.1), blush, k);
        // Style 1 has three hatch lines for every expression, kMakka included; the other styles
        // have four for kMakka and none otherwise.
        int lines = style == 1 ? 3 : (expr == kMakka ? 4 : 0);
        for (int i = 0; i < lines; ++i) {
            Path l;
            // Four lines at -12, -4, 4 and 12 are centred on the cheek. They lean the same way on
            // both cheeks, since side affects just the centre.
            double x = c.x - 12 + i * 8;
            l.MoveTo({x + 3, c.y - 5}).LineTo({x - 3, c.y + 5});
            Paint(out->b, Stroke(l, Taper(2.0, 0.4)), hatch, expr == kMakka ? 0.9f : 0.6f);
        }
    }
    // A wide, flat glow across the nose that joins the two blushing cheeks.
    if (expr == kMakka) Paint(out->b, Glow({kCx, kCheekY - 4}, 70, 9, 0.2), blush, 0.45f);
}

}  // namespace sg
