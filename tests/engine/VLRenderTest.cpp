/*
 * Checks what the flat drawing calls of the renderer record and which pixels they leave, along
 * with the conversion of text between encodings. A test stores its drawing in m_app.draw, Frame
 * runs it, and afterwards the recorder lists the calls while CaptureScreen and BmpImage give the
 * pixels. Both are looked at because a call can be recorded and still change nothing, as a fully
 * transparent fill does. g_Render and the font face file outlive a single test, so a print style
 * or face file changed here is put back.
 */
#include "ScreenFixture.h"

#include "engine/CVLFont.h"
#include "engine/VLRender.h"
#include "engine/VLTextCodec.h"
#include "platform/Gbk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace enginetest;
using namespace Vexlor;

namespace {

const char* const kChinese = "中文";  // GBK bytes in the program

std::string DataFile(const char* name) { return std::string(GIX_TEST_DATA_DIR) + "/" + name; }

using VLRenderFrame = ScreenFixture;

} // namespace

TEST_F(VLRenderFrame, RectanglePictureAndChineseTextAreRecordedAndShowInTheSavedBmp)
{
    VLPicture picture;
    ASSERT_TRUE(picture.Load(DataFile("green8.png").c_str()));
    CVLFont font;
    ASSERT_TRUE(font.CreateFont(&g_Render, "宋体", 16, 3, 0));
    // The drawing does not run here but inside Frame. It holds picture and font by reference, so
    // both must still exist when a frame is drawn.
    m_app.draw = [&] {
        g_Render.FillRect(10, 10, 60, 40, 0xffff0000);
        g_Render.DrawPicture(picture, 100, 10);
        font.DrawText(kChinese, 10, 100, 0xffffffff);
    };
    m_app.Frame(1);

    const auto& calls = g_Render.GetRecorder().GetCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, VLDrawKind::FillRect);
    EXPECT_EQ(calls[0].colour, 0xffff0000u);
    EXPECT_EQ(calls[1].kind, VLDrawKind::Picture);
    // No size is passed to DrawPicture, so the recorded box comes from the picture itself, 8
    // pixels wide.
    EXPECT_EQ(calls[1].x2 - calls[1].x1, 8);
    EXPECT_EQ(calls[1].text, DataFile("green8.png"));
    EXPECT_EQ(calls[2].kind, VLDrawKind::Text);
    EXPECT_EQ(calls[2].text, kChinese);
    // The bounds on the text box are loose because its exact size depends on the glyphs of the
    // font file.
    EXPECT_GT(calls[2].x2 - calls[2].x1, 16);
    EXPECT_GT(calls[2].y2 - calls[2].y1, 10);

    ASSERT_TRUE(g_Render.CaptureScreen("frame.bmp"));
    const testsupport::BmpImage bmp("frame.bmp");
    ASSERT_TRUE(bmp.IsLoaded());
    EXPECT_EQ(bmp.Width(), 320);
    // The points lie inside the rectangle (10 to 60 by 10 to 40), inside the picture (from 100,
    // 10) and away from all three drawings. The pixels come without alpha, so the background is
    // masked to 24 bits.
    EXPECT_EQ(bmp.At(30, 20), 0xff0000u);
    EXPECT_EQ(bmp.At(103, 13), 0x00ff00u);
    EXPECT_EQ(bmp.At(300, 200), kBackground & 0xffffff);
    // Edge pixels of glyphs may be blended, so the test counts pixels that differ from the
    // background instead of looking for pure white.
    EXPECT_GT(bmp.CountOtherThan(kBackground & 0xffffff, calls[2].x1, calls[2].y1, calls[2].x2, calls[2].y2), 20);

    // With no drawing set, the next frame must leave the recorder empty: its list covers one frame
    // and does not grow from frame to frame.
    m_app.draw = nullptr;
    m_app.Frame(2);
    EXPECT_TRUE(g_Render.GetRecorder().GetCalls().empty());
}

// A text wrapped to a width: every line fits, breaks fall at spaces where
// there are any, a two-byte character stays whole and nothing is lost.
TEST_F(VLRenderFrame, AWrappedTextFitsItsWidthAndKeepsEveryCharacter)
{
    CVLFont font;
    ASSERT_TRUE(font.CreateFont(&g_Render, "宋体", 16, 3, 0));
    const std::string chinese = [] {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += kChinese;
        return text;
    }();
    // The cases cover an empty text, one that fits, breaks at spaces, long runs without a space in
    // one-byte and two-byte characters, a line feed already in the text, and a width of 0 in which
    // nothing fits.
    const struct {
        std::string text;
        int width;
    } kCases[] = {{"", 100},
                  {"box 24", 100},
                  {"The game folder cannot be written: your options will not be saved", 120},
                  {std::string(255, 'w'), 150},
                  {chinese, 90},
                  {"first line\nsecond line that is longer than the width", 100},
                  {"x", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const std::string wrapped = font.WrapToWidth(c.text.c_str(), c.width);
        // A break may take the place of a space, so "game folder" can come back as "game\nfolder".
        // With spaces and line feeds removed on both sides, any other lost or added byte still
        // shows.
        std::string kept = wrapped;
        std::string sent = c.text;
        std::erase(kept, '\n');
        std::erase(kept, ' ');
        std::erase(sent, '\n');
        std::erase(sent, ' ');
        EXPECT_EQ(kept, sent);
        std::istringstream lines(wrapped);
        for (std::string line; std::getline(lines, line);) {
            VLSize size;
            font.GetTextSize(line.c_str(), &size);
            // A line may be too wide only when it holds a single character, which cannot be split
            // further. That is how "x" comes through a width of 0.
            const bool oneCharacter = line.size() == 1 || (line.size() == 2 && platform::IsLeadByte(line[0]));
            EXPECT_TRUE(size.cx <= c.width || oneCharacter) << line;
            // A last byte that is a lead byte means a character was cut in two. The check needs
            // the whole line, since a second byte can look like a lead byte by itself, as D0 does
            // in D6 D0.
            EXPECT_FALSE(!line.empty() && platform::IsLeadByteAt(line.c_str(), line.size(), line.size() - 1)) << line;
        }
    }
    EXPECT_EQ(font.WrapToWidth("a b", 1000), "a b");
    EXPECT_EQ(font.WrapToWidth(nullptr, 100), "");
}

TEST_F(VLRenderFrame, ATextOfSeveralLinesIsMeasuredAndDrawnLineUnderLine)
{
    CVLFont font;
    ASSERT_TRUE(font.CreateFont(&g_Render, "宋体", 16, 3, 0));
    VLSize one, two;
    ASSERT_TRUE(font.GetTextSize("Lv3 Sailor", &one));
    ASSERT_TRUE(font.GetTextSize("Anna\nLv3 Sailor", &two));
    EXPECT_EQ(two.cx, one.cx) << "as wide as the longest line";
    EXPECT_GE(two.cy, 2 * one.cy - 2);
    m_app.draw = [&] { font.DrawText("Anna\nLv3 Sailor", 10, 100, 0xffffffff); };
    m_app.Frame(1);
    const auto& calls = g_Render.GetRecorder().GetCalls();
    // One DrawText call is recorded as one call per line, each with its own text and box.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Anna");
    EXPECT_EQ(calls[1].text, "Lv3 Sailor");
    EXPECT_EQ(calls[1].x1, 10);
    EXPECT_GE(calls[1].y1, calls[0].y2 - 2);
}

TEST_F(VLRenderFrame, OutlinesLinesAndTranslucentFillsDrawWhereTheyShould)
{
    // Black makes the blend easy to work out: red 255 at alpha 0x80 over 0 gives 255 * 128 / 255 =
    // 128.
    g_Render.SetBackgroundColor(0xff000000);
    m_app.draw = [] {
        g_Render.FrameRect(10, 10, 30, 30, 0xff00ff00);
        g_Render.DrawLine(100, 100, 120, 120, 0xff0000ff);
        // Both ends lie far off the screen, and the line must still reach the first and the last
        // column.
        g_Render.DrawLine(-50000, 5, 50000, 5, 0xffffffff);
        g_Render.FillRect(200, 10, 220, 30, 0x80ff0000);
        // Starts off the screen and is drawn after the white line, yet pixel (0, 5) stays white:
        // the right and bottom edges of a fill are not part of it.
        g_Render.FillRect(-10, -10, 5, 5, 0xffffff00);
        g_Render.FillRect(250, 10, 260, 20, 0x00ffffff);
    };
    m_app.Frame(1);
    ASSERT_TRUE(g_Render.CaptureScreen("shapes.bmp"));
    const testsupport::BmpImage bmp("shapes.bmp");
    ASSERT_TRUE(bmp.IsLoaded());
    EXPECT_EQ(bmp.At(10, 20), 0x00ff00u);
    // The frame runs from 10 to 30, so its right side is column 29.
    EXPECT_EQ(bmp.At(29, 20), 0x00ff00u);
    EXPECT_EQ(bmp.At(20, 20), 0u);
    EXPECT_EQ(bmp.At(110, 110), 0x0000ffu);
    EXPECT_EQ(bmp.At(111, 110), 0u);
    EXPECT_EQ(bmp.At(0, 5), 0xffffffu);
    EXPECT_EQ(bmp.At(319, 5), 0xffffffu);
    const uint32_t blended = bmp.At(210, 20);
    EXPECT_NEAR(int(blended >> 16), 128, 2);
    EXPECT_EQ(blended & 0xffff, 0u);
    EXPECT_EQ(bmp.At(0, 0), 0xffff00u);
    EXPECT_EQ(bmp.At(255, 15), 0u);
    // The fill with alpha 0 leaves its place black but is still recorded, which makes six calls.
    EXPECT_EQ(g_Render.GetRecorder().GetCalls().size(), 6u);
}

TEST_F(VLRenderFrame, PrintsOfEnabledStylesAreDrawnOnceOverTheNextFrame)
{
    g_Render.EnablePrint(4, 1);
    // Prints are made outside the drawing and wait for the next frame. Style 2 has not been
    // enabled, so its text is dropped, and the second frame shows that a print is not repeated.
    g_Render.Print(4, 290, 120, "showcenter = %f,%f", 1.0, 2.0);
    g_Render.Print(2, 0, 0, "hidden");
    m_app.Frame(1);
    const auto& calls = g_Render.GetRecorder().GetCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "showcenter = 1.000000,2.000000");
    EXPECT_EQ(calls[0].x1, 290);
    m_app.Frame(2);
    EXPECT_TRUE(g_Render.GetRecorder().GetCalls().empty());
    g_Render.EnablePrint(4, 0);
}

TEST_F(VLRenderFrame, MissingPictureOrFontFileFailsCleanlyAndDrawsNothing)
{
    VLPicture missing;
    EXPECT_FALSE(missing.Load("texture/no_such_picture.png"));
    EXPECT_FALSE(missing.IsLoaded());
    VLPicture notPicture;
    // This file exists but is no picture, so it tests decoding where the load above tests opening.
    EXPECT_FALSE(notPicture.Load(DataFile("../VLRenderTest.cpp").c_str()));

    // The face file belongs to the class and not to one font, so it is kept here and set back
    // after the two failures.
    const std::string face = CVLFont::GetFaceFile();
    CVLFont font;
    CVLFont::SetFaceFile(DataFile("green8.png"));
    EXPECT_FALSE(font.CreateFont(&g_Render, "宋体", 12, 3, 0));
    CVLFont::SetFaceFile("font/no_such_font.ttc");
    EXPECT_FALSE(font.CreateFont(&g_Render, "宋体", 12, 3, 0));
    CVLFont::SetFaceFile(face);
    // Starts at 5 so that the 0 below proves a failed measurement clears the size.
    VLSize size{5, 5};
    EXPECT_FALSE(font.GetTextSize("abc", &size));
    EXPECT_EQ(size.cx, 0);

    m_app.draw = [&] {
        g_Render.DrawPicture(missing, 0, 0);
        font.DrawText("abc", 0, 0, 0xffffffff);
    };
    m_app.Frame(1);
    ASSERT_TRUE(g_Render.CaptureScreen("empty.bmp"));
    const testsupport::BmpImage bmp("empty.bmp");
    EXPECT_EQ(bmp.CountOtherThan(kBackground & 0xffffff, 0, 0, 320, 240), 0);
    // Both calls are recorded although neither the unloaded picture nor the font without a face
    // changed a pixel.
    EXPECT_EQ(g_Render.GetRecorder().GetCalls().size(), 2u);
}

TEST_F(VLRenderFrame, TgaPictureLoadsAndScaledTextIsLarger)
{
    VLPicture tga;
    ASSERT_TRUE(tga.Load(DataFile("blue8.tga").c_str()));
    EXPECT_EQ(tga.GetWidth(), 8);
    CVLFont font;
    ASSERT_TRUE(font.CreateFont(&g_Render, "宋体", 12, 3, CVLFont::kStyleBold));
    VLSize normal;
    VLSize doubled;
    ASSERT_TRUE(font.GetTextSize(kChinese, &normal));
    ASSERT_TRUE(font.GetTextSize(kChinese, &doubled, 2.0f));
    // Asks for more than one and a half times the width, not exactly double, which leaves room for
    // rounding in the glyph sizes.
    EXPECT_GT(doubled.cx, normal.cx * 3 / 2);
    m_app.draw = [&] { g_Render.DrawPicture(tga, 0, 0); };
    m_app.Frame(1);
    ASSERT_TRUE(g_Render.CaptureScreen("tga.bmp"));
    EXPECT_EQ(testsupport::BmpImage("tga.bmp").At(4, 4), 0x0000ffu);
}

TEST_F(VLRenderFrame, ModeSwitchChangesTheScreenSizeAndCaptureNeedsAScreen)
{
    // The renderer's screen and the application's window must both take the new size, which is why
    // one is asked for its width and the other for its height.
    EXPECT_TRUE(g_Render.ToggleFullScreen(400, 300, 80, false));
    EXPECT_EQ(g_Render.GetScrWidth(), 400);
    EXPECT_EQ(m_app.GetWindowHeight(), 300);
    EXPECT_TRUE(g_Render.CaptureScreen());
    m_app.End();
    EXPECT_FALSE(g_Render.CaptureScreen("none.bmp"));
}

TEST(VLTextCodec, GbkBecomesUtf8AndTypedCharactersBecomeGbk)
{
    EXPECT_EQ(GbkToUtf8("a\xD6\xD0\xCE\xC4"), "a\xE4\xB8\xAD\xE6\x96\x87");
    // A lead byte at the end of the text has no second byte to go with it and becomes a question
    // mark.
    EXPECT_EQ(GbkToUtf8("x\xD6"), "x?");
    EXPECT_EQ(GbkToUtf8("plain"), "plain");
    // A2 E3, the euro sign, which the plain GBK tables of iconv lack: the
    // window shows it as the terminal does.
    EXPECT_EQ(GbkToUtf8("\xA2\xE3"), "\xE2\x82\xAC");
    EXPECT_EQ(CodePointToGbk(0x4E2D), "\xD6\xD0");
    EXPECT_EQ(CodePointToGbk('z'), "z");
    EXPECT_EQ(CodePointToGbk(0x20AC), "\xA2\xE3") << "a typed euro sign reads back as one";
    EXPECT_EQ(CodePointToGbk(0x0E01), "") << "four bytes in the game's encoding";
    // D800 is half of a surrogate pair and no character, so nothing is typed.
    EXPECT_EQ(CodePointToGbk(0xD800), "");
}

// A disk that fills up while the picture is written (a file size limit of
// 64 KiB stands for it) leaves no cut picture: the shot fails and nothing is
// kept; with room again the same name is written whole.
TEST_F(VLRenderFrame, AScreenshotIsWrittenWholeOrNotAtAll)
{
    m_app.Frame(1);
    // The limit is set in a child process because a lowered hard limit cannot normally be raised
    // again; the parent keeps its own and can write the file afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process at the limit. Ignored, it lets the write return
        // an error, which is the case under test.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &full);
        // The child reports through its exit code: 0 when the shot failed and neither the picture
        // nor its .part file is left. It leaves by _exit so that the exit handlers and buffers
        // copied from the parent do not run a second time.
        const bool saved = g_Render.CaptureScreen("full.bmp");
        ::_exit(!saved && !std::filesystem::exists("full.bmp") && !std::filesystem::exists("full.bmp.part") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a cut shot was kept or reported saved";
    ASSERT_TRUE(g_Render.CaptureScreen("full.bmp"));
    EXPECT_TRUE(testsupport::BmpImage("full.bmp").IsLoaded());
}
