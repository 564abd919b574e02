#pragma once
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small timing harness shared by every benchmark: collect microsecond
// samples, reduce them by nearest rank, print one RESULT line per run.
namespace bench {

/// Monotonic time in microseconds since an arbitrary start.
inline double NowUs() {
    using namespace std::chrono;
    return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

struct Stats {
    std::size_t count = 0;
    double median = 0, p90 = 0, p99 = 0, mean = 0, min = 0, max = 0;
};

/// Index of quantile `q` in `n` sorted samples: ceil(q*n) - 1, clamped.
/// For n = 1800 this is 899, 1619 and 1781 for 0.5, 0.9 and 0.99.
std::size_t RankIndex(double q, std::size_t n);

class Samples {
public:
    void Reserve(std::size_t n) { values.reserve(n); }
    void Add(double us) { values.push_back(us); }
    std::size_t size() const { return values.size(); }
    const std::vector<double>& all() const { return values; }
    bench::Stats Stats() const;

private:
    std::vector<double> values;
};

/// Extra `key=value` pairs after the statistics, in the given order.
class Extras {
public:
    Extras& Add(std::string key, double value);
    Extras& Add(std::string key, long long value);
    Extras& Add(std::string key, int value) { return Add(std::move(key), static_cast<long long>(value)); }
    Extras& Add(std::string key, std::size_t value) { return Add(std::move(key), static_cast<long long>(value)); }
    Extras& Add(std::string key, std::string value);
    Extras& Add(std::string key, const char* value) { return Add(std::move(key), std::string(value)); }

    struct Item {
        std::string key, text;
        bool numeric;
    };
    std::vector<Item> items;
};

/// Prints `RESULT <name> <n> <median> <p90> <p99> mean_us=.. max_us=.. samples=.. <extras>`
/// (tools/bench reads these lines for its table and results.json).
void PrintResult(std::string_view name, std::size_t n, const Stats& stats, const Extras& extras = {});

/// Wall time of one call in microseconds.
template <class F>
double TimeUs(F&& fn) {
    const double start = NowUs();
    fn();
    return NowUs() - start;
}

/// Adds its lifetime to `samples`.
class ScopedTimer {
public:
    explicit ScopedTimer(Samples& into) : samples(into), start(NowUs()) {}
    ~ScopedTimer() { samples.Add(NowUs() - start); }
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

private:
    Samples& samples;
    double start;
};

/// Keeps a value alive so the optimiser cannot drop the work that made it.
template <class T>
inline void DoNotOptimize(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

} // namespace bench
