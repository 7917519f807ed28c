/*
 * Checks how a texture set gives ids to names and loads pictures by id. A name goes through
 * GetTextureID, which the fixture points at VLTexSet, and the id it returns then selects the
 * record and the picture. The provider is a static function, so it serves whichever set is alive
 * at the time.
 */
#include "TableTestDir.h"

#include "support/Pictures.h"
#include "tables/VLTexSet.h"

namespace {

// Names resolve through GetTextureID as the program resolves them.
class VLTexSetTest : public TableTestDir {
protected:
    void SetUp() override
    {
        TableTestDir::SetUp();
        SetTextureIdProvider(&VLTexSet::GetTextureIDOf);
    }
    void TearDown() override
    {
        // Cleared first, so that no name resolves through VLTexSet while the game tables are being
        // released.
        SetTextureIdProvider(nullptr);
        TableTestDir::TearDown();
    }
};

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(VLTexSetTest, EachNameKeepsOneIdUntilTheSetIsFull)
{
    {
        VLTexSet set(3);
        EXPECT_EQ(GetTextureID("texture/ui/a.tga"), 0);
        EXPECT_EQ(GetTextureID("texture/ui/b.tga"), 1);
        EXPECT_EQ(GetTextureID("texture/ui/a.tga"), 0);
        // c takes the last of the three ids, so d gets -1, while b, already named, still resolves
        // to 1.
        EXPECT_EQ(GetTextureID("texture/ui/c.tga"), 2);
        EXPECT_EQ(GetTextureID("texture/ui/d.tga"), -1);
        EXPECT_EQ(GetTextureID("texture/ui/b.tga"), 1);
        ASSERT_NE(set.GetRawDataInfo(1), nullptr) << "a named texture's record exists";
        EXPECT_STREQ(set.GetRawDataInfo(1)->szDataName, "texture/ui/b.tga");
        EXPECT_NE(ReadLog("error").find("RawDataSet OverMax Dynamic ID, MaxIDCnt = 3, Index = 3"), std::string::npos);
    }
    // With the set destroyed the instance pointer is null, and a name gives 0, not the -1 of a
    // full set.
    EXPECT_EQ(VLTexSet::I(), nullptr);
    EXPECT_EQ(GetTextureID("texture/ui/a.tga"), 0) << "without a texture set";
}

TEST_F(VLTexSetTest, TexturesLoadOnRequestAndEachFailedAttemptIsCountedAndLogged)
{
    WriteFile("texture/ui/ok.tga", testsupport::MakeTga(3, 2, 0xff102030u));
    VLTexSet set(8);
    const int ok = GetTextureID("texture/ui/ok.tga");
    const int missing = GetTextureID("texture/ui/missing.tga");

    const auto* texture = static_cast<const Vexlor::VLTexture*>(set.GetRawData(ok, false));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 3);
    EXPECT_EQ(texture->GetRow(1)[2], 0xff102030u);
    EXPECT_EQ(set.GetRawData(ok, true), texture) << "loaded once, kept";
    EXPECT_EQ(set.GetRawDataInfo(ok)->nLoadCnt, 1);

    EXPECT_EQ(set.GetRawData(missing, false), nullptr);
    EXPECT_EQ(set.GetRawData(missing, true), nullptr);
    // A failure is not remembered: both requests tried the file again, hence two attempts here and
    // two log lines below.
    EXPECT_EQ(set.GetRawDataInfo(missing)->nLoadCnt, 2);
    EXPECT_EQ(set.GetLoadedCnt(), 1);
    EXPECT_EQ(CountOf(ReadLog("error"), "Load Raw Data [texture/ui/missing.tga] Failed! (ID = 1)"), 2u);
    EXPECT_EQ(set.GetRawData(5, false), nullptr) << "an id no name was given";
    EXPECT_EQ(set.GetRawData(-1, false), nullptr);

    set.ReleaseLoadedData(true);
    EXPECT_EQ(set.GetLoadedCnt(), 0);
    ASSERT_NE(set.GetRawData(ok, false), nullptr) << "a released texture loads again";
    // Releasing keeps nLoadCnt, so the second load raises it from 1 to 2.
    EXPECT_EQ(set.GetRawDataInfo(ok)->nLoadCnt, 2);
}
