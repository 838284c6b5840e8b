// Building a window as it grows: n labels, each with an edit box below it, from a description
// read by a window that publishes whatever the description names. When building and its
// lookups are linear, each control costs the same at any n.
#include <string>
#include <string_view>

#include "Builder.h"
#include "Description.h"
#include "Measure.h"

namespace {

class TMirror : public TForm {
public:
    TMirror(const vcl::PublishedInfo& published, std::string_view text) : TForm(nullptr, published, text, "scale.form") {}
};

// Columns of 100 pairs, so that every place stays within a control's range.
std::string Description(int pairs) {
    std::string text = "object Scale: TScale {\n  Caption = \"Scale\"\n";
    for (int i = 0; i < pairs; ++i) {
        const std::string n = std::to_string(i);
        const std::string left = std::to_string(8 + (i / 100) * 130);
        const int top = 8 + (i % 100) * 40;
        text += "  object Label" + n + ": TLabel { Left = " + left + " Top = " + std::to_string(top) +
                " Width = 120 Height = 13 Caption = \"Nome " + n + ":\" }\n";
        text += "  object Edit" + n + ": TEdit { Left = " + left + " Top = " + std::to_string(top + 16) +
                " Width = 120 Height = 21 TabOrder = " + n + " }\n";
    }
    return text + "}\n";
}

void BuildScaled(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    const std::string text = Description(pairs);
    const vcl::detail::PublishedByDescription published(vcl::detail::ParseDescription(text, "scale.form"));
    for (auto _ : state) {
        TMirror* form = nullptr;
        bench::TimeOnly(state, [&] { form = new TMirror(published, text); });
        delete form;
    }
}

}  // namespace

BENCHMARK(BuildScaled)->Name("scale/build")->Arg(50)->Arg(500)->Arg(5000)->UseManualTime()->MinTime(1);
