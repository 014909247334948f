// The names a built shared library exports, as the dynamic linker sees them,
// and every symbol a library or archive defines, as nm lists them.
#pragma once

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// The lines of a command's output; empty when it fails.
inline std::vector<std::string> OutputLines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return lines;
    std::string line;
    char chunk[512];
    while (fgets(chunk, sizeof chunk, pipe)) {
        line += chunk;
        if (line.back() != '\n') continue;
        line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    if (pclose(pipe) != 0) lines.clear();
    return lines;
}

// Sorted; empty when the library cannot be read.
inline std::vector<std::string> ExportedSymbols(const std::string& library) {
    std::vector<std::string> symbols;
    for (const std::string& line : OutputLines("nm -D --defined-only '" + library + "'")) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) symbols.push_back(name);
    }
    std::sort(symbols.begin(), symbols.end());
    return symbols;
}

struct DefinedSymbol {
    char type;         // nm's letter: upper case global, lower case local
    std::string name;  // demangled
};

// Every symbol with an address that file (a shared library, an object or an
// archive of objects) defines; empty when it cannot be read.
inline std::vector<DefinedSymbol> DefinedSymbols(const std::string& file) {
    std::vector<DefinedSymbol> symbols;
    for (const std::string& line : OutputLines("nm -C --defined-only '" + file + "' 2>/dev/null")) {
        // "<address> <type> <name, which may hold blanks>"; archives add a
        // line naming each member.
        const size_t type = line.find(' ');
        if (type == std::string::npos || type + 3 > line.size() || line[type + 2] != ' ') continue;
        symbols.push_back({line[type + 1], line.substr(type + 3)});
    }
    return symbols;
}
