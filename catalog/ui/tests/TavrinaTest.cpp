// Tavrina's two windows driven through their real controls, as a user would.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FailingAllocator.h"
#include "Startup.h"
#include "TavrinaStarted.h"
#include "UAdicionaUniver.h"
#include "Unit1.h"
#include "vcl/Testing.h"

using namespace vcl::testing;
using Names = std::vector<std::string>;

namespace {

const Names kSample = {"ZORVA", "Princeton", "Cambridge"};
const Names kPrinceton = {"Matematica Princeton", "Fisica Pirnceton"};

class Tavrina : public TavrinaStarted {
protected:

    static Names Universities() { return ItemsOf(Form1->lstUniver); }
    static Names Departments() { return ItemsOf(Form1->lstDepart); }
    static void Iniciar() { Click(Form1->btnIniciar); }
    static void Pick(int index) { ClickItem(Form1->lstUniver, index); }
    // Shown modelessly; it becomes the active window once the loop has run.
    static void OpenAddWindow() {
        Click(Form1->btnAdicionar);
        ProcessEvents();
    }
    // Through the add window, typed key by key.
    static void Add(const std::string& name) {
        OpenAddWindow();
        Type(frmAdicionaUniver->edUniver, name.c_str());
        Click(frmAdicionaUniver->btnAdicionar);
    }
    // Where the shared cursor rests, as a position in the catalogue's list.
    static long CursorPosition() {
        Principal* p = Form1->pPrincipal;
        return std::distance(p->listaUniversidades.begin(), p->itUniversidade);
    }
};

// Each control where the windows' layouts put it, bound to the member of its name.
TEST_F(Tavrina, WindowsAreBuiltAsLaidOut) {
    struct Placed {
        TControl* control;
        int left, top, width, height;
        const char* text;
        int tabOrder;
    };
    const Placed controls[] = {
        {Form1->Label1, 56, 13, 110, 13, "Lista de universidades:", -1},
        {Form1->Label2, 224, 13, 117, 13, "Lista de departamentos:", -1},
        {Form1->lstUniver, 56, 32, 137, 113, "", 0},
        {Form1->lstDepart, 224, 32, 137, 113, "", 1},
        {Form1->btnIniciar, 56, 151, 65, 25, "Iniciar", 2},
        {Form1->btnAdicionar, 128, 151, 65, 25, "Adicionar", 3},
        {frmAdicionaUniver->Label1, 48, 18, 159, 13, "Informa o nome da universidade:", -1},
        {frmAdicionaUniver->edUniver, 48, 35, 159, 21, "", 0},
        {frmAdicionaUniver->btnAdicionar, 48, 62, 75, 25, "Adicionar", 1},
    };
    for (const Placed& p : controls) {
        ASSERT_NE(p.control, nullptr);
        SCOPED_TRACE(p.control->Name().c_str());
        EXPECT_EQ(p.control->Parent(), p.control->Owner());
        EXPECT_EQ(p.control->Left(), p.left);
        EXPECT_EQ(p.control->Top(), p.top);
        // A label may grow to fit the desktop's font, never shrink.
        if (dynamic_cast<TLabel*>(p.control)) {
            EXPECT_GE(p.control->Width(), p.width);
            EXPECT_GE(p.control->Height(), p.height);
        } else {
            EXPECT_EQ(p.control->Width(), p.width);
            EXPECT_EQ(p.control->Height(), p.height);
        }
        if (!dynamic_cast<TListBox*>(p.control)) {
            EXPECT_EQ(p.control->Text(), AnsiString(p.text));
        }
        EXPECT_EQ(p.control->TabOrder(), p.tabOrder);
    }
    EXPECT_EQ(Form1->lstUniver->ItemHeight(), 13);
    EXPECT_EQ(Form1->lstDepart->ItemHeight(), 13);

    struct Window {
        TForm* form;
        const char* caption;
        int width, height;
        bool destroyHandler;
    };
    for (const Window& w : {Window{Form1, "Form1", 423, 202, true},
                            Window{frmAdicionaUniver, "AdicionaUniversidade", 254, 108, false}}) {
        SCOPED_TRACE(w.caption);
        EXPECT_EQ(w.form->Caption(), AnsiString(w.caption));
        EXPECT_EQ(w.form->ClientWidth(), w.width);
        EXPECT_EQ(w.form->ClientHeight(), w.height);
        EXPECT_EQ(w.form->Color(), clBtnFace);
        const TFont& font = w.form->Font();
        EXPECT_EQ(font.Name, AnsiString("Tahoma"));
        EXPECT_EQ(font.Height, -11);
        EXPECT_EQ(font.Color, clWindowText);
        EXPECT_EQ(font.Charset, DEFAULT_CHARSET);
        EXPECT_TRUE(font.Style.empty());
        EXPECT_EQ(static_cast<bool>(w.form->OnDestroy), w.destroyHandler);
        EXPECT_FALSE(w.form->OnPaint);
    }
}

TEST_F(Tavrina, StartsWithBothListsEmptyAndTheAddWindowHidden) {
    EXPECT_EQ(Universities(), Names{});
    EXPECT_EQ(Departments(), Names{});
    EXPECT_EQ(Catalogue(), kSample);  // seeded, just not listed yet
    EXPECT_EQ(Application->MainForm(), Form1);
    EXPECT_TRUE(IsShown(Form1));
    EXPECT_FALSE(IsShown(frmAdicionaUniver));
    EXPECT_EQ(FocusedControl(), Form1->lstUniver);
}

TEST_F(Tavrina, IniciarListsEachUniversityOnceInCatalogueOrder) {
    Iniciar();
    EXPECT_EQ(Universities(), kSample);
    Iniciar();
    EXPECT_EQ(Universities(), kSample);
    EXPECT_EQ(Form1->pPrincipal->itUniversidade, Form1->pPrincipal->listaUniversidades.end());
}

TEST_F(Tavrina, PickListsTheDepartmentsInAttachmentOrder) {
    const std::vector<Names> expected = {
        {"Eletronica ZORVA", "Matematica ZORVA", "Fisica ZORVA"},
        kPrinceton,
        {"Matematica Cambridge", "Fisica Cambridge"},
    };
    Iniciar();
    for (int i : {0, 2, 1}) {
        Pick(i);
        EXPECT_EQ(Form1->lstUniver->ItemIndex(), i);
        EXPECT_EQ(Departments(), expected[i]) << kSample[i];
        EXPECT_EQ(CursorPosition(), i);  // the walk stops on the university found
    }
    // "Iniciar" refills the universities only; the departments stay as they were.
    Iniciar();
    EXPECT_EQ(Departments(), kPrinceton);
    EXPECT_EQ(Form1->lstUniver->ItemIndex(), -1);
}

TEST_F(Tavrina, AdditionShowsAtTheEndOnlyAfterTheNextIniciar) {
    Iniciar();
    Pick(0);
    Add("Sorbonne");
    EXPECT_FALSE(IsShown(frmAdicionaUniver));
    EXPECT_EQ(Universities(), kSample);
    EXPECT_EQ(Catalogue().back(), "Sorbonne");

    Iniciar();
    Names expected = kSample;
    expected.push_back("Sorbonne");
    EXPECT_EQ(Universities(), expected);

    Pick(3);  // a new university has no departments
    EXPECT_EQ(Departments(), Names{});
    EXPECT_EQ(CursorPosition(), 3);
}

// A name held by two universities: either entry finds the first one in the catalogue.
struct SharedName {
    const char* label;
    std::vector<std::string> added;
    int firstHolder;   // position of the first university of that name
    int secondEntry;   // the entry picked
    Names departments;
};

void PrintTo(const SharedName& c, std::ostream* os) { *os << c.label; }

class TavrinaSharedName : public Tavrina, public ::testing::WithParamInterface<SharedName> {};

TEST_P(TavrinaSharedName, EitherEntryFindsTheFirstHolder) {
    const SharedName& c = GetParam();
    for (const std::string& name : c.added) Add(name);
    Iniciar();
    const std::string name = Universities()[c.firstHolder];
    EXPECT_EQ(Universities()[c.secondEntry], name);
    for (int entry : {c.secondEntry, c.firstHolder}) {
        Pick(entry);
        EXPECT_EQ(Departments(), c.departments) << "entry " << entry;
        EXPECT_EQ(CursorPosition(), c.firstHolder) << "entry " << entry;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, TavrinaSharedName,
                         ::testing::Values(SharedName{"Duplicate", {"Princeton"}, 1, 3, kPrinceton},
                                           SharedName{"Empty", {"", ""}, 3, 4, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

// Markup too is a name like any other: the list shows it as typed.
TEST_F(Tavrina, NamesReachTheCatalogueExactlyAsTyped) {
    const Names typed = {"  Sorbonne ", "sorbonne", "SORBONNE", "S\xc3\xa3o Paulo", "<b>x</b>", "&amp; Co"};
    for (const std::string& name : typed) Add(name);
    Names expected = kSample;
    expected.insert(expected.end(), typed.begin(), typed.end());
    EXPECT_EQ(Catalogue(), expected);
    Iniciar();
    EXPECT_EQ(Universities(), expected);
    const AccessibleNode tree = AccessibleTree(Form1);
    Names read;
    for (const AccessibleNode& item : tree.children[2].children) read.push_back(item.name);
    EXPECT_EQ(read, expected) << "the entries as the list shows them";
    // Letter case and blanks count when a pick looks the name up.
    Pick(4);
    EXPECT_EQ(CursorPosition(), 4);
    Pick(3);
    EXPECT_EQ(CursorPosition(), 3);
}

TEST_F(Tavrina, AddWindowOpensEmptyWithTheFocusInItsEditBox) {
    OpenAddWindow();
    EXPECT_TRUE(IsShown(frmAdicionaUniver));
    EXPECT_TRUE(IsFrontmost(frmAdicionaUniver));
    EXPECT_EQ(FocusedControl(), frmAdicionaUniver->edUniver);
    EXPECT_EQ(frmAdicionaUniver->edUniver->Text(), AnsiString(""));

    // The close box hides the window and adds nothing; the program goes on.
    Type(frmAdicionaUniver->edUniver, "Oxford");
    CloseBox(frmAdicionaUniver);
    EXPECT_FALSE(IsShown(frmAdicionaUniver));
    EXPECT_TRUE(IsShown(Form1));
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(Catalogue(), kSample);

    // Reopened, whatever was typed before is gone.
    OpenAddWindow();
    EXPECT_EQ(frmAdicionaUniver->edUniver->Text(), AnsiString(""));
    EXPECT_EQ(FocusedControl(), frmAdicionaUniver->edUniver);

    // After an addition too.
    Type(frmAdicionaUniver->edUniver, "Oxford");
    Click(frmAdicionaUniver->btnAdicionar);
    OpenAddWindow();
    EXPECT_EQ(frmAdicionaUniver->edUniver->Text(), AnsiString(""));
}

TEST_F(Tavrina, AdicionarWhileTheAddWindowIsOpenBringsItToTheFrontEmptied) {
    OpenAddWindow();
    Type(frmAdicionaUniver->edUniver, "Oxford");
    Activate(Form1);
    Iniciar();  // the add window is modeless: the main window stays usable
    ASSERT_TRUE(IsFrontmost(Form1));
    EXPECT_EQ(Universities(), kSample);

    OpenAddWindow();
    EXPECT_TRUE(IsShown(frmAdicionaUniver));
    EXPECT_TRUE(IsFrontmost(frmAdicionaUniver));
    EXPECT_EQ(frmAdicionaUniver->edUniver->Text(), AnsiString(""));
    Click(frmAdicionaUniver->btnAdicionar);
    EXPECT_EQ(Catalogue().size(), kSample.size() + 1);  // one press, one university
}

// Backspace in the still empty list selects "the first entry" of nothing: the handler reads
// entry -1, and the message loop shows the list-index error as it is.
TEST_F(Tavrina, BackspaceInTheEmptyListShowsTheIndexErrorAndTheProgramGoesOn) {
    std::vector<ShownBox> seen;
    DismissNextBox([&](const ShownBox& box) { seen.push_back(box); });
    Press(Form1->lstUniver, Key::Backspace);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "List index out of bounds (-1)");
    EXPECT_EQ(seen[0].caption, "Tavrina");
    EXPECT_TRUE(seen[0].stopIcon);
    EXPECT_EQ(seen[0].buttons, Names{"OK"});
    EXPECT_EQ(Departments(), Names{});

    EXPECT_TRUE(IsShown(Form1));
    EXPECT_FALSE(Application->Terminated());
    Iniciar();
    Pick(1);
    EXPECT_EQ(Departments(), kPrinceton);
}

// The list-index error of a pick with nothing selected comes after the departments were
// emptied: they never show beside a university that is not picked.
TEST_F(Tavrina, APickWithNothingSelectedEmptiesTheDepartmentsFirst) {
    Iniciar();
    Pick(1);
    ASSERT_EQ(Departments(), kPrinceton);
    Form1->lstUniver->SetItemIndex(-1);
    EXPECT_THROW(Form1->lstUniverClick(Form1->lstUniver), EListError);
    EXPECT_EQ(Departments(), Names{});
}

// Runs the handler bound to the event with its n-th allocation of that size failing, and only
// there.
class FailingHandler : public TObject {
public:
    FailingHandler(TNotifyEvent& slot, long failAt, std::size_t size) : bound_(slot), failAt_(failAt), size_(size) {
        slot = TNotifyEvent(this, &FailingHandler::Raised);
    }

private:
    void Raised(TObject* Sender) {
        failing_allocator::failAt(failAt_, size_);
        try {
            bound_(Sender);
        } catch (...) {
            failing_allocator::failAt(0);
            throw;
        }
        failing_allocator::failAt(0);
    }
    TNotifyEvent bound_;
    long failAt_;
    std::size_t size_;
};

// Out of memory in the add window's press: its steps are reading the name, adding it to the
// catalogue and closing the window, in that order. A name of 1000 bytes takes an allocation of
// 1001 to read and another to keep in the catalogue; each of them fails in turn, from a fresh
// start: the error is shown, the window stays open with the name, and the catalogue is as it
// was.
TEST_F(Tavrina, AFailedAdditionLeavesTheAddWindowOpenWithTheName) {
    const std::string name = "Universidade " + std::string(987, 'x');
    ASSERT_EQ(name.size(), 1000u);
    int failures = 0;
    for (long failAt = 1;; ++failAt) {
        ASSERT_LE(failAt, 10) << "the press never succeeded";
        SCOPED_TRACE("allocation " + std::to_string(failAt) + " of 1001 bytes failed");
        Restart();
        OpenAddWindow();
        Paste(frmAdicionaUniver->edUniver, name.c_str());
        FailingHandler press(frmAdicionaUniver->btnAdicionar->OnClick, failAt, name.size() + 1);
        BoxRecorder boxes;
        Click(frmAdicionaUniver->btnAdicionar);
        if (boxes.boxes.empty()) break;

        ++failures;
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].Text, AnsiString("std::bad_alloc."));
        EXPECT_TRUE(IsShown(frmAdicionaUniver));
        EXPECT_EQ(frmAdicionaUniver->edUniver->Text().Bytes(), name);
        EXPECT_EQ(Catalogue(), kSample);
    }
    EXPECT_GE(failures, 2) << "the name read, and its copy in the catalogue";
    EXPECT_FALSE(IsShown(frmAdicionaUniver));
    EXPECT_EQ(Catalogue().back(), name);
}

// The whole program through the shared start-up, with Tavrina's window list: a session with
// additions, ended by closing the main window while the add window is still open. The
// sanitizer build checks that the catalogue and the added universities are released.
TEST(TavrinaRun, ASessionWithAdditionsEndsWithStatusZero) {
    bool addShownAtStart = true;
    Names listed;
    Steps({
        [&] {
            addShownAtStart = IsShown(frmAdicionaUniver);
            for (const char* name : {"Sorbonne", "Oxford"}) {
                Click(Form1->btnAdicionar);
                Type(frmAdicionaUniver->edUniver, name);
                Click(frmAdicionaUniver->btnAdicionar);
            }
        },
        [&] {
            Click(Form1->btnIniciar);
            listed = ItemsOf(Form1->lstUniver);
            Click(Form1->btnAdicionar);  // left open
        },
        [&] { CloseBox(Form1); },
    });

    const int status = startup::Run({startup::Window(Form1), startup::Window(frmAdicionaUniver)});

    EXPECT_EQ(status, 0);
    EXPECT_FALSE(addShownAtStart);
    EXPECT_EQ(listed, (Names{"ZORVA", "Princeton", "Cambridge", "Sorbonne", "Oxford"}));
    Form1 = nullptr;
    frmAdicionaUniver = nullptr;
}

}  // namespace
