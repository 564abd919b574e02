// bench-report <log> <results.json>: the table of targets for the RESULT
// lines in <log>, and every result with the verdicts as one JSON file.
// Exits non-zero when it cannot read or write, not when a target is missed.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchReport.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench-report <log> <results.json>\n");
        return 2;
    }
    std::ifstream log(argv[1]);
    if (!log) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<nlohmann::ordered_json> results;
    for (std::string line; std::getline(log, line);)
        if (auto r = bench::ParseResultLine(line)) results.push_back(std::move(*r));
    if (results.empty()) {
        std::fprintf(stderr, "no RESULT lines in %s\n", argv[1]);
        return 1;
    }

    const std::vector<bench::Verdict> verdicts = bench::Evaluate(bench::Targets(), results);
    nlohmann::ordered_json out;
    out["results"] = results;
    out["targets"] = nlohmann::ordered_json::array();
    std::printf("%-36s %14s %16s  %s\n", "target", "measured", "limit", "met");
    int missed = 0;
    for (const bench::Verdict& v : verdicts) {
        const nlohmann::ordered_json j = bench::ToJson(v);
        out["targets"].push_back(j);
        std::string value = "missing";
        if (v.value) value = v.value->is_string() ? v.value->get<std::string>() : v.value->dump() + " " + v.target.unit;
        missed += !v.met;
        std::printf("%-36s %14s %16s  %s\n", v.target.what.c_str(), value.c_str(), j["target"].get<std::string>().c_str(),
                    v.met ? "yes" : "NO");
    }
    std::printf("%d of %zu targets met\n", static_cast<int>(verdicts.size()) - missed, verdicts.size());

    std::ofstream file(argv[2]);
    file << out.dump(2) << '\n';
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
