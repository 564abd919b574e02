#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

/// For a field check: every entry of a reference list names an object, and
/// none twice (a list walked by its data would skip a hole or act twice on
/// one object). Empty answer when sound, else the first entry at fault.
template <class T>
std::string CheckEntriesSet(const std::vector<Ref<T>>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) return "[" + std::to_string(i) + "] names nothing";
        for (std::size_t j = 0; j < i; ++j)
            if (list[j].get() == list[i].get())
                return "[" + std::to_string(i) + "] names the same object as [" + std::to_string(j) + "]";
    }
    return {};
}

} // namespace engine
