// A window's caption, however long: the window keeps it whole, and the window system gets a
// title it accepts, cut at a whole character with "…".
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <string>

#include "ProbeForm.h"
#include "Widgets.h"
#include "vcl/Testing.h"

namespace {

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

TEST(WindowTitle, TheWindowKeepsTheCaptionAndTheWindowSystemGetsABoundedTitle) {
    const std::string a1023(1023, 'A');
    const std::string ellipsis = "\xE2\x80\xA6";
    const struct {
        const char* what;
        std::string caption;
        std::string title;
    } cases[] = {
        {"short", "Form1", "Form1"},
        {"at the bound", std::string(1024, 'A'), std::string(1024, 'A')},
        {"50 MB", std::string(50 * 1024 * 1024, 'A'), std::string(1024, 'A') + ellipsis},
        // e and its accent are one character: both go
        {"accent across the cut", a1023 + "e\xCC\x81" + "xyz", a1023 + ellipsis},
        // a surrogate pair across the cut, and a family emoji of several code points
        {"emoji across the cut", a1023 + "\xF0\x9F\x98\x80" + "xyz", a1023 + ellipsis},
        {"emoji sequence", std::string(1020, 'A') + "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7" + "xyz",
         std::string(1020, 'A') + ellipsis},
        {"right-to-left", std::string(1030, 'B') + "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", std::string(1024, 'B') + ellipsis},
    };
    TApplication app;
    TProbeForm form(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form.SetCaption(c.caption.c_str());
        EXPECT_TRUE(form.Caption().Bytes() == c.caption);  // not EXPECT_EQ: no 50 MB in a failure
        EXPECT_TRUE(Utf8(vcl::detail::WidgetOf(&form)->windowTitle()) == c.title)
            << Utf8(vcl::detail::WidgetOf(&form)->windowTitle().right(8));
    }
}

TEST(WindowTitle, OneCharacterLongerThanTheBoundIsCutOutsideASurrogatePair) {
    // "a" and 1500 combining marks beyond the basic plane: one cluster, cut between its code points.
    QString caption = "a";
    for (int i = 0; i < 1500; ++i) caption += QString::fromUtf8("\xF0\x9D\x85\xA5");  // U+1D165, a pair
    const QString title = vcl::detail::WindowSystemText(caption);
    ASSERT_LE(title.size(), vcl::detail::kWindowSystemText + 1);
    EXPECT_TRUE(title.endsWith(QChar(0x2026)));
    EXPECT_FALSE(title.at(title.size() - 2).isHighSurrogate());
    EXPECT_EQ(title.toUtf8().toStdString().find("\xEF\xBF\xBD"), std::string::npos);  // nothing replaced
}
