#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Startup.h"
#include "Unit1.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace {

// As a person sees it: the window active, so a click changes no colours.
class BlankWindow : public Shown<Form1> {};

TEST_F(BlankWindow, ShowsOneButtonWhereTheDescriptionPutsIt) {
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_EQ(Form1->Caption(), AnsiString("Form1"));
    EXPECT_EQ(Form1->ClientWidth(), 339);
    EXPECT_EQ(Form1->ClientHeight(), 206);
    EXPECT_EQ(Form1->Color(), clBtnFace);
    EXPECT_EQ(Form1->Font().Name, AnsiString("Tahoma"));
    EXPECT_EQ(Form1->Font().Height, -11);
    ASSERT_NE(Form1->Button1, nullptr);
    EXPECT_EQ(Form1->Button1->Caption(), AnsiString("Button1"));
    EXPECT_EQ(Form1->Button1->Left(), 128);
    EXPECT_EQ(Form1->Button1->Top(), 104);
    EXPECT_EQ(Form1->Button1->Width(), 75);
    EXPECT_EQ(Form1->Button1->Height(), 25);
    EXPECT_EQ(Form1->Button1->TabOrder(), 0);
    EXPECT_TRUE(Form1->Button1->Focused());
    // No event is bound, of the window or of the button.
    EXPECT_FALSE(Form1->Button1->OnClick);
    EXPECT_FALSE(Form1->OnPaint);
    EXPECT_FALSE(Form1->OnDestroy);

    // On screen: the window colour everywhere but the button, which fills its own box.
    const Image img = Render(Form1);
    ASSERT_EQ(img.width, 339);
    ASSERT_EQ(img.height, 206);
    EXPECT_EQ(InkBounds(img, ColorOf(clBtnFace)), (Box{128, 104, 203, 129})) << KeepImage(img);
}

// Without the mouse: the one button takes the keyboard and keeps it, and assistive technology
// reads the window and the button by their captions.
TEST_F(BlankWindow, TabAndShiftTabStayOnTheButton) {
    const std::vector<std::string> stays(3, "Button1");
    EXPECT_EQ(FocusWalk(Form1, Key::Tab, 2), stays);
    EXPECT_EQ(FocusWalk(Form1, Key::BackTab, 2), stays);
}

TEST_F(BlankWindow, AssistiveTechnologyReadsTheWindowAndItsButton) {
    EXPECT_EQ(AccessibleTree(Form1), (AccessibleNode{"Window", "Form1", {{"Button", "Button1", {}}}}));
}

enum class Way { Mouse, Space, Enter };

const char* NameOf(Way way) {
    switch (way) {
        case Way::Mouse: return "Mouse";
        case Way::Space: return "Space";
        case Way::Enter: return "Enter";
    }
    return "";
}
void PrintTo(Way way, std::ostream* os) { *os << NameOf(way); }

class PressingButton1 : public BlankWindow, public ::testing::WithParamInterface<Way> {};

TEST_P(PressingButton1, ChangesNothing) {
    BoxRecorder boxes;
    const Image before = Render(Form1);
    for (int press = 0; press < 3; ++press) {
        switch (GetParam()) {
            case Way::Mouse: Click(Form1->Button1); break;
            case Way::Space: Press(Form1->Button1, Key::Space); break;
            case Way::Enter: Press(Form1->Button1, Key::Enter); break;
        }
        Wait(150);  // long enough for a press to finish showing itself
    }
    const Image after = Render(Form1);
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    int changed = 0;
    for (std::size_t i = 0; i < before.pixels.size(); ++i) changed += before.pixels[i] != after.pixels[i];
    EXPECT_EQ(changed, 0) << "pixels that differ after the presses";
    EXPECT_TRUE(Form1->Button1->Focused());
    EXPECT_TRUE(IsShown(Form1));
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(Form1->Caption(), AnsiString("Form1"));
    EXPECT_EQ(Form1->ClientWidth(), 339);
    EXPECT_EQ(Form1->ClientHeight(), 206);
}

INSTANTIATE_TEST_SUITE_P(ByMouseAndKeyboard, PressingButton1, ::testing::Values(Way::Mouse, Way::Space, Way::Enter),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// Murdale's own entry, with its window list, through the shared start-up: the close box ends
// the run with status 0.
TEST(Murdale, ClosingTheWindowEndsTheRunWithStatusZero) {
    bool shownWhenClosed = false;
    Later(100, [&] {
        shownWhenClosed = Form1 && IsShown(Form1);
        if (Form1) CloseBox(Form1);
    });
    EXPECT_EQ(startup::Run({startup::Window(Form1)}), 0);
    EXPECT_TRUE(shownWhenClosed);
    Form1 = nullptr;
}

}  // namespace
