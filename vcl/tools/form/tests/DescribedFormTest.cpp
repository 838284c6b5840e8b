// The window vcl-form builds from a description alone: each event the description binds
// reports the control and the handler it names, in a window of 50,000 controls as in a small one.
// Checking a description without building it finds exactly the faults that building it finds.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "DescribedForm.h"

namespace fs = std::filesystem;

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

namespace {

// Each fault as check prints it, with the line and column it is sorted by.
std::vector<std::string> Said(const std::vector<EFormError>& faults) {
    std::vector<std::string> said;
    for (const EFormError& fault : faults) {
        said.push_back(std::to_string(fault.Line) + ":" + std::to_string(fault.Column) + " " + fault.Message.Bytes());
    }
    return said;
}

}  // namespace

// The broken descriptions of check's golden cases, the unusual ones and the programs' own: the
// check, which makes nothing, and the building, which makes every control, say the same.
TEST(DescribedForm, CheckingFindsWhatBuildingFinds) {
    enum Fits { No, Yes, Either };
    const fs::path src = VCL_SOURCE_DIR;
    const struct {
        fs::path dir;
        Fits fits;
    } dirs[] = {
        {src / "vcl/tests/golden", Either},  // a few are refused only by a window's class
        {src / "vcl/tools/form/tests/golden", No},
        {src / "vcl/tools/form/tests/unusual", Either},  // written for the round trip, not to fit
        {src / "catalog/ui", Yes},
        {src / "drawing", Yes},
        {src / "blank", Yes},
    };
    for (const auto& [dir, fits] : dirs) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".form") continue;
            const std::string file = entry.path().filename().string();
            const std::string text = vcl::form::ReadDescriptionFile(entry.path().string());
            const auto checked = Said(vcl::form::FaultsOf(text, file, vcl::form::Taken::Checked));
            EXPECT_EQ(checked, Said(vcl::form::FaultsOf(text, file, vcl::form::Taken::Built))) << entry.path();
            if (fits != Either) {
                EXPECT_EQ(checked.empty(), fits == Yes) << entry.path();
            }
        }
    }
}
