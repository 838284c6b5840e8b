/*
 * Paints an ellipse, a line and a rectangle side by side at a vertical offset that each button
 * click raises by 10 before repainting at once. Closing the window ends the event loop.
 */
#include "PloskenWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>

#include "Look.h"

namespace qtfloor {

DrawingWindow::DrawingWindow() {
    setWindowTitle("Tela de desenhos");
    resize(523, 432);
    DesignLook(this);
    btnMover = NewButton(this, 432, 399, 75, 25, "Mover");
    connect(btnMover, &QPushButton::clicked, this, &DrawingWindow::btnMoverClick);
}

void DrawingWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(palette().color(QPalette::Window));
    // Qt's outline of a w-wide box covers w + 1 pixels, and its lines paint their end point.
    int x = 10;
    const int y = deslocamento + 10;
    // Size 49 therefore covers 50 pixels. The shapes start at x = 10, 110 and 210; one click moves
    // y from 10 to 20.
    painter.drawEllipse(x, y, 49, 49);
    x += 100;
    painter.drawLine(x, y, x + 49, y);
    x += 100;
    painter.drawRect(x, y, 49, 59);
}

void DrawingWindow::btnMoverClick() {
    deslocamento += 10;
    repaint();
}

void DrawingWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::quit();
}

}  // namespace qtfloor
