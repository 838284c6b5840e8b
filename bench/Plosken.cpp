// Plosken's window built from its description, against the same window written in Qt.
#include "Measure.h"
#include "PloskenWindow.h"
#include "UDesenha.h"

namespace {

void BuildDesenho(benchmark::State& state) {
    for (auto _ : state) {
        TfrmDesenho* form = nullptr;
        bench::TimeOnly(state, [&] { form = new TfrmDesenho(Application); });
        form->Free();
    }
}

void BuildDesenhoQt(benchmark::State& state) {
    for (auto _ : state) {
        qtfloor::DrawingWindow* window = nullptr;
        // The constructor creates the window and its button but does not show it, so paintEvent
        // never runs here and no drawing enters the figure.
        bench::TimeOnly(state, [&] { window = new qtfloor::DrawingWindow; });
        delete window;
    }
}

}  // namespace

// Same settings on both sides keep the two figures comparable: a warm-up of at least 0.2 s, then
// measuring.
BENCHMARK(BuildDesenho)->Name("build/frmDesenho/ours")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);
BENCHMARK(BuildDesenhoQt)->Name("build/frmDesenho/qt")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);
