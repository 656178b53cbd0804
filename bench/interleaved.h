// A durable write against the disk's own limit, measured turn about in one loop: one raw pwrite + fsync of
// the same bytes in the same folder, then one write through our layers. A disk shared with other work drifts
// by tens of percent within seconds; taking turns puts both under the same drift, and medians drop the
// stalls.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

inline double ThreadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// `write(i)` writes through our layers, changing its bytes with i; `bytes` is what it stores. Reports the
// wall-clock medians in µs and their ratio, and the mean CPU time of each (this thread, kernel included), as
// counters.
template <typename Write>
void InterleaveWithRawWrite(benchmark::State& state, const std::filesystem::path& folder, std::string bytes,
                            Write write) {
  const int fd = ::open((folder / "raw").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  std::vector<double> raw, ours;
  double rawCpu = 0, ourCpu = 0;
  std::int64_t i = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    bytes[i % bytes.size()] = static_cast<char>('a' + i % 26);  // no layer can skip an unchanged write
    const double cpuStart = ThreadCpuMicros();
    const auto start = Clock::now();
    if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0) {
      state.SkipWithError("raw write failed");
      break;
    }
    const auto rawEnd = Clock::now();
    // A thread CPU clock read is a system call: outside both wall-clock spans, so neither side pays for it.
    const double cpuMiddle = ThreadCpuMicros();
    const auto ourStart = Clock::now();
    write(i++);
    const auto end = Clock::now();
    rawCpu += cpuMiddle - cpuStart;
    ourCpu += ThreadCpuMicros() - cpuMiddle;
    raw.push_back(std::chrono::duration<double, std::micro>(rawEnd - start).count());
    ours.push_back(std::chrono::duration<double, std::micro>(end - ourStart).count());
  }
  ::close(fd);
  const double rawMedian = Median(raw), ourMedian = Median(ours);
  state.counters["raw_us"] = rawMedian;
  state.counters["ours_us"] = ourMedian;
  state.counters["ratio"] = rawMedian > 0 ? ourMedian / rawMedian : 0;
  state.counters["bytes"] = static_cast<double>(bytes.size());
  if (!raw.empty()) {
    state.counters["raw_cpu_us"] = rawCpu / static_cast<double>(raw.size());
    state.counters["ours_cpu_us"] = ourCpu / static_cast<double>(raw.size());
  }
}

}  // namespace bench
