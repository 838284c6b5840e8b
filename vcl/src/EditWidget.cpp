#include "EditWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QtGui/private/qguiapplication_p.h>
#include <QtWidgets/private/qlineedit_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <algorithm>
#include <limits>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vcl::detail {

namespace {

void InstallAccessible(EditWidget* edit);

// Accessibility events go on to whoever took them before, or to the platform's bridge.
QAccessible::UpdateHandler previousHandler = nullptr;

void Forward(QAccessibleEvent* event) {
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    if (QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility* accessibility = platform->accessibility()) accessibility->notifyAccessibilityUpdate(event);
    }
}

// The toolkit takes positions as int; a window or a text it holds whole always fits.
int AsInt(qsizetype n) { return static_cast<int>(std::clamp<qsizetype>(n, 0, std::numeric_limits<int>::max())); }


}  // namespace

EditWidget::EditWidget() {
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
    InstallAccessible(this);
}

EditWidget::~EditWidget() = default;

qsizetype EditWidget::Margin() const {
    const Limits& limits = text_.limits();
    if (limits.pixelsPerCharacter <= 0) return limits.margin;
    return std::max<qsizetype>(limits.margin, width() / limits.pixelsPerCharacter);
}

qsizetype EditWidget::Half() const { return std::max(text_.limits().half, 2 * Margin()); }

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

qsizetype EditWidget::CursorAt() const { return ToWhole(cursorPosition()); }

qsizetype EditWidget::FarAnchor() const {
    if (farBefore_ >= 0) return farBefore_;
    if (farAfterFromEnd_ >= 0) return Length() - farAfterFromEnd_;
    return -1;
}

qsizetype EditWidget::AnchorAt() const {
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
    farBefore_ = farAfterFromEnd_ = -1;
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
    before_ = c == a ? EditHistory::State{c, 0, 0} : EditHistory::State{c, std::min(c, a), std::max(c, a)};
    beforeAnchor_ = a;
    beforeShown_ = cursorPosition();
    beforeAnchorShown_ = text_.ToShown(std::clamp(a, text_.WindowStart(), text_.WindowEnd()));
}

// The toolkit's edit of its window, found by comparing what it holds with what it was given,
// and recorded as the toolkit records it, from the state before the input.
void EditWidget::Sync() {
    if (settling_) return;
    const QString held = QLineEdit::text();
    const QString shown = text_.Shown();
    if (held == shown) {
        Before();
        return;
    }
    // The edit is at the cursor: where the same character repeats, the common part ends there.
    // A selection replaced goes from its start, also where what replaces it begins the same;
    // a word deleted, from where the toolkit took the cursor.
    const bool word = input_ == Input::Word || input_ == Input::WordToAnchor;
    const qsizetype first = word ? std::max<qsizetype>(beforeShown_, beforeAnchorShown_)
                                 : std::min<qsizetype>(beforeShown_, beforeAnchorShown_);
    const qsizetype cap = std::min<qsizetype>({first, cursorPosition(), held.size(), shown.size()});
    qsizetype p = 0;
    while (p < cap && held[p] == shown[p]) ++p;
    // ... and the part after it begins past the cursor, and past what was selected.
    qsizetype q = 0;
    // (A word deleted from a selection lies inside it, where the toolkit took the cursor.)
    const qsizetype past = word ? 0 : std::max<qsizetype>(beforeShown_, beforeAnchorShown_);
    const qsizetype most = std::min({held.size() - p, shown.size() - p, held.size() - cursorPosition(), shown.size() - past});
    while (q < most && held[held.size() - 1 - q] == shown[shown.size() - 1 - q]) ++q;
    const int mark = Mark();
    const qsizetype start = text_.WindowStart();
    const qsizetype from = start + std::max<qsizetype>(0, p - mark);
    const qsizetype to = start + std::max<qsizetype>(0, shown.size() - q - mark);
    const QString removed = text_.Slice(from, to);
    const QString inserted = held.mid(p, held.size() - q - p);
    text_.EditWindow(from - start, to - from, inserted);
    Shown();

    const EditHistory::State& at = before_;
    const bool selected = at.selEnd > at.selStart;
    if (!removed.isEmpty()) {
        if (input_ == Input::WordToAnchor) {
            // The cursor went to the anchor first, which ends a group where it moved.
            if (at.cursor != from) history_.Separate();
            history_.Delete({from, 0, 0}, from, removed);
        } else if (selected && from == at.selStart && to == at.selEnd && input_ != Input::Word) {
            history_.RemoveSelection(at, removed);
        } else if (!selected && input_ == Input::Backspace && to == at.cursor) {
            history_.Backspace(at, from, removed);
        } else if (!selected && input_ == Input::Delete && from == at.cursor) {
            history_.Delete(at, from, removed);
        } else {
            // A word deleted: the toolkit first took the cursor to the far end of it.
            const qsizetype anchor = selected ? beforeAnchor_ : at.cursor;
            history_.RemoveSelection({from == anchor ? to : from, from, to}, removed);
        }
    }
    history_.Insert(removed.isEmpty() ? at : EditHistory::State{from, 0, 0}, from, inserted);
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
    if (farBefore_ >= 0 || farAfterFromEnd_ >= 0) {
        // The far end holds while the toolkit's own selection still starts at the window's
        // edge on that side: it has only moved its cursor.
        const int mark = Mark();
        const qsizetype window = QLineEdit::text().size() - mark;
        const int c = cursorPosition() - mark;
        const qsizetype edge = farBefore_ >= 0 ? 0 : window;
        const bool kept = hasSelectedText() ? (c + mark == selectionStart() ? selectionEnd() : selectionStart()) - mark == edge
                                            : extends_ && c == edge;
        if (!kept) farBefore_ = farAfterFromEnd_ = -1;
    }
    const qsizetype cursor = CursorAt();
    // An edit of the toolkit's that narrowed the window can leave the view past its edge, where
    // the whole line goes on: the toolkit's next paint would then align the window's edge
    // instead of scrolling to the cursor as the whole line does.
    const bool strays = text_.Windowed() && !jumped_ && !Holds(QLineEditPrivate::get(this)->hscroll);
    if (text_.NeedsMove(cursor, Half(), Margin()) || text_.MarkStale() || strays) Show(cursor, AnchorAt(), {}, strays);
    Before();
}

// Hands the toolkit the window for the cursor, unless the one it holds serves, with the
// selection's ends that fall in it, after `change` to the text outside the toolkit's hands.
void EditWidget::Show(qsizetype cursor, qsizetype anchor, const Change& change, bool move) {
    const qsizetype n = Length();
    cursor = std::clamp<qsizetype>(cursor, 0, n);
    anchor = std::clamp<qsizetype>(anchor, 0, n);
    QLineEditPrivate* d = QLineEditPrivate::get(this);
    const bool changed = change.from <= change.to;
    const bool serves = !changed && !move && QLineEdit::text() == text_.Shown() && cursor >= text_.WindowStart() &&
                        cursor <= text_.WindowEnd() && !text_.NeedsMove(cursor, Half(), Margin()) && !text_.MarkStale();
    settling_ = true;
    if (!serves) {
        const View old = shown_;
        text_.MoveTo(text_.Place(cursor, Half(), Margin()));
        const qsizetype start = text_.WindowStart();
        const qsizetype end = text_.WindowEnd();
        // The view keeps its place on a position both windows hold, with the same text on the
        // side the line starts from: before it in a line that runs left to right, after it in
        // one that runs right to left; and between two characters of the line's direction,
        // where the position has one place however the rest of the line is ordered.
        const bool rtl = text_.Direction() == 1;
        const qsizetype delta = n - old.length;
        const qsizetype lo = std::max({old.start, start - delta * rtl, rtl ? change.to + 1 : 1});
        const qsizetype hi = std::min({old.end, end - delta * rtl, rtl ? old.length - 1 : change.from - 1});
        qsizetype was = -1;
        for (qsizetype i = 0; lo <= hi && i < 2 * (hi - lo) + 2 && i < 64; ++i) {
            const qsizetype p = (lo + hi) / 2 + ((i & 1) ? -(i + 1) / 2 : i / 2);
            if (p < lo || p > hi) continue;
            const qsizetype q = rtl ? p + delta : p;
            const QString pair = text_.Slice(q - 1, q + 1);
            const auto ours = [&](QChar c) {
                const QChar::Direction dir = c.direction();
                return rtl ? dir == QChar::DirR || dir == QChar::DirAL : dir == QChar::DirL;
            };
            if (pair.size() == 2 && ours(pair[0]) && ours(pair[1])) {
                was = p;
                break;
            }
        }
        const bool anchored = was >= 0;
        const qsizetype now = rtl ? was + delta : was;
        const qreal wasX = anchored ? d->control->cursorToX(AsInt(was - old.start + old.mark)) : 0;
        const int scroll = d->hscroll;
        const QString held = QLineEdit::text();
        const qreal heldWidth = d->control->naturalTextWidth();
        QLineEdit::setText(text_.Shown());
        // Where both begin at the line's left end, a scroll is the whole line's.
        const bool wasLeft = !old.windowed || (held.isRightToLeft() ? old.end == old.length : old.start == 0);
        const bool isLeft = !text_.Windowed() || (rtl ? end == n : start == 0);
        // The old window's left end in the whole line, where it is known for the same line.
        const int left = wasLeft ? 0 : held.isRightToLeft() == rtl ? left_ : kUnknown;
        // The whole line's scroll, as far as known: where the view lies in it, or, after a
        // jump that no paint has followed, where it lay before.
        const int whole = jumped_ ? pending_ : left == kUnknown ? kUnknown : scroll + left;
        // ... and the new window's left end in it, found by the anchor.
        const int x = anchored ? qRound(d->control->cursorToX(AsInt(text_.ToShown(now))) - wasX) : 0;
        const int newLeft = isLeft ? 0 : anchored && left != kUnknown ? left - x : kUnknown;
        left_ = newLeft;
        if (!old.windowed && !text_.Windowed()) {
            // The toolkit's own line, before and after: its scroll is its own.
        } else if (whole != kUnknown && newLeft != kUnknown && Holds(whole - newLeft)) {
            // The whole line's view, in the window.
            d->hscroll = whole - newLeft;
            jumped_ = false;
        } else if (anchored && !jumped_ && Holds(scroll + x)) {
            d->hscroll = scroll + x;
        } else if (viewAt_ >= start && viewAt_ <= end &&
                   Holds(qRound(d->control->cursorToX(AsInt(text_.ToShown(viewAt_)))) - viewX_)) {
            // The view the toolkit last painted is in the window: it stays until the next paint,
            // which scrolls it to the cursor as the toolkit's line would be.
            d->hscroll = qRound(d->control->cursorToX(AsInt(text_.ToShown(viewAt_)))) - viewX_;
            if (newLeft == kUnknown && left != kUnknown && !changed && !jumped_) left_ = left + scroll - d->hscroll;
            jumped_ = false;
        } else if (old.windowed && !text_.Windowed() && !jumped_) {
            // The whole line again, where the old window's place in it was lost: the text
            // before it (on the left in a line that ran right to left, after it) is taken as
            // wide a unit as the window's, and the toolkit's next paint scrolls from there as
            // the line edit's does.
            const qsizetype before = held.isRightToLeft() ? old.length - old.end : old.start;
            d->hscroll = scroll + qRound(heldWidth * qreal(before) / qreal(std::max<qsizetype>(1, old.end - old.start)));
        } else {
            // A jump: the toolkit's next paint puts the cursor at the edge of the view it came
            // in by; until then the view is out of this window.
            // A view left beyond the text's new end aligns the end with the right edge.
            const int at = qRound(d->control->cursorToX(AsInt(text_.ToShown(cursor))));
            const bool rightward = (cursor >= viewAt_) != rtl;
            const bool beyond = !rtl && viewAt_ >= n && end == n;
            d->hscroll = beyond ? std::numeric_limits<int>::max() / 4 : rightward ? at - width() : at + 1;
            pending_ = whole;
            jumped_ = true;
        }
        Shown();
    }
    const qsizetype from = text_.WindowStart();
    const qsizetype to = text_.WindowEnd();
    farBefore_ = farAfterFromEnd_ = -1;
    if (anchor < from) farBefore_ = anchor;
    if (anchor > to) farAfterFromEnd_ = n - anchor;
    ShowSelection(text_.ToShown(std::clamp(anchor, from, to)), text_.ToShown(cursor));
    settling_ = false;
    Before();
    Caret(false);
}

// Whether a view scrolled so far into the window lies inside it, as it lies inside the whole
// line: the toolkit scrolls to the cursor only from a view over its text. A line that runs
// right to left starts at the right.
bool EditWidget::Holds(int scroll) const {
    const QLineEditPrivate* d = QLineEditPrivate::get(const_cast<EditWidget*>(this));
    // The width the toolkit lays the line out in: its contents, less its margin each side,
    // which is where it draws the cursor from.
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).marginsRemoved(textMargins());
    const int margin = cursorRect().x() - d->control->cursorRect().x() - contents.x() + d->hscroll;
    const int shown = contents.width() - 2 * margin;
    const bool rtl = text_.Direction() == 1;
    const bool left = (rtl ? text_.WindowEnd() == Length() : text_.WindowStart() == 0) || scroll >= 0;
    const bool right = (rtl ? text_.WindowStart() == 0 : text_.WindowEnd() == Length()) ||
                       scroll + shown <= qRound(d->control->naturalTextWidth()) + 1;
    return left && right;
}

// What the toolkit holds now.
void EditWidget::Shown() {
    shown_ = {text_.WindowStart(), text_.WindowEnd(), Mark(), text_.Windowed(), Length()};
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

// An edit the toolkit does not make, recorded as it would have recorded it: the range as a
// selection removed, with the cursor where it is if it lies in the range, then the insertion.
void EditWidget::Edit(qsizetype from, qsizetype to, const QString& with) {
    Sync();
    const qsizetype n = Length();
    from = std::clamp<qsizetype>(from, 0, n);
    to = std::clamp<qsizetype>(to, from, n);
    const qsizetype c = CursorAt();
    const QString removed = Slice(from, to);
    if (to > from) history_.RemoveSelection({c >= from && c <= to ? c : to, from, to}, removed);
    history_.Insert({from, 0, 0}, from, with);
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
    const qsizetype selected = std::abs(cursor - anchor);
    // The toolkit's own insertion where what it holds stays small.
    const bool small = Windowed() ? FarAnchor() < 0 && text.size() <= Margin()
                                  : Length() - selected + text.size() <= text_.limits().whole;
    if (small) {
        RecordSame(text);
        QLineEdit::insert(text);
        Follow();
        return;
    }
    Edit(std::min(cursor, anchor), std::max(cursor, anchor), text);
}

// A selection replaced by the same text leaves nothing for Sync to find; the toolkit still
// records the removal and the insertion.
bool EditWidget::RecordSame(const QString& text) {
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    const qsizetype from = std::min(cursor, anchor);
    if (text.isEmpty() || cursor == anchor || Slice(from, std::max(cursor, anchor)) != text) return false;
    history_.RemoveSelection({cursor, from, std::max(cursor, anchor)}, text);
    history_.Insert({from, 0, 0}, from, text);
    return true;
}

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
    if (FarAnchor() < 0) {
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
    const bool selected = after.selEnd > after.selStart && after.selStart >= 0;
    Show(after.cursor, selected ? (after.cursor == after.selStart ? after.selEnd : after.selStart) : after.cursor, change);
    for (std::size_t i = 0; i < edits.size(); ++i) Told(removed[i].first, removed[i].second, edits[i].with);
}

// The position a word away, found as the toolkit finds it, in as much of the text around
// `from` as it takes for the answer not to depend on where the piece was cut.
qsizetype EditWidget::WordMove(qsizetype from, bool forward) const {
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

// Moving and deleting by word, past the window's edges.
bool EditWidget::WordKey(QKeyEvent* event) {
    const bool move = event == QKeySequence::MoveToNextWord || event == QKeySequence::MoveToPreviousWord;
    const bool select = event == QKeySequence::SelectNextWord || event == QKeySequence::SelectPreviousWord;
    const bool deleteBack = event == QKeySequence::DeleteStartOfWord ||
                            (event->key() == Qt::Key_Backspace && (event->modifiers() & Qt::ControlModifier));
    const bool deleteOn = event == QKeySequence::DeleteEndOfWord;
    if (!move && !select && !deleteBack && !deleteOn) return false;
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    if (move || select) {
        const bool next = event == QKeySequence::MoveToNextWord || event == QKeySequence::SelectNextWord;
        // By the line's direction: in a right-to-left line the next word lies to the left.
        const qsizetype to = WordMove(cursor, next != (text_.Direction() == 1));
        if (to != cursor) history_.Separate();
        Select(move ? to : anchor, to);
        return true;
    }
    if (isReadOnly()) return true;
    // As the toolkit does: the cursor goes a word, extending the selection, and what is then
    // selected goes, if anything is; by the bare key with Ctrl and more, and by Ctrl+Delete,
    // the character after the cursor goes where nothing is.
    const bool bare = deleteBack && event != QKeySequence::DeleteStartOfWord;
    const qsizetype to = WordMove(cursor, deleteOn);
    if (to != cursor) history_.Separate();
    Select(anchor, to);
    if (CursorAt() != AnchorAt()) {
        DeleteSelected();
    } else if (bare || deleteOn) {
        input_ = Input::Delete;
        QLineEdit::del();
        Follow();
    }
    return true;
}

bool EditWidget::WholeTextKey(QKeyEvent* event) {
    const qsizetype n = Length();
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    const auto move = [&](qsizetype a, qsizetype c) {
        if (c != cursor) history_.Separate();
        Select(a, c);
    };
    if (event == QKeySequence::SelectAll) {
        SelectAllText();
    } else if (event == QKeySequence::Copy) {
        CopyText();
    } else if (event == QKeySequence::Cut) {
        CutText();
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
        move(0, 0);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        move(n, n);
    } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock) {
        move(anchor, 0);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        move(anchor, n);
    } else if (event == QKeySequence::DeleteEndOfLine) {
        if (isReadOnly()) return true;
        Select(cursor, n);
        CopyText();
        DeleteSelected();
    } else if (event == QKeySequence::DeleteCompleteLine) {
        if (isReadOnly()) return true;
        Select(0, n);
        CopyText();
        DeleteSelected();
    } else if (WordKey(event)) {
        return true;
    } else if (FarAnchor() < 0) {
        return false;
    } else if (event == QKeySequence::MoveToNextChar || event == QKeySequence::MoveToPreviousChar) {
        // By the platform's rule the toolkit either steps from the cursor or goes to the
        // selection's end in that direction; that end is here when the toolkit stops at the
        // window's edge on the far side.
        const qsizetype far = FarAnchor();
        const bool before = farBefore_ >= 0;
        QLineEdit::keyPressEvent(event);
        const int mark = Mark();
        const int edge = before ? mark : AsInt(QLineEdit::text().size());
        if (!hasSelectedText() && cursorPosition() == edge) {
            Select(far, far);
        } else {
            farBefore_ = farAfterFromEnd_ = -1;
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

// The toolkit's accessibility events about its window, told in whole-text offsets; while the
// window is handed over again they tell nothing, for the text has not changed.
void EditWidget::Report(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    const bool text = type == QAccessible::TextInserted || type == QAccessible::TextRemoved ||
                      type == QAccessible::TextUpdated || type == QAccessible::TextCaretMoved ||
                      type == QAccessible::TextSelectionChanged;
    if (!text) {
        Forward(event);
        return;
    }
    if (settling_) return;
    const auto whole = [this](int at) { return AsInt(ToWhole(at)); };
    switch (type) {
        case QAccessible::TextInserted: {
            auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
            QAccessibleTextInsertEvent out(this, whole(e->changePosition()), e->textInserted());
            out.setCursorPosition(whole(e->cursorPosition()));
            Forward(&out);
            return;
        }
        case QAccessible::TextRemoved: {
            auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
            QAccessibleTextRemoveEvent out(this, whole(e->changePosition()), e->textRemoved());
            out.setCursorPosition(whole(e->cursorPosition()));
            Forward(&out);
            return;
        }
        case QAccessible::TextUpdated: {
            auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
            QAccessibleTextUpdateEvent out(this, whole(e->changePosition()), e->textRemoved(), e->textInserted());
            out.setCursorPosition(whole(e->cursorPosition()));
            Forward(&out);
            return;
        }
        default: Caret(true); return;
    }
}

// Where the cursor and the selection are, told if they changed since last told (or always).
void EditWidget::Caret(bool always) {
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    if (!always && cursor == toldCursor_ && anchor == toldAnchor_) return;
    toldCursor_ = cursor;
    toldAnchor_ = anchor;
    if (cursor == anchor) {
        QAccessibleTextCursorEvent out(this, AsInt(cursor));
        Forward(&out);
    } else {
        QAccessibleTextSelectionEvent out(this, AsInt(std::min(cursor, anchor)), AsInt(std::max(cursor, anchor)));
        out.setCursorPosition(AsInt(cursor));
        Forward(&out);
    }
}

// A change made here, not by the toolkit: told as the toolkit tells its own.
void EditWidget::Told(qsizetype at, const QString& removed, const QString& inserted) {
    if (removed.isEmpty() && inserted.isEmpty()) return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent out(this, AsInt(at), inserted);
        out.setCursorPosition(AsInt(CursorAt()));
        Forward(&out);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent out(this, AsInt(at), removed);
        out.setCursorPosition(AsInt(CursorAt()));
        Forward(&out);
    } else {
        QAccessibleTextUpdateEvent out(this, AsInt(at), removed, inserted);
        out.setCursorPosition(AsInt(CursorAt()));
        Forward(&out);
    }
}

// Where the view began when last painted, for the next jump of the window to go by.
void EditWidget::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    jumped_ = false;
    const int y = height() / 2;
    const int first = cursorPositionAt(QPoint(contentsRect().left(), y));
    viewAt_ = ToWhole(first);
    viewEnd_ = ToWhole(cursorPositionAt(QPoint(contentsRect().right(), y)));
    QLineEditPrivate* d = QLineEditPrivate::get(this);
    viewX_ = qRound(d->control->cursorToX(first)) - d->hscroll;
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
    if ((event->type() == QEvent::KeyPress || mouse) && !selectedAll_ && QLineEdit::text() == held && (CursorAt() != cursor || word)) {
        history_.Separate();
    }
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
        // What the toolkit takes as typed: a printable character, a format character (a
        // joiner), or a character beyond the basic plane (an emoji), as a pair.
        const bool text = !typed.isEmpty() &&
                          (typed.at(0).isPrint() || typed.at(0).category() == QChar::Other_Format ||
                           (typed.size() > 1 && typed.at(0).isHighSurrogate() && typed.at(1).isLowSurrogate()));
        if (text && !(event->modifiers() & Qt::ControlModifier) && !isReadOnly()) {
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

void EditWidget::mousePressEvent(QMouseEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (!shift && event->button() != Qt::RightButton) farBefore_ = farAfterFromEnd_ = -1;
    QLineEdit::mousePressEvent(event);
    // A press without Shift selects only as the third of a triple click (with any button but
    // the right one, as the toolkit counts it): all of the text.
    const bool all = event->button() != Qt::RightButton && !shift && hasSelectedText();
    if (all) history_.Separate();
    if (Windowed() && all) {
        selectedAll_ = true;
        SelectAllText();
    }
}

// The word under the pointer, as the toolkit selects it, found in the whole text: the
// toolkit's own search would stop at the window's edge.
void EditWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    const qsizetype cursor = CursorAt();
    QLineEdit::mouseDoubleClickEvent(event);
    if (!Windowed() || event->button() != Qt::LeftButton) return;
    const qsizetype at = ToWhole(cursorPositionAt(event->position().toPoint()));
    const qsizetype n = Length();
    const qsizetype start = WordMove(std::min(at + 1, n), false);
    qsizetype end = WordMove(start, true);
    const QString word = Slice(start, end);
    while (end > at && word.at(end - start - 1).isSpace()) --end;
    if (start != cursor || end != start) history_.Separate();
    selectedAll_ = true;
    Select(start, end);
}

void EditWidget::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        // The window system's selection, pasted at the cursor the press put down, after the
        // selection there is dropped (a press that ends a triple click selects all first).
        const qsizetype cursor = CursorAt();
        if (AnchorAt() != cursor) Select(cursor, cursor);
        InsertText(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && FarAnchor() >= 0 && clipboard->supportsSelection()) {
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
    const qsizetype at = ToWhole(cursorPositionAt(event->position().toPoint()));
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
        // (The toolkit's Delete goes to its line control, not to the widget.)
        QObject::disconnect(action, nullptr, this, nullptr);
        QObject::disconnect(action, nullptr, QLineEditPrivate::get(this)->control, nullptr);
        QObject::connect(action, &QAction::triggered, this, [this, method] { (this->*method)(); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

namespace {

// Assistive technology reads and edits the whole text, not the window the toolkit holds.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(EditWidget* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Edit()->Text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) {
            Edit()->SetText(text);
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = Edit()->isReadOnly();
        s.editable = !s.readOnly;
        s.selectableText = true;
        return s;
    }

    // selection
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const qsizetype c = Edit()->CursorAt();
        const qsizetype a = Edit()->AnchorAt();
        if (index != 0 || c == a) return;
        *start = AsInt(std::min(c, a));
        *end = AsInt(std::max(c, a));
    }
    int selectionCount() const override { return Edit()->CursorAt() == Edit()->AnchorAt() ? 0 : 1; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) Edit()->Select(Edit()->CursorAt(), Edit()->CursorAt());
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) Edit()->Select(start, end);
    }

    // cursor
    int cursorPosition() const override { return AsInt(Edit()->CursorAt()); }
    void setCursorPosition(int position) override { Edit()->Select(position, position); }

    // text
    QString text(int start, int end) const override {
        if (start > end) return QString();
        return Edit()->Slice(start, end);
    }
    int characterCount() const override { return AsInt(Edit()->Length()); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return Around(offset, type, &QAccessibleTextInterface::textBeforeOffset, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return Around(offset, type, &QAccessibleTextInterface::textAfterOffset, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return Around(offset, type, &QAccessibleTextInterface::textAtOffset, start, end);
    }

    // geometry: what shows is always in the window
    QRect characterRect(int offset) const override {
        EditWidget* edit = Edit();
        const qsizetype inWindow = offset - edit->WindowStart() + edit->Mark();
        const QString window = edit->QLineEdit::text();
        if (inWindow < edit->Mark() || inWindow >= window.size()) return QRect();
        QTextLayout layout(window, edit->font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid()) return QRect();
        // Placed against the cursor, which the line edit puts on screen.
        const QRect cursor = edit->CursorRectangle();
        const qreal shift = cursor.x() - line.cursorToX(edit->cursorPosition());
        const qreal x0 = line.cursorToX(AsInt(inWindow));
        const qreal x1 = line.cursorToX(layout.nextCursorPosition(AsInt(inWindow)));
        const QRect r(qRound(std::min(x0, x1) + shift), cursor.y(), qRound(std::abs(x1 - x0)), cursor.height());
        return QRect(edit->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        EditWidget* edit = Edit();
        const QPoint local = edit->mapFromGlobal(point);
        if (!edit->rect().contains(local)) return -1;
        return AsInt(edit->ToWhole(edit->cursorPositionAt(local)));
    }
    void scrollToSubstring(int start, int end) override {
        Edit()->Select(end, end);
        Edit()->Select(start, start);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return QString();
    }

    // editing: as the toolkit's line edit does it, the cursor ends at the text's end
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        Edit()->Replace(start, end, text);
        Edit()->Select(Edit()->Length(), Edit()->Length());
    }

private:
    EditWidget* Edit() const { return static_cast<EditWidget*>(widget()); }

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
        QString text(int s, int e) const override { return text_.mid(s, e - s); }
        int characterCount() const override { return AsInt(text_.size()); }
        QRect characterRect(int) const override { return QRect(); }
        int offsetAtPoint(const QPoint&) const override { return -1; }
        void scrollToSubstring(int, int) override {}
        QString attributes(int, int*, int*) const override { return QString(); }

    private:
        QString text_;
    };

    using Reader = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;

    // Characters, words and sentences are found in the text around the offset; a line or the
    // whole text is the whole text.
    QString Around(int offset, QAccessible::TextBoundaryType type, Reader read, int* start, int* end) const {
        constexpr qsizetype kContext = 4096;
        const bool local = type == QAccessible::CharBoundary || type == QAccessible::WordBoundary ||
                           type == QAccessible::SentenceBoundary;
        const qsizetype n = Edit()->Length();
        const qsizetype from = local ? std::clamp<qsizetype>(offset - kContext, 0, n) : 0;
        const qsizetype to = local ? std::clamp<qsizetype>(offset + kContext, 0, n) : n;
        Piece piece(Edit()->Slice(from, to));
        const QString found = (piece.*read)(AsInt(offset - from), type, start, end);
        if (*start >= 0) *start += AsInt(from);
        if (*end >= 0) *end += AsInt(from);
        return found;
    }
};

void EditEvents(QAccessibleEvent* event) {
    if (auto* edit = dynamic_cast<EditWidget*>(event->object())) {
        edit->Report(event);
        return;
    }
    Forward(event);
}

QAccessibleInterface* EditInterface(const QString&, QObject* object) {
    if (auto* edit = dynamic_cast<EditWidget*>(object)) return new EditAccessible(edit);
    return nullptr;
}

void InstallAccessible(EditWidget* edit) {
    static const bool installed = (QAccessible::installFactory(EditInterface),
                                   previousHandler = QAccessible::installUpdateHandler(EditEvents), true);
    (void)installed;
    // The toolkit may have read the line edit as its own while it was being built; that
    // reading would be kept for the widget's life.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    if (iface && !dynamic_cast<EditAccessible*>(iface)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

}  // namespace

}  // namespace vcl::detail
