#pragma once
// One row of a text table as a set's reader sees it: the row's columns by
// their number in the table (0 the ID, 1 the name, 2 the first column of the
// table's own), followed by kPadding empty columns, so a table may end up to
// fifteen columns before the last column a reader takes and the missing ones
// read as empty texts (0 as numbers).
//
// A reader that asks for a column beyond the padding gets an empty text and
// the row is marked overrun; the shared text reader then refuses the row with
// a log line. Readers therefore never index past the row.
#include "tables/TableText.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

class CRawColumns {
public:
    static constexpr int kPadding = 15;

    // The row's columns; kPadding empty ones are added. `where` names the file
    // for the log lines of cut texts.
    void Assign(std::vector<std::string>& columns, const char* where);

    const std::string& Text(int column);
    int Int(int column);
    float Float(int column);

    // Copies a text column into a fixed field, cut to fit; a cut is logged.
    template <size_t N>
    void CopyText(int column, char (&field)[N])
    {
        _CopyText(column, Text(column), field, N);
    }
    // The same for one part of a list column.
    template <size_t N>
    void CopyPart(int column, const std::string& part, char (&field)[N])
    {
        _CopyText(column, part, field, N);
    }

    // Splits a list column at commas and TABs into at most maxParts parts.
    int List(int column, std::vector<std::string>& parts, int maxParts);
    int IntList(int column, int32_t* values, int maxValues);
    // Reads a list column into a field of N integers of any width: every value
    // is set to fill first, then the first parts are stored, each cut to the
    // field's width. Returns the number stored (at most N).
    template <class T, size_t N>
    int IntArray(int column, T (&values)[N], T fill)
    {
        std::fill(std::begin(values), std::end(values), fill);
        const int count = List(column, m_parts, static_cast<int>(N));
        for (int i = 0; i < count; ++i)
            values[i] = static_cast<T>(_PartInt(i));
        return count;
    }
    // Two list columns fill N pairs: the first column the first values, the
    // second column the second values, each pair from the same position of
    // the two cells. Every value is set to fill first. Returns the number of
    // parts of the first column stored.
    template <class T, size_t N>
    int IntPairArray(int firstColumn, int secondColumn, T (&pairs)[N][2], T fill)
    {
        std::fill(&pairs[0][0], &pairs[0][0] + 2 * N, fill);
        const int count = List(firstColumn, m_parts, static_cast<int>(N));
        for (int i = 0; i < count; ++i)
            pairs[i][0] = static_cast<T>(_PartInt(i));
        const int seconds = List(secondColumn, m_parts, static_cast<int>(N));
        for (int i = 0; i < seconds; ++i)
            pairs[i][1] = static_cast<T>(_PartInt(i));
        return count;
    }

    int Count() const { return static_cast<int>(m_columns.size()); }
    bool Overrun() const { return m_overrunColumn >= 0; }
    int OverrunColumn() const { return m_overrunColumn; }

private:
    void _CopyText(int column, const std::string& text, char* field, size_t size);
    int _PartInt(int part) const;

    std::vector<std::string> m_columns;
    std::string m_empty;
    std::vector<std::string> m_parts;
    const char* m_where = "";
    int m_overrunColumn = -1;
};
