#pragma once
// GUI::CItem: the plain text item, a line of text in one colour drawn in the
// current UI font. Its size is the text's, measured whenever the text is set
// through SetString or the constructor.
#include "gui/controls/CItemObj.h"

#include <string>

namespace GUI {

class CItem : public CItemObj {
public:
    static constexpr uint32_t kDefaultColor = 0xffff0000;

    CItem() = default;
    CItem(const char* str, uint32_t color);
    CItem(const CItem& rhs) = default;

    // Text and colour of another plain item; the stored size stays.
    bool CopyFrom(const CItemObj* pSrc) override;
    CItemObj* Clone() override { return new CItem(*this); }
    void Render(int x, int y) override;
    int GetWidth() override { return m_nWidth; }
    int GetHeight() override { return m_nHeight; }
    const char* GetString() override { return m_str.c_str(); }
    void SetString(const char* str) override;
    void SetWidth(int v) override { m_nWidth = v; }
    void SetColor(uint32_t c) override { m_dwColor = c; }
    virtual void SetHeight(int v) { m_nHeight = v; }

    uint32_t GetColor() const { return m_dwColor; }

protected:
    std::string m_str;
    uint32_t m_dwColor = kDefaultColor;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

} // namespace GUI
