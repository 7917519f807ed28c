#include "ui/CUIInterface.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "devtools/CEditor.h"
#include "gui/core/CFormMgr.h"
#include "ui/CBankMgr.h"
#include "ui/CBoatMgr.h"
#include "ui/CBoothMgr.h"
#include "ui/CBourseMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CDoublePwdMgr.h"
#include "ui/CEquipMgr.h"
#include "ui/CForgeMgr.h"
#include "ui/CHaircutMgr.h"
#include "ui/CMakeEquipMgr.h"
#include "ui/CMiniMapMgr.h"
#include "ui/CMisLogForm.h"
#include "ui/CMissionMgr.h"
#include "ui/CNpcTalkMgr.h"
#include "ui/CNpcTradeMgr.h"
#include "ui/CPkDialog.h"
#include "ui/CStartMgr.h"
#include "ui/CStateMgr.h"
#include "ui/CSystemMgr.h"
#include "ui/CTradeMgr.h"
#include "ui/GameUI.h"
#include "ui/social/CGuildChallengeMgr.h"
#include "ui/social/CUIGuildApply.h"
#include "ui/social/CUIGuildList.h"
#include "ui/social/CUIGuildMgr.h"
#include "ui/social/UIChat.h"

#include <cstddef>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace GUI {

namespace {

constexpr int kTextNoForm = 464;

// Built on first use, which is the first manager below (or a manager of
// another file that joins earlier), and so destroyed after every manager.
std::vector<CUIInterface*>& ManagerList()
{
    static std::vector<CUIInterface*> s_Managers;
    return s_Managers;
}

// The manager's class as its code spells it, for the start-up's log.
std::string ClassName(const CUIInterface& manager)
{
    const char* mangled = typeid(manager).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

template <typename Step>
void WalkManagers(Step step)
{
    std::vector<CUIInterface*>& managers = ManagerList();
    for (std::size_t i = 0; i < managers.size(); ++i)
        step(*managers[i]);
}

} // namespace

std::vector<CUIInterface*>& CUIInterface::_Managers() { return ManagerList(); }

} // namespace GUI

// Managers 1 to 26, in the order every walker visits them. Static objects
// of one file are built in the order they are defined, so this order holds
// only while all of them stay here.
GUI::CEditor g_stEditor;
GUI::CChat g_stChat;
GUI::CBoxMgr g_stBoxMgr;
GUI::CTradeMgr g_stTradeMgr;
GUI::CEquipMgr g_stEquipMgr;
GUI::CMiniMapMgr g_stMiniMapMgr;
GUI::CSystemMgr g_stSystemMgr;
GUI::CMissionMgr g_stMissionMgr;
GUI::CMisLogForm g_stMisLogForm;
GUI::CForgeMgr g_stForgeMgr;
GUI::CNpcTradeMgr g_stNpcTradeMgr;
GUI::CStartMgr g_stStartMgr;
GUI::CStateMgr g_stStateMgr;
GUI::CNpcTalkMgr g_stNpcTalkMgr;
GUI::CUIGuildList g_stUIGuildList;
GUI::CUIGuildMgr g_stUIGuildMgr;
GUI::CUIGuildApply g_stUIGuildApply;
GUI::CBoatMgr g_stBoatMgr;
GUI::CBourseMgr g_stBourseMgr;
GUI::CBankMgr g_stBankMgr;
GUI::CBoothMgr g_stBoothMgr;
GUI::CHaircutMgr g_stHaircutMgr;
GUI::CPkDialog g_stPkDialog;
GUI::CMakeEquipMgr g_stMakeEquipMgr;
GUI::CGuildChallengeMgr g_stGuildChallengeMgr;
GUI::CDoublePwdMgr g_stDoublePwdMgr;

namespace GUI {

CUIInterface::CUIInterface() { _Managers().push_back(this); }

bool CUIInterface::InitAll()
{
    std::vector<CUIInterface*>& managers = _Managers();
    for (std::size_t i = 0; i < managers.size(); ++i)
        if (!managers[i]->Init()) {
            LG("gui", "msg[%s] Init failed\n", ClassName(*managers[i]).c_str());
            // The windows already started end now: a refused start keeps
            // nothing of theirs into the next one.
            for (std::size_t started = 0; started < i; ++started)
                managers[started]->End();
            return false;
        }
    CFormMgr::I().AddKeyCharEvent(OnUIEscKey);
    _IsInit = 1;
    return true;
}

void CUIInterface::EndAll()
{
    if (!_IsInit)
        return;
    WalkManagers([](CUIInterface& m) { m.End(); });
    // A second release, or a start that fails later in the same process,
    // ends nobody again.
    _IsInit = 0;
}

void CUIInterface::FrameMoveAll(uint32_t tick)
{
    WalkManagers([tick](CUIInterface& m) { m.FrameMove(tick); });
}

void CUIInterface::LoadingCallAll()
{
    WalkManagers([](CUIInterface& m) { m.LoadingCall(); });
}

void CUIInterface::SwitchMapAll()
{
    WalkManagers([](CUIInterface& m) { m.SwitchMap(); });
}

void CUIInterface::CloseAllForm()
{
    WalkManagers([](CUIInterface& m) { m.CloseForm(); });
}

CForm* CUIInterface::_FindForm(const char* name)
{
    CForm* form = CFormMgr::I().Find(name);
    if (!form)
        LG("gui", "%s\n", FormatMessageText(g_StringSet.GetString(kTextNoForm), name ? name : "").c_str());
    return form;
}

bool CUIInterface::_HookForm(CForm* form, const char* missingText, FormEntrustMouseEvent button,
                             FormBeforeCloseEvent close)
{
    if (!form) {
        LG("gui", "%s", missingText);
        return false;
    }
    form->evtEntrustMouseEvent = button;
    form->evtBeforeClose = close;
    return true;
}

bool CUIInterface::Error(const char* format, const char* formName, const char* controlName)
{
    std::string text = format ? format : "";
    if (text.compare(0, 3, "msg") != 0)
        text.insert(0, "msg");
    LG("gui", "%s\n", FormatMessageText(text.c_str(), formName ? formName : "", controlName ? controlName : "").c_str());
    return false;
}

} // namespace GUI
