#pragma once
// The main HUD of the world.
#include "tables/LookRecord.h"
#include "ui/CUIInterface.h"

#include <string>

class CCharacter;

namespace GUI {

class CItemCommand;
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

    // The follow window's line while the main character follows a player or
    // repeats a skill; hidden when that ends.
    // FIXME: the follow window comes with the HUD's forms; until then its
    // text and whether it shows are only kept here.
    static void ShowFollow(const char* text)
    {
        s_strFollow = text ? text : "";
        s_bFollowShown = true;
    }
    static void HideFollow() { s_bFollowShown = false; }
    static inline std::string s_strFollow;
    static inline bool s_bFollowShown = false;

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
    // What entering a map sets: the newcomer help shown when the map switch
    // ends, team and friend requests allowed, the main character's name.
    // FIXME: kept here until the HUD's forms show them.
    static void SetShowVHelp(bool show) { s_bShowVHelp = show; }
    static bool GetShowVHelp() { return s_bShowVHelp; }
    static void SetMainName(const char* name) { s_strMainName = name ? name : ""; }
    static const std::string& GetMainName() { return s_strMainName; }
    static inline bool s_bShowVHelp = false;
    static inline std::string s_strMainName;
    // The HUD's portrait takes the player's whole look.
    // FIXME: the portrait comes with the HUD's forms; until then the look
    // is only kept.
    static void RefreshSelfLook(const stNetChangeChaPart& look) { s_SelfLook = look; }
    static inline stNetChangeChaPart s_SelfLook{};
    // Switches the HUD's sailing display on while a boat is the main
    // character. FIXME: kept here until the HUD's forms show it.
    static void ShowShipSail(bool sailing) { s_bShipSail = sailing; }
    static inline bool s_bShipSail = false;

    // The friends button btnQQ of frmMainFun, which the social window makes
    // blink; null without it.
    // FIXME: the HUD binds its buttons with its forms; until then the button
    // is looked up in the world's form template on each call.
    static CTextButton* GetQQButton();

    // The pet display takes the pet item in bag cell 1.
    // FIXME: the pet display comes with the HUD's forms; until then the
    // pet's item record id is only kept.
    static void RefreshPetInfo(CItemCommand* pet);
    static inline int s_nPetItemID = 0;

    // The server's yes/no question of that kind (a relive offer); the
    // answer is the die-return request.
    // FIXME: the question box comes with the relive form; until then the
    // kind and the text are only kept.
    static void ShowReliveAsk(int kind, const char* text)
    {
        s_nReliveAskKind = kind;
        s_strReliveAsk = text ? text : "";
    }
    static inline int s_nReliveAskKind = 0;
    static inline std::string s_strReliveAsk;
};

} // namespace GUI

extern GUI::CStartMgr g_stStartMgr;
