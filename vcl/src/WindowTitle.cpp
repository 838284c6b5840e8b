#include <QTextBoundaryFinder>

#include "Widgets.h"

namespace vcl::detail {

QString WindowSystemText(const QString& text) {
    if (text.size() <= kWindowSystemText) return text;
    // The characters a person sees end at a grapheme boundary; a few units past the cut are
    // enough context to find the last one before it, whatever the length of the whole.
    const QString head = text.left(kWindowSystemText + 16);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
    graphemes.setPosition(kWindowSystemText);
    qsizetype cut = graphemes.isAtBoundary() ? kWindowSystemText : graphemes.toPreviousBoundary();
    if (cut <= 0) {
        // One cluster longer than the bound: cut inside it, but never inside a surrogate pair.
        cut = kWindowSystemText - (head.at(kWindowSystemText - 1).isHighSurrogate() ? 1 : 0);
    }
    return head.left(cut) + QChar(0x2026);
}

void FormWidget::SetText(const QString& text) {
    caption_ = text;
    setWindowTitle(WindowSystemText(text));
}

}  // namespace vcl::detail
