#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace playhouse {

/// Error lines a toddler's play may raise without it being a fault, each
/// with the reason it is expected. A file holds one entry a line,
/// "text || reason"; "#" starts a comment line. An error line is allowed when
/// it contains an entry's text.
class MonkeyAllowList {
public:
    struct Entry {
        std::string text;
        std::string reason;
    };

    /// Reads the entries; false and `error` (naming the line) when a line has
    /// no text or no reason.
    bool Parse(std::string_view contents, const std::string& source, std::string& error);
    /// The list compiled into the runner (app/monkey-allow.txt).
    static MonkeyAllowList BuiltIn();

    /// The entry that allows this error line, or null.
    const Entry* Allowing(std::string_view message) const;
    const std::vector<Entry>& entries() const { return list; }

private:
    std::vector<Entry> list;
};

} // namespace playhouse
