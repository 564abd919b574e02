#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/crosspromo/MoreAppsUnit.h"

namespace services {

/// Reads the catalogue of a bundle: "catalogue.json" and the PNG pictures it
/// names, all from the bundle's files. What is wrong with one app or picture
/// is told in `problems` and leaves that part out; the rest still loads.
class MoreAppsCatalogue {
public:
    static constexpr const char* FileName = "catalogue.json";
    static constexpr std::size_t MaxUnits = 64;
    static constexpr std::size_t MaxTextLength = 200;

    /// None when the bundle has no readable catalogue at all.
    static std::optional<std::vector<MoreAppsUnit>> Read(const std::map<std::string, std::string>& files,
                                                         std::vector<std::string>& problems);

    /// Store ids a link may carry: a package name of letters, digits, "."
    /// and "_", and an App Store id of digits.
    static bool IsSafePackageName(std::string_view id);
    static bool IsNumericStoreId(std::string_view id);
};

} // namespace services
