// Tavrina's windows without the mouse: the keyboard's way through them, and what assistive
// technology reads of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TavrinaStarted.h"
#include "UAdicionaUniver.h"
#include "Unit1.h"
#include "vcl/Testing.h"

using namespace vcl::testing;
using Names = std::vector<std::string>;
using Node = AccessibleNode;

namespace {

class TavrinaAccess : public TavrinaStarted {
protected:
    // A key pressed where the keyboard's focus is, as the window system delivers it.
    static void PressFocused(Key key) {
        TControl* focused = FocusedControl();
        // A failed ASSERT returns from this helper only: the key is not sent, but the calling test
        // goes on.
        ASSERT_NE(focused, nullptr);
        Press(focused, key);
    }
};

}  // namespace

TEST_F(TavrinaAccess, TabGoesRoundEachWindowInItsTabOrder) {
    // Four presses give five names, because the walk records the starting focus too; the repeated
    // lstUniver shows the wrap.
    const Names mainForward = {"lstUniver", "lstDepart", "btnIniciar", "btnAdicionar", "lstUniver"};
    EXPECT_EQ(FocusWalk(Form1, Key::Tab, 4), mainForward);
    EXPECT_EQ(FocusWalk(Form1, Key::BackTab, 4), Names(mainForward.rbegin(), mainForward.rend()));

    Click(Form1->btnAdicionar);
    ProcessEvents();
    // The window has two stops, so the second press is already back at the edit box.
    const Names addForward = {"edUniver", "btnAdicionar", "edUniver"};
    EXPECT_EQ(FocusWalk(frmAdicionaUniver, Key::Tab, 2), addForward);
    EXPECT_EQ(FocusWalk(frmAdicionaUniver, Key::BackTab, 2), Names(addForward.rbegin(), addForward.rend()));
}

// A whole session from the keyboard alone; the add window opens with the focus in its edit
// box every time, wherever the focus was when it was last hidden.
TEST_F(TavrinaAccess, TheKeyboardAloneDoesEverything) {
    // The focus starts on lstUniver, so the first Tab reaches lstDepart and the second btnIniciar.
    Press(Form1, Key::Tab);
    Press(Form1, Key::Tab);
    // Checked before the key goes out, since PressFocused sends it to whichever control has the
    // focus.
    ASSERT_EQ(FocusedName(), "btnIniciar");
    PressFocused(Key::Enter);
    EXPECT_EQ(ItemsOf(Form1->lstUniver), (Names{"ZORVA", "Princeton", "Cambridge"}));

    Press(Form1, Key::Tab);
    ASSERT_EQ(FocusedName(), "btnAdicionar");
    PressFocused(Key::Space);
    ProcessEvents();
    ASSERT_TRUE(IsFrontmost(frmAdicionaUniver));
    EXPECT_EQ(FocusedName(), "edUniver");
    // No click or Tab comes before the typing, so the name arrives only if the window opened with
    // the focus in its edit box.
    Type(FocusedControl(), "Sorbonne");
    Press(frmAdicionaUniver, Key::Tab);
    ASSERT_EQ(FocusedName(), "btnAdicionar");
    PressFocused(Key::Enter);
    // The handler adds the name and then closes the window. The main list still shows three names
    // until Iniciar is pressed again.
    EXPECT_FALSE(IsShown(frmAdicionaUniver));

    // Back in the main window, the focus is where it was.
    Activate(Form1);
    EXPECT_EQ(FocusedName(), "btnAdicionar");
    PressFocused(Key::Enter);
    ProcessEvents();
    // The window was last hidden with the focus on its button, so finding edUniver here shows that
    // opening moved it back.
    EXPECT_EQ(FocusedName(), "edUniver");
    // Closed without pressing Adicionar, so this second visit adds nothing to the catalogue.
    CloseBox(frmAdicionaUniver);

    Activate(Form1);
    // btnIniciar comes just before btnAdicionar in the tab order, so one step back is enough.
    Press(Form1, Key::BackTab);
    ASSERT_EQ(FocusedName(), "btnIniciar");
    PressFocused(Key::Space);
    // The refill starts from an empty list, so the sample names appear once, and Sorbonne comes
    // last because additions go to the back.
    EXPECT_EQ(ItemsOf(Form1->lstUniver), (Names{"ZORVA", "Princeton", "Cambridge", "Sorbonne"}));
}

TEST_F(TavrinaAccess, AssistiveTechnologyReadsEveryControlAndTheListsEntries) {
    Click(Form1->btnIniciar);
    // Entries count from 0, so this picks Princeton, whose two departments the second list must
    // then hold.
    ClickItem(Form1->lstUniver, 1);
    const auto item = [](const char* name) { return Node{"ListItem", name, {}}; };
    // Each list is expected under the same text as its label, so that text occurs twice in the
    // tree: once as static text, once as the list's name.
    EXPECT_EQ(AccessibleTree(Form1),
              (Node{"Window",
                    "Form1",
                    {
                        {"StaticText", "Lista de universidades:", {}},
                        {"StaticText", "Lista de departamentos:", {}},
                        {"List", "Lista de universidades:", {item("ZORVA"), item("Princeton"), item("Cambridge")}},
                        {"List", "Lista de departamentos:", {item("Matematica Princeton"), item("Fisica Pirnceton")}},
                        {"Button", "Iniciar", {}},
                        {"Button", "Adicionar", {}},
                    }}));
    // Nothing in this test opens the add window; its tree is read without a click on btnAdicionar.
    // The edit box, too, goes by its label's text.
    EXPECT_EQ(AccessibleTree(frmAdicionaUniver), (Node{"Window",
                                                       "AdicionaUniversidade",
                                                       {
                                                           {"StaticText", "Informa o nome da universidade:", {}},
                                                           {"EditableText", "Informa o nome da universidade:", {}},
                                                           {"Button", "Adicionar", {}},
                                                       }}));
}
