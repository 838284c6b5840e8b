#include <QPainter>
#include <cstdlib>

#include "Widgets.h"

// Figures are drawn pixel by pixel to the platform's rules rather than Qt's: Qt's outline of
// a w-wide rectangle covers w + 1 pixels, and its lines paint their end point.

QPainter& TCanvas::Painter() {
    if (!painter_) throw Exception("Canvas does not allow drawing outside the window's paint event");
    return *painter_;
}

void TCanvas::BeginPaint(QPainter* painter, TColor windowColor) {
    painter_ = painter;
    PenColor = clBlack;
    BrushColor = windowColor;
    penX_ = penY_ = 0;
    painter_->setRenderHint(QPainter::Antialiasing, false);
}

void TCanvas::EndPaint() { painter_ = nullptr; }

void TCanvas::ApplyPenAndBrush() {
    QPen pen(vcl::detail::ResolveColor(PenColor));
    pen.setWidth(0);  // one device pixel at any scale
    pen.setCosmetic(true);
    painter_->setPen(pen);
    painter_->setBrush(QBrush(vcl::detail::ResolveColor(BrushColor)));
}

namespace {
void Normalise(int& a, int& b) {
    if (a > b) std::swap(a, b);
}
}  // namespace

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    QPainter& p = Painter();
    Normalise(X1, X2);
    Normalise(Y1, Y2);
    const long long w = static_cast<long long>(X2) - X1;
    const long long h = static_cast<long long>(Y2) - Y1;
    if (w <= 0 || h <= 0) return;
    const QColor pen = vcl::detail::ResolveColor(PenColor);
    // Clip to what a window can show, so far-off figures cost nothing and nothing overflows.
    const QRectF box(X1, Y1, static_cast<double>(w), static_cast<double>(h));
    if (!box.intersects(QRectF(-1, -1, 65536, 65536))) return;
    p.fillRect(box, vcl::detail::ResolveColor(BrushColor));
    p.fillRect(QRectF(X1, Y1, static_cast<double>(w), 1), pen);
    p.fillRect(QRectF(X1, Y2 - 1, static_cast<double>(w), 1), pen);
    p.fillRect(QRectF(X1, Y1, 1, static_cast<double>(h)), pen);
    p.fillRect(QRectF(X2 - 1, Y1, 1, static_cast<double>(h)), pen);
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    QPainter& p = Painter();
    Normalise(X1, X2);
    Normalise(Y1, Y2);
    const long long w = static_cast<long long>(X2) - X1;
    const long long h = static_cast<long long>(Y2) - Y1;
    if (w <= 0 || h <= 0) return;
    if (!QRectF(X1, Y1, double(w), double(h)).intersects(QRectF(-1, -1, 65536, 65536))) return;
    ApplyPenAndBrush();
    // Qt's outline of a rectangle (x, y, w, h) covers x .. x + w, so ask for one pixel less.
    p.drawEllipse(QRectF(X1, Y1, double(w - 1), double(h - 1)));
}

void TCanvas::MoveTo(int X, int Y) {
    Painter();
    penX_ = X;
    penY_ = Y;
}

void TCanvas::LineTo(int X, int Y) {
    QPainter& p = Painter();
    const QColor pen = vcl::detail::ResolveColor(PenColor);
    // Bresenham from the pen position up to, not including, the end point.
    long long x = penX_, y = penY_;
    const long long dx = std::llabs(static_cast<long long>(X) - x), sx = x < X ? 1 : -1;
    const long long dy = -std::llabs(static_cast<long long>(Y) - y), sy = y < Y ? 1 : -1;
    long long err = dx + dy;
    const bool visible = QRectF(std::min<long long>(x, X), std::min<long long>(y, Y), double(dx) + 1, double(-dy) + 1)
                             .intersects(QRectF(-1, -1, 65536, 65536));
    if (!visible) {
        // nothing of it can show
    } else if (dy == 0) {
        p.fillRect(QRectF(double(sx > 0 ? x : X + 1), double(y), double(dx), 1), pen);
    } else if (dx == 0) {
        p.fillRect(QRectF(double(x), double(sy > 0 ? y : Y + 1), 1, double(-dy)), pen);
    } else if (dx > 65536 || -dy > 65536) {
        // Too long to walk; Qt clips it. Only its far end, well off any window, may differ.
        ApplyPenAndBrush();
        p.drawLine(QLineF(double(x), double(y), double(X), double(Y)));
    } else {
        while (x != X || y != Y) {
            p.fillRect(QRectF(double(x), double(y), 1, 1), pen);
            const long long e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }
    penX_ = X;
    penY_ = Y;
}
