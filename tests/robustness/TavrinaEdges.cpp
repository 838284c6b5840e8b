// Tavrina at the edges of its input: names of a megabyte, and a hundred thousand universities.
// Nothing may be lost: every name added is kept, listed and found again byte for byte.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "TavrinaInput.h"
#include "TavrinaStarted.h"

using namespace vcl::testing;

namespace robustness {
namespace {

class TavrinaEdges : public TavrinaStarted {
protected:
    static void Add(const std::string& name) {
        Click(Form1->btnAdicionar);
        Paste(frmAdicionaUniver->edUniver, name.c_str());
        ASSERT_EQ(frmAdicionaUniver->edUniver->Text().Bytes(), name) << "the box holds what was pasted";
        Click(frmAdicionaUniver->btnAdicionar);
        ASSERT_FALSE(IsShown(frmAdicionaUniver));
    }
    static long CursorPosition() {
        Principal* p = Form1->pPrincipal;
        return std::distance(p->listaUniversidades.begin(), p->itUniversidade);
    }
    static Names Departments() { return ItemsOf(Form1->lstDepart); }
};

// Two names of 1 MB that differ only in their last byte, both beginning with a sample name:
// a pick must compare them whole to tell them apart, and from the sample name.
TEST_F(TavrinaEdges, NamesOfAMegabyteAreAddedListedAndPickedIntact) {
    const std::string first = MultiByteText("Cambridge", 1 << 20);
    std::string second = first;
    second.back() = first.back() == 'y' ? 'z' : 'y';
    BoxRecorder boxes;
    Add(first);
    Add(second);

    Names expected = {"ZORVA", "Princeton", "Cambridge", first, second};
    ASSERT_EQ(Catalogue(), expected);
    Click(Form1->btnIniciar);
    ASSERT_EQ(ItemsOf(Form1->lstUniver), expected);

    for (int entry : {4, 3}) {
        ClickItem(Form1->lstUniver, entry);
        EXPECT_EQ(Form1->lstUniver->ItemIndex(), entry);
        EXPECT_EQ(CursorPosition(), entry) << "the walk stops on the university picked";
        EXPECT_EQ(Departments(), Names{});
    }
    ClickItem(Form1->lstUniver, 2);
    EXPECT_EQ(CursorPosition(), 2);
    EXPECT_EQ(Departments(), Sample()[2].second);
    EXPECT_TRUE(boxes.boxes.empty());
}

// A hundred thousand universities, then one "Iniciar" lists them all, in order, and the last
// one can be picked. They are added with the call that the add window's button makes: through
// the window itself each addition costs a show, a paste and a hide, over a millisecond, and the
// add window is exercised enough by the random-use test.
TEST_F(TavrinaEdges, AHundredThousandAdditionsAreAllListedInOrder) {
    constexpr int kAdditions = 100000;
    Names expected = {"ZORVA", "Princeton", "Cambridge"};
    for (int i = 1; i <= kAdditions; ++i) {
        expected.push_back("Universidade " + std::to_string(i));
        Form1->pPrincipal->incluiUniversidade(expected.back().c_str());
    }
    ASSERT_EQ(Catalogue(), expected);

    Click(Form1->btnIniciar);
    ASSERT_EQ(ItemsOf(Form1->lstUniver), expected);

    const int last = static_cast<int>(expected.size()) - 1;
    ClickItem(Form1->lstUniver, last);
    EXPECT_EQ(Form1->lstUniver->ItemIndex(), last);
    EXPECT_EQ(CursorPosition(), last);
    EXPECT_EQ(Departments(), Names{});
    ClickItem(Form1->lstUniver, 1);
    EXPECT_EQ(Departments(), Sample()[1].second);

    // A second "Iniciar" lists them afresh, each once.
    Click(Form1->btnIniciar);
    EXPECT_EQ(Form1->lstUniver->Items->Count(), static_cast<int>(expected.size()));
}

}  // namespace
}  // namespace robustness
