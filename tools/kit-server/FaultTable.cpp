#include "tools/kit-server/FaultTable.h"

namespace kitserver {

void FaultTable::Set(const std::string& path, const FaultSpec& spec) {
    std::lock_guard lock(mutex_);
    if (spec.empty()) {
        faults_.erase(path);
    } else {
        faults_[path] = spec;
    }
}

FaultSpec FaultTable::Find(const std::string& path) const {
    std::lock_guard lock(mutex_);
    if (const auto it = faults_.find(path); it != faults_.end()) return it->second;
    // A path's own entry replaces the "*" entry as a whole; the two are not merged.
    if (const auto it = faults_.find("*"); it != faults_.end()) return it->second;
    return {};
}

std::map<std::string, FaultSpec> FaultTable::All() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

void FaultTable::Clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

bool FaultTable::IsValidPath(std::string_view path) {
    return path == "*" || (path.starts_with('/') && path.find_first_of(" \t\r\n") == std::string_view::npos);
}

bool FaultTable::ParseAssignment(std::string_view text, std::string& path, FaultSpec& spec, std::string& error) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) {
        error = "fault \"" + std::string(text) + "\" is not PATH=SPEC";
        return false;
    }
    const std::string_view pathText = text.substr(0, eq);
    if (!IsValidPath(pathText)) {
        error = "fault path \"" + std::string(pathText) + "\" must start with '/' or be \"*\"";
        return false;
    }
    auto parsed = FaultSpec::Parse(text.substr(eq + 1), &error);
    if (!parsed) return false;
    // Written only once both halves have parsed, so a failure leaves path and spec as they were.
    path = std::string(pathText);
    spec = *parsed;
    return true;
}

}  // namespace kitserver
