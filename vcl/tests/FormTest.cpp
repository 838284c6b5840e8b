// Windows and their controls as a user meets them: built from the description, shown, closed,
// painted, clicked, typed into, tabbed through and resized.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "ProbeForm.h"
#include "Widgets.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace {

// Drives real windows through a running application object and judges them by what can be
// observed: rendered pixels, fonts in use, focus, accessible names and event counters. The Window
// fixture holds an application and one probe form, and tests of behaviour act on that form through
// helpers such as Click, Press and Resize. Tests of the description's properties instead run one
// table row at a time, each building its own form from modified description text. Checks that
// depend on the real screen first show the form and let events run, while Render is used where an
// image of the client area is enough.
class Window : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the application object already exists when
    // the form is created through the global Application pointer. CreateForm fills in the pointer.
    Window() { Application->CreateForm(form); }

    // Shown, and on the screen once the window system has answered.
    void ShowNow(TForm* f) {
        f->Show();
        ProcessEvents();
    }

    TApplication app;
    // Not deleted by the fixture: the application takes the form down with it when it is
    // destroyed. As the first form created, it is also the main form, so closing it terminates the
    // application.
    TProbeForm* form = nullptr;
};

// What the screen holds now, without painting anything anew.
Image OnScreen(TForm* f) {
    QWidget* w = vcl::detail::WidgetOf(f);
    // Reads the pixels back from the screen instead of asking the widget to render, so a stale or
    // missing paint stays visible to the caller. Rendering here would repair exactly what the
    // repaint test looks for.
    const QImage img = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_ARGB32);
    Image out;
    out.width = img.width();
    out.height = img.height();
    for (int y = 0; y < img.height(); ++y) {
        // Pixels go in row by row, each as 0xAARRGGBB, which is why callers compare with values
        // like 0xFF000000 for opaque black.
        for (int x = 0; x < img.width(); ++x) out.pixels.push_back(img.pixel(x, y));
    }
    return out;
}

}  // namespace

TEST_F(Window, IsBuiltAsItsDescriptionSays) {
    EXPECT_EQ(form->Caption(), AnsiString("Probe"));
    EXPECT_EQ(form->Name(), AnsiString("ProbeForm"));
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->ClientHeight(), 200);
    EXPECT_EQ(form->Color(), clBtnFace);
    EXPECT_EQ(form->Font().Name, AnsiString("Tahoma"));
    EXPECT_EQ(form->Font().Height, -11);
    EXPECT_EQ(form->Font().Color, clWindowText);

    // Expected bounds are relative to the form, the parent of every control listed. A null caption
    // means that the caption is not checked, as for List1.
    struct Place {
        TControl* control;
        int left, top, width, height;
        const char* caption;
    };
    const Place places[] = {
        {form->Caption1, 8, 8, 100, 13, "Nome:"},
        {form->Edit1, 8, 24, 120, 21, ""},
        {form->List1, 140, 8, 150, 113, nullptr},
        {form->Button1, 8, 60, 75, 25, "Go"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.control->Name().c_str());
        EXPECT_EQ(p.control->Parent(), form);
        EXPECT_EQ(p.control->Left(), p.left);
        EXPECT_EQ(p.control->Top(), p.top);
        EXPECT_EQ(p.control->Width(), p.width);
        EXPECT_EQ(p.control->Height(), p.height);
        if (p.caption) {
            EXPECT_EQ(p.control->Caption(), AnsiString(p.caption));
        }
    }

    // The image is the client area alone, in the window colour where nothing stands.
    const Image img = Render(form);
    EXPECT_EQ(img.width, 300);
    EXPECT_EQ(img.height, 200);
    // This point is free of controls: List1 ends at y = 8 + 113 = 121 and Button1 at x = 8 + 75 =
    // 83. Other tests sample the same point for the window's background, so a control placed there
    // would break them too.
    EXPECT_EQ(img.At(250, 180), ColorOf(clBtnFace));
    EXPECT_EQ(img.At(0, 0), ColorOf(clBtnFace));
}

namespace {

// QFontInfo reports the font that the system really resolved, whereas QFont would only repeat what
// was asked for. The label is inspected although the font is set on the form, so the font must
// also reach the child control.
QFontInfo LabelFont(TProbeForm& f) { return QFontInfo(vcl::detail::WidgetOf(f.Caption1)->font()); }

// Every window property that the description applies, set to a value other than its default
// and seen where the user meets it: on the screen, or in the font that the text is drawn with.
struct AppliedCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made only of
    // letters, digits and underscores.
    const char* name;
    const char* lines;
    std::function<void(TProbeForm&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AppliedCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const AppliedCase& c, std::ostream* os) { *os << c.name; }

// The style that the label's text is drawn in, as bold, italic, underline and strike-out.
std::string StyleOf(TProbeForm& f) {
    // All four flags go into one string, so a case for one style also proves that the other three
    // are off: bold alone gives "B---".
    const QFontInfo font = LabelFont(f);
    return std::string(font.bold() ? "B" : "-") + (font.italic() ? "I" : "-") + (font.underline() ? "U" : "-") +
           (font.strikeOut() ? "S" : "-");
}

// Each row's lines are put into the form's description, and its check runs once the form is shown.
// Colour integers read as 0xRRGGBB: 2113664 is 0x204080, seen on screen as 0xFF204080.
const AppliedCase kAppliedCases[] = {
    {"Caption", "Caption = \"Sonda\"", [](TProbeForm& f) { EXPECT_EQ(AccessibleTree(&f).name, "Sonda"); }},
    {"ClientSize", "ClientWidth = 250 ClientHeight = 120",
     [](TProbeForm& f) {
         const Image img = Render(&f);
         EXPECT_EQ(img.width, 250);
         EXPECT_EQ(img.height, 120);
     }},
    {"ColorAsAnInteger", "Color = 2113664", [](TProbeForm& f) { EXPECT_EQ(Render(&f).At(250, 180), 0xFF204080u); }},
    {"ColorByName", "Color = clWhite", [](TProbeForm& f) { EXPECT_EQ(Render(&f).At(250, 180), 0xFFFFFFFFu); }},
    {"FontName", "Font.Name = \"DejaVu Serif\"",
     [](TProbeForm& f) { EXPECT_EQ(LabelFont(f).family().toStdString(), "DejaVu Serif"); }},
    {"FontHeight", "Font.Height = -20", [](TProbeForm& f) { EXPECT_EQ(LabelFont(f).pixelSize(), 20); }},
    {"FontColor", "Font.Color = 12582912",  // 0xC00000
     [](TProbeForm& f) {
         const Image img = Render(&f);
         int red = 0;
         for (int y = 8; y < 21; ++y)
             for (int x = 8; x < 60; ++x) {
                 const std::uint32_t p = img.At(x, y);
                 // Smoothed glyph edges blend with the background, so no exact colour is demanded.
                 // A pixel counts as red with red at 0x80 or more and both other channels below
                 // 0x40, which full 0xC00000 meets. The scan covers the first 52 columns of the
                 // label's 13 rows.
                 red += ((p >> 16) & 0xFF) >= 0x80 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
             }
         EXPECT_GT(red, 10) << "pixels of the label's text in red" << KeepImage(img);
     }},
    {"FontStyleNone", "Font.Style = []", [](TProbeForm& f) { EXPECT_EQ(StyleOf(f), "----"); }},
    {"FontStyleBold", "Font.Style = [fsBold]", [](TProbeForm& f) { EXPECT_EQ(StyleOf(f), "B---"); }},
    {"FontStyleItalic", "Font.Style = [fsItalic]", [](TProbeForm& f) { EXPECT_EQ(StyleOf(f), "-I--"); }},
    {"FontStyleUnderline", "Font.Style = [fsUnderline]", [](TProbeForm& f) { EXPECT_EQ(StyleOf(f), "--U-"); }},
    {"FontStyleStrikeOut", "Font.Style = [fsStrikeOut]", [](TProbeForm& f) { EXPECT_EQ(StyleOf(f), "---S"); }},
    {"FontStyleAll", "Font.Style = [fsStrikeOut, fsUnderline, fsItalic, fsBold]",
     [](TProbeForm& f) { EXPECT_EQ(StyleOf(f), "BIUS"); }},
};

class Applied : public ::testing::TestWithParam<AppliedCase> {
protected:
    // Only the application is shared setup here; the form depends on the parameter and is built in
    // the test itself.
    TApplication app;
};

}  // namespace

TEST_P(Applied, ShowsOnTheWindow) {
    // A local form is destroyed at the end of the test body, before the fixture's application that
    // was passed as its owner.
    TProbeForm form(Application, ProbeDescription(GetParam().lines), "applied.form");
    form.Show();
    ProcessEvents();
    GetParam().check(form);
}

INSTANTIATE_TEST_SUITE_P(Properties, Applied, ::testing::ValuesIn(kAppliedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A label shows its caption as written: markup is text like any other.
TEST(Label, ShowsMarkupAsText) {
    TApplication app;
    // The second argument of ProbeDescription supplies the label's caption. The two forms differ
    // only in that text, so their label widths can be compared directly.
    TProbeForm plain(Application, ProbeDescription("", "x"), "plain.form");
    TProbeForm markup(Application, ProbeDescription("", "<b>x</b>"), "markup.form");
    EXPECT_EQ(AccessibleTree(&markup).children[0].name, "<b>x</b>");
    // The label widens to what it shows: eight characters, not one.
    EXPECT_GT(markup.Caption1->Width(), 5 * plain.Caption1->Width());
}

TEST_F(Window, FontHeightIsInPixelsAndAMissingFaceFallsBack) {
    // "Tahoma" is not installed on the test systems: what shows is the system's closest match.
    for (QWidget* w : {vcl::detail::WidgetOf(form), vcl::detail::WidgetOf(form->Caption1), vcl::detail::WidgetOf(form->Button1)}) {
        // The description's Height of -11 asks for a character size of 11 pixels, the sign being
        // what separates it from a cell height. The family is looked up among the installed ones
        // because the requested name may not be there.
        const QFontInfo info(w->font());
        EXPECT_EQ(info.pixelSize(), 11);
        EXPECT_TRUE(QFontDatabase::families().contains(info.family())) << info.family().toStdString();
    }
    // The label's text is drawn, in the window's text colour.
    const Image img = Render(form);
    // An exact match needs at least one pixel wholly covered by a glyph, since smoothed edges have
    // blended colours.
    bool textColour = false;
    for (int y = 8; y < 21; ++y) {
        for (int x = 8; x < 60; ++x) textColour = textColour || img.At(x, y) == ColorOf(clWindowText);
    }
    EXPECT_TRUE(textColour);

    TFont font = form->Font();
    font.Name = "No Such Face At All";
    font.Height = 20;  // positive: the whole cell
    form->SetFont(font);
    const QFont shown = vcl::detail::WidgetOf(form)->font();
    // QFontMetrics::height() is ascent plus descent, the cell that a positive Height describes.
    // The font may come out a little smaller than asked, down to 17, but never taller than 20.
    EXPECT_LE(QFontMetrics(shown).height(), 20);
    EXPECT_GE(QFontMetrics(shown).height(), 17);
    EXPECT_TRUE(QFontDatabase::families().contains(QFontInfo(shown).family()));
}

TEST_F(Window, ColoursComeFromTheSystemPalette) {
    EXPECT_EQ(ColorOf(clBtnFace), QApplication::palette().color(QPalette::Active, QPalette::Button).rgba());
    EXPECT_EQ(ColorOf(clWindowText), QApplication::palette().color(QPalette::Active, QPalette::WindowText).rgba());
    EXPECT_EQ(ColorOf(0x123456), 0xFF123456u);

    // Under another desktop palette, a window built from the same description follows it.
    const QPalette saved = QApplication::palette();
    // The application palette is global state, so the original is kept and put back. Setting the
    // Button role without a colour group changes it for the active, inactive and disabled groups
    // alike.
    QPalette other = saved;
    other.setColor(QPalette::Button, QColor(0x40, 0x80, 0x20));
    QApplication::setPalette(other);
    TProbeForm* second = nullptr;
    Application->CreateForm(second);
    // Rendered while the changed palette is still in force, since widgets follow later changes of
    // the application palette. The check comes after the restore and uses the stored pixel.
    const std::uint32_t background = Render(second).At(250, 180);
    QApplication::setPalette(saved);
    EXPECT_EQ(background, 0xFF408020u);
}

TEST_F(Window, StartsHiddenAndShowBringsItToTheFront) {
    // Two windows are needed to tell shown from frontmost: bringing one forward must leave the
    // other shown.
    TProbeForm* other = nullptr;
    Application->CreateForm(other);
    EXPECT_FALSE(IsShown(form));
    EXPECT_FALSE(IsShown(other));

    form->Show();
    EXPECT_TRUE(IsShown(form));
    EXPECT_TRUE(IsFrontmost(form));
    other->Show();
    EXPECT_TRUE(IsFrontmost(other));
    EXPECT_TRUE(IsShown(form));
    form->Show();  // already shown: comes to the front again
    EXPECT_TRUE(IsFrontmost(form));
    EXPECT_FALSE(IsFrontmost(other));
}

TEST_F(Window, CloseAndTheCloseBoxHideAWindowThatIsNotTheMainOne) {
    TProbeForm* other = nullptr;
    Application->CreateForm(other);
    // The rest of the test depends on which form is the main one, so it stops here if that is not
    // the first form created.
    ASSERT_EQ(Application->MainForm(), form);
    ShowNow(form);

    ShowNow(other);
    other->Close();
    EXPECT_FALSE(IsShown(other));
    EXPECT_FALSE(Application->Terminated());
    ShowNow(other);
    CloseBox(other);
    EXPECT_FALSE(IsShown(other));
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(other->Caption(), AnsiString("Probe"));  // hidden, not destroyed
    // Both forms still belong to the application after two closings, which is also why the second
    // could be shown again after the first.
    EXPECT_EQ(Application->ComponentCount(), 2);

    form->Close();
    // The main form's closing is what sets Terminated; the same call on the other form left it
    // false.
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(Window, RepaintPaintsAtOnceOnAClearedBackground) {
    int offset = 0;
    // With offset 0 the outline runs from (20, 130) to (59, 149), as the right and bottom bounds
    // are exclusive. After the click offset is 40 and the top left corner moves to (20, 170).
    form->onPaint = [&] { form->Canvas->Rectangle(20, 130 + offset, 60, 150 + offset); };
    int paintsSeenInClick = -1;
    form->onButton = [&] {
        offset += 40;
        // The difference is taken inside the handler, so it counts only paints that finished
        // before Repaint returned. A paint merely queued would leave it at 0.
        const int before = form->paints;
        form->Repaint();
        paintsSeenInClick = form->paints - before;
    };
    ShowNow(form);
    // Stops the test if the first rectangle never reached the screen; otherwise the later check
    // that it is gone would prove nothing.
    ASSERT_EQ(OnScreen(form).At(20, 130), 0xFF000000u);

    Click(form->Button1);
    EXPECT_EQ(paintsSeenInClick, 1);
    // Straight after the click, with no events processed: the new drawing, and the old gone.
    const Image screen = OnScreen(form);
    EXPECT_EQ(screen.At(20, 170), 0xFF000000u);
    EXPECT_EQ(screen.At(20, 130), ColorOf(clBtnFace));
    EXPECT_EQ(screen.At(40, 149), ColorOf(clBtnFace));
}

TEST_F(Window, CanvasDrawsOnlyWhileTheWindowPaints) {
    TCanvas* canvas = form->Canvas;
    auto drawAll = [canvas] {
        canvas->Ellipse(1, 1, 5, 5);
        canvas->Rectangle(1, 1, 5, 5);
        canvas->MoveTo(1, 1);
        canvas->LineTo(5, 5);
    };
    // Each method is tried separately because the first exception would end drawAll. MoveTo is
    // refused as well, although it draws nothing.
    EXPECT_THROW(canvas->Ellipse(1, 1, 5, 5), Exception);
    EXPECT_THROW(canvas->Rectangle(1, 1, 5, 5), Exception);
    EXPECT_THROW(canvas->MoveTo(1, 1), Exception);
    EXPECT_THROW(canvas->LineTo(5, 5), Exception);

    bool drew = false;
    form->onPaint = [&] {
        drawAll();
        // Reached only if none of the four drawing calls threw. An exception that surfaced as a
        // message box instead would be caught by the recorder below.
        drew = true;
    };
    BoxRecorder boxes;
    Render(form);
    ProcessEvents();
    EXPECT_TRUE(drew);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_THROW(canvas->Rectangle(1, 1, 5, 5), Exception);  // the paint is over
}

TEST(WindowLife, OnDestroyRunsOnceWhileTheControlsStillExist) {
    // The counter is static and shared by all probe forms, so forms destroyed in earlier tests
    // must not count here.
    TProbeForm::destroyed = 0;
    // Declared outside the inner block because the handler writes to it while the application is
    // being destroyed at the block's end. The value -1 would mean that the handler never ran, and
    // 0 that the list had lost its entry.
    int entriesSeen = -1;
    {
        TApplication app;
        TProbeForm* form = nullptr;
        Application->CreateForm(form);
        form->List1->Items->Add("ZORVA");
        form->onDestroy = [&entriesSeen, form] { entriesSeen = form->List1->Items->Count(); };
        EXPECT_EQ(TProbeForm::destroyed, 0);
    }
    EXPECT_EQ(TProbeForm::destroyed, 1);
    EXPECT_EQ(entriesSeen, 1);
}

TEST_F(Window, ButtonClicksOnceForEachPressByMouseOrKeyboard) {
    ShowNow(form);
    enum class Way { Mouse, Space, Enter };
    for (Way way : {Way::Mouse, Way::Space, Way::Enter, Way::Mouse}) {
        // The count is taken afresh for each press, so a press that clicks twice fails just as one
        // that does not click. The mouse comes round again at the end, after both keys.
        const int before = form->buttonClicks;
        switch (way) {
            case Way::Mouse: Click(form->Button1); break;
            case Way::Space: Press(form->Button1, Key::Space); break;
            case Way::Enter: Press(form->Button1, Key::Enter); break;
        }
        EXPECT_EQ(form->buttonClicks, before + 1) << "way " << static_cast<int>(way);
    }
    // Nothing arrives later either.
    const int settled = form->buttonClicks;
    Later(150, [] {});
    for (int i = 0; i < 20; ++i) ProcessEvents();
    EXPECT_EQ(form->buttonClicks, settled);
}

TEST_F(Window, EditHoldsTextOfAnyLengthAndClears) {
    // The repeated piece is 16 bytes long, so 65536 copies make exactly 1048576 bytes. Each copy
    // holds one two-byte letter, so a conversion that loses or splits letters changes the bytes
    // compared.
    std::string big;
    while (big.size() < (1u << 20)) big += "Universidade \xC3\xA9 ";  // 1 MB, with two-byte letters
    form->Edit1->SetText(big.c_str());
    EXPECT_EQ(form->Edit1->Text().Bytes(), big);
    form->Edit1->Clear();
    EXPECT_TRUE(form->Edit1->Text().IsEmpty());

    ShowNow(form);
    // The spaces at both ends must survive: typed text is not trimmed.
    Type(form->Edit1, "  Oxford ");
    EXPECT_EQ(form->Edit1->Text(), AnsiString("  Oxford "));
    form->Edit1->Clear();
    // Well above 32767, the default maximum length of a Qt line edit, at which a paste would
    // otherwise be cut off.
    const std::string pasted(100000, 'x');
    Paste(form->Edit1, pasted.c_str());
    EXPECT_EQ(form->Edit1->Text().Length(), 100000);
}

TEST_F(Window, FirstFocusAndTabFollowTheTabOrder) {
    ShowNow(form);
    // List1 has TabOrder 0 although Edit1 comes first in the description; the label takes none.
    EXPECT_EQ(FocusedControl(), form->List1);
    EXPECT_EQ(form->ActiveControl(), form->List1);
    // The last entry is the starting control again, so the third Tab must wrap round. BackTab then
    // wraps the other way, from List1 to Button1.
    const TControl* forward[] = {form->Edit1, form->Button1, form->List1};
    for (const TControl* expected : forward) {
        // The key goes to the form and not to a named control, so the current focus alone decides
        // where it moves next.
        Press(form, Key::Tab);
        EXPECT_EQ(FocusedControl(), expected);
    }
    Press(form, Key::BackTab);
    EXPECT_EQ(FocusedControl(), form->Button1);
}

TEST_F(Window, ControlsKeepTheirPlaceWhenTheWindowIsResized) {
    ShowNow(form);
    // Collects the button's own 75 by 25 pixels, 1875 values, so the check covers its look as well
    // as its reported position.
    auto buttonPixels = [this] {
        const Image img = Render(form);
        std::vector<std::uint32_t> pixels;
        for (int y = 60; y < 85; ++y) {
            for (int x = 8; x < 83; ++x) pixels.push_back(img.At(x, y));
        }
        return pixels;
    };
    const auto before = buttonPixels();
    // At 120 x 100 List1, starting at x = 140, lies wholly outside the client area yet must keep
    // its bounds. The button ends at (83, 85) and still fits, so its pixels stay comparable at
    // every size.
    for (auto [w, h] : {std::pair{640, 480}, std::pair{120, 100}, std::pair{300, 200}}) {
        Resize(form, w, h);
        EXPECT_EQ(form->ClientWidth(), w);
        EXPECT_EQ(form->ClientHeight(), h);
        EXPECT_EQ(form->Button1->Left(), 8);
        EXPECT_EQ(form->Button1->Top(), 60);
        EXPECT_EQ(form->List1->Left(), 140);
        EXPECT_EQ(form->List1->Width(), 150);
        EXPECT_EQ(buttonPixels(), before) << w << " x " << h;
    }
}

// A label grows to the whole ink of its caption, in any script: what it shows is as wide and
// as high as the caption drawn unclipped in its font, wherever the glyphs reach (a descender,
// an accent above a capital, Arabic marks above and below from a fallback font, emoji).
TEST_F(Window, ALabelShowsTheWholeInkOfItsCaption) {
    const char* captions[] = {
        "Lista de departamentos: jpqy",
        "\xc3\x81\xc3\x89\xc3\x87 \xc3\x85ngstr\xc3\xb6m",
        "\xd8\xa8\xd9\x90\xd8\xb3\xd9\x92\xd9\x85\xd9\x90 \xd8\xa7\xd9\x84\xd9\x84\xd9\x91\xd9\x8e\xd9\x87\xd9\x90",
        "\xf0\x9f\x98\x80\xf0\x9f\x8e\x93 emoji",
        "\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80",
    };
    ShowNow(form);
    QWidget* label = vcl::detail::WidgetOf(form->Caption1);
    // Returns the smallest rectangle around all pixels that stand out from the background, or a
    // null one if there are none.
    auto inkOf = [](const QImage& image, QRgb background) {
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                const int d = std::max({std::abs(qRed(p) - qRed(background)), std::abs(qGreen(p) - qGreen(background)),
                                        std::abs(qBlue(p) - qBlue(background))});
                // A pixel is ink if one channel differs by more than 72, which leaves out faint
                // smoothing: on white, grey 200 differs by 55 and is skipped, while black differs
                // by 255. Uniting with the initially null rectangle gives the first pixel's own.
                if (d > 72) ink |= QRect(x, y, 1, 1);
            }
        }
        return ink;
    };
    for (const char* caption : captions) {
        SCOPED_TRACE(caption);
        form->Caption1->SetCaption(caption);
        ProcessEvents();
        const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The reference is drawn 50 pixels in from the left and top, so ink reaching before or
        // above the text's origin still lands on the image.
        QImage whole(600, 200, QImage::Format_RGB32);
        whole.fill(Qt::white);
        {
            // The inner block ends the painter, so its drawing is finished before the image is
            // measured.
            QPainter painter(&whole);
            painter.setFont(label->font());
            painter.drawText(QRect(50, 50, 500, 100), Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(caption));
        }
        const QRect want = inkOf(whole, qRgb(255, 255, 255));
        // The label has the window's background, not white, so its ink is measured against its own
        // palette colour. Only sizes are compared with the reference, because the text starts at
        // different points in the two images.
        const QRect got = inkOf(shown, label->palette().color(QPalette::Window).rgb());
        EXPECT_GE(got.width(), want.width());
        EXPECT_GE(got.height(), want.height());
        // QRect::right() is the last column inside the rectangle, so in a label 80 pixels wide the
        // ink may reach column 78 but not 79. Ink touching the edge could have been clipped there.
        EXPECT_LT(got.right(), shown.width() - 1);  // a pixel of room on every side it grows to
        EXPECT_LT(got.bottom(), shown.height() - 1);
    }
    // The label grows to the right and downwards only, so its top left corner is the same after
    // all the captions.
    EXPECT_EQ(form->Caption1->Left(), 8);
    EXPECT_EQ(form->Caption1->Top(), 8);
}
