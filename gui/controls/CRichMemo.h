#pragma once
// GUI::CRichMemo: the read-only message view of a private chat window. Each
// message adds a sender line and its text, both broken into lines at the
// memo's width; a line holds coloured runs of text and small faces. The
// scroll bar's position is a pixel offset into the text and follows the
// newest line after every message; past the line limit the oldest line goes.
//
// Markup: "<" and p, r, y, b or g colours the text up to the next ">", "<n"
// breaks the line, "<t" moves four letters on, "</name>" shows the face of
// that name from the memo's face list ("</>" only closes a colour). A face
// name longer than 31 bytes is no face: the tag reads as text. Any other
// letter after "<" is plain text without the "<".
//
// The memo owns its lines and face list; the scroll bar is a control of the
// same form with the memo as its parent (the registry owns it). Main thread only.
#include "gui/core/CCompent.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace GUI {

class CFaceImage;
class CItemObj;
class CScroll;

struct stRichPart {
    enum eKind : uint8_t { kFace = 0, kText = 1 };

    std::string strText;
    // Not owned; null for text.
    CItemObj* pFace = nullptr;
    uint8_t byKind = kText;
    // 0 for a face.
    uint32_t dwColor = 0;
    // Pixels from the memo's left edge.
    uint16_t wX = 0;
};

struct stRichLine {
    std::vector<stRichPart> parts;
    uint8_t byFont = 0;
    // Of the letter "a" in the line's font.
    uint16_t wCharWidth = 0;
    uint16_t wCharHeight = 0;
    // The character height, raised to a face's height + 4 when the face is taller.
    uint16_t wLineHeight = 0;
};

class CRichMemo : public CCompent {
public:
    // Margins in pixels: the text stays inside them.
    struct stClipRect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    static constexpr size_t kMaxFaceName = 31;

    explicit CRichMemo(CForm& frmOwn);
    // The settings and a copy of the scroll bar; a face list of its own, no lines.
    CRichMemo(const CRichMemo& rhs);
    ~CRichMemo() override;

    // Only from another CRichMemo: its settings and its scroll bar's.
    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CRichMemo(*this); }
    void Init() override { Clear(); }
    void Render() override;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    bool MouseScroll(int nScroll) override;
    bool IsHandleKey() override { return true; }

    // The sender line in the sender colour and font, then the text in the
    // colour of the index (GetColor) and the font, both with markup.
    void AddText(const char* sender, const char* text, uint8_t colorIndex, uint8_t font);
    // Places the scroll bar and deletes every line.
    void Clear();
    // 0 white, 1 black, 2 red, 3 green, 4 blue, 5 grey, 6 magenta, any other dark green.
    static uint32_t GetColor(int index);
    void SetClipRect(const stClipRect& rect);
    void SetMaxLine(uint16_t n) { m_wMaxLine = n; }
    // Off: messages add lines without recomputing the scroll range, until
    // the switch is on again and _RefreshScroll runs.
    void SetIsRefresh(int v) { m_nRefresh = v; }
    // The scroll range from the lines' heights; the newest line shows at the bottom.
    void _RefreshScroll();

    CFaceImage* GetFaceList() { return m_pFaces.get(); }
    const std::list<std::unique_ptr<stRichLine>>& GetLines() const { return m_Lines; }
    CScroll* GetScroll() { return m_pScroll; }
    const stClipRect& GetClipRect() const { return m_Clip; }
    uint16_t GetMaxLine() const { return m_wMaxLine; }

private:
    void _Bind();
    void _CopySettings(const CRichMemo& src);
    void _ParseText(const char* text, uint32_t baseColor, uint8_t font, int startX, int rightLimit);

    std::list<std::unique_ptr<stRichLine>> m_Lines;
    std::unique_ptr<CFaceImage> m_pFaces;
    CScroll* m_pScroll = nullptr;
    stClipRect m_Clip;
    uint16_t m_wMaxLine = 40;
    uint32_t m_dwSenderColor = 0xFF0000FF;
    uint8_t m_bySenderFont = 0;
    uint8_t m_byLineSpace = 2;
    int m_nRefresh = 1;
};

} // namespace GUI
