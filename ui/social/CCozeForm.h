#pragma once
// The chat box: channels, lines, the say box and the private chats.
#include "ui/CUIInterface.h"
#include "ui/social/CChannelSwitchForm.h"

#include <string>
#include <vector>

class CCharacter;

namespace GUI {

class CCozeForm : public CUIInterface {
public:
    static CCozeForm* GetInstance()
    {
        static CCozeForm s_Instance;
        return &s_Instance;
    }

    // The channel filter is made here, so it joins the managers' list
    // behind the chat box and the same start-up pass initialises it.
    bool Init() override
    {
        CChannelSwitchForm::GetInstance();
        return true;
    }

    // A client notice line.
    void AddSysInfo(const char* text) { m_SysInfo.emplace_back(text ? text : ""); }
    // Appends the text to the focused edit or the say box.
    void InsertText(const char* text) { m_strInsert += text ? text : ""; }
    // False while the point lies over a shown chat list's scroll bar.
    bool IsMouseFree(int /*x*/, int /*y*/) const { return m_bMouseFree; }

    // A say of a character nearby, shown above its head and in the local
    // channel.
    void OnRoadSay(CCharacter* speaker, const char* text)
    {
        m_pRoadSpeaker = speaker;
        m_strRoadSay = text ? text : "";
    }

    // FIXME: the chat box has no lists or forms yet; what it was given is
    // only kept here.
    CCharacter* m_pRoadSpeaker = nullptr;
    std::string m_strRoadSay;
    std::vector<std::string> m_SysInfo;
    std::string m_strInsert;
    bool m_bMouseFree = true;
};

} // namespace GUI
