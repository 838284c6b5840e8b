// vcl-form design: the window of a description, whose controls a person moves and resizes with
// the mouse and the keys. The window is the preview's; a pane over it takes the mouse and draws
// the selection's handles, and the keys meant for the window come here. Each change goes to the
// Layout, which writes it into the file at once.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

#include "Commands.h"
#include "Layout.h"
#include "LiveWindow.h"
#include "Widgets.h"
#include "vcl/StdCtrls.h"

namespace vcl::form {

namespace {

Box BoxOf(const QWidget* widget) { return {widget->x(), widget->y(), widget->width(), widget->height()}; }

// Which edges a handle moves.
struct Edges {
    bool left = false, top = false, right = false, bottom = false;
    bool Any() const { return left || top || right || bottom; }
};

// The side of a handle's square, in pixels.
constexpr int kHandle = 6;

// The pane and the designer call each other, so the pane's event handlers are defined after the
// designer.
class Designer;

// Over the whole window, above its controls: takes the mouse from them, and draws the handles.
class Pane : public QWidget {
public:
    Pane(Designer& designer, QWidget* window) : QWidget(window), designer_(designer) {
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);  // for the pointer's shape over the handles
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Left to QWidget, a double click would count as one more press.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    Designer& designer_;
};

// Holds what is selected and dragged, and turns mouse and keys into changes. A mouse drag runs
// from Press through Move, which only shows it, to Release, which hands the result to Change; the
// arrow keys go to Change directly. Controls are remembered by name, not by pointer, because a
// reload replaces the window and everything in it.
class Designer : public QObject {
public:
    explicit Designer(std::string file) : file_(std::move(file)), live_(file_, PrintEvent) {
        live_.replaced = [this](TDescribedForm& form) { Attach(form); };
        resized_.setSingleShot(true);
        resized_.setInterval(150);  // a frame dragged by its edge resizes many times
        connect(&resized_, &QTimer::timeout, this, [this] { WindowResized(); });
    }

    bool Start() {
        if (!live_.Start()) return false;
        // The filter sits on the application, so it sees an event before the widget it is meant
        // for. It uses the pane, and is therefore installed only after a successful start.
        qApp->installEventFilter(this);
        return true;
    }

    // ---- for the pane over the window ----

    void Paint(QPainter& painter) {
        TControl* control = Selected();
        if (!control) return;
        const QRect r = vcl::detail::WidgetOf(control)->geometry();
        painter.setPen(QPen(QColor(0x0A, 0x50, 0xC8), 1, Qt::DashLine));
        // The pen draws one pixel past the rectangle at the right and bottom, so this frame runs
        // one pixel outside the control on all four sides.
        painter.drawRect(r.adjusted(-1, -1, 0, 0));
        painter.setPen(Qt::white);
        painter.setBrush(QColor(0x0A, 0x50, 0xC8));
        for (const QRect& handle : Handles(r)) painter.drawRect(handle.adjusted(0, 0, -1, -1));
    }

    void Press(QMouseEvent* event) {
        if (event->button() != Qt::LeftButton || !Editable()) return;
        const QPoint at = event->position().toPoint();
        drag_.reset();
        // The selection's handles are tried before the control under the pointer, since they stick
        // out over its neighbours.
        if (TControl* control = Selected()) {
            const Edges edges = HandleAt(vcl::detail::WidgetOf(control)->geometry(), at);
            if (edges.Any()) {
                drag_ = Drag{control->Name().Bytes(), at, BoxOf(vcl::detail::WidgetOf(control)), edges};
                return;
            }
        }
        TControl* control = ControlAt(at);
        Select(control);
        // With no edges set, the drag moves the control. A press on the bare window clears the
        // selection and starts no drag.
        if (control) drag_ = Drag{control->Name().Bytes(), at, BoxOf(vcl::detail::WidgetOf(control)), {}};
    }

    bool Dragging() const { return drag_.has_value(); }

    // The pointer's shape there: a resize arrow over a handle of the selection.
    Qt::CursorShape CursorAt(const QPoint& at) const {
        TControl* control = Selected();
        if (!control || !Editable()) return Qt::ArrowCursor;
        const Edges e = HandleAt(vcl::detail::WidgetOf(control)->geometry(), at);
        if ((e.left && e.top) || (e.right && e.bottom)) return Qt::SizeFDiagCursor;
        if ((e.right && e.top) || (e.left && e.bottom)) return Qt::SizeBDiagCursor;
        if (e.left || e.right) return Qt::SizeHorCursor;
        if (e.top || e.bottom) return Qt::SizeVerCursor;
        return Qt::ArrowCursor;
    }

    void Move(QMouseEvent* event) {
        if (!drag_) return;
        TControl* control = Find(drag_->name);
        if (!control) return;
        // Only the screen changes here; the layout hears of the drag when the button is released.
        Show(*control, Dragged(event->position().toPoint()));
    }

    void Release(QMouseEvent* event) {
        if (!drag_ || event->button() != Qt::LeftButton) return;
        // The drag is over from here on, whatever becomes of the change, so the rest works on a
        // copy.
        const Drag drag = *std::exchange(drag_, std::nullopt);
        if (TControl* control = Find(drag.name)) {
            const Box box = Clamped(Dragged(drag, event->position().toPoint()));
            // A click without movement changes nothing and writes nothing. When a change is
            // refused or cannot be saved, the control goes back to where the drag began.
            if (box != drag.start && !Change(drag.name, drag.start, box)) Show(*control, drag.start);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        TDescribedForm* form = live_.Form();
        if (!form) return false;
        QWidget* window = vcl::detail::WidgetOf(form);
        if (watched == window && event->type() == QEvent::Resize) {
            pane_->setGeometry(window->rect());
            // The pane follows at once, while the description waits for the timer, which each
            // further resize starts again. A size equal to client_ is one the designer set itself
            // and needs no change.
            if (QSize(client_.width, client_.height) != window->size()) resized_.start();
            return false;
        }
        const auto type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Keys for any other window pass through untouched.
        if (!widget || widget->window() != window) return false;
        // No key reaches the window's controls: none of its handlers runs.
        if (type == QEvent::KeyPress) Key(*static_cast<QKeyEvent*>(event));
        event->accept();
        return true;
    }

private:
    struct Drag {
        std::string name;
        QPoint from;
        Box start;
        Edges edges;  // none: the control moves
    };

    // Without a layout, or while the live window reports itself broken, the window can be looked
    // at but not changed.
    bool Editable() const { return live_.Form() && layout_ && !live_.Broken(); }

    void Attach(TDescribedForm& form) {
        // The new window's text: the file as someone saved it, or as it was at the start.
        try {
            if (layout_) {
                layout_->Read(live_.Text());
            } else {
                layout_.emplace(live_.Text(), file_, [this](const std::string& text) { return Save(text); });
            }
        } catch (const Exception& e) {
            // The window still gets its pane. If no layout could be made at the start, Editable
            // stays false.
            std::fprintf(stderr, "%s\n", e.Message.c_str());
        }
        QWidget* window = vcl::detail::WidgetOf(&form);
        // The former pane was a child of the former window, so each window gets its own.
        pane_ = new Pane(*this, window);
        pane_->setGeometry(window->rect());
        // A child added to a window already shown stays hidden until it is shown itself, and
        // raising it puts it above the controls.
        pane_->show();
        pane_->raise();
        client_ = {0, 0, form.ClientWidth(), form.ClientHeight()};
        drag_.reset();
        // The selection survives a reload if the new window still has a control of that name.
        if (!Find(selected_)) selected_.clear();
    }

    // Never over an edit not read: the file must hold what the layout was made from.
    bool Save(const std::string& text) {
        try {
            if (!SaveUnlessChanged(file_, layout_->Text(), text)) {
                std::fprintf(stderr, "vcl-form: %s changed since it was read; read again, the change is not written\n",
                             file_.c_str());
                // The layout is still in the middle of its change here, and a reload reads it anew
                // and replaces the window, so the reload waits for the event loop.
                QTimer::singleShot(0, this, [this] { live_.Reload(); });
                return false;
            }
        } catch (const Exception& e) {
            std::fprintf(stderr, "vcl-form: %s; the change is not written\n", e.Message.c_str());
            return false;
        }
        live_.Adopt(text);
        return true;
    }

    // Gives false when the layout returns no step. Otherwise the window is set from the step and
    // not from the box asked for, so that it shows what the layout recorded.
    bool Change(const std::string& name, const Box& shown, const Box& box) {
        const Step* step = layout_->Change(name, shown, box);
        if (step) ShowStep(*step, step->after);
        return step != nullptr;
    }

    // Serves changes, undo and redo alike: the caller picks the step's box before or after. A step
    // that bears the form's own name is about the client area.
    void ShowStep(const Step& step, const Box& box) {
        TDescribedForm* form = live_.Form();
        if (step.object == form->Name().Bytes()) {
            // Set before the window is resized, so that the event filter finds the two sizes equal
            // and does not start the timer for it.
            client_ = {0, 0, box.width, box.height};
            form->SetClientSize(box.width, box.height);
            Select(nullptr);
        } else if (TControl* control = Find(step.object)) {
            Show(*control, box);
            Select(control);
        }
    }

    // Where the builder would put the control for that box: a label stays wide enough for its caption.
    static void Show(TControl& control, const Box& box) {
        control.SetBounds(box.left, box.top, box.width, box.height);
        // SetBounds may have made the label too narrow; setting its own text again widens it.
        if (auto* label = dynamic_cast<TLabel*>(&control)) label->SetText(label->Text());
    }

    Box Dragged(const QPoint& to) const { return Dragged(*drag_, to); }
    // Works from the box at the press and the whole way since then, so rounding or missed moves
    // cannot add up.
    static Box Dragged(const Drag& drag, const QPoint& to) {
        const int dx = to.x() - drag.from.x(), dy = to.y() - drag.from.y();
        Box box = drag.start;
        if (!drag.edges.Any()) {
            box.left += dx;
            box.top += dy;
            return box;
        }
        if (drag.edges.left) {
            // The left edge stops at the right one: with left 10 and width 30, a pull of 50 moves
            // it by 30, to left 40 and width 0. A negative dx widens the box.
            const int moved = std::min(dx, box.width);
            box.left += moved;
            box.width -= moved;
        }
        if (drag.edges.top) {
            const int moved = std::min(dy, box.height);
            box.top += moved;
            box.height -= moved;
        }
        // Here the left edge stays put, so only the width needs a floor: 30 pulled by -50 gives 0.
        if (drag.edges.right) box.width = std::max(0, box.width + dx);
        if (drag.edges.bottom) box.height = std::max(0, box.height + dy);
        return box;
    }

    void Key(const QKeyEvent& key) {
        if (!Editable()) return;
        // Other modifiers are masked out, such as the keypad one that arrow keys can carry, or the
        // comparisons below would fail.
        const auto mods = key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key.key() == Qt::Key_Z && (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) {
            const bool redo = mods & Qt::ShiftModifier;
            if (const Step* step = redo ? layout_->Redo() : layout_->Undo()) ShowStep(*step, redo ? step->after : step->before);
            return;
        }
        if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
            // Shift+Tab may arrive as Backtab or as Tab with Shift, and both go backwards.
            Tab(key.key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier));
            return;
        }
        if (key.key() == Qt::Key_Escape) {
            Select(nullptr);
            return;
        }
        int dx = 0, dy = 0;
        switch (key.key()) {
            case Qt::Key_Left: dx = -1; break;
            case Qt::Key_Right: dx = 1; break;
            case Qt::Key_Up: dy = -1; break;
            case Qt::Key_Down: dy = 1; break;
            default: return;
        }
        const bool resize = mods == Qt::ShiftModifier;
        // Plain arrows move by a pixel and Shift resizes by one; with Ctrl or Alt they do nothing.
        if (!resize && mods != Qt::NoModifier) return;
        TControl* control = Selected();
        if (!control) {
            // The window itself: its client area is all of it a description sizes.
            if (resize) Change(live_.Form()->Name().Bytes(), client_, {0, 0, client_.width + dx, client_.height + dy});
            return;
        }
        const Box shown = BoxOf(vcl::detail::WidgetOf(control));
        Box box = shown;
        if (resize) {
            box.width += dx;
            box.height += dy;
        } else {
            box.left += dx;
            box.top += dy;
        }
        Change(control->Name().Bytes(), shown, box);
    }

    // Runs once the frame has kept its size for the timer's interval.
    void WindowResized() {
        TDescribedForm* form = live_.Form();
        if (!form) return;
        const Box box{0, 0, form->ClientWidth(), form->ClientHeight()};
        // The window may be back at the described size by now, and then there is nothing to write.
        if (box.width == client_.width && box.height == client_.height) return;
        // If the change cannot be made, the window returns to the size the description has.
        if (!Editable() || !Change(form->Name().Bytes(), client_, box)) form->SetClientSize(client_.width, client_.height);
    }

    // The controls in their tab order, then those that take no focus as the description lists them.
    std::vector<TControl*> TabOrder() const {
        std::vector<TControl*> controls;
        TDescribedForm* form = live_.Form();
        for (int i = 0; i < form->ComponentCount(); ++i) {
            if (auto* control = dynamic_cast<TControl*>(form->Components(i))) controls.push_back(control);
        }
        // A negative TabOrder counts as the largest int, and the stable sort keeps equals in
        // component order: orders 1, -1, 0 give the third control, the first, then the second.
        constexpr int kLast = std::numeric_limits<int>::max();
        std::stable_sort(controls.begin(), controls.end(), [](const TControl* a, const TControl* b) {
            const int x = a->TabOrder() < 0 ? kLast : a->TabOrder(), y = b->TabOrder() < 0 ? kLast : b->TabOrder();
            return x < y;
        });
        return controls;
    }

    void Tab(bool back) {
        const auto order = TabOrder();
        if (order.empty()) return;
        const auto n = static_cast<std::ptrdiff_t>(order.size());
        const auto at = std::find(order.begin(), order.end(), Selected()) - order.begin();
        std::ptrdiff_t next;
        // Nothing is selected, so Tab starts at the first control and Shift+Tab at the last.
        if (at == n) {
            next = back ? n - 1 : 0;
        } else {
            // The remainder of a negative number is negative in C++, hence the added n: back from
            // 0 among 3 gives -1, then 2.
            next = ((at + (back ? -1 : 1)) % n + n) % n;
        }
        Select(order[static_cast<std::size_t>(next)]);
    }

    // Gives null for an empty name, which stands for no selection, and for a name the present
    // window lacks.
    TControl* Find(const std::string& name) const {
        TDescribedForm* form = live_.Form();
        if (!form || name.empty()) return nullptr;
        for (int i = 0; i < form->ComponentCount(); ++i) {
            auto* control = dynamic_cast<TControl*>(form->Components(i));
            if (control && control->Name().Bytes() == name) return control;
        }
        return nullptr;
    }
    TControl* Selected() const { return Find(selected_); }

    void Select(TControl* control) {
        selected_ = control ? control->Name().Bytes() : std::string();
        pane_->update();
    }

    // The topmost control under the point, in the window.
    TControl* ControlAt(const QPoint& at) const {
        const QObjectList& children = vcl::detail::WidgetOf(live_.Form())->children();
        // Qt keeps child widgets in stacking order, bottom first, so going backwards meets the
        // topmost first. The pane covers every point but belongs to no control, so the search goes
        // on below it.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* widget = qobject_cast<QWidget*>(*it);
            if (!widget || !widget->isVisible() || !widget->geometry().contains(at)) continue;
            if (TControl* control = vcl::detail::ControlOf(widget)) return control;
        }
        return nullptr;
    }

    // The eight handles around a box: corners and the middles of the edges.
    static std::vector<QRect> Handles(const QRect& r) {
        std::vector<QRect> handles;
        // Each handle is centred on its edge. QRect's right() is the last column inside, hence the
        // 1: a box at 10 with width 20 has handles starting at 7, 16 and 27.
        const int xs[] = {r.left() - kHandle / 2, r.center().x() - kHandle / 2, r.right() + 1 - kHandle / 2};
        const int ys[] = {r.top() - kHandle / 2, r.center().y() - kHandle / 2, r.bottom() + 1 - kHandle / 2};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (i != 1 || j != 1) handles.emplace_back(xs[i], ys[j], kHandle, kHandle);
            }
        }
        return handles;
    }
    static Edges HandleAt(const QRect& r, const QPoint& at) {
        const auto handles = Handles(r);
        // In Handles' order: the top row, the middle without its centre, the bottom row.
        constexpr int kColumn[] = {0, 1, 2, 0, 2, 0, 1, 2};
        constexpr int kRow[] = {0, 0, 0, 1, 1, 2, 2, 2};
        for (std::size_t k = 0; k < handles.size(); ++k) {
            // The target is a pixel larger than the drawn handle on each side. Where the handles
            // of a small control overlap, the first in order wins.
            if (!handles[k].adjusted(-1, -1, 1, 1).contains(at)) continue;
            // Column and row 0 are the left and top edges, 2 the right and bottom: the fifth
            // handle, column 2 and row 1, moves the right edge alone.
            return {kColumn[k] == 0, kRow[k] == 0, kColumn[k] == 2, kRow[k] == 2};
        }
        return {};
    }

    // Declared before live_, which is constructed from it.
    std::string file_;
    LiveWindow live_;
    std::optional<Layout> layout_;
    Pane* pane_ = nullptr;  // a child of the window
    std::string selected_;  // a control's name; none: the window
    std::optional<Drag> drag_;
    Box client_;  // the window's client size as the description has it
    QTimer resized_;
};

void Pane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    designer_.Paint(painter);
}
void Pane::mousePressEvent(QMouseEvent* event) {
    designer_.Press(event);
    update();
}
void Pane::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking also brings moves with no button down; those only set the pointer's shape.
    if (!designer_.Dragging()) {
        setCursor(designer_.CursorAt(event->position().toPoint()));
        return;
    }
    designer_.Move(event);
    update();
}
void Pane::mouseReleaseEvent(QMouseEvent* event) {
    designer_.Release(event);
    update();
}

}  // namespace

int Design(const std::string& file) {
    // Asked before the application object is made, because Qt ends the program when it finds no
    // display.
    if (!HasDisplay("design")) return 1;
    TApplication application;
    // Declared after the application, so the designer and its window are gone before the
    // application is.
    Designer designer(file);
    if (!designer.Start()) return 1;
    QApplication::exec();
    return 0;
}

}  // namespace vcl::form
