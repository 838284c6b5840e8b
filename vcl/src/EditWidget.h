#pragma once

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <limits>
#include <vector>

#include "EditReading.h"
#include "EditText.h"
#include "EditView.h"
#include "Widgets.h"

namespace vcl::detail {

// The width of `piece` laid out on one line in `font`, in a line that runs right to left where
// `rtl`, as the toolkit's line edit lays out its text (trailing blanks included, control
// characters drawn as blanks): its advance, how far on the text after it would be drawn, not
// counting how far its last glyph reaches past that. Where its ends are places the window's
// edges may take, that is the width of the piece in the whole line.
qreal LaidWidth(const QString& piece, const QFont& font, bool rtl);

// An edit box for text of any length. Up to Limits::whole code units the toolkit's line edit
// holds the whole text; beyond that it holds only a window of the text around the cursor, so
// that what it lays out and paints on a key, a blink or a scroll is bounded by the window, not
// by the text. EditText keeps the whole and says where the window lies; this class hands the
// toolkit the window, follows what the toolkit does with it, and does here what reaches past
// it: select all, copy, cut, paste, Home, End, moving and deleting by word, deleting a
// selection whose far end lies outside the window, and undo, whose history is kept in
// whole-text positions so that it reaches across all of these and across the window's moves.
// Positions are in UTF-16 code units, as the toolkit counts them.
class EditWidget : public QLineEdit, public ControlWidget {
public:
    using Limits = EditText::Limits;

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
    const EditText& Whole() const noexcept { return text_; }
    bool Windowed() const noexcept { return text_.Windowed(); }
    qsizetype WindowStart() const noexcept { return text_.WindowStart(); }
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
    void Undo();
    void Redo();
    void CopyWhole() { CopyText(); }
    void PasteWhole() { PasteText(); }
    void DeleteFromMenu();
    QRect CursorRectangle() const { return cursorRect(); }
    // Whether the box knows where its view lies in the whole line. A jump of the window that
    // the whole line's scroll cannot place, an edit that turns the line, each where the window
    // lies further than the box measures the text beside it (a window's worth) from where its
    // place is known, a window whose runs are ordered within it alone and a window with a gap
    // lose it: where it lies then depends on the width of text the box does not lay out.
    bool ViewPlaced() const noexcept { return placed_; }
    bool UndoAvailable() const { return !isReadOnly() && history_.CanUndo(); }
    bool RedoAvailable() const { return !isReadOnly() && history_.CanRedo(); }
    void Report(QAccessibleEvent* event);  // the toolkit's accessibility events, told whole

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    using Input = EditHistory::Input;
    qsizetype Half() const;
    qsizetype Margin() const;
    bool WholeTextKey(QKeyEvent* event);
    qsizetype WordMove(qsizetype from, bool forward) const { return text_.WordMove(from, forward); }
    int PointerAt(QPointF at);  // the pointer's position in what the toolkit holds
    void Land(QPointF at, bool extend);
    void InsertText(const QString& text);  // over the selection, as typing does
    bool RecordSame(const QString& text);
    void Edit(qsizetype from, qsizetype to, const QString& with);  // recorded for undo
    void Before();  // the state the next input starts from
    void Sync();    // the toolkit's edits, into the whole text and the history
    void Follow();  // after the toolkit handled input: move the window, or change mode
    // A change to the text made outside the toolkit: [from, to) of the text before it.
    struct Change {
        qsizetype from = std::numeric_limits<qsizetype>::max(), to = -1;
    };
    void Show(qsizetype cursor, qsizetype anchor, const Change& change, bool move = false);
    void Shown();
    void ComeIn(qsizetype cursor);
    int LineWidth() const;
    void Caret(bool always);
    void Told(qsizetype at, const QString& removed, const QString& inserted);
    bool Holds(int scroll) const;
    int MeasuredLeft(const KnownPlace& from) const;
    void Apply(const std::vector<EditHistory::Edit>& edits, const EditHistory::State& after);
    void ShowSelection(qsizetype anchor, qsizetype cursor);
    qsizetype FarAnchor() const;
    qsizetype ShownAnchor(qsizetype anchor) const;
    void ReleaseIfLarge(qsizetype before);
    static void TrimHeap();

    EditText text_;
    EditHistory history_;
    bool settling_ = false;
    bool extends_ = false;  // the input at hand extends a selection: Shift, or a drag
    bool selectedAll_ = false;  // the input at hand selected all, or moved the cursor by itself
    // A triple click selected all, and the window waits for the next paint or key to move.
    bool allPending_ = false;
    Input input_ = Input::Other;
    EditHistory::State before_;  // before the input at hand, in whole-text positions
    qsizetype beforeAnchor_ = 0;
    int beforeShown_ = 0;  // the toolkit's cursor before it, and its anchor
    qsizetype beforeAnchorShown_ = 0;
    // The view when last painted: its first and last positions, and where the first is drawn.
    qsizetype viewAt_ = 0;
    qsizetype viewEnd_ = 0;
    int viewX_ = 0;
    bool painted_ = false;  // a paint has placed the view
    bool paintedRtl_ = false;  // the way the line ran then
    bool placed_ = true;  // the view's place in the whole line is known, not estimated
    // Where the window's left end lies in the whole line, in pixels, as far as the view's moves
    // have kept track of it, and a jump that no paint has followed yet.
    ViewTrack track_;
    bool leftRtl_ = false;  // the way the line ran when track_.left was found
    FarEnd far_;  // a selection's end outside the window
    // What the toolkit holds: where, whether behind a mark, and of how long a text.
    struct View {
        qsizetype start = 0, end = 0;
        int mark = 0;
        bool windowed = false;
        qsizetype length = 0;
        qsizetype gapFrom = 0, gapTo = 0;  // the part it is not handed
    };
    View shown_;
    CaretNews told_;  // as last told to assistive technology
};

}  // namespace vcl::detail
