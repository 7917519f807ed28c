/*
 * Checks the base object of the GUI: the table that gives each object its id, copying, the
 * rectangle used for hits, and the walks up the parent chain. An object enters the static table
 * when it is constructed and leaves an empty entry when destroyed. Positions are set relative to
 * the parent; Refresh turns them into the screen rectangle that the hit tests read, so a move has
 * no effect on them until then.
 */
#include "GuiFixture.h"

#include "gui/core/CDrag.h"
#include "gui/core/CGuiData.h"

using GUI::CGuiData;

namespace {

using CGuiDataTest = GuiFixture;

// Another class of GUI object, which copies must refuse.
class COtherGui : public CGuiData {
public:
    // Has to return its own class; the inherited Clone would build a plain CGuiData.
    CGuiData* Clone() override { return new COtherGui(*this); }
};

CGuiData* MakeGui(int left, int top, int width, int height, CGuiData* parent = nullptr)
{
    auto* gui = new CGuiData;
    gui->SetPos(left, top);
    gui->SetSize(width, height);
    // The parent is set before Refresh, which adds its screen position to the object's own.
    gui->SetParent(parent);
    gui->Refresh();
    return gui;
}

} // namespace

TEST_F(CGuiDataTest, IdsCountFromOneAndADestroyedObjectsIdIsNeverGivenAgain)
{
    // Empties the table of whatever the fixture put there, so that the next object gets id 1.
    CGuiData::ClearAllGui();
    auto* first = new CGuiData;
    EXPECT_EQ(first->GetID(), 1);
    EXPECT_EQ(CGuiData::GetGui(1), first);
    delete first;
    EXPECT_EQ(CGuiData::GetGui(1), nullptr);
    auto* second = new CGuiData;
    EXPECT_EQ(second->GetID(), 2);
    EXPECT_EQ(ReadLog("gui"), "") << "a destroyed object's id gives null silently";

    // Two ids were given, so 3 is the first one unknown. It is logged, as are 0 and -1, while the
    // destroyed object's 1 was silent.
    const struct {
        int id;
        const char* line;
    } kCases[] = {{0, "NULL GUI\n"}, {3, "BIG[3] GUI\n"}, {-1, "BIG[-1] GUI\n"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CGuiData::GetGui(c.id), nullptr);
        EXPECT_NE(ReadLog("gui").find(c.line), std::string::npos);
    }

    CGuiData::ClearAllGui();
    EXPECT_EQ(CGuiData::GetGui(2), nullptr);
    EXPECT_EQ((new CGuiData)->GetID(), 1) << "after the clear ids start again";
}

TEST_F(CGuiDataTest, CopiesTakeTheSettingsAndAnOwnDragRecordButNeverTheId)
{
    CGuiData* parent = MakeGui(0, 0, 500, 500);
    CGuiData* source = MakeGui(3, 4, 10, 20, parent);
    source->SetName("source");
    source->SetHint("hint");
    source->nTag = 7;
    source->SetIsDrag(true);
    source->GetDrag()->SetStartDistance(5);
    // Sets the mouse-in flag on the source. Clone leaves it behind, whereas CopyFrom below carries
    // it over.
    ASSERT_TRUE(source->InRect(5, 5));

    CGuiData* clone = source->Clone();
    EXPECT_NE(clone->GetID(), source->GetID());
    EXPECT_EQ(CGuiData::GetGui(clone->GetID()), clone);
    EXPECT_EQ(clone->GetName(), "source");
    EXPECT_EQ(clone->GetParent(), parent);
    // 3 + 10 = 13: the screen rectangle is copied as well and needs no Refresh.
    EXPECT_EQ(clone->GetX2(), 13);
    EXPECT_EQ(clone->nTag, 7);
    EXPECT_FALSE(clone->GetIsMouseIn());
    ASSERT_NE(clone->GetDrag(), nullptr);
    // With a shared record, switching off one object's drag would take the other's away.
    EXPECT_NE(clone->GetDrag(), source->GetDrag());
    EXPECT_EQ(clone->GetDrag()->GetStartDistance(), 5);

    CGuiData* target = MakeGui(0, 0, 1, 1);
    ASSERT_TRUE(target->CopyFrom(source));
    EXPECT_EQ(target->GetParent(), nullptr) << "the parent stays";
    EXPECT_TRUE(target->GetIsMouseIn());
    EXPECT_EQ(target->GetHint(), "hint");
    EXPECT_NE(target->GetDrag(), source->GetDrag());

    CGuiData* other = new COtherGui;
    EXPECT_FALSE(target->CopyFrom(nullptr));
    // Both directions are refused, so the classes must be the same; being derived from the
    // target's class is not enough.
    EXPECT_FALSE(target->CopyFrom(other));
    EXPECT_FALSE(other->CopyFrom(target));
    EXPECT_EQ(target->GetName(), "source") << "a refused copy changes nothing";
    EXPECT_NE(dynamic_cast<COtherGui*>(other->Clone()), nullptr);
}

TEST_F(CGuiDataTest, HitTestsUseTheLastRefreshWithBothEdgesInside)
{
    CGuiData* form = MakeGui(100, 50, 200, 100);
    CGuiData* control = MakeGui(10, 20, 30, 40, form);
    EXPECT_EQ(control->GetX(), 110);
    EXPECT_EQ(control->GetY2(), 110);
    // GetRight stays relative to the parent, 10 + 30 = 40, while GetX and GetY2 include the form's
    // position: 100 + 10 and 50 + 20 + 40.
    EXPECT_EQ(control->GetRight(), 40);
    const struct {
        int x, y;
        bool inside;
    } kCases[] = {{110, 70, true}, {140, 110, true}, {141, 80, false}, {109, 80, false}, {120, 111, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(control->InRect(c.x, c.y), c.inside);
        // InRect also stores its answer, which GetIsMouseIn returns until the next test.
        EXPECT_EQ(control->GetIsMouseIn(), c.inside);
    }

    control->SetPos(0, 0);
    EXPECT_TRUE(control->InRect(112, 72)) << "no Refresh yet: the old rectangle";
    EXPECT_FALSE(control->InRect(100, 50));
    control->Refresh();
    EXPECT_TRUE(control->InRect(100, 50));
    EXPECT_TRUE(control->MouseRun(100, 50, 0));

    form->SetIsShow(false);
    // Looks at the control's own flags only; IsNormal goes up through the parents as well.
    EXPECT_TRUE(control->IsShowAndEnabled());
    EXPECT_FALSE(control->IsNormal()) << "an ancestor is hidden";
    form->SetIsShow(true);
    EXPECT_TRUE(control->IsNormal());
    control->SetIsEnabled(false);
    EXPECT_FALSE(control->MouseRun(100, 50, 0));
    EXPECT_FALSE(control->IsNormal());
}

TEST_F(CGuiDataTest, AParentLoopEndsTheWalksInsteadOfHanging)
{
    CGuiData* a = MakeGui(1, 1, 5, 5);
    CGuiData* b = MakeGui(1, 1, 5, 5, a);
    a->SetParent(b);
    // a and b are each other's parent. Both walks stop at a depth limit and log it, and IsNormal
    // still answers true because neither object is hidden or disabled.
    a->Refresh();
    EXPECT_TRUE(a->IsNormal());
    EXPECT_NE(ReadLog("gui").find("parent chain deeper than"), std::string::npos);
}

TEST_F(CGuiDataTest, AllAddToFormSkipsTheEmptyEntries)
{
    // Static because a local class can't use its function's automatic variables; it is set to 0
    // below since it outlives a single run of the test.
    static int s_added = 0;
    struct CCounting : CGuiData {
        void AddToForm() override { ++s_added; }
    };
    s_added = 0;
    new CCounting;
    // Leaves an empty entry between two live ones, which the walk over the table must pass over.
    delete new CCounting;
    new CCounting;
    CGuiData::AllAddToForm();
    EXPECT_EQ(s_added, 2);
}
