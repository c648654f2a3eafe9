#pragma once
// Shared pieces of the engine benchmarks.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace bench {

// Every benchmark of a pair runs the same way, so their medians compare.
inline void Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(5)->DisplayAggregatesOnly(true);
}

// Bytes of heap in use right now (allocator arenas plus mapped blocks).
size_t HeapInUse();

// The memory line printed after the table ("sequence memory: N bytes ...").
std::string SequenceMemoryLine();

}  // namespace bench
