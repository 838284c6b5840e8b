// The main of every test binary that shows windows: one toolkit application for the whole
// run, on the offscreen platform unless the environment picks another.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "ToolkitMessages.h"

namespace vcl::testing::detail {
void EndTest();
}

namespace {
// Drops the steps and box waits that a test left behind, so that none reaches the next test.
class EndOfTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { vcl::testing::detail::EndTest(); }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndOfTest);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vcl::detail::FilterToolkitMessages();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setStyle("Fusion");
    return RUN_ALL_TESTS();
}
