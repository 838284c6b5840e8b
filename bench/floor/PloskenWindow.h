#pragma once

// Plosken's window written directly in Qt Widgets.

#include <QPushButton>
#include <QWidget>

namespace qtfloor {

class DrawingWindow : public QWidget {
public:
    DrawingWindow();
    QPushButton* btnMover;

private:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void btnMoverClick();

    int deslocamento = 0;
};

}  // namespace qtfloor
