/*
 * Changes an environment variable for a scope and puts its earlier state back at the end, telling
 * an unset variable from an empty one.
 */
#pragma once
#include <stdlib.h>

#include <optional>
#include <string>

namespace testsupport {

/// Sets (or, with nullopt, unsets) an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* variable, std::optional<std::string> value) : name(variable) {
        // Copied before the change, since setenv may invalidate the pointer getenv returned.
        if (const char* old = ::getenv(name)) previous = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride() {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Not copied, so the text must outlive this object.
    const char* name;
    std::optional<std::string> previous;
};

} // namespace testsupport
