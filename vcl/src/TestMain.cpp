// The main of every test binary that shows windows: one toolkit application for the whole
// run, on the offscreen platform unless the environment picks another.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setStyle("Fusion");
    return RUN_ALL_TESTS();
}
