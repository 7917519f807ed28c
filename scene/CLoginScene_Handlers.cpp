// The login scene's form handlers, its soft keyboard and the display of a
// refused login. Each handler does nothing while another scene is current.
#include "scene/CLoginScene.h"

#include "app/CGameApp.h"
#include "app/CommandLine.h"
#include "app/ServerErrorInfo.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "net/ActionRequests.h"
#include "net/NetIF.h"
#include "platform/Process.h"
#include "ui/CBoxMgr.h"

#include <string>

using namespace GUI;
using namespace LoginForms;

namespace {

constexpr int kTextUpdateAsk = 181;
constexpr int kCodeClientTooOld = 7;
constexpr int kDisconnectReason = 65534;

// Ties a control name to the character it types, for keys whose name does not end in that
// character.
struct SymbolKey {
    const char* name;
    char character;
};

const SymbolKey kSymbolKeys[] = {
    {"btnOther101", '~'}, {"btnOther102", '!'}, {"btnOther103", '@'}, {"btnOther104", '#'},
    {"btnOther105", '$'}, {"btnOther106", '%'}, {"btnOther107", '^'}, {"btnOther108", '&'},
    {"btnOther109", '*'}, {"btnOther110", '('}, {"btnOther111", ')'}, {"btnOther112", '_'},
    {"btnOther113", '+'}, {"btnOther114", '|'}, {"btnOther201", '`'}, {"btnOther202", '-'},
    {"btnOther203", '='}, {"btnOther204", '\\'}, {"btnOther301", '{'}, {"btnOther302", '}'},
    {"btnOther303", '['}, {"btnOther304", ']'}, {"btnOther401", ':'}, {"btnOther402", '"'},
    {"btnOther403", ';'}, {"btnOther404", '\''}, {"btnOther501", '<'}, {"btnOther502", '>'},
    {"btnOther503", '?'}, {"btnOther504", ','}, {"btnOther505", '.'}, {"btnOther506", '/'},
};
// Pins the table at 32 keys, so a key added or dropped by mistake stops the build.
static_assert(std::size(kSymbolKeys) == 32);

// The character a key adds, or 0 for a key that adds none.
char KeyCharacter(const std::string& name, bool shift)
{
    // The table goes first because its names end in digits: "btnOther102" must give '!', while the
    // digit rule below would turn it into '2'.
    for (const SymbolKey& key : kSymbolKeys)
        if (name == key.name)
            return key.character;
    // The name must not be empty, since back() on an empty string is undefined; OnKeyboardEvent
    // turns empty names away before it calls.
    const char last = name.back();
    if (last >= '0' && last <= '9')
        return last;
    // Letter keys end in a capital, so a name ending in 'A' gives 'a', or 'A' with shift. A name
    // ending in a small letter falls through to 0 and types nothing.
    if (last >= 'A' && last <= 'Z')
        return shift ? last : static_cast<char>(last - 'A' + 'a');
    return 0;
}

// The row of a list's selection as an index into both lists' servers or
// regions: even in the first list, odd in the second.
int InterleavedIndex(int row, bool second) { return 2 * row + (second ? 1 : 0); }

// Gives -1 when nothing is selected; the index is read only when the selection holds an item.
int SelectedRow(CList* list)
{
    CListSelect* select = list->GetItems()->GetSelect();
    return select->GetItem() ? select->GetIndex() : -1;
}

// Tests bit 0 alone, so other bits set in key do not matter.
bool IsLeftClick(uint32_t key) { return (key & 0x01) != 0; }

} // namespace

void CLoginScene::OnAreaForm(CCompent* sender, int, int, int, uint32_t)
{
    if (!_Current() || !sender)
        return;
    // Declining to choose a region ends the program, as there is no earlier form to go back to.
    if (sender->GetName() == "btnNo") {
        frmArea->SetIsShow(false);
        if (g_pGameApp)
            g_pGameApp->SetIsRun(false);
    }
}

void CLoginScene::OnRegionListClick(CGuiData* sender, int, int, uint32_t key)
{
    CLoginScene* scene = _Current();
    if (!scene || !sender)
        return;
    const bool second = sender == lstRegion1;
    const int row = SelectedRow(second ? lstRegion1 : lstRegion0);
    // The region is stored before the button test, so a click with another button still changes it
    // but leaves the region form open. Row 3 of the second list gives 2 * 3 + 1 = 7.
    scene->m_nRegionIndex = InterleavedIndex(row, second);
    if (!IsLeftClick(key))
        return;
    frmArea->SetIsShow(false);
    scene->FillServerList(scene->m_nRegionIndex);
    frmServer->Show();
}

void CLoginScene::OnServerForm(CCompent* sender, int, int, int, uint32_t)
{
    CLoginScene* scene = _Current();
    if (!scene || !sender)
        return;
    if (sender->GetName() == "btnYes") {
        frmServer->SetIsShow(false);
        const int first = SelectedRow(lvServer0->GetList());
        const int second = SelectedRow(lvServer1->GetList());
        // A selection in the first list wins over one in the second, and -1 means that neither has
        // one. With nothing selected in the first list and row 2 in the second, the index is 5.
        scene->m_nServerIndex = first >= 0 ? InterleavedIndex(first, false)
                                : second >= 0 ? InterleavedIndex(second, true)
                                              : -1;
        if (frmAccount)
            scene->ShowAccountForm();
    } else if (sender->GetName() == "btnNo") {
        // Going back rebuilds the region lists before their form is shown again.
        frmServer->SetIsShow(false);
        scene->RefreshRegionList();
        frmArea->Show();
    }
}

void CLoginScene::OnServerListClick(CGuiData* sender, int, int, uint32_t key)
{
    CLoginScene* scene = _Current();
    if (!scene || !sender)
        return;
    const bool second = sender == lvServer1->GetList();
    const int row = SelectedRow(second ? lvServer1->GetList() : lvServer0->GetList());
    scene->m_nServerIndex = InterleavedIndex(row, second);
    // A web login needs no account form, so it starts here and returns. The test stands before the
    // left-button test, so a click with any button starts it; m_nServerIndex must already be set
    // by then.
    if (WebLoginInfo.kind != 0) {
        (void)scene->StartLogin();
        return;
    }
    if (!IsLeftClick(key))
        return;
    frmServer->Close();
    scene->ShowAccountForm();
}

void CLoginScene::OnAccountForm(CCompent* sender, int, int, int, uint32_t)
{
    CLoginScene* scene = _Current();
    if (!scene || !sender)
        return;
    const std::string& name = sender->GetName();
    if (name == "btnYes") {
        // The soft keyboard is put away before the login starts, whether or not StartLogin
        // succeeds.
        if (frmKeyboard->GetIsShow())
            ShowKeyboard(false);
        (void)scene->StartLogin();
    } else if (name == "btnNo") {
        if (frmKeyboard->GetIsShow())
            ShowKeyboard(false);
        // A live connection is dropped before the server list returns, so the next choice of
        // server does not start with the old link still up.
        if (g_pNetIF && g_pNetIF->IsConnected())
            CS_Disconnect(kDisconnectReason);
        frmAccount->SetIsShow(false);
        // The list is filled again from the stored region, so the player returns to the servers of
        // the region chosen earlier.
        scene->FillServerList(scene->m_nRegionIndex);
        frmServer->Show();
    } else if (name == "btnKeyboard") {
        ShowKeyboard(!frmKeyboard->GetIsShow());
    }
}

void CLoginScene::OnLoginEditEnter(CGuiData*)
{
    if (CLoginScene* scene = _Current())
        (void)scene->StartLogin();
}

void CLoginScene::OnLoginEditActive(CCompent* sender)
{
    if (!_Current())
        return;
    // Remembers the edit that became active as the one the soft keyboard types into. A sender that
    // is no CEdit leaves the earlier target in place.
    if (auto* edit = dynamic_cast<CEdit*>(sender))
        keyboardTarget = edit;
}

bool CLoginScene::OnKeyboardKeyChar(CForm*, char& ch)
{
    // The tests run from left to right, so the account form gets the character only when it is a
    // Tab, this scene is current and the form is showing. The result is then the account form's
    // own; in all other cases it is false.
    return ch == '\t' && _Current() && frmAccount && frmAccount->GetIsShow() && frmAccount->OnChar(ch);
}

void CLoginScene::OnKeyboardEvent(CCompent* sender, int, int, int, uint32_t)
{
    if (!_Current() || !keyboardTarget || !sender || sender->GetName().empty())
        return;
    const std::string& name = sender->GetName();
    // Works on a copy of the whole caption and writes it back at the end, so keys add and delete
    // at the end of the text, not at a cursor. With "abc" in the field, btnDel leaves "ab".
    std::string text = keyboardTarget->GetCaption();
    if (name == "btnClose" || name == "btnYes") {
        if (frmKeyboard->GetIsShow())
            ShowKeyboard(false);
        return;
    }
    // The shift box types nothing itself; its checked state is read when the next key is pressed.
    if (name == "chkShift")
        return;
    if (name == "btnDel") {
        if (text.empty())
            return;
        text.pop_back();
    } else {
        // Without a shift box, letters come out small. A key that yields 0 leaves the caption
        // untouched.
        const char character = KeyCharacter(name, chkShift && chkShift->GetIsChecked());
        if (!character)
            return;
        text.push_back(character);
    }
    keyboardTarget->SetCaption(text.c_str());
}

void CLoginScene::ShowLoginError(int code, const char* handlerName)
{
    // The connecting display is taken down first, so it does not stay up behind the box that
    // follows.
    if (g_pGameApp)
        g_pGameApp->ShowConnecting(false);
    const char* info = GetServerErrorInfo(code);
    LG("error", "%s Error, Code:%d, Info: %s\n", handlerName ? handlerName : "", code, info);
    // This code gets a yes/no question in place of the plain message, unless the login details
    // were given directly; then it is shown like any other error.
    if (code == kCodeClientTooOld && !DirectLoginInfo.given) {
        CBoxMgr::ShowSelectBox(OnUpdateBoxAnswer, Text(kTextUpdateAsk), true);
        return;
    }
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    CGameApp::MsgBox("%s", info);
}

void CLoginScene::OnUpdateBoxAnswer(CCompent*, int answer, int, int, uint32_t)
{
    // Both answers end the program; they differ only in what is set or opened besides.
    if (g_pGameApp)
        g_pGameApp->SetIsRun(false);
    if (answer == kAnswerYes) {
        g_RunLauncherOnExit = 1;
        return;
    }
    // With an empty address nothing is started and nothing is logged, since the start is tried
    // only after the first test passes. The log line is for a start that failed.
    if (g_Config.m_szHTTP[0] && !platform::StartProgram(GameConfig::kBrowserProgram, {g_Config.m_szHTTP}))
        LG("error", "the update page could not be opened; no program is set for \"%s\"\n", GameConfig::kBrowserProgram);
}
