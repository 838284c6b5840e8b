// Tavrina's two windows under a long run of random use: clicks anywhere, keys, typed and pasted
// names, the add window opened and closed, resizes. After every step the catalogue, both lists,
// the add window and the error boxes are what the actions so far make them.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <iostream>
#include <list>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RandomUse.h"
#include "TavrinaInput.h"
#include "TavrinaStarted.h"

using namespace vcl::testing;

namespace robustness {
namespace {

constexpr std::uint64_t kSeed = 20250607;
constexpr int kActions = 10000;
constexpr int kSessionLength = 2000;  // actions between two starts of the program

const std::string kIndexError = "List index out of bounds (-1)";

// Names a person might type: empty, blanks, letter case and blanks around a sample name,
// the sample names themselves, and text of two, three and four bytes a character.
const Names kTypedNames = {
    "", " ", "   ", "  Sorbonne ", "ZORVA", "Princeton", "Cambridge", "zorva", "PRINCETON", "Cambridge ",
    "São Paulo", "Universität Zürich", "東京大学", "Санкт-Петербург", "جامعة القاهرة", "🎓 Universidade",
    "e\xcc\x81" "cole",  // "é" as a letter and a combining accent
};
// Where a 100 kB paste starts: as a sample name does, or not at all.
const Names kPasteHeads = {"ZORVA", "Cambridge ", "", "Sorbonne "};
constexpr std::size_t kLongPaste = 100 * 1024;

// A control by its window and its name: both windows have a "btnAdicionar" and a "Label1".
std::string Named(TControl* c) {
    return c->Parent() ? std::string(c->Parent()->Name().c_str()) + "." + c->Name().c_str() : c->Name().c_str();
}

std::string Quoted(const std::string& name) {
    if (name.size() <= 40) return '"' + name + '"';
    return '"' + name.substr(0, 20) + "...\" (" + std::to_string(name.size()) + " bytes)";
}

class TavrinaRandomUse : public TavrinaStarted {
protected:
    void SetUp() override {
        TavrinaStarted::SetUp();
        Watch();
    }
    void TearDown() override {
        boxes_.reset();
        TavrinaStarted::TearDown();
    }

    // Taps on the four events that change what the windows show, and a fresh record of it.
    void Watch() {
        boxes_.emplace();
        sample_.clear();
        for (Universidade* u : Form1->pPrincipal->listaUniversidades) sample_.push_back(u);
        added_.clear();
        listed_.clear();
        departments_.clear();
        addShown_ = false;
        typed_.reset();
        indexErrors_ = 0;
        checkedBoxes_ = 0;
        iniciar_ = std::make_unique<EventTap>(Form1->btnIniciar->OnClick, [this] {
            listed_ = SampleNames();
            listed_.insert(listed_.end(), added_.begin(), added_.end());
        });
        pick_ = std::make_unique<EventTap>(Form1->lstUniver->OnClick, [this] { Picked(); });
        open_ = std::make_unique<EventTap>(Form1->btnAdicionar->OnClick, [this] {
            addShown_ = true;
            typed_ = "";  // the box is emptied each time the window opens
        });
        add_ = std::make_unique<EventTap>(frmAdicionaUniver->btnAdicionar->OnClick, [this] {
            added_.push_back(typed_ ? *typed_ : frmAdicionaUniver->edUniver->Text().Bytes());
            addShown_ = false;
        });
        for (const EventTap* tap : {iniciar_.get(), pick_.get(), open_.get(), add_.get()}) ASSERT_TRUE(tap->WasBound());
    }

    // The program ended and started again, so that its first moments come up more than once.
    void Restart() {
        for (const std::string& name : added_) totalLong_ += name.size() >= kLongPaste;
        totalAdded_ += added_.size();
        totalIndexErrors_ += indexErrors_;
        boxes_.reset();
        TavrinaStarted::Restart();
        Watch();
    }

    static Names SampleNames() {
        Names names;
        for (const auto& [name, departments] : Sample()) names.push_back(name);
        return names;
    }

    // The pick looks the selected name up from the first university on; only the sample ones
    // have departments.
    void Picked() {
        const int index = Form1->lstUniver->ItemIndex();
        departments_.clear();
        if (index < 0) {
            ++indexErrors_;
            return;
        }
        if (static_cast<std::size_t>(index) >= listed_.size()) return;  // the check reports the list
        for (const auto& [name, departments] : Sample()) {
            if (name == listed_[index]) {
                departments_ = departments;
                return;
            }
        }
    }

    std::vector<TControl*> ShownControls() const {
        std::vector<TControl*> controls = {Form1->lstUniver, Form1->lstDepart,  Form1->Label1, Form1->Label2,
                                           Form1->btnIniciar, Form1->btnAdicionar, Form1};
        if (addShown_) {
            for (TControl* c : std::initializer_list<TControl*>{frmAdicionaUniver->edUniver, frmAdicionaUniver->Label1,
                                                                frmAdicionaUniver->btnAdicionar, frmAdicionaUniver})
                controls.push_back(c);
        }
        return controls;
    }

    // Keys go where the focus is, now and then to any control in sight.
    TControl* KeyTarget() {
        const bool anywhere = dice_.OneIn(4);
        TControl* any = dice_.Pick(ShownControls());
        TControl* focus = FocusedControl();
        return focus && IsShown(focus->Parent()) && !anywhere ? focus : any;
    }

    static bool CentreInside(TControl* c) {
        TForm* form = c->Parent();
        return c->Left() + (c->Width() - 1) / 2 < form->ClientWidth() &&
               c->Top() + (c->Height() - 1) / 2 < form->ClientHeight();
    }

    EventTap* TapOf(TControl* c) const {
        if (c == Form1->btnIniciar) return iniciar_.get();
        if (c == Form1->btnAdicionar) return open_.get();
        if (c == frmAdicionaUniver->btnAdicionar) return add_.get();
        return nullptr;
    }

    // A click on a button raises its event exactly when the click lands on it.
    void ClickOn(TControl* c) {
        // A click in the box moves its text cursor; one in the middle of the window may land there.
        if (c == frmAdicionaUniver->edUniver || c == frmAdicionaUniver) typed_.reset();
        EventTap* tap = TapOf(c);
        const int before = tap ? tap->count : 0;
        Click(c);
        if (tap) {
            EXPECT_EQ(tap->count - before, CentreInside(c) ? 1 : 0) << "clicks that reached " << Named(c);
        }
    }

    void PickEntry(int index) {
        const int before = pick_->count;
        ClickItem(Form1->lstUniver, index);
        // With the whole list box in the window, a click on an entry always selects it.
        if (Form1->ClientWidth() >= 193 && Form1->ClientHeight() >= 145) {
            EXPECT_EQ(pick_->count - before, 1);
            EXPECT_EQ(Form1->lstUniver->ItemIndex(), index);
        }
    }

    void PressKey(TControl* target, Key key) {
        // Tab, and the arrow keys on a button, may carry the focus into the box, which then
        // selects its text.
        if (key == Key::Tab || key == Key::BackTab || target->Parent() == frmAdicionaUniver || target == frmAdicionaUniver)
            typed_.reset();
        EventTap* tap = key == Key::Tab || key == Key::BackTab ? nullptr : TapOf(target);
        const int before = tap ? tap->count : 0;
        Press(target, key);
        if (tap) {
            EXPECT_EQ(tap->count - before, key == Key::Space || key == Key::Enter ? 1 : 0) << NameOf(key);
        }
    }

    static std::string SizeOf(TForm* form) {
        return std::to_string(form->ClientWidth()) + " x " + std::to_string(form->ClientHeight());
    }

    // The edit box lays out its whole text again on every key. So long text is only pasted,
    // and only into a box that holds none yet; typed in, a long name would take minutes.
    std::string NextName(bool mayBeLong) {
        if (mayBeLong && dice_.OneIn(6)) return MultiByteText(dice_.Pick(kPasteHeads), kLongPaste);
        switch (dice_.Below(4)) {
            case 0: {
                std::string word;
                for (int i = dice_.Between(1, 16); i > 0; --i) word += static_cast<char>('a' + dice_.Below(26));
                return word;
            }
            case 1: {
                if (added_.empty()) break;
                const std::string& again = dice_.Pick(added_);  // a name the catalogue holds already
                if (mayBeLong || again.size() < kLongPaste) return again;
                break;
            }
            default: break;
        }
        return dice_.Pick(kTypedNames);
    }

    enum Action {
        ClickControl, ClickUniversity, ClickDepartment, Iniciar, OpenAdd, KeyPress, Letter,
        TypeName, PasteName, ConfirmAdd, CloseAdd, ResizeWindow, ActivateWindow, kActionKinds
    };

    std::string Act() {
        if (++actionsSinceStart_ > kSessionLength) {
            actionsSinceStart_ = 1;
            Restart();
            return "the program closed and started again";
        }
        const bool shown = addShown_;
        const bool longBox = shown && frmAdicionaUniver->edUniver->Text().Length() >= static_cast<int>(kLongPaste);
        const int universities = Form1->lstUniver->Items->Count();
        const int departments = Form1->lstDepart->Items->Count();
        // Until the first "Iniciar" the list is empty, and a Backspace in it raises the
        // list-index error unless letters typed before it are still pending: that stretch is
        // drawn out, without letters.
        const bool nothingListed = listed_.empty();
        const std::array<int, kActionKinds> weights = {
            14, universities ? 14 : 0, departments ? 3 : 0, nothingListed ? 1 : 8, 5, 24, nothingListed ? 0 : 8,
            shown ? (longBox ? 1 : 6) : 0, shown ? 3 : 0, shown ? 6 : 0, shown ? 2 : 0, 4, 3,
        };
        switch (static_cast<Action>(dice_.Weighted(weights))) {
            case ClickControl: {
                TControl* c = dice_.Pick(ShownControls());
                ClickOn(c);
                return "click " + Named(c);
            }
            case ClickUniversity: {
                const int index = static_cast<int>(dice_.Below(universities));
                PickEntry(index);
                return "click university entry " + std::to_string(index);
            }
            case ClickDepartment: {
                const int index = static_cast<int>(dice_.Below(departments));
                ClickItem(Form1->lstDepart, index);
                return "click department entry " + std::to_string(index);
            }
            case Iniciar: ClickOn(Form1->btnIniciar); return "Iniciar";
            case OpenAdd: ClickOn(Form1->btnAdicionar); return "Adicionar on the main window";
            case KeyPress: {
                const Key key = dice_.Pick(kKeys);
                TControl* target = KeyTarget();
                PressKey(target, key);
                return std::string(NameOf(key)) + " in " + Named(target);
            }
            case Letter: {
                static const std::string letters = "ZPCzpcaeiouxq";
                const std::string letter(1, letters[dice_.Below(letters.size())]);
                TControl* target = KeyTarget();
                if (target == frmAdicionaUniver->edUniver && typed_) *typed_ += letter;
                Type(target, letter.c_str());
                return "letter " + letter + " in " + Named(target);
            }
            case TypeName: {
                const std::string name = NextName(false);
                if (typed_) *typed_ += name;
                Type(frmAdicionaUniver->edUniver, name.c_str());
                return "type " + Quoted(name);
            }
            case PasteName: {
                const std::string name = NextName(!longBox);
                if (typed_) *typed_ += name;
                Paste(frmAdicionaUniver->edUniver, name.c_str());
                return "paste " + Quoted(name);
            }
            case ConfirmAdd: ClickOn(frmAdicionaUniver->btnAdicionar); return "Adicionar on the add window";
            case CloseAdd:
                CloseBox(frmAdicionaUniver);
                addShown_ = false;
                return "close box of the add window";
            case ResizeWindow: {
                TForm* form = shown && dice_.OneIn(2) ? static_cast<TForm*>(frmAdicionaUniver) : Form1;
                // The first band cuts controls off.
                return ResizeAtRandom(dice_, form, {{1, 200, 1, 160}, {250, 700, 110, 500}, {700, 1600, 500, 1200}});
            }
            case ActivateWindow: {
                TForm* form = shown && dice_.OneIn(2) ? static_cast<TForm*>(frmAdicionaUniver) : Form1;
                Activate(form);
                return std::string("activate ") + form->Name().c_str();
            }
            case kActionKinds: break;
        }
        return "nothing";
    }

    void CheckInvariants() {
        // Only the pick with nothing selected shows a box: the list-index error.
        ASSERT_EQ(boxes_->boxes.size(), static_cast<std::size_t>(indexErrors_)) << "error boxes";
        for (std::size_t i = checkedBoxes_; i < boxes_->boxes.size(); ++i) {
            EXPECT_EQ(boxes_->boxes[i].Text.Bytes(), kIndexError);
            EXPECT_EQ(boxes_->boxes[i].Caption.Bytes(), "Tavrina");
        }
        checkedBoxes_ = boxes_->boxes.size();

        EXPECT_TRUE(IsShown(Form1));
        EXPECT_FALSE(Application->Terminated());
        EXPECT_EQ(IsShown(frmAdicionaUniver), addShown_);

        // The catalogue: the sample untouched and first, then every addition in order.
        const std::list<Universidade*>& list = Form1->pPrincipal->listaUniversidades;
        ASSERT_EQ(list.size(), sample_.size() + added_.size());
        auto it = list.begin();
        for (std::size_t i = 0; i < sample_.size(); ++i, ++it) {
            ASSERT_EQ(*it, sample_[i]);
            EXPECT_EQ((*it)->getNome(), Sample()[i].first);
            Names departments;
            for (Departamento* d : (*it)->departamentos) departments.push_back(d->getNome());
            EXPECT_EQ(departments, Sample()[i].second);
        }
        for (std::size_t i = 0; i < added_.size(); ++i, ++it) {
            EXPECT_EQ((*it)->getNome(), added_[i]) << "university added " << i + 1 << "th";
            EXPECT_TRUE((*it)->departamentos.empty());
        }

        EXPECT_EQ(ItemsOf(Form1->lstUniver), listed_);
        const int selected = Form1->lstUniver->ItemIndex();
        EXPECT_TRUE(selected >= -1 && selected < static_cast<int>(listed_.size())) << "selected " << selected;
        EXPECT_EQ(ItemsOf(Form1->lstDepart), departments_);
        if (typed_) {
            EXPECT_EQ(frmAdicionaUniver->edUniver->Text().Bytes(), *typed_);
        }
    }

    const std::uint64_t seed_ = NumberFromEnvironment("ROBUSTNESS_SEED", kSeed);
    Dice dice_{seed_};

    std::optional<BoxRecorder> boxes_;
    std::vector<Universidade*> sample_;
    std::unique_ptr<EventTap> iniciar_, pick_, open_, add_;

    // What the actions so far make of the program.
    Names added_;
    Names listed_;       // lstUniver: the catalogue as it was at the last "Iniciar"
    Names departments_;  // lstDepart: the departments of the last pick
    bool addShown_ = false;
    std::optional<std::string> typed_;  // the add window's box, while the actions tell it exactly
    int indexErrors_ = 0;
    std::size_t checkedBoxes_ = 0;
    int actionsSinceStart_ = 0;
    std::size_t totalAdded_ = 0;
    int totalLong_ = 0;  // additions of 100 kB or more
    int totalIndexErrors_ = 0;
};

TEST_F(TavrinaRandomUse, RandomActionsKeepTheCatalogueAndBothListsRight) {
    RunActions("Tavrina", seed_, kActions, [this] { return Act(); }, [this] { CheckInvariants(); },
               [this] {
                   return "windows " + SizeOf(Form1) + ", add window " + SizeOf(frmAdicionaUniver) +
                          (addShown_ ? " shown" : " hidden");
               });
    for (const std::string& name : added_) totalLong_ += name.size() >= kLongPaste;
    std::cout << "[   RAN    ] " << totalAdded_ + added_.size() << " additions, " << totalLong_ << " of them of 100 kB, "
              << totalIndexErrors_ + indexErrors_ << " list-index errors" << std::endl;
}

}  // namespace
}  // namespace robustness
