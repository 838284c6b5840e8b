// The benchmarks' entry: one application object for the whole run, on Qt's offscreen
// platform unless the caller chose another, so that windows can be built and shown.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "vcl/Forms.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
