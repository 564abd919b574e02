/*
 * Reduces timing samples to nearest-rank statistics and prints them as one RESULT line.
 * Samples::Stats sorts a copy and picks quantiles through RankIndex, while Extras turns values
 * into text as they are added, so PrintResult just joins the words.
 */
#include "bench/BenchHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace bench {

namespace {
std::string Fixed2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}
} // namespace

std::size_t RankIndex(double q, std::size_t n) {
    if (n == 0) return 0;
    // The small slack keeps 0.9 * 1800 from landing one rank high on rounding.
    const double rank = std::ceil(q * static_cast<double>(n) - 1e-9);
    // Also catches q = 0, where the rank is 0 and the unsigned subtraction below would wrap round
    // and pick the last sample.
    if (rank <= 1) return 0;
    return std::min(static_cast<std::size_t>(rank) - 1, n - 1);
}

// Without samples the figures stay 0. Sorting a copy leaves `values` in the order they were added.
bench::Stats Samples::Stats() const {
    bench::Stats s;
    s.count = values.size();
    if (values.empty()) return s;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    s.median = sorted[RankIndex(0.5, n)];
    s.p90 = sorted[RankIndex(0.9, n)];
    s.p99 = sorted[RankIndex(0.99, n)];
    s.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(n);
    s.min = sorted.front();
    s.max = sorted.back();
    return s;
}

Extras& Extras::Add(std::string key, double value) {
    items.push_back({std::move(key), Fixed2(value), true});
    return *this;
}
Extras& Extras::Add(std::string key, long long value) {
    items.push_back({std::move(key), std::to_string(value), true});
    return *this;
}
Extras& Extras::Add(std::string key, std::string value) {
    items.push_back({std::move(key), std::move(value), false});
    return *this;
}

void PrintResult(std::string_view name, std::size_t n, const Stats& stats, const Extras& extras) {
    std::string line = "RESULT " + std::string(name) + " " + std::to_string(n) + " " + Fixed2(stats.median) + " " +
                       Fixed2(stats.p90) + " " + Fixed2(stats.p99) + " mean_us=" + Fixed2(stats.mean) +
                       " max_us=" + Fixed2(stats.max) + " samples=" + std::to_string(stats.count);
    for (const auto& e : extras.items) line += " " + e.key + "=" + e.text;
    std::printf("%s\n", line.c_str());
    // Gets the line out at once, even into a pipe and even if the program dies later.
    std::fflush(stdout);

}

} // namespace bench
