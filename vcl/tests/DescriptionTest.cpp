// Reading form descriptions. The bad ones are golden files: each golden/<case>.form gives the
// exact message in golden/<case>.expected, and must be refused with an EFormError, never
// accepted and never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Builder.h"
#include "ProbeForm.h"
#include "vcl/Testing.h"

namespace fs = std::filesystem;

namespace {

// Binary mode hands the reader the file's bytes unchanged, line ends included, so the lines and
// columns in the messages are those of the file itself. A file that cannot be opened gives an
// empty string here, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the stem of each .form file, so "x.form" becomes the case "x". Directory order is
// unspecified, hence the sort, which keeps the order of the tests the same from run to run.
std::vector<std::string> GoldenCases() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(VCL_GOLDEN_DIR)) {
        if (entry.path().extension() == ".form") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What building the probe window from the text gives: the message of the EFormError, or a
// description of what went wrong instead.
std::string Outcome(const std::string& text, const std::string& file) {
    // The window is built inside its constructor, so a refusal arrives as an exception and the
    // return below is reached only on acceptance. The bracketed results stand where a message
    // would, so a failed comparison shows what happened instead.
    try {
        TProbeForm form(nullptr, text, file);
        return "(accepted)";
    } catch (const EFormError& e) {
        return e.Message.Bytes();
    } catch (const std::exception& e) {
        return std::string("(not an EFormError: ") + e.what() + ")";
    }
}

// What checking the text for the probe window gives, making nothing: as Outcome.
std::string CheckOutcome(const std::string& text, const std::string& file) {
    // Reads the text, then checks it against the published table alone; no TProbeForm is
    // constructed. Anything other than an EFormError passes through and fails the test that
    // called.
    try {
        vcl::detail::CheckForm(TProbeForm::Published(), vcl::detail::ParseDescription(text, file), file);
        return "(accepted)";
    } catch (const EFormError& e) {
        return e.Message.Bytes();
    }
}

// Every fault that collecting finds, in the order found, then the refusal.
std::vector<std::string> Collected(std::string (*outcome)(const std::string&, const std::string&),
                                   const std::string& text, const std::string& file) {
    // The outcome function is a parameter so that checking and building go through the same steps
    // and their lists can be compared whole, order included.
    std::vector<EFormError> faults;
    std::string refusal;
    {
        // Collecting lasts as long as this object does, so the block ends it before the list is
        // read. The faults go into the vector declared outside, which outlives it.
        const vcl::detail::CollectFaults collect(faults);
        refusal = outcome(text, file);
    }
    std::vector<std::string> said;
    for (const EFormError& fault : faults) said.push_back(fault.Message.Bytes());
    // The refusal goes last, so a text with one fault gives its message twice, and an accepted
    // text gives the single entry "(accepted)".
    said.push_back(refusal);
    return said;
}

// The parameter is the stem of a golden file, without directory or extension.
class BadDescription : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(BadDescription, IsRefusedWithItsExactMessage) {
    const fs::path form = fs::path(VCL_GOLDEN_DIR) / (GetParam() + ".form");
    const fs::path expected = fs::path(VCL_GOLDEN_DIR) / (GetParam() + ".expected");
    // Worked out before the check that the .expected file exists, so that a new case without one
    // prints the message it gives now. Only the file name is passed on, which keeps the directory
    // out of the message.
    const std::string actual = Outcome(ReadFile(form), form.filename().string());
    ASSERT_TRUE(fs::exists(expected)) << expected << " is missing; the message now is:\n" << actual;
    // Line feeds at the end are dropped before comparing, so "text\n\n" matches "text". Other
    // trailing characters, a carriage return or a space, still count.
    std::string message = ReadFile(expected);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    EXPECT_EQ(actual, message);
}

// Checked alone, for a window class's own members and handlers, as the building finds them.
TEST_P(BadDescription, IsCheckedAsItIsBuilt) {
    const fs::path form = fs::path(VCL_GOLDEN_DIR) / (GetParam() + ".form");
    const std::string text = ReadFile(form);
    const std::string file = form.filename().string();
    // Equal lists mean the same faults, in the same order, with the same refusal.
    EXPECT_EQ(Collected(CheckOutcome, text, file), Collected(Outcome, text, file));
    EXPECT_EQ(CheckOutcome(text, file), Outcome(text, file));  // the first fault, when not collecting
}

// The stem serves as the test's name too, so a golden file's name must be unique and made of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Golden, BadDescription, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& info) { return info.param; });

// Covers the direction the cases above cannot: they are listed from the .form files, so an
// .expected file left behind after a rename would otherwise go unnoticed.
TEST(GoldenFiles, EveryMessageHasItsDescription) {
    for (const auto& entry : fs::directory_iterator(VCL_GOLDEN_DIR)) {
        if (entry.path().extension() != ".expected") continue;
        fs::path form = entry.path();
        form.replace_extension(".form");
        EXPECT_TRUE(fs::exists(form)) << entry.path() << " has no description beside it";
    }
}

namespace {

// Looks at its members from its constructor's body.
class TEager : public TForm {
public:
    // This initialiser runs after the TForm constructor has returned, so a pointer stored here any
    // earlier would be reset to null.
    TButton* Button1 = nullptr;
    void Button1Click(TObject*) { ++clicks; }
    explicit TEager(std::string_view text) : TForm(nullptr, Published(), text, "Eager.form") {
        // What the body sees is kept in flags, since the test can only look once construction is
        // over. The null check comes first, so a missing button reads as false here.
        buttonInConstructor = Button1 != nullptr && Button1->Caption() == AnsiString("Go");
        boundInConstructor = static_cast<bool>(Button1->OnClick);
    }
    // Static because the table is handed to TForm before this object's own members exist. The
    // local static is built on the first call and shared by each later one.
    static const vcl::PublishedTable<TEager>& Published() {
        static const vcl::PublishedTable<TEager> table{"TEager", VCL_MEMBER(TEager, TButton, Button1),
                                                       VCL_HANDLER(TEager, Button1Click)};
        return table;
    }
    bool buttonInConstructor = false;
    bool boundInConstructor = false;
    int clicks = 0;

private:
    // Declared last on purpose: members are initialised in order of declaration, so this runs
    // after Button1 has been set to null and before the constructor's body. Moved above Button1,
    // its work on that pointer would be undone.
    vcl::Binder<TEager> binder_{this};
};

// Has no description of its own in the executable.
class TNowhere : public TForm {
public:
    explicit TNowhere(TComponent* Owner) : TForm(Owner, Published()) {}
    static const vcl::PublishedTable<TNowhere>& Published() {
        // Publishes the class name alone, with no members or handlers.
        static const vcl::PublishedTable<TNowhere> table{"TNowhere"};
        return table;
    }

private:
    vcl::Binder<TNowhere> binder_{this};
};

}  // namespace

TEST(Description, ReadsEveryKindOfValue) {
    // Windows line ends, comments, blank lines, any order, escapes and UTF-8 text.
    const std::string text =
        "# a probe written every way the reader allows\r\n"
        "object ProbeForm : TProbeForm{\r\n"
        "  Font.Style = [ fsItalic ,fsBold ]   # a set, in any order\r\n"
        "\r\n"
        "  Caption = \"Tab\\there \\\"q\\\" \\\\ \\x41\xC3\xA7\xC3\xA3o\\nfim\"\r\n"
        "  Font.Height=-13\r\n"
        "  Font.Name = \"DejaVu Sans\"\r\n"
        "  Font.Charset = 0\r\n"
        "  Color = 8421504\r\n"
        "  OnPaint = FormPaint\r\n"
        "  object Button1: TButton { Left = -5  Top = 0 Caption = \"Go\" OnClick = Button1Click }\r\n"
        "  object Caption1: TLabel {}\r\n"
        "  object Edit1: TEdit { Text = \"preenchido\" TabOrder = 7 }\r\n"
        "  object List1: TListBox { ItemHeight = 20 }\r\n"
        "}\r\n";
    TProbeForm form(nullptr, text, "every-value.form");
    // The \x41 escape reads as "A", while the accented letters, written as raw UTF-8, come through
    // as the same two bytes each.
    EXPECT_EQ(form.Caption().Bytes(), "Tab\there \"q\" \\ A\xC3\xA7\xC3\xA3o\nfim");
    EXPECT_EQ(form.Font().Height, -13);
    EXPECT_EQ(form.Font().Name, AnsiString("DejaVu Sans"));
    // Written italic first and compared bold first: a set has no order.
    EXPECT_EQ(form.Font().Style, (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(form.Font().Charset, ANSI_CHARSET);
    // 8421504 is 0x808080, 128 in each of the three bytes.
    EXPECT_EQ(form.Color(), 0x808080);
    EXPECT_TRUE(form.OnPaint);
    EXPECT_FALSE(form.OnDestroy);  // not named: not bound
    EXPECT_EQ(form.Button1->Left(), -5);
    EXPECT_TRUE(form.Button1->OnClick);
    EXPECT_FALSE(form.List1->OnClick);
    EXPECT_EQ(form.Edit1->Text(), AnsiString("preenchido"));
    EXPECT_EQ(form.Edit1->TabOrder(), 7);
    // The label was given no TabOrder and reads -1, while Edit1 keeps the 7 it was given.
    EXPECT_EQ(form.Caption1->TabOrder(), -1);
    EXPECT_EQ(form.List1->ItemHeight(), 20);
    EXPECT_EQ(form.ComponentCount(), 4);
}

namespace {

// A value written by name, and what it reads as.
struct NamedValue {
    const char* line;
    // A plain function pointer lets each row pick the property it checks; long long gives charsets
    // and colours one type to compare in.
    long long (*read)(const TProbeForm&);
    long long expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NamedValue. Without it a failure would show the struct's raw bytes.
void PrintTo(const NamedValue& v, std::ostream* os) { *os << v.line; }

long long CharsetOf(const TProbeForm& f) { return f.Font().Charset; }
long long ColorOf(const TProbeForm& f) { return f.Color(); }
long long FontColorOf(const TProbeForm& f) { return f.Font().Color; }

// Both spellings are covered, names and bare numbers: 16777215 is 0xFFFFFF.
const NamedValue kNamedValues[] = {
    {"Font.Charset = ANSI_CHARSET", CharsetOf, ANSI_CHARSET},
    {"Font.Charset = DEFAULT_CHARSET", CharsetOf, DEFAULT_CHARSET},
    {"Font.Charset = 238", CharsetOf, 238},
    {"Color = clBtnFace", ColorOf, clBtnFace},
    {"Color = clWindowText", ColorOf, clWindowText},
    {"Color = clWindow", ColorOf, clWindow},
    {"Color = clBtnText", ColorOf, clBtnText},
    {"Color = clBlack", ColorOf, clBlack},
    {"Color = clWhite", ColorOf, clWhite},
    {"Color = 16777215", ColorOf, 0xFFFFFF},
    {"Font.Color = clBtnText", FontColorOf, clBtnText},
    {"Font.Color = clWhite", FontColorOf, clWhite},
};

class Named : public ::testing::TestWithParam<NamedValue> {};

}  // namespace

TEST_P(Named, ReadsAsItsValue) {
    const TProbeForm form(nullptr, ProbeDescription(GetParam().line), "named.form");
    EXPECT_EQ(GetParam().read(form), GetParam().expected);
}

// With no name generator the tests are numbered by their place in the table, so a row put in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Values, Named, ::testing::ValuesIn(kNamedValues));

TEST(Description, MembersAndEventsAreInPlaceBeforeTheConstructorsBody) {
    TEager form("object Eager: TEager {\n  object Button1: TButton {\n    Caption = \"Go\"\n    OnClick = Button1Click\n  }\n}\n");
    EXPECT_TRUE(form.buttonInConstructor);
    EXPECT_TRUE(form.boundInConstructor);
    // Calls the event directly, as a click would, and the count shows which object's handler ran.
    form.Button1->OnClick(form.Button1);
    EXPECT_EQ(form.clicks, 1);  // bound to this window's own handler
    EXPECT_EQ(form.Button1->OnClick.Object(), &form);
}

TEST(Description, ErrorsCarryTheirPlace) {
    try {
        TProbeForm form(nullptr, "object ProbeForm: TProbeForm {\n\n   Colour = 1\n}\n", "placed.form");
        ADD_FAILURE() << "accepted";
    } catch (const EFormError& e) {
        EXPECT_EQ(e.File, "placed.form");
        EXPECT_EQ(e.Line, 3);
        EXPECT_EQ(e.Column, 4);
        EXPECT_EQ(e.Message, AnsiString("placed.form:3:4: unknown property 'Colour' of a form 'ProbeForm'"));
    }
}

// Building stops at the first fault, as a program's window does; collecting, it goes on with the
// next property and control and finds every fault, and the window is refused all the same.
TEST(Description, SeveralFaultsStopAtTheFirstUnlessCollected) {
    const std::string text =
        "object ProbeForm: TProbeForm {\n"
        "  Colour = 1\n"
        "  object Button1: TButton { Left = \"far\" }\n"
        "  object Grid1: TStringGrid { Left = \"unchecked\" }\n"
        "  object Edit1: TEdit { TabOrder = 0 Text = 5 }\n"
        "  object List1: TListBox { TabOrder = 0 }\n"
        "  Caption = 7\n"
        "  Colour = 2\n"
        "  Font.Style = [fsBold, fsBold]\n"
        "}\n";
    // A bad value is found in the reading, before any building.
    const std::string first = "several.form:9:25: 'fsBold' is in the set twice (first on line 9, column 17)";
    EXPECT_EQ(Outcome(text, "several.form"), first);

    std::vector<EFormError> faults;
    std::string refusal;
    {
        const vcl::detail::CollectFaults collect(faults);
        refusal = Outcome(text, "several.form");
    }
    // Collecting changes what is recorded, not what is thrown: the refusal is still the first
    // fault found.
    EXPECT_EQ(refusal, first);
    std::vector<std::string> messages;
    for (const EFormError& fault : faults) messages.push_back(fault.Message.Bytes());
    // In the order found: the reading's, then the window's own properties, then its controls.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            first,
                            "several.form:2:3: unknown property 'Colour' of a form 'ProbeForm'",
                            "several.form:7:13: property 'Caption' of 'ProbeForm' must be a string",
                            "several.form:8:3: property 'Colour' set twice in 'ProbeForm' (first on line 2)",
                            "several.form:3:36: property 'Left' of 'Button1' must be an integer from -32768 to 32767",
                            "several.form:4:17: unknown class 'TStringGrid'",
                            "several.form:5:45: property 'Text' of 'Edit1' must be a string",
                            "several.form:6:39: TabOrder 0 of 'List1' is already taken by 'Edit1'",
                        }));
    // Once it is gone, the first fault stops building again.
    faults.clear();
    EXPECT_EQ(Outcome(text, "several.form"), first);
    // The list stays empty after another refusal, so the collector has let go of it.
    EXPECT_TRUE(faults.empty());
}

TEST(Description, AHugeCulpritIsCutInItsMessage) {
    // 10 * 1024 * 1024 is the 10485760 that the message reports. The message keeps the first 80
    // characters, then an ellipsis, which is three bytes in UTF-8.
    const std::string name(10 * 1024 * 1024, 'A');
    EXPECT_EQ(Outcome("object ProbeForm: TProbeForm {\n  " + name + " = 1\n}\n", "huge.form"),
              "huge.form:2:3: unknown property '" + name.substr(0, 80) +
                  "\xE2\x80\xA6' (10485760 characters) of a form 'ProbeForm'");
}

TEST(Description, AWindowClassWithoutOneCannotBeBuilt) {
    // Declared first because the window is created through Application.
    TApplication app;
    TNowhere* nowhere = nullptr;
    try {
        Application->CreateForm(nowhere);
        ADD_FAILURE() << "built with no description";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, AnsiString("no form description for TNowhere"));
    }
    // A failed creation leaves the caller's pointer null, not pointing at a half-built window.
    EXPECT_EQ(nowhere, nullptr);
}
