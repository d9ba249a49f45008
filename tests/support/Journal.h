#pragma once
// The lines test components write as callbacks reach them, in the order they came, so tests can compare
// orders and count repeats.
#include <string>
#include <vector>

struct Journal {
    std::vector<std::string> lines;
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& l : lines) n += l == s;
        return n;
    }
    bool Has(const std::string& s) const { return Count(s) > 0; }
};
