// Murdale's window built from its description, against the same window written in Qt.
#include "Measure.h"
#include "MurdaleWindow.h"
#include "Unit1.h"

namespace {

// Construction alone is timed. The form is freed after TimeOnly has already set the iteration's
// time, so forms do not pile up over the rounds.
void BuildBlank(benchmark::State& state) {
    for (auto _ : state) {
        TForm1* form = nullptr;
        bench::TimeOnly(state, [&] { form = new TForm1(Application); });
        form->Free();
    }
}

void BuildBlankQt(benchmark::State& state) {
    for (auto _ : state) {
        qtfloor::BlankWindow* window = nullptr;
        bench::TimeOnly(state, [&] { window = new qtfloor::BlankWindow; });
        delete window;
    }
}

}  // namespace

// Without UseManualTime the library would ignore the time TimeOnly reports and count freeing too.
BENCHMARK(BuildBlank)->Name("build/Form1 (Murdale)/ours")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);
BENCHMARK(BuildBlankQt)->Name("build/Form1 (Murdale)/qt")->UseManualTime()->MinWarmUpTime(0.2)->MinTime(1);
