/*
 * Clones template forms on demand and hands the clones out again once they are free. The pool
 * keeps its used copies at the front of its vector and counts them, while the list goes by each
 * form's show flag. Both fall back on CloneFormCopy when nothing is free.
 */
#include "gui/core/CFormCopyPool.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"

#include <algorithm>

namespace GUI {
namespace {

enum CopyText { kTextPoolFull = 490, kTextListFull = 491 };
constexpr int kCopyTemplete = 1;
constexpr size_t kWarnCount = 30;

int g_nCopyNumber = 0;

void WarnFull(int textId, const std::string& name, size_t count)
{
    LG("error", "%s\n", FormatMessageText(g_StringSet.GetString(textId), name.c_str(), static_cast<int>(count)).c_str());
}

} // namespace

CForm* CloneFormCopy(CForm* pTemplete)
{
    if (!pTemplete)
        return nullptr;
    CGuiData* clone = pTemplete->Clone();
    auto* form = dynamic_cast<CForm*>(clone);
    if (!form)
        return nullptr;
    CFormMgr::I().AddFormToTemplete(form, kCopyTemplete);
    form->Init();
    // The clone's name already ends in " Copy", so a template "Talk" gives "Talk Copy0"; the
    // number is shared by all templates.
    const std::string name = form->GetName() + std::to_string(g_nCopyNumber++);
    form->SetName(name.c_str());
    return form;
}

CForm* CFormCopyPool::GetForm()
{
    // m_nUsed is also the index of the first waiting copy.
    if (m_nUsed < static_cast<int>(m_Copies.size()))
        return m_Copies[static_cast<size_t>(m_nUsed++)];
    CForm* form = CloneFormCopy(m_pTemplete);
    if (!form)
        return nullptr;
    m_Copies.push_back(form);
    ++m_nUsed;
    if (static_cast<size_t>(m_nUsed) > kWarnCount)
        WarnFull(kTextPoolFull, form->GetName(), static_cast<size_t>(m_nUsed));
    return form;
}

bool CFormCopyPool::ReleaseForm(CForm* pForm)
{
    const auto used = m_Copies.begin() + m_nUsed;
    const auto it = std::find(m_Copies.begin(), used, pForm);
    if (it == used)
        return false;
    pForm->Dismiss();
    --m_nUsed;
    // With A B C D and three used, releasing A swaps it with C: C B A D, two used.
    std::iter_swap(it, m_Copies.begin() + m_nUsed);
    return true;
}

CForm* CFormCopyList::GetHideForm()
{
    // The form is returned still hidden, so a second call before it is shown returns the same one.
    for (CForm* form : m_Forms)
        if (!form->GetIsShow())
            return form;
    CForm* form = CloneFormCopy(m_Forms.empty() ? nullptr : m_Forms.front());
    if (!form)
        return nullptr;
    m_Forms.push_back(form);
    if (m_Forms.size() > kWarnCount)
        WarnFull(kTextListFull, form->GetName(), m_Forms.size());
    return form;
}

void CFormCopyList::HideAll()
{
    for (CForm* form : m_Forms)
        form->Dismiss();
}

} // namespace GUI
