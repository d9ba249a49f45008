/*
 * Replaces, reads, cleans up after and renames whole files by path, with POSIX descriptors for the
 * data and std::filesystem for names and directory listings. No state is kept between calls; what
 * ties writing and cleaning together is the temporary name, which Write builds from TempPrefix and
 * RemoveLeftovers recognises through the same prefix. System errors are turned into a log line and
 * a plain failure value, so callers only test the result. Each errno is captured before clean-up
 * calls can overwrite it.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {

namespace {

std::string ErrnoText(int error) {
    // Copied into a string at once, because a later strerror call may reuse the buffer.
    return std::strerror(error);
}

void LogWriteFailure(const std::string& path, const char* step, int error) {
    Log::Error("AtomicFile: cannot write " + path + " (" + step + "): " + ErrnoText(error));
}

// Loops because write may take fewer bytes than offered: of 10000 bytes it may accept 4096, and
// the next call then offers the remaining 5904. On false, errno still holds the reason for the
// caller to log. Empty contents succeed without any write.
bool WriteFully(int fd, std::string_view contents) {
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal arrived before anything was written, so the same range is offered again.
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

constexpr const char* kTempInfix = ".tmp-";
// Must equal the number of X's that Write appends to the prefix, or RemoveLeftovers would match
// nothing.
constexpr size_t kTempSuffixLength = 6;  // mkostemp's XXXXXX

// For "data/save.json" this gives ".save.json.tmp-". Having the target's own name in it keeps one
// file's leftovers apart from those of its neighbours.
std::string TempPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + kTempInfix;
}

// With the prefix ".save.json.tmp-" (15 characters), ".save.json.tmp-a1B2c3" matches; a name of
// any length other than 21, or with a character other than an ASCII letter or digit in the suffix,
// does not and is left alone.
bool IsTempNameOf(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The rename is only durable once the directory entry has reached the disk. Some file systems refuse
// fsync on a directory; the data itself is already safe by then, so that is not treated as a failure.
void SyncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view contents) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        Log::Error("AtomicFile: cannot write a file with an empty path");
        return false;
    }
    fs::path target(path);
    if (!target.has_filename()) {
        Log::Error("AtomicFile: cannot write " + path + ": not a file name");
        return false;
    }
    std::string directory = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    std::string tempPath = (fs::path(directory) / (TempPrefix(target) + "XXXXXX")).string();

    // Replaces the X's inside tempPath itself, so the later unlink and rename use the name really
    // created.
    int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) {
        LogWriteFailure(path, "create temporary file", errno);
        return false;
    }
    // The error number is passed by value, evaluated before close and unlink run and possibly
    // change errno.
    auto fail = [&](const char* step, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(tempPath.c_str());
        LogWriteFailure(path, step, error);
        return false;
    };

    struct stat existing {};
    mode_t mode = (::stat(path.c_str(), &existing) == 0) ? (existing.st_mode & 07777) : 0644;
    // mkostemp creates the file readable and writable by its owner only, so without this step
    // every rewrite would narrow the target's permissions.
    if (::fchmod(fd, mode) != 0) return fail("set permissions", errno);
    if (!WriteFully(fd, contents)) return fail("write", errno);
    // Must come before the rename: otherwise the new name could reach the disk ahead of the data,
    // and a power loss would leave an incomplete file under the target's name.
    if (::fsync(fd) != 0) return fail("fsync", errno);
    int closeResult = ::close(fd);
    // Tells fail not to close the descriptor again; its number could already belong to another
    // open file.
    fd = -1;
    if (closeResult != 0) return fail("close", errno);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return fail("rename", errno);
    SyncDirectory(directory);
    return true;
}

int AtomicFile::RemoveLeftovers(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target(path);
    if (path.empty() || !target.has_filename()) return 0;
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = TempPrefix(target);
    std::error_code error;
    // Matches are collected first and deleted afterwards, so the directory does not change while
    // it is being iterated.
    std::vector<fs::path> leftovers;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        std::error_code statusError;
        // is_regular_file follows links, hence the separate symlink test.
        if (entry.is_symlink(statusError) || !entry.is_regular_file(statusError)) continue;
        if (IsTempNameOf(entry.path().filename().string(), prefix)) leftovers.push_back(entry.path());
    }
    int removed = 0;
    for (const fs::path& leftover : leftovers) {
        // False without an error means the file was already gone, which is neither counted nor
        // logged.
        if (fs::remove(leftover, error)) {
            ++removed;
        } else if (error) {
            Log::Warning("AtomicFile: cannot remove the leftover " + leftover.string() + ": " + error.message());
        }
    }
    return removed;
}

std::optional<std::string> AtomicFile::ReadAll(const std::string& path, size_t maxBytes) {
    if (path.empty()) return std::nullopt;
    auto refuse = [&](const std::string& reason) {
        Log::Error("AtomicFile: cannot read " + path + ": " + reason);
        return std::nullopt;
    };
    // Not blocking, so that opening a FIFO returns at once; it is refused as no regular file below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return std::nullopt;
        return refuse(error == ELOOP ? "it is a symbolic link" : ErrnoText(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        // The info structure starts zeroed, so a zero mode means fstat itself failed, and only
        // then is the saved errno meaningful.
        return refuse(S_ISDIR(info.st_mode) ? ErrnoText(EISDIR)
                      : info.st_mode        ? "not a regular file"
                                            : ErrnoText(error));
    }
    // A file of exactly maxBytes is still accepted. This early test avoids reserving memory for an
    // oversized one.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return refuse("larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string contents;
    contents.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    // Reads until end of file and does not rely on the size from fstat, which may be outdated by
    // now.
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return refuse(ErrnoText(error));
        }
        if (got == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (contents.size() + static_cast<size_t>(got) > maxBytes) {
            ::close(fd);
            return refuse("larger than " + std::to_string(maxBytes) + " bytes");
        }
        contents.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return contents;
}

std::optional<std::string> AtomicFile::MoveAside(const std::string& path, std::string_view tag) {
    namespace fs = std::filesystem;
    std::error_code error;
    // With tag "corrupt" and "<path>.corrupt-1" taken, the file becomes "<path>.corrupt-2". Only a
    // taken name moves the search on; a failed rename, such as for a missing path, ends it at
    // once.
    for (int n = 1; n <= 1000; ++n) {
        std::string aside = path + "." + std::string(tag) + "-" + std::to_string(n);
        // symlink_status, so that a dangling link counts as a name in use too.
        if (fs::symlink_status(aside, error).type() != fs::file_type::not_found) continue;
        fs::rename(path, aside, error);
        if (!error) return aside;
        Log::Error("AtomicFile: cannot move " + path + " aside: " + error.message());
        return std::nullopt;
    }
    Log::Error("AtomicFile: cannot move " + path + " aside: every name for it is taken");
    return std::nullopt;
}

}  // namespace engine
