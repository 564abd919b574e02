/*
 * Completes an operation once and notifies its single callback slot.
 */
#include "engine/time/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done) {
        if (callback) callback(*this);
        return;
    }
    completed = std::move(callback);
}

void AsyncOperation::Complete() {
    if (done) return;
    done = true;
    prog = 1.0f;
    // Moved out first, so the slot no longer holds it during the call.
    if (auto cb = std::move(completed)) cb(*this);
}

} // namespace engine
