#include "vcl/Testing.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>

#include "Widgets.h"

namespace vcl::testing {

namespace {

// Owns what a test leaves waiting in the event loop; it goes when the test ends, so that no
// step of one test runs in the next.
QObject*& Scope() {
    static QObject* scope = nullptr;
    return scope;
}

QObject* TestScope() {
    if (!Scope()) Scope() = new QObject;
    return Scope();
}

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
    return Qt::Key_unknown;
}

// Input reaches only what a person could reach: a control on a shown window, once the window
// system has put that window on the screen. Null while a modal box blocks the window: the
// window system drops that input, and so do we.
QWidget* Reachable(TControl* control, const char* action) {
    QWidget* w = detail::WidgetOf(control);
    if (!w->isVisible()) {
        throw Exception((std::string(action) + ": '" + control->Name().Bytes() + "' is not on a shown window").c_str());
    }
    if (QWindow* window = w->window()->windowHandle()) (void)QTest::qWaitForWindowExposed(window, 1000);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != w->window() && !modal->isAncestorOf(w)) return nullptr;
    return w;
}

// Through the window system, like a real click: it lands on whatever is at that point of the
// window, so a control that the window cuts off cannot be clicked there.
void ClickAt(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    if (!window) throw Exception("Click: the window has no place on the screen");
    // A point that the window cuts off is outside it: a click there lands on something else.
    const QPoint inWindow = w->mapTo(top, at);
    if (!QRect(QPoint(0, 0), window->size()).contains(inWindow)) return;
    QTest::mouseClick(window, button, Qt::NoModifier, inWindow);
    // The pointer then leaves the window, as the window system reports it, so that no control
    // stays lit up under it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window, &leave);
}

// The box's text as it shows, read as assistive technology reads it: markup that the box
// rendered would be gone from it.
std::string ShownText(QMessageBox* box) {
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    QAccessibleInterface* iface = label ? QAccessible::queryAccessibleInterface(label) : nullptr;
    if (!iface) throw Exception("DismissNextBox: the box shows no text");
    return iface->text(QAccessible::Name).toStdString();
}

}  // namespace

void Click(TControl* control) {
    if (QWidget* w = Reachable(control, "Click")) ClickAt(w, w->rect().center());
}

void ClickItem(TListBox* list, int index) { ClickItem(list, index, Button::Left); }

void ClickItem(TListBox* list, int index, Button button) {
    auto* w = static_cast<detail::ListWidget*>(Reachable(list, "ClickItem"));
    if (index < 0 || index >= list->Items->Count()) {
        throw Exception(("ClickItem: '" + list->Name().Bytes() + "' has no entry " + std::to_string(index)).c_str());
    }
    if (!w) return;
    // The middle of what shows of the row: an entry may be far wider than the list box.
    const QRect shown = w->ShowRow(index) & w->viewport()->rect();
    if (shown.isEmpty()) throw Exception(("ClickItem: entry " + std::to_string(index) + " does not show").c_str());
    const Qt::MouseButton qtButton = button == Button::Right    ? Qt::RightButton
                                     : button == Button::Middle ? Qt::MiddleButton
                                                                : Qt::LeftButton;
    ClickAt(w->viewport(), shown.center(), qtButton);
}

void Press(TControl* control, Key key) {
    QWidget* target = Reachable(control, "Press");
    if (!target) return;
    if (key == Key::Tab || key == Key::BackTab) {
        // Focus moves are the window's business; send the key where the focus is.
        if (QWidget* focus = QApplication::focusWidget()) target = focus;
    }
    QTest::keyClick(target, ToQtKey(key), key == Key::BackTab ? Qt::ShiftModifier : Qt::NoModifier);
}

void Type(TControl* control, const AnsiString& text) {
    QWidget* w = Reachable(control, "Type");
    if (!w) return;
    const QString s = detail::ToQt(text);
    for (qsizetype i = 0; i < s.size();) {
        // One key for each character: a character beyond 16 bits comes as a surrogate pair.
        const qsizetype length = s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString key = s.mid(i, length);
        i += length;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QApplication::sendEvent(w, &release);
    }
}

void Paste(TEdit* edit, const AnsiString& text) {
    QWidget* w = Reachable(edit, "Paste");
    if (!w) return;
    QApplication::clipboard()->setText(detail::ToQt(text));
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

void CloseBox(TForm* form) {
    // The window system's own close request, which a modal box blocks as it blocks clicks.
    QWidget* w = detail::WidgetOf(form);
    if (QWindow* window = w->windowHandle(); window && w->isVisible()) {
        window->close();
    } else {
        w->close();
    }
}

void Resize(TForm* form, int clientWidth, int clientHeight) {
    detail::WidgetOf(form)->resize(clientWidth, clientHeight);
    ProcessEvents();
}

void ProcessEvents() { QApplication::processEvents(); }

void Wait(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
}

void Activate(TForm* form) {
    QWidget* w = detail::WidgetOf(form);
    w->activateWindow();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w, 1000);
}

TControl* FocusedControl() {
    ProcessEvents();  // activation and focus arrive from the window system
    TControl* focus = detail::ControlOf(QApplication::focusWidget());
    // Only a control of one of the application's windows.
    auto* form = focus ? dynamic_cast<TForm*>(focus->Owner()) : nullptr;
    return form && Application && form->Owner() == Application ? focus : nullptr;
}

bool IsShown(TForm* form) { return detail::WidgetOf(form)->isVisible(); }

bool IsFrontmost(TForm* form) {
    ProcessEvents();
    return QApplication::activeWindow() == detail::WidgetOf(form);
}

std::vector<std::string> ItemsOf(TListBox* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->Items->Count(); ++i) items.push_back(list->Items->Strings(i).Bytes());
    return items;
}

std::string FocusedName() {
    const TControl* c = FocusedControl();
    return c ? c->Name().Bytes() : "(nothing)";
}

std::vector<std::string> FocusWalk(TForm* form, Key key, int presses) {
    std::vector<std::string> seen{FocusedName()};
    for (int i = 0; i < presses; ++i) {
        Press(form, key);
        seen.push_back(FocusedName());
    }
    return seen;
}

Image Render(TForm* form) {
    const QImage img = detail::WidgetOf(form)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Image out;
    out.width = img.width();
    out.height = img.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        std::copy(line, line + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return out;
}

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

void PrintTo(const Box& box, std::ostream* os) {
    *os << "(" << box.left << ", " << box.top << ") to (" << box.right << ", " << box.bottom << ")";
}

Box InkBounds(const Image& image, std::uint32_t background, std::optional<Box> within) {
    const Box all{0, 0, image.width, image.height};
    const Box part = within.value_or(all);
    Box ink{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = std::max(part.top, 0); y < std::min(part.bottom, image.height); ++y) {
        for (int x = std::max(part.left, 0); x < std::min(part.right, image.width); ++x) {
            if (image.At(x, y) == background) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
        }
    }
    return ink.left == INT_MAX ? Box{} : ink;
}

std::string KeepImage(const Image& image, const std::string& suffix) {
    namespace fs = std::filesystem;
    std::string name = "image";
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name = std::string(test->test_suite_name()) + "." + test->name();
    }
    if (!suffix.empty()) name += "_" + suffix;
    std::replace(name.begin(), name.end(), '/', '_');
    std::error_code error;
    const fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path() / "failed";
    fs::create_directories(folder, error);
    const std::string path = (folder / (name + ".png")).string();
    return image.SavePng(path) ? "; image kept at " + path : "; the image could not be saved to " + path;
}

BoxRecorder::BoxRecorder() {
    previous_ = Application->SetMessagePresenter([this](const MessageBoxRequest& r) { boxes.push_back(r); });
}

BoxRecorder::~BoxRecorder() {
    if (Application) Application->SetMessagePresenter(std::move(previous_));
}

void DismissNextBox(std::function<void(const ShownBox&)> seen) {
    auto* timer = new QTimer(TestScope());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        ShownBox shown;
        shown.caption = box->windowTitle().toStdString();
        shown.text = ShownText(box);
        shown.stopIcon = box->icon() == QMessageBox::Critical;
        for (QAbstractButton* b : box->buttons()) shown.buttons.push_back(b->text().remove('&').toStdString());
        const Qt::WindowFlags flags = box->windowFlags();
        shown.dialogFrame = (flags & Qt::WindowType_Mask) == Qt::Dialog && (flags & Qt::CustomizeWindowHint) &&
                            (flags & Qt::WindowTitleHint) && (flags & Qt::WindowCloseButtonHint) &&
                            !(flags & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
        shown.modal = box->isModal();
        if (QWidget* owner = box->parentWidget()) shown.ownerCaption = owner->windowTitle().toStdString();
        seen(shown);
        box->button(QMessageBox::Ok)->click();
    });
    timer->start();
}

void Later(int milliseconds, std::function<void()> step) {
    QTimer::singleShot(milliseconds, TestScope(), [step = std::move(step)] { detail::Guarded(nullptr, step); });
}

void Steps(std::vector<std::function<void()>> steps) {
    struct Next {
        static void From(std::shared_ptr<std::vector<std::function<void()>>> all, std::size_t at) {
            if (at == all->size()) return;
            Later(0, [all, at] {
                (*all)[at]();
                From(all, at + 1);
            });
        }
    };
    Next::From(std::make_shared<std::vector<std::function<void()>>>(std::move(steps)), 0);
}

namespace detail {
// Called by the test main as each test ends.
void EndTest() {
    delete Scope();
    Scope() = nullptr;
}
}  // namespace detail

}  // namespace vcl::testing
