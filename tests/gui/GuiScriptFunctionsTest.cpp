// The UI_ script functions: ids, class tests and results, the control type
// table, the argument orders the scripts rely on, templates, and a form a
// script builds and the frame draws.
#include "GuiFixture.h"

#include "gui/controls/C3DCompent.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCheckGroup.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CFastCommand.h"
#include "gui/controls/CFixList.h"
#include "gui/controls/CFlashImage.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CRichEdit.h"
#include "gui/controls/CRichMemo.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CSkillList.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTitle.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "scene/GuiScriptFunctions.h"
#include "tulua/TuLua.h"

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Raised by the evtShow handler that one test installs, and zeroed in SetUp so that a count cannot
// carry over into the next test.
int g_shows = 0;

// Gives each test two empty forms built through the script function itself, so the tests hold
// plain ids as a script would and reach the objects through CGuiData::GetGui.
class GuiScriptFunctionsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_shows = 0;
        // The four numbers after the type are width, height, left and top, so this form is 300 by
        // 200 at (40, 50). The ids are not checked here; a failed creation shows up in the tests
        // that use them.
        m_form = UI_CreateForm("frmScript", 0, 300, 200, 40, 50, 1, 0);
        m_other = UI_CreateForm("frmOther", 0, 100, 100, 0, 0, 1, 0);
    }
    int m_form = 0;
    int m_other = 0;
};

// Covers both ways an id can be refused: no object stands behind it, which also leaves a line in
// the gui log, or the object is of a class the function does not take. Either way the caller sees
// -1.
TEST_F(GuiScriptFunctionsTest, BadIdsAndWrongClassesGiveMinusOneAndTheirLine)
{
    const int label = UI_CreateCompent(m_form, 0, "labName", 80, 16, 10, 10);
    ASSERT_GT(label, 0);
    // Zero has a line of its own, while an id outside the range on either side, -5 as well as
    // 99999, gets the BIG line with the number in brackets.
    const struct {
        const char* name;
        int id;
        const char* line;
    } kIds[] = {{"zero", 0, "NULL GUI\n"}, {"too large", 99999, "BIG[99999] GUI\n"}, {"negative", -5, "BIG[-5] GUI\n"}};
    for (const auto& c : kIds) {
        SCOPED_TRACE(c.name);
        // The log keeps growing through the loop, so the search below starts where it ended before
        // these calls; a line left by earlier work cannot satisfy it. The two calls share one
        // search, so a line from either is enough.
        const size_t before = ReadLog("gui").size();
        EXPECT_EQ(UI_SetSize(c.id, 10, 10), -1);
        EXPECT_EQ(UI_LoadImage(c.id, "texture/ui/frame.tga", 0, 4, 4, 0, 0), -1);
        EXPECT_NE(ReadLog("gui").find(c.line, before), std::string::npos);
    }
    // The static_cast does no check and relies on m_form being the id of a form, as SetUp made it.
    auto* form = static_cast<CForm*>(CGuiData::GetGui(m_form));
    // Switches the flag off first, so that the later check for false also proves that the refused
    // call with the label's id, which asked for 1, did not reach this form.
    EXPECT_EQ(UI_FormSetIsEscClose(m_form, 0), 1);
    EXPECT_EQ(UI_FormSetIsEscClose(label, 1), -1) << "a label is no form";
    EXPECT_EQ(UI_SetAlign(m_form, 2), -1) << "a form is no control";
    EXPECT_EQ(UI_SetIsKeyFocus(m_form, 1), -1);
    // The parent must be a form: a label can neither have a control created in it nor take one
    // that exists already, not even itself.
    EXPECT_EQ(UI_CreateCompent(label, 0, "labInside", 1, 1, 0, 0), -1);
    EXPECT_EQ(UI_AddCompent(label, label), -1);
    EXPECT_FALSE(form->GetIsEscClose());
    EXPECT_EQ(UI_FormSetIsEscClose(m_form, 7), 1) << "any non-zero value is on";
    EXPECT_TRUE(form->GetIsEscClose());
}

// The position in kTypes is the type number a script passes: 0 gives a CLabel, 5 a CImage, 15 a
// CTreeView and 30 a CRichEdit. Inserting or reordering an entry shifts the numbers after it, and
// scripts hold these numbers as literals.
TEST_F(GuiScriptFunctionsTest, CreateCompentBuildsEachClassOfItsTypeTable)
{
    // typeid(void) marks a number with no class behind it. It stands at index 26, between
    // CSkillList at 25 and CMenu at 27, and keeps the later entries at their numbers.
    const std::type_index kTypes[] = {
        typeid(CLabel),      typeid(CLabelEx),    typeid(CTextButton),  typeid(CCombo),      typeid(CEdit),
        typeid(CImage),      typeid(CList),       typeid(CProgressBar), typeid(CCheckBox),   typeid(CCheckGroup),
        typeid(CGrid),       typeid(CPage),       typeid(CFixList),     typeid(CCheckFixList), typeid(CDragTitle),
        typeid(CTreeView),   typeid(CFrameImage), typeid(C3DCompent),   typeid(CMemo),       typeid(CMemoEx),
        typeid(CGoodsGrid),  typeid(CFastCommand), typeid(COneCommand), typeid(CFlashImage), typeid(CScroll),
        typeid(CSkillList),  typeid(void),        typeid(CMenu),        typeid(CRichMemo),   typeid(CTitle),
        typeid(CRichEdit)};
    for (int type = 0; type < static_cast<int>(std::size(kTypes)); ++type) {
        SCOPED_TRACE(type);
        const int id = UI_CreateCompent(m_form, type, "ctl", 60, 20, 5, 6);
        if (kTypes[type] == typeid(void)) {
            EXPECT_EQ(id, -1);
            continue;
        }
        ASSERT_GT(id, 0);
        CGuiData* control = CGuiData::GetGui(id);
        // typeid on the dereferenced pointer gives the object's run-time class, so the match must
        // be exact; an object of a class derived from the expected one would fail.
        EXPECT_EQ(std::type_index(typeid(*control)), kTypes[type]);
        EXPECT_EQ(control->GetName(), "ctl");
        EXPECT_EQ(control->GetLeft(), 5);
        EXPECT_EQ(control->GetWidth(), 60);
    }
    // Two probe labels bracket the refused calls. Ids are handed out in sequence, so if a refused
    // type had still registered an object, the second label would come out later than next + 1.
    const int next = UI_CreateCompent(m_form, 0, "probe", 1, 1, 0, 0);
    // The hole in the table, the first number past its end, and a negative number.
    for (int type : {26, 31, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(UI_CreateCompent(m_form, type, "none", 1, 1, 0, 0), -1);
    }
    EXPECT_EQ(UI_CreateCompent(m_form, 0, "after", 1, 1, 0, 0), next + 1) << "the refused types built nothing";
}

// Pins down conventions that cannot be guessed from the function names, such as which argument of
// a copy is the source. Existing scripts depend on them, so a tidier order would break those
// scripts without any compile error.
TEST_F(GuiScriptFunctionsTest, ArgumentOrdersAndFlagsAreTheScriptsOwn)
{
    const int a = UI_CreateCompent(m_form, 5, "imgA", 32, 32, 0, 0);
    const int b = UI_CreateCompent(m_form, 5, "imgB", 32, 32, 40, 0);
    ASSERT_EQ(UI_LoadImage(a, "texture/ui/frame.tga", 0, 4, 4, 0, 0), 1);
    // Source first, target second. UI_CopyCompent below runs the other way round: target first,
    // source second.
    EXPECT_EQ(UI_CopyImage(a, b), 1);
    EXPECT_FALSE(CGuiData::GetGui(b)->GetImage()->IsNull()) << "the second takes the first's picture";

    const int labA = UI_CreateCompent(m_form, 0, "labA", 10, 10, 0, 0);
    const int labB = UI_CreateCompent(m_form, 0, "labB", 10, 10, 0, 0);
    UI_SetCaption(labB, "source");
    // The cast is needed because a colour with full alpha exceeds the largest signed int; the bits
    // stay the same.
    UI_SetTextColor(labB, static_cast<int>(0xFF00FF00));
    EXPECT_EQ(UI_CopyCompent(labA, labB), 1);
    EXPECT_EQ(static_cast<CLabel*>(CGuiData::GetGui(labA))->GetCaption(), std::string("source"))
        << "the first takes the second's settings";
    // A result of 1 therefore does not tell a script that anything was copied.
    EXPECT_EQ(UI_CopyCompent(labA, m_form), 1) << "a class mismatch still answers 1";

    const int yes = UI_CreateCompent(m_form, 2, "btnYes", 40, 20, 0, 0);
    // Same name and class as the button on m_form, so the refusal below can only come from the
    // button belonging to another form; a check by name alone would let it through.
    const int elsewhere = UI_CreateCompent(m_other, 2, "btnYes", 40, 20, 0, 0);
    EXPECT_EQ(UI_FormSetEnterButton(m_form, elsewhere), -1);
    EXPECT_EQ(UI_FormSetEnterButton(m_form, yes), 1);

    auto* form = static_cast<CForm*>(CGuiData::GetGui(m_form));
    // Installed before the form is shown, so that the count staying at 0 proves that UI_ShowForm
    // changes the shown state without raising the event.
    form->evtShow = [](CForm*) { ++g_shows; };
    EXPECT_FALSE(form->GetIsShow());
    EXPECT_EQ(UI_ShowForm(m_form, 1), 1);
    EXPECT_TRUE(form->GetIsShow());
    EXPECT_EQ(g_shows, 0) << "the flag only";
    // Only the low byte of the key is kept: 0x141 loses its 0x100 and leaves 0x41, which is 'A'.
    EXPECT_EQ(UI_FormSetHotKey(m_form, 0, 0x141), 1);
    EXPECT_EQ(form->GetHotKey(), 'A');
}

// Form templates are numbered from 0, so a maximum of 3 allows 0 to 2. The maximum has to be set
// first, since the refusals and the loop below are measured against it.
TEST_F(GuiScriptFunctionsTest, TemplatesRefuseWhatTheFormManagerRefuses)
{
    EXPECT_EQ(UI_SetFormTempleteMax(3), 1);
    // Both 5 and 7 lie beyond the last template, 2, and come back as -1 for adding as well as for
    // switching.
    EXPECT_EQ(UI_AddFormToTemplete(m_form, 5), -1);
    EXPECT_EQ(UI_SwitchTemplete(7), -1);
    EXPECT_EQ(UI_AddAllFormTemplete(m_other), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(CFormMgr::I().FindInTemplete("frmOther", i), nullptr) << "template " << i;
    // The form joins template 1 alone, so the lookup in template 0 at the end must find nothing,
    // even after the switch to template 1.
    EXPECT_EQ(UI_AddFormToTemplete(m_form, 1), 1);
    EXPECT_EQ(UI_SwitchTemplete(1), 1);
    EXPECT_EQ(CFormMgr::I().FindInTemplete("frmScript", 0), nullptr);
}

// Runs the whole path: a Lua script creates the form, the id comes back through a script function,
// and the recorded draw calls show where the picture and the text landed.
TEST_F(GuiScriptFunctionsTest, AScriptBuildsAFormThatDrawsItsPicturesAndTexts)
{
    // The script passes its colour in decimal: 4278190335 is 0xFF0000FF, the value looked for
    // among the text calls. BuiltForm hands the local form id out to the C++ side.
    testsupport::WriteFile("build.tlu", R"(
local form = UI_CreateForm("frmBuilt", 0, 200, 120, 100, 80, 1, 0)
UI_LoadFormImage(form, "texture/ui/frame.tga", 4, 4, 0, 0, "", 0, 0)
local pic = UI_CreateCompent(form, 5, "imgIcon", 16, 16, 10, 20)
UI_LoadImage(pic, "texture/ui/frame.tga", 0, 4, 4, 0, 0)
local lab = UI_CreateCompent(form, 0, "labTitle", 80, 16, 40, 20)
UI_SetCaption(lab, "Harbour")
UI_SetTextColor(lab, 4278190335)
function BuiltForm() return form end
)");
    TLU_SetErrorFile("lua_err.txt");
    ASSERT_TRUE(TLU_LoadScript("build.tlu"));
    // The result comes back as a pointer to an int in a record that the caller must release with
    // TLU_DllFree, so the id is read out before the record is freed.
    void* record = TLU_CallScriptFunction("BuiltForm", "int", "");
    ASSERT_NE(record, nullptr);
    // The cast gives null when the id belongs to something other than a form, which the assertion
    // after the release catches.
    auto* form = dynamic_cast<CForm*>(CGuiData::GetGui(*static_cast<int*>(record)));
    TLU_DllFree(record);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetName(), "frmBuilt");
    // As the form manager does once the scripts have run.
    CGuiData::AllAddToForm();
    form->Init();
    form->Refresh();
    Frame([&] { form->Render(); });
    // Controls are placed relative to their form: left 100 + 10 gives 110, top 80 + 20 gives 100,
    // and the 16 pixel width ends at 126. One matching sprite is enough, as the form draws its own
    // picture too.
    bool picture = false;
    for (const auto& call : CallsOf(VLDrawKind::Sprite))
        picture |= call.x1 == 110 && call.y1 == 100 && call.x2 == 126;
    EXPECT_TRUE(picture) << "the picture where the script placed it";
    // The label's corner is at 100 + 40 = 140 and 80 + 20 = 100. The text need only start at or
    // beyond that corner, so an offset inside the label does not fail the test.
    bool text = false;
    for (const auto& call : CallsOf(VLDrawKind::Text))
        text |= call.text == "Harbour" && call.x1 >= 140 && call.y1 >= 100 && call.colour == 0xFF0000FF;
    EXPECT_TRUE(text);
}

} // namespace

namespace {

// The sample GUI scripts, loaded as the form manager loads them.
class SampleGuiScriptTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        CopySampleScripts();
    }
};

// A control the scenes look up: its form, the template the scene finds the
// form in, its name and class.
struct SampleControl {
    std::string form;
    int templete;
    std::string control;
    // A type_index can be copied and stored in a vector, which a type_info cannot.
    std::type_index type;
};

// Every form and control of the login, selection and creation scenes, the
// loading screen and the connecting form, as the scenes look them up.
std::vector<SampleControl> AccountSceneControls()
{
    // Builds the table in two parts: single names are written out as rows, and numbered families
    // are appended by the loops below, so that a gap in a family shows up as a missing control.
    const std::type_index button = typeid(CTextButton);
    const std::type_index image = typeid(CImage);
    std::vector<SampleControl> table = {
        {"frmArea", 0, "lstRegion0", typeid(CList)},
        {"frmArea", 0, "lstRegion1", typeid(CList)},
        {"frmArea", 0, "btnNo", button},
        {"frmServer", 0, "lvServer0", typeid(CListView)},
        {"frmServer", 0, "lvServer1", typeid(CListView)},
        {"frmServer", 0, "imgServerIcon0", image},
        {"frmServer", 0, "btnYes", button},
        {"frmServer", 0, "btnNo", button},
        {"frmAccount", 0, "edtID", typeid(CEdit)},
        {"frmAccount", 0, "edtPassword", typeid(CEdit)},
        {"frmAccount", 0, "chkID", typeid(CCheckBox)},
        {"frmAccount", 0, "imgLogo1", image},
        {"frmAccount", 0, "imgLogo2", image},
        {"frmAccount", 0, "btnYes", button},
        {"frmAccount", 0, "btnNo", button},
        {"frmAccount", 0, "btnKeyboard", button},
        {"frmKeyboard", 0, "chkShift", typeid(CCheckBox)},
        {"frmKeyboard", 0, "btnDel", button},
        {"frmKeyboard", 0, "btnClose", button},
        {"frmKeyboard", 0, "btnYes", button},
        {"frmSelect", 2, "btnYes", button},
        {"frmSelect", 2, "btnCreate", button},
        {"frmSelect", 2, "btnDel", button},
        {"frmSelect", 2, "btnAlter", button},
        {"frmSelect", 2, "btnNo", button},
        {"frmFound", 5, "edtName", typeid(CEdit)},
        {"frmFound", 5, "memChaDescribe", typeid(CMemo)},
        {"frmFound", 5, "labHairShow", typeid(CLabel)},
        {"frmFound", 5, "labFaceShow", typeid(CLabel)},
        {"frmFound", 5, "ui3dCreateCha", typeid(C3DCompent)},
        {"frmCity", 5, "btnNo", button},
        {"frmQuit", 5, "imgBack", image},
        {"frmQuit", 5, "btnNo", button},
        {"frmRoleInfo", 5, "btnNextStep", button},
        {"frmRoleAllInfo", 5, "memChaDescribeUp", typeid(CMemo)},
        {"frmRoleAllInfo", 5, "memChaDescribeDown", typeid(CMemo)},
        {"frmRoleAllInfo", 5, "btnPrevStep", button},
    };
    const auto add = [&](const std::string& form, int templete, const std::string& name, std::type_index type) {
        table.push_back({form, templete, name, type});
    };
    for (char key : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        add("frmKeyboard", 0, std::string("btn") + key, button);
    // The number of sign keys in each group. A key's number is group * 100 + k, so group 1 runs
    // from btnOther101 to btnOther114 and group 5 from btnOther501 to btnOther506, 32 keys in all.
    const int kSigns[] = {14, 4, 4, 4, 6};
    for (int group = 1; group <= 5; ++group)
        for (int k = 1; k <= kSigns[group - 1]; ++k)
            add("frmKeyboard", 0, "btnOther" + std::to_string(group * 100 + k), button);
    for (const char* name : {"btnLeftHair", "btnRightHair", "btnLeftFace", "btnRightFace", "btnLeft3d",
                             "btnRight3d", "btnYes", "btnNo"})
        add("frmFound", 5, name, button);
    for (int k = 1; k <= 3; ++k)
        add("frmCity", 5, "imgCity" + std::to_string(k), image);
    // Two digits, row then column, from imgCity00 to imgCity33; they do not clash with the
    // single-digit imgCity1 to imgCity3 added above.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            add("frmCity", 5, "imgCity" + std::to_string(r) + std::to_string(c), image);
    // Page numbers run on across the four forms without a gap: 1 to 7, 8 to 10, 11 to 18 and 19 to
    // 24. Together they match the 24 imgChaView pictures added after this loop, so a change to one
    // range has to keep both in step.
    const struct {
        const char* form;
        int first, last;
    } kClassForms[] = {{"frmLanchInfo", 1, 7}, {"frmCaxiusInfo", 8, 10}, {"frmFelierInfo", 11, 18},
                       {"frmAimiInfo", 19, 24}};
    for (const auto& f : kClassForms) {
        add(f.form, 5, "btnNextStep", button);
        add(f.form, 5, "btnClose", button);
        for (int page = f.first; page <= f.last; ++page)
            add(f.form, 5, "btnViewPlayer_" + std::to_string(page), button);
    }
    for (int page = 1; page <= 24; ++page)
        add("frmRoleAllInfo", 5, "imgChaView" + std::to_string(page), image);
    for (int i = 1; i <= 12; ++i)
        add("frmLoading", 4, "imgLoading" + std::to_string(i), image);
    return table;
}

// Loads the sample scripts once, checks that they ran without errors, and then looks up each form
// and control by name in the template where the scenes expect it.
TEST_F(SampleGuiScriptTest, BuildsEveryFormAndControlOfTheAccountScenesInItsTemplate)
{
    // Set before the load, so that errors raised while the scripts run go to the file that is read
    // back below.
    TLU_SetErrorFile("lua_err.txt");
    ASSERT_TRUE(TLU_LoadScript("scripts/lua/gui.tlu"));
    // As the form manager does once the scripts have run.
    CGuiData::AllAddToForm();
    EXPECT_EQ(testsupport::ReadFile("lua_err.txt"), "");
    // These are the lines the UI_ functions log for a zero or out-of-range id. Their absence shows
    // that no script call went on with the -1 of a failed creation, for instance.
    const std::string gui = ReadLog("gui");
    EXPECT_EQ(gui.find("NULL GUI"), std::string::npos);
    EXPECT_EQ(gui.find("BIG["), std::string::npos);
    for (const SampleControl& c : AccountSceneControls()) {
        SCOPED_TRACE(c.form + "/" + c.control);
        CForm* form = CFormMgr::I().FindInTemplete(c.form.c_str(), c.templete);
        // The pointer is used right after, so a missing form or control ends the test at once; the
        // trace names the pair that failed.
        ASSERT_NE(form, nullptr);
        CGuiData* control = form->Find(c.control.c_str());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(std::type_index(typeid(*control)), c.type);
    }
    // The state each form is left in by the scripts alone, before any scene has run. Among these,
    // only frmArea, frmPathLogo and frmSelect start out shown.
    const struct {
        const char* form;
        int templete;
        bool shown;
    } kForms[] = {{"frmArea", 0, true},           {"frmPathLogo", 0, true},        {"frmServer", 0, false},
                  {"frmAccount", 0, false},       {"frmKeyboard", 0, false},       {"frmSelect", 2, true},
                  {"frmWelcomeNotice", 2, false}, {"frmCreateOKNotice", 2, false}, {"frmLoading", 4, false}};
    for (const auto& f : kForms) {
        SCOPED_TRACE(f.form);
        CForm* form = CFormMgr::I().FindInTemplete(f.form, f.templete);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GetIsShow(), f.shown);
    }
    // The connecting form must be found in each of the templates 0 to 5, which include those used
    // by the scenes above: 0, 2, 4 and 5.
    for (int t = 0; t < 6; ++t)
        EXPECT_NE(CFormMgr::I().FindInTemplete("frmConnect", t), nullptr) << "template " << t;
}

} // namespace
