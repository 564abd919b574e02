/*
 * Reads RESULT lines back and judges them against performance targets. ParseResultLine turns a
 * line into a JSON object, with the statistics under fixed names and the extras under their own
 * keys. Targets lists the limits, each naming a result and a field, and Evaluate looks these up
 * and gives one verdict per target in the same order, which ToJson writes out. A figure that
 * cannot be found leaves its verdict without a value and not met, so a benchmark that did not run
 * cannot pass.
 */
#include "bench/BenchReport.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace bench {

namespace {

// The whole text must be one finite number. The pointer check refuses "12ms", and isfinite refuses
// "inf" and "nan", which from_chars accepts.
std::optional<double> Number(std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "60" becomes the integer 60, "60.00" stays a floating 60.0 and "yes" stays a string. Looking at
// the text as well as the value keeps a measured field floating in runs where it happens to come
// out whole.
nlohmann::ordered_json Value(std::string_view text) {
    if (auto v = Number(text)) {
        if (std::floor(*v) == *v && text.find_first_of(".eE") == std::string_view::npos)
            return static_cast<long long>(*v);
        return *v;
    }
    return std::string(text);
}

// The first match wins, and a negative n matches any n. The pointer leads into `results`, so it
// holds only as long as that vector is left unchanged.
const nlohmann::ordered_json* Find(const std::vector<nlohmann::ordered_json>& results, const std::string& name,
                                   long long n) {
    for (const auto& r : results)
        if (r.value("name", "") == name && (n < 0 || r.value("n", -1LL) == n)) return &r;
    return nullptr;
}

// Accepts null so that it can be put straight round Find. A missing result, a missing field and a
// value that is no number all give the same empty answer.
std::optional<double> NumberField(const nlohmann::ordered_json* r, const std::string& field) {
    if (!r || !r->contains(field) || !(*r)[field].is_number()) return std::nullopt;
    return (*r)[field].get<double>();
}

// Gives "= yes", "<= 2 x" or "<= 60". The stream writes 2 where std::to_string would write
// 2.000000.
std::string Limit(const Target& t) {
    if (!t.equals.empty()) return "= " + t.equals;
    std::ostringstream out;
    out << "<= " << t.limit;
    if (!t.unit.empty()) out << " " << t.unit;
    return out.str();
}

} // namespace

// Expects RESULT, name, n, median, p90, p99 and then key=value words. Other output and malformed
// RESULT lines both give an empty result.
std::optional<nlohmann::ordered_json> ParseResultLine(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    if (words.size() < 6 || words[0] != "RESULT") return std::nullopt;
    const auto n = Number(words[2]);
    const auto median = Number(words[3]), p90 = Number(words[4]), p99 = Number(words[5]);
    // n was read as a double, so it has to be checked for being a whole count before the cast
    // below.
    if (!n || *n < 0 || std::floor(*n) != *n || !median || !p90 || !p99) return std::nullopt;
    nlohmann::ordered_json j;
    j["name"] = std::string(words[1]);
    j["n"] = static_cast<long long>(*n);
    j["median_us"] = *median;
    j["p90_us"] = *p90;
    j["p99_us"] = *p99;
    // A word without '=' continues the value before it (a device name has spaces).
    std::string key, value;
    // Stores the pair gathered so far: when the next key starts, and once after the loop for the
    // last pair. Before the first key it does nothing. A key that comes twice keeps its last
    // value.
    auto flush = [&] {
        if (!key.empty()) j[key] = Value(value);
    };
    for (std::size_t w = 6; w < words.size(); ++w) {
        // The first '=' splits the word, so "a=b=c" has the value "b=c". In "gpu=Foo Bar draws=3"
        // the word "Bar" joins the value "Foo", and "draws" starts a new pair.
        const std::size_t eq = words[w].find('=');
        if (eq == std::string_view::npos && !key.empty()) {
            value += " " + std::string(words[w]);
            continue;
        }
        // A word with nothing before its '=', or one without '=' ahead of the first key, makes the
        // whole line malformed.
        if (eq == 0 || eq == std::string_view::npos) return std::nullopt;
        flush();
        key = std::string(words[w].substr(0, eq));
        value = std::string(words[w].substr(eq + 1));
    }
    flush();
    return j;
}

// Built on the first call and shared by later ones. Without `per` a limit is in the unit of the
// field itself; with `per` it bounds the ratio to the same field of that other result.
const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = [] {
        std::vector<Target> t;
        // The frame grows with what moves, not with what exists: four and
        // sixteen times the props, with the same one thing moving, may cost
        // at most twice the frame, and twice its physics.
        t.push_back({.what = "play scene frame, median", .result = "play_scene_1x", .field = "median_us",
                     .limit = 20, .unit = "us"});
        for (const char* copies : {"play_scene_4x", "play_scene_16x"}) {
            // Cuts off "play_scene_", which is 11 characters long, and leaves "4x" or "16x". A
            // name with another prefix would need another number here.
            const std::string name = std::string(copies).substr(11);
            t.push_back({.what = "play scene " + name + " props vs 1x", .result = copies, .field = "median_us",
                         .limit = 2, .unit = "x", .per = "play_scene_1x"});
            t.push_back({.what = "play scene " + name + " physics vs 1x", .result = copies,
                         .field = "physics_median_us", .limit = 2, .unit = "x", .per = "play_scene_1x"});
        }
        // A machine without a GPU still plays at 30 frames a second once the
        // window has stepped its picture down; the UI draws in few batches.
        t.push_back({.what = "play scene picture at the last quality step", .result = "play_scene_picture_half",
                     .field = "median_us", .limit = 33333, .unit = "us"});
        t.push_back({.what = "play scene UI draws", .result = "play_scene_picture_full", .field = "ui_draws",
                     .limit = 60});
        t.push_back({.what = "busy UI frame draws", .result = "render_ui_frame", .field = "draws", .limit = 60});
        for (long long n : {150, 600, 2400})
            t.push_back({.what = "house N=" + std::to_string(n) + ", median", .result = "house", .n = n,
                         .field = "median_us", .limit = 10, .unit = "us"});
        // Flat in N: sixteen times the boxes may cost at most half as much again.
        t.push_back({.what = "house N=2400 vs N=150", .result = "house", .n = 2400, .field = "median_us",
                     .limit = 1.5, .unit = "x", .per = "house", .perN = 150});
        // Limits on measured times are in microseconds like the samples: 150000 is 150 ms, and the
        // 30000 below is 30 ms.
        t.push_back({.what = "start-up to the first menu frame", .result = "startup_to_menu", .field = "median_us",
                     .limit = 150000, .unit = "us"});
        t.push_back({.what = "menu -> play scene work", .result = "menu_to_play_scene_work", .field = "median_us",
                     .limit = 30000, .unit = "us"});
        t.push_back({.what = "Playing in room 0 reached", .result = "startup_to_playing_room0", .field = "reached",
                     .equals = "yes"});
        t.push_back({.what = "peak resident memory", .result = "startup_to_playing_room0", .field = "peak_rss_mb",
                     .limit = 100, .unit = "MB"});
        return t;
    }();
    return targets;
}

std::vector<Verdict> Evaluate(const std::vector<Target>& targets, const std::vector<nlohmann::ordered_json>& results) {
    std::vector<Verdict> verdicts;
    for (const Target& t : targets) {
        Verdict v{t, std::nullopt, false};
        const nlohmann::ordered_json* r = Find(results, t.result, t.n);
        // A text target keeps the value it found even when it is the wrong one, so the report can
        // show it. A value that parsed as a number does not match, whatever its digits.
        if (!t.equals.empty()) {
            if (r && r->contains(t.field)) {
                v.value = (*r)[t.field];
                v.met = v.value->is_string() && v.value->get<std::string>() == t.equals;
            }
        } else if (const auto value = NumberField(r, t.field)) {
            double figure = *value;
            bool known = true;
            // With 30 us for 4x and 16 us for 1x the figure is 1.875, which meets a limit of 2 and
            // is shown as 1.88.
            if (!t.per.empty()) {
                const auto base = NumberField(Find(results, t.per, t.perN), t.field);
                // A base that is missing or 0 leaves the verdict without a value instead of
                // dividing by zero.
                known = base && *base > 0;
                if (known) figure /= *base;
            }
            if (known) {
                // Rounding is for show, and the comparison uses the full figure: 2.004 against a
                // limit of 2 is shown as 2.0 and is not met.
                v.value = std::round(figure * 100.0) / 100.0;
                v.met = figure <= t.limit;
            }
        }
        verdicts.push_back(std::move(v));
    }
    return verdicts;
}

nlohmann::ordered_json ToJson(const Verdict& v) {
    nlohmann::ordered_json j;
    j["what"] = v.target.what;
    // A default json is null, so a figure that was not found is written as null and cannot be
    // mistaken for 0.
    j["value"] = v.value ? *v.value : nlohmann::ordered_json();
    j["unit"] = v.target.unit;
    j["target"] = Limit(v.target);
    j["met"] = v.met;
    return j;
}

} // namespace bench
