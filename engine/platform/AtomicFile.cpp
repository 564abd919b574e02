/*
 * Replaces files as a whole, reads them as a whole and renames bad ones out of the way. Write
 * fills and syncs a temporary file, closes it and only then renames it over the target, so a
 * failure before the rename leaves the old content in place. Write reports its failures in the
 * log; ReadWhole and MoveAside leave that to the caller.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/log/Debug.h"

namespace engine {
namespace {

bool Fail(const std::filesystem::path& path, std::string_view what, int error) {
    Debug::LogError("Could not write " + path.string() + ": " + std::string(what) + ": " + std::strerror(error));
    return false;
}

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take less than it was given: if 4096 of 10000 bytes went out, the next round
        // offers the remaining 5904.
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view content) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail(path, "cannot create folder " + folder.string(), ec.value());

    // Kept in the target's folder because rename cannot cross file systems.
    std::filesystem::path temp = path;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(path, "cannot create " + temp.string(), errno);

    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    // Saved at once, since close may overwrite errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        ::unlink(temp.c_str());
        return Fail(path, "cannot write " + temp.string(), error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Fail(path, "cannot replace it", error);
    }
    // The rename itself lives in the folder; sync it so a crash keeps the new file.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to sync the folder is not reported: the new file is already in place by then.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> AtomicFile::ReadWhole(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            // close may have changed errno, which the caller reads for the reason.
            errno = error;
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::optional<std::filesystem::path> AtomicFile::MoveAside(const std::filesystem::path& path, std::error_code& error) {
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = path;
        candidate += ".corrupt-" + std::to_string(n);
        // exists answers false on failure too, so error is checked as well. With .corrupt-1 and
        // .corrupt-2 taken, the file becomes .corrupt-3; without this test rename would replace an
        // earlier one.
        if (std::filesystem::exists(candidate, error) || error) {
            if (error) return std::nullopt;
            continue;
        }
        std::filesystem::rename(path, candidate, error);
        if (error) return std::nullopt;
        return candidate;
    }
}

} // namespace engine
