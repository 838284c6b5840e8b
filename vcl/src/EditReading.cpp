/*
 * Works out what is read around an offset of a long text, and whether a cursor position is news. A
 * reading copies a piece of the text, lets Qt's own boundary rules run on it, and shifts the
 * result back to whole-text offsets.
 */
#include "EditReading.h"

#include <algorithm>
#include <utility>

namespace vcl::detail {

namespace {

// A piece of the text, read with the toolkit's rules for boundaries.
class Piece : public QAccessibleTextInterface {
public:
    explicit Piece(QString text) : text_(std::move(text)) {}
    void selection(int, int* s, int* e) const override { *s = *e = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Qt's boundary readings work from this and characterCount(); the other overrides only satisfy
    // the interface.
    QString text(int s, int e) const override { return text_.mid(s, e - s); }
    int characterCount() const override { return AsInt(text_.size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int*, int*) const override { return QString(); }

private:
    QString text_;
};

}  // namespace

// Characters, words and sentences are found in the text around the offset; a line or the
// whole text is the whole text.
QString TextAround(const EditText& text, int offset, QAccessible::TextBoundaryType type, TextReader read, int* start,
                   int* end) {
    constexpr qsizetype kContext = 4096;
    const bool local = type == QAccessible::CharBoundary || type == QAccessible::WordBoundary ||
                       type == QAccessible::SentenceBoundary;
    const qsizetype n = text.Length();
    // For offset 10000 in a text of a million characters the piece is [5904, 14096), and the
    // offset within it is 4096.
    const qsizetype from = local ? std::clamp<qsizetype>(offset - kContext, 0, n) : 0;
    const qsizetype to = local ? std::clamp<qsizetype>(offset + kContext, 0, n) : n;
    Piece piece(text.Slice(from, to));
    const QString found = (piece.*read)(AsInt(offset - from), type, start, end);
    // A negative result means nothing was found and must stay negative: -1 shifted by 5904 would
    // pass for a real offset.
    if (*start >= 0) *start += AsInt(from);
    if (*end >= 0) *end += AsInt(from);
    return found;
}

std::optional<CaretNews::Caret> CaretNews::Tell(qsizetype cursor, qsizetype anchor, bool always) {
    // Both remembered values begin at -1, so the first real position is told.
    if (!always && cursor == cursor_ && anchor == anchor_) return std::nullopt;
    cursor_ = cursor;
    anchor_ = anchor;
    return Caret{cursor, std::min(cursor, anchor), std::max(cursor, anchor)};
}

}  // namespace vcl::detail
