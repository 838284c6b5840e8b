/*
 * Installs an application-wide event filter that writes the WM_CLASS property of each top-level
 * widget whenever its native window id changes to a non-null one.
 */
#include "WindowClass.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

namespace vcl::detail {

namespace {

// Sets the class as each window gets its place on the screen, before the window manager
// sees it mapped.
class WindowClassFilter : public QObject {
public:
    // The property holds two strings, each ended by a NUL that counts in its size: "App" gives 8
    // bytes, an empty title 2.
    WindowClassFilter(QObject* parent, xcb_connection_t* connection, const std::string& title)
        : QObject(parent), connection_(connection), value_(title + '\0' + title + '\0') {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            // The id also changes when a window loses its native window, and is then 0.
            // internalWinId only reads the id, where winId would create a window.
            if (widget->isWindow() && widget->internalWinId()) {
                xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(widget->internalWinId()),
                                    XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<uint32_t>(value_.size()),
                                    value_.data());
            }
        }
        return false;
    }

private:
    xcb_connection_t* connection_;
    std::string value_;
};

}  // namespace

void ClassWindowsByTitle(const std::string& title) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    qApp->installEventFilter(new WindowClassFilter(qApp, x11->connection(), title));
}

}  // namespace vcl::detail
