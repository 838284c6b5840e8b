#include <QPainter>
#include <QPalette>
#include <QWidget>

#include "Widgets.h"

namespace vcl::detail {

// The colour in which a focused edit box draws its outline, so that a focused list box reads
// the same way, in whatever palette: the highlight, darkened, and never too light to see
// against a light window.
QColor FocusOutline(const QPalette& palette) {
    QColor outline = palette.color(QPalette::Active, QPalette::Highlight).darker(125);
    if (outline.value() > 160) outline.setHsl(outline.hue(), outline.saturation(), 160);
    return outline;
}

// The frame itself in the outline colour; what the list shows inside it stays as it is.
void PaintFocusFrame(QWidget& list) {
    QPainter painter(&list);
    painter.setPen(FocusOutline(list.palette()));
    painter.drawRect(list.rect().adjusted(0, 0, -1, -1));
}

}  // namespace vcl::detail
