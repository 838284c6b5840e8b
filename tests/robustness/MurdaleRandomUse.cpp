// Murdale's window under a long run of random use: clicks on the button and anywhere in the
// window, keys, letters, resizes. Nothing may change: no box, the button where it was, looking
// as it did, and the window shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RandomUse.h"
#include "Unit1.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace robustness {
namespace {

constexpr std::uint64_t kSeed = 20250609;
constexpr int kActions = 10000;
constexpr int kImageEvery = 500;

// The button's pixels.
const Box kButton{128, 104, 203, 129};

class MurdaleRandomUse : public Shown<Form1> {
protected:
    void SetUp() override {
        Shown::SetUp();
        boxes_.emplace();
        // The button as it first shows, and with the focus frame that keys bring up.
        looks_.push_back(Render(Form1));
        Press(Form1->Button1, Key::Tab);
        ProcessEvents();
        looks_.push_back(Render(Form1));
    }
    void TearDown() override {
        boxes_.reset();
        Shown::TearDown();
    }

    std::string Act() {
        enum { ClickButton, ClickWindow, KeyPress, Letter, ResizeWindow, ActivateWindow, kKinds };
        const std::array<int, kKinds> weights = {15, 5, 35, 10, 8, 3};
        TControl* target = dice_.OneIn(4) ? static_cast<TControl*>(Form1) : Form1->Button1;
        switch (dice_.Weighted(weights)) {
            case ClickButton: Click(Form1->Button1); return "click Button1";
            case ClickWindow: Click(Form1); return "click the window's middle";
            case KeyPress: {
                const Key key = dice_.Pick(kKeys);
                Press(target, key);
                return std::string(NameOf(key)) + " in " + target->Name().c_str();
            }
            case Letter: {
                const std::string letter(1, static_cast<char>('a' + dice_.Below(26)));
                Type(target, letter.c_str());
                return "letter " + letter + " in " + target->Name().c_str();
            }
            case ResizeWindow: return ResizeAtRandom(dice_, Form1, {{1, 250, 1, 150}, {250, 700, 150, 500}, {700, 1400, 500, 1000}});
            case ActivateWindow: Activate(Form1); return "activate";
        }
        return "nothing";
    }

    void Check(int step) {
        EXPECT_TRUE(boxes_->boxes.empty()) << boxes_->boxes.front().Text.c_str();
        EXPECT_TRUE(IsShown(Form1));
        EXPECT_FALSE(Application->Terminated());
        EXPECT_EQ(Form1->Caption(), AnsiString("Form1"));
        TButton* button = Form1->Button1;
        EXPECT_EQ(button->Left(), kButton.left);
        EXPECT_EQ(button->Top(), kButton.top);
        EXPECT_EQ(button->Width(), kButton.right - kButton.left);
        EXPECT_EQ(button->Height(), kButton.bottom - kButton.top);
        EXPECT_EQ(button->Caption(), AnsiString("Button1"));
        EXPECT_FALSE(button->OnClick);
        EXPECT_TRUE(button->Focused()) << "the only control that takes the focus keeps it";
        if (step % kImageEvery == 0) CheckImage();
    }

    // The button as it looked at the start, as far as the window shows it, and the window's
    // colour everywhere else.
    void CheckImage() {
        const Image now = Render(Form1);
        const std::uint32_t face = ColorOf(clBtnFace);
        int fewest = now.width * now.height;
        for (const Image& look : looks_) {
            int wrong = 0;
            for (int y = 0; y < now.height; ++y) {
                for (int x = 0; x < now.width; ++x) {
                    wrong += now.At(x, y) != (kButton.Holds(x, y) ? look.At(x, y) : face);
                }
            }
            fewest = std::min(fewest, wrong);
        }
        EXPECT_EQ(fewest, 0) << "pixels changed, at " << now.width << " x " << now.height << KeepImage(now);
    }

    const std::uint64_t seed_ = NumberFromEnvironment("ROBUSTNESS_SEED", kSeed);
    Dice dice_{seed_};
    std::optional<BoxRecorder> boxes_;
    std::vector<Image> looks_;
    int step_ = 0;
};

TEST_F(MurdaleRandomUse, RandomActionsChangeNothing) {
    RunActions("Murdale", seed_, kActions, [this] { return Act(); }, [this] { Check(++step_); },
               [] { return "window " + std::to_string(Form1->ClientWidth()) + " x " + std::to_string(Form1->ClientHeight()); });
    CheckImage();
}

}  // namespace
}  // namespace robustness
