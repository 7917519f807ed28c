/*
 * Loads the item lit infos from a binary file into the process's table and looks them up by index.
 * The file holds a 24-byte header, a count and then the infos, each a fixed head followed by its
 * layers. LoadItemLitTable empties the table first and adds an info only when ReadInfo has read it
 * whole.
 */
#include "world/ItemLitTable.h"

#include "base/LG.h"
#include "engine/lwFile.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr uint32_t kHeaderSize = 24;

#pragma pack(push, 1)
// Read straight from the file, so field order, sizes and packing must match the file's 200 bytes.
struct ItemLitInfoHead {
    int32_t nIndex;
    char szName[ItemLitInfo::kNameSize];
    char szName2[ItemLitInfo::kName2Size];
    int32_t nLayerCount;
};
#pragma pack(pop)
static_assert(sizeof(ItemLitInfoHead) == 200);

// Reads exactly size bytes.
bool ReadAll(Vexlor::lwIFile& file, void* buffer, uint32_t size)
{
    uint32_t read = 0;
    return file.ReadFile(buffer, size, &read) >= 0 && read == size;
}

// The file's text may fill its whole array, so the last byte is forced to zero.
template <size_t N> void Terminate(char (&text)[N]) { text[N - 1] = '\0'; }

bool ReadInfo(Vexlor::lwIFile& file, int position, ItemLitInfo& info)
{
    ItemLitInfoHead head{};
    if (!ReadAll(file, &head, sizeof(head)) || head.nLayerCount < 0)
        return false;
    // The index is the position in the file; the one stored in the head is ignored. Layers are
    // numbered the same way below.
    info.nIndex = position;
    Terminate(head.szName);
    Terminate(head.szName2);
    std::copy(std::begin(head.szName), std::end(head.szName), info.szName);
    std::copy(std::begin(head.szName2), std::end(head.szName2), info.szName2);
    for (int32_t i = 0; i < head.nLayerCount; ++i) {
        ItemLitLayer layer{};
        if (!ReadAll(file, &layer, sizeof(layer)))
            return false;
        layer.nIndex = i;
        Terminate(layer.szFile);
        info.Layers.push_back(layer);
    }
    return true;
}

} // namespace

std::vector<ItemLitLayer>::const_iterator ItemLitInfo::FindLayer(int index) const
{
    for (auto it = Layers.begin(); it != Layers.end(); ++it)
        if (it->nIndex == index)
            return it;
    return Layers.end();
}

// Returns 0 when found; otherwise -1, with out left unchanged.
int ItemLitTable::Find(int index, const ItemLitInfo** out) const
{
    for (const ItemLitInfo& info : m_Infos) {
        if (info.nIndex == index) {
            *out = &info;
            return 0;
        }
    }
    return -1;
}

ItemLitTable& GetItemLitTable()
{
    static ItemLitTable table;
    return table;
}

bool LoadItemLitTable(const char* file)
{
    ItemLitTable& table = GetItemLitTable();
    // Done before opening, so a file that cannot be opened leaves an empty table.
    table.Clear();
    std::unique_ptr<Vexlor::lwIFile> reader;
    if (Vexlor::lwGUIDCreateObject(&reader, Vexlor::LW_GUID_FILE) < 0 ||
        reader->CreateFile(file, Vexlor::LW_GENERIC_READ, Vexlor::LW_FILE_SHARE_READ, Vexlor::LW_OPEN_EXISTING,
                           Vexlor::LW_FILE_FLAG_SEQUENTIAL_SCAN) < 0) {
        LG("error", "LoadItemLitTable: cannot open %s\n", file);
        return false;
    }
    char header[kHeaderSize];
    int32_t count = 0;
    if (!ReadAll(*reader, header, sizeof(header)) || !ReadAll(*reader, &count, sizeof(count)) || count < 0) {
        LG("error", "LoadItemLitTable: %s has no valid head\n", file);
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        ItemLitInfo info;
        const bool whole = ReadInfo(*reader, i, info);
        if (!whole) {
            LG("error", "LoadItemLitTable: %s ends inside info %d of %d; %d kept\n", file, i, count,
               static_cast<int>(table.GetCount()));
            // The broken info is dropped, but those before it stay usable despite the false
            // result.
            return false;
        }
        table.Add(std::move(info));
    }
    return true;
}
