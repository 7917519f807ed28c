#pragma once
// The list of guilds the player may apply to (frmConAsk of "npc.tlu"): five
// columns per guild, three sortable columns, and btnApply, which sends 402
// for the selected guild. The server opens it with a guild list transfer
// (902), and asks through AskReplace whether an application replaces an
// earlier one. The records are the guild list of GuildData.h.
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CGuiData;
class CImage;
class CLabelEx;
class CListView;
class CTextButton;

class CUIGuildList : public CUIInterface {
public:
    bool Init() override;
    void End() override;

    // Fills frmConAsk from the guild list and shows it in front.
    void Refresh();
    // A modal yes/no box with the question and the server's text; its
    // answer goes back as 403, 1 for yes.
    void AskReplace(const char* text);

    CForm* GetForm() const { return m_pForm; }
    CListView* GetListView() const { return m_pList; }
    CTextButton* GetApplyButton() const { return m_pApply; }

private:
    // The list's closing takes the challenge board with it.
    static void _OnHide(CForm* form);
    static void _OnSelect(CGuiData* sender);
    static void _OnSortName(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnSortNum(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnSortExp(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnApply(CGuiData* sender, int x, int y, uint32_t key);
    // Shows the headers of the list's mode and hides the others.
    void _ShowHeaders();

    CForm* m_pForm = nullptr;
    CListView* m_pList = nullptr;
    CTextButton* m_pSortName = nullptr;
    CTextButton* m_pSortNum = nullptr;
    CTextButton* m_pSortExp = nullptr;
    CTextButton* m_pApply = nullptr;
    // imgName1, imgBakAskH, imgBakAskH1, imgName2, imgBakAsk, imgBakAsk1.
    CImage* m_pImages[6] = {};
    CLabelEx* m_pTitleJ = nullptr;
    CLabelEx* m_pTitleD = nullptr;
};

} // namespace GUI

extern GUI::CUIGuildList g_stUIGuildList;
