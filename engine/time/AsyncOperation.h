#pragma once
#include <functional>
#include <memory>

namespace engine {

/// Progress of work that finishes over several frames (scene loads, requests).
/// Routines can `co_await` one.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done; }
    float progress() const { return prog; }
    /// For scene loads: when false, the load stops at 0.9 and waits.
    bool allowSceneActivation = true;
    /// Called once when the operation completes (at once if already done).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    /// For the producer of the operation.
    void SetProgress(float value) { prog = value; }
    void Complete();

private:
    bool done = false;
    float prog = 0;
    std::function<void(AsyncOperation&)> completed;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

} // namespace engine
