#pragma once
// GUI::CRichEdit: a multi-line text entry whose text is a document of
// characters and line breaks (GUI::CEditArticle), laid out from the
// control's top-left corner, with a blinking caret after the element before
// it. It takes the keyboard focus, turns typed bytes into characters
// (putting double-byte characters together from their two bytes), breaks the
// line on Enter and hands the editing keys to the document. Main thread only.
#include "gui/controls/CEditArticle.h"
#include "gui/controls/CEditCaret.h"
#include "gui/core/CCompent.h"

#include <memory>

namespace GUI {

class CRichEdit : public CCompent {
public:
    explicit CRichEdit(CForm& frmOwn);
    // A copy has the settings, an empty document and its own caret.
    CRichEdit(const CRichEdit& rhs);

    // Only from another rich edit; it copies nothing and forgets a half-typed character.
    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CRichEdit(*this); }
    void Init() override { m_pCaret->Init(); }
    void Render() override;
    // The document and the caret follow the control.
    void Refresh() override;
    void OnActive() override {}
    void OnLost() override {}
    // Editing keys, with Shift as the engine sees it; false for every key.
    bool OnKeyDown(int key) override;
    // False for every character.
    bool OnChar(char c) override;

    CEditArticle& GetArticle() { return m_article; }
    const CEditCaret& GetCaret() const { return *m_pCaret; }
    // Bytes of a double-byte character waiting for the second one.
    int GetPendingBytes() const { return m_nByteCount; }

private:
    void _Type(char c);
    void _PlaceCaret();

    char m_cLead = 0;
    int m_nByteCount = 0;
    CEditArticle m_article;
    std::unique_ptr<CEditCaret> m_pCaret;
};

} // namespace GUI
