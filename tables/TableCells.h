#pragma once
// Reading number and entry cells into the narrow fixed-width fields of the
// large tables (list cells go through CRawColumns::IntArray). Every number is
// read as a 32-bit decimal and stored by truncation into the field's width
// (the low 8 or 16 bits), as the server that shares these tables stores it.
#include "base/Utils.h"
#include "tables/CRawColumns.h"
#include "tables/TableText.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// An entries cell ("1,10;4,20"): entries separated by semicolons, each a list
// of up to W values separated by commas. The first entries of the cell, at
// most K, fill entries[0..] in order; an entry that gives fewer than W values
// leaves the rest of its values as they were. The caller sets the defaults
// first. Returns the number of entries stored.
template <class T, size_t K, size_t W>
int ReadEntriesCell(const std::string& cell, T (&entries)[K][W])
{
    std::vector<std::string> parts;
    const int stored = SplitString(cell.c_str(), parts, static_cast<int>(K), ';', '\t');
    std::vector<std::string> values;
    for (int i = 0; i < stored; ++i) {
        const int given = SplitString(parts[static_cast<size_t>(i)].c_str(), values, static_cast<int>(W), ',', '\t');
        for (int v = 0; v < given; ++v)
            entries[i][v] = static_cast<T>(Str2Int(values[static_cast<size_t>(v)]));
    }
    return stored;
}

// Sets every value of a two-dimensional array.
template <class T, size_t K, size_t W>
void FillEntries(T (&entries)[K][W], T value)
{
    for (auto& entry : entries)
        std::fill(std::begin(entry), std::end(entry), value);
}

// A number cell stored by truncation into the field's width.
template <class T>
T ReadIntCell(CRawColumns& cols, int column)
{
    return static_cast<T>(cols.Int(column));
}
