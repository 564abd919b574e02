/*
 * Converts languages to names and back through the enum helpers, with "?" when a value has no
 * name.
 */
#include "engine/platform/SystemLanguage.h"

#include "engine/core/EnumTable.h"

namespace engine {

// Unknown must stay last: its value 42 plus one has to equal the table's 43 entries.
static_assert(static_cast<int>(SystemLanguage::Unknown) + 1 == static_cast<int>(EnumTable(SystemLanguage{}).size()),
              "every language needs a name");

std::string_view ToString(SystemLanguage language) {
    const char* name = EnumName(language);
    return name ? name : "?";
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) { return EnumParseIgnoreCase<SystemLanguage>(name); }

} // namespace engine
