/*
 * Holds one table row and converts its cells on request. Cells are fetched through Text, so a
 * column past the padded end reads as empty and stays noted until the next Assign.
 */
#include "tables/CRawColumns.h"

#include "base/LG.h"
#include "base/Utils.h"

void CRawColumns::Assign(std::vector<std::string>& columns, const char* where)
{
    // Takes the row without copying its texts; the caller's vector is left with the previous row's
    // columns.
    m_columns.swap(columns);
    m_columns.resize(m_columns.size() + kPadding);
    // Only the pointer is kept, so the file name must stay alive as long as cuts may be logged.
    m_where = where ? where : "";
    m_overrunColumn = -1;
}

const std::string& CRawColumns::Text(int column)
{
    if (column < 0 || column >= Count()) {
        // Keeps the first column that overran; later ones do not replace it.
        if (m_overrunColumn < 0)
            m_overrunColumn = column;
        m_empty.clear();
        return m_empty;
    }
    return m_columns[static_cast<size_t>(column)];
}

int CRawColumns::Int(int column) { return Str2Int(Text(column)); }

float CRawColumns::Float(int column) { return Str2Float(Text(column)); }

int CRawColumns::List(int column, std::vector<std::string>& parts, int maxParts)
{
    return SplitString(Text(column).c_str(), parts, maxParts, ',', '\t');
}

int CRawColumns::IntList(int column, int32_t* values, int maxValues)
{
    return ReadIntListCell(Text(column), values, maxValues);
}

int CRawColumns::_PartInt(int part) const { return Str2Int(m_parts[static_cast<size_t>(part)]); }

void CRawColumns::_CopyText(int column, const std::string& text, char* field, size_t size)
{
    if (!CopyFixedText(field, size, text))
        LG("table", "%s ID [%s]: column %d holds %zu bytes, its field keeps %zu; text cut\n", m_where,
           Text(0).c_str(), column, text.size(), size - 1);
}
