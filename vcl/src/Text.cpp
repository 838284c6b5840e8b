/*
 * Converts strings and colours between the library and the toolkit. Text is UTF-8 on the library's
 * side, and its length is passed along, so that a zero byte does not end it; a colour is either
 * plain or a system colour looked up in the palette.
 */
#include <QByteArray>
#include <QPalette>
#include <QApplication>

#include "Widgets.h"

namespace vcl::detail {

QString ToQt(const AnsiString& text) {
    return QString::fromUtf8(text.Bytes().data(), static_cast<qsizetype>(text.Bytes().size()));
}

AnsiString FromQt(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return AnsiString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QColor ResolveColor(TColor color) {
    if ((color & clSystemColor) == 0) return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
    // Read afresh on each call, so that a changed palette takes effect.
    const QPalette palette = QApplication::palette();
    switch (color) {
        case clBtnFace: return palette.color(QPalette::Active, QPalette::Button);
        case clWindowText: return palette.color(QPalette::Active, QPalette::WindowText);
        case clWindow: return palette.color(QPalette::Active, QPalette::Base);
        case clBtnText: return palette.color(QPalette::Active, QPalette::ButtonText);
        // A system colour without a case of its own gets the window's background.
        default: return palette.color(QPalette::Active, QPalette::Window);
    }
}

}  // namespace vcl::detail
