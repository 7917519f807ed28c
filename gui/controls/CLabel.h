#pragma once
// GUI::CLabel: a line of text on a form, in the current UI font.
// GUI::CLabelEx: a label in a font of its own choice, with a shadow (on by
// default), optionally centred in the label's width, and optionally wrapped
// onto lines as wide as the label: the caption keeps the text whole.
#include "gui/core/CCompent.h"

#include <string>

namespace GUI {

class CLabel : public CCompent {
public:
    explicit CLabel(CForm& frmOwn) : CCompent(frmOwn) {}
    CLabel(const CLabel& rhs) = default;

    // Only from a label of exactly this class.
    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CLabel(*this); }
    void Render() override;
    // Replaces the text colour's alpha only.
    void SetAlpha(uint8_t alpha) override;
    void SetCaption(const char* str) override;
    void SetTextColor(uint32_t color) override { m_dwColor = color; }

    const char* GetCaption() const { return m_strCaption.c_str(); }
    uint32_t GetTextColor() const { return m_dwColor; }

protected:
    std::string m_strCaption;
    uint32_t m_dwColor = 0xFF000000;
};

class CLabelEx : public CLabel {
public:
    explicit CLabelEx(CForm& frmOwn) : CLabel(frmOwn) {}
    CLabelEx(const CLabelEx& rhs) = default;

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CLabelEx(*this); }
    void Render() override;

    void SetIsCenter(bool v) { m_bCenter = v; }
    void SetFont(int index) { m_nFont = index; }
    void SetIsShadow(bool v) { m_bShadow = v; }
    void SetShadowColor(uint32_t color) { m_dwShadowColor = color; }
    void SetWrapsToWidth(bool v) { m_bWrap = v; }
    bool GetIsCenter() const { return m_bCenter; }
    int GetFont() const { return m_nFont; }
    bool GetIsShadow() const { return m_bShadow; }
    uint32_t GetShadowColor() const { return m_dwShadowColor; }

private:
    bool m_bShadow = true;
    uint32_t m_dwShadowColor = 0xFF000000;
    bool m_bCenter = false;
    bool m_bWrap = false;
    int m_nFont = 0;
};

} // namespace GUI
