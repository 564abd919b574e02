#pragma once
#include <array>
#include <utility>

namespace services::sdk {

/// How an asynchronous client call ended.
enum class TaskOutcome { Succeeded, Failed, Cancelled };

constexpr auto EnumTable(TaskOutcome) {
    return std::array{
        std::pair{TaskOutcome::Succeeded, "Succeeded"},
        std::pair{TaskOutcome::Failed, "Failed"},
        std::pair{TaskOutcome::Cancelled, "Cancelled"},
    };
}

} // namespace services::sdk
