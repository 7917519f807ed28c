/*
 * Builds a small set of named forms, controls and menus in the GUI's shared managers, then starts
 * the HUD on them. A test creates one object, checks IsStarted, lets the world run and reads the
 * controls back by form and control name. The object itself keeps only the start's result, so two
 * alive at once would share the same managers, and the first one destroyed would clear the forms
 * of both.
 */
#pragma once
// The HUD's forms built in code for tests that run the world without the
// GUI's scripts, and the HUD started on them, so that what the world pushes
// into the bars, labels and forms can be read back from the controls. The
// forms are the GUI's: the destructor ends the HUD and clears every GUI
// object. The message table must be loaded first (the menus' captions).
#include "base/StringSet.h"
#include "gui/controls/C3DCompent.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTitle.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiData.h"
#include "gui/core/CMenu.h"
#include "ui/CStartMgr.h"

#include <string>

namespace testsupport {

class HudForms {
public:
    HudForms()
    {
        GUI::CForm* detail = Form("frmDetail");
        for (const char* name : {"proMainHP1", "proMainSP", "proMainEXP"})
            Add(new GUI::CProgressBar(*detail), name);
        Add(new GUI::CLabel(*detail), "labMainID");
        Add(new GUI::CLabelEx(*detail), "labMainHP");
        Add(new GUI::CLabelEx(*detail), "labMainSP");
        Add(new GUI::CLabel(*detail), "labMainLv");
        Add(new GUI::CImage(*detail), "imgLeader");
        Add(new GUI::C3DCompent(*detail), "d3dSelfDown");
        Add(new GUI::C3DCompent(*detail), "d3dSelf");
        // The numbers are message table ids, one menu item for each, in the order given.
        Menu("selfMouseRight", {483});
        GUI::CForm* bar = Form("frmMain800");
        Add(new GUI::CTitle(*bar), "tlCity");
        Add(new GUI::CTitle(*bar), "tlField");
        Menu("mainMouseRight", {764, 482, 484, 483, 481, 766, 768, 769, 770});
        GUI::CForm* fun = Form("frmMainFun");
        for (const char* name : {"btnQQ", "btnLevelUpHelp", "btnInfoCenter"})
            Add(new GUI::CTextButton(*fun), name);
        Add(new GUI::CLabel(*Form("frmRelive")), "labReCity");
        GUI::CForm* ship = Form("frmShipsail");
        for (const char* name : {"labCanonShow1", "labSailorShow1", "labLvship", "labExpship"})
            Add(new GUI::CLabel(*ship), name);
        Add(new GUI::CProgressBar(*ship), "proSailor");
        Add(new GUI::CProgressBar(*ship), "proCanon");
        Add(new GUI::CTextButton(*ship), "btnShip");
        Add(new GUI::CLabel(*Form("frmFollow")), "labFollow");
        GUI::CForm* pet = Form("frmMainPet");
        Add(new GUI::CLabel(*pet), "labPetLv");
        Add(new GUI::CImage(*pet), "imgPetHead");
        Add(new GUI::CProgressBar(*pet), "proPetHP");
        Add(new GUI::CProgressBar(*pet), "proPetSP");
        GUI::CForm* help = Form("frmHelpSystem");
        Add(new GUI::CList(*help), "lstHelpList");
        // The bounds come from CStartMgr, so the pictures built here follow its constants. Page 2
        // with picture 3 gives the name imgHelpShow2_3; both counts begin at 1.
        for (int page = 1; page <= GUI::CStartMgr::kHelpPages; ++page)
            for (int k = 1; k <= GUI::CStartMgr::kHelpPictures; ++k)
                Add(new GUI::CImage(*help), ("imgHelpShow" + std::to_string(page) + "_" + std::to_string(k)).c_str());
        // Init comes last, when every form, control and menu above exists.
        m_bStarted = g_stStartMgr.Init();
    }
    ~HudForms()
    {
        // The HUD ends while its controls still exist; clearing the forms first would leave it to
        // shut down over destroyed controls.
        g_stStartMgr.End();
        GUI::CFormMgr::I().Clear();
        GUI::CGuiData::ClearAllGui();
    }
    // A copy's destructor would end the HUD and clear the GUI a second time, under the object
    // still in use.
    HudForms(const HudForms&) = delete;
    HudForms& operator=(const HudForms&) = delete;

    bool IsStarted() const { return m_bStarted; }

    template <class T>
    static T* Control(const char* form, const char* name)
    {
        // Null comes back for an unknown form, an unknown control or a control of another type, so
        // a test should check the pointer before reading through it.
        GUI::CForm* owner = GUI::CFormMgr::I().Find(form);
        return owner ? dynamic_cast<T*>(owner->Find(name)) : nullptr;
    }
    // Looks in frmDetail alone; the pet's bars, such as proPetHP, need Control with frmMainPet.
    static GUI::CProgressBar* Bar(const char* name) { return Control<GUI::CProgressBar>("frmDetail", name); }
    static GUI::CLabel* Label(const char* form, const char* name) { return Control<GUI::CLabel>(form, name); }

private:
    // The pointer returned is for attaching controls and must not be deleted by the caller, since
    // the destructor's clearing disposes of the forms.
    static GUI::CForm* Form(const char* name)
    {
        auto* form = new GUI::CForm(name);
        form->SetSize(200, 100);
        return form;
    }
    // The control already knows its form from its constructor; AddToForm then enters it there,
    // where Control can find it by the name set here.
    static void Add(GUI::CCompent* control, const char* name)
    {
        control->SetName(name);
        control->SetSize(40, 20);
        control->AddToForm();
    }
    static void Menu(const char* name, std::initializer_list<int> texts)
    {
        auto* menu = new GUI::CMenu();
        menu->SetName(name);
        for (int text : texts)
            menu->AddItem(Text(text));
    }

    bool m_bStarted = false;
};

} // namespace testsupport
