#pragma once
// The picture items with text of the friends and guild trees and of the
// scripts: GUI::CHintGraph, a picture with a one-line hint; GUI::CTextGraph,
// a picture with a text beside it and a pointer to the entry it shows;
// GUI::CNoteGraph, a picture with a text at an offset of its own. Copies of
// them are plain pictures.
#include "gui/controls/CGraph.h"

#include <string>

namespace GUI {

class CHintGraph : public CGraph {
public:
    explicit CHintGraph(int nFrames) : CGraph(nFrames) {}

    // The hint as a tip right of the picture.
    void RenderHint(int x, int y) override;
    bool HasHint() override { return !m_strHint.empty(); }
    void SetHint(const char* hint) { m_strHint = hint ? hint : ""; }
    const std::string& GetHint() const { return m_strHint; }

private:
    std::string m_strHint;
};

class CTextGraph : public CHintGraph {
public:
    explicit CTextGraph(int nFrames) : CHintGraph(nFrames) {}

    // The picture, then the text 20 pixels right of its left edge, in a
    // shade of its colour that reads on the page: the friends tree and the
    // chat's member list that hold these entries lie on paper.
    void Render(int x, int y) override;
    const char* GetString() override { return m_strText.c_str(); }
    void SetString(const char* str) override { m_strText = str ? str : ""; }
    void SetColor(uint32_t c) override { m_dwColor = c; }
    uint32_t GetColor() const { return m_dwColor; }
    // Not owned: the member or guild record the entry shows.
    void SetPointer(void* p) { m_pPointer = p; }
    void* GetPointer() const { return m_pPointer; }

private:
    std::string m_strText;
    uint32_t m_dwColor = 0xFFFFFFFF;
    void* m_pPointer = nullptr;
};

class CNoteGraph : public CHintGraph {
public:
    explicit CNoteGraph(int nFrames) : CHintGraph(nFrames) {}

    // The picture, then the text at the offset.
    void Render(int x, int y) override;
    const char* GetString() override { return m_strText.c_str(); }
    void SetString(const char* str) override { m_strText = str ? str : ""; }
    void SetColor(uint32_t c) override { m_dwColor = c; }
    void SetTextX(int x) { m_nTextX = x; }
    void SetTextY(int y) { m_nTextY = y; }

private:
    std::string m_strText;
    uint32_t m_dwColor = 0xFFFFFFFF;
    int m_nTextX = 0;
    int m_nTextY = 0;
};

} // namespace GUI
