// The window's mouse cursors: loaded from pictures whatever the file's
// extension, drawn last at the mouse with the top-left pixel as hot spot.
#include "ScreenFixture.h"

#include "engine/VLCursor.h"
#include "support/DamagedCopies.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace enginetest;
using namespace Vexlor;

namespace {

// A PNG picture that the tests save under .ani names.
std::string SampleCursor() { return testsupport::ReadFile(std::string(GIX_TEST_DATA_DIR) + "/green8.png"); }

// The caller owns the returned cursor; SetCursor and SetClassCursor only get its raw pointer.
std::unique_ptr<VLCursor> WriteAndLoad(const char* file, const std::string& bytes)
{
    testsupport::WriteFile(file, bytes);
    return VLCursor::LoadFromFile(file);
}

std::vector<VLDrawCall> CursorCalls()
{
    std::vector<VLDrawCall> calls;
    for (const VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        if (call.kind == VLDrawKind::Cursor)
            calls.push_back(call);
    return calls;
}

class VLCursorScreen : public ScreenFixture {
protected:
    // Both cursor settings are global and would carry over to the next test, so they are cleared
    // before the base class ends the app.
    void TearDown() override
    {
        SetCursor(nullptr);
        SetClassCursor(nullptr);
        ScreenFixture::TearDown();
    }
};

} // namespace

TEST_F(VLCursorScreen, TheShownCursorDrawsLastAtTheMouseWithItsHotSpotTopLeft)
{
    const std::unique_ptr<VLCursor> cursor = WriteAndLoad("normal.ani", SampleCursor());
    ASSERT_TRUE(cursor) << "a PNG named .ani";
    // SetCursor returns the cursor it replaces: null here, and this one when it is taken away
    // below.
    EXPECT_EQ(SetCursor(cursor.get()), nullptr);
    m_app.SetMouseXY(50, 60);
    // The red square covers the mouse position and its surroundings, so green pixels prove that
    // the cursor came later and red ones show where it ends.
    m_app.draw = [] { g_Render.FillRect(0, 0, 100, 100, 0xffff0000); };
    m_app.Frame(1);

    const auto& calls = g_Render.GetRecorder().GetCalls();
    ASSERT_FALSE(calls.empty());
    const VLDrawCall& last = calls.back();
    EXPECT_EQ(last.kind, VLDrawKind::Cursor);
    EXPECT_EQ(last.text, "normal.ani");
    EXPECT_EQ(last.x1, 50);
    EXPECT_EQ(last.y1, 60);
    // The picture is 8 pixels wide and x2 is exclusive: from 50 it covers columns 50 to 57, and
    // from 60 rows 60 to 67. So (57, 67) is green, while (49, 60) and (58, 68) stay red.
    EXPECT_EQ(last.x2 - last.x1, 8);
    EXPECT_EQ(ScreenPixel(50, 60), 0x00ff00u) << "over the frame's drawing";
    EXPECT_EQ(ScreenPixel(57, 67), 0x00ff00u);
    EXPECT_EQ(ScreenPixel(49, 60), 0xff0000u);
    EXPECT_EQ(ScreenPixel(58, 68), 0xff0000u);
    // SDL_QUERY reads the pointer's state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the system pointer hides behind ours";

    EXPECT_EQ(SetCursor(nullptr), cursor.get());
    m_app.Frame(2);
    EXPECT_TRUE(CursorCalls().empty());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "without a cursor of ours the system pointer shows";
}

TEST_F(VLCursorScreen, TheWindowsOwnCursorShowsWhileNoCurrentOneIsSetAndADestroyedOneNever)
{
    std::unique_ptr<VLCursor> own = WriteAndLoad("own.ani", SampleCursor());
    std::unique_ptr<VLCursor> current = WriteAndLoad("current.ani", SampleCursor());
    ASSERT_TRUE(own && current);
    SetClassCursor(own.get());
    m_app.Frame(1);
    ASSERT_EQ(CursorCalls().size(), 1u);
    EXPECT_EQ(CursorCalls()[0].text, "own.ani");

    SetCursor(current.get());
    m_app.Frame(2);
    ASSERT_EQ(CursorCalls().size(), 1u);
    EXPECT_EQ(CursorCalls()[0].text, "current.ani");

    // Destroying a cursor must clear the setting that points to it, or the next frame would draw
    // from freed memory. The window's own cursor then shows again, until it is destroyed too.
    current.reset();
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(GetShownCursor(), own.get());
    own.reset();
    EXPECT_EQ(GetClassCursor(), nullptr);
    m_app.Frame(3);
    EXPECT_TRUE(CursorCalls().empty());
}

TEST(VLCursor, MissingUnreadableAndDamagedFilesGiveNoCursorAndNeverCrash)
{
    const testsupport::ScopedWorkDir dir;
    EXPECT_EQ(VLCursor::LoadFromFile("cursor/none.ani"), nullptr);
    EXPECT_EQ(VLCursor::LoadFromFile(nullptr), nullptr);
    EXPECT_EQ(WriteAndLoad("tga.ani", testsupport::MakeTga(4, 4, 0xffffffffu)), nullptr)
        << "a TGA's header does not name its format";
    // Counts the damaged copies that still load; with none, the width check inside would never
    // have run.
    int loaded = 0;
    testsupport::ForEachDamagedCopy(SampleCursor(), [&](std::string_view copy) {
        const std::unique_ptr<VLCursor> cursor = WriteAndLoad("damaged.ani", std::string(copy));
        if (cursor) {
            ++loaded;
            // ASSERT_GT leaves only the lambda, so a failure here does not stop the copies that
            // follow.
            ASSERT_GT(cursor->GetPicture().GetWidth(), 0);
        }
    });
    EXPECT_GT(loaded, 0);
}
