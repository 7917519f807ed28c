#pragma once
// The lit-texture table (".\scripts\txt\lit.tx"): which model files get an
// extra lit texture layer (a light map or a glow) and which textures that
// layer takes. Read once at start-up; character parts, scene items and
// scene objects look their model file up in it.
//
// The file is text of whitespace-separated words:
//
//   count 2
//   entry 0  1 hair01.lgo hair.tga 2 glow_a.tga glow_b.tga
//   entry 2  0 sword01.lgo 0 1 1 shine.tga
//
// a header (a word and the entry count), then per entry a word and its kind:
// kind 0 (character parts) goes on with mode, file, texture, lit count and
// the lit names; kinds 1 and 2 (2: scene items) with mode, file, value a,
// value b, lit count and the lit names; another kind has nothing more.
//
// Names are kept up to 127 bytes and lit counts up to 8; a longer name or a
// larger count, and a file that ends before its count of entries, keep the
// entries read so far with a log line.
#include <cstddef>
#include <vector>

struct LitEntry {
    static constexpr int kNameSize = 128;
    static constexpr int kMaxLit = 8;

    int nKind = 0;
    int nMode = 0;
    int nValueA = 0;
    int nValueB = 0;
    char szFile[kNameSize] = {};
    char szTexture[kNameSize] = {};
    char szLit[kMaxLit][kNameSize] = {};
    int nLitNum = 0;
};

class LitTable {
public:
    // Replaces the table. False only when the file cannot be opened.
    bool Load(const char* path);
    void Clear() { m_Entries.clear(); }
    // The first entry of that kind for the file, whatever the letter case;
    // null when none. part is what the callers pass and chooses nothing.
    const LitEntry* Find(int kind, int part, const char* file) const;
    size_t GetCount() const { return m_Entries.size(); }

private:
    std::vector<LitEntry> m_Entries;
};

// The process's table.
LitTable& GetLitTable();
