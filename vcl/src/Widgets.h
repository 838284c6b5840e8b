#pragma once

// The toolkit's widgets behind the library's controls. Each keeps a pointer back to its
// control, which the control clears before it deletes the widget, so that no event reaches a
// control that is going away.

#include <QElapsedTimer>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QPointer>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace vcl::detail {

QString ToQt(const AnsiString& text);
AnsiString FromQt(const QString& text);
QColor ResolveColor(TColor color);

// The ink of text laid out from a top-left corner at 0, 0 as the toolkit draws it, lines
// broken only where it breaks them, in the font and its fallbacks, glyph by glyph: what a
// mark placed below its letter or a taller fallback's glyph reaches too. height, if given,
// gets the lines' height.
QRectF LaidOutInk(const QString& text, const QFont& font, qreal* height = nullptr);

// A text as the window system gets it, a window's title say: past kWindowSystemText UTF-16
// units it is cut at the last whole character before and ends in "…". A window system refuses
// a longer one, or closes the connection (an X server past its maximum request size), and
// none shows that much in a title bar anyway.
constexpr qsizetype kWindowSystemText = 1024;
QString WindowSystemText(const QString& text);

class ControlWidget;

// The toolkit's widget of a control, and the control of a widget (null for a widget that is
// no control's, or whose control is going away).
QWidget* WidgetOf(const TControl* control);
TControl* ControlOf(const QWidget* widget);
template <class Control>
Control* ControlOf(const QWidget* widget) {
    return dynamic_cast<Control*>(ControlOf(widget));
}

// What a window paints with; TCanvas draws on it during the paint event.
class Painter : public QPainter {
public:
    using QPainter::QPainter;
};

// The one base of every widget the library creates.
class ControlWidget {
public:
    virtual ~ControlWidget() = default;
    virtual QWidget* AsWidget() = 0;
    // The control's text, for the widgets that show one; straight calls, not Qt's properties.
    virtual QString Text() const { return {}; }
    virtual void SetText(const QString&) {}
    void Detach() noexcept { control_ = nullptr; }
    void Attach(TControl* control) noexcept { control_ = control; }
    TControl* Control() const noexcept { return control_; }

    // For assistive technology: the label that names this control, and the controls that a
    // label names.
    QPointer<QWidget> labelledBy;
    QList<QPointer<QWidget>> labelFor;

protected:
    TControl* control_ = nullptr;
};

class FormWidget : public QWidget, public ControlWidget {
public:
    FormWidget();
    QWidget* AsWidget() override { return this; }
    // The whole caption; the title handed to the window system is its WindowSystemText.
    QString Text() const override { return caption_; }
    void SetText(const QString& text) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs the window's paint handler on a canvas over the painter.
    void PaintForm(TForm& form, Painter& painter);
    QString caption_;
};

class LabelWidget : public QLabel, public ControlWidget {
public:
    LabelWidget();
    QWidget* AsWidget() override { return this; }
    QString Text() const override { return text(); }
    void SetText(const QString& text) override { setText(text); }
};

class ButtonWidget : public QPushButton, public ControlWidget {
public:
    ButtonWidget();
    QWidget* AsWidget() override { return this; }
    QString Text() const override { return text(); }
    void SetText(const QString& text) override { setText(text); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class ListModel;

// What a focused list box draws as its frame, so that the focus shows on it as on an edit box.
QColor FocusOutline(const QPalette& palette);
void PaintFocusFrame(QWidget& list);

// A list box's view. Its entries are kept as the library's text and turned into the toolkit's
// only for the rows on screen; added entries reach the view together, once control returns to
// the event loop or input arrives, so a long run of additions costs one update, not one a row.
class ListWidget : public QListView, public ControlWidget {
public:
    ListWidget();
    QWidget* AsWidget() override { return this; }

    int Count() const;
    const AnsiString& Entry(int row) const;
    void Append(AnsiString text);
    void ClearEntries();

    int SelectedRow() const;
    void SelectRow(int row);  // -1 clears the selection
    void SetItemHeight(int height);
    int ItemHeight() const noexcept { return itemHeight_; }
    // The rows' height: the item height, or where that is taller, the line of the list's font
    // or the height an entry needs for its glyphs that stand out of its line.
    int RowHeight() const;
    // Scrolls the entry into view and answers where it shows, in the viewport.
    QRect ShowRow(int row);
    // The rows' text changed, and nothing of their number or size: shows it anew, and tells
    // assistive technology.
    void TextChanged(int rows);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UserSelects(int row);
    // A selection that came from elsewhere than the list's own input, such as assistive
    // technology, is taken as the user's once the change is complete.
    void SelectionChangedOutside();
    int FindPrefix(const QString& prefix) const;
    void MeasureInk(const AnsiString& text);
    void UpdateRowHeight();  // lays the rows out again if their height changed

    ListModel* model_;
    int selected_ = -1;  // the selection as the list last made or took it
    bool outsideChangePosted_ = false;
    int itemHeight_ = 13;
    // The height that glyphs standing out of their line need, the most of any entry the list
    // has held in its font: rows do not shrink when the list is cleared and filled again.
    int inkRowHeight_ = 0;
    int laidOutRowHeight_ = 0;
    QString typed_;
    QElapsedTimer lastTyped_;
};

}  // namespace vcl::detail
