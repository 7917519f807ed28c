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

#include <cstdint>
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

    int Count() const { return static_cast<int>(m_columns.size()); }
    bool Overrun() const { return m_overrunColumn >= 0; }
    int OverrunColumn() const { return m_overrunColumn; }

private:
    void _CopyText(int column, const std::string& text, char* field, size_t size);

    std::vector<std::string> m_columns;
    std::string m_empty;
    const char* m_where = "";
    int m_overrunColumn = -1;
};
