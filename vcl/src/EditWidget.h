#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

#include "Widgets.h"

namespace vcl::detail {

// An edit box for text of any length. Up to Limits::whole code units it is the toolkit's line
// edit and nothing else. Beyond that, the toolkit holds only a window of the text around the
// cursor, so that what it lays out and paints on a key, a blink or a scroll is bounded by the
// window, not by the text; the rest of the text is kept here, and so is the far end of a
// selection that reaches past the window. What spans the whole text (select all, copy, cut,
// paste, Home, End, deleting such a selection) is done here; everything else (typing, moving
// by character and word, the mouse, the input method, undo within the window) stays the
// toolkit's. Positions are in UTF-16 code units, as the toolkit counts them.
class EditWidget : public QLineEdit, public ControlWidget {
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

    EditWidget();
    ~EditWidget() override;
    QWidget* AsWidget() override { return this; }
    QString Text() const override;
    void SetText(const QString& text) override;
    void Clear();
    void SetLimits(const Limits& limits);  // for tests and benchmarks: small windows

    // The whole text's view.
    qsizetype Length() const;
    qsizetype CursorAt() const;
    qsizetype AnchorAt() const;  // the selection's other end; CursorAt() without one
    QString Slice(qsizetype from, qsizetype to) const;
    void Select(qsizetype anchor, qsizetype cursor);
    // Replaces the range; the cursor ends after what was put in.
    void Replace(qsizetype from, qsizetype to, const QString& with);
    bool Windowed() const noexcept { return windowed_; }
    qsizetype WindowStart() const noexcept { return windowed_ ? start_ : 0; }
    // Positions in what the toolkit holds: the window, after a direction mark if it has one.
    int Mark() const;
    QString WindowText() const;
    qsizetype ToWhole(int inToolkit) const;

    // What the keys and the context menu do on the whole text.
    void CopyText(QClipboard::Mode mode = QClipboard::Clipboard);
    void CutText();
    void PasteText(QClipboard::Mode mode = QClipboard::Clipboard);
    void DeleteSelected();
    void SelectAllText();
    void CopyWhole() { CopyText(); }
    void PasteWhole() { PasteText(); }
    QRect CursorRectangle() const { return cursorRect(); }
    bool UndoAvailable() const { return isUndoAvailable(); }
    bool RedoAvailable() const { return isRedoAvailable(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    qsizetype Half() const;
    qsizetype Margin() const;
    bool WholeTextKey(QKeyEvent* event);
    void InsertText(const QString& text);  // over the selection, as typing does
    void Gather(qsizetype growth);         // the whole text into outside_
    void Settle(qsizetype cursor, qsizetype anchor);
    void Follow();  // after the toolkit handled input: move the window, or change mode
    QChar DirectionMark(qsizetype from, qsizetype to) const;
    int FirstStrongIn(qsizetype from, qsizetype to, int& isolates) const;
    bool Shift(qsizetype cursor, qsizetype anchor);
    void Show(QString window, QChar mark, qsizetype from, qsizetype n, qsizetype cursor, qsizetype anchor);
    void ShowSelection(qsizetype anchor, qsizetype cursor);
    qsizetype FarAnchor() const;
    qsizetype Snap(qsizetype at, bool forward) const;
    void ReleaseIfLarge(qsizetype before);
    static void TrimHeap();

    Limits limits_;
    bool windowed_ = false;
    bool settling_ = false;
    bool gathered_ = false;  // outside_ holds the whole text, between Gather and Settle
    bool extends_ = false;  // the input at hand extends a selection: Shift, or a drag
    // Windowed: the text before the window and the text after it, back to back, and where
    // the window goes in.
    QString outside_;
    qsizetype start_ = 0;
    // A selection's end outside the window: before it, as a position, or after it, as a
    // distance from the text's end (neither moves while the window is edited); -1: none.
    qsizetype farBefore_ = -1;
    qsizetype farAfterFromEnd_ = -1;
    QChar mark_;  // the direction mark in front of the window, if any
};

}  // namespace vcl::detail
