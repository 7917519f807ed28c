// The program's own start path with a form that a UI script builds and
// fills through the registered UI_ functions: list rows and bar rows, a tree
// with a grid node of the sample faces and caption nodes, and a memo that
// the script fills once the form has started. The screen is saved to the
// BMP named by the first argument.
//
// Exit codes beyond the shared ones: 5 the script built no form, 7 the
// controls do not hold what the script put in.
#include "GuiScriptProbe.h"
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "support/ScopedWorkDir.h"
#include "tulua/TuLua.h"

namespace {

using guitest::EndProbe;
using guitest::ShotPath;
using namespace guitest::script;

constexpr const char* kScript = R"(
local form = UI_CreateForm("frmScriptProbe", 0, 680, 460, 60, 60, 0, 1)
UI_LoadFormImage(form, "texture/ui/panel.tga", 4, 4, 8, 8, "texture/ui/panel.tga", 4, 4)

UI_ItemBarLoadImage("texture/ui/headsay.tga", 32, 4, 0, 24)
local list = UI_CreateCompent(form, 6, "lstCrew", 300, 200, 20, 20)
UI_SetListFontColor(list, 4293980400, 4294955072)
UI_SetListRowHeight(list, 20)
UI_ListSetItemMargin(list, 4, 2)
for _, name in ipairs({"Bosun", "Gunner", "Navigator"}) do
    UI_AddListText(list, name)
end
UI_AddListBarText(list, "Cook", 0.75)
UI_AddListBarText(list, "Lookout", 0.25)

local tree = UI_CreateCompent(form, 15, "trvWorld", 300, 380, 340, 20)
local faces = UI_CreateGridNode(tree, UI_CreateTextItem("Faces", 4293980400), 4, 32, 32, -1)
for face = 0, 5 do
    UI_GridNodeAddItem(faces, UI_CreateGraphItem("texture/ui/face.tga", 16, 16, 0, face * 16, 1))
end
local seas = UI_CreateSingleNode(tree, UI_CreateTextItem("Seas", 4293980400), 0)
for _, sea in ipairs({"Reef", "Shallows", "Deep"}) do
    UI_CreateSingleNode(tree, UI_CreateTextItem(sea, 4293980400), seas)
end

local memo = UI_CreateCompent(form, 18, "memLog", 300, 160, 20, 240)
UI_SetMemoMaxNumPerRow(memo, 36)
UI_SetMemoPageShowNum(memo, 7)
UI_SetMemoRowHeight(memo, 20)

function ProbeForm() return form end
function ProbeFacesNode() return faces end
-- A memo starts empty, so its text comes once the form has started.
function FillProbeMemo()
    return UI_SetCaption(memo, "Fair winds today, captain. The crew is ready to sail at dawn.")
end
)";

GUI::CForm* g_form = nullptr;
GUI::CTreeGridNode* g_faces = nullptr;

int CallScript(const char* function)
{
    void* record = TLU_CallScriptFunction(function, "int", "");
    const int value = record ? *static_cast<int*>(record) : -1;
    TLU_DllFree(record);
    return value;
}

bool BuildForm(GUI::CFormMgr*)
{
    testsupport::WriteFile("probe.tlu", kScript);
    if (!TLU_LoadScript("probe.tlu"))
        return false;
    g_form = dynamic_cast<GUI::CForm*>(GUI::CGuiData::GetGui(CallScript("ProbeForm")));
    g_faces = dynamic_cast<GUI::CTreeGridNode*>(GUI::CTreeNodeObj::GetNode(CallScript("ProbeFacesNode")));
    if (!g_form || !g_faces)
        return false;
    g_faces->SetIsExpand(true);
    GUI::CGuiData::AllAddToForm();
    g_form->Init();
    if (CallScript("FillProbeMemo") != 1)
        return false;
    dynamic_cast<GUI::CMemo*>(g_form->Find("memLog"))->ProcessCaption();
    g_form->Refresh();
    return true;
}

class ScriptScene : public CGameScene {
public:
    ScriptScene() : CGameScene(SceneDesc{}) {}
    void FrameMove(uint32_t) override
    {
        switch (++m_frames) {
        case 1:
            if (!g_form)
                EndProbe(5);
            else
                guitest::ShowProbeForm(g_form);
            break;
        case 4: _Look(); break;
        default: break;
        }
    }
    void Render() override {}

private:
    void _Look()
    {
        auto* list = dynamic_cast<GUI::CList*>(g_form->Find("lstCrew"));
        if (!list || list->GetItems()->GetCount() != 5 || g_faces->GetItemCount() != 6)
            EndProbe(7);
        else if (!Vexlor::g_Render.CaptureScreen(ShotPath()))
            EndProbe(6);
        else
            EndProbe(0);
    }
    int m_frames = 0;
};

} // namespace

int main(int argc, char** argv)
{
    return guitest::ProbeFormMain(argc, argv, "GixScriptProbe", BuildForm,
                                  [] { apptest::EnterScene(std::make_unique<ScriptScene>()); });
}
