// The rasteriser: path flattening, fill and stroke coverage, mask algebra
// and painting. Pixel (x, y) covers [x, x+1) x [y, y+1); its centre is
// (x + 0.5, y + 0.5).
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace sg {

namespace {

// Sub-scanlines per pixel row for fills; the horizontal coverage of each
// sub-scanline is exact.
const int kSubRows = 12;

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double Len(Pt p) { return std::sqrt(p.x * p.x + p.y * p.y); }

}  // namespace

Pt Lerp(Pt a, Pt b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Pt CubicAt(Pt p0, Pt p1, Pt p2, Pt p3, double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// ---- Paths ----

Path &Path::MoveTo(Pt p) {
    contours_.push_back({{p}, false});
    return *this;
}

Path &Path::LineTo(Pt p) {
    // Without a current point the first LineTo only sets the start.
    if (contours_.empty()) return MoveTo(p);
    contours_.back().pts.push_back(p);
    return *this;
}

Path &Path::CubicTo(Pt c1, Pt c2, Pt p) {
    // An empty path has no start point, so the curve begins at its first control point.
    if (contours_.empty()) MoveTo(c1);
    std::vector<Pt> &pts = contours_.back().pts;
    // Copied, not referenced: the push_back calls below may move the vector's storage.
    Pt p0 = pts.back();
    double rough = Len(c1 - p0) + Len(c2 - c1) + Len(p - c2);
    // The control polygon is never shorter than the curve, so this gives steps of about 1.5 pixels
    // or less until the limit of 200 applies. A polygon 30 pixels long gives 20 steps.
    int n = std::max(4, std::min(200, static_cast<int>(std::ceil(rough / 1.5))));
    for (int i = 1; i <= n; ++i) pts.push_back(CubicAt(p0, c1, c2, p, static_cast<double>(i) / n));
    return *this;
}

Path &Path::QuadTo(Pt c, Pt p) {
    if (contours_.empty()) MoveTo(c);
    Pt p0 = contours_.back().pts.back();
    // Raises the quadratic to an equal cubic by placing both controls two thirds of the way
    // towards c. From (0,0) by c = (3,6) to (6,0) they become (2,4) and (4,4).
    return CubicTo(p0 + (c - p0) * (2.0 / 3.0), p + (c - p) * (2.0 / 3.0), p);
}

Path &Path::Close() {
    if (!contours_.empty()) contours_.back().closed = true;
    return *this;
}

Path &Path::Add(const Path &other) {
    contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
    return *this;
}

Path Path::Ellipse(Pt c, double rx, double ry, double angle) {
    Path p;
    // The outline is a polygon whose corner count grows with size, from 24 up to 256: radii of 50
    // and 50 give 120 corners.
    int n = std::max(24, std::min(256, static_cast<int>((rx + ry) * 1.2)));
    double ca = std::cos(angle), sa = std::sin(angle);
    for (int i = 0; i < n; ++i) {
        double t = 2 * M_PI * i / n;
        double x = rx * std::cos(t), y = ry * std::sin(t);
        Pt q{c.x + x * ca - y * sa, c.y + x * sa + y * ca};
        if (i == 0)
            p.MoveTo(q);
        else
            p.LineTo(q);
    }
    return p.Close();
}

// Draws a curve through all the given points, turning each gap between neighbours into one cubic
// whose direction at a point comes from the points on either side. Fewer than two points give an
// empty path.
Path Path::Smooth(const std::vector<Pt> &pts, bool closed) {
    Path p;
    size_t n = pts.size();
    if (n < 2) return p;
    // Neighbours past the ends wrap round on a closed curve and repeat the end point on an open
    // one. With four points, index -1 means point 3 when closed and point 0 when open.
    auto at = [&](long i) -> Pt {
        if (closed) return pts[static_cast<size_t>((i % static_cast<long>(n) + n) % n)];
        return pts[static_cast<size_t>(std::max(0L, std::min(static_cast<long>(n) - 1, i)))];
    };
    p.MoveTo(pts[0]);
    long segs = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segs; ++i) {
        Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // The slope at p1 is half of p2 - p0, and a cubic's control lies a third of the slope
        // away, hence one sixth. For x = 0, 6, 12, 18 the middle piece from 6 to 12 gets controls
        // at 8 and 10.
        p.CubicTo(p1 + (p2 - p0) * (1.0 / 6), p2 - (p3 - p1) * (1.0 / 6), p2);
    }
    if (closed) p.Close();
    return p;
}

// Works on the flattened points, so a mapping that bends space moves the corners but leaves the
// pieces between them straight.
Path Path::Mapped(const std::function<Pt(Pt)> &fn) const {
    Path out = *this;
    for (Contour &c : out.contours_)
        for (Pt &q : c.pts) q = fn(q);
    return out;
}

Path Path::Mirrored(double axis) const {
    Path out = Mapped([axis](Pt q) { return Pt{2 * axis - q.x, q.y}; });
    // Mirroring turns the direction of every contour round; reversing the points restores it.
    // Otherwise a shape added to its own mirror image could cancel out where they overlap in the
    // nonzero fill.
    for (Contour &c : out.contours_) std::reverse(c.pts.begin(), c.pts.end());
    return out;
}

Path Path::Moved(double dx, double dy) const {
    return Mapped([dx, dy](Pt q) { return Pt{q.x + dx, q.y + dy}; });
}

// ---- Masks ----

Mask::Mask(int x0, int y0, int x1, int y1)
    : x0_(std::max(0, x0)), y0_(std::max(0, y0)), x1_(std::min(kWidth, x1)), y1_(std::min(kHeight, y1)) {
    // A box that is empty after clipping to the canvas becomes 0,0,0,0 without storage, so loops
    // over its bounds do nothing.
    if (x1_ <= x0_ || y1_ <= y0_) {
        x0_ = y0_ = x1_ = y1_ = 0;
        return;
    }
    v_.assign(static_cast<size_t>(x1_ - x0_) * (y1_ - y0_), 0.0f);
}

WidthFn Constant(double w) {
    return [w](double) { return w; };
}
WidthFn Ramp(double w0, double w1) {
    return [w0, w1](double t) { return w0 + (w1 - w0) * t; };
}
// The width is ends at both tips and w in the middle. The square root makes it swell quickly: with
// w = 10 and ends = 2 it is already about 8.7 at t = 0.25.
WidthFn Taper(double w, double ends) {
    return [w, ends](double t) {
        double s = std::sin(M_PI * Clamp01(t));
        return ends + (w - ends) * std::sqrt(s);
    };
}

namespace {

// One side of a contour, stored from its smaller y to its larger. dir keeps the direction it was
// drawn in, +1 for growing y, which the winding count needs.
struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
    int dir;
};

}  // namespace

// Nonzero winding fill. Open contours are closed implicitly.
Mask Fill(const Path &path) {
    std::vector<Edge> edges;
    double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
    for (const Path::Contour &c : path.Contours()) {
        size_t n = c.pts.size();
        if (n < 3) continue;
        for (size_t i = 0; i < n; ++i) {
            Pt a = c.pts[i], b = c.pts[(i + 1) % n];
            minx = std::min(minx, a.x);
            maxx = std::max(maxx, a.x);
            miny = std::min(miny, a.y);
            maxy = std::max(maxy, a.y);
            // A horizontal side crosses no sub-scanline and would divide by zero in the crossing
            // formula. It still counts for the bounds above.
            if (a.y == b.y) continue;
            if (a.y < b.y)
                edges.push_back({a.x, a.y, b.x, b.y, 1});
            else
                edges.push_back({b.x, b.y, a.x, a.y, -1});
        }
    }
    if (edges.empty()) return Mask();
    // Sorted by starting y, the edges can be taken up in one forward pass with next while the
    // sub-scanlines move down.
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.y0 < b.y0; });
    int ox = std::max(0, static_cast<int>(std::floor(minx)));
    int ex = std::min(kWidth, static_cast<int>(std::ceil(maxx)) + 1);
    int oy = std::max(0, static_cast<int>(std::floor(miny)));
    int ey = std::min(kHeight, static_cast<int>(std::ceil(maxy)) + 1);
    if (ex <= ox || ey <= oy) return Mask();
    Mask m(ox, oy, ex, ey);
    int w = ex - ox;
    // part collects the coverage of partly covered pixels. run holds only changes: adding at the
    // first full pixel and subtracting after the last lets one running sum fill the whole span,
    // however long it is.
    std::vector<float> part(static_cast<size_t>(w) + 1), run(static_cast<size_t>(w) + 2);
    std::vector<const Edge *> active;
    std::vector<std::pair<double, int>> xs;
    size_t next = 0;
    const float weight = 1.0f / kSubRows;
    for (int y = oy; y < ey; ++y) {
        std::fill(part.begin(), part.end(), 0.0f);
        std::fill(run.begin(), run.end(), 0.0f);
        for (int s = 0; s < kSubRows; ++s) {
            double sy = y + (s + 0.5) / kSubRows;
            while (next < edges.size() && edges[next].y0 <= sy) active.push_back(&edges[next++]);
            // An edge counts from y0 inclusive to y1 exclusive, so a corner shared by two edges is
            // not crossed twice.
            active.erase(
                std::remove_if(active.begin(), active.end(), [sy](const Edge *e) { return e->y1 <= sy; }),
                active.end());
            xs.clear();
            for (const Edge *e : active) {
                if (e->y0 > sy) continue;
                double x = e->x0 + (sy - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0);
                xs.push_back({x, e->dir});
            }
            std::sort(xs.begin(), xs.end());
            int wind = 0;
            double start = 0;
            for (const auto &cross : xs) {
                int before = wind;
                wind += cross.second;
                // A span opens when the winding number leaves zero and closes when it returns.
                // Overlapping contours in the same direction therefore merge, and an inner contour
                // in the opposite direction cuts a hole.
                if (before == 0 && wind != 0) start = cross.first;
                if (before != 0 && wind == 0) {
                    double xa = std::max(start, static_cast<double>(ox));
                    double xb = std::min(cross.first, static_cast<double>(ex));
                    if (xb <= xa) continue;
                    int ia = static_cast<int>(std::floor(xa)), ib = static_cast<int>(std::floor(xb));
                    if (ia == ib) {
                        part[ia - ox] += static_cast<float>(xb - xa) * weight;
                    } else {
                        // For a span from 2.25 to 5.5, pixel 2 gets 0.75, run makes pixels 3 and 4
                        // full and pixel 5 gets 0.5, each multiplied by the weight of one
                        // sub-scanline.
                        part[ia - ox] += static_cast<float>(ia + 1 - xa) * weight;
                        run[ia + 1 - ox] += weight;
                        run[ib - ox] -= weight;
                        // When the span is clipped at the right bound, ib equals ex and no pixel
                        // remains there to receive a part.
                        if (ib < ex) part[ib - ox] += static_cast<float>(xb - ib) * weight;
                    }
                }
            }
        }
        float acc = 0;
        for (int i = 0; i < w; ++i) {
            acc += run[i];
            float v = std::min(1.0f, std::max(0.0f, part[i] + acc));
            if (v > 0) m.Ref(ox + i, y) = v;
        }
    }
    return m;
}

// Treats each segment as a round-ended bar whose radius changes evenly between its ends, and keeps
// the largest coverage per pixel. Joints thus come out round and are not counted twice. width
// receives the fraction of the contour's length covered so far, 0 to 1, starting anew for each
// contour.
Mask Stroke(const Path &path, const WidthFn &width) {
    struct Seg {
        Pt a, b;
        double ra, rb;
    };
    std::vector<Seg> segs;
    double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
    for (const Path::Contour &c : path.Contours()) {
        std::vector<Pt> pts = c.pts;
        // Repeating the first point adds the closing side.
        if (c.closed && !pts.empty()) pts.push_back(pts.front());
        size_t n = pts.size();
        if (n < 2) continue;
        std::vector<double> along(n, 0.0);
        for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Len(pts[i] - pts[i - 1]);
        // If all points coincide the length is zero; dividing by 1 instead gives a dot with the
        // starting width.
        double total = along[n - 1] > 0 ? along[n - 1] : 1;
        for (size_t i = 0; i + 1 < n; ++i) {
            Seg s{pts[i], pts[i + 1], width(along[i] / total) / 2, width(along[i + 1] / total) / 2};
            if (s.ra <= 0 && s.rb <= 0) continue;
            double r = std::max(s.ra, s.rb) + 1;
            minx = std::min(minx, std::min(s.a.x, s.b.x) - r);
            maxx = std::max(maxx, std::max(s.a.x, s.b.x) + r);
            miny = std::min(miny, std::min(s.a.y, s.b.y) - r);
            maxy = std::max(maxy, std::max(s.a.y, s.b.y) + r);
            segs.push_back(s);
        }
    }
    if (segs.empty()) return Mask();
    Mask m(static_cast<int>(std::floor(minx)), static_cast<int>(std::floor(miny)),
           static_cast<int>(std::ceil(maxx)) + 1, static_cast<int>(std::ceil(maxy)) + 1);
    if (m.Empty()) return m;
    for (const Seg &s : segs) {
        double r = std::max(s.ra, s.rb) + 1;
        int x0 = std::max(m.X0(), static_cast<int>(std::floor(std::min(s.a.x, s.b.x) - r)));
        int x1 = std::min(m.X1(), static_cast<int>(std::ceil(std::max(s.a.x, s.b.x) + r)) + 1);
        int y0 = std::max(m.Y0(), static_cast<int>(std::floor(std::min(s.a.y, s.b.y) - r)));
        int y1 = std::min(m.Y1(), static_cast<int>(std::ceil(std::max(s.a.y, s.b.y) + r)) + 1);
        Pt d = s.b - s.a;
        double dd = d.x * d.x + d.y * d.y;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Pt p{x + 0.5, y + 0.5};
                // Finds the nearest place on the segment as a fraction from 0 to 1; a segment
                // without length uses its start.
                double t = dd > 0 ? Clamp01(((p.x - s.a.x) * d.x + (p.y - s.a.y) * d.y) / dd) : 0;
                Pt q = s.a + d * t;
                double dist = Len(p - q);
                double rad = s.ra + (s.rb - s.ra) * t;
                if (rad <= 0) continue;
                // Edges soften over one pixel: radius 2 is full up to distance 1.5 and gone at
                // 2.5. Lines thinner than a pixel keep a radius of 0.5 but grow fainter, so a
                // width of 0.5 peaks at 0.5 instead of breaking up.
                double cov = Clamp01(std::max(rad, 0.5) + 0.5 - dist) * std::min(1.0, 2 * rad);
                if (cov > 0) {
                    float &v = m.Ref(x, y);
                    v = std::max(v, static_cast<float>(cov));
                }
            }
        }
    }
    return m;
}

Mask Stroke(const Path &path, double width) { return Stroke(path, Constant(width)); }

// Full strength out to the fraction inner of the radii, then a smooth fall to zero at the rim:
// with inner = 0.5, a point at 0.75 gets 0.5. inner must be below 1 and both radii above zero, as
// they are divisors.
Mask Glow(Pt c, double rx, double ry, double inner) {
    Mask m(static_cast<int>(std::floor(c.x - rx)), static_cast<int>(std::floor(c.y - ry)),
           static_cast<int>(std::ceil(c.x + rx)) + 1, static_cast<int>(std::ceil(c.y + ry)) + 1);
    for (int y = m.Y0(); y < m.Y1(); ++y)
        for (int x = m.X0(); x < m.X1(); ++x) {
            double dx = (x + 0.5 - c.x) / rx, dy = (y + 0.5 - c.y) / ry;
            double d = std::sqrt(dx * dx + dy * dy);
            double t = Clamp01((d - inner) / (1 - inner));
            double v = 1 - t * t * (3 - 2 * t);
            if (v > 0) m.Ref(x, y) = static_cast<float>(v);
        }
    return m;
}

namespace {

// Evaluates fn over the given box, clipped to the canvas. The box may reach beyond either mask, so
// this relies on At answering for pixels outside a mask's own bounds.
template <typename Fn>
Mask Combine(const Mask &a, const Mask &b, int x0, int y0, int x1, int y1, Fn fn) {
    Mask m(x0, y0, x1, y1);
    for (int y = m.Y0(); y < m.Y1(); ++y)
        for (int x = m.X0(); x < m.X1(); ++x) m.Ref(x, y) = fn(a.At(x, y), b.At(x, y));
    return m;
}

}  // namespace

Mask Union(const Mask &a, const Mask &b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    // Taking the larger value instead of the sum keeps overlapping soft edges from exceeding 1.
    return Combine(a, b, std::min(a.X0(), b.X0()), std::min(a.Y0(), b.Y0()), std::max(a.X1(), b.X1()),
                   std::max(a.Y1(), b.Y1()), [](float p, float q) { return std::max(p, q); });
}

Mask Intersect(const Mask &a, const Mask &b) {
    int x0 = std::max(a.X0(), b.X0()), y0 = std::max(a.Y0(), b.Y0());
    int x1 = std::min(a.X1(), b.X1()), y1 = std::min(a.Y1(), b.Y1());
    if (x1 <= x0 || y1 <= y0) return Mask();
    return Combine(a, b, x0, y0, x1, y1, [](float p, float q) { return p * q; });
}

// The result keeps the box of a, since b can only take away: 0.8 with 0.5 removed leaves 0.4.
Mask Subtract(const Mask &a, const Mask &b) {
    if (a.Empty()) return a;
    return Combine(a, b, a.X0(), a.Y0(), a.X1(), a.Y1(), [](float p, float q) { return p * (1 - q); });
}

Mask Shift(const Mask &a, int dx, int dy) {
    if (a.Empty()) return a;
    // The moved box is clipped to the canvas, so whatever is pushed over the border is lost, and
    // shifting back does not restore it.
    Mask m(a.X0() + dx, a.Y0() + dy, a.X1() + dx, a.Y1() + dy);
    for (int y = m.Y0(); y < m.Y1(); ++y)
        for (int x = m.X0(); x < m.X1(); ++x) m.Ref(x, y) = a.At(x - dx, y - dy);
    return m;
}

Mask Scale(const Mask &a, float factor) {
    if (a.Empty()) return a;
    Mask m(a.X0(), a.Y0(), a.X1(), a.Y1());
    for (int y = a.Y0(); y < a.Y1(); ++y)
        for (int x = a.X0(); x < a.X1(); ++x) m.Ref(x, y) = std::min(1.0f, a.At(x, y) * factor);
    return m;
}

// Three passes of a plain average come close to a Gaussian blur. Each pass spreads the mask by
// radius, which is why the box grows by three times that on every side: radius 2 averages 5 pixels
// and adds 6.
Mask Blur(const Mask &a, int radius) {
    if (a.Empty() || radius <= 0) return a;
    Mask m(a.X0() - 3 * radius, a.Y0() - 3 * radius, a.X1() + 3 * radius, a.Y1() + 3 * radius);
    const int x0 = m.X0(), y0 = m.Y0(), w = m.X1() - x0, h = m.Y1() - y0;
    std::vector<float> buf(static_cast<size_t>(w) * h), tmp(buf.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) buf[y * w + x] = a.At(x0 + x, y0 + y);
    // The divisor stays that of a full window even where the window is cut off at the border. What
    // lies outside thus counts as zero, and a mask touching the canvas edge fades there.
    const float norm = 1.0f / (2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k)
                    s += buf[y * w + k];
                // The horizontal result goes to a second buffer because the following sums still
                // need the unblurred neighbours.
                tmp[y * w + x] = s * norm;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k)
                    s += tmp[k * w + x];
                buf[y * w + x] = s * norm;
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.Ref(x0 + x, y0 + y) = std::min(1.0f, buf[y * w + x]);
    return m;
}

// Covers the side that lies below the line when it runs from left to right, as y grows downwards;
// swapping a and b selects the other side. The border is softened over one pixel. Coinciding
// points define no line and give an empty mask.
Mask HalfPlane(Pt a, Pt b) {
    Pt d = b - a;
    double len = Len(d);
    if (len <= 0) return Mask();
    Mask m(0, 0, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double side = (d.x * (y + 0.5 - a.y) - d.y * (x + 0.5 - a.x)) / len;
            double v = Clamp01(side + 0.5);
            if (v > 0) m.Ref(x, y) = static_cast<float>(v);
        }
    return m;
}

Mask Rows(double top, double bottom) {
    int y0 = std::max(0, static_cast<int>(std::floor(top)));
    int y1 = std::min(kHeight, static_cast<int>(std::ceil(bottom)));
    Mask m(0, y0, kWidth, y1);
    for (int y = y0; y < y1; ++y) {
        // Rows cut by a limit get the covered fraction: top 10.25 and bottom 12.5 give 0.75, 1 and
        // 0.5 for rows 10 to 12.
        double v = Clamp01(std::min(y + 1.0, bottom) - std::max(static_cast<double>(y), top));
        for (int x = 0; x < kWidth; ++x) m.Ref(x, y) = static_cast<float>(v);
    }
    return m;
}

// Multiplies src by a ramp that is 0 at a and before it, and 1 at b and beyond. If the points
// coincide there is no direction to fade in, and src comes back unchanged.
Mask Fade(const Mask &src, Pt a, Pt b) {
    Pt d = b - a;
    double dd = d.x * d.x + d.y * d.y;
    if (src.Empty() || dd <= 0) return src;
    Mask m(src.X0(), src.Y0(), src.X1(), src.Y1());
    for (int y = m.Y0(); y < m.Y1(); ++y)
        for (int x = m.X0(); x < m.X1(); ++x) {
            double t = Clamp01(((x + 0.5 - a.x) * d.x + (y + 0.5 - a.y) * d.y) / dd);
            m.Ref(x, y) = static_cast<float>(src.At(x, y) * t);
        }
    return m;
}

// Blurring leaves about half strength on a straight outline, so doubling makes the old shape
// nearly solid up to its edge and lets the spread outside it fade away.
Mask Grow(const Mask &a, int px) { return Scale(Blur(a, px), 2.0f); }

// Grows the surroundings of a into it and keeps the part of a that they reach.
Mask InnerEdge(const Mask &a, int px) {
    if (a.Empty()) return a;
    // The margin of 4 * px exceeds the blur's reach of 3 * px, so the outer limit of this box has
    // no effect on the rim of a.
    Mask full(a.X0() - 4 * px, a.Y0() - 4 * px, a.X1() + 4 * px, a.Y1() + 4 * px);
    for (int y = full.Y0(); y < full.Y1(); ++y)
        for (int x = full.X0(); x < full.X1(); ++x) full.Ref(x, y) = 1.0f;
    // Nothing lies beyond the canvas, so no edge runs along its border.
    Mask eroded = Subtract(full, Grow(Subtract(full, a), px));
    return Subtract(a, eroded);
}

Mask OuterEdge(const Mask &a, int px) { return Subtract(Grow(a, px), a); }

// ---- Images ----

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Image::Image() : px_(static_cast<size_t>(kWidth) * kHeight * 4, 0.0f) {}

// Lays colour over the picture with stored values multiplied by alpha, as Over and ImageToDib
// expect. colour is asked at pixel centres and only where something is painted. Half-covered white
// over opaque black gives 0.5 in each colour and alpha 0.5 + 0.5 = 1.
void Paint(Image &img, const Mask &m, const std::function<Rgb(double, double)> &colour, float opacity) {
    if (m.Empty()) return;
    for (int y = m.Y0(); y < m.Y1(); ++y)
        for (int x = m.X0(); x < m.X1(); ++x) {
            float a = m.At(x, y) * opacity;
            if (a <= 0) continue;
            Rgb c = colour(x + 0.5, y + 0.5);
            float *p = img.Px(x, y);
            p[0] = c.r / 255.0f * a + p[0] * (1 - a);
            p[1] = c.g / 255.0f * a + p[1] * (1 - a);
            p[2] = c.b / 255.0f * a + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
}

void Paint(Image &img, const Mask &m, Rgb c, float opacity) {
    Paint(
        img, m, [c](double, double) { return c; }, opacity);
}

void Over(Image &dst, const Image &src) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float *s = src.Px(x, y);
            if (s[3] <= 0) continue;
            float *d = dst.Px(x, y);
            // The source colours already contain their alpha, so only the destination is scaled;
            // multiplying again would darken soft edges.
            for (int c = 0; c < 4; ++c) d[c] = s[c] + d[c] * (1 - s[3]);
        }
}

bool IsGrey(const Image &img) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float *p = img.Px(x, y);
            // Exact comparison works for pictures painted in greys, because equal channels go
            // through the same arithmetic in Paint and Over. Clear pixels are ignored.
            if (p[3] > 0 && (p[0] != p[1] || p[1] != p[2])) return false;
        }
    return true;
}

}  // namespace sg
