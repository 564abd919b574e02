/*
 * Packs a map of names and contents into a gzip-compressed tar held in memory, and unpacks such
 * bytes into a map again, without touching the disk. Both directions put names through IsSafePath,
 * so Write does not produce a name that Read would refuse. Reading is all or nothing: the first
 * entry that breaks a rule or a limit empties the map and sets the error. Writing returns an empty
 * string and fills `error` when it fails.
 */
#include "engine/platform/BundleArchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace engine {
namespace {

struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};

std::string ErrorOf(archive* a) {
    const char* text = archive_error_string(a);
    // libarchive may have no message to give, and building a string from null is undefined.
    return text ? text : "unreadable archive";
}

// `user` is the string passed to archive_write_open2. Returning the full size tells libarchive
// that the whole block was taken.
int AppendToString(archive*, void* user, const void* data, std::size_t size) {
    static_cast<std::string*>(user)->append(static_cast<const char*>(data), size);
    return static_cast<int>(size);
}
la_ssize_t WriteToString(archive* a, void* user, const void* data, std::size_t size) {
    return AppendToString(a, user, data, size);
}

} // namespace

// Accepts relative paths of at most 255 bytes whose parts are separated by single slashes.
bool BundleArchive::IsSafePath(std::string_view path) {
    if (path.empty() || path.size() > 255 || path.front() == '/') return false;
    std::size_t start = 0;
    // The `<=` lets a trailing slash show up as an empty part: for "a/" the second round starts at
    // 2, the path's size, finds nothing and refuses it. "a/b" yields "a" and "b", then stops with
    // start at 4.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    for (const unsigned char c : path)
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    return true;
}

BundleArchive::Result BundleArchive::Read(std::string_view bytes, const Limits& limits) {
    Result result;
    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    if (!reader) {
        result.error = "cannot start reading";
        return result;
    }
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_filter_none(reader.get());
    archive_read_support_format_tar(reader.get());
    if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
        result.error = ErrorOf(reader.get());
        return result;
    }
    std::size_t entries = 0, total = 0;
    // Files collected so far are dropped, so a caller does not get part of a bundle along with an
    // error.
    const auto fail = [&](std::string why) {
        result.files.clear();
        result.error = std::move(why);
        return result;
    };
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        // Anything but a clean OK ends the read, including libarchive's warnings.
        if (status != ARCHIVE_OK) return fail(ErrorOf(reader.get()));
        // Folders count too. With a limit of 3 the third entry passes and the fourth fails.
        if (++entries > limits.maxEntries) return fail("more than " + std::to_string(limits.maxEntries) + " entries");
        const char* rawName = archive_entry_pathname(entry);
        std::string name = rawName ? rawName : "";
        const mode_t type = archive_entry_filetype(entry);
        if (type == AE_IFDIR) {
            // Tar folder names usually end in a slash, which IsSafePath would refuse. Folders are
            // checked but not stored, as the map holds only files.
            if (!name.empty() && name.back() == '/') name.pop_back();
            if (!IsSafePath(name)) return fail("unsafe entry name \"" + name + "\"");
            continue;
        }
        if (!IsSafePath(name)) return fail("unsafe entry name \"" + name + "\"");
        // Links and devices have no content of their own to put in the map. A hard link can carry
        // the type of a regular file, hence the separate test.
        if (type != AE_IFREG || archive_entry_hardlink(entry)) return fail("\"" + name + "\" is not a plain file");
        if (result.files.count(name)) return fail("\"" + name + "\" appears twice");
        const la_int64_t declared = archive_entry_size(entry);
        // Refuses by the declared size before any content is unpacked.
        if (declared < 0 || static_cast<std::size_t>(declared) > limits.maxFileBytes)
            return fail("\"" + name + "\" is larger than " + std::to_string(limits.maxFileBytes) + " bytes");
        std::string content;
        char buffer[16384];
        for (;;) {
            const la_ssize_t n = archive_read_data(reader.get(), buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) return fail(ErrorOf(reader.get()));
            content.append(buffer, static_cast<std::size_t>(n));
            // Counts the bytes that really arrive, so `content` exceeds the limit by at most one
            // buffer before the read stops.
            if (content.size() > limits.maxFileBytes)
                return fail("\"" + name + "\" is larger than " + std::to_string(limits.maxFileBytes) + " bytes");
        }
        // Added up once a file is complete, so the total can pass its limit by no more than one
        // file's size before this is noticed.
        total += content.size();
        if (total > limits.maxTotalBytes)
            return fail("more than " + std::to_string(limits.maxTotalBytes) + " bytes unpacked");
        result.files.emplace(std::move(name), std::move(content));
    }
    return result;
}

std::string BundleArchive::Write(const std::map<std::string, std::string>& files, std::string& error) {
    // Declared before the writer so that it is destroyed after it: freeing an unfinished writer
    // may still send bytes here.
    std::string out;
    std::unique_ptr<archive, WriterDeleter> writer(archive_write_new());
    if (!writer) {
        error = "cannot start writing";
        return {};
    }
    archive_write_set_format_pax_restricted(writer.get());
    archive_write_add_filter_gzip(writer.get());
    // Leaves the current time out of the gzip header, which would otherwise differ from run to
    // run.
    archive_write_set_options(writer.get(), "gzip:!timestamp");
    // Keeps the last block from being padded to full size.
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    if (archive_write_open2(writer.get(), &out, nullptr, WriteToString, nullptr, nullptr) != ARCHIVE_OK) {
        error = ErrorOf(writer.get());
        return {};
    }
    // The map iterates in name order, so the entries' order does not depend on how the map was
    // filled.
    for (const auto& [name, content] : files) {
        if (!IsSafePath(name)) {
            error = "unsafe file name \"" + name + "\"";
            return {};
        }
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // A fixed time keeps a bundle made twice from the same files identical.
        archive_entry_set_mtime(entry, 0, 0);
        const bool ok = archive_write_header(writer.get(), entry) == ARCHIVE_OK &&
                        archive_write_data(writer.get(), content.data(), content.size()) ==
                            static_cast<la_ssize_t>(content.size());
        // Freed before `ok` is looked at, so the failing path releases it too.
        archive_entry_free(entry);
        if (!ok) {
            error = ErrorOf(writer.get());
            return {};
        }
    }
    // Closing writes the tar's end and the rest of the compressed data; until it succeeds `out` is
    // incomplete. Leaving it to the deleter would hide an error.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        error = ErrorOf(writer.get());
        return {};
    }
    return out;
}

} // namespace engine
