/*
 * Runs the use of a command and fills its tooltip. StartCommand either executes at once, through
 * the holder's veto, or stores the command in g_pReadyCommand to wait for a target. That pointer
 * is shared by all commands and does not own its target, so the destructor clears it. Tooltips
 * share one hint box, which is cleared, filled and then laid out, in that order.
 */
#include "gui/controls/CCommandObj.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CFastCommand.h"
#include "gui/draw/CHintBox.h"
#include "platform/Gbk.h"
#include "scene/CGameScene.h"

#include <string>

namespace GUI {
namespace {

CCommandObj* g_pReadyCommand = nullptr;

// The label keeps to its length without half of a two-byte character.
std::string FastKeyLabel(int key)
{
    std::string label = FormatMessageText(g_StringSet.GetString(CCommandObj::kTextFastKey), key);
    size_t length = CCommandObj::kFastKeyMaxLength;
    if (label.size() > length) {
        // If byte 15 is the first half of a character, the label is cut to 14 bytes.
        if (platform::IsLeadByteAt(label.c_str(), label.size(), length - 1))
            --length;
        label.resize(length);
    }
    return label;
}

} // namespace

CCommandObj::~CCommandObj()
{
    if (IsFastLinked())
        CFastCommand::DelCommand(this);
    // The world would otherwise aim a freed command at its next target.
    if (g_pReadyCommand == this)
        g_pReadyCommand = nullptr;
}

bool CCommandObj::CopyFrom(const CItemObj* pSrc)
{
    // A null source or another kind of item is refused before a field changes.
    const auto* src = dynamic_cast<const CCommandObj*>(pSrc);
    if (!src)
        return false;
    m_nUserValue = src->m_nUserValue;
    m_nLinkCount = src->m_nLinkCount;
    m_pParent = src->m_pParent;
    m_bFlag = src->m_bFlag;
    m_nIndex = src->m_nIndex;
    return true;
}

void CCommandObj::ReadyForHint(int x, int y, CCompent* pCompent)
{
    GetHintBox().Clear();
    SetHintCenter(false);
    AddHint(x, y);
    if (IsFastLinked() && dynamic_cast<CFastCommand*>(pCompent)) {
        AddHintSpace(6);
        // Tags count on across pages of 12 keys, so tag 13 shows key 13 % 12 + 1 = 2.
        AddHintLine(FastKeyLabel(pCompent->nTag % kFastKeysPerPage + 1).c_str(), kHintWhite);
    }
    GetHintBox().ReadyForHint(x, y);
}

void CCommandObj::RenderHint(int, int) { GetHintBox().Render(); }

bool CCommandObj::UseCommand()
{
    LG("CCommandObj", "msgTest CCommandObj\n");
    return true;
}

bool CCommandObj::StartCommand()
{
    if (!CGameApp::GetCurScene() || !CGameScene::GetMainCha())
        return false;
    // Cleared before the checks, so a refused command also ends the wait of an earlier one.
    g_pReadyCommand = nullptr;
    if (IsAllowUse()) {
        if (IsAtOnce())
            return _ExecWithVeto();
        if (ReadyUse()) {
            g_pReadyCommand = this;
            return true;
        }
    }
    // Reached when use is not allowed or ReadyUse refuses. A veto or a failed UseCommand returns
    // false above without calling Error.
    Error();
    return false;
}

bool CCommandObj::_ExecWithVeto()
{
    // Use goes ahead unless the holder's handler clears this flag; with no parent or no handler it
    // stays true.
    bool use = true;
    if (m_pParent)
        if (GuiUseCommandEvent veto = m_pParent->GetUseCommandEvent())
            veto(this, use);
    return use && UseCommand();
}

CCommandObj* CCommandObj::GetReadyCommand() { return g_pReadyCommand; }

void CCommandObj::ClearReadyCommand() { g_pReadyCommand = nullptr; }

void CCommandObj::AddHintLine(const char* text, uint32_t color, int spacing, int font)
{
    GetHintBox().AddLine(text, color, spacing, font);
}

void CCommandObj::AddHintSpace(int pixels) { GetHintBox().AddSpace(pixels); }

void CCommandObj::SetHintCenter(bool v) { GetHintBox().SetIsCenter(v); }

void CCommandObj::AddHintValue(const char* format, int value, uint32_t color)
{
    if (value != 0)
        AddHintLine(FormatMessageText(format, value).c_str(), color);
}

} // namespace GUI
