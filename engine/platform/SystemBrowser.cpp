/*
 * Starts the desktop opener as a child process without making the caller wait: Open checks the
 * switch, turns Command's strings into a C argument array, spawns, and leaves the waiting to a
 * detached thread.
 */
#include "engine/platform/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/log/Debug.h"

extern char** environ;

namespace engine {

std::vector<std::string> SystemBrowser::Command(std::string_view url) { return {"xdg-open", std::string(url)}; }

bool SystemBrowser::Open(std::string_view url) {
    if (!on) return false;
    std::vector<std::string> args = Command(url);
    std::vector<char*> argv;
    // These pointers borrow from `args`, which must stay unchanged until the spawn returns; the
    // null ends the list.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Debug::LogWarning(std::string("Could not start xdg-open: ") + std::strerror(error));
        return false;
    }
    // Reaped off the main thread, so the opener never lingers as a zombie nor stalls a frame.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

} // namespace engine
