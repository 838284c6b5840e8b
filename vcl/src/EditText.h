#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>
#include <limits>
#include <vector>

namespace vcl::detail {

// The toolkit takes positions as int; a window or a text it holds whole always fits.
inline int AsInt(qsizetype n) { return static_cast<int>(std::clamp<qsizetype>(n, 0, std::numeric_limits<int>::max())); }

// The direction of the first strong character outside isolates, as the toolkit finds a
// paragraph's: 1 right to left, 0 left to right, -1 none; `isolates` carries over pieces.
int FirstStrong(QStringView text, int& isolates);

// What the toolkit's line edit takes as typed: a printable character, a format character (a
// joiner), or a character beyond the basic plane (an emoji), as a pair.
bool TakenAsTyped(QStringView typed);

// The keys that act on the whole text by line and by word.
enum class TextKey {
    LineStart, LineEnd, SelectToLineStart, SelectToLineEnd, CutToLineEnd, CutLine,
    NextWord, PreviousWord, SelectNextWord, SelectPreviousWord,
    DeleteWordBack, DeleteWordBackBare, DeleteWordOn,  // Bare: Backspace with Ctrl and more
};

// The text of an edit box of any length, and the window of it that the toolkit is handed.
// Up to Limits::whole code units the window is the whole text. Beyond that, the window covers
// some Limits::half units each side of the cursor, cut at grapheme boundaries, with a direction
// mark in front where the window alone would run the other way than the whole line; the rest
// of the text is kept here, the part before the window and the part after it back to back, so
// that an edit in the window moves nothing else. Positions are in UTF-16 code units, as the
// toolkit counts them. Nothing here knows a widget.
class EditText {
public:
    struct Limits {
        // The toolkit lays out all it holds on every edit, selection change and paint, at up
        // to 6 µs a character for mixed scripts and emoji: a window of some 500 characters
        // keeps a key and its paint within a frame, and the cursor's blink near 1 % of a core.
        qsizetype whole = 4096;  // longest text the toolkit is given whole
        qsizetype half = 256;    // the window reaches this far each side of the cursor
        qsizetype margin = 128;  // closer than this to a window edge, the window moves
        // A wide box shows more: the margin is at least a character for so many pixels.
        int pixelsPerCharacter = 3;
    };

    // Where a window goes: [from, to) of the whole text, and the mark in front of it; but for
    // [gapFrom, gapTo), where that is not empty: the inner part of a run of the other direction
    // than the line's, longer than the window can hold, which the toolkit is not handed.
    struct Placement {
        qsizetype from = 0, to = 0;
        QChar mark;
        qsizetype gapFrom = 0, gapTo = 0;
    };

    qsizetype Length() const noexcept { return outside_.size() + window_.size(); }
    QString Slice(qsizetype from, qsizetype to) const;
    QString Text() const { return Slice(0, Length()); }
    bool Windowed() const noexcept { return windowed_; }
    qsizetype WindowStart() const noexcept { return start_; }
    qsizetype WindowEnd() const noexcept { return start_ + window_.size() + gap_; }
    // The part of [WindowStart(), WindowEnd()) the toolkit is not handed; empty (both at the
    // window's end) where there is none.
    qsizetype GapFrom() const noexcept { return start_ + (gap_ ? gapAt_ : window_.size()); }
    qsizetype GapTo() const noexcept { return GapFrom() + gap_; }
    bool Gapped() const noexcept { return gap_ > 0; }
    QChar Mark() const noexcept { return mark_; }
    // What the toolkit holds: the mark, if any, then the window.
    QString Shown() const { return mark_.isNull() ? window_ : mark_ + window_; }
    // A position in what the toolkit holds, in the whole text, and back; one in the gap is
    // shown where the gap is, which in the whole text is the gap's start.
    qsizetype ToWhole(qsizetype shown) const noexcept;
    qsizetype ToShown(qsizetype whole) const noexcept;

    // A grapheme boundary at or next to the position, so that a window never splits what a
    // person reads as one character.
    qsizetype Snap(qsizetype at, bool forward) const;
    // The direction of the whole line: 1 right to left, 0 left to right, -1 none found.
    int Direction() const;
    // The position a word away from `from`, as the toolkit's line edit finds it.
    qsizetype WordMove(qsizetype from, bool forward) const;
    // What a key does: the selection it makes, from `anchor` to `cursor`, then what goes:
    // nothing, the selection copied and deleted, the selection deleted, or that or, where
    // nothing is selected, the character after the cursor.
    struct KeyEffect {
        enum class Then { Nothing, Cut, Delete, DeleteOrNext };
        qsizetype anchor, cursor;
        Then then;
        friend bool operator==(const KeyEffect&, const KeyEffect&) = default;
    };
    KeyEffect Key(TextKey key, qsizetype cursor, qsizetype anchor) const;

    // How near the window's edge the cursor may come, and how far the window reaches each
    // side of it, in a box so many pixels wide.
    qsizetype Margin(int width) const;
    qsizetype Half(int width) const;
    // Whether the toolkit's own insertion serves, for what it then holds stays small: `inserted`
    // code units over a selection of `selected`, whose far end may lie outside the window.
    bool ToolkitInserts(qsizetype selected, qsizetype inserted, bool farEnd, int width) const;
    // Where the window goes for a cursor at `cursor`, with `half` and `margin` as the widget
    // finds them for its width. An edge goes where the toolkit lays the window out as the
    // very piece of the whole line it is (between two strong characters, not both of the other
    // direction than the line's, in a text with no explicit embedding), where such a place
    // lies within half a margin of the grapheme boundary half a window from the cursor.
    // Where none does, for the edge falls inside a run of the other direction that reaches
    // on past the window's reach, from text of the line's own direction in the window, the
    // whole line draws that run's far end beside the cursor's side of it: the window then
    // holds the run's far end too, and the text around it, and leaves out the run's inner
    // part, cut where a blank follows one of its letters and another follows, so that both
    // pieces are laid out, back to back, as the whole line lays them out.
    Placement Place(qsizetype cursor, qsizetype half, qsizetype margin) const;
    // Whether a window's edge at `at` is such a place.
    bool Cuttable(qsizetype at) const;
    // Whether a cursor at `cursor` (in the whole text) is too near the window's edge or its
    // gap, or the window has grown past what it may hold.
    bool NeedsMove(qsizetype cursor, qsizetype half, qsizetype margin) const;
    // Whether the mark in front of the window is still the one Place would give it.
    bool MarkStale() const;
    // Whether the toolkit lays the window out as the very piece of the whole line it is, or as
    // its two pieces: each edge that cuts the text is such a place, and a gap still lies
    // between places Place cuts a run at. Where an edge cuts a run of the other direction,
    // that run is ordered within the window alone.
    bool Ordered() const;
    // Moves the window; where the new one overlaps the old, only the text between moves.
    void MoveTo(const Placement& at);

    // The whole text replaced; the window is then the whole, until the next MoveTo.
    void SetText(QString text);
    // An edit inside the window, in window positions, as the toolkit made it; with a gap, in
    // one of its two pieces (one at the gap goes before it).
    void EditWindow(qsizetype at, qsizetype removed, QStringView inserted);
    // The toolkit's edit of what it was handed, in the whole text: [from, to) became `inserted`.
    struct Found {
        qsizetype from = 0, to = 0;
        QString inserted;
    };
    // The edit that turned Shown() into `held`, what the toolkit holds now, found by comparing
    // the two, from the toolkit's cursor and anchor before it and its cursor after it, in what
    // it holds; `word` where it deleted a word.
    Found FindEdit(QStringView held, qsizetype cursorBefore, qsizetype anchorBefore, qsizetype cursorAfter, bool word) const;
    // An edit anywhere; the window is the whole text after it, until the next MoveTo.
    void Replace(qsizetype from, qsizetype to, QStringView with);

    const Limits& limits() const noexcept { return limits_; }
    void SetLimits(const Limits& limits) { limits_ = limits; }

private:
    void Gather();
    void SlidePiece(qsizetype w, qsizetype o, qsizetype s, qsizetype e, qsizetype f, qsizetype t);
    bool SlidePieces(qsizetype f1, qsizetype t1, qsizetype f2, qsizetype t2);
    int FirstStrongIn(qsizetype from, qsizetype to, int& isolates) const;
    QChar DirectionMark(const Placement& at) const;
    qsizetype Edge(qsizetype cut, qsizetype reach, int direction) const;
    bool RunCut(qsizetype at, int run, bool loose) const;
    qsizetype RunCutNear(qsizetype at, qsizetype reach, int run) const;
    qsizetype RunEnd(qsizetype from, int direction, bool forward, qsizetype limit = -1) const;
    Placement Bridge(Placement at, qsizetype cursor, qsizetype half, qsizetype margin, int direction) const;

    Limits limits_;
    QString outside_;      // the text before the window, its gap, and the text after it
    QString window_;       // what the toolkit holds, without the mark
    qsizetype start_ = 0;  // where the window goes in
    qsizetype gapAt_ = 0;  // where in the window its gap lies, and how long it is
    qsizetype gap_ = 0;
    QChar mark_;
    bool windowed_ = false;
    qsizetype embeddings_ = 0;  // explicit embeddings, overrides, isolates and their ends held
};

// The undo history of an edit box, kept as the toolkit's line edit keeps its own, so that
// undo and redo step back and forth by the same groups, and reach across the whole-text
// operations and the window's moves. The toolkit records a command a character; here a
// command holds a run of them, which undoes and redoes to the same text and cursor.
class EditHistory {
public:
    enum class Op { Separator, Insert, Remove, Delete, RemoveSelection, DeleteSelection, SetSelection };
    // What the toolkit's input did to the text, taken before it.
    enum class Input { Other, Backspace, Delete, Word, WordToAnchor };
    // The selection at hand, as the toolkit keeps it: start == end when there is none.
    struct State {
        qsizetype cursor = 0, selStart = 0, selEnd = 0;
        static State Of(qsizetype cursor, qsizetype anchor);
        qsizetype Anchor() const;  // the selection's other end, or the cursor
    };

    void Clear();
    // The next command starts a new group for undo.
    void Separate() noexcept { separate_ = true; }
    // The toolkit's own move of its cursor from `from` to `to`, by a key or the pointer, the
    // text unchanged, ends a group; so does its selection of a `word`, which first moves the
    // cursor to the word's start.
    void Moved(qsizetype from, qsizetype to, bool word) noexcept {
        if (to != from || word) separate_ = true;
    }
    // What the toolkit records for each kind of edit, from the state before it.
    void Insert(const State& at, qsizetype pos, const QString& text);  // kept shared, not copied
    void Backspace(const State& at, qsizetype pos, QStringView removed);
    void Delete(const State& at, qsizetype pos, QStringView removed);
    // Removing the selection [selStart, selEnd) of `at`, whose text is `removed`.
    void RemoveSelection(const State& at, QStringView removed);
    // The toolkit's edit by `input`, `removed` at `from` replaced by `inserted`, recorded as
    // it records it, from the state before it, whose selection's other end was `anchor`.
    void Record(const State& at, qsizetype anchor, Input input, qsizetype from, QStringView removed, const QString& inserted);
    // A selection replaced by the same text leaves nothing for a comparison to find; the
    // toolkit still records the removal and the insertion. Whether it was so.
    bool RecordSame(const EditText& text, qsizetype cursor, qsizetype anchor, const QString& typed);
    // An edit the toolkit does not make, as it would have recorded it: `removed` at `from` as
    // a selection removed, with the cursor where it is if it lies in it, then the insertion.
    void RecordReplace(qsizetype cursor, qsizetype from, QStringView removed, const QString& with);

    bool CanUndo() const noexcept { return undone_ > 0; }
    bool CanRedo() const noexcept { return undone_ < history_.size(); }
    // One edit on the text for undo or redo to apply: replace [from, to) with `with`.
    struct Edit {
        qsizetype from, to;
        QString with;
    };
    // The edits of one undo or redo step, in order, and the state after them.
    std::vector<Edit> Undo(State& after);
    std::vector<Edit> Redo(State& after);
    std::size_t Held() const;  // code units kept, for the box's memory

private:
    struct Command {
        Op op;
        qsizetype pos;
        QString run;
        qsizetype selStart, selEnd;
    };
    void Add(const State& at, Command command);

    std::vector<Command> history_;
    std::size_t undone_ = 0;  // commands before this one are done
    bool separate_ = false;
};

}  // namespace vcl::detail
