// The window vcl-form builds from a description alone: each event the description binds
// reports the control and the handler it names, in a window of 50,000 controls as in a small one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "DescribedForm.h"

TEST(DescribedForm, EachBoundEventReportsWhatTheDescriptionNames) {
    constexpr int kRows = 25000;  // a label and a button each
    std::string text = "object Big: TBig {\n  OnPaint = BigPaint\n";
    for (int i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(i);
        text += "  object L" + n + ": TLabel { Top = " + std::to_string(i % 1000) + " }\n";
        text += "  object B" + n + ": TButton { Top = " + std::to_string(i % 1000 + 14) +
                (i % 3 ? " OnClick = Click" + std::to_string(i % 100) : std::string()) + " }\n";
    }
    text += "}\n";
    std::vector<std::string> said;
    {
        vcl::form::TDescribedForm form(nullptr, text, "big.form", [&said](const std::string& line) { said.push_back(line); });
        ASSERT_EQ(form.ComponentCount(), 2 * kRows);
        for (const int i : {1, 2, 3, 12346, kRows - 2}) {
            auto* button = dynamic_cast<TButton*>(form.Components(2 * i + 1));
            ASSERT_NE(button, nullptr);
            button->Click();
        }
        form.OnPaint(&form);
        // Never shown: what its widgets posted themselves goes in one pass, not each widget's
        // search of the queue as it is deleted.
        QCoreApplication::removePostedEvents(nullptr, 0);
    }
    // Row 3 binds nothing (every third row does not).
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Big.B1.OnClick -> Click1",
                        "Big.B2.OnClick -> Click2",
                        "Big.B12346.OnClick -> Click46",
                        "Big.B24998.OnClick -> Click98",
                        "Big.OnPaint -> BigPaint",
                    }));
}
