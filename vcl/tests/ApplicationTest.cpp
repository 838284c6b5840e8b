// The application object: creating windows, the message loop, the error box and the one
// exception boundary between the toolkit and our code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProbeForm.h"
#include "vcl/Resources.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace {

// Notes, in its constructor's body, what the global pointer to it holds.
class TSelfAware : public TForm {
public:
    explicit TSelfAware(TComponent* Owner);
    static const vcl::PublishedTable<TSelfAware>& Published() {
        static const vcl::PublishedTable<TSelfAware> table{"TSelfAware"};
        return table;
    }
    TSelfAware* seenInConstructor = nullptr;

private:
    vcl::Binder<TSelfAware> binder_{this};
};
TSelfAware* SelfAware = nullptr;
TSelfAware::TSelfAware(TComponent* Owner)
    : TForm(Owner, Published(), "object SelfAware: TSelfAware {\n  Caption = \"Self\"\n}\n", "SelfAware.form") {
    seenInConstructor = SelfAware;
}

// Refuses to be built, after its description has been read.
class TRefusing : public TForm {
public:
    explicit TRefusing(TComponent* Owner);
    static const vcl::PublishedTable<TRefusing>& Published() {
        static const vcl::PublishedTable<TRefusing> table{"TRefusing"};
        return table;
    }

private:
    vcl::Binder<TRefusing> binder_{this};
};
TRefusing* Refusing = nullptr;
TRefusing* RefusingSeen = nullptr;
TRefusing::TRefusing(TComponent* Owner) : TForm(Owner, Published(), "object Refusing: TRefusing {\n}\n", "Refusing.form") {
    RefusingSeen = Refusing;
    throw Exception("refused");
}

// Its description names a property that no form has.
class TMisdescribed : public TForm {
public:
    explicit TMisdescribed(TComponent* Owner)
        : TForm(Owner, Published(), "object Misdescribed: TMisdescribed {\n  Colour = clBtnFace\n}\n", "Misdescribed.form") {}
    static const vcl::PublishedTable<TMisdescribed>& Published() {
        static const vcl::PublishedTable<TMisdescribed> table{"TMisdescribed"};
        return table;
    }

private:
    vcl::Binder<TMisdescribed> binder_{this};
};
TMisdescribed* Misdescribed = nullptr;

// Publishes a button and a handler but forgets the vcl::Binder member that binds them.
class TUnbound : public TForm {
public:
    explicit TUnbound(TComponent* Owner)
        : TForm(Owner, Published(),
                "object Unbound: TUnbound {\n  object Go: TButton {\n    OnClick = GoClick\n  }\n}\n", "Unbound.form") {}
    static const vcl::PublishedTable<TUnbound>& Published() {
        static const vcl::PublishedTable<TUnbound> table{"TUnbound", VCL_MEMBER(TUnbound, TButton, Go),
                                                         VCL_HANDLER(TUnbound, GoClick)};
        return table;
    }
    TButton* Go = nullptr;
    void GoClick(TObject*) {}
};
TUnbound* Unbound = nullptr;

// Has events but no controls, and no binder either: nothing of it would ever be called.
class TPaintUnbound : public TForm {
public:
    explicit TPaintUnbound(TComponent* Owner)
        : TForm(Owner, Published(), "object PaintUnbound: TPaintUnbound {\n  OnPaint = FormPaint\n}\n",
                "PaintUnbound.form") {}
    static const vcl::PublishedTable<TPaintUnbound>& Published() {
        static const vcl::PublishedTable<TPaintUnbound> table{"TPaintUnbound", VCL_HANDLER(TPaintUnbound, FormPaint)};
        return table;
    }
    void FormPaint(TObject*) {}
};
TPaintUnbound* PaintUnbound = nullptr;

// Declares its button after the binder, and frees in OnDestroy what its constructor took.
class TMisplaced : public TForm {
public:
    explicit TMisplaced(TComponent* Owner)
        : TForm(Owner, Published(),
                "object Misplaced: TMisplaced {\n  OnDestroy = FormDestroy\n  object Go: TButton {\n  }\n}\n",
                "Misplaced.form") {
        taken = new int(1);
    }
    static const vcl::PublishedTable<TMisplaced>& Published() {
        static const vcl::PublishedTable<TMisplaced> table{"TMisplaced", VCL_MEMBER(TMisplaced, TButton, Go),
                                                           VCL_HANDLER(TMisplaced, FormDestroy)};
        return table;
    }
    void FormDestroy(TObject*) {
        delete taken;
        ++destroyed;
    }
    static inline int destroyed = 0;

private:
    int* taken = nullptr;
    vcl::Binder<TMisplaced> binder_{this};

public:
    TButton* Go = nullptr;
};
TMisplaced* Misplaced = nullptr;

// Runs the message loop with the given steps, ending it by force should the test forget to.
bool RunLoop(const std::function<void()>& steps) {
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        Application->Terminate();
    });
    watchdog.start(10000);
    Later(0, steps);
    Application->Run();
    return !timedOut;
}

}  // namespace

TEST(Initialize, RunsTheInitialisationHookWhenOneIsSet) {
    TApplication app;
    app.Initialize();  // none set: nothing happens
    int runs = 0;
    vcl::InitProc = [&runs] { ++runs; };
    app.Initialize();
    vcl::InitProc = [] { throw Exception("no init"); };
    EXPECT_THROW(app.Initialize(), Exception);  // for the start-up's trap to show
    vcl::InitProc = nullptr;
    EXPECT_EQ(runs, 1);
}

TEST(CreateForm, StoresTheWindowBeforeItsConstructorRuns) {
    TApplication app;
    SelfAware = nullptr;
    Application->CreateForm(SelfAware);
    ASSERT_NE(SelfAware, nullptr);
    EXPECT_EQ(SelfAware->seenInConstructor, SelfAware);
    EXPECT_EQ(SelfAware->Owner(), &app);
    EXPECT_EQ(Application->MainForm(), SelfAware);
    EXPECT_FALSE(IsShown(SelfAware));

    TProbeForm* second = nullptr;
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), SelfAware);  // the first one stays the main window
    EXPECT_FALSE(IsShown(second));
    SelfAware = nullptr;
}

TEST(CreateForm, ResetsThePointerWhenTheConstructorThrows) {
    TApplication app;
    RefusingSeen = nullptr;
    try {
        Application->CreateForm(Refusing);
        ADD_FAILURE() << "the constructor's exception was lost";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, AnsiString("refused"));
    }
    EXPECT_NE(RefusingSeen, nullptr);  // it was there while the constructor ran
    EXPECT_EQ(Refusing, nullptr);
    EXPECT_EQ(app.ComponentCount(), 0);
    EXPECT_EQ(app.MainForm(), nullptr);

    try {
        Application->CreateForm(Misdescribed);
        ADD_FAILURE() << "a bad description was accepted";
    } catch (const EFormError& e) {
        EXPECT_EQ(e.Message, AnsiString("Misdescribed.form:2:3: unknown property 'Colour' of a form 'Misdescribed'"));
    }
    EXPECT_EQ(Misdescribed, nullptr);

    // A class that would leave its members empty and its events unbound is refused, not shown.
    try {
        Application->CreateForm(Unbound);
        ADD_FAILURE() << "a window with nothing bound was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message,
                  AnsiString("TUnbound binds nothing of its description: its last member must be vcl::Binder<TUnbound>"));
    }
    EXPECT_EQ(Unbound, nullptr);
    EXPECT_EQ(app.ComponentCount(), 0);

    // Events alone need the binder as much as controls do.
    try {
        Application->CreateForm(PaintUnbound);
        ADD_FAILURE() << "a window with its events unbound was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, AnsiString("TPaintUnbound binds nothing of its description: its last member must be "
                                        "vcl::Binder<TPaintUnbound>"));
    }
    EXPECT_EQ(PaintUnbound, nullptr);

    // A refused window whose handlers are bound is destroyed as any window is: OnDestroy runs
    // (and frees what the constructor took, which LeakSanitizer would find otherwise).
    TMisplaced::destroyed = 0;
    try {
        Application->CreateForm(Misplaced);
        ADD_FAILURE() << "a window whose member does not hold its control was accepted";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.Message.c_str()).find("TMisplaced::Go is declared after the binder"), std::string::npos)
            << e.Message.c_str();
    }
    EXPECT_EQ(Misplaced, nullptr);
    EXPECT_EQ(TMisplaced::destroyed, 1);
    EXPECT_EQ(app.ComponentCount(), 0);

    // A failed window does not become the main window; the next one does.
    TProbeForm* next = nullptr;
    Application->CreateForm(next);
    EXPECT_EQ(app.MainForm(), next);
    EXPECT_EQ(app.ComponentCount(), 1);
}

TEST(Run, ShowsTheMainWindowAloneAndEndsWhenItCloses) {
    enum class Way { Close, CloseBox };
    for (Way way : {Way::Close, Way::CloseBox}) {
        TApplication app;
        TProbeForm *main = nullptr, *other = nullptr;
        Application->CreateForm(main);
        Application->CreateForm(other);
        bool mainShown = false, otherShown = true, otherHiddenAgain = false, stillRunning = false;
        const bool ended = RunLoop([&] {
            mainShown = IsShown(main);
            otherShown = IsShown(other);
            other->Show();
            CloseBox(other);  // only hides it
            otherHiddenAgain = !IsShown(other);
            Later(0, [&] {
                stillRunning = true;
                way == Way::Close ? main->Close() : CloseBox(main);
            });
        });
        EXPECT_TRUE(ended) << "the loop went on after the main window closed";
        EXPECT_TRUE(mainShown);
        EXPECT_FALSE(otherShown);
        EXPECT_TRUE(otherHiddenAgain);
        EXPECT_TRUE(stillRunning);
        EXPECT_FALSE(IsShown(main));
    }
}

// However the main window goes, the application forgets it: Run never touches it again, and the
// loop ends as when it is closed. Under AddressSanitizer a stale pointer shows as a use after free.
TEST(Run, ForgetsAMainWindowDestroyedBeforeItRuns) {
    TApplication app;
    TProbeForm *main = nullptr, *other = nullptr;
    Application->CreateForm(main);
    Application->CreateForm(other);
    main->Free();
    EXPECT_EQ(app.MainForm(), nullptr);
    EXPECT_TRUE(RunLoop([] {})) << "the loop ran without its main window";
    EXPECT_FALSE(IsShown(other));
    EXPECT_EQ(app.ComponentCount(), 1);
}

TEST(Run, EndsWhenTheMainWindowIsDestroyedWhileItRuns) {
    TApplication app;
    TProbeForm *main = nullptr, *other = nullptr;
    Application->CreateForm(main);
    Application->CreateForm(other);
    bool otherShown = false;
    const bool ended = RunLoop([&] {
        other->Show();
        otherShown = IsShown(other);
        main->Free();
    });
    EXPECT_TRUE(ended) << "the loop went on after the main window was destroyed";
    EXPECT_TRUE(otherShown);
    EXPECT_EQ(app.MainForm(), nullptr);
    // The other window closes as a secondary one, compared against no stale pointer.
    other->Close();
    EXPECT_FALSE(IsShown(other));
}

TEST(Run, GoesOnAfterAHandlerThrows) {
    TApplication app;
    BoxRecorder boxes;
    TProbeForm* main = nullptr;
    Application->CreateForm(main);
    main->onButton = [] { throw Exception("Falhou"); };
    int clicksAfter = 0;
    const bool ended = RunLoop([&] {
        Click(main->Button1);
        main->onButton = nullptr;
        Click(main->Button1);
        clicksAfter = main->buttonClicks;
        main->Close();
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(clicksAfter, 2);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].Text, AnsiString("Falhou."));
}

TEST(ShowException, AppendsAFullStopAfterALastByteAboveIt) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"Falhou", "Falhou."},
        {"Falhou.", "Falhou."},
        {"Falhou!", "Falhou!"},
        {"List index out of bounds (-1)", "List index out of bounds (-1)"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"trailing blank ", "trailing blank "},
        {"a/", "a/."},   // 0x2F, the first byte above "."
        {"404", "404."},
        {"Universit\xC3\xA9", "Universit\xC3\xA9."},  // last byte 0xA9, taken unsigned
        {"\xE2\x82\xAC", "\xE2\x82\xAC."},
        {".", "."},
    };
    for (const Case& c : cases) EXPECT_EQ(vcl::BoxText(c.message), AnsiString(c.shown)) << '"' << c.message << '"';

    // The box itself: the text by the same rule, the title as caption.
    TApplication app;
    BoxRecorder boxes;
    const Exception e("Falhou");
    Application->ShowException(&e);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const MessageBoxRequest& box = boxes.boxes[0];
    EXPECT_EQ(box.Text, AnsiString("Falhou."));
    EXPECT_EQ(box.Caption, app.Title());
}

TEST(ShowException, TheBoxBelongsToTheActiveWindowOrToTheApplication) {
    TApplication app;
    BoxRecorder boxes;
    TProbeForm *form = nullptr, *other = nullptr;
    Application->CreateForm(form);
    Application->CreateForm(other);
    const Exception e("x");
    Application->ShowException(&e);
    form->Show();
    other->Show();
    Activate(form);
    Application->ShowException(&e);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].Owner, nullptr);
    EXPECT_EQ(boxes.boxes[1].Owner, form);
}

TEST(ShowException, TheRealBoxIsAModalDialogWithTheStopIconAndOkAlone) {
    TApplication app;
    TProbeForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    Activate(form);

    std::vector<ShownBox> seen;
    int clicksWhileShown = -1;
    DismissNextBox([&](const ShownBox& box) {
        seen.push_back(box);
        Click(form->Button1);  // the window under the box takes no input
        clicksWhileShown = form->buttonClicks;
    });
    const Exception e("Falhou");
    Application->ShowException(&e);  // returns once OK has been pressed
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "vcl_tests");
    EXPECT_EQ(seen[0].text, "Falhou.");
    EXPECT_TRUE(seen[0].stopIcon);
    EXPECT_EQ(seen[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(seen[0].dialogFrame);
    EXPECT_TRUE(seen[0].modal);
    EXPECT_EQ(seen[0].ownerCaption, "Probe");
    EXPECT_EQ(clicksWhileShown, 0);
    Click(form->Button1);
    EXPECT_EQ(form->buttonClicks, 1);

    // With no window active the box belongs to the application.
    form->Hide();
    ProcessEvents();
    DismissNextBox([&](const ShownBox& box) { seen.push_back(box); });
    Application->ShowException(&e);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].ownerCaption, "");
}

TEST(Title, IsTheExecutablesNameCutAtItsFirstDotAndLowerCasedAfterItsFirstCharacter) {
    struct Case {
        const char* file;
        const char* title;
    };
    const Case cases[] = {
        {"/usr/bin/Tavrina", "Tavrina"},
        {"PLOSKEN.EXE", "Plosken"},
        {"murdale", "murdale"},  // the first character stays as it is
        {"/opt/app.d/MurDale.tar.gz", "Murdale"},  // a dot in a folder does not count
        {"ZORVA-2_X", "Zorva-2_x"},
        {"\xC3\x89""COLE.bin", "\xC3\x89""cole"},  // "ÉCOLE": letters beyond ASCII too
        {"\xC3\xA9""COLE", "\xC3\xA9""cole"},
        {"", ""},
        {".hidden", ""},
        {"/usr/bin/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(vcl::TitleFromFileName(c.file), AnsiString(c.title)) << c.file;

    TApplication app;
    EXPECT_EQ(app.Title(), AnsiString("vcl_tests"));  // this test program's own name
}

TEST(HandleException, DropsEAbortAndShowsEverythingElse) {
    TApplication app;
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* shown;  // null: no box
    };
    const Case cases[] = {
        {"EAbort", [] { throw EAbort("quiet"); }, nullptr},
        {"Exception", [] { throw Exception("Falhou"); }, "Falhou."},
        {"EListError", [] { TListBox list(nullptr); list.Items->Strings(-1); }, "List index out of bounds (-1)"},
        {"std::runtime_error", [] { throw std::runtime_error("disk full"); }, "disk full."},
        {"std::bad_alloc", [] { throw std::bad_alloc(); }, "std::bad_alloc."},
        {"not an exception class", [] { throw 42; }, "Unknown error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxRecorder boxes;
        vcl::detail::Guarded(nullptr, c.raise);
        if (!c.shown) {
            EXPECT_TRUE(boxes.boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].Text, AnsiString(c.shown));
        EXPECT_EQ(boxes.boxes[0].Caption, app.Title());
    }

    // Outside any handler there is nothing to deal with.
    BoxRecorder boxes;
    app.HandleException(nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(ExceptionBoundary, AnExceptionFromAnyHandlerStopsAtTheBoundary) {
    TApplication app;
    BoxRecorder boxes;
    TProbeForm* form = nullptr;
    Application->CreateForm(form);
    form->List1->Items->Add("ZORVA");
    form->Show();
    ProcessEvents();
    auto fail = [](const char* where) { return [where] { throw Exception(where); }; };

    form->onButton = fail("click");
    EXPECT_NO_THROW(Click(form->Button1));
    EXPECT_NO_THROW(Press(form->Button1, Key::Space));
    form->onList = fail("key");
    EXPECT_NO_THROW(Press(form->List1, Key::Down));
    form->onPaint = fail("paint");
    EXPECT_NO_THROW(form->Repaint());
    ProcessEvents();  // a paint's error is shown once the paint is over
    form->onPaint = nullptr;

    TProbeForm* other = nullptr;
    Application->CreateForm(other);
    other->onDestroy = fail("destroy");
    EXPECT_NO_THROW(other->Free());

    std::vector<std::string> texts;
    for (const MessageBoxRequest& b : boxes.boxes) texts.push_back(b.Text.Bytes());
    EXPECT_EQ(texts, (std::vector<std::string>{"click.", "click.", "key.", "paint.", "destroy."}));

    // And everything still answers.
    form->onButton = nullptr;
    Click(form->Button1);
    EXPECT_EQ(form->buttonClicks, 3);
}

TEST(ExceptionBoundary, APaintErrorIsShownOnceThePaintIsOver) {
    TApplication app;
    TProbeForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    ProcessEvents();
    std::vector<ShownBox> seen;
    DismissNextBox([&](const ShownBox& box) { seen.push_back(box); });
    form->onPaint = [form] {
        form->onPaint = nullptr;  // once
        throw Exception("paint failed");
    };
    form->Repaint();
    EXPECT_TRUE(seen.empty()) << "the box came up inside the paint";
    for (int i = 0; i < 50 && seen.empty(); ++i) ProcessEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "paint failed.");
}

TEST(Exit, WindowsAreDestroyedLastCreatedFirstEachWithItsOnDestroy) {
    std::vector<std::string> log;
    {
        TApplication app;
        TProbeForm *first = nullptr, *second = nullptr, *third = nullptr;
        Application->CreateForm(first);
        Application->CreateForm(second);
        Application->CreateForm(third);
        for (const auto& entry : {std::pair{first, "first"}, {second, "second"}, {third, "third"}}) {
            entry.first->onDestroy = [&log, form = entry.first, name = entry.second] {
                // Its controls are still there to read.
                log.push_back(std::string(name) + " with " + form->Button1->Caption().Bytes());
            };
        }
    }
    EXPECT_EQ(log, (std::vector<std::string>{"third with Go", "second with Go", "first with Go"}));
    EXPECT_EQ(Application, nullptr);
}

// The embedded icon, read straight as a PNG, is the application's window icon, whole.
TEST(Icon, IsTheEmbeddedPngPixelForPixel) {
    TApplication app;
    const vcl::Resource* resource = vcl::FindResource("MAINICON");
    ASSERT_NE(resource, nullptr);
    QImage expected;
    ASSERT_TRUE(expected.loadFromData(resource->data, static_cast<int>(resource->size)));
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    // A pixmap keeps its pixels premultiplied: compared so, nothing is rounded on either side.
    EXPECT_EQ(icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}
