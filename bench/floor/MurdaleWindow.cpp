/*
 * Builds a small window with one button placed by hand, and ends the application's event loop when
 * the window is closed.
 */
#include "MurdaleWindow.h"

#include <QApplication>
#include <QCloseEvent>

#include "Look.h"

namespace qtfloor {

BlankWindow::BlankWindow() {
    setWindowTitle("Form1");
    resize(339, 206);
    DesignLook(this);
    Button1 = NewButton(this, 128, 104, 75, 25, "Button1");
}

void BlankWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::quit();
}

}  // namespace qtfloor
