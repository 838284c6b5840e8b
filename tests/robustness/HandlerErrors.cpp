// An exception out of each kind of handler (click, paint, destroy) under the real message loop:
// it is shown, or for EAbort dropped, the loop goes on, and the windows keep the state that
// their handlers left.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Startup.h"
#include "ThrowingProbe.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace {

using Texts = std::vector<std::string>;

Texts TextsOf(const BoxRecorder& recorder) {
    Texts texts;
    for (const MessageBoxRequest& box : recorder.boxes) texts.push_back(box.Text.Bytes());
    return texts;
}

class HandlerErrors : public ::testing::Test {
protected:
    void SetUp() override {
        TThrowingProbe::destroyed.clear();
        ThrowingProbe = SecondProbe = ThirdProbe = nullptr;
    }
    void TearDown() override { SetUp(); }  // the globals point at destroyed windows
};

TEST_F(HandlerErrors, AClickHandlerThatThrowsLeavesTheLoopAndTheWindowWorking) {
    struct Thrown {
        std::function<void()> raise;
        std::optional<std::string> box;  // none: dropped without a box
    };
    const std::vector<Thrown> kinds = {
        {[] { throw Exception("Falhou no clique"); }, "Falhou no clique."},
        {[] { throw EAbort("Abortado"); }, std::nullopt},
        {[] { throw std::runtime_error("fora do lugar"); }, "fora do lugar."},
        {[] { throw 42; }, "Unknown error."},
    };
    std::optional<BoxRecorder> recorder;
    std::size_t thrown = 0;
    int clicksAtTheEnd = 0;
    bool runningAtTheEnd = false;
    std::vector<std::function<void()>> steps = {[&] {
        recorder.emplace();
        ThrowingProbe->onClick = [&] {
            if (thrown < kinds.size()) kinds[thrown++].raise();
        };
    }};
    for (std::size_t i = 0; i <= kinds.size(); ++i) steps.push_back([] { Click(ThrowingProbe->btnAcao); });
    steps.push_back([&] {
        clicksAtTheEnd = ThrowingProbe->clicks;
        runningAtTheEnd = IsShown(ThrowingProbe) && !Application->Terminated();
        CloseBox(ThrowingProbe);
    });
    Steps(steps);

    EXPECT_EQ(startup::Run({startup::Window(ThrowingProbe)}), 0);

    EXPECT_EQ(thrown, kinds.size());
    EXPECT_EQ(clicksAtTheEnd, 5) << "each click ran the handler once, the last one after four failures";
    EXPECT_TRUE(runningAtTheEnd);
    Texts expected;
    for (const Thrown& kind : kinds)
        if (kind.box) expected.push_back(*kind.box);
    ASSERT_TRUE(recorder.has_value());
    EXPECT_EQ(TextsOf(*recorder), expected);
    EXPECT_EQ(TThrowingProbe::destroyed.size(), 1u);
}

// A paint that fails, once nested in a click's repaint and once from the loop: each failure is
// reported once, the click goes on after its repaint, the canvas is closed again, and the next
// paint draws.
TEST_F(HandlerErrors, APaintHandlerThatThrowsIsReportedAndTheNextPaintDraws) {
    std::optional<BoxRecorder> recorder;
    int failingPaints = 0;
    bool repaintReturned = false, canvasClosed = false;
    Texts afterNested, afterLoopPaint;
    Image image;
    Steps({
        [&] {
            recorder.emplace();
            ThrowingProbe->onPaint = [&] {
                if (failingPaints > 0) {
                    --failingPaints;
                    throw Exception("Falhou ao pintar");
                }
            };
            ThrowingProbe->onClick = [&] {
                failingPaints = 1;
                ThrowingProbe->Repaint();
                repaintReturned = true;
            };
            Click(ThrowingProbe->btnAcao);
        },
        [&] {
            ProcessEvents();
            afterNested = TextsOf(*recorder);
            try {
                ThrowingProbe->Canvas->Rectangle(1, 1, 5, 5);
            } catch (const Exception&) {
                canvasClosed = true;
            }
            failingPaints = 1;
            Resize(ThrowingProbe, 240, 120);  // repainted from the loop
        },
        [&] {
            ProcessEvents();
            afterLoopPaint = TextsOf(*recorder);
            image = Render(ThrowingProbe);
            CloseBox(ThrowingProbe);
        },
    });

    EXPECT_EQ(startup::Run({startup::Window(ThrowingProbe)}), 0);

    EXPECT_TRUE(repaintReturned);
    EXPECT_TRUE(canvasClosed);
    EXPECT_EQ(failingPaints, 0) << "the loop repainted the resized window";
    EXPECT_EQ(afterNested, Texts{"Falhou ao pintar."});
    EXPECT_EQ(afterLoopPaint, (Texts{"Falhou ao pintar.", "Falhou ao pintar."}));
    ASSERT_EQ(image.width, 240);
    EXPECT_EQ(image.At(10, 10), 0xFF000000u) << "the rectangle's corner";
    EXPECT_EQ(image.At(30, 25), ColorOf(clBtnFace)) << "inside the rectangle";
    EXPECT_EQ(TextsOf(*recorder).size(), 2u) << "no more failures after the last one";
}

// One window freed while the loop runs and one destroyed at the end, both with destroy handlers
// that throw: each is reported, each window goes all the same, and so do the others.
TEST_F(HandlerErrors, ADestroyHandlerThatThrowsStillLetsEveryWindowGo) {
    std::optional<BoxRecorder> recorder;
    const TThrowingProbe *first = nullptr, *second = nullptr, *third = nullptr;
    int windowsAfterFree = 0, clicksAfterFree = 0;
    Texts afterFree;
    Steps({
        [&] {
            recorder.emplace();
            first = ThrowingProbe;
            second = SecondProbe;
            third = ThirdProbe;
            SecondProbe->onDestroy = [] { throw Exception("Falhou ao destruir"); };
            ThirdProbe->onDestroy = [] { throw std::bad_alloc(); };
            SecondProbe->Free();
            SecondProbe = nullptr;
            windowsAfterFree = Application->ComponentCount();
            afterFree = TextsOf(*recorder);
        },
        [&] {
            Click(ThrowingProbe->btnAcao);
            clicksAfterFree = ThrowingProbe->clicks;
            CloseBox(ThrowingProbe);
        },
    });

    const int status = startup::Run(
        {startup::Window(ThrowingProbe), startup::Window(SecondProbe), startup::Window(ThirdProbe)});

    EXPECT_EQ(status, 0);
    EXPECT_EQ(windowsAfterFree, 2);
    EXPECT_EQ(afterFree, Texts{"Falhou ao destruir."});
    EXPECT_EQ(clicksAfterFree, 1) << "the loop goes on after the failed destroy handler";
    EXPECT_EQ(TThrowingProbe::destroyed, (std::vector<const TThrowingProbe*>{second, third, first}));
    ASSERT_TRUE(recorder.has_value());
    EXPECT_EQ(TextsOf(*recorder), (Texts{"Falhou ao destruir.", "std::bad_alloc."}));
}

}  // namespace
