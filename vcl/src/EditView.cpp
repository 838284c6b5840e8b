#include "EditView.h"

#include <QChar>
#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace vcl::detail {

qsizetype FarEnd::At(qsizetype length) const noexcept {
    if (before_ >= 0) return before_;
    if (afterFromEnd_ >= 0) return length - afterFromEnd_;
    return -1;
}

void FarEnd::Set(qsizetype anchor, qsizetype from, qsizetype to, qsizetype length) noexcept {
    Clear();
    if (anchor < from) before_ = anchor;
    if (anchor > to) afterFromEnd_ = length - anchor;
}

void FarEnd::Follow(std::optional<qsizetype> anchor, qsizetype cursor, qsizetype window, bool extends) noexcept {
    if (!Held()) return;
    const qsizetype edge = Edge(window);
    const bool kept = anchor ? *anchor == edge : extends && cursor == edge;
    if (!kept) Clear();
}

qsizetype SteadyPlace(const EditText& text, qsizetype oldStart, qsizetype oldEnd, qsizetype oldLength, qsizetype changeFrom,
                      qsizetype changeTo, bool rtl) {
    const qsizetype delta = text.Length() - oldLength;
    const qsizetype lo = std::max({oldStart, text.WindowStart() - delta * rtl, rtl ? changeTo + 1 : 1});
    const qsizetype hi = std::min({oldEnd, text.WindowEnd() - delta * rtl, rtl ? oldLength - 1 : changeFrom - 1});
    const auto ours = [rtl](QChar c) {
        const QChar::Direction dir = c.direction();
        return rtl ? dir == QChar::DirR || dir == QChar::DirAL : dir == QChar::DirL;
    };
    for (qsizetype i = 0; lo <= hi && i < 2 * (hi - lo) + 2 && i < 64; ++i) {
        const qsizetype p = (lo + hi) / 2 + ((i & 1) ? -(i + 1) / 2 : i / 2);
        if (p < lo || p > hi) continue;
        const qsizetype q = rtl ? p + delta : p;
        const QString pair = text.Slice(q - 1, q + 1);
        if (pair.size() == 2 && ours(pair[0]) && ours(pair[1])) return p;
    }
    return -1;
}

int LetterOrDigitNear(const EditText& text, QStringView shown, qsizetype view) {
    const qsizetype start = text.WindowStart();
    const qsizetype end = text.WindowEnd();
    const int mark = text.Mark().isNull() ? 0 : 1;
    const int step = view < end ? 1 : -1;
    const int near = AsInt(text.ToShown(std::clamp(view, start, end - 1)));
    for (int i = near; i >= mark && i < shown.size(); i += step) {
        const QChar::Direction dir = shown[i].direction();
        if (dir == QChar::DirL || dir == QChar::DirR || dir == QChar::DirAL || dir == QChar::DirEN || dir == QChar::DirAN) return i;
    }
    return near;
}

bool ViewInside(const EditText& text, bool rtl, int scroll, int shown, int natural) {
    const bool starts = text.WindowStart() == 0;
    const bool ends = text.WindowEnd() == text.Length();
    const bool left = (rtl ? ends : starts) || scroll >= 0;
    const bool right = (rtl ? starts : ends) || scroll + shown <= natural + 1;
    return left && right;
}

int ComeInSide(int side, int x, int pending, int shown) {
    if (side == 0 || x == kUnknownX || pending == kUnknownX) return side;
    if (x < pending) return -1;
    if (x - pending >= shown) return 1;
    return side;
}

JumpPaint PaintAfterJump(int at, int shown, int left, int pending, int scroll, const std::function<bool(int)>& holds) {
    JumpPaint paint{scroll, false};
    const bool known = pending != kUnknownX && left != kUnknownX;
    if (known && at + left < pending) {
        paint.scroll = at;
    } else if (known && at + left - pending >= shown) {
        paint.scroll = at - shown + 1;
    } else if (known && holds(pending - left)) {
        paint.scroll = pending - left;
    } else {
        paint.guess = true;
    }
    if (!holds(paint.scroll)) paint.guess = true;
    return paint;
}

AfterAll AfterSelectAll(bool selected, qsizetype selStart, qsizetype selEnd, qsizetype cursor, qsizetype window, qsizetype windowStart) {
    if (!selected || selStart != 0) return AfterAll::Ends;
    if (selEnd == window && cursor == window) return AfterAll::Holds;
    return cursor != 0 && windowStart > 0 ? AfterAll::FromStart : AfterAll::Ends;
}

std::pair<qsizetype, qsizetype> WordAt(const EditText& text, qsizetype at) {
    const qsizetype start = text.WordMove(std::min(at + 1, text.Length()), false);
    qsizetype end = text.WordMove(start, true);
    const QString word = text.Slice(start, end);
    while (end > at && word.at(end - start - 1).isSpace()) --end;
    return {start, end};
}

int PointerLands(const QString& held, qreal x, int found, const std::function<qreal(int)>& xOf) {
    for (QChar c : held) {
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL) return found;
    }
    int lo = 0, hi = AsInt(held.size());  // lo: the last position drawn at or left of x
    if (hi == 0 || xOf(0) >= x || xOf(hi) <= x) return found;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (xOf(mid) <= x ? lo : hi) = mid;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, held);
    graphemes.setPosition(lo);
    const qsizetype start = graphemes.isAtBoundary() ? lo : graphemes.toPreviousBoundary();
    graphemes.setPosition(start);
    const qsizetype end = graphemes.toNextBoundary();
    if (found == start || found == end) return found;
    const qreal left = xOf(AsInt(start));
    const qreal right = xOf(AsInt(end));
    return AsInt(x - left <= right - x ? start : end);
}

}  // namespace vcl::detail
