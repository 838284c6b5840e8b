#include "EditView.h"

#include <QChar>
#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <limits>

namespace vcl::detail {

qsizetype FarEnd::At(qsizetype length) const noexcept {
    if (before_ >= 0) return before_;
    if (afterFromEnd_ >= 0) return length - afterFromEnd_;
    return -1;
}

void FarEnd::Set(qsizetype anchor, qsizetype from, qsizetype to, qsizetype length, qsizetype cursor, WindowGap gap) noexcept {
    Clear();
    if (anchor < from) before_ = anchor;
    if (anchor > to) afterFromEnd_ = length - anchor;
    if (gap.from >= gap.to || Held()) return;
    const bool across = anchor < cursor ? anchor < gap.to && cursor > gap.from : anchor > gap.from && cursor < gap.to;
    if (!across) return;
    if (anchor < cursor) {
        before_ = anchor;
    } else {
        afterFromEnd_ = length - anchor;
    }
    // The toolkit's selection still ends where the anchor shows, or at the gap that holds it.
    edge_ = anchor <= gap.from ? anchor - from : gap.at + std::max<qsizetype>(0, anchor - gap.to);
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

std::optional<int> MoveView(const WindowMove& m, ViewTrack& track) {
    // The old window's left end in the whole line, where it is known for the way the old
    // window ran.
    const int left = m.wasLeft ? 0 : m.sameWay || m.keptWay ? track.left : kUnknownX;
    // The whole line's scroll, as far as known: where the view lies in it, or, after a
    // jump that no paint has followed, where it lay before.
    const int whole = track.jumped ? track.pending : left == kUnknownX ? kUnknownX : m.scroll + left;
    // ... and the new window's left end in it, found by the anchor, or else measured.
    // (A line that turned is measured from its left end alone.)
    const int sameLeft = m.turned ? kUnknownX : left;
    int newLeft = m.isLeft ? 0 : m.anchored && sameLeft != kUnknownX ? sameLeft - m.x : kUnknownX;
    if (newLeft == kUnknownX && m.measured) newLeft = m.measured(sameLeft);
    track.left = newLeft;
    if (!m.wasWindowed && !m.windowed) {
        // The toolkit's own line, before and after: its scroll is its own.
        return std::nullopt;
    }
    if (whole != kUnknownX && newLeft != kUnknownX && m.holds(whole - newLeft)) {
        // The whole line's view, in the window.
        track.jumped = false;
        return whole - newLeft;
    }
    // The anchor keeps the view on the same text; across a turn of the line it is a guess,
    // which the jump below does without where the whole line's view is known.
    const bool known = whole != kUnknownX && newLeft != kUnknownX;
    if (m.anchored && !track.jumped && (m.sameWay || !known) && m.holds(m.scroll + m.x)) return m.scroll + m.x;
    if (m.painted && !(known && m.changed) && m.holds(*m.painted)) {
        // The view the toolkit last painted is in the window: it stays until the next paint,
        // which scrolls it to the cursor as the toolkit's line would be. (Where the line has
        // turned since, the toolkit keeps its scroll, not the positions it showed; where the
        // text changed and the whole line's view is known out of the window, the jump below
        // places the view from it.)
        if (newLeft == kUnknownX && left != kUnknownX && !m.changed && !track.jumped) track.left = left + m.scroll - *m.painted;
        track.jumped = false;
        return *m.painted;
    }
    if (m.wasWindowed && !m.windowed && !track.jumped) {
        // The whole line again, where the old window's place in it was lost: the text
        // before it (on the left in a line that ran right to left, after it) is taken as
        // wide a unit as the window's, and the toolkit's next paint scrolls from there as
        // the line edit's does.
        return m.scroll + qRound(m.heldWidth * qreal(m.before) / qreal(std::max<qsizetype>(1, m.units)));
    }
    // A jump: the toolkit's next paint puts the cursor at the edge of the view it came
    // in by; until then the view is out of this window.
    // A view left beyond the text's new end aligns the end with the right edge.
    const bool rightward = m.rightward();
    track.side = m.beyond ? 0 : rightward ? 1 : -1;
    track.pending = whole;
    track.jumped = true;
    return m.beyond ? std::numeric_limits<int>::max() / 4 : ScrollToSide(track.side, m.at, m.width);
}

int WindowLeft(const EditText& text, bool rtl, const KnownPlace& known, qsizetype reach,
               const std::function<qreal(qsizetype, qsizetype)>& width) {
    if (!text.Windowed()) return 0;
    if (!text.Ordered()) return kUnknownX;
    const qsizetype n = text.Length();
    const qsizetype edge = rtl ? text.WindowEnd() : text.WindowStart();
    qsizetype from = rtl ? n : 0;
    qreal x = 0;
    const bool place = known.at <= 0 || known.at >= n || text.Cuttable(known.at);
    if (known.x != kUnknownX && place && std::abs(known.at - edge) < std::abs(from - edge)) {
        from = known.at;
        x = known.x;
    }
    if (std::abs(from - edge) > reach) return kUnknownX;
    if (from != edge) {
        const qreal between = width(std::min(from, edge), std::max(from, edge));
        // The text between lies on the window's left where the window lies beyond it from the
        // line's left end.
        x += (rtl ? edge < from : edge > from) ? between : -between;
    }
    return qRound(x);
}

bool TurnView(int& scroll, int left, ViewTrack& track, const std::function<bool(int)>& holds) {
    const int whole = track.jumped ? track.pending : track.left == kUnknownX ? kUnknownX : scroll + track.left;
    track.left = left;
    if (whole == kUnknownX || left == kUnknownX) return false;
    if (holds(whole - left)) {
        scroll = whole - left;
        track.jumped = false;
    } else {
        track.pending = whole;
        track.jumped = true;
        track.side = 0;
    }
    return true;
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
