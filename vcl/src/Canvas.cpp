#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "FormAccess.h"

// Figures are drawn pixel by pixel to the platform's rules rather than Qt's: Qt's outline of
// a w-wide rectangle covers w + 1 pixels, and its lines paint their end point. Only what can
// show on the device is computed, so a figure of any size costs no more than the window, and
// nothing reaches Qt's fixed-point arithmetic outside the range where it is exact.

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
}

namespace {

void Normalise(int& a, int& b) {
    if (a > b) std::swap(a, b);
}

// The pixels the device has, from (0, 0); at least what the window shows.
struct Area {
    long long width;
    long long height;
};

Area AreaOf(const QPainter& p) { return {p.device()->width(), p.device()->height()}; }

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

// Orders the box's corners; false when the box is empty or lies wholly outside the area.
bool ShowsBox(const Area& area, int& X1, int& Y1, int& X2, int& Y2) {
    Normalise(X1, X2);
    Normalise(Y1, Y2);
    if (X1 == X2 || Y1 == Y2) return false;
    return X2 > 0 && Y2 > 0 && X1 < area.width && Y1 < area.height;
}

}  // namespace

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    QPainter& p = Painter();
    const Area area = AreaOf(p);
    if (!ShowsBox(area, X1, Y1, X2, Y2)) return;
    // An edge beyond the area moves to just beyond it, where it still does not show.
    const long long x1 = std::max<long long>(X1, -1), y1 = std::max<long long>(Y1, -1);
    const long long x2 = std::min<long long>(X2, area.width + 1), y2 = std::min<long long>(Y2, area.height + 1);
    const QColor pen = vcl::detail::ResolveColor(PenColor);
    Fill(p, x1, y1, x2 - x1, y2 - y1, vcl::detail::ResolveColor(BrushColor));
    if (y1 == Y1) Fill(p, x1, y1, x2 - x1, 1, pen);
    if (y2 == Y2) Fill(p, x1, y2 - 1, x2 - x1, 1, pen);
    if (x1 == X1) Fill(p, x1, y1, 1, y2 - y1, pen);
    if (x2 == X2) Fill(p, x2 - 1, y1, 1, y2 - y1, pen);
}

// The ellipse through the centres of the pixels at the middle of each side of the box. Row by
// row, the outline covers the pixels that the curve crosses within that row, and the brush
// fills what lies between the two halves of the outline.
void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    QPainter& p = Painter();
    const Area area = AreaOf(p);
    if (!ShowsBox(area, X1, Y1, X2, Y2)) return;
    const long long w = static_cast<long long>(X2) - X1, h = static_cast<long long>(Y2) - Y1;
    const double cx = X1 + (w - 1) / 2.0, cy = Y1 + (h - 1) / 2.0;  // in pixel centres
    const double ra = (w - 1) / 2.0, rb = (h - 1) / 2.0;
    const long long middle = X1 + (w - 1) / 2;  // the left one of the middle columns

    // Half the width of the curve at vertical distance t from its centre.
    auto halfWidth = [ra, rb](double t) {
        if (t <= 0) return ra;
        if (t >= rb) return 0.0;
        const double s = t / rb;
        return ra * std::sqrt(1.0 - s * s);
    };
    // The leftmost column that the curve reaches at vertical distance t.
    auto leftAt = [&](double t) { return std::min(middle, static_cast<long long>(std::floor(cx - halfWidth(t) + 0.5))); };
    auto mirror = [X1, X2](long long x) { return static_cast<long long>(X1) + X2 - 1 - x; };

    const QColor pen = vcl::detail::ResolveColor(PenColor);
    const QColor brush = vcl::detail::ResolveColor(BrushColor);
    const long long first = std::max<long long>(Y1, 0), last = std::min<long long>(Y2, area.height) - 1;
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

void TCanvas::MoveTo(int X, int Y) {
    Painter();
    penX_ = X;
    penY_ = Y;
}

// One pixel for each step along the longer axis, from the pen position up to the end point,
// which is left out; on the shorter axis the pixel nearest the true line. Only the steps that
// can show are walked.
void TCanvas::LineTo(int X, int Y) {
    QPainter& p = Painter();
    const long long x0 = penX_, y0 = penY_;
    penX_ = X;
    penY_ = Y;
    const long long adx = std::llabs(X - x0), ady = std::llabs(Y - y0);
    const long long steps = std::max(adx, ady);
    if (steps == 0) return;
    const Area area = AreaOf(p);
    const QColor pen = vcl::detail::ResolveColor(PenColor);
    const bool alongX = adx >= ady;
    const long long major0 = alongX ? x0 : y0, minor0 = alongX ? y0 : x0;
    const long long majorStep = (alongX ? X > x0 : Y > y0) ? 1 : -1;
    const long long minorStep = (alongX ? Y > y0 : X > x0) ? 1 : -1;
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
            Fill(p, lo, runMinor, length, 1, pen);
        } else {
            Fill(p, runMinor, lo, 1, length, pen);
        }
        runStart = -1;
    };
    for (long long i = from; i <= to; ++i) {
        const long long minor = minorAt(i);
        if (minor < 0 || minor >= minorExtent) {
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
