// What the toolkit prints: nothing about the environment the program was started in, what the
// offscreen platform lacks by design, or fonts' tables; all the rest as before, and everything
// once the developer sets logging rules.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QtGlobal>
#include <cstdlib>
#include <string>

#include "vcl/Forms.h"

namespace {

Q_LOGGING_CATEGORY(probeCategory, "vcl.probe")

// What the toolkit's warnings print, with an application object in place.
std::string Printed() {
    TApplication app;
    ::testing::internal::CaptureStderr();
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
    qWarning("QStandardPaths: wrong permissions on runtime directory /tmp, 0777 instead of 0700");
    qWarning("QWidget::setTabOrder: 'first' and 'second' must be in the same window");
    qCWarning(probeCategory, "QStandardPaths: said in a category of its own");
    qWarning("This plugin does not support raise()");
    qWarning("This plugin does not support propagateSizeHints()");
    qWarning("  OpenType support missing for \"Noto Sans Thaana\", script 10");
    return ::testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(ToolkitMessages, OnlyThoseAboutTheEnvironmentAreDropped) {
    const std::string printed = Printed();
    EXPECT_EQ(printed.find("XDG_RUNTIME_DIR"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("wrong permissions"), std::string::npos) << printed;
    EXPECT_NE(printed.find("setTabOrder"), std::string::npos) << printed;
    EXPECT_NE(printed.find("a category of its own"), std::string::npos) << printed;
    // The tests run on the offscreen platform, which lacks what only a screen has.
    EXPECT_EQ(printed.find("does not support"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("OpenType"), std::string::npos) << printed;
}

TEST(ToolkitMessages, LoggingRulesLetEverythingThrough) {
    for (const char* variable : {"QT_LOGGING_RULES", "QT_LOGGING_CONF"}) {
        SCOPED_TRACE(variable);
        setenv(variable, "", 1);
        const std::string printed = Printed();
        unsetenv(variable);
        EXPECT_NE(printed.find("XDG_RUNTIME_DIR not set"), std::string::npos) << printed;
        EXPECT_NE(printed.find("wrong permissions"), std::string::npos) << printed;
        EXPECT_NE(printed.find("does not support raise()"), std::string::npos) << printed;
        EXPECT_NE(printed.find("OpenType support missing"), std::string::npos) << printed;
    }
}
