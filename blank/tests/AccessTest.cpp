// Murdale's window without the mouse: its one button takes the keyboard and keeps it, and
// assistive technology reads the window and the button by their captions.
#include <gtest/gtest.h>

#include "Unit1.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace {

class BlankAccess : public ::testing::Test {
protected:
    BlankAccess() {
        Application->CreateForm(Form1);
        Form1->Show();
        Activate(Form1);
    }
    ~BlankAccess() override { Form1 = nullptr; }

    TApplication app_;
};

}  // namespace

TEST_F(BlankAccess, TabAndShiftTabStayOnTheButton) {
    for (Key key : {Key::Tab, Key::Tab, Key::BackTab, Key::BackTab}) {
        Press(Form1, key);
        EXPECT_EQ(FocusedControl(), Form1->Button1);
    }
}

TEST_F(BlankAccess, AssistiveTechnologyReadsTheWindowAndItsButton) {
    EXPECT_EQ(AccessibleTree(Form1), (AccessibleNode{"Window", "Form1", {{"Button", "Button1", {}}}}));
}
