#pragma once

// Small helpers the benchmarks share.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <malloc.h>

namespace bench {

// Times one call with the steady clock, for benchmarks that use manual time: what runs
// around the call (tearing down what it built) stays out of the figure.
template <class F>
void TimeOnly(benchmark::State& state, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
}

// Bytes of heap in use right now.
inline std::size_t HeapInUse() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

}  // namespace bench
