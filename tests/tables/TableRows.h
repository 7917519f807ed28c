#pragma once
// Text-table rows built cell by cell for the table tests.
#include <string>
#include <vector>

// Cells that hold their own column number ("0", "1", "2", ...), so a field
// read from the wrong column shows.
inline std::vector<std::string> NumberedCells(int count)
{
    std::vector<std::string> cells;
    for (int c = 0; c < count; ++c)
        cells.push_back(std::to_string(c));
    return cells;
}

// The cells joined by TABs into one line of a table.
inline std::string JoinRow(const std::vector<std::string>& cells)
{
    std::string row;
    for (const std::string& cell : cells)
        row += (row.empty() ? "" : "\t") + cell;
    return row + "\n";
}
