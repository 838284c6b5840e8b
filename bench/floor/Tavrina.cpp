// Tavrina written directly in Qt: both windows created at start, the main one shown.
#include <QApplication>

#include "Look.h"
#include "TavrinaWindows.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    qtfloor::LoadIcon();
    qtfloor::AddWindow* addWindow = nullptr;
    qtfloor::MainWindow main(addWindow);
    qtfloor::AddWindow add;
    addWindow = &add;
    main.show();
    QApplication::exec();
    return 0;
}
