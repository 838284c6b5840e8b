// Plosken's window under a long run of random use: clicks on the button and anywhere in the
// window, keys, letters, resizes. After every step the drawing stands 10 pixels lower for each
// press that reached the button; every few hundred steps the image shows it there, and nowhere
// else.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "DesenhoTestAccess.h"
#include "RandomUse.h"
#include "UDesenha.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace robustness {
namespace {

constexpr std::uint64_t kSeed = 20250608;
constexpr int kActions = 10000;
constexpr int kImageEvery = 500;

const Box kButton{432, 399, 507, 424};
// Where the drawing stands at offset 0: circle, line and rectangle, each in its box.
const Box kShapes[] = {{10, 10, 60, 60}, {110, 10, 160, 11}, {210, 10, 260, 70}};

class PloskenRandomUse : public Shown<frmDesenho> {
protected:
    void SetUp() override {
        Shown::SetUp();
        boxes_.emplace();
        presses_ = std::make_unique<EventTap>(frmDesenho->btnMover->OnClick, [] {});
        start_ = Render(frmDesenho);
    }
    void TearDown() override {
        boxes_.reset();
        Shown::TearDown();
    }

    static std::int32_t Offset() { return TfrmDesenhoTestAccess::Offset(*frmDesenho); }

    static bool CentreInside(TControl* c) {
        return c->Left() + (c->Width() - 1) / 2 < frmDesenho->ClientWidth() &&
               c->Top() + (c->Height() - 1) / 2 < frmDesenho->ClientHeight();
    }

    std::string Act() {
        enum { ClickButton, ClickWindow, KeyPress, Letter, ResizeWindow, ActivateWindow, kKinds };
        const std::array<int, kKinds> weights = {3, 5, 30, 10, 8, 3};
        TButton* button = frmDesenho->btnMover;
        switch (dice_.Weighted(weights)) {
            case ClickButton:
                if (CentreInside(button)) ++expected_;
                Click(button);
                return "click Mover";
            case ClickWindow: {
                // The middle of the window, which lies on the button at some sizes.
                if (kButton.Holds((frmDesenho->ClientWidth() - 1) / 2, (frmDesenho->ClientHeight() - 1) / 2)) ++expected_;
                Click(frmDesenho);
                return "click the window's middle";
            }
            case KeyPress: {
                const Key key = dice_.Pick(kKeys);
                TControl* target = dice_.OneIn(4) ? static_cast<TControl*>(frmDesenho) : button;
                // Space and Enter press the button; Tab keeps the focus on it, the only control.
                if (target == button && (key == Key::Space || key == Key::Enter)) ++expected_;
                Press(target, key);
                return std::string(NameOf(key)) + " in " + target->Name().c_str();
            }
            case Letter: {
                const std::string letter(1, static_cast<char>('a' + dice_.Below(26)));
                TControl* target = dice_.OneIn(4) ? static_cast<TControl*>(frmDesenho) : button;
                Type(target, letter.c_str());
                return "letter " + letter + " in " + target->Name().c_str();
            }
            case ResizeWindow:
                return ResizeAtRandom(dice_, frmDesenho, {{1, 300, 1, 300}, {300, 700, 300, 700}, {700, 1400, 700, 1000}});
            case ActivateWindow: Activate(frmDesenho); return "activate";
        }
        return "nothing";
    }

    void Check(int step) {
        ASSERT_EQ(presses_->count, expected_) << "presses that reached the button";
        ASSERT_EQ(Offset(), 10 * expected_);
        EXPECT_TRUE(boxes_->boxes.empty()) << boxes_->boxes.front().Text.c_str();
        EXPECT_TRUE(IsShown(frmDesenho));
        EXPECT_FALSE(Application->Terminated());
        if (step % kImageEvery == 0) CheckImage();
    }

    // The window made tall enough to show the drawing, which must stand at the offset, look as
    // it did at the start, and have left nothing behind it.
    void CheckImage() {
        const int d = Offset();
        const int width = std::max(frmDesenho->ClientWidth(), 270);
        const int height = std::max(frmDesenho->ClientHeight(), d + 80);
        if (width != frmDesenho->ClientWidth() || height != frmDesenho->ClientHeight()) Resize(frmDesenho, width, height);
        const Image now = Render(frmDesenho);
        ASSERT_EQ(now.height, height);
        int wrong = 0;
        for (const Box& shape : kShapes) {
            for (int y = shape.top; y < shape.bottom; ++y)
                for (int x = shape.left; x < shape.right; ++x) wrong += now.At(x, y + d) != start_.At(x, y);
        }
        // The ten rows above and below: where the drawing of the press before stood, and beyond.
        const std::uint32_t face = ColorOf(clBtnFace);
        for (int x = 10; x < 260; ++x) {
            for (int y = std::max(0, d); y < d + 10; ++y) wrong += now.At(x, y) != face;
            for (int y = d + 70; y < d + 80; ++y) wrong += now.At(x, y) != face;
        }
        EXPECT_EQ(wrong, 0) << "pixels that differ from the drawing at offset " << d << KeepImage(now);
    }

    const std::uint64_t seed_ = NumberFromEnvironment("ROBUSTNESS_SEED", kSeed);
    Dice dice_{seed_};
    std::optional<BoxRecorder> boxes_;
    std::unique_ptr<EventTap> presses_;
    Image start_;
    int expected_ = 0;  // presses that reached the button, by where they landed
    int step_ = 0;
};

TEST_F(PloskenRandomUse, RandomActionsMoveTheDrawingTenPixelsPerPress) {
    ASSERT_TRUE(presses_->WasBound());
    RunActions("Plosken", seed_, kActions, [this] { return Act(); }, [this] { Check(++step_); },
               [] {
                   return "window " + std::to_string(frmDesenho->ClientWidth()) + " x " +
                          std::to_string(frmDesenho->ClientHeight()) + ", offset " + std::to_string(Offset());
               });
    CheckImage();
    std::cout << "[   RAN    ] " << expected_ << " presses" << std::endl;
}

}  // namespace
}  // namespace robustness
