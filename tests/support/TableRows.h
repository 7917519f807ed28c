#pragma once
// Test inputs the table tests share: text rows built cell by cell.
#include <map>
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

// One line of `columns` columns: the given cells by column number (cells past
// the last column are left out), the name "<namePrefix><id>" unless column 1
// is given, "0" in every other cell (an empty cell would vanish and move the
// rest left).
inline std::string TableRow(int id, const std::string& namePrefix, const std::map<int, std::string>& cells,
                            int columns)
{
    std::vector<std::string> row(static_cast<size_t>(columns), "0");
    row[0] = std::to_string(id);
    row[1] = namePrefix + std::to_string(id);
    for (const auto& [column, cell] : cells)
        if (column < columns)
            row[static_cast<size_t>(column)] = cell;
    return JoinRow(row);
}
