// The shared entry procedure, run with the probe windows' lists: the error trap around the
// start-up, the message loop's handling of handler errors, and the exit status.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProbeWindows.h"
#include "Startup.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace {

const std::string kTitle = "startup_tests";  // the title rule applied to this executable's name

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        TMainProbe::Reset();
        TFailingProbe::fail = nullptr;
        MainProbe = OtherProbe = nullptr;
        FailingProbe = nullptr;
        Undescribed = nullptr;
    }
    void TearDown() override { SetUp(); }  // the globals still point at destroyed windows
};

// What the user saw in the trap's box, and the state of the windows at that moment.
struct AtTheBox {
    std::vector<ShownBox> boxes;
    bool mainShown = true;
    bool mainIsMainForm = false;
};

void WatchTheBox(AtTheBox& at) {
    DismissNextBox([&at](const ShownBox& box) {
        at.boxes.push_back(box);
        at.mainShown = MainProbe && IsShown(MainProbe);
        at.mainIsMainForm = MainProbe && Application->MainForm() == MainProbe;
    });
}

struct Failure {
    const char* label;
    std::function<void()> raise;
    std::string shown;  // the box's text
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.label; }

class TrapAtStartUp : public Startup, public ::testing::WithParamInterface<Failure> {};

// The second window of three fails: the trap shows the box before any window is shown, the
// failed window's global is null, the third is never created, and the first is destroyed with
// its destroy handler as the run ends.
TEST_P(TrapAtStartUp, ShowsTheBoxThenEndsWithStatusOne) {
    TFailingProbe::fail = GetParam().raise;
    AtTheBox at;
    WatchTheBox(at);

    const int status =
        startup::Run({startup::Window(MainProbe), startup::Window(FailingProbe), startup::Window(OtherProbe)});

    EXPECT_EQ(status, 1);
    ASSERT_EQ(at.boxes.size(), 1u);
    const ShownBox& box = at.boxes[0];
    EXPECT_EQ(box.text, GetParam().shown);
    EXPECT_EQ(box.caption, kTitle);
    EXPECT_TRUE(box.stopIcon);
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.ownerCaption, "");  // no window was active

    EXPECT_TRUE(at.mainIsMainForm);
    EXPECT_FALSE(at.mainShown);
    EXPECT_EQ(FailingProbe, nullptr);
    EXPECT_EQ(OtherProbe, nullptr);
    EXPECT_EQ(TMainProbe::constructed, 1);
    ASSERT_EQ(TMainProbe::destroyed.size(), 1u);
    EXPECT_EQ(TMainProbe::destroyed[0], MainProbe);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TrapAtStartUp,
    ::testing::Values(
        Failure{"EndsInALetter", [] { throw Exception("Falha ao criar a janela"); }, "Falha ao criar a janela."},
        Failure{"EndsInAPeriod", [] { throw Exception("Sem descrição."); }, "Sem descrição."},
        Failure{"EndsInABang", [] { throw Exception("Pare!"); }, "Pare!"},
        Failure{"EndsInABlank", [] { throw Exception("Falhou "); }, "Falhou "},
        Failure{"EndsInAByteAbove127", [] { throw Exception("Falhou para voc\xc3\xaa"); }, "Falhou para voc\xc3\xaa."},
        Failure{"EmptyMessage", [] { throw Exception(""); }, ""},
        Failure{"MarkupShownAsItIs", [] { throw Exception("<b>Falhou</b> &amp; <br>"); }, "<b>Falhou</b> &amp; <br>."},
        Failure{"AbortIsShownToo", [] { throw EAbort("Abortado"); }, "Abortado."},
        Failure{"OutOfMemory", [] { throw std::bad_alloc(); }, ""},
        Failure{"NotAnExceptionAtAll", [] { throw 42; }, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The toolkit side failing: a window whose description the executable lacks.
TEST_F(Startup, AWindowThatCannotBeBuiltIsTrappedLikeAnyOther) {
    AtTheBox at;
    WatchTheBox(at);
    const int status = startup::Run({startup::Window(MainProbe), startup::Window(Undescribed)});
    EXPECT_EQ(status, 1);
    ASSERT_EQ(at.boxes.size(), 1u);
    EXPECT_EQ(at.boxes[0].text, "no form description for TUndescribed.");
    EXPECT_FALSE(at.mainShown);
    EXPECT_EQ(Undescribed, nullptr);
    EXPECT_EQ(TMainProbe::destroyed.size(), 1u);
}

// A failing initialisation hook: the box, and no window created at all.
TEST_F(Startup, AFailedInitialisationCreatesNoWindow) {
    vcl::InitProc = [] { throw Exception("Sem inicializar"); };
    AtTheBox at;
    WatchTheBox(at);
    const int status = startup::Run({startup::Window(MainProbe)});
    vcl::InitProc = nullptr;
    EXPECT_EQ(status, 1);
    ASSERT_EQ(at.boxes.size(), 1u);
    EXPECT_EQ(at.boxes[0].text, "Sem inicializar.");
    EXPECT_EQ(at.boxes[0].caption, kTitle);
    EXPECT_EQ(TMainProbe::constructed, 0);
    EXPECT_EQ(MainProbe, nullptr);
}

TEST_F(Startup, HandlerErrorsAreShownOrDroppedAndTheLoopGoesOn) {
    int clicks = 0;
    TMainProbe::onClick = [&clicks] {
        switch (++clicks) {
            case 1: throw Exception("Falhou no clique");
            case 2: throw EAbort("Abortado");
            default: break;
        }
    };
    std::optional<BoxRecorder> recorder;
    bool shownAtTheEnd = false;
    Steps({
        [&] {
            recorder.emplace();
            Click(MainProbe->btnClique);  // shown
        },
        [&] { Click(MainProbe->btnClique); },  // dropped without a box
        [&] {
            Click(MainProbe->btnClique);  // the loop still dispatches
            shownAtTheEnd = IsShown(MainProbe);
            CloseBox(MainProbe);
        },
    });

    const int status = startup::Run({startup::Window(MainProbe)});

    EXPECT_EQ(status, 0);
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(shownAtTheEnd);
    ASSERT_TRUE(recorder.has_value());
    ASSERT_EQ(recorder->boxes.size(), 1u);
    EXPECT_EQ(recorder->boxes[0].Text, AnsiString("Falhou no clique."));
    EXPECT_EQ(recorder->boxes[0].Caption, AnsiString(kTitle.c_str()));
    EXPECT_EQ(TMainProbe::destroyed.size(), 1u);
}

// A normal run: the main window alone is shown, closing another window only hides it,
// closing the main one ends the loop with status 0, and the windows go the last created first.
TEST_F(Startup, ClosingTheMainWindowEndsTheRunWithStatusZero) {
    bool mainShown = false, otherShownAtStart = true, otherShown = false, otherHidden = false, stillRunning = false;
    const TMainProbe* first = nullptr;
    const TMainProbe* second = nullptr;
    Steps({
        [&] {
            first = MainProbe;
            second = OtherProbe;
            mainShown = IsShown(MainProbe);
            otherShownAtStart = IsShown(OtherProbe);
            OtherProbe->Show();
            otherShown = IsShown(OtherProbe);
            CloseBox(OtherProbe);
            otherHidden = !IsShown(OtherProbe);
        },
        [&] {
            stillRunning = !Application->Terminated() && IsShown(MainProbe);
            CloseBox(MainProbe);
        },
    });

    const int status = startup::Run({startup::Window(MainProbe), startup::Window(OtherProbe)});

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(mainShown);
    EXPECT_FALSE(otherShownAtStart);
    EXPECT_TRUE(otherShown);
    EXPECT_TRUE(otherHidden);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(TMainProbe::destroyed, (std::vector<const TMainProbe*>{second, first}));
}

}  // namespace
