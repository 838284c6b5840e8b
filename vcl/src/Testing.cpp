/*
 * Drives forms and controls by sending toolkit events to their widgets, so that the same handlers
 * run as for a person's input, and reads back focus, entries, pixels and message boxes. A
 * QApplication must exist first. Work that a widget posts for later waits until an event loop
 * turns, which ProcessEvents brings about. Message boxes can be met in two ways: BoxRecorder takes
 * the requests in place of the presenter, while DismissNextBox waits for a real box and presses
 * its button.
 */
#include "vcl/Testing.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Widgets.h"

namespace vcl::testing {

namespace {

Qt::Key ToQtKey(Key key) {
    switch (key) {
        case Key::Enter: return Qt::Key_Return;
        case Key::Space: return Qt::Key_Space;
        case Key::Backspace: return Qt::Key_Backspace;
        case Key::Tab: return Qt::Key_Tab;
        case Key::BackTab: return Qt::Key_Backtab;
        case Key::Escape: return Qt::Key_Escape;
        case Key::Up: return Qt::Key_Up;
        case Key::Down: return Qt::Key_Down;
        case Key::Left: return Qt::Key_Left;
        case Key::Right: return Qt::Key_Right;
        case Key::Home: return Qt::Key_Home;
        case Key::End: return Qt::Key_End;
        case Key::PageUp: return Qt::Key_PageUp;
        case Key::PageDown: return Qt::Key_PageDown;
    }
    // Reached just by a value outside the cases above. There is no default, so that a compiler
    // with switch warnings on can name a Key left out.
    return Qt::Key_unknown;
}

}  // namespace

void Click(TControl* control) {
    QWidget* w = control->Widget();
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void ClickItem(TListBox* list, int index) {
    auto* w = static_cast<detail::ListWidget*>(list->Widget());
    // ShowRow first tells the view of added entries and scrolls, so the rectangle is where the row
    // lies now, in the viewport's coordinates; hence the click goes to the viewport. The index
    // must name an entry.
    const QRect shown = w->ShowRow(index);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, Qt::NoModifier, shown.center());
}

void Press(TControl* control, Key key) {
    QWidget* target = control->Widget();
    if (key == Key::Tab || key == Key::BackTab) {
        // Focus moves are the window's business; send the key where the focus is.
        if (QWidget* focus = QApplication::focusWidget()) target = focus;
    }
    // A back-tab carries Shift, as it does from a keyboard. With no focus anywhere, Tab goes to
    // the control's own widget.
    QTest::keyClick(target, ToQtKey(key), key == Key::BackTab ? Qt::ShiftModifier : Qt::NoModifier);
}

void Type(TControl* control, const AnsiString& text) {
    const QString s = detail::ToQt(text);
    QWidget* w = control->Widget();
    for (QChar c : s) {
        // The key code is 0, so that the text alone counts: a list box takes it for type-ahead,
        // not for a selection key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void Paste(TEdit* edit, const AnsiString& text) {
    // Replaces what the clipboard held, and the text stays there afterwards.
    QApplication::clipboard()->setText(detail::ToQt(text));
    QTest::keyClick(edit->Widget(), Qt::Key_V, Qt::ControlModifier);
}

// Goes through the window's closeEvent, so closing the main form also terminates the application.
void CloseBox(TForm* form) { form->Widget()->close(); }

void Resize(TForm* form, int clientWidth, int clientHeight) {
    form->Widget()->resize(clientWidth, clientHeight);
    // Handles the events that the resize left pending, so that the next step meets the window at
    // its new size.
    ProcessEvents();
}

void ProcessEvents() { QApplication::processEvents(); }

void Activate(TForm* form) {
    QWidget* w = form->Widget();
    // This only asks the window system; setActiveWindow then tells the toolkit directly. The wait
    // lasts a second at most and its outcome is dropped, so a test that depends on it should ask
    // IsFrontmost.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w, 1000);
}

TControl* FocusedControl() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !Application) return nullptr;
    // Looks two levels down, at the forms that Application owns and the controls each form owns;
    // focus on any other widget gives null.
    for (int i = 0; i < Application->ComponentCount(); ++i) {
        auto* form = dynamic_cast<TForm*>(Application->Components(i));
        if (!form) continue;
        for (int j = 0; j < form->ComponentCount(); ++j) {
            auto* control = dynamic_cast<TControl*>(form->Components(j));
            if (control && control->Widget() == focus) return control;
        }
    }
    return nullptr;
}

bool IsShown(TForm* form) { return form->Widget()->isVisible(); }

bool IsFrontmost(TForm* form) { return QApplication::activeWindow() == form->Widget(); }

std::vector<std::string> ItemsOf(TListBox* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->Items->Count(); ++i) items.push_back(list->Items->Strings(i).Bytes());
    return items;
}

Image Render(TForm* form) {
    // In this format a pixel is one 32-bit word, as ColorOf returns it, so the two compare
    // directly. The size is in device pixels: at a scale of 2, a window of 300 by 200 gives 600 by
    // 400.
    const QImage img = form->Widget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Image out;
    out.width = img.width();
    out.height = img.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        // Row y starts at y * width, so in an image 300 wide row 2 starts at 600. The product is
        // widened first, so that it cannot overflow int.
        std::copy(line, line + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return out;
}

// pixels must hold width * height entries, as Render leaves it; the copy does not check. The
// answer is false when the image cannot be saved.
bool Image::SavePng(const std::string& path) const {
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width,
                  pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
                  reinterpret_cast<std::uint32_t*>(img.scanLine(y)));
    }
    return img.save(QString::fromStdString(path), "PNG");
}

std::uint32_t ColorOf(TColor color) { return detail::ResolveColor(color).rgba(); }

BoxRecorder::BoxRecorder() {
    // The presenter holds this, so the recorder must stay at its address while installed. Nested
    // recorders must end in reverse order, each putting back the one it found.
    previous_ = Application->SetMessagePresenter([this](const MessageBoxRequest& r) { boxes.push_back(r); });
}

BoxRecorder::~BoxRecorder() {
    // Application may be gone before the recorder, and then there is nothing to restore.
    if (Application) Application->SetMessagePresenter(std::move(previous_));
}

// To be called before the box is shown: a modal box runs its own loop, and the timer looks for it
// from there every 10 milliseconds. seen must hold a function; it runs while the box is still
// open.
void DismissNextBox(std::function<void(const ShownBox&)> seen) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        // Stopped before seen and the click, either of which may run a loop and bring another
        // tick. Deletion waits, because the timer is still emitting the signal that runs this
        // code.
        timer->stop();
        timer->deleteLater();
        ShownBox shown;
        shown.caption = box->windowTitle().toStdString();
        shown.text = box->text().toStdString();
        shown.stopIcon = box->icon() == QMessageBox::Critical;
        // The ampersand marks the shortcut letter and is not shown: "&OK" is recorded as "OK".
        for (QAbstractButton* b : box->buttons()) shown.buttons.push_back(b->text().remove('&').toStdString());
        shown.modal = box->isModal();
        if (QWidget* owner = box->parentWidget()) shown.ownerCaption = owner->windowTitle().toStdString();
        seen(shown);
        // The box must have an OK button, since button returns null for one that is absent.
        box->button(QMessageBox::Ok)->click();
    });
    timer->start();
}

void Later(int milliseconds, std::function<void()> step) {
    // Nothing runs until an event loop turns. The step goes through Guarded, as the widgets' own
    // handlers do.
    QTimer::singleShot(milliseconds, [step = std::move(step)] { detail::Guarded(nullptr, step); });
}

}  // namespace vcl::testing
