// The drawing window without the mouse: its one button takes the keyboard and keeps it, and
// assistive technology reads the window and the button by their captions.
#include <gtest/gtest.h>

#include <string>

#include "UDesenha.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace {

class DrawingAccess : public ::testing::Test {
protected:
    DrawingAccess() {
        Application->CreateForm(frmDesenho);
        frmDesenho->Show();
        Activate(frmDesenho);
    }
    ~DrawingAccess() override { frmDesenho = nullptr; }

    TApplication app_;
};

}  // namespace

TEST_F(DrawingAccess, TabAndShiftTabStayOnTheButton) {
    for (Key key : {Key::Tab, Key::Tab, Key::BackTab, Key::BackTab}) {
        Press(frmDesenho, key);
        EXPECT_EQ(FocusedControl(), frmDesenho->btnMover);
    }
}

TEST_F(DrawingAccess, AssistiveTechnologyReadsTheWindowAndItsButton) {
    EXPECT_EQ(AccessibleTree(frmDesenho), (AccessibleNode{"Window", "Tela de desenhos", {{"Button", "Mover", {}}}}));
}
