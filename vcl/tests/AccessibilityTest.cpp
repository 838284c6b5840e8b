// Windows as assistive technology reads them: a role and a name for the window and for each
// control, and the entries of a list box.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

#include "ProbeForm.h"
#include "vcl/Testing.h"

using namespace vcl::testing;
using Node = AccessibleNode;

namespace {

// Two labels, and the two kinds of box that take their name from a label.
class TLabelled : public TForm {
public:
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* Edit1 = nullptr;
    TListBox* List1 = nullptr;

    explicit TLabelled(std::string_view text) : TForm(nullptr, Published(), text, "labelled.form") {}
    static const vcl::PublishedTable<TLabelled>& Published() {
        static const vcl::PublishedTable<TLabelled> table{
            "TLabelled", VCL_MEMBER(TLabelled, TLabel, Label1), VCL_MEMBER(TLabelled, TLabel, Label2),
            VCL_MEMBER(TLabelled, TEdit, Edit1), VCL_MEMBER(TLabelled, TListBox, List1)};
        return table;
    }

private:
    vcl::Binder<TLabelled> binder_{this};
};

// Where a control stands, as its description gives it.
struct Bounds {
    int left, top, width, height;
};

std::string Object(const char* name, const char* cls, Bounds b, const std::string& more = "") {
    return "  object " + std::string(name) + ": " + cls + " {\n    Left = " + std::to_string(b.left) +
           "\n    Top = " + std::to_string(b.top) + "\n    Width = " + std::to_string(b.width) +
           "\n    Height = " + std::to_string(b.height) + "\n" + more + "  }\n";
}

// Where the labels stand around the edit box, and what the edit box is called then. The list
// box stands apart, under no label.
struct HeadingCase {
    const char* what;
    Bounds label1;
    const char* caption1;
    Bounds label2;
    const char* caption2;
    Bounds edit;
    const char* editName;
};

void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.what; }

const HeadingCase kHeadingCases[] = {
    {"label just above", {10, 10, 100, 13}, "Nome:", {300, 300, 50, 13}, "Outro:", {10, 26, 100, 21}, "Nome:"},
    {"bottom edge on the top edge", {10, 10, 100, 13}, "Nome:", {300, 300, 50, 13}, "Outro:", {10, 23, 100, 21},
     "Nome:"},
    {"one pixel into the box", {10, 10, 100, 14}, "Nome:", {300, 300, 50, 13}, "Outro:", {10, 23, 100, 21},
     "Edit1"},
    {"above, but beside it", {10, 10, 100, 13}, "Nome:", {300, 300, 50, 13}, "Outro:", {110, 26, 100, 21},
     "Edit1"},
    {"overlapping by one column", {10, 10, 100, 13}, "Nome:", {300, 300, 50, 13}, "Outro:", {109, 26, 100, 21},
     "Nome:"},
    {"below the box", {10, 60, 100, 13}, "Nome:", {300, 300, 50, 13}, "Outro:", {10, 26, 100, 21}, "Edit1"},
    {"the nearer of two above", {10, 10, 100, 13}, "Longe:", {10, 40, 100, 13}, "Perto:", {10, 60, 100, 21},
     "Perto:"},
    {"two as near: the wider overlap", {10, 10, 30, 13}, "Pouco:", {60, 10, 100, 13}, "Muito:", {30, 30, 120, 21},
     "Muito:"},
    {"an empty caption names nothing", {10, 10, 100, 13}, "", {300, 300, 50, 13}, "Outro:", {10, 26, 100, 21},
     "Edit1"},
    // The label grows to its whole caption; what counts is where it shows.
    {"grown to its caption", {10, 10, 1, 13}, "Informa o nome da universidade:", {300, 300, 50, 13}, "Outro:",
     {80, 26, 100, 21}, "Informa o nome da universidade:"},
};

class Heading : public ::testing::TestWithParam<HeadingCase> {};

}  // namespace

TEST_P(Heading, NamesTheBoxUnderIt) {
    const HeadingCase& c = GetParam();
    const std::string text = "object Labelled: TLabelled {\n  Caption = \"Rotulos\"\n" +
                             Object("Label1", "TLabel", c.label1, "    Caption = \"" + std::string(c.caption1) + "\"\n") +
                             Object("Label2", "TLabel", c.label2, "    Caption = \"" + std::string(c.caption2) + "\"\n") +
                             Object("Edit1", "TEdit", c.edit, "    TabOrder = 0\n") +
                             Object("List1", "TListBox", {400, 10, 50, 50}, "    TabOrder = 1\n") + "}\n";
    TLabelled form(text);
    const Node tree = AccessibleTree(&form);
    ASSERT_EQ(tree.children.size(), 4u);
    EXPECT_EQ(tree.children[2], (Node{"EditableText", c.editName, {}}));
    EXPECT_EQ(tree.children[3], (Node{"List", "List1", {}}));
}

INSTANTIATE_TEST_SUITE_P(Places, Heading, ::testing::ValuesIn(kHeadingCases), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

// Two windows of a class, each read with its own entries.
TEST(Accessibility, EachControlHasItsRoleAndNameAndTheEntriesCanBeRead) {
    TApplication app;
    TProbeForm* first = nullptr;
    TProbeForm* second = nullptr;
    Application->CreateForm(first);
    Application->CreateForm(second);
    for (TProbeForm* form : {first, second}) {
        form->List1->Items->Add("ZORVA");
        form->List1->Items->Add("Princeton");
        form->List1->Items->Add("");
    }
    second->List1->Items->Clear();
    second->List1->Items->Add("Cambridge");

    const Node label{"StaticText", "Nome:", {}};
    const Node edit{"EditableText", "Nome:", {}};  // the label over it
    const Node button{"Button", "Go", {}};
    EXPECT_EQ(AccessibleTree(first),
              (Node{"Window", "Probe",
                    {label, edit,
                     Node{"List", "List1", {{"ListItem", "ZORVA", {}}, {"ListItem", "Princeton", {}}, {"ListItem", "", {}}}},
                     button}}));
    EXPECT_EQ(AccessibleTree(second),
              (Node{"Window", "Probe", {label, edit, Node{"List", "List1", {{"ListItem", "Cambridge", {}}}}, button}}));

    // Captions are read as they are now; the window's title with nothing added to it.
    first->SetCaption("Sonda");
    first->Button1->SetCaption("Vai");
    const Node now = AccessibleTree(first);
    EXPECT_EQ(now.name, "Sonda");
    EXPECT_EQ(now.children[3].name, "Vai");
}
