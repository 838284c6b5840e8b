// Plosken written directly in Qt.
#include <QApplication>

#include "Look.h"
#include "PloskenWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The window's closeEvent calls quit itself, and that is what makes exec return here.
    QApplication::setQuitOnLastWindowClosed(false);
    qtfloor::LoadIcon();
    qtfloor::DrawingWindow window;
    window.show();
    QApplication::exec();
    return 0;
}
