// Every window of a class is built from its description afresh, and comes out as the first did;
// the windows share nothing, and a faulty description is refused every time.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ProbeForm.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace {

// Everything of a window that its description sets, as text, control by control.
std::vector<std::string> Looks(TProbeForm* f) {
    const TFont& font = f->Font();
    std::vector<std::string> out{
        f->Name().Bytes() + " '" + f->Caption().Bytes() + "' " + std::to_string(f->ClientWidth()) + "x" +
            std::to_string(f->ClientHeight()),
        std::to_string(f->Color()) + " " + font.Name.Bytes() + " " + std::to_string(font.Height) + " " +
            std::to_string(font.Color) + " " + std::to_string(font.Charset) + " " + std::to_string(font.Style.size()),
    };
    for (TControl* c : std::initializer_list<TControl*>{f->Caption1, f->Edit1, f->List1, f->Button1}) {
        out.push_back(c->Name().Bytes() + " " + std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " " +
                      std::to_string(c->Width()) + "x" + std::to_string(c->Height()) + " '" + c->Text().Bytes() +
                      "' tab " + std::to_string(c->TabOrder()) + (c->Parent() == f ? "" : " off its window"));
    }
    out.push_back("item height " + std::to_string(f->List1->ItemHeight()));
    return out;
}

// The controls that the Tab key visits on a shown window, from the first focus on.
std::vector<std::string> TabWalk(TProbeForm* f) {
    f->Show();
    Activate(f);
    const std::vector<std::string> walk = FocusWalk(f, Key::Tab, 3);
    f->Hide();
    return walk;
}

class Rebuild : public ::testing::Test {
protected:
    TApplication app;
};

}  // namespace

TEST_F(Rebuild, LaterWindowsOfAClassComeOutAsTheFirst) {
    auto* first = new TProbeForm(Application);
    const std::vector<std::string> looks = Looks(first);
    const std::vector<std::string> walk = TabWalk(first);
    EXPECT_EQ(walk, (std::vector<std::string>{"List1", "Edit1", "Button1", "List1"}));

    auto* second = new TProbeForm(Application);
    auto* third = new TProbeForm(Application);
    EXPECT_EQ(Looks(second), looks);
    first->Free();  // the windows share nothing: the others outlive the first
    EXPECT_EQ(Looks(third), looks);
    EXPECT_EQ(TabWalk(third), walk);
    auto* fourth = new TProbeForm(Application);
    EXPECT_EQ(Looks(fourth), looks);
    EXPECT_EQ(TabWalk(fourth), walk);

    // Each window's members are its own controls, and its events reach its own handlers.
    EXPECT_NE(second->Button1, third->Button1);
    EXPECT_EQ(second->Button1->Owner(), second);
    second->Show();
    third->Show();
    Click(third->Button1);
    EXPECT_EQ(third->buttonClicks, 1);
    EXPECT_EQ(second->buttonClicks, 0);
    third->List1->Items->Add("ZORVA");
    ClickItem(third->List1, 0);
    EXPECT_EQ(third->listClicks, std::vector<int>{0});
    EXPECT_TRUE(second->listClicks.empty());
    EXPECT_GT(Render(second).width, 0);
    EXPECT_GT(second->paints, 0);
    const int destroyedBefore = TProbeForm::destroyed;
    fourth->Free();
    EXPECT_EQ(TProbeForm::destroyed, destroyedBefore + 1);
}

TEST_F(Rebuild, AFaultyDescriptionIsRefusedEveryTime) {
    const std::string faulty = "object ProbeForm: TProbeForm {\n  Caption = \"Probe\"\n  Colour = clBtnFace\n}\n";
    std::string messages[2];
    for (std::string& message : messages) {
        try {
            TProbeForm form(Application, faulty, "faulty.form");
            ADD_FAILURE() << "built from a faulty description";
        } catch (const EFormError& e) {
            message = e.Message.Bytes();
        }
    }
    EXPECT_EQ(messages[0].rfind("faulty.form:3:3: unknown property 'Colour'", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1], messages[0]);
}

TEST_F(Rebuild, ADifferentTextIsReadAnew) {
    const std::string text = "object ProbeForm: TProbeForm {\n  Caption = \"One\"\n  object Caption1: TLabel {}\n"
                             "  object Edit1: TEdit {}\n  object List1: TListBox {}\n  object Button1: TButton {}\n}\n";
    std::string other = text;
    other.replace(other.find("One"), 3, "Two");
    TProbeForm one(Application, text, "probe.form");
    TProbeForm two(Application, other, "probe.form");
    TProbeForm again(Application, text, "probe.form");
    EXPECT_EQ(one.Caption(), AnsiString("One"));
    EXPECT_EQ(two.Caption(), AnsiString("Two"));
    EXPECT_EQ(again.Caption(), AnsiString("One"));
}
