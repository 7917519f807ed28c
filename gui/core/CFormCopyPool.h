#pragma once
// Copy pools of forms: windows that appear many times at once (chat windows,
// invitations, message boxes) are clones of a template form, kept for reuse.
//
// CFormCopyPool hands out copies: the first "used count" copies are in use,
// the rest wait; a released copy is dismissed and moved behind the used
// ones. CFormCopyList is a list whose first form is the template; a hidden
// form of it is reused, else the template is cloned. Both only warn past 30
// forms (texts 490 and 491 on "error"). Clones join form template 1.
#include <vector>

namespace GUI {

class CForm;

class CFormCopyPool {
public:
    void SetTemplete(CForm* pForm) { m_pTemplete = pForm; }
    CForm* GetTemplete() const { return m_pTemplete; }
    // A free copy, or a new clone; null when there is no template.
    CForm* GetForm();
    // False when the form is not a used copy.
    bool ReleaseForm(CForm* pForm);
    int GetUsedCount() const { return m_nUsed; }
    const std::vector<CForm*>& GetCopies() const { return m_Copies; }

private:
    CForm* m_pTemplete = nullptr;
    std::vector<CForm*> m_Copies;
    int m_nUsed = 0;
};

class CFormCopyList {
public:
    // The template is the list's first form.
    void Add(CForm* pForm) { m_Forms.push_back(pForm); }
    // The first hidden form, template included, else a new clone.
    CForm* GetHideForm();
    void HideAll();
    const std::vector<CForm*>& GetForms() const { return m_Forms; }

private:
    std::vector<CForm*> m_Forms;
};

// Clones the template into form template 1, named with the process-wide
// running number, initialised; null when the clone is not a form.
CForm* CloneFormCopy(CForm* pTemplete);

} // namespace GUI
