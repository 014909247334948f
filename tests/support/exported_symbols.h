// The names a built shared library exports, as the dynamic linker sees them.
#pragma once

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// Sorted; empty when the library cannot be read.
inline std::vector<std::string> ExportedSymbols(const std::string& library) {
    std::vector<std::string> symbols;
    FILE* pipe = popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
    if (!pipe) return symbols;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) symbols.push_back(name);
    }
    if (pclose(pipe) != 0) symbols.clear();
    std::sort(symbols.begin(), symbols.end());
    return symbols;
}
