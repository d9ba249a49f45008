#pragma once
// The faults in force, by request path, shared between the command line, the control endpoint and the
// worker threads that answer requests. The path "*" applies to every path without an entry of its own.
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "tools/kit-server/FaultSpec.h"

namespace kitserver {

class FaultTable {
public:
    // An empty spec removes the path's entry.
    void Set(const std::string& path, const FaultSpec& spec);
    FaultSpec Find(const std::string& path) const;
    // Every entry, by path.
    std::map<std::string, FaultSpec> All() const;
    void Clear();

    // "PATH=SPEC" as given to --fault. False with `error` set when malformed.
    static bool ParseAssignment(std::string_view text, std::string& path, FaultSpec& spec, std::string& error);
    // A fault path is "*" or an absolute request path.
    static bool IsValidPath(std::string_view path);

private:
    mutable std::mutex mutex_;
    std::map<std::string, FaultSpec> faults_;
};

}  // namespace kitserver
