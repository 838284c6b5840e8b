#include "EditText.h"

#include <QChar>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <limits>
#include <utility>

namespace vcl::detail {

int FirstStrong(QStringView text, int& isolates) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (QChar::direction(c)) {
            case QChar::DirRLI:
            case QChar::DirLRI:
            case QChar::DirFSI: ++isolates; break;
            case QChar::DirPDI:
                if (isolates) --isolates;
                break;
            case QChar::DirL:
                if (!isolates) return 0;
                break;
            case QChar::DirR:
            case QChar::DirAL:
                if (!isolates) return 1;
                break;
            default: break;
        }
    }
    return -1;
}

bool TakenAsTyped(QStringView typed) {
    if (typed.isEmpty()) return false;
    return typed.at(0).isPrint() || typed.at(0).category() == QChar::Other_Format ||
           (typed.size() > 1 && typed.at(0).isHighSurrogate() && typed.at(1).isLowSurrogate());
}

QString EditText::Slice(qsizetype from, qsizetype to) const {
    const qsizetype n = Length();
    from = std::clamp<qsizetype>(from, 0, n);
    to = std::clamp<qsizetype>(to, from, n);
    const qsizetype gapFrom = GapFrom(), gapTo = GapTo(), end = WindowEnd();
    if (from >= start_ && to <= gapFrom) return window_.mid(from - start_, to - from);
    // The text in order: before the window, its first piece, the gap, its second piece, after
    // it; each with where it begins in the whole text and in the string that holds it.
    const struct {
        qsizetype from, to;
        const QString& in;
        qsizetype at;
    } parts[] = {
        {0, start_, outside_, 0},
        {start_, gapFrom, window_, 0},
        {gapFrom, gapTo, outside_, start_},
        {gapTo, end, window_, gapFrom - start_},
        {end, n, outside_, start_ + gap_},
    };
    QString out;
    out.reserve(to - from);
    for (const auto& part : parts) {
        const qsizetype a = std::max(from, part.from), b = std::min(to, part.to);
        if (a < b) out += QStringView(part.in).mid(part.at + (a - part.from), b - a);
    }
    return out;
}

qsizetype EditText::ToWhole(qsizetype shown) const noexcept {
    const qsizetype mark = mark_.isNull() ? 0 : 1;
    const qsizetype at = std::clamp<qsizetype>(shown - mark, 0, window_.size());
    return start_ + at + (gap_ && at > gapAt_ ? gap_ : 0);
}

qsizetype EditText::ToShown(qsizetype whole) const noexcept {
    const qsizetype mark = mark_.isNull() ? 0 : 1;
    qsizetype at = whole - start_;
    if (gap_ && at > gapAt_) at = std::max(gapAt_, at - gap_);
    return std::clamp<qsizetype>(at, 0, window_.size()) + mark;
}

qsizetype EditText::Snap(qsizetype at, bool forward) const {
    const qsizetype n = Length();
    if (at <= 0) return 0;
    if (at >= n) return n;
    constexpr qsizetype kContext = 64;
    const qsizetype from = std::max<qsizetype>(0, at - kContext);
    const qsizetype to = std::min(n, at + kContext);
    const QString piece = Slice(from, to);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, piece);
    finder.setPosition(static_cast<int>(at - from));
    if (finder.isAtBoundary()) return at;
    const qsizetype found = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    // The ends of the piece count as boundaries only where they are the text's own.
    if (found > 0 && from + found < to) return from + found;
    if (found == 0 && from == 0) return 0;
    if (found >= 0 && from + found == n) return n;
    // A cluster longer than the context: cut it between code points.
    if (piece.at(at - from).isLowSurrogate() && piece.at(at - from - 1).isHighSurrogate()) return forward ? at + 1 : at - 1;
    return at;
}

// FirstStrong over a range of the whole text, read a piece at a time: the first strong
// character is nearly always among the first few.
int EditText::FirstStrongIn(qsizetype from, qsizetype to, int& isolates) const {
    constexpr qsizetype kPiece = 4096;
    for (qsizetype at = from; at < to; at += kPiece) {
        if (const int found = FirstStrong(Slice(at, std::min(to, at + kPiece)), isolates); found >= 0) return found;
    }
    return -1;
}

// The search for the line's first strong character stops after 64 K characters, so that a
// text of nothing but digits or blanks costs no more than any other; past that, the window's
// own direction stands.
int EditText::Direction() const {
    constexpr qsizetype kSearched = 64 * 1024;
    int isolates = 0;
    return FirstStrongIn(0, std::min(Length(), kSearched), isolates);
}

// The toolkit gives a line the direction of its first strong character. A window gets the
// whole line's with a mark of that direction in front where its own would differ, or a window
// beginning in Arabic would run right to left inside a line that runs left to right.
QChar EditText::DirectionMark(const Placement& at) const {
    const int whole = Direction();
    int isolates = 0;
    const bool gap = at.gapFrom < at.gapTo;
    int inWindow = FirstStrongIn(at.from, gap ? at.gapFrom : at.to, isolates);
    if (inWindow < 0 && gap) inWindow = FirstStrongIn(at.gapTo, at.to, isolates);
    if (whole < 0) return QChar();
    const bool wholeRtl = whole == 1;
    if (wholeRtl == (inWindow == 1)) return QChar();
    return wholeRtl ? QChar(0x200F) : QChar(0x200E);
}

qsizetype EditText::Margin(int width) const {
    if (limits_.pixelsPerCharacter <= 0) return limits_.margin;
    return std::max<qsizetype>(limits_.margin, width / limits_.pixelsPerCharacter);
}

qsizetype EditText::Half(int width) const { return std::max(limits_.half, 2 * Margin(width)); }

bool EditText::ToolkitInserts(qsizetype selected, qsizetype inserted, bool farEnd, int width) const {
    if (windowed_) return !farEnd && inserted <= Margin(width);
    return Length() - selected + inserted <= limits_.whole;
}

namespace {

// The explicit embeddings, overrides and isolates, and the characters that end them. Counted
// a block at a time, which the compiler turns into vector instructions: 2 ms for 10 MB.
qsizetype Embeddings(QStringView text) {
    const char16_t* p = text.utf16();
    const qsizetype size = text.size();
    const auto one = [](char16_t c) {
        return static_cast<unsigned short>((char16_t(c - 0x202A) <= 4) + (char16_t(c - 0x2066) <= 3));
    };
    constexpr qsizetype kBlock = 64;
    qsizetype n = 0, i = 0;
    for (; i + kBlock <= size; i += kBlock) {
        unsigned short found = 0;
        for (qsizetype j = 0; j < kBlock; ++j) found += one(p[i + j]);
        n += found;
    }
    for (; i < size; ++i) n += one(p[i]);
    return n;
}

}  // namespace

// Where a window may start or end, in a text without explicit embeddings: between two strong
// characters (left to right, right to left or Arabic), with blanks between them, or marks after
// the first, that are not both of the other direction than the line's. The bidirectional
// algorithm resolves neutrals and numbers by the nearest strong character back and on, which
// is then in the window, and a trailing blank's level (reset to the line's) is what it has
// between them: the window's levels are the whole line's. A run of the other direction is
// reversed whole, and never reaches across a character of the line's level: with one of the
// two at that level, the window is ordered as the very piece of the whole line it is. Letters
// that join (Arabic) would change their shapes at a cut between them, so two of them are cut
// only at a blank. Returns the nearest such place within `reach` of `cut`, or -1.
qsizetype EditText::Edge(qsizetype cut, qsizetype reach, int direction) const {
    const qsizetype n = Length();
    if (direction < 0 || embeddings_ > 0) return -1;
    // The piece searched, with room on both sides for the grapheme rules to look around.
    constexpr qsizetype kContext = 64;
    const qsizetype base = std::max<qsizetype>(0, cut - reach - kContext);
    const QString piece = Slice(base, std::min(n, cut + reach + kContext));
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
    // The code point that ends just before `i` of the piece, and its length; the one at `i`.
    const auto before = [&](qsizetype i) -> std::pair<char32_t, qsizetype> {
        if (i > 1 && piece[i - 1].isLowSurrogate() && piece[i - 2].isHighSurrogate()) return {QChar::surrogateToUcs4(piece[i - 2], piece[i - 1]), 2};
        return {piece[i - 1].unicode(), 1};
    };
    const auto after = [&](qsizetype i) {
        if (i + 1 < piece.size() && piece[i].isHighSurrogate() && piece[i + 1].isLowSurrogate()) return QChar::surrogateToUcs4(piece[i], piece[i + 1]);
        return char32_t(piece[i].unicode());
    };
    const auto strong = [](QChar::Direction d) { return d == QChar::DirL || d == QChar::DirR || d == QChar::DirAL; };
    const auto ours = [&](QChar::Direction d) { return direction == 1 ? d != QChar::DirL : d == QChar::DirL; };
    const auto safe = [&](qsizetype p) {
        const qsizetype i = p - base;
        if (p <= 0 || p >= n || i <= 0 || i >= piece.size()) return false;
        if (piece[i].isLowSurrogate() && piece[i - 1].isHighSurrogate()) return false;
        const QChar::Direction next = QChar::direction(after(i));
        if (!strong(next)) return false;
        qsizetype j = i;
        while (j > 0 && piece[j - 1] == QLatin1Char(' ')) --j;
        const bool blanks = j < i;
        // A mark takes the direction of the character it follows.
        while (j > 0 && QChar::direction(before(j).first) == QChar::DirNSM) j -= before(j).second;
        if (j == 0) return false;
        const QChar::Direction last = QChar::direction(before(j).first);
        if (!strong(last) || (!ours(last) && !ours(next))) return false;
        if (!blanks && last == QChar::DirAL && next == QChar::DirAL) return false;
        graphemes.setPosition(static_cast<int>(i));
        return graphemes.isAtBoundary();
    };
    for (qsizetype d = 0; d <= reach; ++d) {
        if (safe(cut + d)) return cut + d;
        if (d > 0 && safe(cut - d)) return cut - d;
    }
    return -1;
}

bool EditText::Cuttable(qsizetype at) const { return Edge(at, 0, Direction()) == at; }

EditText::Placement EditText::Place(qsizetype cursor, qsizetype half, qsizetype margin) const {
    const qsizetype n = Length();
    if (n <= limits_.whole) return {0, n, QChar()};
    cursor = std::clamp<qsizetype>(cursor, 0, n);
    const int direction = Direction();
    const qsizetype reach = margin / 2;
    const qsizetype from = Snap(cursor - half, false);
    const qsizetype to = Snap(cursor + half, true);
    const auto edge = [&](qsizetype cut) {
        const qsizetype found = Edge(cut, reach, direction);
        return found < 0 ? cut : found;
    };
    Placement at{from > 0 ? edge(from) : 0, to < n ? edge(to) : n, QChar()};
    at = Bridge(at, cursor, half, margin, direction);
    at.mark = DirectionMark(at);
    return at;
}

namespace {

// Whether `c` is a letter of a direction: 0 left to right, 1 right to left; -1 neither.
int Strength(char32_t c) {
    if (c < 0x80) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? 0 : -1;
    const QChar::Direction d = QChar::direction(c);
    return d == QChar::DirL ? 0 : d == QChar::DirR || d == QChar::DirAL ? 1 : -1;
}

}  // namespace

// Where a run of letters of the other direction than the line's may be cut for a gap: at a
// letter of the run, after blanks that follow one (marks after it allowed). The blanks
// between take that direction from both sides, whatever lies between them, and nothing joins
// or forms a ligature across them. In a run with no blank near (one long word) it is cut
// between two letters of the run that do not join (not Arabic), at a grapheme boundary,
// `loose`: what shapes across
// the gap there lies a margin from the cursor, out of view, and moves nothing on either side.
bool EditText::RunCut(qsizetype at, int run, bool loose) const {
    const qsizetype n = Length();
    if (at <= 1 || at >= n) return false;
    constexpr qsizetype kContext = 32;
    const qsizetype base = std::max<qsizetype>(0, at - kContext);
    const QString piece = Slice(base, std::min(n, at + 2));
    qsizetype i = at - base;
    char32_t next = piece[i].unicode();
    if (piece[i].isHighSurrogate() && i + 1 < piece.size()) next = QChar::surrogateToUcs4(piece[i], piece[i + 1]);
    if (Strength(next) != run) return false;
    if (loose) {
        char32_t before = piece[i - 1].unicode();
        if (piece[i - 1].isLowSurrogate() && i > 1 && piece[i - 2].isHighSurrogate()) before = QChar::surrogateToUcs4(piece[i - 2], piece[i - 1]);
        if (Strength(before) != run || QChar::direction(before) == QChar::DirAL || QChar::direction(next) == QChar::DirAL) return false;
        // Not inside what a person reads as one character: a pair, a Hangul syllable of
        // jamo, a letter and its spacing vowel sign.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
        graphemes.setPosition(static_cast<int>(i));
        return graphemes.isAtBoundary();
    }
    if (piece[i - 1] != QLatin1Char(' ')) return false;
    while (i > 0 && piece[i - 1] == QLatin1Char(' ')) --i;
    while (i > 0) {
        char32_t c = piece[i - 1].unicode();
        qsizetype size = 1;
        if (piece[i - 1].isLowSurrogate() && i > 1 && piece[i - 2].isHighSurrogate()) {
            c = QChar::surrogateToUcs4(piece[i - 2], piece[i - 1]);
            size = 2;
        }
        if (QChar::direction(c) != QChar::DirNSM) return Strength(c) == run;
        i -= size;
    }
    return false;
}

// The nearest such cut within `reach` of `at`, or -1.
qsizetype EditText::RunCutNear(qsizetype at, qsizetype reach, int run) const {
    for (const bool loose : {false, true}) {
        for (qsizetype d = 0; d <= reach; ++d) {
            if (RunCut(at + d, run, loose)) return at + d;
            if (d > 0 && RunCut(at - d, run, loose)) return at - d;
        }
    }
    return -1;
}

// Where the run of text without a letter of `direction` that holds `from` ends, going forward
// (the position of the first such letter, or the text's end) or back (just past the last one
// before it, or 0), or at `limit` if that comes first. The run can be the whole text: it is
// read where it is kept, a code unit at a time, and most are told apart from such a letter
// without a lookup.
qsizetype EditText::RunEnd(qsizetype from, int direction, bool forward, qsizetype limit) const {
    const qsizetype n = Length();
    if (limit < 0) limit = forward ? n : 0;
    limit = forward ? std::clamp(limit, from, n) : std::clamp<qsizetype>(limit, 0, from);
    const qsizetype gapFrom = GapFrom(), gapTo = GapTo(), end = WindowEnd();
    // Each part of the text in order, with where it begins in the whole and where it is kept.
    const struct {
        qsizetype from, to;
        const char16_t* at;
    } parts[] = {
        {0, start_, reinterpret_cast<const char16_t*>(outside_.utf16())},
        {start_, gapFrom, reinterpret_cast<const char16_t*>(window_.utf16())},
        {gapFrom, gapTo, reinterpret_cast<const char16_t*>(outside_.utf16()) + start_},
        {gapTo, end, reinterpret_cast<const char16_t*>(window_.utf16()) + (gapFrom - start_)},
        {end, n, reinterpret_cast<const char16_t*>(outside_.utf16()) + start_ + gap_},
    };
    // Whether the code unit at `i` of a part `size` long, read with its pair where it is one, is
    // such a letter: right-to-left letters lie from U+0590 on, and the Hebrew and Arabic blocks
    // hold no left-to-right one.
    const auto ours = [direction](const char16_t* p, qsizetype i, qsizetype size) {
        const char16_t c = p[i];
        if (direction == 1 ? c < 0x0590 : (c < 0x41 || (c >= 0x0590 && c < 0x0900))) return false;
        char32_t u = c;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(p[i + 1])) u = QChar::surrogateToUcs4(c, p[i + 1]);
        if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(p[i - 1])) u = QChar::surrogateToUcs4(p[i - 1], c);
        return Strength(u) == direction;
    };
    if (forward) {
        for (const auto& part : parts) {
            for (qsizetype i = std::max(from, part.from); i < std::min(part.to, limit); ++i) {
                if (ours(part.at, i - part.from, part.to - part.from)) return i;
            }
        }
        return limit;
    }
    for (auto it = std::rbegin(parts); it != std::rend(parts); ++it) {
        for (qsizetype i = std::min(from, it->to); i > std::max(it->from, limit); --i) {
            if (ours(it->at, i - 1 - it->from, it->to - it->from)) return i;
        }
    }
    return limit;
}

// The gap for a window whose edge falls inside a run of the other direction than the line's,
// which goes on past the window's reach, where the window also holds text of the line's own
// direction: the whole line draws that run's far end beside it. The window then reaches on to
// the run's far end, and as far again past it, as it reaches from the cursor, and leaves out
// the run's inner part; where no cut of the run lies near, it stays as it was.
EditText::Placement EditText::Bridge(Placement at, qsizetype cursor, qsizetype half, qsizetype margin, int direction) const {
    const qsizetype n = Length();
    if (direction < 0 || embeddings_ > 0) return at;
    const int run = 1 - direction;
    const qsizetype reach = margin / 2;
    const qsizetype far = std::max<qsizetype>(margin, half / 2);  // how much of the far end is held
    const auto inRun = [&](qsizetype edge) { return edge > 0 && edge < n && !Cuttable(edge); };
    if (inRun(at.to)) {
        // (Where the run holds the whole window it goes back no further than that.)
        const qsizetype start = RunEnd(at.to, direction, false, at.from);
        if (start <= at.from) return at;
        const qsizetype end = RunEnd(at.to, direction, true);
        const qsizetype a = RunCutNear(at.to, reach, run);
        const qsizetype b = RunCutNear(end - far, reach, run);
        if (a < 0 || b < 0 || b - a < margin || a - cursor < margin) return at;
        const qsizetype to = Snap(end + far, true);
        const qsizetype found = to < n ? Edge(to, reach, direction) : n;
        return {at.from, found < 0 ? to : found, QChar(), a, b};
    }
    if (inRun(at.from)) {
        const qsizetype end = RunEnd(at.from, direction, true, at.to);
        if (end >= at.to) return at;
        const qsizetype start = RunEnd(at.from, direction, false);
        const qsizetype a = RunCutNear(start + far, reach, run);
        const qsizetype b = RunCutNear(at.from, reach, run);
        if (a < 0 || b < 0 || b - a < margin || cursor - b < margin) return at;
        const qsizetype from = Snap(start - far, false);
        const qsizetype found = from > 0 ? Edge(from, reach, direction) : 0;
        return {found < 0 ? from : found, at.to, QChar(), a, b};
    }
    return at;
}

bool EditText::NeedsMove(qsizetype cursor, qsizetype half, qsizetype margin) const {
    const qsizetype n = Length();
    if (windowed_ != (n > limits_.whole)) return true;
    if (!windowed_) return false;
    const bool nearStart = start_ > 0 && cursor - start_ < margin;
    const bool nearEnd = WindowEnd() < n && WindowEnd() - cursor < margin;
    const bool nearGap = gap_ && cursor > GapFrom() - margin && cursor < GapTo() + margin;
    // Each piece may grow as far as a window without a gap.
    const bool overgrown = std::max(gap_ ? gapAt_ : window_.size(), window_.size() - (gap_ ? gapAt_ : 0)) > 2 * (half + margin);
    return nearStart || nearEnd || nearGap || overgrown;
}

bool EditText::MarkStale() const {
    return windowed_ && DirectionMark({start_, WindowEnd(), QChar(), GapFrom(), GapTo()}) != mark_;
}

bool EditText::Ordered() const {
    if (!windowed_) return true;
    const auto edge = [&](qsizetype at) { return at <= 0 || at >= Length() || Cuttable(at); };
    if (gap_) {
        // The run's letters at both cuts, whichever way the line now runs.
        const QString at = Slice(GapFrom(), GapFrom() + 2);
        const int run = Strength(at.size() > 1 && at[0].isHighSurrogate() ? QChar::surrogateToUcs4(at[0], at[1]) : char32_t(at[0].unicode()));
        const auto cut = [&](qsizetype x) { return RunCut(x, run, false) || RunCut(x, run, true); };
        if (run < 0 || !cut(GapFrom()) || !cut(GapTo())) return false;
    }
    return edge(start_) && edge(WindowEnd());
}

void EditText::Gather() {
    if (window_.isEmpty() && start_ == 0) return;
    // Exactly what is needed: growing by the toolkit's rule could double a text of megabytes.
    const qsizetype need = outside_.size() + window_.size();
    if (outside_.capacity() < need) outside_.reserve(need);
    // Each piece goes back beside the gap, which stays where it is kept.
    const qsizetype first = gap_ ? gapAt_ : window_.size();
    if (gap_) outside_.insert(start_ + gap_, QStringView(window_).mid(first));
    outside_.insert(start_, QStringView(window_).left(first));
    window_.clear();
    start_ = 0;
    gapAt_ = gap_ = 0;
}

void EditText::MoveTo(const Placement& at) {
    const qsizetype n = Length();
    const qsizetype s = start_;
    const qsizetype e = WindowEnd();
    const qsizetype from = std::clamp<qsizetype>(at.from, 0, n);
    const qsizetype to = std::clamp<qsizetype>(at.to, from, n);
    const qsizetype gapFrom = std::clamp<qsizetype>(at.gapFrom, from, to);
    const qsizetype gapTo = std::clamp<qsizetype>(at.gapTo, gapFrom, to);
    windowed_ = n > limits_.whole;
    mark_ = windowed_ ? at.mark : QChar();
    const bool gap = windowed_ && gapFrom < gapTo;
    if (from == s && to == e && (gap ? gapFrom == GapFrom() && gapTo == GapTo() : !gap_)) return;
    const bool right = from >= s && to >= e && from <= e;
    const bool left = from <= s && to <= e && to >= s;
    if (!window_.isEmpty() && !gap && !gap_ && (right || left)) {
        // Only the text between the old window and the new moves, next to the window.
        QString window = Slice(from, to);
        const qsizetype growth = right ? (from - s) - (to - e) : (e - to) - (s - from);
        if (outside_.capacity() < outside_.size() + growth) outside_.reserve(outside_.size() + growth + (to - from));
        if (right) {
            outside_.replace(s, to - e, window_.constData(), from - s);  // what left the window goes before it
        } else {
            outside_.replace(from, s - from, window_.constData() + (to - s), e - to);  // ... or after it
        }
        window_ = std::move(window);
        start_ = from;
        return;
    }
    if (gap && gap_ && SlidePieces(from, gapFrom, gapTo, to)) return;
    Gather();
    if (gap) {
        // The two pieces come out of the text; what lies between them stays, as the gap.
        window_.reserve(gapFrom - from + to - gapTo);
        window_.append(QStringView(outside_).mid(from, gapFrom - from));
        window_.append(QStringView(outside_).mid(gapTo, to - gapTo));
        outside_.remove(gapTo, to - gapTo);
        outside_.remove(from, gapFrom - from);
        gapAt_ = gapFrom - from;
        gap_ = gapTo - gapFrom;
        start_ = from;
        return;
    }
    window_ = outside_.mid(from, to - from);
    outside_.remove(from, to - from);
    if (!windowed_) outside_.squeeze();  // what was a long text's room goes
    start_ = from;
}

// One piece of the window, [s, e) of the whole text, kept at `w` of the window and at `o` of
// the text outside it (where what lies before it ends and what lies after it begins), moved to
// [f, t), which overlaps it: only the text between the two moves, as for a window without a gap.
void EditText::SlidePiece(qsizetype w, qsizetype o, qsizetype s, qsizetype e, qsizetype f, qsizetype t) {
    if (f == s && t == e) return;
    const QString piece = Slice(f, t);
    const bool right = f >= s && t >= e;
    const qsizetype growth = right ? (f - s) - (t - e) : (e - t) - (s - f);
    if (outside_.capacity() < outside_.size() + growth) outside_.reserve(outside_.size() + growth + (t - f));
    if (right) {
        outside_.replace(o, t - e, window_.constData() + w, f - s);  // what left the piece goes before it
    } else {
        outside_.replace(o - (s - f), s - f, window_.constData() + w + (t - s), e - t);  // ... or after it
    }
    window_.replace(w, e - s, piece);
}

// Moves a window with a gap to the pieces [f1, t1) and [f2, t2), where each overlaps the one it
// replaces and the gap stays between them: the gap, which can be most of the text, stays where
// it is kept. Whether it could.
bool EditText::SlidePieces(qsizetype f1, qsizetype t1, qsizetype f2, qsizetype t2) {
    const qsizetype s = start_, e = GapFrom(), b = GapTo(), end = WindowEnd();
    const auto overlaps = [](qsizetype s, qsizetype e, qsizetype f, qsizetype t) {
        return (f >= s && t >= e && f <= e) || (f <= s && t <= e && t >= s);
    };
    if (!overlaps(s, e, f1, t1) || t1 >= b || !overlaps(b, end, f2, t2) || f2 <= t1 || f1 >= t1 || f2 >= t2) return false;
    SlidePiece(0, start_, s, e, f1, t1);
    start_ = f1;
    gapAt_ = t1 - f1;
    gap_ = b - t1;
    SlidePiece(gapAt_, start_ + gap_, b, end, f2, t2);
    gap_ = f2 - t1;
    return true;
}

// The position a word away, found as the toolkit finds it, in as much of the text around
// `from` as it takes for the answer not to depend on where the piece was cut.
qsizetype EditText::WordMove(qsizetype from, bool forward) const {
    const qsizetype n = Length();
    constexpr qsizetype kContext = 8;  // the word rules look this far past a boundary, and less
    for (qsizetype reach = 256;; reach *= 4) {
        const qsizetype a = std::max<qsizetype>(0, from - reach);
        const qsizetype b = std::min(n, from + reach);
        QString piece = Slice(a, b);
        // As the toolkit lays it out: control characters shown as spaces.
        for (QChar& c : piece) {
            if ((c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = QChar(0x20);
        }
        QTextLayout layout(piece);
        const int at = AsInt(from - a);
        const qsizetype found = a + (forward ? layout.nextCursorPosition(at, QTextLayout::SkipWords)
                                             : layout.previousCursorPosition(at, QTextLayout::SkipWords));
        const bool clearOfStart = a == 0 || found - a >= kContext;
        const bool clearOfEnd = b == n || b - found >= kContext;
        if ((clearOfStart && clearOfEnd) || (a == 0 && b == n)) return found;
    }
}

EditText::KeyEffect EditText::Key(TextKey key, qsizetype cursor, qsizetype anchor) const {
    using Then = KeyEffect::Then;
    const qsizetype n = Length();
    // By the line's direction: in a right-to-left line the next word lies to the left.
    const auto rightToLeft = [this] { return Direction() == 1; };
    switch (key) {
        case TextKey::LineStart: return {0, 0, Then::Nothing};
        case TextKey::LineEnd: return {n, n, Then::Nothing};
        case TextKey::SelectToLineStart: return {anchor, 0, Then::Nothing};
        case TextKey::SelectToLineEnd: return {anchor, n, Then::Nothing};
        case TextKey::CutToLineEnd: return {cursor, n, Then::Cut};
        case TextKey::CutLine: return {0, n, Then::Cut};
        case TextKey::NextWord:
        case TextKey::PreviousWord: {
            const qsizetype to = WordMove(cursor, (key == TextKey::NextWord) != rightToLeft());
            return {to, to, Then::Nothing};
        }
        case TextKey::SelectNextWord:
        case TextKey::SelectPreviousWord:
            return {anchor, WordMove(cursor, (key == TextKey::SelectNextWord) != rightToLeft()), Then::Nothing};
        // As the toolkit does: the cursor goes a word, extending the selection, and what is then
        // selected goes, if anything is; by the bare key with Ctrl and more, and by Ctrl+Delete,
        // the character after the cursor goes where nothing is.
        case TextKey::DeleteWordBack: return {anchor, WordMove(cursor, false), Then::Delete};
        case TextKey::DeleteWordBackBare: return {anchor, WordMove(cursor, false), Then::DeleteOrNext};
        case TextKey::DeleteWordOn: return {anchor, WordMove(cursor, true), Then::DeleteOrNext};
    }
    return {anchor, cursor, Then::Nothing};
}

void EditText::SetText(QString text) {
    embeddings_ = Embeddings(text);
    outside_.clear();
    outside_.squeeze();
    window_ = std::move(text);
    start_ = 0;
    gapAt_ = gap_ = 0;
    mark_ = QChar();
    windowed_ = false;
}

void EditText::EditWindow(qsizetype at, qsizetype removed, QStringView inserted) {
    embeddings_ += Embeddings(inserted) - Embeddings(QStringView(window_).mid(at, removed));
    window_.replace(at, removed, inserted.data(), inserted.size());
    if (gap_ && at + removed <= gapAt_) gapAt_ += inserted.size() - removed;
}

EditText::Found EditText::FindEdit(QStringView held, qsizetype cursorBefore, qsizetype anchorBefore, qsizetype cursorAfter,
                                   bool word) const {
    const QString shown = Shown();
    // The edit is at the cursor: where the same character repeats, the common part ends there.
    // A selection replaced goes from its start, also where what replaces it begins the same;
    // a word deleted, from where the toolkit took the cursor.
    const qsizetype first = word ? std::max(cursorBefore, anchorBefore) : std::min(cursorBefore, anchorBefore);
    const qsizetype cap = std::min<qsizetype>({first, cursorAfter, held.size(), shown.size()});
    qsizetype p = 0;
    while (p < cap && held[p] == shown[p]) ++p;
    // ... and the part after it begins past the cursor, and past what was selected.
    qsizetype q = 0;
    // (A word deleted from a selection lies inside it, where the toolkit took the cursor.)
    const qsizetype past = word ? 0 : std::max(cursorBefore, anchorBefore);
    const qsizetype most = std::min({held.size() - p, shown.size() - p, held.size() - cursorAfter, shown.size() - past});
    while (q < most && held[held.size() - 1 - q] == shown[shown.size() - 1 - q]) ++q;
    return {ToWhole(p), ToWhole(shown.size() - q), held.mid(p, held.size() - q - p).toString()};
}

void EditText::Replace(qsizetype from, qsizetype to, QStringView with) {
    const qsizetype n = Length();
    from = std::clamp<qsizetype>(from, 0, n);
    to = std::clamp<qsizetype>(to, from, n);
    const bool inPiece = (from >= start_ && to <= GapFrom()) || (gap_ && from >= GapTo() && to <= WindowEnd());
    if (inPiece && window_.size() + with.size() - (to - from) <= 4 * limits_.whole) {
        // (At the gap, an edit of the second piece goes after it.)
        const qsizetype mark = mark_.isNull() ? 0 : 1, gapAt = gapAt_;
        const bool second = gap_ && from >= GapTo();
        EditWindow(ToShown(from) - mark, to - from, with);
        if (second) gapAt_ = gapAt;
        return;
    }
    Gather();
    embeddings_ += Embeddings(with) - Embeddings(QStringView(outside_).mid(from, to - from));
    const qsizetype need = outside_.size() + with.size() - (to - from);
    if (outside_.capacity() < need) outside_.reserve(need);
    outside_.replace(from, to - from, with.data(), with.size());
    // The whole text in the window until the next move places it.
    window_ = std::exchange(outside_, QString());
    start_ = 0;
}

EditHistory::State EditHistory::State::Of(qsizetype cursor, qsizetype anchor) {
    if (cursor == anchor) return {cursor, 0, 0};
    return {cursor, std::min(cursor, anchor), std::max(cursor, anchor)};
}

// Redone, a command that keeps no selection leaves its start at -1, and its end at -1, or at 1
// where it is the first part of a selection's removal split at the cursor.
qsizetype EditHistory::State::Anchor() const {
    if (selEnd <= selStart || selStart < 0) return cursor;
    return cursor == selStart ? selEnd : selStart;
}

void EditHistory::Clear() {
    history_.clear();
    history_.shrink_to_fit();
    undone_ = 0;
    separate_ = false;
}

void EditHistory::Add(const State& at, Command command) {
    history_.resize(undone_, Command{Op::Separator, 0, {}, 0, 0});
    if (separate_ && undone_ && history_.back().op != Op::Separator) {
        // The toolkit has already moved its cursor past the first character it inserts.
        const qsizetype cursor = command.op == Op::Insert ? command.pos + 1 : at.cursor;
        history_.push_back({Op::Separator, cursor, {}, at.selStart, at.selEnd});
    }
    separate_ = false;
    Command* last = history_.empty() ? nullptr : &history_.back();
    if (last && last->op == command.op) {
        // A run of the same command, as the toolkit would have recorded it a character at a time.
        switch (command.op) {
            case Op::Insert:
                if (last->pos + last->run.size() == command.pos) {
                    last->run += command.run;
                    return;
                }
                break;
            case Op::Remove:
                if (command.pos + command.run.size() == last->pos) {
                    last->run.prepend(command.run);
                    last->pos = command.pos;
                    return;
                }
                break;
            case Op::Delete:
                if (command.pos == last->pos) {
                    last->run += command.run;
                    return;
                }
                break;
            default: break;
        }
    }
    history_.push_back(std::move(command));
    undone_ = history_.size();
}

void EditHistory::Insert(const State& at, qsizetype pos, const QString& text) {
    if (!text.isEmpty()) Add(at, {Op::Insert, pos, text, -1, -1});
}

void EditHistory::Backspace(const State& at, qsizetype pos, QStringView removed) {
    if (!removed.isEmpty()) Add(at, {Op::Remove, pos, removed.toString(), -1, -1});
}

void EditHistory::Delete(const State& at, qsizetype pos, QStringView removed) {
    if (!removed.isEmpty()) Add(at, {Op::Delete, pos, removed.toString(), -1, -1});
}

void EditHistory::RemoveSelection(const State& at, QStringView removed) {
    if (removed.isEmpty()) return;
    Separate();
    Add(at, {Op::SetSelection, at.cursor, {}, at.selStart, at.selEnd});
    if (at.selStart <= at.cursor && at.cursor < at.selEnd) {
        // The toolkit splits the removal at the cursor, so that undo puts the cursor back.
        const qsizetype first = at.cursor - at.selStart + 1;
        Add(at, {Op::DeleteSelection, at.selStart, removed.left(first).toString(), -1, 1});
        if (first < removed.size()) Add(at, {Op::DeleteSelection, at.selStart, removed.mid(first).toString(), -1, -1});
    } else {
        Add(at, {Op::RemoveSelection, at.selStart, removed.toString(), -1, -1});
    }
}

void EditHistory::Record(const State& at, qsizetype anchor, Input input, qsizetype from, QStringView removed,
                         const QString& inserted) {
    const qsizetype to = from + removed.size();
    const bool selected = at.selEnd > at.selStart;
    if (!removed.isEmpty()) {
        if (input == Input::WordToAnchor) {
            // The cursor went to the anchor first, which ends a group where it moved.
            if (at.cursor != from) Separate();
            Delete({from, 0, 0}, from, removed);
        } else if (selected && from == at.selStart && to == at.selEnd && input != Input::Word) {
            RemoveSelection(at, removed);
        } else if (!selected && input == Input::Backspace && to == at.cursor) {
            Backspace(at, from, removed);
        } else if (!selected && input == Input::Delete && from == at.cursor) {
            Delete(at, from, removed);
        } else {
            // A word deleted: the toolkit first took the cursor to the far end of it.
            const qsizetype far = selected ? anchor : at.cursor;
            RemoveSelection({from == far ? to : from, from, to}, removed);
        }
    }
    Insert(removed.isEmpty() ? at : State{from, 0, 0}, from, inserted);
}

bool EditHistory::RecordSame(const EditText& text, qsizetype cursor, qsizetype anchor, const QString& typed) {
    const qsizetype from = std::min(cursor, anchor);
    if (typed.isEmpty() || cursor == anchor || text.Slice(from, std::max(cursor, anchor)) != typed) return false;
    RemoveSelection({cursor, from, std::max(cursor, anchor)}, typed);
    Insert({from, 0, 0}, from, typed);
    return true;
}

void EditHistory::RecordReplace(qsizetype cursor, qsizetype from, QStringView removed, const QString& with) {
    const qsizetype to = from + removed.size();
    if (to > from) RemoveSelection({cursor >= from && cursor <= to ? cursor : to, from, to}, removed);
    Insert({from, 0, 0}, from, with);
}

std::vector<EditHistory::Edit> EditHistory::Undo(State& after) {
    std::vector<Edit> edits;
    after.selStart = after.selEnd = 0;
    while (undone_ > 0) {
        const Command& cmd = history_[--undone_];
        const qsizetype n = cmd.run.size();
        switch (cmd.op) {
            case Op::Insert:
                edits.push_back({cmd.pos, cmd.pos + n, {}});
                after.cursor = cmd.pos;
                break;
            case Op::SetSelection:
                after = {cmd.pos, cmd.selStart, cmd.selEnd};
                break;
            case Op::Remove:
            case Op::RemoveSelection:
                edits.push_back({cmd.pos, cmd.pos, cmd.run});
                after.cursor = cmd.pos + n;
                break;
            case Op::Delete:
                edits.push_back({cmd.pos, cmd.pos, cmd.run});
                after.cursor = cmd.pos;
                break;
            case Op::DeleteSelection:
                edits.push_back({cmd.pos, cmd.pos, cmd.run});
                after.cursor = cmd.pos + n - 1;
                break;
            case Op::Separator: continue;
        }
        // A group ends where the kind of edit changes.
        if (undone_ > 0) {
            const Op next = history_[undone_ - 1].op;
            if (next != cmd.op && next < Op::RemoveSelection && (cmd.op < Op::RemoveSelection || next == Op::Separator)) break;
        }
    }
    return edits;
}

std::vector<EditHistory::Edit> EditHistory::Redo(State& after) {
    std::vector<Edit> edits;
    after.selStart = after.selEnd = 0;
    while (undone_ < history_.size()) {
        const Command& cmd = history_[undone_++];
        const qsizetype n = cmd.run.size();
        switch (cmd.op) {
            case Op::Insert:
                edits.push_back({cmd.pos, cmd.pos, cmd.run});
                after.cursor = cmd.pos + n;
                break;
            case Op::SetSelection:
            case Op::Separator: after = {cmd.pos, cmd.selStart, cmd.selEnd}; break;
            case Op::Remove:
            case Op::Delete:
            case Op::RemoveSelection:
            case Op::DeleteSelection:
                edits.push_back({cmd.pos, cmd.pos + n, {}});
                after = {cmd.pos, cmd.selStart, cmd.selEnd};
                break;
        }
        if (undone_ < history_.size()) {
            const Op next = history_[undone_].op;
            if (next != cmd.op && cmd.op < Op::RemoveSelection && next != Op::Separator &&
                (next < Op::RemoveSelection || cmd.op == Op::Separator)) {
                break;
            }
        }
    }
    return edits;
}

std::size_t EditHistory::Held() const {
    std::size_t n = 0;
    for (const Command& c : history_) n += static_cast<std::size_t>(c.run.size());
    return n;
}

}  // namespace vcl::detail
