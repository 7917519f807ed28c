// The character creation scene as the selection scene opens it: the
// clickable backdrop, the bodies and their class forms, the choice of looks,
// the city question, the name rule, the creation request against the test
// gate with its answers, and a look at it in a real window.
#include "LoginSceneFixture.h"

#include "engine/VLDrawRecorder.h"
#include "engine/VLModelFile.h"
#include "engine/VLRender.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "scene/CCreateChaScene.h"
#include "scene/CSelectChaScene.h"
#include "support/Pictures.h"
#include "support/ShownBox.h"
#include "support/GateLink.h"
#include "support/Xvfb.h"
#include "tables/WordFilter.h"
#include "tools/gate/Gate.h"
#include "world/CCharacter.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using Vexlor::g_Render;

namespace {

// Environment variable holding the path of the screenshot. The drawing test falls back to
// "create.bmp" without it; the real-window test passes it to the run it starts, and its presence
// also switches on the check of the video driver.
constexpr const char* kShotVariable = "GIX_CREATE_SHOT";
// Digest that CookWorld() stores as the second password of the account "cook", matching the double
// password setting Enter() turns on.
constexpr const char* kSecondDigest = "E10ADC3949BA59ABBE56E057F20F883E";

// Shared steps of the tests below. Enter() brings the program to the creation scene, ChooseBody()
// goes on to the choice form, and NameAndCity() from there to the answered city question, so they
// have to be called in this order. LogIn() is needed only where a request shall reach the gate,
// and it uses the link of a program that Enter() has already started.
class CreateChaSceneTest : public AccountSceneFixture {
protected:
    // The selection scene's "btnCreate", as the player reaches the scene.
    CCreateChaScene* Enter()
    {
        // Each failing stage returns null instead of asserting, because an ASSERT needs a void
        // function; the tests therefore check the result before they use it.
        if (!StartProgram())
            return nullptr;
        g_Config.m_bDoublePwd = 1;
        CGameApp::LoadSceneScript(2);
        CSelectChaScene* select = CSelectChaScene::GetCurrScene();
        if (!select)
            return nullptr;
        // The form is looked up within the selection scene's own template, not by name alone as
        // Form() does.
        ClickFormButton(GUI::CFormMgr::I().FindInTemplete("frmSelect", select->GetSceneDesc().nUITemplete),
                        "btnCreate");
        CCreateChaScene* scene = CCreateChaScene::GetCurrScene();
        if (!scene)
            return nullptr;
        // The loading screen ends with the intro page, which the player
        // closes.
        EndLoadingScreen();
        // A hidden intro page means that the loading screen did not end as expected. Stopping here
        // keeps the tests from clicking on through a form that is not open.
        if (!Form("frmRoleInfo")->GetIsShow())
            return nullptr;
        ClickFormButton(Form("frmRoleInfo"), "btnNextStep");
        return scene;
    }

    // The mouse over the middle of the part at the pick position.
    static void PointAtPick(CCreateChaScene* scene, int pick)
    {
        // The translation row of the node's matrix (_41, _42, _43) is its place in the world.
        // Projecting it gives a pixel that lies on the part whatever the camera setup, so no
        // screen coordinates are fixed in the tests.
        D3DXMATRIX world;
        scene->GetBackdrop().GetModel()->GetNodeMatrix(scene->GetBackdrop().GetPart(pick), &world);
        int x = 0, y = 0;
        ASSERT_TRUE(g_Render.WorldToScreen(world._41, world._42, world._43, &x, &y));
        g_pGameApp->SetMouseXY(x, y);
    }

    // The pose number tells whether a part is lit: the hover test expects 1 for a part at rest and
    // 2 for the part under the mouse.
    static uint32_t PoseOf(CCreateChaScene* scene, int part)
    {
        return scene->GetBackdrop().GetPart(part)->GetPoseCtrl()->GetCurPose();
    }

    // The callers use the result without a null check, so the name must belong to a form that is
    // loaded at that moment. A form renamed for a test is not found under its old name.
    static GUI::CForm* Form(const char* name) { return GUI::CFormMgr::I().Find(name); }

    // A click on a body, then "btnNextStep" of its class form: the choice
    // form opens.
    static void ChooseBody(CCreateChaScene* scene, int pick)
    {
        PointAtPick(scene, pick);
        ASSERT_TRUE(scene->MouseDown(0));
        // Indexed by the body, not by the pick position: pick 1 gives body 2 and so
        // "frmFelierInfo". Reordering the names by position would click the button of a form that
        // is not open.
        const char* kClassForms[] = {"frmLanchInfo", "frmCaxiusInfo", "frmFelierInfo", "frmAimiInfo"};
        ClickFormButton(Form(kClassForms[scene->GetBody()]), "btnNextStep");
        ASSERT_TRUE(Form("frmFound")->GetIsShow());
    }

    // A name on the choice form, "btnYes", and yes to the question of the
    // first city picture.
    static void NameAndCity(const char* name)
    {
        // The caption is set directly, without key input, so the name meets its first check when
        // "btnYes" is clicked.
        dynamic_cast<GUI::CEdit*>(Form("frmFound")->Find("edtName"))->SetCaption(name);
        ClickFormButton(Form("frmFound"), "btnYes");
        ASSERT_TRUE(Form("frmCity")->GetIsShow());
        auto* picture = dynamic_cast<GUI::CImage*>(Form("frmCity")->Find("imgCity1"));
        ASSERT_NE(picture, nullptr);
        // The city is taken from the picture under the mouse, not from the button alone, so the
        // mouse has to stand inside the picture before the click. Two pixels in from the corner is
        // enough.
        g_pGameApp->SetMouseXY(picture->GetX() + 2, picture->GetY() + 2);
        ClickFormButton(Form("frmCity"), "btnCity1");
        const testsupport::ShownBox box = testsupport::ShownSelectBox();
        ASSERT_NE(box.evt, nullptr);
        // Answers the question by calling the box's own callback with 2, the value that stands for
        // yes here, instead of clicking a button in the box.
        box.evt(nullptr, 2, 0, 0, 0);
    }

    // True once the link's cipher is on. The login is sent only after the connection stands, and
    // both waits pump the link, since its state moves on only while packets are being handled.
    static bool LogIn(gixgate::Gate& gate)
    {
        if (!CS_Connect("127.0.0.1", gate.Port(), 5000))
            return false;
        if (!testsupport::PumpLinkUntil([] {
                return g_pNetIF->GetConnectState() == Connection::kConnected;
            }))
            return false;
        CS_Login("cook", "pot", "");
        return testsupport::PumpLinkUntil([] {
            return g_pNetIF->IsCipherOn();
        });
    }

    // A world with two accounts: "cook" without characters, so that a created one is the account's
    // first, and "rival", whose character "Taken" makes that name unavailable.
    static gixgate::GateOptions CookWorld()
    {
        gixgate::GateAccount cook("pot");
        cook.doublePwdDigest = kSecondDigest;
        gixgate::GateOptions options = testsupport::SampleGateOptions();
        // The assignment replaces the sample accounts, so it has to come before the line that adds
        // "rival"; in the other order that account would be lost again.
        options.accounts = {{"cook", cook}};
        options.accounts["rival"].characters.push_back({"Taken", "Newbie", 3, gixgate::MakeGateLook(2)});
        return options;
    }
};

} // namespace

// Poses, marker and pick result are checked together for a point beside the bodies and then for
// each pick position.
TEST_F(CreateChaSceneTest, HoverLightsThePartUnderTheMouseAndPickFindsIt)
{
    CCreateChaScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    CCreateChaBackdrop& backdrop = scene->GetBackdrop();
    // The pixel (1, 1) lies beside all parts. Hovering there first gives a known start: every part
    // in pose 1, no marker, and -1 as the pick result.
    backdrop.Hover(1, 1);
    for (int part = 0; part < CCreateChaBackdrop::kPartCount; ++part)
        EXPECT_EQ(PoseOf(scene, part), 1u) << part;
    EXPECT_FALSE(backdrop.IsMarkerShown());
    EXPECT_EQ(backdrop.Pick(1, 1), -1);

    for (int pick = 0; pick < CCreateChaBackdrop::kPickCount; ++pick) {
        SCOPED_TRACE(pick);
        PointAtPick(scene, pick);
        const int x = g_pGameApp->GetMouseX();
        const int y = g_pGameApp->GetMouseY();
        EXPECT_EQ(backdrop.Pick(x, y), pick);
        backdrop.Hover(x, y);
        // Only the hovered position may be in pose 2. Because the loop goes through all positions
        // in turn, this also shows that the part lit before goes back to pose 1.
        for (int part = 0; part < CCreateChaBackdrop::kPickCount; ++part)
            EXPECT_EQ(PoseOf(scene, part), part == pick ? 2u : 1u) << part;
        // Part 4 has no pick position of its own; it takes the pose of position 2 and stays at
        // rest for the others.
        EXPECT_EQ(PoseOf(scene, 4), pick == 2 ? 2u : 1u) << "the floor follows pick position 2";
        EXPECT_TRUE(backdrop.IsMarkerShown());
        D3DXMATRIX world;
        backdrop.GetModel()->GetNodeMatrix(backdrop.GetPart(pick), &world);
        // Only a lower bound on the height is checked: the marker's z must be more than 2.9 above
        // the z of the part's node.
        EXPECT_GT(backdrop.GetMarkerMatrix()._43, world._43 + 2.9f) << "the marker stands at its offset over the part";
    }
}

// A set with a single node lacks the parts the backdrop needs. Both the backdrop alone and a whole
// scene built on such a set have to report the failure.
TEST_F(CreateChaSceneTest, ABackdropWithoutAPartNodeFailsToLoad)
{
    CCreateChaScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    Vexlor::RegisterModelText("scene/broken.lxo", "lxo 1\nnode 1 1 -1 1 1 1 0 0 0 ff000000\nend\n");
    // A backdrop of the test's own, so that the failed load leaves the running scene's set alone.
    CCreateChaBackdrop backdrop;
    EXPECT_FALSE(backdrop.Load("broken.lxo"));
    // After a failed load a pick still has to answer, with -1 for no part.
    EXPECT_EQ(backdrop.Pick(1, 1), -1);
    Vexlor::RegisterModelText("scene/broken.lxo", "");

    // The scene's own start fails with the set the same way.
    Vexlor::RegisterModelText("scene/login03.lxo", "lxo 1\nnode 1 1 -1 1 1 1 0 0 0 ff000000\nend\n");
    SceneDesc desc;
    desc.nType = 3;
    desc.nUITemplete = 5;
    desc.nMaxCha = desc.nMaxObj = desc.nMaxItem = desc.nMaxEff = 20;
    // CreateScene() only makes the object and succeeds even with the broken set; the failure shows
    // in _Init(). The pointer owns the scene, which is never made current and is deleted at the
    // end of the test.
    const std::unique_ptr<CGameScene> made(g_pGameApp->CreateScene(&desc));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->_Init());
    Vexlor::RegisterModelText("scene/login03.lxo", "");
}

// Goes from the click on a body to the looks of the choice form, with the wrap at the ends of the
// hair round and of the rotation.
TEST_F(CreateChaSceneTest, BodiesOneAndTwoSwapAndTheChoiceCyclesHairAndTurns)
{
    CCreateChaScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    // Positions 1 and 2 are crossed: a click at position 1 chooses body 2 and a click at position
    // 2 body 1. The form that opens goes with the body, not with the position.
    const struct {
        int pick;
        int body;
        const char* form;
    } kCases[] = {{0, 0, "frmLanchInfo"}, {1, 2, "frmFelierInfo"}, {2, 1, "frmCaxiusInfo"}, {3, 3, "frmAimiInfo"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pick);
        PointAtPick(scene, c.pick);
        ASSERT_TRUE(scene->MouseDown(0));
        EXPECT_EQ(scene->GetBody(), c.body);
        EXPECT_TRUE(Form(c.form)->GetIsShow());
        // Closes the class form again, so that each case starts from the bare scene.
        ClickFormButton(Form(c.form), "btnClose");
    }
    g_pGameApp->SetMouseXY(1, 1);
    EXPECT_FALSE(scene->MouseDown(0)) << "a click beside the bodies";

    ChooseBody(scene, 3);
    EXPECT_EQ(scene->GetHair(), 2291);
    scene->ChangeHair(-1);
    // One step back from the first hair, 2291, wraps to the last, 2294, and one step forward
    // returns to the first. That is a round of four, the count the arrow test below uses for body
    // 3.
    EXPECT_EQ(scene->GetHair(), 2294);
    scene->ChangeHair(1);
    EXPECT_EQ(scene->GetHair(), 2291);
    // The choice has to reach the shown character too: its part 0 is the hair.
    EXPECT_EQ(scene->GetBodyCha(3)->GetPartID(0), 2291);
    scene->ChangeFace(-1);
    EXPECT_EQ(scene->GetFace(), 2561);
    // After each of the 24 steps the angle must lie in -180 to 179, and together they make up
    // whole turns, so it ends at 0. An angle that merely counted down would leave the range on the
    // way.
    for (int i = 0; i < 24; ++i) {
        scene->Rotate(-1);
        EXPECT_GE(scene->GetRotation(), -180);
        EXPECT_LE(scene->GetRotation(), 179);
    }
    EXPECT_EQ(scene->GetRotation(), 0);
}

// Each body's round of hair and of clothes, as the arrows step through it,
// shows the looks' own names, each once: no number stands for a look.
TEST_F(CreateChaSceneTest, TheArrowsShowEveryLookOfABodyByAName)
{
    CCreateChaScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    // A count of 0 means that the number depends on the body and is taken from kHairs; the other
    // row has eight looks for every body.
    const struct {
        const char* button;
        const char* label;
        int count;
    } kRows[] = {{"btnRightHair", "labHairShow", 0}, {"btnRightFace", "labFaceShow", 8}};
    // Indexed by body. Body 3 has four hairs, the others eight.
    const int kHairs[] = {8, 8, 8, 4};
    for (int pick = 0; pick < 4; ++pick) {
        ChooseBody(scene, pick);
        for (const auto& row : kRows) {
            SCOPED_TRACE(std::string(row.label) + " of body " + std::to_string(scene->GetBody()));
            const int count = row.count ? row.count : kHairs[scene->GetBody()];
            auto* label = dynamic_cast<GUI::CLabel*>(Form("frmFound")->Find(row.label));
            auto* arrow = dynamic_cast<GUI::CTextButton*>(Form("frmFound")->Find(row.button));
            ASSERT_TRUE(label && arrow);
            std::set<std::string> names;
            // The name is read before the click, so the look the form opens with counts as well.
            // The last click brings the round back to its start.
            for (int step = 0; step < count; ++step) {
                const std::string name = label->GetCaption();
                EXPECT_EQ(name.find_first_of("0123456789"), std::string::npos) << name;
                EXPECT_FALSE(name.empty());
                names.insert(name);
                arrow->DoClick();
            }
            // The set drops repeated names, so its size reaches the count only if all the names
            // differ.
            EXPECT_EQ(static_cast<int>(names.size()), count);
        }
        // Leaves the choice form, so that the next body can be clicked.
        ClickFormButton(Form("frmFound"), "btnNo");
    }
}

// The class forms count as a whole: with one of them missing, even body 0, whose own form exists,
// goes straight to the choice form.
TEST_F(CreateChaSceneTest, WithAClassFormMissingAClickOpensTheChoiceFormDirectly)
{
    CCreateChaScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    // The pointer is kept because Form() cannot find the form while it is renamed, and the old
    // name has to be put back at the end.
    GUI::CForm* aimi = Form("frmAimiInfo");
    aimi->SetName("frmGone");
    // The scene looks its forms up by name here, so the renaming takes effect only with this
    // second call, which reports the missing form.
    EXPECT_FALSE(scene->InitForms());
    PointAtPick(scene, 0);
    ASSERT_TRUE(scene->MouseDown(0));
    EXPECT_TRUE(Form("frmFound")->GetIsShow());
    EXPECT_FALSE(Form("frmLanchInfo")->GetIsShow());
    aimi->SetName("frmAimiInfo");
}

// Covers the split of the random range into cities first, then which city the map lights up and
// which one a click asks about.
TEST_F(CreateChaSceneTest, TheCityComesFromTheGeneratorAndLightsUpOnlyAfterTheMouseMoved)
{
    // The values sit on both sides of each border. City 1 starts at 10922 and city 2 at 2 x 10922
    // = 21844. The top value 32767 is 3 x 10922 + 1 and still has to give 2, as there is no fourth
    // city.
    const struct {
        int r;
        int city;
    } kCases[] = {{0, 0}, {10921, 0}, {10922, 1}, {21843, 1}, {21844, 2}, {32767, 2}};
    for (const auto& c : kCases)
        EXPECT_EQ(CCreateChaScene::CityForRandom(c.r), c.city) << c.r;

    CCreateChaScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    ChooseBody(scene, 0);
    dynamic_cast<GUI::CEdit*>(Form("frmFound")->Find("edtName"))->SetCaption("Anna");
    GUI::CGuiData* city2 = Form("frmCity")->Find("imgCity2");
    // The mouse already stands on the second city when the map opens; without a movement this must
    // not count as pointing at it.
    g_pGameApp->SetMouseXY(city2->GetX() + 1, city2->GetY() + 1);
    ClickFormButton(Form("frmFound"), "btnYes");
    ASSERT_TRUE(Form("frmCity")->GetIsShow());
    scene->FrameMove(1000);
    EXPECT_EQ(scene->GetHighlightCity(), 0) << "the mouse has not left the point where the map opened";
    // Four pixels further, still on the same picture: the movement is what makes the difference,
    // not the place.
    g_pGameApp->SetMouseXY(city2->GetX() + 5, city2->GetY() + 5);
    scene->FrameMove(1033);
    EXPECT_EQ(scene->GetHighlightCity(), 2);
    EXPECT_TRUE(Form("frmCity")->Find("imgCity20")->GetIsShow());
    g_pGameApp->SetMouseXY(1, 1);
    scene->FrameMove(1066);
    EXPECT_EQ(scene->GetHighlightCity(), 0);
    EXPECT_FALSE(Form("frmCity")->Find("imgCity20")->GetIsShow());
    EXPECT_TRUE(Form("frmCity")->Find("imgCity00")->GetIsShow()) << "row 0 always stays";
    // The mouse is at (1, 1), so clicking the city's button asks nothing. The same click with the
    // mouse back on the picture brings up the question.
    ClickFormButton(Form("frmCity"), "btnCity2");
    EXPECT_EQ(testsupport::ShownSelectBox().form, nullptr) << "a click with no city picture under the mouse";
    g_pGameApp->SetMouseXY(city2->GetX() + 5, city2->GetY() + 5);
    ClickFormButton(Form("frmCity"), "btnCity2");
    EXPECT_EQ(testsupport::ShownSelectBox().text, g_StringSet.GetString(43));
}

// Each name is checked for its result and for a message box, which has to appear exactly when the
// name is refused.
TEST_F(CreateChaSceneTest, TheNameRuleRefusesWithItsTexts)
{
    ASSERT_TRUE(StartProgram());
    // The list entry must also be found inside a longer name, as in "bigpirate".
    ASSERT_TRUE(AddFilterText(kNameFilterList, "pirate"));
    // Among the refused names are the refusal text itself, the empty name, a space, a punctuation
    // mark, a byte pair starting with A3, and a high byte at the end without a second one. The
    // name made of two whole byte pairs passes.
    const struct {
        const char* name;
        bool ok;
    } kCases[] = {
        {"Anna", true},
        {"\xC0\xEE\xCB\xC4", true},
        {Text(49), false},
        {"", false},
        {"a b", false},
        {"Ann!", false},
        {"An\xA3\xC1", false},
        {"Anna\xC0", false},
        {"bigpirate", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CCreateChaScene::CheckName(c.name), c.ok);
        EXPECT_EQ(TakeMsgBox().empty(), c.ok);
    }
    // The refusal text is recognised in upper case as well. The cast to unsigned char is needed
    // because toupper() is undefined for negative values, which the high bytes of a text can be
    // where char is signed.
    std::string upper = Text(49);
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_FALSE(CCreateChaScene::CheckName(upper.c_str()));
    EXPECT_EQ(TakeMsgBox(), Text(49));
}

// The whole course of a creation: a request refused for its name, a second one with a new name,
// and the change to the selection scene with the new character selected.
TEST_F(CreateChaSceneTest, TheGateCreatesTheCharacterAndTheSelectionSceneSelectsIt)
{
    gixgate::Gate gate(CookWorld());
    CCreateChaScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(LogIn(gate));

    ChooseBody(scene, 0);
    NameAndCity("Taken");
    // Command 435 is the creation request. Its fields have to be read in the order they were
    // written: name, city, length of the look, then the bytes of the look.
    std::optional<gixgate::GatePacket> request = gate.WaitForCommand(435);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->String(), "Taken");
    const std::string city = request->String();
    EXPECT_EQ(city, Text(39));
    std::vector<uint8_t> look(request->Short());
    for (uint8_t& byte : look)
        byte = request->Byte();
    // The size fits the offsets read below: 4 bytes in front, ten slots of 162 bytes up to 1624,
    // then the two bytes of the hair. The numbers are stored low byte first.
    ASSERT_EQ(look.size(), 1626u);
    EXPECT_EQ(look[2] | look[3] << 8, 1) << "the type";
    EXPECT_EQ(look[1624] | look[1625] << 8, 2000) << "the hair, part 0";
    EXPECT_EQ(look[4 + 162] | look[4 + 162 + 1] << 8, 2554) << "the face item in slot 1";
    ASSERT_TRUE(testsupport::PumpLinkUntil([&] {
        return scene->IsResend();
    })) << "526: the name is taken";
    EXPECT_TRUE(Form("frmFound")->GetIsShow());

    // After the refusal only the name is asked for again; "btnYes" sends at once and the city of
    // the first request is used again.
    dynamic_cast<GUI::CEdit*>(Form("frmFound")->Find("edtName"))->SetCaption("Cid");
    ClickFormButton(Form("frmFound"), "btnYes");
    request = gate.WaitForCommand(435);
    ASSERT_TRUE(request) << "sent at once, without the map";
    EXPECT_EQ(request->String(), "Cid");
    EXPECT_EQ(request->String(), city) << "the same city";
    ASSERT_TRUE(testsupport::PumpLinkUntil([&] {
        return CSelectChaScene::GetCurrScene() != nullptr;
    }));
    // From here on the creation scene is gone, as the log below confirms, so the variable scene
    // must not be used any more.
    CSelectChaScene* select = CSelectChaScene::GetCurrScene();
    // Checked before the number is used as an index: a negative one would mean that no slot is
    // selected.
    ASSERT_GE(select->GetSelectSlot(), 0);
    EXPECT_STREQ(select->GetSlot(select->GetSelectSlot()).pCha->GetName(), "Cid");
    // One character in all: the refused request left nothing behind at the gate.
    ASSERT_EQ(gate.Account("cook")->characters.size(), 1u);
    EXPECT_EQ(gate.Account("cook")->characters[0].name, "Cid");
    EXPECT_NE(ReadLog("scene memory").find("CCreateChaScene Destroy\n"), std::string::npos);
    EndLoadingScreen();
    EXPECT_TRUE(Form("frmCreateOKNotice")->GetIsShow()) << "the account's first character";
}

// The look is checked before anything is sent, so the gate must not see a request.
TEST_F(CreateChaSceneTest, ARefusedLookShowsItsTextAndSendsNothing)
{
    gixgate::Gate gate(CookWorld());
    CCreateChaScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(LogIn(gate));
    ChooseBody(scene, 0);
    // A hair outside the body's creation range.
    ASSERT_TRUE(scene->GetBodyCha(0)->LoadPart(0, 2291));
    // Called directly, past the name and the city question, because only the check of the look
    // matters here. The hair loaded above is the first one of body 3, put on body 0.
    scene->SendNewCha();
    EXPECT_EQ(TakeMsgBox(), Text(54));
    EXPECT_FALSE(gate.WaitForCommand(435, 200));
}

// The selection scene is kept while the creation scene runs on top of it. Leaving the program has
// to delete both, and the log is read only after the stop, when both have written their lines.
TEST_F(CreateChaSceneTest, LeavingWhileTheCreationSceneIsCurrentDeletesTheKeptSelectionScene)
{
    ASSERT_NE(Enter(), nullptr);
    StopProgram();
    const std::string log = ReadLog("scene memory");
    EXPECT_NE(log.find("CCreateChaScene Destroy\n"), std::string::npos);
    EXPECT_NE(log.find("CSelectChaScene Destroy\n"), std::string::npos);
}

// Runs on its own with whatever video driver is set, and once more in a real window, started by
// the last test with the screenshot variable set.
TEST_F(CreateChaSceneTest, TheSceneDrawsTheSetAndTheChoiceForm)
{
    CCreateChaScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    ChooseBody(scene, 1);
    PointAtPick(scene, 1);
    scene->MouseMove(0, 0);
    g_Render.GetRecorder().Enable(true);
    // Four frames, at the ticks 2000, 2033, 2066 and 2099.
    for (uint32_t tick = 2000; tick < 2100; tick += 33) {
        CGameApp::SetCurTick(tick);
        // The qualified names call the engine class's own versions directly and bypass any
        // override in the game's class.
        g_pGameApp->Vexlor::VLGameApp::FrameMove(tick);
        g_pGameApp->Vexlor::VLGameApp::Render();
    }
    const std::vector<Vexlor::VLDrawCall> calls = g_Render.GetRecorder().GetCalls();
    g_Render.GetRecorder().Enable(false);
    int set = 0;
    for (const Vexlor::VLDrawCall& call : calls)
        set += call.kind == Vexlor::VLDrawKind::Model && call.world.file == "login03.lxo";
    EXPECT_GT(set, 0) << "the set is drawn";
    const std::string shot = std::getenv(kShotVariable) ? std::getenv(kShotVariable) : "create.bmp";
    ASSERT_TRUE(g_Render.CaptureScreen(shot.c_str()));
    const testsupport::BmpImage window(shot);
    ASSERT_TRUE(window.IsLoaded());
    // More than a tenth of the pixels must differ from black, so an empty window fails even though
    // its picture could be saved.
    EXPECT_GT(window.CountOtherThan(0x000000, 0, 0, window.Width(), window.Height()),
              window.Width() * window.Height() / 10);
    // Set only when a real window is wanted; SDL's "dummy" driver would draw without one and prove
    // nothing.
    if (std::getenv(kShotVariable)) {
        char driver[32] = {};
        SDL_VideoDriverName(driver, sizeof(driver));
        EXPECT_STRNE(driver, "dummy");
    }
}

// The first class page and the city map draw their pictures from the
// creation atlases.
TEST_F(CreateChaSceneTest, TheClassPageAndTheCityMapShowTheirPictures)
{
    CCreateChaScene* scene = Enter();
    ASSERT_NE(scene, nullptr);
    // Draws one frame and counts the sprites and pictures whose text names the file. The recorder
    // is cleared first so that no earlier frame counts, and the tick stays the same, so no time
    // passes.
    const auto drawn = [](const char* file) {
        g_Render.GetRecorder().Clear();
        g_Render.GetRecorder().Enable(true);
        g_pGameApp->Vexlor::VLGameApp::FrameMove(CGameApp::GetCurTick());
        g_pGameApp->Vexlor::VLGameApp::Render();
        g_Render.GetRecorder().Enable(false);
        int count = 0;
        for (const Vexlor::VLDrawCall& call : g_Render.GetRecorder().GetCalls())
            count += (call.kind == Vexlor::VLDrawKind::Sprite || call.kind == Vexlor::VLDrawKind::Picture) &&
                     call.text.find(file) != std::string::npos;
        return count;
    };
    PointAtPick(scene, 0);
    ASSERT_TRUE(scene->MouseDown(0));
    ClickFormButton(Form("frmLanchInfo"), "btnViewPlayer_1");
    ASSERT_TRUE(Form("frmRoleAllInfo")->GetIsShow());
    EXPECT_EQ(drawn("create/classes.tga"), 1) << "the page's own picture";

    // Back from the page to the class form, which then leads on to the choice form.
    ClickFormButton(Form("frmRoleAllInfo"), "btnPrevStep");
    ClickFormButton(Form("frmLanchInfo"), "btnNextStep");
    ASSERT_TRUE(Form("frmFound")->GetIsShow());
    dynamic_cast<GUI::CEdit*>(Form("frmFound")->Find("edtName"))->SetCaption("Skipper");
    ClickFormButton(Form("frmFound"), "btnYes");
    ASSERT_TRUE(Form("frmCity")->GetIsShow());
    EXPECT_GE(drawn("create/cities.tga"), 3) << "the three cities";
}

TEST_F(CreateChaSceneTest, TheSceneShowsInARealWindow)
{
    // An absolute path, so that both runs mean the same file whatever folder each one works in.
    const std::string shot = (fs::current_path() / "create.bmp").string();
    int code = -1;
    RunTestInRealWindow("CreateChaSceneTest.TheSceneDrawsTheSetAndTheChoiceForm", kShotVariable, shot, code);
    // The helper may skip the test or fail on its own; the code is then still -1 and says nothing,
    // so the checks below are left out.
    if (IsSkipped() || HasFailure())
        return;
    ASSERT_EQ(code, 0);
    const testsupport::BmpImage window(shot.c_str());
    ASSERT_TRUE(window.IsLoaded());
}
