// The UI_ script functions: ids, class tests and results, the control type
// table, the argument orders the scripts rely on, templates, and a form a
// script builds and the frame draws.
#include "GuiFixture.h"

#include "gui/commands/CFastCommand.h"
#include "gui/commands/CGoodsGrid.h"
#include "gui/commands/COneCommand.h"
#include "gui/commands/CSkillList.h"
#include "gui/controls/C3DCompent.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCheckGroup.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CFixList.h"
#include "gui/controls/CFlashImage.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CRichEdit.h"
#include "gui/controls/CRichMemo.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTitle.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "scene/GuiScriptFunctions.h"
#include "tulua/TuLua.h"

#include <filesystem>
#include <string>
#include <typeindex>
#include <typeinfo>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

int g_shows = 0;

class GuiScriptFunctionsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        g_shows = 0;
        m_form = UI_CreateForm("frmScript", 0, 300, 200, 40, 50, 1, 0);
        m_other = UI_CreateForm("frmOther", 0, 100, 100, 0, 0, 1, 0);
    }
    int m_form = 0;
    int m_other = 0;
};

TEST_F(GuiScriptFunctionsTest, BadIdsAndWrongClassesGiveMinusOneAndTheirLine)
{
    const int label = UI_CreateCompent(m_form, 0, "labName", 80, 16, 10, 10);
    ASSERT_GT(label, 0);
    const struct {
        const char* name;
        int id;
        const char* line;
    } kIds[] = {{"zero", 0, "NULL GUI\n"}, {"too large", 99999, "BIG[99999] GUI\n"}, {"negative", -5, "BIG[-5] GUI\n"}};
    for (const auto& c : kIds) {
        SCOPED_TRACE(c.name);
        const size_t before = ReadLog("gui").size();
        EXPECT_EQ(UI_SetSize(c.id, 10, 10), -1);
        EXPECT_EQ(UI_LoadImage(c.id, "texture/ui/frame.tga", 0, 4, 4, 0, 0), -1);
        EXPECT_NE(ReadLog("gui").find(c.line, before), std::string::npos);
    }
    auto* form = static_cast<CForm*>(CGuiData::GetGui(m_form));
    EXPECT_EQ(UI_FormSetIsEscClose(m_form, 0), 1);
    EXPECT_EQ(UI_FormSetIsEscClose(label, 1), -1) << "a label is no form";
    EXPECT_EQ(UI_SetAlign(m_form, 2), -1) << "a form is no control";
    EXPECT_EQ(UI_SetIsKeyFocus(m_form, 1), -1);
    EXPECT_EQ(UI_CreateCompent(label, 0, "labInside", 1, 1, 0, 0), -1);
    EXPECT_EQ(UI_AddCompent(label, label), -1);
    EXPECT_FALSE(form->GetIsEscClose());
    EXPECT_EQ(UI_FormSetIsEscClose(m_form, 7), 1) << "any non-zero value is on";
    EXPECT_TRUE(form->GetIsEscClose());
}

TEST_F(GuiScriptFunctionsTest, CreateCompentBuildsEachClassOfItsTypeTable)
{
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
        EXPECT_EQ(std::type_index(typeid(*control)), kTypes[type]);
        EXPECT_EQ(control->GetName(), "ctl");
        EXPECT_EQ(control->GetLeft(), 5);
        EXPECT_EQ(control->GetWidth(), 60);
    }
    const int next = UI_CreateCompent(m_form, 0, "probe", 1, 1, 0, 0);
    for (int type : {26, 31, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(UI_CreateCompent(m_form, type, "none", 1, 1, 0, 0), -1);
    }
    EXPECT_EQ(UI_CreateCompent(m_form, 0, "after", 1, 1, 0, 0), next + 1) << "the refused types built nothing";
}

TEST_F(GuiScriptFunctionsTest, ArgumentOrdersAndFlagsAreTheScriptsOwn)
{
    const int a = UI_CreateCompent(m_form, 5, "imgA", 32, 32, 0, 0);
    const int b = UI_CreateCompent(m_form, 5, "imgB", 32, 32, 40, 0);
    ASSERT_EQ(UI_LoadImage(a, "texture/ui/frame.tga", 0, 4, 4, 0, 0), 1);
    EXPECT_EQ(UI_CopyImage(a, b), 1);
    EXPECT_FALSE(CGuiData::GetGui(b)->GetImage()->IsNull()) << "the second takes the first's picture";

    const int labA = UI_CreateCompent(m_form, 0, "labA", 10, 10, 0, 0);
    const int labB = UI_CreateCompent(m_form, 0, "labB", 10, 10, 0, 0);
    UI_SetCaption(labB, "source");
    UI_SetTextColor(labB, static_cast<int>(0xFF00FF00));
    EXPECT_EQ(UI_CopyCompent(labA, labB), 1);
    EXPECT_EQ(static_cast<CLabel*>(CGuiData::GetGui(labA))->GetCaption(), std::string("source"))
        << "the first takes the second's settings";
    EXPECT_EQ(UI_CopyCompent(labA, m_form), 1) << "a class mismatch still answers 1";

    const int yes = UI_CreateCompent(m_form, 2, "btnYes", 40, 20, 0, 0);
    const int elsewhere = UI_CreateCompent(m_other, 2, "btnYes", 40, 20, 0, 0);
    EXPECT_EQ(UI_FormSetEnterButton(m_form, elsewhere), -1);
    EXPECT_EQ(UI_FormSetEnterButton(m_form, yes), 1);

    auto* form = static_cast<CForm*>(CGuiData::GetGui(m_form));
    form->evtShow = [](CForm*) { ++g_shows; };
    EXPECT_FALSE(form->GetIsShow());
    EXPECT_EQ(UI_ShowForm(m_form, 1), 1);
    EXPECT_TRUE(form->GetIsShow());
    EXPECT_EQ(g_shows, 0) << "the flag only";
    EXPECT_EQ(UI_FormSetHotKey(m_form, 0, 0x141), 1);
    EXPECT_EQ(form->GetHotKey(), 'A');
}

TEST_F(GuiScriptFunctionsTest, TemplatesRefuseWhatTheFormManagerRefuses)
{
    EXPECT_EQ(UI_SetFormTempleteMax(3), 1);
    EXPECT_EQ(UI_AddFormToTemplete(m_form, 5), -1);
    EXPECT_EQ(UI_SwitchTemplete(7), -1);
    EXPECT_EQ(UI_AddAllFormTemplete(m_other), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(CFormMgr::I().FindInTemplete("frmOther", i), nullptr) << "template " << i;
    EXPECT_EQ(UI_AddFormToTemplete(m_form, 1), 1);
    EXPECT_EQ(UI_SwitchTemplete(1), 1);
    EXPECT_EQ(CFormMgr::I().FindInTemplete("frmScript", 0), nullptr);
}

TEST_F(GuiScriptFunctionsTest, AScriptBuildsAFormThatDrawsItsPicturesAndTexts)
{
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
    void* record = TLU_CallScriptFunction("BuiltForm", "int", "");
    ASSERT_NE(record, nullptr);
    auto* form = dynamic_cast<CForm*>(CGuiData::GetGui(*static_cast<int*>(record)));
    TLU_DllFree(record);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetName(), "frmBuilt");
    // As the form manager does once the scripts have run.
    CGuiData::AllAddToForm();
    form->Init();
    form->Refresh();
    Frame([&] { form->Render(); });
    bool picture = false;
    for (const auto& call : CallsOf(VLDrawKind::Sprite))
        picture |= call.x1 == 110 && call.y1 == 100 && call.x2 == 126;
    EXPECT_TRUE(picture) << "the picture where the script placed it";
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
        std::filesystem::copy(std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/scripts/lua", "scripts/lua",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(SampleGuiScriptTest, BuildsEveryFormOfTheAccountScenesInItsTemplate)
{
    TLU_SetErrorFile("lua_err.txt");
    ASSERT_TRUE(TLU_LoadScript("scripts/lua/gui.tlu"));
    // As the form manager does once the scripts have run.
    CGuiData::AllAddToForm();
    EXPECT_EQ(testsupport::ReadFile("lua_err.txt"), "");
    const std::string gui = ReadLog("gui");
    EXPECT_EQ(gui.find("NULL GUI"), std::string::npos);
    EXPECT_EQ(gui.find("BIG["), std::string::npos);
    const struct {
        const char* form;
        int templete;
        const char* control;
        const std::type_info& type;
    } kControls[] = {
        {"frmArea", 0, "lstRegion0", typeid(CList)},       {"frmArea", 0, "lstRegion1", typeid(CList)},
        {"frmArea", 0, "btnNo", typeid(CTextButton)},      {"frmServer", 0, "lvServer0", typeid(CListView)},
        {"frmServer", 0, "lvServer1", typeid(CListView)},  {"frmServer", 0, "imgServerIcon0", typeid(CImage)},
        {"frmServer", 0, "btnYes", typeid(CTextButton)},   {"frmAccount", 0, "edtID", typeid(CEdit)},
        {"frmAccount", 0, "edtPassword", typeid(CEdit)},   {"frmAccount", 0, "chkID", typeid(CCheckBox)},
        {"frmAccount", 0, "imgLogo1", typeid(CImage)},     {"frmAccount", 0, "imgLogo2", typeid(CImage)},
        {"frmKeyboard", 0, "chkShift", typeid(CCheckBox)}, {"frmKeyboard", 0, "btnOther101", typeid(CTextButton)},
        {"frmKeyboard", 0, "btnOther114", typeid(CTextButton)}, {"frmKeyboard", 0, "btnOther506", typeid(CTextButton)},
        {"frmKeyboard", 0, "btn7", typeid(CTextButton)},   {"frmKeyboard", 0, "btnQ", typeid(CTextButton)},
        {"frmKeyboard", 0, "btnDel", typeid(CTextButton)}, {"frmKeyboard", 0, "btnClose", typeid(CTextButton)},
        {"frmSelect", 2, "btnCreate", typeid(CTextButton)}, {"frmSelect", 2, "btnAlter", typeid(CTextButton)},
        {"frmLoading", 4, "imgLoading1", typeid(CImage)},  {"frmLoading", 4, "imgLoading12", typeid(CImage)},
    };
    for (const auto& c : kControls) {
        SCOPED_TRACE(std::string(c.form) + "/" + c.control);
        CForm* form = CFormMgr::I().FindInTemplete(c.form, c.templete);
        ASSERT_NE(form, nullptr);
        CGuiData* control = form->Find(c.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(std::type_index(typeid(*control)), std::type_index(c.type));
    }
    for (const char* name : {"frmPathLogo", "frmWelcomeNotice", "frmCreateOKNotice"})
        EXPECT_NE(CFormMgr::I().FindInTemplete(name, std::string(name) == "frmPathLogo" ? 0 : 2), nullptr) << name;
    for (int t = 0; t < 6; ++t)
        EXPECT_NE(CFormMgr::I().FindInTemplete("frmConnect", t), nullptr) << "template " << t;
}

} // namespace
