#pragma once

// Murdale's window written directly in Qt Widgets.

#include <QPushButton>
#include <QWidget>

namespace qtfloor {

class BlankWindow : public QWidget {
public:
    BlankWindow();
    QPushButton* Button1;

private:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace qtfloor
