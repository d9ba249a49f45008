#pragma once
// AtomicFile writes a whole file so that a reader (or the next start of the game after a crash or power loss)
// sees either the old contents or the new ones, never a mix or a truncated file. That is what the save file
// relies on: its digest is taken over the whole text, so a half-written file would read as tampering and
// reset the player's progress.
//
// Write: create a temporary file next to the target (same directory, so the rename cannot cross file
// systems), write everything, flush and fsync it, rename it over the target, then fsync the directory so the
// rename itself is durable. Any failure removes the temporary file, leaves the old file untouched, logs the
// reason and returns false. A target that already exists keeps its permission bits; a new file gets 0644.
//
// A process killed between creating the temporary file and the rename leaves that file behind; the old
// target is intact, but every such crash adds one. RemoveLeftovers clears them for a path, for its owner
// to call once at start-up, before its first write (it would also take the temporary file of a write under
// way in another process, which then fails cleanly and leaves the old file).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    static bool Write(const std::string& path, std::string_view contents);

    // Deletes the temporary files that interrupted writes of `path` left next to it; the number removed.
    static int RemoveLeftovers(const std::string& path);

    // Past this a file is no file of ours: the readers' files are a few kilobytes.
    static constexpr size_t kMaxReadBytes = 16u << 20;

    // The whole file, or nullopt when it does not exist or cannot be read (the latter is logged; a missing
    // file is an ordinary condition and is not). Only a regular file is read, never through a symbolic link
    // and never past `maxBytes`: something else in a file's place (a folder, a FIFO that would block the
    // reader for ever, a link to /dev/zero that would fill the memory) cannot be read.
    static std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes = kMaxReadBytes);

    // Renames whatever is at `path` to "<path>.<tag>-N" with the first N that names nothing yet, so that an
    // earlier one is never overwritten. The new path, or nullopt (logged) when the rename fails.
    static std::optional<std::string> MoveAside(const std::string& path, std::string_view tag);
};

}  // namespace engine
