#pragma once
// The main HUD of the world.
#include "ui/CUIInterface.h"

#include <string>

class CCharacter;

namespace GUI {

class CTextButton;

class CStartMgr : public CUIInterface {
public:
    // Shows the text in one of the HUD's two area labels.
    static void SetAreaTitle(const char* text) { s_strAreaTitle = text ? text : ""; }

    // FIXME: the HUD has no forms yet; the area text is only kept here.
    static inline std::string s_strAreaTitle;

    // The main character's HP, SP and experience bars.
    static void SetMainHP(int hp, int maxHp)
    {
        s_nMainHP = hp;
        s_nMainMaxHP = maxHp;
    }
    static void SetMainSP(int sp, int maxSp)
    {
        s_nMainSP = sp;
        s_nMainMaxSP = maxSp;
    }
    static void SetMainExp(int exp, int levelStartExp, int nextLevelExp)
    {
        s_nMainExp = exp;
        s_nMainLevelStartExp = levelStartExp;
        s_nMainNextLevelExp = nextLevelExp;
    }
    // Shows the level-up help button when help is switched on.
    static void ShowLevelUpHelp(bool show) { s_bLevelUpHelp = show; }

    // FIXME: the bars and the help button come with the HUD's forms; until
    // then what they are given is only kept here.
    static inline int s_nMainHP = 0;
    static inline int s_nMainMaxHP = 0;
    static inline int s_nMainSP = 0;
    static inline int s_nMainMaxSP = 0;
    static inline int s_nMainExp = 0;
    static inline int s_nMainLevelStartExp = 0;
    static inline int s_nMainNextLevelExp = 0;
    static inline bool s_bLevelUpHelp = false;
    // Shows the info-centre button of the newcomer help.
    // FIXME: kept here until the HUD's forms show it.
    static void ShowInfoCenter(bool show) { s_bInfoCenter = show; }
    static inline bool s_bInfoCenter = false;

    // Shows the relive form when the main character dies.
    // FIXME: the relive form comes with the HUD's forms; until then the
    // calls are only counted.
    static void ShowRelive() { ++s_nReliveShown; }
    static inline int s_nReliveShown = 0;
    // The main character's level label.
    // FIXME: kept here until the HUD's forms show it.
    static void SetMainLevel(int level) { s_nMainLevel = level; }
    static inline int s_nMainLevel = 0;

    // Team requests are allowed on the current map (entering a map sets
    // it). When they are not, IsCanTeam tells the player with text 772 as a
    // system line.
    static bool IsCanTeam();
    static void SetIsCanTeam(bool can) { s_bCanTeam = can; }
    static inline bool s_bCanTeam = true;
    // The right-click menu for another player.
    // FIXME: the menu comes with the HUD's forms; until then the player it
    // was opened for is only kept.
    static void ShowPlayerMenu(CCharacter* player) { s_pMenuPlayer = player; }
    static inline CCharacter* s_pMenuPlayer = nullptr;

    // The friends button btnQQ of frmMainFun, which the social window makes
    // blink; null without it.
    // FIXME: the HUD binds its buttons with its forms; until then the button
    // is looked up in the world's form template on each call.
    static CTextButton* GetQQButton();
};

} // namespace GUI

extern GUI::CStartMgr g_stStartMgr;
