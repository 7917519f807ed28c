/*
 * Runs against the one global device and checks two things: a set of states can be applied and
 * undone, and an output reset reaches its registered handlers. The first test fills a set, lets
 * Begin write it and compares device snapshots before and after End. The second registers plain
 * functions that append to a shared string, so the string shows both the order and the number of
 * calls.
 */
#include "support/DeviceSnapshot.h"
#include "support/LogCapture.h"

#include "engine/VLObjectFactory.h"
#include "engine/VLRender.h"
#include "engine/VLSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace enginetest;
using namespace Vexlor;

TEST(lwRenderStateAtomSet, BeginSetsTheEntriesAndEndPutsBackWhatTheDeviceHeld)
{
    IDirect3DDevice8& device = *g_Render.GetDevice();
    DeviceSnapshot saved(device);
    LogCapture log;
    std::unique_ptr<lwRenderStateAtomSet> group;
    EXPECT_LT(lwGUIDCreateObject(&group, 27), 0);
    ASSERT_EQ(lwGUIDCreateObject(&group, kClassRenderStateAtomSet), 0);
    EXPECT_LT(group->Allocate(21), 0);
    ASSERT_EQ(group->Allocate(20), 0);
    EXPECT_LT(group->SetStateValue(20, D3DRS_LIGHTING, 1), 0);
    EXPECT_LT(group->End(&device), 0) << "nothing to put back";
    // Entry 3 is a render state, entry 12 a stage-0 state with the same number.
    ASSERT_EQ(group->SetStateValue(3, D3DRS_AMBIENT, 0xFF202020), 0);
    ASSERT_EQ(group->SetStateValue(12, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP), 0);
    device.SetRenderState(D3DRS_AMBIENT, 0xFF0000FF);
    device.SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_MIRROR);
    // Taken after the two direct device writes, so Changes counts only what Begin alters: two
    // states, then none once End has run.
    const DeviceSnapshot before(device);

    EXPECT_LT(group->Begin(nullptr), 0);
    ASSERT_EQ(group->Begin(&device), 0);
    uint32_t value = 0;
    device.GetRenderState(D3DRS_AMBIENT, &value);
    EXPECT_EQ(value, 0xFF202020u);
    device.GetTextureStageState(0, D3DTSS_ADDRESSU, &value);
    EXPECT_EQ(value, uint32_t(D3DTADDRESS_CLAMP));
    EXPECT_EQ(before.Changes().size(), 2u);
    ASSERT_EQ(group->End(&device), 0);
    EXPECT_EQ(before.Changes(), std::vector<std::string>{});
    // End without a Begin and Begin on null fail too, but add no line.
    EXPECT_EQ(log.Lines().size(), 3u) << "the unknown class, the size and the entry";
}

namespace {

std::string& Calls()
{
    static std::string calls;
    return calls;
}

long Lost()
{
    Calls() += "lost ";
    return 1;
}

long Reset()
{
    Calls() += "reset ";
    return 1;
}

} // namespace

TEST(lwResetOutputDevice, CallsTheLoseHandlersThenTheResetHandlersEachOnce)
{
    Calls().clear();
    lwRegisterOutputResetDeviceProc(&Reset);
    lwRegisterOutputLoseDeviceProc(&Lost);
    // Lost goes in twice yet may run only once, and Reset goes in first yet runs last.
    lwRegisterOutputLoseDeviceProc(&Lost);
    lwResetOutputDevice();
    EXPECT_EQ(Calls(), "lost reset ");
}
