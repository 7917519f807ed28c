/*
 * Binds the two lists of the team PK window, fills them from a challenge record and sends the
 * player's answer. Init builds the rows and cells once; after that SetPKResult and ClearList only
 * change cell texts, so the row and column counts stay as Init made them. A list that is not bound
 * is passed over without a log. The answer handler is static and works from the sender's form, not
 * from the stored pointers.
 */
#include "ui/CPkDialog.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"

#include <algorithm>
#include <string>
#include <strings.h>

namespace GUI {

namespace {

constexpr const char* kFormName = "frmTeamPK";
// The answer handler's own spelling; the form is matched without case.
constexpr const char* kAnswerFormName = "frmTeamPk";
constexpr int kTextNoForm = 744;
constexpr int kTextNoControl = 616;
constexpr uint32_t kCellColor = 0xff000000;

std::string Number(int value) { return std::to_string(value); }

} // namespace

bool CPkDialog::Init()
{
    m_pForm = CFormMgr::I().Find(kFormName);
    if (!m_pForm) {
        LG("gui", "%s", Text(kTextNoForm));
        return false;
    }
    m_pForm->evtEntrustMouseEvent = _evtAnswer;
    for (int team = 0; team < kTeams; ++team) {
        const std::string name = "lstTeam" + std::to_string(team);
        auto* list = dynamic_cast<CListView*>(m_pForm->Find(name.c_str()));
        if (!list)
            return Error(Text(kTextNoControl), m_pForm->GetName().c_str(), name.c_str());
        // Rows the list already holds go first, so that rows 0 to 4 are the ones made here and a
        // second Init does not add five more.
        list->GetList()->GetItems()->Clear();
        for (int row = 0; row < kRows; ++row) {
            CItemRow* cells = list->NewItem();
            for (int column = 0; column < kColumns; ++column)
                cells->SetIndex(column, new CItem("", kCellColor));
        }
        m_Lists[static_cast<size_t>(team)] = list;
    }
    return true;
}

void CPkDialog::End()
{
    m_pForm = nullptr;
    m_Lists.fill(nullptr);
}

CListView* CPkDialog::GetList(int team) const
{
    return team >= 0 && team < kTeams ? m_Lists[static_cast<size_t>(team)] : nullptr;
}

void CPkDialog::ClearList()
{
    for (CListView* list : m_Lists) {
        if (!list)
            continue;
        CListItems* rows = list->GetList()->GetItems();
        for (int row = 0; row < rows->GetCount(); ++row)
            for (int column = 0; column < kColumns; ++column)
                if (CItemObj* cell = rows->GetItem(row)->GetIndex(column))
                    cell->SetString("");
    }
}

// Counts above five rows per team, or ten entries in all, are cut there.
void CPkDialog::SetPKResult(const stTeamPKInfo& info)
{
    ClearList();
    const int teamA = std::min<int>(info.byCountA, kRows);
    // The room left for team 1 is counted from the uncut first count, since its entries start
    // there. With counts 7 and 5, team 0 fills five rows and team 1 gets min(5, 5, 10 - 7) = 3,
    // read from entries 7 to 9; a first count of 12 gives -2 and no row.
    const int teamB = std::min<int>({int{info.byCountB}, kRows, stTeamPKInfo::kMaxEntries - info.byCountA});
    for (int row = 0; row < teamA; ++row)
        _FillRow(0, row, info.Entries[static_cast<size_t>(row)]);
    for (int row = 0; row < teamB; ++row)
        _FillRow(1, row, info.Entries[static_cast<size_t>(info.byCountA + row)]);
}

void CPkDialog::_FillRow(int team, int row, const stTeamPKInfo::Entry& entry)
{
    CListView* list = GetList(team);
    CItemRow* cells = list ? list->GetList()->GetItems()->GetItem(row) : nullptr;
    if (!cells)
        return;
    // Number widens the byte to int, so 7 becomes the text 7 and not a character.
    const std::string texts[kColumns] = {entry.strName, entry.strText, Number(entry.byValue), Number(entry.sValue1),
                                         Number(entry.sValue2)};
    for (int column = 0; column < kColumns; ++column)
        if (CItemObj* cell = cells->GetIndex(column))
            cell->SetString(texts[column].c_str());
}

// Shown in front, so a challenge is never hidden behind an open window
// such as the big map.
void CPkDialog::ShowForm(bool show)
{
    if (!m_pForm)
        return;
    if (show)
        m_pForm->Show();
    else
        m_pForm->SetIsShow(false);
}

void CPkDialog::_evtAnswer(CCompent* pSender, int, int, int, uint32_t)
{
    CForm* form = pSender ? pSender->GetForm() : nullptr;
    // Any text button of this form counts as an answer: btnYes accepts, another one declines.
    if (!form || !dynamic_cast<CTextButton*>(pSender) || strcasecmp(form->GetName().c_str(), kAnswerFormName) != 0)
        return;
    CS_TeamPkAnswer(pSender->GetName() == "btnYes");
    form->Close();
}

} // namespace GUI
