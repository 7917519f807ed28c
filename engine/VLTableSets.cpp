#include "engine/VLTableSets.h"

#include "platform/LogSink.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace Vexlor {
namespace {

VLTerrainSet* g_terrainSet = nullptr;

using Columns = std::vector<std::string>;

Columns SplitTabs(const std::string& line)
{
    Columns columns;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find('\t', start);
        if (end == std::string::npos)
            end = line.size();
        if (end > start || (start == 0 && end == 0 && !line.empty()))
            columns.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return columns;
}

bool ReadLine(FILE* f, std::string& line)
{
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n')
        line += char(c);
    if (c == EOF && line.empty())
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Reads "<base>.txt" and hands each row with an ID in [0, capacity) and at
// least minColumns columns to onRow; false when the file cannot be opened.
bool ReadTable(const char* basePath, int capacity, size_t minColumns,
               const std::function<void(int id, const Columns&)>& onRow)
{
    const std::string path = std::string(basePath ? basePath : "") + ".txt";
    FILE* f = platform::OpenFile(path, "rb");
    if (!f) {
        platform::LogLine("engine", "table [%s] cannot be opened; the set stays empty\n", path.c_str());
        return false;
    }
    std::string line;
    for (int lineNo = 1; ReadLine(f, line); ++lineNo) {
        const size_t comment = line.find("//");
        if (comment != std::string::npos)
            line.resize(comment);
        const Columns columns = SplitTabs(line);
        if (columns.size() <= 1)
            continue;
        if (columns.size() < minColumns) {
            platform::LogLine("engine", "table [%s] line %d: %zu columns, %zu expected; row skipped\n", path.c_str(),
                              lineNo, columns.size(), minColumns);
            continue;
        }
        const long id = std::strtol(columns[0].c_str(), nullptr, 10);
        if (id < 0 || id >= capacity) {
            platform::LogLine("engine", "table [%s] line %d: ID %ld outside 0..%d; row skipped\n", path.c_str(), lineNo,
                              id, capacity - 1);
            continue;
        }
        onRow(int(id), columns);
    }
    std::fclose(f);
    return true;
}

} // namespace

uint32_t ParseRgbCell(const std::string& text)
{
    int rgb[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        rgb[i] = std::clamp(std::atoi(text.c_str() + start), 0, 255);
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            break;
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
        const int kind = c.size() > 4 ? std::clamp(std::atoi(c[4].c_str()), 0, 255) : 0;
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
    return m_records.empty() ? 0 : m_records.rbegin()->first - m_records.begin()->first + 1;
}

void VLTerrainSet::SetTextureLOD(int id, int level)
{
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
        if (old != m_records.end())
            m_byName.erase(old->second.szName);
        m_records[id] = VLResourceInfo{id, c[1], std::atoi(c[2].c_str())};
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
