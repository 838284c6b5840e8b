#include "EditWidget.h"

#include "EditAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QtWidgets/private/qlineedit_p.h>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vcl::detail {

qreal LaidWidth(const QString& piece, const QFont& font, bool rtl) {
    QString shown = piece;
    for (QChar& c : shown) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar::ObjectReplacementCharacter) {
            c = QChar(0x20);
        }
    }
    QTextLayout layout(shown, font);
    QTextOption option = layout.textOption();
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.horizontalAdvance() : 0;
}

EditWidget::EditWidget() {
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
    InstallAccessible(this);
}

EditWidget::~EditWidget() = default;

qsizetype EditWidget::Margin() const { return text_.Margin(width()); }

qsizetype EditWidget::Half() const { return text_.Half(width()); }

void EditWidget::SetLimits(const Limits& limits) {
    Sync();
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    text_.SetLimits(limits);
    Show(cursor, anchor, {});
}

qsizetype EditWidget::Length() const { return text_.Length(); }

int EditWidget::Mark() const { return text_.Mark().isNull() ? 0 : 1; }

QString EditWidget::WindowText() const { return QLineEdit::text().mid(Mark()); }

qsizetype EditWidget::ToWhole(int inToolkit) const { return text_.ToWhole(inToolkit); }

qsizetype EditWidget::CursorAt() const { return allPending_ ? Length() : ToWhole(cursorPosition()); }

qsizetype EditWidget::FarAnchor() const { return far_.At(Length()); }

qsizetype EditWidget::AnchorAt() const {
    if (allPending_) return 0;
    if (const qsizetype far = FarAnchor(); far >= 0) return far;
    if (!hasSelectedText()) return CursorAt();
    const int cursor = cursorPosition();
    return ToWhole(cursor == selectionStart() ? selectionEnd() : selectionStart());
}

QString EditWidget::Slice(qsizetype from, qsizetype to) const { return text_.Slice(from, to); }

QString EditWidget::Text() const { return text_.Text(); }

void EditWidget::SetText(const QString& text) {
    const qsizetype before = Length();
    const QString old = QAccessible::isActive() ? Text() : QString();
    history_.Clear();  // as the toolkit's setText
    far_.Clear();
    text_.SetText(text);
    Show(text.size(), text.size(), {0, before});
    if (QAccessible::isActive()) Told(0, old, text);
    ReleaseIfLarge(before);
}

void EditWidget::Clear() { SetText(QString()); }

// A text of megabytes lives in blocks that the allocator keeps once they are freed, unless told.
void EditWidget::ReleaseIfLarge(qsizetype before) {
    if (before > text_.limits().whole && Length() < before / 2) TrimHeap();
}

void EditWidget::TrimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void EditWidget::Before() {
    const qsizetype c = CursorAt();
    const qsizetype a = AnchorAt();
    before_ = EditHistory::State::Of(c, a);
    beforeAnchor_ = a;
    beforeShown_ = cursorPosition();
    beforeAnchorShown_ = ShownAnchor(a);
}

// Where the toolkit's selection ends for a selection whose other end is `anchor`: there, or at
// the window's edge or its gap where that end is held beyond them.
qsizetype EditWidget::ShownAnchor(qsizetype anchor) const {
    if (far_.Held()) return far_.Edge(QLineEdit::text().size() - Mark()) + Mark();
    return text_.ToShown(std::clamp(anchor, text_.WindowStart(), text_.WindowEnd()));
}

// The toolkit's edit of its window, found by comparing what it holds with what it was given,
// and recorded as the toolkit records it, from the state before the input.
void EditWidget::Sync() {
    if (settling_) return;
    const QString held = QLineEdit::text();
    if (held == text_.Shown()) {
        Before();
        return;
    }
    const bool word = input_ == Input::Word || input_ == Input::WordToAnchor;
    const EditText::Found edit = text_.FindEdit(held, beforeShown_, beforeAnchorShown_, cursorPosition(), word);
    const qsizetype from = edit.from;
    const QString& inserted = edit.inserted;
    const QString removed = text_.Slice(from, edit.to);
    if (text_.Gapped() && from <= text_.GapFrom() && edit.to >= text_.GapTo()) {
        // An edit across the gap takes the gap with it, as the whole text's edit.
        text_.Replace(from, edit.to, inserted);
    } else {
        text_.EditWindow(text_.ToShown(from) - Mark(), edit.to - from, inserted);
    }
    Shown();
    if (text_.Windowed() && held.isRightToLeft() != leftRtl_) {
        // The edit turned the line. The toolkit keeps its scroll in pixels, as the whole line
        // would, but the window then lies elsewhere in the whole line: past the width of the
        // text on its new left, measured where the toolkit lays the window out as the line
        // now runs.
        leftRtl_ = held.isRightToLeft();
        const bool atLeft = leftRtl_ ? text_.WindowEnd() == Length() : text_.WindowStart() == 0;
        const int left = atLeft ? 0 : leftRtl_ == (text_.Direction() == 1) ? MeasuredLeft({}) : kUnknownX;
        QLineEditPrivate* d = QLineEditPrivate::get(this);
        if (!TurnView(d->hscroll, left, track_, [this](int scroll) { return Holds(scroll); })) placed_ = false;
    }
    history_.Record(before_, beforeAnchor_, input_, from, removed, inserted);
    if (QLineEdit::text() != text_.Shown()) {
        // The direction mark itself was edited: the window is handed over again.
        const qsizetype c = from + inserted.size();
        Show(c, c, {from, from + inserted.size()});
    }
    Before();
}

// Moves the window to the cursor, or changes mode, where the text or the cursor asks for it,
// once the toolkit's edit is recorded.
void EditWidget::Follow() {
    if (settling_) return;
    Sync();
    // A move would reset the input method's composition: it waits until the commit.
    if (QLineEditPrivate::get(this)->control->composeMode()) return;
    if (allPending_) {
        const int mark = Mark();
        const AfterAll after = AfterSelectAll(hasSelectedText(), selectionStart() - mark, selectionEnd() - mark, cursorPosition() - mark,
                                              QLineEdit::text().size() - mark, text_.WindowStart());
        if (after == AfterAll::Holds) {
            Before();
            return;
        }
        allPending_ = false;
        if (after == AfterAll::FromStart) far_.SetBefore(0);
    }
    if (far_.Held()) {
        const int mark = Mark();
        const int c = cursorPosition();
        std::optional<qsizetype> other;
        if (hasSelectedText()) other = (c == selectionStart() ? selectionEnd() : selectionStart()) - mark;
        far_.Follow(other, c - mark, QLineEdit::text().size() - mark, extends_);
    }
    const qsizetype cursor = CursorAt();
    // An edit of the toolkit's that narrowed the window can leave the view past its edge, where
    // the whole line goes on: the toolkit's next paint would then align the window's edge
    // instead of scrolling to the cursor as the whole line does.
    const bool strays = text_.Windowed() && !track_.jumped && !Holds(QLineEditPrivate::get(this)->hscroll);
    if (text_.NeedsMove(cursor, Half(), Margin()) || text_.MarkStale() || strays) {
        Show(cursor, AnchorAt(), {}, strays);
    } else {
        ComeIn(cursor);  // the toolkit's own edit or move, after a jump in the same input
    }
    Before();
}

// Hands the toolkit the window for the cursor, unless the one it holds serves, with the
// selection's ends that fall in it, after `change` to the text outside the toolkit's hands.
void EditWidget::Show(qsizetype cursor, qsizetype anchor, const Change& change, bool move) {
    const qsizetype n = Length();
    cursor = std::clamp<qsizetype>(cursor, 0, n);
    anchor = std::clamp<qsizetype>(anchor, 0, n);
    QLineEditPrivate* d = QLineEditPrivate::get(this);
    allPending_ = false;
    const bool changed = change.from <= change.to;
    const bool serves = !changed && !move && QLineEdit::text() == text_.Shown() && cursor >= text_.WindowStart() &&
                        cursor <= text_.WindowEnd() && !text_.NeedsMove(cursor, Half(), Margin()) && !text_.MarkStale();
    settling_ = true;
    if (!serves) {
        const View old = shown_;
        text_.MoveTo(text_.Place(cursor, Half(), Margin()));
        const qsizetype start = text_.WindowStart();
        const qsizetype end = text_.WindowEnd();
        // The view keeps its place on a position both windows hold, of the same text.
        const bool rtl = text_.Direction() == 1;
        // Before the first paint the view is the toolkit's first, the line's left end: in a
        // line that runs right to left, that is where its text ends.
        if (!painted_) {
            viewAt_ = rtl ? n : 0;
            viewX_ = 0;
            paintedRtl_ = rtl;
        }
        const qsizetype delta = n - old.length;
        qsizetype was = SteadyPlace(text_, old.start, old.end, old.length, change.from, change.to, rtl);
        // (Not in a gap: the toolkit holds none of it.)
        if ((was > old.gapFrom && was < old.gapTo) || (was + delta * rtl > text_.GapFrom() && was + delta * rtl < text_.GapTo())) was = -1;
        const bool anchored = was >= 0;
        const qsizetype now = rtl ? was + delta : was;
        const qsizetype wasAt = was - old.start - (was >= old.gapTo ? old.gapTo - old.gapFrom : 0);
        const qreal wasX = anchored ? d->control->cursorToX(AsInt(wasAt + old.mark)) : 0;
        const int scroll = d->hscroll;
        const QString held = QLineEdit::text();
        const qreal heldWidth = d->control->naturalTextWidth();
        QLineEdit::setText(text_.Shown());
        WindowMove m;
        m.wasWindowed = old.windowed;
        m.windowed = text_.Windowed();
        m.wasLeft = !old.windowed || (held.isRightToLeft() ? old.end == old.length : old.start == 0);
        m.isLeft = !text_.Windowed() || (!text_.Gapped() && (rtl ? end == n : start == 0));
        m.sameWay = leftRtl_ == rtl && held.isRightToLeft() == rtl;
        m.keptWay = leftRtl_ == held.isRightToLeft();
        m.turned = held.isRightToLeft() != rtl;
        m.changed = changed;
        m.scroll = scroll;
        m.anchored = anchored;
        m.x = anchored ? qRound(d->control->cursorToX(AsInt(text_.ToShown(now))) - wasX) : 0;
        const bool inGap = viewAt_ > text_.GapFrom() && viewAt_ < text_.GapTo();
        if (viewAt_ >= start && viewAt_ <= end && !inGap && QLineEdit::text().isRightToLeft() == paintedRtl_) {
            m.painted = qRound(d->control->cursorToX(AsInt(text_.ToShown(viewAt_)))) - viewX_;
        }
        m.heldWidth = heldWidth;
        m.units = old.end - old.start;
        m.before = held.isRightToLeft() ? old.length - old.end : old.start;
        m.at = qRound(d->control->cursorToX(AsInt(text_.ToShown(cursor))));
        m.width = width();
        m.beyond = !rtl && viewAt_ >= n && end == n;
        m.rightward = [&] {
            bool rightward = (cursor >= viewAt_) != rtl;
            if (start < end) {
                // Which way the cursor went is read off the window's layout: it went past the
                // first letter or digit in from the window's end nearest the view (a blank
                // there takes the line's direction). By the line's direction alone, a run of
                // the other one (Latin words in a Hebrew line) would send the view off the text.
                const int near = LetterOrDigitNear(text_, QLineEdit::text(), viewAt_);
                const QList<QGlyphRun> runs = d->control->textLayout()->glyphRuns(near, 1);
                if (!runs.isEmpty()) rightward = m.at > runs.first().boundingRect().center().x();
            }
            return rightward;
        };
        m.holds = [this](int scroll) { return Holds(scroll); };
        // The new window's left end, measured from where the old one's lay (`left`), where the
        // change left the text on its left as it was: from its start in a line that runs left
        // to right, from its end in one that runs right to left.
        m.measured = [&](int left) {
            KnownPlace from;
            if (old.windowed && left != kUnknownX) {
                if (rtl && (!changed || change.to <= old.end)) from = {old.end + delta, left};
                if (!rtl && (!changed || change.from >= old.start)) from = {old.start, left};
            }
            return MeasuredLeft(from);
        };
        if (const std::optional<int> scrolled = MoveView(m, track_)) d->hscroll = *scrolled;
        leftRtl_ = rtl;
        // Beside a gap, the whole line draws the text on its far side as much further off as
        // the gap is wide, which the box does not lay out.
        if (track_.left == kUnknownX || !text_.Ordered() || text_.Gapped()) placed_ = false;
        Shown();
    } else {
        ComeIn(cursor);
    }
    const qsizetype from = text_.WindowStart();
    const qsizetype to = text_.WindowEnd();
    const WindowGap gap{text_.GapFrom(), text_.GapTo(), text_.GapFrom() - from};
    far_.Set(anchor, from, to, n, cursor, gap);
    ShowSelection(ShownAnchor(anchor), text_.ToShown(cursor));
    settling_ = false;
    Before();
    Caret(false);
}

// The cursor moved in the window a jump handed over, before any paint: the view is still out
// of the window on the side the jump left it, and the next paint brings the cursor in from there.
void EditWidget::ComeIn(qsizetype cursor) {
    if (!track_.jumped || track_.side == 0) return;
    QLineEditPrivate* d = QLineEditPrivate::get(this);
    const int at = qRound(d->control->cursorToX(AsInt(text_.ToShown(cursor))));
    const bool known = track_.pending != kUnknownX && track_.left != kUnknownX && leftRtl_ == (text_.Direction() == 1);
    track_.side = ComeInSide(track_.side, known ? at + track_.left : kUnknownX, track_.pending, known ? LineWidth() : 0);
    d->hscroll = ScrollToSide(track_.side, at, width());
}

// The width the toolkit lays the line out in: its contents, less its margin each side, which
// is where it draws the cursor from.
int EditWidget::LineWidth() const {
    const QLineEditPrivate* d = QLineEditPrivate::get(const_cast<EditWidget*>(this));
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).marginsRemoved(textMargins());
    const int margin = cursorRect().x() - d->control->cursorRect().x() - contents.x() + d->hscroll;
    return contents.width() - 2 * margin;
}

// Whether a view scrolled so far into the window lies inside it, as it lies inside the whole
// line: the toolkit scrolls to the cursor only from a view over its text.
bool EditWidget::Holds(int scroll) const {
    const QLineEditPrivate* d = QLineEditPrivate::get(const_cast<EditWidget*>(this));
    return ViewInside(text_, text_.Direction() == 1, scroll, LineWidth(), qRound(d->control->naturalTextWidth()));
}

// Where the window's left end lies in the whole line, measured from `from` or the line's left
// end: no more text than a window holds at the real limits, which costs what laying out the
// window costs (up to 6 µs a character, a few milliseconds), so that the key stays within a
// frame. Further away, the view's place is left unknown.
int EditWidget::MeasuredLeft(const KnownPlace& from) const {
    constexpr qsizetype reach = 2 * Limits{}.half;
    const QFont font = QLineEditPrivate::get(const_cast<EditWidget*>(this))->control->textLayout()->font();
    const bool rtl = text_.Direction() == 1;
    return WindowLeft(text_, rtl, from, reach,
                      [&](qsizetype a, qsizetype b) { return LaidWidth(text_.Slice(a, b), font, rtl); });
}

// What the toolkit holds now.
void EditWidget::Shown() {
    shown_ = {text_.WindowStart(), text_.WindowEnd(), Mark(), text_.Windowed(), Length(), text_.GapFrom(), text_.GapTo()};
}

void EditWidget::ShowSelection(qsizetype anchor, qsizetype cursor) {
    const int a = AsInt(anchor);
    const int c = AsInt(cursor);
    if (a == c) {
        setCursorPosition(c);
    } else {
        setSelection(a, c - a);
    }
}

void EditWidget::Select(qsizetype anchor, qsizetype cursor) {
    Sync();
    Show(cursor, anchor, {});
}

// An edit the toolkit does not make, recorded as it would have recorded it.
void EditWidget::Edit(qsizetype from, qsizetype to, const QString& with) {
    Sync();
    const qsizetype n = Length();
    from = std::clamp<qsizetype>(from, 0, n);
    to = std::clamp<qsizetype>(to, from, n);
    const QString removed = Slice(from, to);
    history_.RecordReplace(CursorAt(), from, removed, with);
    text_.Replace(from, to, with);
    Show(from + with.size(), from + with.size(), {from, to});
    Told(from, removed, with);
    ReleaseIfLarge(n);
}

void EditWidget::Replace(qsizetype from, qsizetype to, const QString& with) { Edit(from, to, with); }

void EditWidget::InsertText(const QString& text) {
    Sync();
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    if (text_.ToolkitInserts(std::abs(cursor - anchor), text.size(), FarAnchor() >= 0 || allPending_, width())) {
        RecordSame(text);
        QLineEdit::insert(text);
        Follow();
        return;
    }
    Edit(std::min(cursor, anchor), std::max(cursor, anchor), text);
}

bool EditWidget::RecordSame(const QString& text) { return history_.RecordSame(text_, CursorAt(), AnchorAt(), text); }

void EditWidget::CopyText(QClipboard::Mode mode) {
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    if (cursor == anchor) return;
    QGuiApplication::clipboard()->setText(Slice(std::min(cursor, anchor), std::max(cursor, anchor)), mode);
}

void EditWidget::DeleteSelected() {
    Sync();
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    if (cursor == anchor || isReadOnly()) return;
    if (FarAnchor() < 0 && !allPending_) {
        QLineEdit::del();  // the selection is all in the toolkit's hands
        Follow();
        return;
    }
    Edit(std::min(cursor, anchor), std::max(cursor, anchor), QString());
}

void EditWidget::DeleteFromMenu() {
    DeleteSelected();
    history_.Separate();
}

void EditWidget::CutText() {
    if (isReadOnly() || CursorAt() == AnchorAt()) return;
    CopyText();
    DeleteSelected();
}

void EditWidget::PasteText(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    qsizetype pasted = 0;
    {
        const QString text = QGuiApplication::clipboard()->text(mode);
        if (text.isEmpty() && CursorAt() == AnchorAt()) return;
        pasted = text.size();
        history_.Separate();  // a paste is undone on its own
        InsertText(text);
        history_.Separate();
    }
    // What the window system handed over came in buffers as large as the text, gone now.
    if (pasted > text_.limits().whole) TrimHeap();
}

// The toolkit's select all puts the cursor at the start and moves it to the end, which ends
// an undo group (an undo and a deletion after it are then undone apart).
void EditWidget::SelectAllText() {
    if (Length() > 0) history_.Separate();
    Select(0, Length());
}

void EditWidget::Undo() {
    if (isReadOnly() || !history_.CanUndo()) return;
    Sync();
    EditHistory::State after{CursorAt(), 0, 0};
    Apply(history_.Undo(after), after);
}

void EditWidget::Redo() {
    if (isReadOnly() || !history_.CanRedo()) return;
    Sync();
    EditHistory::State after{CursorAt(), 0, 0};
    Apply(history_.Redo(after), after);
}

void EditWidget::Apply(const std::vector<EditHistory::Edit>& edits, const EditHistory::State& after) {
    Change change;
    std::vector<std::pair<qsizetype, QString>> removed;
    for (const EditHistory::Edit& e : edits) {
        removed.emplace_back(e.from, Slice(e.from, e.to));
        text_.Replace(e.from, e.to, e.with);
        change.from = std::min(change.from, e.from);
        change.to = shown_.length;  // the edits' reach, in the text before them, at most this
    }
    Show(after.cursor, after.Anchor(), change);
    for (std::size_t i = 0; i < edits.size(); ++i) Told(removed[i].first, removed[i].second, edits[i].with);
}

namespace {

// The keys the box handles itself by line and by word, past the window's edges.
std::optional<TextKey> TextKeyOf(QKeyEvent* event) {
    if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) return TextKey::LineStart;
    if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) return TextKey::LineEnd;
    if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock) return TextKey::SelectToLineStart;
    if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) return TextKey::SelectToLineEnd;
    if (event == QKeySequence::DeleteEndOfLine) return TextKey::CutToLineEnd;
    if (event == QKeySequence::DeleteCompleteLine) return TextKey::CutLine;
    if (event == QKeySequence::MoveToNextWord) return TextKey::NextWord;
    if (event == QKeySequence::MoveToPreviousWord) return TextKey::PreviousWord;
    if (event == QKeySequence::SelectNextWord) return TextKey::SelectNextWord;
    if (event == QKeySequence::SelectPreviousWord) return TextKey::SelectPreviousWord;
    if (event == QKeySequence::DeleteStartOfWord) return TextKey::DeleteWordBack;
    // The bare key with Ctrl and more.
    if (event->key() == Qt::Key_Backspace && (event->modifiers() & Qt::ControlModifier)) return TextKey::DeleteWordBackBare;
    if (event == QKeySequence::DeleteEndOfWord) return TextKey::DeleteWordOn;
    return std::nullopt;
}

}  // namespace

bool EditWidget::WholeTextKey(QKeyEvent* event) {
    using Then = EditText::KeyEffect::Then;
    if (event == QKeySequence::SelectAll) {
        SelectAllText();
    } else if (event == QKeySequence::Copy) {
        CopyText();
    } else if (event == QKeySequence::Cut) {
        CutText();
    } else if (const std::optional<TextKey> key = TextKeyOf(event)) {
        const qsizetype cursor = CursorAt();
        const EditText::KeyEffect effect = text_.Key(*key, cursor, AnchorAt());
        if (effect.then != Then::Nothing && isReadOnly()) return true;
        // The toolkit's moves of the cursor end an undo group.
        if (effect.then != Then::Cut && effect.cursor != cursor) history_.Separate();
        Select(effect.anchor, effect.cursor);
        if (effect.then == Then::Cut) {
            CopyText();
            DeleteSelected();
        } else if (effect.then != Then::Nothing && CursorAt() != AnchorAt()) {
            DeleteSelected();
        } else if (effect.then == Then::DeleteOrNext) {
            input_ = Input::Delete;
            QLineEdit::del();
            Follow();
        }
    } else if (FarAnchor() < 0) {
        return false;
    } else if (event == QKeySequence::MoveToNextChar || event == QKeySequence::MoveToPreviousChar) {
        // By the platform's rule the toolkit either steps from the cursor or goes to the
        // selection's end in that direction; that end is here when the toolkit stops at the
        // window's edge on the far side.
        const FarEnd was = far_;
        QLineEdit::keyPressEvent(event);
        const int mark = Mark();
        if (was.StoppedAt(hasSelectedText(), cursorPosition() - mark, QLineEdit::text().size() - mark)) {
            const qsizetype far = was.At(Length());
            Select(far, far);
        } else {
            far_.Clear();
        }
    } else if ((event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) ||
               event == QKeySequence::Delete) {
        DeleteSelected();
    } else {
        // A typed character replaces the selection: the part beyond the window goes first.
        const QString text = event->text();
        const bool typed = !text.isEmpty() && text.at(0) >= QChar(0x20) && text.at(0) != QChar(0x7F) &&
                           !(event->modifiers() & Qt::ControlModifier);
        if (typed && !isReadOnly()) DeleteSelected();
        return false;
    }
    return true;
}

// Where the view began when last painted, for the next jump of the window to go by.
void EditWidget::paintEvent(QPaintEvent* event) {
    // After a jump, the toolkit paints as the whole line would where the window's place in it
    // is known.
    QLineEditPrivate* d = QLineEditPrivate::get(this);
    if (track_.jumped) {
        const JumpPaint paint = PaintAfterJump(qRound(d->control->cursorToX()), LineWidth(), track_.left, track_.pending, d->hscroll,
                                               [this](int scroll) { return Holds(scroll); });
        d->hscroll = paint.scroll;
        if (paint.guess) placed_ = false;
    }
    QLineEdit::paintEvent(event);
    track_.jumped = false;
    painted_ = true;
    // A line that fits is aligned, wherever its scroll was; a cursor at the line's left end
    // puts the view there, but for a window with a gap, whose far side is drawn nearer.
    if (!Windowed() && qRound(d->control->naturalTextWidth()) + 4 < contentsRect().width()) placed_ = true;
    const bool rtl = !placed_ && text_.Direction() == 1;
    const bool atLeft = !placed_ && QLineEdit::text().isRightToLeft() == rtl && text_.Ordered() && !text_.Gapped() &&
                        (rtl ? text_.WindowEnd() == Length() : text_.WindowStart() == 0);
    if (PlacedByCursor(atLeft, qRound(d->control->cursorToX()), d->hscroll)) {
        placed_ = true;
        track_.left = 0;
        leftRtl_ = rtl;
    }
    const int y = height() / 2;
    const int first = cursorPositionAt(QPoint(contentsRect().left(), y));
    viewAt_ = ToWhole(first);
    viewEnd_ = ToWhole(cursorPositionAt(QPoint(contentsRect().right(), y)));
    viewX_ = qRound(d->control->cursorToX(first)) - d->hscroll;
    paintedRtl_ = QLineEdit::text().isRightToLeft();
}

bool EditWidget::event(QEvent* event) {
    bool input = false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            extends_ = key->modifiers() & Qt::ShiftModifier;
            input_ = Input::Other;
            if (key->key() == Qt::Key_Backspace && !(key->modifiers() & Qt::ControlModifier)) input_ = Input::Backspace;
            if (key == QKeySequence::Delete) input_ = Input::Delete;
            if (key == QKeySequence::DeleteStartOfWord || key == QKeySequence::DeleteEndOfWord ||
                (key->key() == Qt::Key_Backspace && (key->modifiers() & Qt::ControlModifier))) {
                input_ = Input::Word;
            }
            // By the bare Backspace with Ctrl and more, or by Ctrl+Delete, where the word ends
            // at the anchor (the text's start, or a selection's other end a word away) nothing
            // is left selected, and the toolkit deletes the character after the cursor, as
            // Delete does. (A window's word keys are the box's own, which find this themselves.)
            if (input_ == Input::Word && !Windowed()) {
                const bool back = key->key() == Qt::Key_Backspace && key != QKeySequence::DeleteStartOfWord;
                if ((back || key == QKeySequence::DeleteEndOfWord) && WordMove(CursorAt(), !back) == AnchorAt()) {
                    input_ = Input::WordToAnchor;
                }
            }
            input = true;
            break;
        }
        case QEvent::MouseMove:
            extends_ = true;
            input = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            extends_ = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
            input = true;
            break;
        case QEvent::InputMethod:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            extends_ = false;
            input = true;
            break;
        default: extends_ = false; break;
    }
    // A select all by a triple click takes the whole text before anything but the pointer.
    const QEvent::Type type = event->type();
    const bool pointer = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                         type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (allPending_ && !settling_ && !pointer && (input || type == QEvent::Paint || type == QEvent::ContextMenu)) {
        Show(Length(), 0, {});
    }
    if (!input || settling_) return QLineEdit::event(event);
    Sync();
    const qsizetype cursor = CursorAt();
    const QString held = QLineEdit::text();
    const bool handled = QLineEdit::event(event);
    // The toolkit's moves of the cursor end an undo group; its select all does not.
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
                       event->type() == QEvent::MouseMove;
    // A double click moves the cursor to the word's start, then selects to its end.
    const bool word = event->type() == QEvent::MouseButtonDblClick && hasSelectedText();
    if ((event->type() == QEvent::KeyPress || mouse) && !selectedAll_ && QLineEdit::text() == held) history_.Moved(cursor, CursorAt(), word);
    selectedAll_ = false;
    Follow();
    input_ = Input::Other;
    return handled;
}

void EditWidget::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
        // Always here: the toolkit's history ends at every window it is handed.
        event == QKeySequence::Undo ? Undo() : Redo();
        selectedAll_ = true;  // no move of the cursor of the toolkit's own
        event->accept();
    } else if (event == QKeySequence::Paste) {
        // Always here: the toolkit would take a pasted megabyte whole.
        PasteText();
        selectedAll_ = true;
        event->accept();
    } else if (Windowed() && WholeTextKey(event)) {
        selectedAll_ = true;
        event->accept();
    } else {
        if (event == QKeySequence::SelectAll && Length() > 0) history_.Separate();
        const QString typed = event->text();
        if (TakenAsTyped(typed) && !(event->modifiers() & Qt::ControlModifier) && !isReadOnly()) {
            // The cursor then moves with the text unchanged: that is no move of its own.
            if (RecordSame(typed)) selectedAll_ = true;
        }
        QLineEdit::keyPressEvent(event);
    }
    // As the toolkit does after each key it knows: the selection becomes the window system's.
    if (event->isAccepted() && QGuiApplication::clipboard()->supportsSelection()) {
        Sync();
        CopyText(QClipboard::Selection);
    }
}

void EditWidget::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    const bool edits = !commit.isEmpty() || !event->preeditString().isEmpty() || event->replacementLength() > 0;
    if (edits && FarAnchor() >= 0) DeleteSelected();
    if (commit.size() > Margin() && event->preeditString().isEmpty() && event->replacementLength() == 0) {
        InsertText(commit);
        event->accept();
        return;
    }
    if (event->replacementLength() == 0) RecordSame(commit);
    QLineEdit::inputMethodEvent(event);
}

void EditWidget::focusInEvent(QFocusEvent* event) {
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason) return;
    if (cursor == anchor && Length() > 0) history_.Separate();  // the toolkit's select all
    if (!Windowed()) return;
    // The toolkit selects all it holds, where nothing was selected; here that is the whole.
    selectedAll_ = true;
    if (cursor == anchor) {
        SelectAllText();
    } else {
        Select(anchor, cursor);
    }
}

// Where the pointer lands in what the toolkit holds: the toolkit's answer, but on a glyph
// that several code units make.
int EditWidget::PointerAt(QPointF at) {
    const QWidgetLineControl* control = QLineEditPrivate::get(this)->control;
    // From the view's pixels to the layout's, as the toolkit's cursor is placed in both.
    const qreal x = at.x() - cursorRect().x() + control->cursorRect().x();
    return PointerLands(QLineEdit::text(), x, cursorPositionAt(at.toPoint()), [control](int i) { return control->cursorToX(i); });
}

// The toolkit's cursor put where PointerAt finds the pointer, the anchor kept where it extends.
void EditWidget::Land(QPointF at, bool extend) {
    const int to = PointerAt(at);
    if (to == cursorPosition()) return;
    const int anchor = hasSelectedText() ? (cursorPosition() == selectionStart() ? selectionEnd() : selectionStart()) : cursorPosition();
    if (extend && anchor != to) {
        setSelection(anchor, to - anchor);
    } else {
        setCursorPosition(to);
    }
}

void EditWidget::mouseMoveEvent(QMouseEvent* event) {
    QLineEdit::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && !QLineEditPrivate::get(this)->control->composeMode()) Land(event->position(), true);
}

void EditWidget::mousePressEvent(QMouseEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The third press of a triple click, as the toolkit counts it (any button but the right
    // one, Shift or not, near where the double click was), selects all of the text.
    QLineEditPrivate* d = QLineEditPrivate::get(this);
    const bool all = event->button() != Qt::RightButton && !d->control->composeMode() && d->tripleClickTimer.isActive() &&
                     (event->position().toPoint() - d->tripleClick).manhattanLength() < QApplication::startDragDistance();
    if (!shift && event->button() != Qt::RightButton) far_.Clear();
    QLineEdit::mousePressEvent(event);
    if (!all && event->button() != Qt::RightButton && !d->control->composeMode()) Land(event->position(), shift);
    if (all && Length() > 0) history_.Separate();
    if (Windowed() && all) {
        // The line edit's view stays where it was until it paints, and a drag or a click
        // before that lands in it: the window stays too, all of it selected, until then.
        selectedAll_ = true;
        far_.Clear();
        settling_ = true;
        setSelection(Mark(), AsInt(QLineEdit::text().size()) - Mark());
        settling_ = false;
        allPending_ = true;
        Caret(false);
    }
}

// The word under the pointer, as the toolkit selects it, found in the whole text: the
// toolkit's own search would stop at the window's edge.
void EditWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const qsizetype cursor = CursorAt();
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const int pointer = PointerAt(event->position());
    if (!Windowed() && pointer == cursorPositionAt(event->position().toPoint())) return;
    const auto [start, end] = WordAt(text_, ToWhole(pointer));
    history_.Moved(cursor, start, end != start);
    selectedAll_ = true;
    Select(start, end);
}

void EditWidget::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        // The window system's selection, pasted at the cursor the press put down, after the
        // selection there is dropped (a press that ends a triple click selects all first): a
        // paste, undone on its own, as the toolkit's.
        const qsizetype cursor = CursorAt();
        if (AnchorAt() != cursor) Select(cursor, cursor);
        PasteText(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && (FarAnchor() >= 0 || allPending_) && clipboard->supportsSelection()) {
        CopyText(QClipboard::Selection);
    }
}

void EditWidget::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    const qsizetype held = QLineEdit::text().size();
    if (!data->hasText() || isReadOnly() || (FarAnchor() < 0 && held + data->text().size() <= text_.limits().whole)) {
        QLineEdit::dropEvent(event);
        return;
    }
    const qsizetype at = ToWhole(PointerAt(event->position()));
    Select(at, at);
    InsertText(data->text());
    event->acceptProposedAction();
}

void EditWidget::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!menu) return;
    // The entries are ours, as is whether each can be chosen: the toolkit's answer is about
    // its window. They carry no names: they are known by their shortcuts, and Delete by
    // following Paste.
    const auto shortcut = [](QKeySequence::StandardKey key) {
        return QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    const bool selected = CursorAt() != AnchorAt();
    const bool writable = !isReadOnly();
    struct Entry {
        QKeySequence::StandardKey key;
        void (EditWidget::*handler)();
        bool enabled;
    };
    const Entry ours[] = {
        {QKeySequence::Undo, &EditWidget::Undo, UndoAvailable()},
        {QKeySequence::Redo, &EditWidget::Redo, RedoAvailable()},
        {QKeySequence::Cut, &EditWidget::CutText, writable && selected},
        {QKeySequence::Copy, &EditWidget::CopyWhole, selected},
        {QKeySequence::Paste, &EditWidget::PasteWhole, writable && !QGuiApplication::clipboard()->text().isEmpty()},
        {QKeySequence::SelectAll, &EditWidget::SelectAllText, Length() > 0 && std::abs(CursorAt() - AnchorAt()) < Length()},
    };
    bool afterPaste = false;
    for (QAction* action : menu->actions()) {
        void (EditWidget::*method)() = nullptr;
        bool enabled = false;
        if (afterPaste && !action->isSeparator() && !action->text().contains(QLatin1Char('\t'))) {
            method = &EditWidget::DeleteFromMenu;
            enabled = writable && selected && Length() > 0;
        }
        afterPaste = false;
        for (const Entry& entry : ours) {
            if (action->text().endsWith(shortcut(entry.key))) {
                method = entry.handler;
                enabled = entry.enabled;
            }
        }
        afterPaste = method == &EditWidget::PasteWhole;
        if (!method) continue;
        action->setEnabled(enabled);
        // (The toolkit's Delete goes to its line control, not to the widget: left, it would
        // delete the window's part of the selection first, an undo step of its own.)
        QObject::disconnect(action, nullptr, this, nullptr);
        QObject::disconnect(action, nullptr, QLineEditPrivate::get(this)->control, nullptr);
        QObject::connect(action, &QAction::triggered, this, [this, method] { (this->*method)(); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

}  // namespace vcl::detail
