#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "FormAccess.h"

// Figures are drawn pixel by pixel to the platform's rules rather than Qt's: Qt's outline of
// a w-wide rectangle covers w + 1 pixels, and its lines paint their end point. They are drawn
// in the device's own pixels: at a scale of 1.5 a pixel of the window is a pixel and a half of
// the screen, and filling such half pixels would make one edge of a figure one pixel thick and
// the next two. Every coordinate is scaled and rounded to a device pixel, and the pen is the
// scale rounded, at least one pixel, on every edge alike. Only what can show on the device is
// computed, so a figure of any size costs no more than the window, and nothing reaches Qt's
// fixed-point arithmetic outside the range where it is exact.

vcl::detail::Painter& TCanvas::Painter() {
    if (!painter_) throw Exception("Canvas does not allow drawing outside the window's paint event");
    return *painter_;
}

void vcl::detail::CanvasAccess::Begin(TCanvas& canvas, Painter& painter, TColor windowColor) {
    canvas.painter_ = &painter;
    canvas.PenColor = clBlack;
    canvas.BrushColor = windowColor;
    canvas.penX_ = canvas.penY_ = 0;
    painter.setRenderHint(QPainter::Antialiasing, false);
    // From here on the painter's units are the device's pixels.
    const double ratio = painter.device()->devicePixelRatioF();
    if (ratio != 1.0) painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
}

namespace {

void Normalise(int& a, int& b) {
    if (a > b) std::swap(a, b);
}

// The device's pixels, from (0, 0), at least what the window shows; where a coordinate of the
// window falls among them; and how thick the pen is.
struct Area {
    long long width;
    long long height;
    double ratio;
    long long pen;
    long long At(long long v) const { return ratio == 1.0 ? v : static_cast<long long>(std::floor(v * ratio + 0.5)); }
};

Area AreaOf(const QPainter& p) {
    const double ratio = p.device()->devicePixelRatioF();
    return {static_cast<long long>(std::ceil(p.device()->width() * ratio)),
            static_cast<long long>(std::ceil(p.device()->height() * ratio)), ratio,
            std::max(1LL, static_cast<long long>(std::floor(ratio + 0.5)))};
}

void Fill(QPainter& p, long long x, long long y, long long w, long long h, const QColor& colour) {
    if (w > 0 && h > 0) p.fillRect(QRect(int(x), int(y), int(w), int(h)), colour);
}

// Fills the pixels x0 .. x1 of row y, clipped to the area.
void Run(QPainter& p, const Area& area, long long x0, long long x1, long long y, const QColor& colour) {
    if (y < 0 || y >= area.height) return;
    x0 = std::max(x0, 0LL);
    x1 = std::min(x1, area.width - 1);
    Fill(p, x0, y, x1 - x0 + 1, 1, colour);
}

// A figure's box in device pixels, right and bottom just outside.
struct Box {
    long long x1, y1, x2, y2;
};

// The box in the device's pixels; false when it is empty or lies wholly outside the area.
bool ShowsBox(const Area& area, int X1, int Y1, int X2, int Y2, Box& box) {
    Normalise(X1, X2);
    Normalise(Y1, Y2);
    if (X1 == X2 || Y1 == Y2) return false;
    box = {area.At(X1), area.At(Y1), area.At(X2), area.At(Y2)};
    return box.x2 > 0 && box.y2 > 0 && box.x1 < area.width && box.y1 < area.height;
}

// The ellipse through the centres of the pixels at the middle of each side of the box, with a
// pen one pixel thick. Row by row, the outline covers the pixels that the curve crosses within
// that row, and the brush fills what lies between the two halves of the outline.
void ThinEllipse(QPainter& p, const Area& area, const Box& b, const QColor& pen, const QColor& brush) {
    const long long w = b.x2 - b.x1, h = b.y2 - b.y1;
    const double cx = b.x1 + (w - 1) / 2.0, cy = b.y1 + (h - 1) / 2.0;  // in pixel centres
    const double ra = (w - 1) / 2.0, rb = (h - 1) / 2.0;
    const long long middle = b.x1 + (w - 1) / 2;  // the left one of the middle columns

    // Half the width of the curve at vertical distance t from its centre.
    auto halfWidth = [ra, rb](double t) {
        if (t <= 0) return ra;
        if (t >= rb) return 0.0;
        const double s = t / rb;
        return ra * std::sqrt(1.0 - s * s);
    };
    // The leftmost column that the curve reaches at vertical distance t.
    auto leftAt = [&](double t) { return std::min(middle, static_cast<long long>(std::floor(cx - halfWidth(t) + 0.5))); };
    auto mirror = [&b](long long x) { return b.x1 + b.x2 - 1 - x; };

    const long long first = std::max(b.y1, 0LL), last = std::min(b.y2, area.height) - 1;
    for (long long y = first; y <= last; ++y) {
        const double t = std::abs(static_cast<double>(y) - cy);
        const long long outer = leftAt(t - 0.5);  // where the curve enters the row
        if (t + 0.5 > rb) {
            // The top or bottom row: the curve runs along it.
            Run(p, area, outer, mirror(outer), y, pen);
            continue;
        }
        // The curve leaves the row where the next row out takes it up, one column diagonally on.
        const long long inner = std::max(outer, leftAt(t + 0.5) - 1);
        Run(p, area, inner + 1, mirror(inner + 1), y, brush);
        Run(p, area, outer, inner, y, pen);
        Run(p, area, mirror(inner), mirror(outer), y, pen);
    }
}

// With a thicker pen the outline is the band between the ellipse inscribed in the box and the
// one inscribed in the box shrunk by the pen on every side: a pixel belongs to the figure when
// its centre lies inside the outer one, and to the brush when it lies inside the inner one too.
void ThickEllipse(QPainter& p, const Area& area, const Box& b, const QColor& pen, const QColor& brush) {
    const double cx = (b.x1 + b.x2) / 2.0, cy = (b.y1 + b.y2) / 2.0;
    const double ra = (b.x2 - b.x1) / 2.0, rb = (b.y2 - b.y1) / 2.0;
    const double ia = ra - area.pen, ib = rb - area.pen;
    const long long middle = b.x1 + (b.x2 - b.x1 - 1) / 2;
    auto halfWidth = [](double a, double r, double t) {
        const double s = t / r;
        return s >= 1.0 ? 0.0 : a * std::sqrt(1.0 - s * s);
    };
    auto mirror = [&b](long long x) { return b.x1 + b.x2 - 1 - x; };

    const long long first = std::max(b.y1, 0LL), last = std::min(b.y2, area.height) - 1;
    for (long long y = first; y <= last; ++y) {
        const double t = std::abs(y + 0.5 - cy);
        // The first column whose centre is inside the outer curve; every row holds one at least.
        const long long outer = std::min(middle, static_cast<long long>(std::ceil(cx - halfWidth(ra, rb, t) - 0.5)));
        if (ia <= 0 || ib <= 0 || t >= ib) {
            Run(p, area, outer, mirror(outer), y, pen);
            continue;
        }
        const long long inner = static_cast<long long>(std::floor(cx - halfWidth(ia, ib, t) - 0.5)) + 1;
        if (inner > mirror(inner)) {
            Run(p, area, outer, mirror(outer), y, pen);
            continue;
        }
        Run(p, area, inner, mirror(inner), y, brush);
        Run(p, area, outer, inner - 1, y, pen);
        Run(p, area, mirror(inner - 1), mirror(outer), y, pen);
    }
}

}  // namespace

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    QPainter& p = Painter();
    const Area area = AreaOf(p);
    Box b;
    if (!ShowsBox(area, X1, Y1, X2, Y2, b)) return;
    // An edge beyond the area moves to just beyond it, where it still does not show.
    const long long t = area.pen;
    const long long x1 = std::max(b.x1, -t), y1 = std::max(b.y1, -t);
    const long long x2 = std::min(b.x2, area.width + t), y2 = std::min(b.y2, area.height + t);
    const QColor pen = vcl::detail::ResolveColor(PenColor);
    Fill(p, x1, y1, x2 - x1, y2 - y1, vcl::detail::ResolveColor(BrushColor));
    if (y1 == b.y1) Fill(p, x1, y1, x2 - x1, t, pen);
    if (y2 == b.y2) Fill(p, x1, y2 - t, x2 - x1, t, pen);
    if (x1 == b.x1) Fill(p, x1, y1, t, y2 - y1, pen);
    if (x2 == b.x2) Fill(p, x2 - t, y1, t, y2 - y1, pen);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    QPainter& p = Painter();
    const Area area = AreaOf(p);
    Box b;
    if (!ShowsBox(area, X1, Y1, X2, Y2, b)) return;
    const QColor pen = vcl::detail::ResolveColor(PenColor);
    const QColor brush = vcl::detail::ResolveColor(BrushColor);
    if (area.pen == 1) {
        ThinEllipse(p, area, b, pen, brush);
    } else {
        ThickEllipse(p, area, b, pen, brush);
    }
}

void TCanvas::MoveTo(int X, int Y) {
    Painter();
    penX_ = X;
    penY_ = Y;
}

// One pixel for each step along the longer axis, from the pen position up to the end point,
// which is left out; on the shorter axis the pixel nearest the true line, and as many more
// beyond it as the pen is thick. Only the steps that can show are walked.
void TCanvas::LineTo(int X, int Y) {
    QPainter& p = Painter();
    const Area area = AreaOf(p);
    const long long x0 = area.At(penX_), y0 = area.At(penY_), x1 = area.At(X), y1 = area.At(Y);
    penX_ = X;
    penY_ = Y;
    const long long adx = std::llabs(x1 - x0), ady = std::llabs(y1 - y0);
    const long long steps = std::max(adx, ady);
    if (steps == 0) return;
    const QColor pen = vcl::detail::ResolveColor(PenColor);
    const bool alongX = adx >= ady;
    const long long major0 = alongX ? x0 : y0, minor0 = alongX ? y0 : x0;
    const long long majorStep = (alongX ? x1 > x0 : y1 > y0) ? 1 : -1;
    const long long minorStep = (alongX ? y1 > y0 : x1 > x0) ? 1 : -1;
    const long long majorLength = alongX ? adx : ady, minorLength = alongX ? ady : adx;
    const long long majorExtent = alongX ? area.width : area.height;
    const long long minorExtent = alongX ? area.height : area.width;

    // The steps i whose major coordinate major0 + majorStep * i lies on the device.
    long long from = 0, to = steps - 1;
    if (majorStep > 0) {
        from = std::max(from, -major0);
        to = std::min(to, majorExtent - 1 - major0);
    } else {
        from = std::max(from, major0 - (majorExtent - 1));
        to = std::min(to, major0);
    }
    auto minorAt = [&](long long i) {
        const __int128 offset = (2 * static_cast<__int128>(i) * minorLength + majorLength) / (2 * static_cast<__int128>(majorLength));
        return minor0 + minorStep * static_cast<long long>(offset);
    };
    // Consecutive pixels that share their minor coordinate are filled as one run.
    long long runStart = -1, runMinor = 0;
    auto flush = [&](long long end) {
        if (runStart < 0) return;
        const long long a = major0 + majorStep * runStart, b = major0 + majorStep * end;
        const long long lo = std::min(a, b), length = std::llabs(b - a) + 1;
        if (alongX) {
            Fill(p, lo, runMinor, length, area.pen, pen);
        } else {
            Fill(p, runMinor, lo, area.pen, length, pen);
        }
        runStart = -1;
    };
    for (long long i = from; i <= to; ++i) {
        const long long minor = minorAt(i);
        if (minor + area.pen <= 0 || minor >= minorExtent) {
            flush(i - 1);
            continue;
        }
        if (runStart >= 0 && minor != runMinor) flush(i - 1);
        if (runStart < 0) {
            runStart = i;
            runMinor = minor;
        }
    }
    flush(to);
}
