#pragma once
// Log channel names of characters: the protocol code writes the lines that
// concern one character to a channel named "<name>+<world id>". The table
// keeps 1000 of them; the texts it returns stay valid until their slot (or,
// for the not-found answers, the spare text) is written again. While the
// log configuration has logging off every answer is "nolog". Main thread.
//
// The names come from the server; LG keeps every channel file inside the
// log folder whatever the name holds.
#include <cstdint>

class CChaLogTable {
public:
    static constexpr int kSlots = 1000;
    static constexpr int kNameBytes = 256;

    void Clear();
    const char* Add(uint32_t worldId, const char* name);
    const char* Get(uint32_t worldId);
    const char* GetMain();
    bool IsMain(uint32_t worldId) const;

private:
    uint32_t m_dwIds[kSlots] = {};
    char m_szNames[kSlots][kNameBytes] = {};
    char m_szSpare[kNameBytes] = {};
};

extern CChaLogTable g_ChaLogTable;
