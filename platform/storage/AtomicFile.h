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
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    static bool Write(const std::string& path, std::string_view contents);

    // Deletes the temporary files that interrupted writes of `path` left next to it; the number removed.
    static int RemoveLeftovers(const std::string& path);

    // The whole file, or nullopt when it does not exist or cannot be read (the latter is logged; a missing
    // file is an ordinary condition and is not).
    static std::optional<std::string> ReadAll(const std::string& path);
};

}  // namespace engine
