#pragma once
// The elements of a rich edit document (GUI::CEditArticle): one element per
// typed character (GUI::CEditChar), one per line break (GUI::CEditControl).
// The layout (CEditLayout) turns them into rows of sentences
// (GUI::CEditSentence): runs of text of one font and colour that measure and
// draw themselves. Every element answers how many caret positions it stands
// for and how it places itself in the layout. Main thread only.
#include <cstdint>
#include <string>

namespace GUI {

class CEditLayout;

class CEditObj {
public:
    virtual ~CEditObj() = default;
    // Screen pixels.
    virtual void SetPos(int /*x*/, int /*y*/) {}
    virtual void GetSize(int* /*w*/, int* /*h*/) {}
    virtual void Render() {}
    virtual void Clear() {}
    virtual const char* GetText() { return ""; }
    virtual int GetLength() { return 0; }
    // Places the element itself in the layout's current row.
    virtual void AddTo(CEditLayout* pLayout);
};

// An element with a style: a UI font number and a colour.
class CEditTextObj : public CEditObj {
public:
    static constexpr uint32_t kDefaultColor = 0xFF000000;

    int GetFont() const { return m_nFont; }
    uint32_t GetColor() const { return m_dwColor; }
    void SetFont(int font) { m_nFont = font; }
    void SetColor(uint32_t color) { m_dwColor = color; }
    virtual void SetText(const char* /*text*/) {}
    virtual void AddText(const char* /*text*/) {}
    // Joins the row's last sentence when it has the same style, else starts
    // a sentence of its own in its style.
    void AddTo(CEditLayout* pLayout) override;

private:
    int m_nFont = 0;
    uint32_t m_dwColor = kDefaultColor;
};

// One typed character: a single byte, or the two bytes of a GBK character.
class CEditChar : public CEditTextObj {
public:
    CEditChar(char byte1, char byte2) : m_szText{byte1, byte2, 0} {}
    const char* GetText() override { return m_szText; }
    int GetLength() override { return m_szText[1] != 0 ? 2 : 1; }

private:
    char m_szText[3];
};

// A control code in the text; 13 (Enter) breaks the line.
class CEditControl : public CEditObj {
public:
    static constexpr int kEnter = 13;

    explicit CEditControl(int code) : m_nCode(code) {}
    int GetCode() const { return m_nCode; }
    int GetLength() override { return 1; }
    // Starts a new row.
    void AddTo(CEditLayout* pLayout) override;

private:
    int m_nCode;
};

// A run of text of one style, placed by the layout, drawn where it was placed.
class CEditSentence : public CEditTextObj {
public:
    void SetPos(int x, int y) override
    {
        m_nX = x;
        m_nY = y;
    }
    // Measured in its font; 0 x 0 for a font that does not exist.
    void GetSize(int* w, int* h) override;
    void Render() override;
    const char* GetText() override { return m_strText.c_str(); }
    void SetText(const char* text) override { m_strText = text ? text : ""; }
    void AddText(const char* text) override { m_strText += text ? text : ""; }
    bool IsSameStyle(const CEditTextObj& other) const
    {
        return GetColor() == other.GetColor() && GetFont() == other.GetFont();
    }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    std::string m_strText;
    int m_nX = 0;
    int m_nY = 0;
};

} // namespace GUI
