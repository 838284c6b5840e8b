/*
 * Shows an edit box to assistive technology as one whole text, whatever window of it the line edit
 * beneath holds. Questions and edits come in through the interface object that the installed
 * factory makes, and are answered from the widget in whole-text offsets. Events go the other way:
 * a handler installed for the application picks out those of edit boxes, has their positions
 * converted and forwards them, and lets other events through as they are. Both directions depend
 * on the one-time installation, which also sets the handler that forwarding reads.
 */
#include "EditAccessible.h"

#include <QAccessibleWidget>
#include <QTextLayout>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "EditReading.h"
#include "EditWidget.h"

namespace vcl::detail {

namespace {

// Accessibility events go on to whoever took them before, or to the platform's bridge.
QAccessible::UpdateHandler previousHandler = nullptr;

// Assistive technology reads and edits the whole text, not the window the toolkit holds.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(EditWidget* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The pointer leaves as void*, so it must first be cast to the base asked for: the bases
        // lie at different addresses, and a bare `this` would be read as the wrong one.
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
        // There is at most one selection, so another index gives 0, 0. Cursor 8 with anchor 3
        // gives 3 and 8.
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
        // The pointer names the interface's own method, which is called on a piece of the text and
        // not on this object, so the call does not come back to this override.
        return TextAround(Edit()->Whole(), offset, type, &QAccessibleTextInterface::textBeforeOffset, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return TextAround(Edit()->Whole(), offset, type, &QAccessibleTextInterface::textAfterOffset, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        return TextAround(Edit()->Whole(), offset, type, &QAccessibleTextInterface::textAtOffset, start, end);
    }

    // geometry: what shows is always in the window
    QRect characterRect(int offset) const override {
        EditWidget* edit = Edit();
        const vcl::detail::EditText& text = edit->Whole();
        const qsizetype inWindow = text.ToShown(offset);
        const QString window = edit->QLineEdit::text();
        // ToShown clamps, so an offset outside the window or in the gap would come back as a valid
        // position and get another character's rectangle. With a window from 100 and a gap from
        // 150 to 900, offset 400 would land at the cut, 50 into the window.
        const bool held = offset >= text.WindowStart() && offset < text.WindowEnd() && (offset < text.GapFrom() || offset >= text.GapTo());
        if (!held || inWindow >= window.size()) return QRect();
        QTextLayout layout(window, edit->font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid()) return QRect();
        // Placed against the cursor, which the line edit puts on screen.
        const QRect cursor = edit->CursorRectangle();
        // The layout knows nothing of how far the widget has scrolled. With the cursor at 140 in
        // the layout and at 40 in the widget, the shift is -100, and a character laid out at 150
        // shows at 50.
        const qreal shift = cursor.x() - line.cursorToX(edit->cursorPosition());
        const qreal x0 = line.cursorToX(AsInt(inWindow));
        // The next cursor position, not one code unit on, so that a surrogate pair or a letter
        // with its marks is measured whole. In right-to-left text it lies to the left, hence the
        // minimum and absolute width below.
        const qreal x1 = line.cursorToX(layout.nextCursorPosition(AsInt(inWindow)));
        const QRect r(qRound(std::min(x0, x1) + shift), cursor.y(), qRound(std::abs(x1 - x0)), cursor.height());
        return QRect(edit->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        EditWidget* edit = Edit();
        const QPoint local = edit->mapFromGlobal(point);
        // Without this, a point outside the box would get the nearest position instead of none.
        if (!edit->rect().contains(local)) return -1;
        return AsInt(edit->ToWhole(edit->cursorPositionAt(local)));
    }
    void scrollToSubstring(int start, int end) override {
        // The start comes last, so that the cursor rests there and the start is what shows if the
        // range is wider than the box.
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
        // The length is read after the change: with [2, 5) deleted from 10 characters, the cursor
        // goes to 7.
        Edit()->Select(Edit()->Length(), Edit()->Length());
    }

private:
    EditWidget* Edit() const { return static_cast<EditWidget*>(widget()); }
};

void EditEvents(QAccessibleEvent* event) {
    if (auto* edit = dynamic_cast<EditWidget*>(event->object())) {
        edit->Report(event);
        return;
    }
    ForwardAccessible(event);
}

QAccessibleInterface* EditInterface(const QString&, QObject* object) {
    if (auto* edit = dynamic_cast<EditWidget*>(object)) return new EditAccessible(edit);
    // Null lets Qt go on to its other factories. An interface returned above is owned by Qt's
    // cache.
    return nullptr;
}

// A change of the text, of `type`, told in whole-text offsets.
void TellText(QObject* edit, QAccessible::Event type, int at, const QString& removed, const QString& inserted, int cursor) {
    // Each event goes straight to ForwardAccessible: sent through Qt's usual entry it would reach
    // EditEvents again and have its offsets converted twice. The cursor is set explicitly because
    // the event's constructor only derives one from the place of the change.
    if (type == QAccessible::TextInserted) {
        QAccessibleTextInsertEvent out(edit, at, inserted);
        out.setCursorPosition(cursor);
        ForwardAccessible(&out);
    } else if (type == QAccessible::TextRemoved) {
        QAccessibleTextRemoveEvent out(edit, at, removed);
        out.setCursorPosition(cursor);
        ForwardAccessible(&out);
    } else {
        QAccessibleTextUpdateEvent out(edit, at, removed, inserted);
        out.setCursorPosition(cursor);
        ForwardAccessible(&out);
    }
}

}  // namespace

void ForwardAccessible(QAccessibleEvent* event) {
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    // Once a handler is installed, Qt no longer notifies the bridge itself, so without this step
    // events would end here.
    if (QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility* accessibility = platform->accessibility()) accessibility->notifyAccessibilityUpdate(event);
    }
}

void InstallAccessible(EditWidget* edit) {
    // Must run only once, which the static ensures. A second installUpdateHandler would return
    // EditEvents itself as the previous handler, and an event of any other widget would then go
    // round between it and ForwardAccessible without end.
    static const bool installed = (QAccessible::installFactory(EditInterface),
                                   previousHandler = QAccessible::installUpdateHandler(EditEvents), true);
    (void)installed;
    // The toolkit may have read the line edit as its own while it was being built; that
    // reading would be kept for the widget's life.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
    // Dropping the cached interface makes the next query ask the factories again, which now
    // include EditInterface.
    if (iface && !dynamic_cast<EditAccessible*>(iface)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

// The toolkit's accessibility events about its window, told in whole-text offsets; while the
// window is handed over again they tell nothing, for the text has not changed.
void EditWidget::Report(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    const bool text = type == QAccessible::TextInserted || type == QAccessible::TextRemoved ||
                      type == QAccessible::TextUpdated || type == QAccessible::TextCaretMoved ||
                      type == QAccessible::TextSelectionChanged;
    if (!text) {
        ForwardAccessible(event);
        return;
    }
    if (settling_) return;
    const auto whole = [this](int at) { return AsInt(ToWhole(at)); };
    QString removed, inserted;
    int at = 0;
    switch (type) {
        case QAccessible::TextInserted: {
            auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
            at = e->changePosition();
            inserted = e->textInserted();
            break;
        }
        case QAccessible::TextRemoved: {
            auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
            at = e->changePosition();
            removed = e->textRemoved();
            break;
        }
        case QAccessible::TextUpdated: {
            auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
            at = e->changePosition();
            removed = e->textRemoved();
            inserted = e->textInserted();
            break;
        }
        // Nothing is read from the event here: Caret asks the widget for its cursor and anchor,
        // already in whole-text offsets. It tells them even if unchanged, since the toolkit itself
        // reported a move.
        default: Caret(true); return;
    }
    const int cursor = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    TellText(this, type, whole(at), removed, inserted, whole(cursor));
}

// Where the cursor and the selection are, told if they changed since last told (or always).
void EditWidget::Caret(bool always) {
    // Tell also remembers what it returns, so a later call without `always` at the same cursor and
    // anchor stays silent.
    const std::optional<CaretNews::Caret> caret = told_.Tell(CursorAt(), AnchorAt(), always);
    if (!caret) return;
    if (caret->start == caret->end) {
        QAccessibleTextCursorEvent out(this, AsInt(caret->cursor));
        ForwardAccessible(&out);
    } else {
        QAccessibleTextSelectionEvent out(this, AsInt(caret->start), AsInt(caret->end));
        // The constructor takes the selection's end as the cursor, which is wrong for a selection
        // made backwards: there the cursor is at the start.
        out.setCursorPosition(AsInt(caret->cursor));
        ForwardAccessible(&out);
    }
}

// A change made here, not by the toolkit: told as the toolkit tells its own.
void EditWidget::Told(qsizetype at, const QString& removed, const QString& inserted) {
    if (removed.isEmpty() && inserted.isEmpty()) return;
    const QAccessible::Event type = removed.isEmpty()    ? QAccessible::TextInserted
                                    : inserted.isEmpty() ? QAccessible::TextRemoved
                                                         : QAccessible::TextUpdated;
    // The cursor is read now, so the change and the cursor's move must both be done before this is
    // called. `at` is a whole-text offset already and is not converted.
    TellText(this, type, AsInt(at), removed, inserted, AsInt(CursorAt()));
}

}  // namespace vcl::detail
