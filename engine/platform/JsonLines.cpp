#include "engine/platform/JsonLines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/log/Debug.h"

namespace engine {

bool JsonLines::Append(const std::filesystem::path& path, const nlohmann::json& record) {
    auto fail = [&](const std::string& why) {
        Debug::LogError("Could not append to " + path.string() + ": " + why);
        return false;
    };
    // Replace rather than throw on text that is not UTF-8.
    std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';

    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return fail(ec.message());

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    const off_t before = ::lseek(fd, 0, SEEK_END);
    ssize_t n;
    do n = ::write(fd, line.data(), line.size());
    while (n < 0 && errno == EINTR);
    const int error = errno;
    const bool whole = n >= 0 && static_cast<std::size_t>(n) == line.size();
    // A full disk can take part of the line; cut it off so readers never see it.
    const bool cut = whole || n <= 0 || (before >= 0 && ::ftruncate(fd, before) == 0);
    ::close(fd);
    if (n < 0) return fail(std::strerror(error));
    if (!whole) return fail(cut ? "short write (disk full?)" : "short write, partial line left at the end");
    return true;
}

} // namespace engine
