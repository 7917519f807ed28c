/*
 * Loads two kinds of record set, terrains and named resources, from tab-separated text tables and
 * answers lookups by ID or, for resources, by name. Both Load methods go through ReadTable, which
 * opens the file, drops unusable rows with a log line and hands the others to a callback that
 * builds the record. Loading clears nothing first, so a later row with the same ID, from the same
 * file or another Load, replaces the earlier record. The terrain set also publishes itself through
 * a file-wide pointer.
 */
#include "engine/VLTableSets.h"

#include "platform/GbkText.h"
#include "platform/LogSink.h"
#include "platform/Path.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace Vexlor {
namespace {

// The most recently constructed set, or null once that one is destroyed; an earlier set still
// alive does not take its place.
VLTerrainSet* g_terrainSet = nullptr;

using Columns = std::vector<std::string>;

// The engine reads up to the fifth column; a row keeps at most this many.
constexpr size_t kMaxColumns = 16;

// Reads "<base>.txt" and hands each row with an ID in [0, capacity) and at
// least minColumns columns to onRow; false when the file cannot be opened.
bool ReadTable(const char* basePath, int capacity, size_t minColumns,
               const std::function<void(int id, const Columns&)>& onRow)
{
    const std::string path = std::string(basePath ? basePath : "") + ".txt";
    platform::FilePtr file(platform::OpenFile(path, "rb"));
    if (!file) {
        platform::LogLine("engine", "table [%s] cannot be opened; the set stays empty\n", path.c_str());
        return false;
    }
    platform::TextLine line;
    for (int lineNo = 1; platform::ReadTextLine(file.get(), platform::kMaxTableLineLength, line); ++lineNo) {
        if (line.bHasZero) {
            platform::LogLine("engine", "table [%s] line %d: a NUL byte inside the line; row skipped\n", path.c_str(),
                              lineNo);
            continue;
        }
        if (line.bCut)
            platform::LogLine("engine", "table [%s] line %d: longer than %zu characters; the rest is dropped\n",
                              path.c_str(), lineNo, platform::kMaxTableLineLength);
        // The cut comes before the split, so "//" inside a cell also removes every column after
        // it, and the row may then fall short of minColumns.
        const size_t comment = line.text.find("//");
        if (comment != std::string::npos)
            line.text.resize(comment);
        const Columns columns = platform::SplitText(line.text, "\t", kMaxColumns);
        // Blank lines, pure comments and text without a tab end here, skipped without a log line.
        if (columns.size() <= 1)
            continue;
        if (columns.size() < minColumns) {
            platform::LogLine("engine", "table [%s] line %d: %zu columns, %zu expected; row skipped\n", path.c_str(),
                              lineNo, columns.size(), minColumns);
            continue;
        }
        int64_t id = 0;
        if (!platform::ReadWholeNumber(platform::TrimBlanks(columns[0]), INT32_MIN, INT32_MAX, id)) {
            platform::LogLine("engine", "table [%s] line %d: the ID [%s] is not a whole number; row skipped\n",
                              path.c_str(), lineNo, columns[0].c_str());
            continue;
        }
        if (id < 0 || id >= capacity) {
            platform::LogLine("engine", "table [%s] line %d: ID %lld outside 0..%d; row skipped\n", path.c_str(),
                              lineNo, static_cast<long long>(id), capacity - 1);
            continue;
        }
        // Columns reach the callback untrimmed; only the ID was trimmed, for parsing.
        onRow(int(id), columns);
    }
    // True means the file was opened, even if every row was skipped.
    return true;
}

} // namespace

// Builds an opaque ARGB colour from "r,g,b". Missing parts stay 0: "255,128" stops after the
// second number and gives 0xffff8000.
uint32_t ParseRgbCell(const std::string& text)
{
    int rgb[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        rgb[i] = int(platform::ReadLeadingNumber(text.substr(start), 0, 255));
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            break;
        // After a trailing comma start equals the text's size, which substr still accepts,
        // yielding an empty string.
        start = comma + 1;
    }
    return 0xff000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
}

VLTerrainSet::VLTerrainSet() { g_terrainSet = this; }

VLTerrainSet::~VLTerrainSet()
{
    if (g_terrainSet == this)
        g_terrainSet = nullptr;
}

VLTerrainSet* VLTerrainSet::I() { return g_terrainSet; }

bool VLTerrainSet::Load(const char* basePath)
{
    return ReadTable(basePath, kCapacity, 4, [this](int id, const Columns& c) {
        // The fifth column is optional, so a four-column row gets kind 0.
        const int kind = c.size() > 4 ? int(platform::ReadLeadingNumber(c[4], 0, 255)) : 0;
        m_records[id] = VLTerrainInfo{id, c[1], c[2], ParseRgbCell(c[3]), uint8_t(kind), 0};
    });
}

const VLTerrainInfo* VLTerrainSet::GetInfo(int id) const
{
    auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : &it->second;
}

int VLTerrainSet::GetIDStart() const { return m_records.empty() ? 0 : m_records.begin()->first; }

int VLTerrainSet::GetIDCnt() const
{
    // The span from lowest to highest ID, not the number of records: IDs 3 and 10 alone give 8,
    // and GetInfo returns null for those between.
    return m_records.empty() ? 0 : m_records.rbegin()->first - m_records.begin()->first + 1;
}

void VLTerrainSet::SetTextureLOD(int id, int level)
{
    // An unknown ID is ignored; looking it up with find avoids creating an empty record.
    if (auto it = m_records.find(id); it != m_records.end())
        it->second.nTextureLod = level;
}

VLResourceSet::VLResourceSet(int capacity)
    : m_capacity(capacity > 0 ? capacity : 0)
{
}

bool VLResourceSet::Load(const char* basePath)
{
    return ReadTable(basePath, m_capacity, 3, [this](int id, const Columns& c) {
        auto old = m_records.find(id);
        // When an ID comes again under a new name, the old name must go, or Find would return the
        // new record for it.
        if (old != m_records.end())
            m_byName.erase(old->second.szName);
        m_records[id] = VLResourceInfo{id, c[1], int32_t(platform::ReadLeadingNumber(c[2], INT32_MIN, INT32_MAX))};
        m_byName[c[1]] = id;
    });
}

const VLResourceInfo* VLResourceSet::GetInfo(int id) const
{
    auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : &it->second;
}

const VLResourceInfo* VLResourceSet::Find(const std::string& name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : GetInfo(it->second);
}

} // namespace Vexlor
