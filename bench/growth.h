#pragma once

// The growth of a cost with its input: time ∝ n^k, k fitted as the least-squares slope of
// log time over log n across the sizes a benchmark runs. Linear work gives k near 1, n log n
// slightly above (about 1.1 from 10^3 to 10^5); k is reported as a counter, so that a change
// that makes a stage super-linear shows as a number, not as a feeling about the times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace bench
{

// The slope of log(time) over log(size); 0 for fewer than two sizes.
inline double growth_exponent(const std::vector<std::pair<double, double>>& size_and_seconds)
{
    const double count = double(size_and_seconds.size());
    if (size_and_seconds.size() < 2)
        return 0.0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [size, seconds] : size_and_seconds)
    {
        const double x = std::log(size);
        const double y = std::log(std::max(seconds, 1e-12));
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double d = count * sxx - sx * sx;
    return d != 0.0 ? (count * sxy - sx * sy) / d : 0.0;
}

// The shortest of `runs` timings of the action, in seconds (the shortest is the least disturbed
// by the machine's other work).
template <class Action> double best_seconds(int runs, Action action)
{
    double best = 0.0;
    for (int i = 0; i < runs; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        action();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = i == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

// Collects the timings of named stages over the sizes and reports, per stage, "k <stage>" and
// the milliseconds at each size ("<stage> ms n=<size>").
class Growth
{
  public:
    void add(const std::string& stage, double size, double seconds)
    {
        for (auto& [name, points] : stages)
            if (name == stage)
            {
                points.emplace_back(size, seconds);
                return;
            }
        stages.push_back({stage, {{size, seconds}}});
    }

    void report(benchmark::State& state) const
    {
        for (const auto& [name, points] : stages)
        {
            state.counters["k " + name] = growth_exponent(points);
            for (const auto& [size, seconds] : points)
                state.counters[name + " ms n=" + std::to_string(std::size_t(size))] =
                    seconds * 1e3;
        }
    }

  private:
    std::vector<std::pair<std::string, std::vector<std::pair<double, double>>>> stages;
};

} // namespace bench
