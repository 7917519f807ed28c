/*
 * Checks that the scene's groups of render states, texture stage states and lights hold the
 * expected values, and that a Begin and its End leave the Direct3D device as they found it. The
 * caps are set before Create, which picks the texture filters from them; a test then reads the
 * groups entry by entry or runs the pairs and compares the device with a snapshot. Fog stands
 * apart: SetFog writes to the device it is given and needs no Create.
 */
#include "support/DeviceSnapshot.h"
#include "support/SceneTestDir.h"

#include "engine/VLRender.h"
#include "scene/CRenderStateSet.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

using Vexlor::g_Render;

namespace {

// The device's states are put back when the test ends; every test starts
// from the same lights: 0 off, 1 and 2 on, each pointing its own way.
class CRenderStateSetTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        // Taken before the test changes anything on the device, so that TearDown goes back to the
        // state from before the test.
        m_saved = std::make_unique<enginetest::DeviceSnapshot>(*m_device);
        // Light 0 points along x = 1, z = -1 and is off. The pair test relies on both:
        // BeginLitObjects has to switch the light on, and BeginCharacters takes over its
        // direction.
        for (uint32_t i = 0; i < 3; ++i) {
            D3DLIGHT8 light;
            light.Type = i == 1 ? D3DLIGHT_POINT : D3DLIGHT_DIRECTIONAL;
            light.Direction.x = float(i + 1);
            light.Direction.z = -1.0f;
            light.Range = 10.0f * float(i);
            m_device->SetLight(i, &light);
            m_device->LightEnable(i, i != 0);
        }
    }
    void TearDown() override
    {
        m_saved.reset();
        SceneTestDir::TearDown();
    }

    void SetCaps(uint32_t rasterCaps, uint32_t maxAnisotropy)
    {
        D3DCAPS8 caps;
        caps.RasterCaps = rasterCaps;
        caps.MaxAnisotropy = maxAnisotropy;
        m_device->SetDeviceCaps(caps);
    }

    // The (state, value) entries of a group from an entry on.
    static std::vector<std::pair<uint32_t, uint32_t>> Entries(const Vexlor::lwRenderStateAtomSet* group,
                                                              uint32_t from, uint32_t to)
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        uint32_t state = 0;
        uint32_t value = 0;
        // GetStateValue is false for an entry that holds nothing, so gaps are skipped and a range
        // of 20 can give six pairs.
        for (uint32_t i = from; i < to; ++i)
            if (group->GetStateValue(i, &state, &value))
                out.emplace_back(state, value);
        return out;
    }

    uint32_t RenderState(uint32_t state) const
    {
        uint32_t value = 0;
        m_device->GetRenderState(state, &value);
        return value;
    }

    IDirect3DDevice8* m_device = g_Render.GetDevice();
    std::unique_ptr<enginetest::DeviceSnapshot> m_saved;
};

using Entry = std::pair<uint32_t, uint32_t>;

} // namespace

TEST_F(CRenderStateSetTest, TheGroupsHoldTheirStatesAndLinearFiltersWithoutAnisotropy)
{
    // The maximum of 16 is there, but the caps lack the anisotropy bit, and that bit decides: the
    // filters have to be linear.
    SetCaps(0, 16);
    CRenderStateSet set;
    ASSERT_TRUE(set.Create(m_device));
    EXPECT_EQ(set.GetGroup(CRenderStateSet::kUnused3), nullptr);
    EXPECT_EQ(set.GetGroup(CRenderStateSet::kUnused4), nullptr);

    const std::vector<Entry> linear = {{D3DTSS_MINFILTER, 2}, {D3DTSS_MAGFILTER, 2}, {D3DTSS_MIPFILTER, 2}};
    const auto* alpha = set.GetGroup(CRenderStateSet::kAlpha);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetSize(), 20u);
    // A group has 20 entries, with texture stage states from entry 10 on; this one fills six and
    // has no stage states. Blend factors 5 and 6 are source alpha and inverse source alpha in
    // Direct3D.
    EXPECT_EQ(Entries(alpha, 0, 20), (std::vector<Entry>{{D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_SRCBLEND, 5},
                                                         {D3DRS_DESTBLEND, 6}, {D3DRS_ZENABLE, 1},
                                                         {D3DRS_ZWRITEENABLE, 1}, {D3DRS_MULTISAMPLEANTIALIAS, 1}}));
    const auto* lit = set.GetGroup(CRenderStateSet::kLitObjects);
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(Entries(lit, 0, 10),
              (std::vector<Entry>{{D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_AMBIENT, 0xFFA0A0A0}, {D3DRS_LIGHTING, 1}}));
    // The two address modes come first and push the filters to entry 12, which is why the
    // anisotropy test reads this group from 12 and the others from 10.
    std::vector<Entry> litStages = {{D3DTSS_ADDRESSU, 1}, {D3DTSS_ADDRESSV, 1}};
    litStages.insert(litStages.end(), linear.begin(), linear.end());
    EXPECT_EQ(Entries(lit, 10, 20), litStages);
    const auto* characters = set.GetGroup(CRenderStateSet::kCharacters);
    ASSERT_NE(characters, nullptr);
    EXPECT_EQ(Entries(characters, 0, 10), (std::vector<Entry>{{D3DRS_LIGHTING, 1}, {D3DRS_AMBIENT, 0xFFC0C0C0}}));
    EXPECT_EQ(Entries(characters, 10, 20), linear);
    const auto* transparent = set.GetGroup(CRenderStateSet::kTransparent);
    ASSERT_NE(transparent, nullptr);
    EXPECT_EQ(Entries(transparent, 0, 10), (std::vector<Entry>{{D3DRS_LIGHTING, 0}, {D3DRS_ALPHABLENDENABLE, 1},
                                                               {D3DRS_SRCBLEND, 5}, {D3DRS_DESTBLEND, 6}}));
    EXPECT_EQ(Entries(transparent, 10, 20), linear);

    const D3DLIGHT8& litLight = set.GetLitObjectsLight();
    // The root of 2.25 is 1.5, so n is 0.667 and the unit direction has x = -0.667 and z = -0.333.
    const float n = 1.0f / std::sqrt(2.25f);
    EXPECT_EQ(litLight.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_NEAR(litLight.Direction.x, -n, 1e-6f);
    EXPECT_NEAR(litLight.Direction.z, -0.5f * n, 1e-6f);
    EXPECT_EQ(litLight.Diffuse.a, 1.0f);
    EXPECT_EQ(litLight.Range, 0.0f);
    EXPECT_NEAR(set.GetCharactersLight().Direction.y, -1.0f / std::sqrt(3.0f), 1e-6f);
}

TEST_F(CRenderStateSetTest, ADeviceWithAnisotropyFiltersAnisotropicallyUpToItsMaximum)
{
    SetCaps(D3DPRASTERCAPS_ANISOTROPY, 8);
    CRenderStateSet set;
    ASSERT_TRUE(set.Create(m_device));
    const std::vector<Entry> anisotropic = {
        {D3DTSS_MINFILTER, 3}, {D3DTSS_MAGFILTER, 3}, {D3DTSS_MIPFILTER, 3}, {D3DTSS_MAXANISOTROPY, 8}};
    EXPECT_EQ(Entries(set.GetGroup(CRenderStateSet::kCharacters), 10, 20), anisotropic);
    EXPECT_EQ(Entries(set.GetGroup(CRenderStateSet::kTransparent), 10, 20), anisotropic);
    EXPECT_EQ(Entries(set.GetGroup(CRenderStateSet::kLitObjects), 12, 20), anisotropic);
}

TEST_F(CRenderStateSetTest, EveryPairLeavesTheDeviceAsItFoundIt)
{
    SetCaps(D3DPRASTERCAPS_ANISOTROPY, 4);
    CRenderStateSet set;
    ASSERT_TRUE(set.Create(m_device));
    // Both values differ from what the groups set, 1 and 0xFFA0A0A0, so a missing restore shows.
    // The snapshot comes after them, which makes them part of the state to get back to.
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    m_device->SetRenderState(D3DRS_AMBIENT, 0xFF123456);
    const enginetest::DeviceSnapshot before(*m_device);

    set.BeginAlpha();
    EXPECT_EQ(RenderState(D3DRS_ALPHABLENDENABLE), 1u);
    set.BeginLitObjects();
    EXPECT_EQ(RenderState(D3DRS_AMBIENT), 0xFFA0A0A0u);
    D3DLIGHT8 light0;
    bool on = false;
    m_device->GetLight(0, &light0);
    m_device->GetLightEnable(0, &on);
    EXPECT_TRUE(on);
    EXPECT_EQ(std::memcmp(&light0, &set.GetLitObjectsLight(), sizeof(light0)), 0);
    set.EndLitObjects();
    EXPECT_EQ(RenderState(D3DRS_AMBIENT), 0xFF123456u);

    // The characters' light takes its direction from light 0 as the device holds it at this
    // moment. EndLitObjects has to come first, or the direction would be that of the lit objects'
    // light.
    set.BeginCharacters();
    m_device->GetLight(0, &light0);
    EXPECT_EQ(light0.Direction.x, 1.0f) << "light 0's direction";
    EXPECT_EQ(light0.Direction.z, -1.0f);
    EXPECT_EQ(light0.Diffuse.r, 1.0f) << "the characters' own colour";
    set.EndCharacters();

    set.BeginTransparent();
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), 0u);
    set.BeginLitObjects();  // the transparent pass calls back into the lit objects
    set.EndLitObjects();
    set.EndTransparent();
    set.EndAlpha();
    EXPECT_EQ(before.Changes(), std::vector<std::string>{});
}

TEST_F(CRenderStateSetTest, WithoutGroupsTheBeginsAndEndsDoNothing)
{
    const enginetest::DeviceSnapshot before(*m_device);
    // One round has a Create that fails on a null device, the other a set released after a good
    // Create. The snapshot is from before both, so it also shows that Create and Release leave the
    // device unchanged.
    for (bool released : {false, true}) {
        SCOPED_TRACE(released);
        CRenderStateSet set;
        if (released) {
            ASSERT_TRUE(set.Create(m_device));
            set.Release();
        } else {
            EXPECT_FALSE(set.Create(nullptr));
        }
        for (int g = 0; g < CRenderStateSet::kGroups; ++g)
            EXPECT_EQ(set.GetGroup(CRenderStateSet::Group(g)), nullptr);
        set.BeginAlpha();
        set.BeginLitObjects();
        set.BeginCharacters();
        set.BeginTransparent();
        // Compared before the Ends run, since they could undo a change and hide it.
        EXPECT_EQ(before.Changes(), std::vector<std::string>{}) << "the Begins changed nothing";
        set.EndTransparent();
        set.EndCharacters();
        set.EndLitObjects();
        set.EndAlpha();
        EXPECT_EQ(before.Changes(), std::vector<std::string>{});
    }
}

TEST_F(CRenderStateSetTest, LinearFogSetsStartAndEndOtherFogOnlyTheDensity)
{
    CRenderStateSet set;
    // Direct3D takes a float render state as the float's bits in a 32-bit value: 0.25f is
    // 0x3E800000.
    const auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof(b));
        return b;
    };
    for (uint32_t mode : {D3DFOG_LINEAR, D3DFOG_EXP}) {
        SCOPED_TRACE(mode);
        // Zeroed in each round, so a state that SetFog does not write reads as 0 and nothing from
        // the linear round is left in the next.
        for (uint32_t s : {D3DRS_FOGENABLE, D3DRS_FOGSTART, D3DRS_FOGEND, D3DRS_FOGDENSITY, D3DRS_RANGEFOGENABLE})
            m_device->SetRenderState(s, 0);
        set.SetFog(m_device, 10.0f, 90.0f, 0xFF8090A0, mode, mode == D3DFOG_LINEAR, 0.25f);
        EXPECT_EQ(RenderState(D3DRS_FOGENABLE), 1u);
        EXPECT_EQ(RenderState(D3DRS_FOGCOLOR), 0xFF8090A0u);
        EXPECT_EQ(RenderState(D3DRS_FOGVERTEXMODE), mode);
        const bool linear = mode == D3DFOG_LINEAR;
        EXPECT_EQ(RenderState(D3DRS_FOGSTART), linear ? bits(10.0f) : 0u);
        EXPECT_EQ(RenderState(D3DRS_FOGEND), linear ? bits(90.0f) : 0u);
        EXPECT_EQ(RenderState(D3DRS_FOGDENSITY), linear ? 0u : bits(0.25f));
        EXPECT_EQ(RenderState(D3DRS_RANGEFOGENABLE), linear ? 1u : 0u);
    }
}
