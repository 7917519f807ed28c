/*
 * Shows the guilds a player can apply to and sends the application. Refresh rebuilds the rows from
 * the shared guild entries and shows the form, and each row carries a pointer to its entry. A
 * column button sorts those entries and calls Refresh again; selecting a row enables the apply
 * button, which sends the ID of the selected row's entry. AskReplace asks a separate yes or no
 * question, and its answer goes straight to the server. Init has to succeed before the list can be
 * shown.
 */
#include "ui/social/CUIGuildList.h"

#include "base/MessageFormat.h"
#include "base/TextHelpers.h"
#include "base/StringSet.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GuildRequests.h"
#include "ui/CBoxMgr.h"
#include "ui/social/CGuildChallengeMgr.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/GuildData.h"

#include <string>

namespace GUI {
namespace {

constexpr const char* kScript = "npc.tlu";
constexpr const char* kFormName = "frmConAsk";
constexpr const char* kReplaceQuestion = "Does it have inhere guild\napplication:\n    ";
// The order counts: _ShowHeaders shows the first three in list mode 0 and the last three in other
// modes.
constexpr const char* kImageNames[6] = {"imgName1", "imgBakAskH", "imgBakAskH1", "imgName2", "imgBakAsk", "imgBakAsk1"};
constexpr int kTextNoForm = 577;
constexpr int kTextNoControl = 578;
constexpr uint32_t kRowColor = 0xff000000;
constexpr int kSortName = 0;
constexpr int kSortNum = 1;
constexpr int kSortExp = 2;

void OnReplaceAnswer(CCompent* /*sender*/, int result, int, int, uint32_t)
{
    // Every answer other than yes is sent as 0, so the server hears of a refusal too.
    CS_GuildApplyReplace(result == kAnswerYes ? 1 : 0);
}

// A missing form or control goes to the program's notice hook, which shows
// and logs nothing; Init then fails.
bool Missing(const char* form, const char* control = nullptr)
{
    EmptyTextHook(control ? FormatMessageText(Text(kTextNoControl), kScript, form, control)
                          : FormatMessageText(Text(kTextNoForm), kScript, form));
    return false;
}

template <typename Control>
bool Bind(CForm* form, const char* name, Control*& control)
{
    // A control that is missing and one of another type both give null here, and both count as
    // missing.
    control = dynamic_cast<Control*>(form->Find(name));
    return control || Missing(kFormName, name);
}

stGuildEntry* SelectedEntry()
{
    CListView* view = g_stUIGuildList.GetListView();
    CItemRow* row = view ? view->GetList()->GetSelectItem() : nullptr;
    // This is the pointer Refresh stored in the row, so the rows must be rebuilt whenever the
    // entries change or move.
    return row ? static_cast<stGuildEntry*>(row->GetPointer()) : nullptr;
}

} // namespace

bool CUIGuildList::Init()
{
    End();
    m_pForm = CFormMgr::I().Find(kFormName);
    if (!m_pForm)
        return Missing(kFormName);
    if (!Bind(m_pForm, "lstAsk", m_pList) || !Bind(m_pForm, "btnName", m_pSortName) ||
        !Bind(m_pForm, "btnNum", m_pSortNum) || !Bind(m_pForm, "btnExp", m_pSortExp) ||
        !Bind(m_pForm, "btnApply", m_pApply))
        return false;
    m_pForm->evtHide = _OnHide;
    m_pList->GetList()->evtSelectChange = _OnSelect;
    m_pSortName->evtMouseClick = _OnSortName;
    m_pSortNum->evtMouseClick = _OnSortNum;
    m_pSortExp->evtMouseClick = _OnSortExp;
    m_pApply->evtMouseClick = _OnApply;
    // Nothing is selected yet; _OnSelect enables the button once a row is.
    m_pApply->SetIsEnabled(false);
    for (int i = 0; i < 6; ++i)
        if (!Bind(m_pForm, kImageNames[i], m_pImages[i]))
            return false;
    return Bind(m_pForm, "labTitleJ", m_pTitleJ) && Bind(m_pForm, "labTitleD", m_pTitleD);
}

void CUIGuildList::End()
{
    m_pForm = nullptr;
    m_pList = nullptr;
    m_pSortName = m_pSortNum = m_pSortExp = m_pApply = nullptr;
    std::fill(std::begin(m_pImages), std::end(m_pImages), nullptr);
    m_pTitleJ = m_pTitleD = nullptr;
}

void CUIGuildList::Refresh()
{
    if (!m_pForm)
        return;
    // Clearing the rows drops the selection, so applying is blocked until a row is chosen again.
    // This also happens after each sort.
    m_pApply->SetIsEnabled(false);
    CListItems* rows = m_pList->GetList()->GetItems();
    rows->Clear();
    for (int i = 0; i < GetGuildEntryCount(); ++i) {
        stGuildEntry* entry = GetGuildEntry(i);
        CItemRow* row = rows->NewItem();
        // The column numbers must match the headers: name, second text, number, grouped experience
        // and third text.
        row->SetIndex(0, new CItem(entry->GetName().c_str(), kRowColor));
        row->SetIndex(1, new CItem(entry->GetText2().c_str(), kRowColor));
        row->SetIndex(2, new CItem(std::to_string(entry->GetNum()).c_str(), kRowColor));
        row->SetIndex(3, new CItem(GroupedAmount(entry->GetExp()).c_str(), kRowColor));
        row->SetIndex(4, new CItem(entry->GetText3().c_str(), kRowColor));
        row->SetPointer(entry);
    }
    _ShowHeaders();
    m_pForm->Refresh();
    m_pForm->Show();
}

// The challenge board opens with the list at the keeper's guild row; left
// behind on its own it would stand over the world with nothing to say why.
void CUIGuildList::_OnHide(CForm*) { g_stGuildChallengeMgr.Show(false); }

void CUIGuildList::_ShowHeaders()
{
    const bool byId = GetGuildListMode() == 0;
    // In mode 0 byId is true and images 0 to 2 show. In another mode image 4 gives false == false,
    // which is true, so images 3 to 5 show instead.
    for (int i = 0; i < 6; ++i)
        m_pImages[i]->SetIsShow(byId == (i < 3));
    m_pTitleJ->SetIsShow(byId);
    m_pTitleD->SetIsShow(!byId);
}

void CUIGuildList::AskReplace(const char* text)
{
    // A null text leaves the question without a name, as adding a null pointer to a std::string is
    // not allowed.
    const std::string question = std::string(kReplaceQuestion) + (text ? text : "");
    CBoxMgr::ShowSelectBox(OnReplaceAnswer, question.c_str(), true);
}

void CUIGuildList::_OnSelect(CGuiData*)
{
    if (g_stUIGuildList.m_pApply && g_stUIGuildList.m_pList->GetList()->GetSelectItem())
        g_stUIGuildList.m_pApply->SetIsEnabled(true);
}

void CUIGuildList::_OnSortName(CGuiData*, int, int, uint32_t)
{
    // The flip's result is handed to the sort, so repeated clicks can change the order. Refresh
    // must follow, because the rows still show the old one; the other two columns work alike.
    SortGuildList(FlipGuildListSort(kSortName));
    g_stUIGuildList.Refresh();
}

void CUIGuildList::_OnSortNum(CGuiData*, int, int, uint32_t)
{
    SortGuildListByNum(FlipGuildListSort(kSortNum));
    g_stUIGuildList.Refresh();
}

void CUIGuildList::_OnSortExp(CGuiData*, int, int, uint32_t)
{
    SortGuildListByExp(FlipGuildListSort(kSortExp));
    g_stUIGuildList.Refresh();
}

void CUIGuildList::_OnApply(CGuiData*, int, int, uint32_t)
{
    // With no row selected there is no entry, and nothing is sent.
    if (const stGuildEntry* entry = SelectedEntry())
        CS_GuildApply(entry->GetID());
}

} // namespace GUI
