/*
 * Reads allow-list text into entries and finds the first one whose text occurs in an error line.
 * BuiltIn runs Parse on the compiled-in text, and Allowing then searches the result in list order.
 * Parse replaces the list only when the whole text is good, so a failure leaves the earlier
 * entries standing.
 */
#include "app/MonkeyAllowList.h"

#include <cstdio>

#include "app/MonkeyAllowListText.h"

namespace playhouse {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

} // namespace

bool MonkeyAllowList::Parse(std::string_view contents, const std::string& source, std::string& error) {
    std::vector<Entry> parsed;
    int lineNumber = 0;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        ++lineNumber;
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        // The first bar pair splits the line, so a reason may contain another. Without one, `text`
        // is the whole line and the empty reason gets it rejected.
        const auto bar = line.find("||");
        const std::string_view text = Trim(line.substr(0, bar));
        const std::string_view reason = bar == std::string_view::npos ? std::string_view() : Trim(line.substr(bar + 2));
        // An entry without its reason would let an error through unexplained.
        if (text.empty() || reason.empty()) {
            error = source + ":" + std::to_string(lineNumber) + ": an entry is \"error text || reason\"";
            return false;
        }
        parsed.push_back({std::string(text), std::string(reason)});
    }
    list = std::move(parsed);
    return true;
}

MonkeyAllowList MonkeyAllowList::BuiltIn() {
    MonkeyAllowList allow;
    std::string error;
    // A bad built-in text is printed and not fatal: the list stays empty, so no error is let
    // through.
    if (!allow.Parse(MonkeyAllowListText, "app/monkey-allow.txt", error)) std::fprintf(stderr, "%s\n", error.c_str());
    return allow;
}

// The pointer leads into `list`, so it does not outlast the next successful Parse.
const MonkeyAllowList::Entry* MonkeyAllowList::Allowing(std::string_view message) const {
    for (const Entry& e : list)
        if (message.find(e.text) != std::string_view::npos) return &e;
    return nullptr;
}

} // namespace playhouse
