#pragma once
// Builders of the test inputs the wide tables share: text rows of many
// columns and binary images with one byte spoilt.
#include <functional>
#include <map>
#include <string>

// One text row of `columns` columns: the given cells by column number, the
// name "<namePrefix><id>" unless column 1 is given, "0" in every other cell
// (an empty cell would vanish and move the rest left).
inline std::string TableRow(int id, const std::string& namePrefix, const std::map<int, std::string>& cells,
                            int columns)
{
    std::string row = std::to_string(id);
    for (int col = 1; col < columns; ++col) {
        const auto it = cells.find(col);
        row += "\t" + (it != cells.end() ? it->second : (col == 1 ? namePrefix + std::to_string(id) : "0"));
    }
    return row + "\n";
}

// Calls check with each copy of a binary table in which one byte behind the
// 4-byte head is inverted. The head stays: another record size ends the process.
inline void ForEachFlippedImage(const std::string& valid, const std::function<void(const std::string&)>& check)
{
    for (size_t at = 4; at < valid.size(); ++at) {
        std::string flipped = valid;
        flipped[at] = static_cast<char>(~flipped[at]);
        check(flipped);
    }
}
