#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "EditText.h"

// What the edit box decides about the window the toolkit holds and the view over it, on plain
// values: the selection's ends that lie beyond it, where the view keeps its place as it moves,
// and where the pointer and a double click land. The widget reads the toolkit's state, asks
// here, and sets the toolkit's state as answered. Nothing here knows a widget.
namespace vcl::detail {

// A window's gap: [from, to) of the whole text, at `at` of the window.
struct WindowGap {
    qsizetype from = 0, to = 0, at = 0;
};

// A selection's end outside the window the toolkit holds, which the toolkit's own selection
// cannot reach: it then ends at the window's edge on that side. Kept before the window as a
// position, or after it as a distance from the text's end, so that neither moves while the
// window is edited. Positions in the window are counted without its direction mark.
class FarEnd {
public:
    bool Held() const noexcept { return before_ >= 0 || afterFromEnd_ >= 0; }
    bool Before() const noexcept { return before_ >= 0; }
    // Where it lies in a text of `length`, or -1 where none is held.
    qsizetype At(qsizetype length) const noexcept;
    void Clear() noexcept { before_ = afterFromEnd_ = edge_ = -1; }
    // The selection's other end at `anchor` of a text of `length` whose window is [from, to]:
    // held where it lies outside the window. Where the window has a gap, and the anchor lies
    // in it or across it from the cursor, it is held too, for the toolkit's selection then
    // leaves out the gap: it ends where the anchor shows, or at the gap that holds it.
    void Set(qsizetype anchor, qsizetype from, qsizetype to, qsizetype length, qsizetype cursor = 0, WindowGap gap = {}) noexcept;
    void SetBefore(qsizetype at) noexcept {
        before_ = at;
        edge_ = -1;
    }
    // The window's edge on its side, or its gap, in a window of `window` units.
    qsizetype Edge(qsizetype window) const noexcept { return edge_ >= 0 ? edge_ : Before() ? 0 : window; }
    // After the toolkit's input it holds while the toolkit's own selection still ends at that
    // edge (`anchor`, its other end, or none where nothing is selected): the toolkit has only
    // moved its cursor; or, nothing selected, where the input `extends` the selection and the
    // cursor came to that edge. Else it is dropped.
    void Follow(std::optional<qsizetype> anchor, qsizetype cursor, qsizetype window, bool extends) noexcept;
    // After the toolkit's Left or Right, which by the platform's rule either steps from the
    // cursor or goes to the selection's end in that direction: whether the toolkit stopped at
    // the window's edge on this side, nothing selected, so that the cursor goes here.
    bool StoppedAt(bool selected, qsizetype cursor, qsizetype window) const noexcept {
        return Held() && !selected && cursor == Edge(window);
    }

private:
    qsizetype before_ = -1;
    qsizetype afterFromEnd_ = -1;
    qsizetype edge_ = -1;  // where the toolkit's selection ends: the gap, or -1 for the window's edge
};

// Where the view keeps its place as the window moves: a position both windows hold, with the
// same text on the side the line starts from: before it in a line that runs left to right, after
// it in one that runs right to left (`rtl`); and between two characters of the line's direction,
// where the position has one place however the rest of the line is ordered. The old window was
// [oldStart, oldEnd) of a text of `oldLength`, which became `text` by an edit of [changeFrom,
// changeTo) (from > to where there was none); the new window is text's. The position found is
// the one nearest the middle of what both hold, in the text before the edit; -1 where none is
// found near.
qsizetype SteadyPlace(const EditText& text, qsizetype oldStart, qsizetype oldEnd, qsizetype oldLength, qsizetype changeFrom,
                      qsizetype changeTo, bool rtl);

// Which way a jump of the window went is read off its layout, at the first letter or digit in
// from the window's end nearest the view, which began at `view` (a blank there takes the line's
// direction): its position in what the toolkit holds, `shown`, or that end's where there is
// none. The window holds something.
int LetterOrDigitNear(const EditText& text, QStringView shown, qsizetype view);

// Whether a view scrolled `scroll` pixels into the window's layout, `natural` pixels wide,
// showing `shown` pixels of it, lies inside the window as it lies inside the whole line: past
// an end of the window that is not the line's own it would show nothing where the line goes
// on. A line that runs right to left (`rtl`) starts at the right.
bool ViewInside(const EditText& text, bool rtl, int scroll, int shown, int natural);

// A pixel position in the whole line that the view's moves have lost track of.
inline constexpr int kUnknownX = std::numeric_limits<int>::min();

// The side the next paint brings the cursor in from, after a jump of the window that left the
// view out of it on `side` (1 right, -1 left, 0 neither: no side is taken then), once the cursor
// has moved in the window the jump handed over. Where the whole line's view before the jump,
// `pending`, `shown` pixels wide, and the cursor's x in that line, `x`, are known (not
// kUnknownX), the side is the one the cursor now lies on of that view, as the line edit's paint
// finds it (a word typed over a selection can carry the cursor from its left to past its right);
// inside it, the side stays.
int ComeInSide(int side, int x, int pending, int shown);

// The toolkit's scroll that puts the cursor, drawn at `at` in the window's layout, at the edge
// of a view `width` pixels wide that `side` names: the right one where it is 1, else the left.
inline int ScrollToSide(int side, int at, int width) { return side > 0 ? at - width : at + 1; }

// Where the view goes as the toolkit is handed a new window, as far as it was tracked: where
// the old window's left end lay in the whole line (`left`), and after a jump of the window that
// no paint has followed (`jumped`), the whole line's scroll until the next paint (`pending`) and
// the edge that paint puts the cursor at (`side`: 1 right, -1 left, 0 neither). kUnknownX where
// a jump lost it.
struct ViewTrack {
    int left = 0;
    int pending = kUnknownX;
    bool jumped = false;
    int side = 0;
};

// A place in the text, `at`, and where it lies in the whole line, `x`: the width of the text on
// its left there. kUnknownX where that is not known.
struct KnownPlace {
    qsizetype at = 0;
    int x = kUnknownX;
};

// Where the window's left end lies in the whole line: the width of the text on its left there,
// before it in a line that runs left to right, after it in one that runs right to left (`rtl`).
// That width is summed from the nearer of the line's left end and `known`, a place whose text
// on the left is as it was when its x was found, to the window's edge, by `width(from, to)`, the
// width of [from, to) as the toolkit lays it out. Advances add up exactly where both ends are
// places where the toolkit lays the text out as its piece of the whole line, so the window's
// edge must be one, and `known` is taken only where it is one. kUnknownX where the window is
// not so laid out, or more than `reach` units lie between: so much text is not measured.
int WindowLeft(const EditText& text, bool rtl, const KnownPlace& known, qsizetype reach,
               const std::function<qreal(qsizetype, qsizetype)>& width);

// What was measured of the old window and of the new one, laid out, for the view to move by.
struct WindowMove {
    bool wasWindowed = false, windowed = false;  // the old and the new hold a window, not the whole
    // Whether each begins at the line's left end: a scroll there is the whole line's.
    bool wasLeft = false, isLeft = false;
    // The line ran the way it runs now both when `left` was found and in the old window: an
    // edit of the toolkit's can have turned it.
    bool sameWay = false;
    // The old window ran the way the line ran when `left` was found, though the line may run
    // the other way now: the whole line's scroll is known in pixels, which the toolkit keeps
    // as a line turns.
    bool keptWay = false;
    // The line runs the other way than the old window did: nothing there tells where the new
    // window lies by the old one.
    bool turned = false;
    bool changed = false;  // the text was changed outside the toolkit's hands
    int scroll = 0;        // the toolkit's scroll into the old window
    // A position both windows hold (see SteadyPlace), and by how much further right it is drawn
    // in the new one.
    bool anchored = false;
    int x = 0;
    // The scroll that keeps the view last painted where it was, if the new window holds that
    // view's first position and the line runs as it did then.
    std::optional<int> painted;
    // The old window's width, how many units it held, and how many of the line lay before it
    // (on its left).
    qreal heldWidth = 0;
    qsizetype units = 0, before = 0;
    // For a jump: where the cursor is drawn in the new layout, the box's width, whether the
    // view lay beyond the text's new end, and which way the cursor went (read off the layout).
    int at = 0, width = 0;
    bool beyond = false;
    std::function<bool()> rightward;
    std::function<bool(int)> holds;  // whether a scroll lies inside the new window (ViewInside)
    // Where the new window's left end lies in the whole line, measured (WindowLeft) from where
    // the old one's lay, `left`, as far as known; none where nothing is measured.
    std::function<int(int left)> measured;
};

// The toolkit's scroll into the new window, with `track` brought up to it; none where both the
// old and the new hold the whole line, whose scroll is the toolkit's own.
std::optional<int> MoveView(const WindowMove& move, ViewTrack& track);

// An edit of the toolkit's turned the line while it held a window. The whole line keeps its
// scroll in pixels (the toolkit's, `scroll`, into the window laid out as the line ran, at
// `track`.left in that line), while the window now lies at `left` in the turned line: the
// toolkit's scroll becomes the one that shows that view, or, where the window does not hold
// it, the next paint places the view from it as after a jump. Whether the view's place is
// known: not where either place is kUnknownX (the toolkit's scroll then stays).
bool TurnView(int& scroll, int left, ViewTrack& track, const std::function<bool(int)>& holds);

// Whether a paint that left the toolkit's scroll at `scroll` with the cursor drawn at `at` in
// the window's layout placed the view as the whole line's paint places it, wherever the view
// lay before: the cursor at the line's left end (the window holds it and is laid out as its
// piece of the whole line, `atLeft`), where the line
// edit scrolls to it too, unless its view lay past the text's end, where it loses its cursor.
inline bool PlacedByCursor(bool atLeft, int at, int scroll) { return atLeft && at == 0 && scroll == 0; }

// The first paint after a jump of the window. The whole line keeps its scroll until it paints,
// then scrolls to the cursor if it lies outside that view. Where the window's place in it is
// known (its left end at `left` in the whole line, and the whole line's view before the jump at
// `pending`, neither kUnknownX), the toolkit paints as the whole line would: from the cursor,
// drawn at `at` in the window's layout, at the edge of the view `shown` pixels wide it came in
// by, or from that view, where the window, grown or moved since the jump, holds it (`holds`
// says whether a scroll lies inside the window). Elsewhere it paints from `scroll`, the edge the
// jump chose, and the view's place in the whole line is then a guess; so it is where the window
// does not reach across the view (beside a run of the other direction longer than it), where
// the toolkit aligns the window's end instead.
struct JumpPaint {
    int scroll;
    bool guess;
};
JumpPaint PaintAfterJump(int at, int shown, int left, int pending, int scroll, const std::function<bool(int)>& holds);

// After a triple click's select all, the toolkit holds the window it had, all of it selected,
// until the next paint or key; what its input left then: its selection [selStart, selEnd) if
// `selected`, and its cursor, in a window of `window` units that begins at `windowStart` of
// the text. All stays selected while all the window is, the cursor at its end. A drag or a
// Shift+click from there extends from the text's start, as the toolkit extends from its
// selection's start, which is then the far end where the window begins later; anything else
// ends it.
enum class AfterAll { Holds, Ends, FromStart };
AfterAll AfterSelectAll(bool selected, qsizetype selStart, qsizetype selEnd, qsizetype cursor, qsizetype window, qsizetype windowStart);

// The word a double click at `at` selects, as the toolkit selects it, found in the whole text:
// from the start of the word that holds the character after `at`, to its end, short of the
// blanks after it that lie past `at`.
std::pair<qsizetype, qsizetype> WordAt(const EditText& text, qsizetype at);

// Where the pointer at `x` lands in `held`, whose positions the layout draws at xOf(i), from
// `found`, the toolkit's answer. That is an edge of the character under the pointer, but over
// the later part of a glyph that several code units make (an emoji with a skin tone, one after
// a joiner that joins nothing) it is the end of the text instead, wherever that is drawn; in a
// line without right-to-left characters, where positions grow with x, the nearer edge of that
// glyph is taken there.
int PointerLands(const QString& held, qreal x, int found, const std::function<qreal(int)>& xOf);

}  // namespace vcl::detail
