/*
 * Exercises events attached to scene nodes: which ids are enabled, at what distance and how often
 * an event fires, how a click reaches one, and when its name is drawn. Events are bound to the
 * sample characters through the scene's event set; a test then asks the entity itself, lets the
 * set check the hero's position, or runs scene frames. Asking IsTrigger changes the entity,
 * because a true answer disarms it for a while, so the order of checks within a test matters.
 */
#include "ActionSamples.h"
#include "support/ScopedScreen.h"

#include "engine/VLRender.h"
#include "gui/draw/CGuiFont.h"
#include "scene/CWorldScene.h"
#include "ui/CHeadSay.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CEventEntity.h"
#include "world/CEventEntitySet.h"
#include "world/OtherStates.h"

#include <memory>

namespace {


// The sample events: 1 "harbor_gate" (kind 1, range 300), 2 "reef_beacon"
// (kind 2, range 500), 3 "harbor_sign" (kind 1, range 250, effect 3 on the
// character that triggers it). The keeper at (1300, 1000) carries them.
class EventEntityTest : public ActionSampleTest {
protected:
    CEventEntitySet* Set() { return m_pScene->GetEventSet(); }
    // Bound as the network client binds an event it is sent.
    CEventEntity* Bind(uint32_t eventId, CSceneNode* node, const char* name = "")
    {
        // Add picks the record by the low 12 bits of the id and answers null when there is none;
        // the node is then left untouched. Otherwise entity and node are linked in both
        // directions.
        CEventEntity* entity = Set()->Add(eventId);
        if (!entity)
            return nullptr;
        entity->SetNode(node);
        entity->SetValid(true);
        entity->SetName(name);
        node->SetEvent(entity);
        return entity;
    }
    int Triggers() const { return CountEffects(m_pHero, 3); }
};

TEST_F(EventEntityTest, TheHighBitsEnableAKindTwoEventOnly)
{
    // The low 12 bits name the record and the bits above carry a state: 0x1002 is record 2 with 1
    // above it and is enabled, 0x2002 is the same record with 2 and is not. Record 1 is of kind 1
    // and stays enabled with either.
    const struct {
        uint32_t id;
        bool enabled;
    } kCases[] = {{0x1002, true}, {0x2002, false}, {0x0002, false}, {0x1001, true}, {0x2001, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        CEventEntity* entity = Bind(c.id, m_pKeeper, "gate");
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->GetEventRecord(), GetEventRecordInfo(static_cast<int>(c.id & 0xfff)));
        EXPECT_EQ(entity->IsEnabled(), c.enabled);
        EXPECT_EQ(entity->IsActive(), c.enabled);
        EXPECT_EQ(entity->IsTrigger(1300, 1000), c.enabled) << "a disabled event never triggers";
        // An invalid entity gives its place to the next Add; otherwise the count below would be 5.
        entity->SetValid(false);
    }
    EXPECT_EQ(Set()->GetCount(), 1) << "each binding reused the entity left";
    EXPECT_EQ(Set()->Add(0x1009), nullptr) << "no record 9";
}

TEST_F(EventEntityTest, ExactlyAtTheRangeTriggersAndOneCentimetreBeyondDoesNot)
{
    CEventEntity* entity = Bind(1, m_pKeeper);
    // The far point is asked first, since a true answer disarms the event and a later false would
    // prove nothing about distance. The keeper stands at 1300, so 1600 is the last point inside
    // 300.
    EXPECT_FALSE(entity->IsTrigger(1601, 1000));
    EXPECT_TRUE(entity->IsTrigger(1600, 1000));
}

TEST_F(EventEntityTest, StayingInRangeRearmsAtTheFirstCheckAfterTenSeconds)
{
    CEventEntity* entity = Bind(1, m_pKeeper);
    EXPECT_TRUE(entity->IsTrigger(1300, 1000));
    // Counted from the trigger at 0 ms, the answer is false at 5000 and at 10000; at 10001 one
    // more false re-arms the event, so the true answer takes a second call at the same tick.
    Tick(5000);
    EXPECT_FALSE(entity->IsTrigger(1300, 1000));
    Tick(5000);
    EXPECT_FALSE(entity->IsTrigger(1300, 1000)) << "10000 ms exactly is not yet past";
    Tick(1);
    EXPECT_FALSE(entity->IsTrigger(1300, 1000)) << "the re-arming check answers false";
    EXPECT_TRUE(entity->IsTrigger(1300, 1000));
}

TEST_F(EventEntityTest, AnEventOutsideTheDistanceModeTriggersOnlyThroughItsClickState)
{
    CEventRecord* sign = GetEventRecordInfo(3);
    sign->sDisabled = 1;
    CEventEntity* entity = Bind(3, m_pKeeper);
    // At 1200 the hero is 100 from the keeper, well inside the sign's range of 250, so the missing
    // effect is down to the flag, not to distance.
    m_pHero->SetPos(1200, 1000);
    Set()->CheckTrigger(m_pHero);
    EXPECT_EQ(Triggers(), 0);

    auto state = std::make_unique<CEventState>(m_pHero->GetActor());
    state->SetNode(m_pKeeper);
    state->SetEvent(entity);
    m_pHero->GetActor()->AddState(std::move(state));
    EXPECT_EQ(Triggers(), 1);
    EXPECT_EQ(LastKind(), kActionEvent);
    const auto block = m_Requests.Get().Last<stNetActivateEvent>();
    EXPECT_EQ(block.lTargetID, 90u);
    EXPECT_EQ(block.lHandle, 1090u);
    EXPECT_EQ(block.sEventID, 3);
}

TEST_F(EventEntityTest, TheClickStateNeedsTheCharacterWithin200Centimetres)
{
    CEventEntity* entity = Bind(3, m_pKeeper);
    // From the keeper at 1300, 1099 is 201 away and 1101 is 199. Both lie inside the event's own
    // range of 250, so the limit of 200 belongs to the click state, and one of the two clicks
    // counts.
    for (int x : {1099, 1101}) {
        SCOPED_TRACE(x);
        m_pHero->SetPos(x, 1000);
        auto state = std::make_unique<CEventState>(m_pHero->GetActor());
        state->SetNode(m_pKeeper);
        state->SetEvent(entity);
        m_pHero->GetActor()->AddState(std::move(state));
        m_pHero->GetActor()->FrameMove();
    }
    EXPECT_EQ(Triggers(), 1);
}

TEST_F(EventEntityTest, AUseEventSendsNoActionAndAnEventWithoutEffectsPlaysNone)
{
    Bind(0x1002, m_pKeeper);
    Set()->CheckTrigger(m_pHero);
    EXPECT_EQ(BeginCount(), 0) << "kind 2 uses its own request";
    EXPECT_EQ(CountEffects(m_pHero), 0);
}

TEST_F(EventEntityTest, OnlyActiveEventsWithANameDrawIt)
{
    enginetest::ScopedWorldView view(D3DXVECTOR3(13.0f, -10.0f, 15.0f), D3DXVECTOR3(13.0f, 10.0f, 0.0f));
    GUI::CGuiFont& font = GUI::CGuiFont::I();
    font.AddFont("font", 0, 12, 12);
    font.CreateFonts(Vexlor::g_Render.GetScrWidth(), Vexlor::g_Render.GetScrHeight());
    const auto texts = [](const char* text) {
        std::vector<Vexlor::VLDrawCall> found;
        for (const Vexlor::VLDrawCall& call : Vexlor::g_Render.GetRecorder().GetCalls())
            if (call.kind == Vexlor::VLDrawKind::Text && call.text == text && call.colour == 0xff000000)
                found.push_back(call);
        return found;
    };
    Vexlor::g_Render.GetRecorder().Enable(true);
    Vexlor::g_Render.GetRecorder().Clear();
    Bind(1, m_pKeeper, "");
    Bind(0x2002, m_pWolf, "beacon");
    Set()->RenderNames();
    EXPECT_TRUE(texts("beacon").empty()) << "a disabled event";

    Bind(1, m_pHero, "gate");
    m_pScene->RenderOverlay();
    const std::vector<Vexlor::VLDrawCall> drawn = texts("gate");
    ASSERT_EQ(drawn.size(), 1u);
    int x = 0;
    int y = 0;
    const D3DXVECTOR3& pos = m_pHero->GetPos();
    ASSERT_TRUE(Vexlor::g_Render.WorldToScreen(pos.x, pos.y, pos.z, &x, &y));
    const int width = font.GetWidth("gate");
    // A name narrower than 40 pixels is centred in a 40 pixel box, and integer division makes that
    // differ from the plain formula for odd widths: 25 gives x - 20 + 7 = x - 13, while x - 25 / 2
    // would be x - 12.
    EXPECT_EQ(drawn[0].x1, width < 40 ? x - 20 + (40 - width) / 2 : x - width / 2) << "centred on the point";
    EXPECT_EQ(drawn[0].y1, y - 100 + GUI::CHeadSay::GetTextOffset()) << "100 pixels above it";
    Vexlor::g_Render.GetRecorder().Enable(false);
    font.Reset();
}

TEST_F(EventEntityTest, AnEventWhoseNodeLeftUseIsSkippedAndReused)
{
    CEventEntity* entity = Bind(3, m_pKeeper, "sign");
    ASSERT_EQ(Set()->FindByWorldID(90), entity);
    m_pKeeper->GetActor()->Reset();
    m_pKeeper->SetValid(false);
    EXPECT_FALSE(entity->IsValid());
    EXPECT_EQ(entity->GetNode(), nullptr);
    EXPECT_EQ(Set()->FindByWorldID(90), nullptr);
    m_pHero->SetPos(1300, 1000);
    Set()->CheckTrigger(m_pHero);
    EXPECT_EQ(Triggers(), 0);
    EXPECT_EQ(Set()->Add(1), entity);
    EXPECT_EQ(Set()->GetCount(), 1);
}

TEST_F(EventEntityTest, EntitiesLogTheirMakingAndEnding)
{
    Bind(1, m_pKeeper);
    Bind(2, m_pWolf);
    Set()->Clear();
    EXPECT_EQ(ReadLogText("event"), "new\nnew\ndel\ndel\n");
}

// The world scene's frames test the main character's position: walking
// into the sign's range plays its effect once.
TEST_F(EventEntityTest, TheMainCharacterWalksIntoASampleEventAndItsEffectPlays)
{
    Bind(3, m_pKeeper, "sign");
    // At 700 the keeper is 600 away. The range of 250 begins at 1050, so the walk to 1100 ends 50
    // inside it.
    m_pHero->SetPos(700, 1000);
    Frames(2);
    EXPECT_EQ(Triggers(), 0);
    m_pHero->WalkTo(1100, 1000);
    // The cap of 300 frames turns a walk that does not arrive into a failed assertion instead of
    // an endless loop.
    for (int frame = 0; frame < 300 && !m_pHero->IsArrive(); ++frame)
        Frames(1);
    ASSERT_TRUE(m_pHero->IsArrive());
    Frames(2);
    EXPECT_EQ(Triggers(), 1);
    int shown = 0;
    for (int i = 0; i < m_pScene->GetEffectCnt(); ++i)
        if (m_pScene->GetEffect(i)->IsValid() && m_pScene->GetEffect(i)->GetTag() == 3)
            ++shown;
    EXPECT_EQ(shown, 1);
}

} // namespace
