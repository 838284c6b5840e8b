// The keyboard's way through a window: the first focus, then Tab and Shift+Tab around the
// controls in their TabOrder, whatever order the description lists them in.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ProbeForm.h"
#include "vcl/Testing.h"

using namespace vcl::testing;
using Names = std::vector<std::string>;

namespace {

// The probe lists its label, edit box, list box and button in that order.
struct ChainCase {
    int edit, list, button;  // their TabOrder
    Names chain;             // from the first focus on, once round
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.edit << " " << c.list << " " << c.button; }

const ChainCase kChainCases[] = {
    {0, 1, 2, {"Edit1", "List1", "Button1"}},
    {0, 2, 1, {"Edit1", "Button1", "List1"}},
    {1, 0, 2, {"List1", "Edit1", "Button1"}},
    {1, 2, 0, {"Button1", "Edit1", "List1"}},
    {2, 0, 1, {"List1", "Button1", "Edit1"}},
    {2, 1, 0, {"Button1", "List1", "Edit1"}},
    {5, 40, 7, {"Edit1", "Button1", "List1"}},  // gaps between the numbers change nothing
};

std::string Description(const ChainCase& c) {
    auto order = [](int n) { return "TabOrder = " + std::to_string(n) + " "; };
    return "object ProbeForm: TProbeForm {\n"
           "  ClientWidth = 300\n  ClientHeight = 200\n"
           "  object Caption1: TLabel { Left = 8 Top = 8 Width = 100 Height = 13 Caption = \"Nome:\" }\n"
           "  object Edit1: TEdit { Left = 8 Top = 24 Width = 120 Height = 21 " + order(c.edit) + "}\n"
           "  object List1: TListBox { Left = 140 Top = 8 Width = 150 Height = 113 " + order(c.list) + "}\n"
           "  object Button1: TButton { Left = 8 Top = 60 Width = 75 Height = 25 Caption = \"Go\" " +
           order(c.button) + "}\n}\n";
}

class TabChain : public ::testing::TestWithParam<ChainCase> {};

}  // namespace

// Every window built from the text goes the same way round, the second as the first.
TEST_P(TabChain, GoesRoundInTabOrderBothWays) {
    const Names& chain = GetParam().chain;
    Names forward = chain;
    forward.push_back(chain.front());
    const Names backward(forward.rbegin(), forward.rend());
    TApplication app;
    for (const char* which : {"first window", "second window"}) {
        SCOPED_TRACE(which);
        auto* form = new TProbeForm(Application, Description(GetParam()), "tab.form");
        form->Show();
        Activate(form);
        const int presses = static_cast<int>(chain.size());
        EXPECT_EQ(FocusWalk(form, Key::Tab, presses), forward);
        EXPECT_EQ(FocusWalk(form, Key::BackTab, presses), backward);

        // Shown again after being hidden, the window starts from its first control again.
        Press(form, Key::Tab);
        form->Hide();
        form->Show();
        Activate(form);
        EXPECT_EQ(FocusedName(), chain.front());
        form->Hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, TabChain, ::testing::ValuesIn(kChainCases));
