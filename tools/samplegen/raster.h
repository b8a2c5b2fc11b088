// A small anti-aliased rasteriser for drawing the sample parts.
//
// Shapes are built as paths (lines and Bezier curves, flattened when they are
// added) and turned into coverage masks: fills by sub-scanline sampling with
// exact horizontal coverage, strokes by the distance to each flattened
// segment, with a width that may change along the stroke (tapered lines).
// Masks combine (union, intersection, difference, shift, blur) and are then
// painted into a premultiplied RGBA image with a colour or a colour function.
//
// Everything works on doubles and floats in a fixed order with no hidden
// state, so the same calls give the same bytes on every run.
#ifndef SAMPLEGEN_RASTER_H
#define SAMPLEGEN_RASTER_H

#include <functional>
#include <vector>

namespace sg {

// Every part picture has the size of the designer's canvas.
const int kWidth = 360;
const int kHeight = 480;

struct Pt {
    double x, y;
};
inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(Pt a, double s) { return {a.x * s, a.y * s}; }
Pt Lerp(Pt a, Pt b, double t);
Pt CubicAt(Pt p0, Pt p1, Pt p2, Pt p3, double t);

// A set of contours, each a polyline; closed contours are filled, all of them
// can be stroked.
class Path {
  public:
    Path &MoveTo(Pt p);
    Path &LineTo(Pt p);
    Path &CubicTo(Pt c1, Pt c2, Pt p);
    Path &QuadTo(Pt c, Pt p);
    Path &Close();
    // Appends the contours of another path.
    Path &Add(const Path &other);

    static Path Ellipse(Pt centre, double rx, double ry, double angle = 0);
    // A closed smooth loop through the points (Catmull-Rom turned into cubics).
    static Path Smooth(const std::vector<Pt> &pts, bool closed);

    // Reflected about the vertical line x = axis; point order is reversed so
    // the winding keeps its sense.
    Path Mirrored(double axis) const;
    Path Moved(double dx, double dy) const;
    // Any point mapping, applied to the flattened points.
    Path Mapped(const std::function<Pt(Pt)> &fn) const;

    struct Contour {
        std::vector<Pt> pts;
        bool closed = false;
    };
    const std::vector<Contour> &Contours() const { return contours_; }

  private:
    std::vector<Contour> contours_;
};

// Coverage 0..1 over the canvas. Only a box is stored (the part that may be
// non-zero); everything outside it reads as 0.
class Mask {
  public:
    Mask() : x0_(0), y0_(0), x1_(0), y1_(0) {}
    // A mask of zeros over the box, clamped to the canvas.
    Mask(int x0, int y0, int x1, int y1);
    float At(int x, int y) const {
        if (x < x0_ || x >= x1_ || y < y0_ || y >= y1_) return 0.0f;
        return v_[static_cast<size_t>(y - y0_) * (x1_ - x0_) + (x - x0_)];
    }
    // The pixel must lie inside the box.
    float &Ref(int x, int y) { return v_[static_cast<size_t>(y - y0_) * (x1_ - x0_) + (x - x0_)]; }
    bool Inside(int x, int y) const { return x >= x0_ && x < x1_ && y >= y0_ && y < y1_; }
    bool Empty() const { return x1_ <= x0_ || y1_ <= y0_; }
    int X0() const { return x0_; }
    int Y0() const { return y0_; }
    int X1() const { return x1_; }
    int Y1() const { return y1_; }

  private:
    int x0_, y0_, x1_, y1_;
    std::vector<float> v_;
};

// Width along a stroke as a function of the position 0..1 along its length.
using WidthFn = std::function<double(double)>;
WidthFn Constant(double w);
// w0 at the start to w1 at the end, linearly.
WidthFn Ramp(double w0, double w1);
// Thin at both ends, w in the middle (a brush stroke); ends is the width at
// the tips.
WidthFn Taper(double w, double ends = 0.3);

Mask Fill(const Path &path);
Mask Stroke(const Path &path, const WidthFn &width);
Mask Stroke(const Path &path, double width);
// A soft-edged ellipse: full inside `inner` of the radius, fading to 0 at 1.
Mask Glow(Pt centre, double rx, double ry, double inner = 0.0);

Mask Union(const Mask &a, const Mask &b);
Mask Intersect(const Mask &a, const Mask &b);
Mask Subtract(const Mask &a, const Mask &b);
Mask Shift(const Mask &a, int dx, int dy);
Mask Scale(const Mask &a, float factor);
// Box blur repeated three times (close to a Gaussian).
Mask Blur(const Mask &a, int radius);
// Coverage of a half-plane: the side of the line a->b on its left (y down,
// so "left" is counter-clockwise), with a one-pixel soft edge.
Mask HalfPlane(Pt a, Pt b);
// A rectangle band between two rows, soft by one pixel.
Mask Rows(double top, double bottom);
// The mask faded along a->b: times 0 at a (and before), times 1 from b on.
Mask Fade(const Mask &m, Pt a, Pt b);
// Dilated by about `px` pixels (soft).
Mask Grow(const Mask &a, int px);
// The band just inside the mask's edge, and just outside it.
Mask InnerEdge(const Mask &a, int px);
Mask OuterEdge(const Mask &a, int px);

struct Rgb {
    float r, g, b;
};
inline Rgb Grey(float v) { return {v, v, v}; }
Rgb Mix(Rgb a, Rgb b, float t);

// Premultiplied RGBA, channels 0..1.
class Image {
  public:
    Image();
    const float *Px(int x, int y) const { return &px_[(y * kWidth + x) * 4]; }
    float *Px(int x, int y) { return &px_[(y * kWidth + x) * 4]; }

  private:
    std::vector<float> px_;
};

// Source-over painting of the mask with a colour (0..255 channels).
void Paint(Image &img, const Mask &m, Rgb c, float opacity = 1.0f);
void Paint(Image &img, const Mask &m, const std::function<Rgb(double, double)> &colour, float opacity = 1.0f);
// Lays one image over another.
void Over(Image &dst, const Image &src);
// True when every pixel with any alpha has red = green = blue.
bool IsGrey(const Image &img);

}  // namespace sg

#endif
