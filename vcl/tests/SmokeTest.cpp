/*
 * Takes one application from creating its main window through showing it, clicking, list input and
 * painting, each step relying on the state that the one before it left.
 */
#include <gtest/gtest.h>

#include "ProbeForm.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

TEST(Smoke, BuildsClicksPaints) {
    TApplication app;
    Application->CreateForm(ProbeForm);
    ASSERT_NE(ProbeForm, nullptr);
    EXPECT_EQ(Application->MainForm(), ProbeForm);
    EXPECT_EQ(ProbeForm->Caption(), AnsiString("Probe"));
    EXPECT_EQ(ProbeForm->ClientWidth(), 300);
    EXPECT_EQ(ProbeForm->Button1->Left(), 8);
    EXPECT_FALSE(IsShown(ProbeForm));
    ProbeForm->Show();
    Click(ProbeForm->Button1);
    EXPECT_EQ(ProbeForm->buttonClicks, 1);
    ProbeForm->List1->Items->Add("Alpha");
    ProbeForm->List1->Items->Add("Beta");
    ClickItem(ProbeForm->List1, 1);
    Press(ProbeForm->List1, Key::Up);
    Type(ProbeForm->List1, "b");
    // The click selects Beta at 1, Up moves to Alpha at 0, and typing b finds Beta at 1 again.
    EXPECT_EQ(ProbeForm->listClicks, (std::vector<int>{1, 0, 1}));
    Image img = Render(ProbeForm);
    EXPECT_EQ(img.width, 300);
    EXPECT_GT(ProbeForm->paints, 0);
}
