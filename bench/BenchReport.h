#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Turns the RESULT lines every benchmark prints into JSON objects and checks
// the measured figures against the targets they are held to.
namespace bench {

/// `RESULT <name> <n> <median> <p90> <p99> key=value...` as one object
/// (name, n, median_us, p90_us, p99_us, then the pairs; numbers where they
/// parse as numbers; a word without "=" continues the value before it).
/// Nothing for any other line or a malformed one.
std::optional<nlohmann::ordered_json> ParseResultLine(std::string_view line);

/// One figure held to a limit: `field` of the result `result` (and `n`, when
/// not negative), divided by `field` of `per` when `per` is set.
struct Target {
    std::string what;
    std::string result;
    long long n = -1;
    std::string field;
    double limit = 0; // at most this, or
    std::string equals; // exactly this text, when set
    std::string unit;
    std::string per;
    long long perN = -1;
};

/// The targets the project holds its builds to.
const std::vector<Target>& Targets();

struct Verdict {
    Target target;
    std::optional<nlohmann::ordered_json> value; // empty: the figure is missing
    bool met = false;
};

std::vector<Verdict> Evaluate(const std::vector<Target>& targets, const std::vector<nlohmann::ordered_json>& results);

/// A verdict as JSON: what, value, target, met (false when the figure is missing).
nlohmann::ordered_json ToJson(const Verdict& v);

} // namespace bench
