#pragma once
// GUI::CEdit: the one-line text entry of every window. All edit boxes share
// the main window's one hidden text field (CEditWnd), which does the
// editing; the edit box with the keyboard focus owns the field's contents
// and reads text and caret back each frame, every other edit box keeps its
// own copy. The edit box draws its background picture, its text (plain,
// masked with '*' for passwords, or with "#nn" faces), a caret that blinks
// every 5 frames and a horizontal scroll that follows the caret, and puts
// the IME box under the caret.
//
// A password edit switches the shared field to refuse copy and cut while it
// has the focus, and empties the field when it loses it. Main thread only.
#include "gui/core/CCompent.h"
#include "gui/draw/CGuiPic.h"

#include <string>

namespace GUI {

class CTextButton;

using GuiEditKeyEvent = void (*)(CGuiData* pSender, int& key);
using GuiEditCharEvent = bool (*)(CGuiData* pSender, char& ch);

class CEdit : public CCompent {
public:
    static constexpr int kCaretTop = 2;
    static constexpr int kBlinkFrames = 5;
    static constexpr int kRowHeight = 24;
    static constexpr int kMaxNum = 64;
    static constexpr int kScrollMargin = 5;

    explicit CEdit(CForm& frmOwn);
    CEdit(const CEdit& rhs);

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CEdit(*this); }
    // The caret's height, and the Enter button of a copied form rebound by name.
    void Init() override;
    void Render() override;
    void Refresh() override;
    void SetAlpha(uint8_t alpha) override;
    CGuiPic* GetImage() override { return &m_Image; }
    // Focused: through the shared field, caret at the end. Else the edit's own
    // text with the caret after its last byte. evtChange either way.
    void SetCaption(const char* str) override;
    void SetTextColor(uint32_t color) override { m_dwTextColor = color; }
    // Places the shared field here and loads this edit's text and caret into it.
    void OnActive() override;
    void OnLost() override;
    bool OnKeyDown(int key) override;
    // False when the shared field should take the character too.
    bool OnChar(char c) override;

    const char* GetCaption() const { return m_strText.c_str(); }
    // Only in the focused edit: the text replaces the selection at the caret.
    void ReplaceSel(const char* str);
    // Overwrites the typed bytes wherever the edit and the shared field
    // kept them, then empties the edit: a password leaves no copy behind.
    void Wipe();
    void SetEnterButton(CTextButton* pButton) { m_pEnterButton = pButton; }
    CTextButton* GetEnterButton() const { return m_pEnterButton; }
    void SetIsPassword(bool v) { m_bPassword = v; }
    bool GetIsPassword() const { return m_bPassword; }
    void SetIsDigit(bool v) { m_bDigit = v; }
    void SetIsParseText(bool v) { m_bParseText = v; }
    void SetIsAutoScroll(bool v) { m_bAutoScroll = v; }
    void SetCursorColor(uint32_t color) { m_dwCursorColor = color; }
    // Takes effect at the next OnActive.
    void SetMaxNum(int n) { m_nMaxNum = n; }
    int GetMaxNum() const { return m_nMaxNum; }
    void SetMaxNumVisible(int n) { m_nMaxVisible = n; }
    uint32_t GetTextColor() const { return m_dwTextColor; }
    int GetCaretIndex() const { return m_nCaretIndex; }
    int GetScrollOffset() const { return m_nScroll; }

    void RefreshText();
    void RefreshCaret();
    void RefreshCursor(int index);
    void RefreshScroll();

    // '0' to '9', backspace, Enter and '.'.
    static bool IsDigitChar(char c);
    static int GetCaretX();
    static int GetCaretY();
    static bool GetIsCaretVisible();
    // Whether the focused edit refused the last character it was given (its
    // digits flag or evtKeyChar), so the shared field must not insert it.
    // Answers once: the next call says false.
    static bool TakeRefusedChar();

    GuiEvent evtEnter = nullptr;
    GuiEditKeyEvent evtKeyDown = nullptr;
    GuiEditCharEvent evtKeyChar = nullptr;
    GuiEvent evtChange = nullptr;

    // Marks the world's say line; the edit keeps the mark, and neither its
    // drawing nor its key handling depends on it.
    void SetIsChatLine(bool on) { m_bChatLine = on; }

private:
    bool m_bChatLine = false;
    bool _IsFocused() { return GetActive() == this; }
    void _CopyOwn(const CEdit& src);
    void _RenderCursor();
    void _RenderText();

    CGuiPic m_Image;
    uint32_t m_dwTextColor = 0xff000000;
    int m_nCaretTop = kCaretTop;
    bool m_bParseText = false;
    CTextButton* m_pEnterButton = nullptr;
    std::string m_strText;
    std::string m_strDisplay;
    int m_nMaxNum = kMaxNum;
    int m_nMaxVisible = kMaxNum;
    bool m_bPassword = false;
    bool m_bDigit = false;
    bool m_bAutoScroll = false;
    int m_nScroll = 0;
    int m_nRowHeight = kRowHeight;
    int m_nCaretIndex = 0;
    uint32_t m_dwCursorColor = 0xff000000;
    int m_nCaretHeight = 0;
};

} // namespace GUI
