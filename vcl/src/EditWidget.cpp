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
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <limits>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vcl::detail {

namespace {

void InstallAccessible(EditWidget* edit);

// The toolkit takes positions as int; a window or a text it holds whole always fits.
int AsInt(qsizetype n) { return static_cast<int>(std::clamp<qsizetype>(n, 0, std::numeric_limits<int>::max())); }

// The direction of the first strong character outside isolates, as the toolkit finds a
// paragraph's: 1 right to left, 0 left to right, -1 none; `isolates` carries over pieces.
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

}  // namespace

EditWidget::EditWidget() {
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
    InstallAccessible(this);
}

EditWidget::~EditWidget() = default;

qsizetype EditWidget::Margin() const {
    if (limits_.pixelsPerCharacter <= 0) return limits_.margin;
    return std::max<qsizetype>(limits_.margin, width() / limits_.pixelsPerCharacter);
}

qsizetype EditWidget::Half() const { return std::max(limits_.half, 2 * Margin()); }

void EditWidget::SetLimits(const Limits& limits) {
    const QString text = Text();
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    limits_ = limits;
    outside_ = text;
    gathered_ = true;
    Settle(cursor, anchor);
}

qsizetype EditWidget::Length() const {
    if (gathered_) return outside_.size();
    return (windowed_ ? outside_.size() : 0) + QLineEdit::text().size() - Mark();
}

int EditWidget::Mark() const {
    if (!windowed_ || mark_.isNull()) return 0;
    const QString held = QLineEdit::text();
    return !held.isEmpty() && held.front() == mark_ ? 1 : 0;
}

QString EditWidget::WindowText() const {
    QString held = QLineEdit::text();
    if (Mark()) held.remove(0, 1);
    return held;
}

qsizetype EditWidget::ToWhole(int inToolkit) const { return WindowStart() + std::max(0, inToolkit - Mark()); }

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

QString EditWidget::Slice(qsizetype from, qsizetype to) const {
    const qsizetype n = Length();
    from = std::clamp<qsizetype>(from, 0, n);
    to = std::clamp<qsizetype>(to, from, n);
    if (gathered_) return outside_.mid(from, to - from);
    if (!windowed_) return QLineEdit::text().mid(from, to - from);
    const QString window = WindowText();
    const qsizetype end = start_ + window.size();
    QString out;
    out.reserve(to - from);
    if (from < start_) out += QStringView(outside_).mid(from, std::min(to, start_) - from);
    if (to > start_ && from < end) {
        const qsizetype a = std::max(from, start_);
        out += QStringView(window).mid(a - start_, std::min(to, end) - a);
    }
    if (to > end) {
        const qsizetype a = std::max(from, end);
        out += QStringView(outside_).mid(a - window.size(), to - a);
    }
    return out;
}

QString EditWidget::Text() const { return windowed_ ? Slice(0, Length()) : QLineEdit::text(); }

void EditWidget::SetText(const QString& text) {
    const qsizetype before = Length();
    outside_ = text;
    gathered_ = true;
    Settle(text.size(), text.size());
    ReleaseIfLarge(before);
}

void EditWidget::Clear() {
    if (!windowed_) {
        QLineEdit::clear();  // undoable, as the toolkit's
        return;
    }
    SetText(QString());
}

// A text of megabytes lives in blocks that the allocator keeps once they are freed, unless told.
void EditWidget::ReleaseIfLarge(qsizetype before) {
    if (before > limits_.whole && Length() < before / 2) TrimHeap();
}

void EditWidget::TrimHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void EditWidget::Gather(qsizetype growth) {
    gathered_ = true;
    if (!windowed_) {
        outside_ = QLineEdit::text();
        if (growth > 0) outside_.reserve(outside_.size() + growth);
        return;
    }
    const QString window = WindowText();
    // Exactly what is needed: growing by the toolkit's rule could double a text of megabytes.
    const qsizetype need = outside_.size() + window.size() + std::max<qsizetype>(growth, 0);
    if (outside_.capacity() < need) outside_.reserve(need);
    outside_.insert(start_, window);
    start_ = 0;
}

// A grapheme boundary at or next to the position, so that the window never splits what a
// person reads as one character.
qsizetype EditWidget::Snap(qsizetype at, bool forward) const {
    const qsizetype n = Length();
    if (at <= 0) return 0;
    if (at >= n) return n;
    constexpr qsizetype kContext = 64;
    const qsizetype from = std::max<qsizetype>(0, at - kContext);
    const qsizetype to = std::min(n, at + kContext);
    const QString piece = Slice(from, to);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, piece);
    finder.setPosition(AsInt(at - from));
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
int EditWidget::FirstStrongIn(qsizetype from, qsizetype to, int& isolates) const {
    constexpr qsizetype kPiece = 4096;
    for (qsizetype at = from; at < to; at += kPiece) {
        if (const int found = FirstStrong(Slice(at, std::min(to, at + kPiece)), isolates); found >= 0) return found;
    }
    return -1;
}

void EditWidget::Settle(qsizetype cursor, qsizetype anchor) {
    const qsizetype n = outside_.size();
    cursor = std::clamp<qsizetype>(cursor, 0, n);
    anchor = std::clamp<qsizetype>(anchor, 0, n);
    if (n <= limits_.whole) {
        settling_ = true;
        gathered_ = false;
        windowed_ = false;
        start_ = 0;
        farBefore_ = farAfterFromEnd_ = -1;
        QString whole = std::exchange(outside_, QString());
        whole.squeeze();  // what was a long text's room goes, not into the toolkit's hands
        QLineEdit::setText(whole);
        ShowSelection(anchor, cursor);
        settling_ = false;
        return;
    }
    const qsizetype from = Snap(cursor - Half(), false);
    const qsizetype to = Snap(cursor + Half(), true);
    const QChar mark = DirectionMark(from, to);
    QString window = outside_.mid(from, to - from);
    outside_.remove(from, to - from);
    gathered_ = false;
    Show(std::move(window), mark, from, n, cursor, anchor);
}

// Moves the window to the cursor without gathering the whole text, where the new window
// overlaps the old: one replace in outside_, next to the window, instead of two through it.
bool EditWidget::Shift(qsizetype cursor, qsizetype anchor) {
    const qsizetype n = Length();
    const QString old = WindowText();
    const qsizetype s = start_;
    const qsizetype e = s + old.size();
    const qsizetype from = Snap(cursor - Half(), false);
    const qsizetype to = Snap(cursor + Half(), true);
    const bool right = from >= s && to >= e && from <= e;
    const bool left = from <= s && to <= e && to >= s;
    if (!right && !left) return false;
    const QChar mark = DirectionMark(from, to);
    QString window = Slice(from, to);
    // Exactly what is needed, as in Gather, with room for the next few moves.
    const qsizetype growth = (right ? (from - s) - (to - e) : (e - to) - (s - from));
    if (outside_.capacity() < outside_.size() + growth) outside_.reserve(outside_.size() + growth + 2 * Half());
    if (right) {
        outside_.replace(s, to - e, old.constData(), from - s);  // the text that left the window goes before it
    } else {
        outside_.replace(from, s - from, old.constData() + (to - s), e - to);  // ... or after it
    }
    Show(std::move(window), mark, from, n, cursor, anchor);
    return true;
}

// Hands the toolkit the window, which starts at `from` in a text of n, with the cursor and
// the selection's ends that fall in it.
void EditWidget::Show(QString window, QChar mark, qsizetype from, qsizetype n, qsizetype cursor, qsizetype anchor) {
    settling_ = true;
    const qsizetype to = from + window.size();
    windowed_ = true;
    start_ = from;
    mark_ = mark;
    if (!mark_.isNull()) window.prepend(mark_);
    QLineEdit::setText(window);
    farBefore_ = farAfterFromEnd_ = -1;
    if (anchor < from) farBefore_ = anchor;
    if (anchor > to) farAfterFromEnd_ = n - anchor;
    ShowSelection(AsInt(std::clamp(anchor, from, to) - from) + Mark(), AsInt(cursor - from) + Mark());
    settling_ = false;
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

// The toolkit gives a line the direction of its first strong character. A window that begins
// in the middle of the text gets the whole line's with a mark of that direction in front, or a
// window beginning in Arabic would run right to left inside a line that runs left to right.
// The search for the line's first strong character stops after 64 K characters, so that a
// text of nothing but digits or blanks costs no more than any other; past that, the window's
// own direction stands.
QChar EditWidget::DirectionMark(qsizetype from, qsizetype to) const {
    if (from == 0) return QChar();
    constexpr qsizetype kSearched = 64 * 1024;
    int isolates = 0;
    int whole = FirstStrongIn(0, std::min(to, kSearched), isolates);
    if (whole < 0 && to < kSearched) whole = FirstStrongIn(to, std::min(Length(), kSearched), isolates);
    isolates = 0;
    const int inWindow = FirstStrongIn(from, to, isolates);
    if (whole < 0) return QChar();
    const bool wholeRtl = whole == 1;
    if (wholeRtl == (inWindow == 1)) return QChar();
    return wholeRtl ? QChar(0x200F) : QChar(0x200E);
}

void EditWidget::Follow() {
    if (settling_) return;
    if (!windowed_) {
        if (QLineEdit::text().size() > limits_.whole) {
            const qsizetype cursor = CursorAt();
            const qsizetype anchor = AnchorAt();
            Gather(0);
            Settle(cursor, anchor);
        }
        return;
    }
    const int mark = Mark();
    const qsizetype window = QLineEdit::text().size() - mark;
    const int c = cursorPosition() - mark;
    if (farBefore_ >= 0 || farAfterFromEnd_ >= 0) {
        // The far end holds while the toolkit's own selection still starts at the window's
        // edge on that side: it has only moved its cursor.
        const qsizetype edge = farBefore_ >= 0 ? 0 : window;
        const bool kept = hasSelectedText() ? (c + mark == selectionStart() ? selectionEnd() : selectionStart()) - mark == edge
                                            : extends_ && c == edge;
        if (!kept) farBefore_ = farAfterFromEnd_ = -1;
    }
    const qsizetype n = outside_.size() + window;
    const bool nearStart = start_ > 0 && c < Margin();
    const bool nearEnd = start_ + window < n && window - c < Margin();
    const bool overgrown = window > 2 * (Half() + Margin());
    if (n <= limits_.whole || nearStart || nearEnd || overgrown) {
        const qsizetype cursor = CursorAt();
        const qsizetype anchor = AnchorAt();
        if (n > limits_.whole && !overgrown && Shift(cursor, anchor)) return;
        Gather(0);
        Settle(cursor, anchor);
    }
}

void EditWidget::Select(qsizetype anchor, qsizetype cursor) {
    const qsizetype n = Length();
    anchor = std::clamp<qsizetype>(anchor, 0, n);
    cursor = std::clamp<qsizetype>(cursor, 0, n);
    Gather(0);
    Settle(cursor, anchor);
}

void EditWidget::Replace(qsizetype from, qsizetype to, const QString& with) {
    const qsizetype n = Length();
    from = std::clamp<qsizetype>(from, 0, n);
    to = std::clamp<qsizetype>(to, from, n);
    Gather(with.size() - (to - from));
    outside_.replace(from, to - from, with);
    Settle(from + with.size(), from + with.size());
    ReleaseIfLarge(n);
}

void EditWidget::InsertText(const QString& text) {
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    const qsizetype selected = std::abs(cursor - anchor);
    // The toolkit's own insertion where what it holds stays small: it can be undone.
    const bool small = windowed_ ? FarAnchor() < 0 && text.size() <= Margin()
                                 : Length() - selected + text.size() <= limits_.whole;
    if (small) {
        QLineEdit::insert(text);
        Follow();
        return;
    }
    Replace(std::min(cursor, anchor), std::max(cursor, anchor), text);
}

void EditWidget::CopyText(QClipboard::Mode mode) {
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    if (cursor == anchor) return;
    QGuiApplication::clipboard()->setText(Slice(std::min(cursor, anchor), std::max(cursor, anchor)), mode);
}

void EditWidget::DeleteSelected() {
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    if (cursor == anchor || isReadOnly()) return;
    if (FarAnchor() < 0) {
        QLineEdit::del();  // the selection is all in the toolkit's hands: undoable
        Follow();
        return;
    }
    Replace(std::min(cursor, anchor), std::max(cursor, anchor), QString());
}

void EditWidget::CutText() {
    if (isReadOnly()) return;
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
        InsertText(text);
    }
    // What the window system handed over came in buffers as large as the text, gone now.
    if (pasted > limits_.whole) TrimHeap();
}

void EditWidget::SelectAllText() { Select(0, Length()); }

bool EditWidget::WholeTextKey(QKeyEvent* event) {
    const qsizetype n = Length();
    const qsizetype cursor = CursorAt();
    const qsizetype anchor = AnchorAt();
    if (event == QKeySequence::SelectAll) {
        SelectAllText();
    } else if (event == QKeySequence::Copy) {
        CopyText();
    } else if (event == QKeySequence::Cut) {
        CutText();
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
        Select(0, 0);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        Select(n, n);
    } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock) {
        Select(anchor, 0);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        Select(anchor, n);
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
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
               event == QKeySequence::Delete || event == QKeySequence::DeleteStartOfWord ||
               event == QKeySequence::DeleteEndOfWord) {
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

bool EditWidget::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: extends_ = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier; break;
        case QEvent::MouseMove: extends_ = true; break;
        case QEvent::MouseButtonPress:
            extends_ = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
            break;
        default: extends_ = false; break;
    }
    const bool handled = QLineEdit::event(event);
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Drop:
        case QEvent::FocusIn:
        case QEvent::FocusOut: Follow(); break;
        default: break;
    }
    return handled;
}

void EditWidget::keyPressEvent(QKeyEvent* event) {
    // Always here: the toolkit would take a pasted megabyte whole.
    if (event == QKeySequence::Paste) {
        PasteText();
        event->accept();
        return;
    }
    if (windowed_ && WholeTextKey(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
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
    QLineEdit::inputMethodEvent(event);
}

void EditWidget::mousePressEvent(QMouseEvent* event) {
    if (!(event->modifiers() & Qt::ShiftModifier)) farBefore_ = farAfterFromEnd_ = -1;
    QLineEdit::mousePressEvent(event);
}

void EditWidget::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        // The window system's selection, pasted at the cursor the press put down.
        Select(CursorAt(), CursorAt());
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
    if (!data->hasText() || isReadOnly() || (FarAnchor() < 0 && held + data->text().size() <= limits_.whole)) {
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
    // The entries that reach past the window are ours. The toolkit's entries carry no names:
    // they are known by their shortcuts, and Delete by following Paste.
    const auto shortcut = [](QKeySequence::StandardKey key) {
        return QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    const std::pair<QKeySequence::StandardKey, void (EditWidget::*)()> ours[] = {
        {QKeySequence::Cut, &EditWidget::CutText},
        {QKeySequence::Copy, &EditWidget::CopyWhole},
        {QKeySequence::Paste, &EditWidget::PasteWhole},
        {QKeySequence::SelectAll, &EditWidget::SelectAllText},
    };
    bool afterPaste = false;
    for (QAction* action : menu->actions()) {
        void (EditWidget::*method)() = nullptr;
        if (afterPaste && !action->isSeparator() && !action->text().contains(QLatin1Char('\t'))) {
            method = &EditWidget::DeleteSelected;
        }
        afterPaste = false;
        for (const auto& [key, handler] : ours) {
            if (action->text().endsWith(shortcut(key))) method = handler;
        }
        afterPaste = method == &EditWidget::PasteWhole;
        if (!method) continue;
        QObject::disconnect(action, nullptr, this, nullptr);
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

QAccessibleInterface* EditInterface(const QString&, QObject* object) {
    if (auto* edit = dynamic_cast<EditWidget*>(object)) return new EditAccessible(edit);
    return nullptr;
}

void InstallAccessible(EditWidget* edit) {
    static const bool installed = (QAccessible::installFactory(EditInterface), true);
    (void)installed;
    // The toolkit may have read the line edit as its own while it was being built; that
    // reading would be kept for the widget's life.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    if (iface && !dynamic_cast<EditAccessible*>(iface)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

}  // namespace

}  // namespace vcl::detail
