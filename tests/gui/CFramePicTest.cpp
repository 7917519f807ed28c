/*
 * Builds a frame from nine pieces around an owner object, a centre and eight border cells, and
 * checks where each piece comes from, where it lands and in what order it is drawn. The border
 * flag is set before LoadImage, which otherwise loads the centre alone. Refresh then derives
 * positions and scales from the owner's rectangle, so the owner is refreshed first and the frame
 * again after each change of size. Rendering puts the centre down first and the border over it.
 */
#include "GuiFixture.h"

#include "gui/core/CGuiData.h"
#include "gui/draw/CFramePic.h"

using GUI::CFramePic;
using GUI::CGuiData;
using Vexlor::VLDrawKind;

namespace {

// A 100 x 60 owner at (10, 20), a 16 x 16 centre tile and a border atlas of
// 3 x 3 cells of 8 x 8 texels.
class CFramePicTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_owner = new CGuiData;
        m_owner->SetPos(10, 20);
        m_owner->SetSize(100, 60);
        // Puts the owner's edges at x 10 to 110 and y 20 to 80, from which the numbers in the
        // tests follow.
        m_owner->Refresh();
        Texture("texture/test/centre.tga", 16, 16, 0xff808080);
        m_border = Texture("texture/test/border.tga", 24, 24, 0xffffffff);
    }

    CGuiData* m_owner = nullptr;
    int m_border = -1;
};

} // namespace

TEST_F(CFramePicTest, TheNinePiecesComeFromTheAtlasAndSurroundTheOwner)
{
    CFramePic frame(m_owner);
    frame.SetIsBorder(true);
    ASSERT_TRUE(frame.LoadImage("texture/test/centre.tga", 16, 16, 0, 0, "texture/test/border.tga", 8, 8));
    frame.Refresh();
    // Corners sit inside the owner: 110 - 8 = 102 and 80 - 8 = 72. The edges begin half a cell in,
    // at 10 + 4 = 14 and 20 + 4 = 24, and are stretched to the owner's length less one cell: (100
    // - 8) / 8 = 11.5 and (60 - 8) / 8 = 6.5. They so end halfway into the next corner.
    const struct {
        int piece;
        int srcX, srcY;
        int x, y;
        float scaleX, scaleY;
    } kPieces[] = {
        {CFramePic::ppTopLeft, 0, 0, 10, 20, 1.0f, 1.0f},
        {CFramePic::ppBottomLeft, 8, 0, 10, 72, 1.0f, 1.0f},
        {CFramePic::ppBottomRight, 16, 0, 102, 72, 1.0f, 1.0f},
        {CFramePic::ppTopRight, 0, 8, 102, 20, 1.0f, 1.0f},
        {CFramePic::ppTop, 8, 8, 14, 20, 11.5f, 1.0f},
        {CFramePic::ppLeft, 16, 8, 10, 24, 1.0f, 6.5f},
        {CFramePic::ppBottom, 0, 16, 14, 72, 11.5f, 1.0f},
        {CFramePic::ppRight, 8, 16, 102, 24, 1.0f, 6.5f},
    };
    for (const auto& p : kPieces) {
        SCOPED_TRACE(p.piece);
        const GUI::stGuiFrame* piece = frame.GetImage(p.piece);
        EXPECT_EQ(piece->nTexture, m_border);
        EXPECT_EQ(piece->nX, p.srcX);
        EXPECT_EQ(piece->nY, p.srcY);
        EXPECT_EQ(piece->nWidth, 8);
        EXPECT_EQ(frame.GetPieceX(p.piece), p.x);
        EXPECT_EQ(frame.GetPieceY(p.piece), p.y);
        EXPECT_EQ(piece->fScaleX, p.scaleX);
        EXPECT_EQ(piece->fScaleY, p.scaleY);
    }
    EXPECT_EQ(frame.GetPieceX(CFramePic::ppCenter), 10);
    // The pieces have the indexes 0 to 8, so 9 is the first one refused.
    EXPECT_EQ(frame.GetImage(9), nullptr);
    EXPECT_FALSE(frame.SetImage(9, 0, 0, 0, 1, 1));
}

TEST_F(CFramePicTest, TheCentreTilesWholeTilesFromTheOwnersCornerThenTheBorderDraws)
{
    CFramePic frame(m_owner);
    frame.SetIsBorder(true);
    ASSERT_TRUE(frame.LoadImage("texture/test/centre.tga", 16, 16, 0, 0, "texture/test/border.tga", 8, 8));
    frame.Refresh();
    const testsupport::BmpImage shot = Frame([&] { frame.Render(); });
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    // Tiles are never cut, so their number is rounded up: 100 / 16 gives 7 columns and 60 / 16
    // gives 4 rows. The last ones start at 10 + 6 * 16 = 106 and 20 + 3 * 16 = 68.
    ASSERT_EQ(sprites.size(), 7u * 4u + 8u) << "7 columns below x 110, 4 rows below y 80";
    EXPECT_EQ(sprites[6].x, 106.0f) << "the last column reaches past the owner";
    EXPECT_EQ(sprites[27].y, 68.0f);
    EXPECT_EQ(sprites[28].text, "texture/test/border.tga");
    EXPECT_EQ(shot.At(60, 50), 0x808080u);
    // The centre's tiles cover this pixel too; it is white only because the border is drawn later.
    EXPECT_EQ(shot.At(11, 21), 0xffffffu);

    // The position passed in replaces the owner's corner, and the alpha 64 becomes the top byte
    // 0x40 of each piece's colour.
    Frame([&] { frame.RenderAlpha(0, 0, 64); });
    for (const auto& sprite : CallsOf(VLDrawKind::Sprite))
        EXPECT_EQ(sprite.colour, 0x40FFFFFFu);
    EXPECT_EQ(CallsOf(VLDrawKind::Sprite)[0].x, 0.0f);
}

TEST_F(CFramePicTest, AStretchedCentreAndCellsAsLongAsTheOwnerKeepScaleOne)
{
    CFramePic frame(m_owner);
    frame.SetIsBorder(true);
    frame.SetIsTileCenter(false);
    ASSERT_TRUE(frame.LoadImage("texture/test/centre.tga", 16, 16, 0, 0, "texture/test/border.tga", 8, 8));
    frame.Refresh();
    // Unlike the tiled centre, which starts in the owner's corner, the stretched one is a single
    // sprite starting half a border cell in. With the eight border pieces that makes nine sprites.
    EXPECT_EQ(frame.GetPieceX(CFramePic::ppCenter), 14);
    EXPECT_EQ(frame.GetPieceY(CFramePic::ppCenter), 24);
    EXPECT_EQ(frame.GetImage(CFramePic::ppCenter)->fScaleX, 11.5f);
    Frame([&] { frame.Render(); });
    EXPECT_EQ(CallsOf(VLDrawKind::Sprite).size(), 9u);

    // The usual formula would give (8 - 8) / 8 = 0 across and a negative scale down, so such edges
    // keep 1.0.
    m_owner->SetSize(8, 6);
    m_owner->Refresh();
    frame.Refresh();
    EXPECT_EQ(frame.GetImage(CFramePic::ppTop)->fScaleX, 1.0f) << "cell as wide as the owner";
    EXPECT_EQ(frame.GetImage(CFramePic::ppLeft)->fScaleY, 1.0f) << "cell higher than the owner";

    CFramePic centreOnly(m_owner);
    EXPECT_TRUE(centreOnly.LoadImage("texture/test/centre.tga", 16, 16, 0, 0, "texture/test/none.tga", 8, 8));
    EXPECT_EQ(centreOnly.GetImage(CFramePic::ppTop)->nTexture, -1) << "no border flag: only the centre";
    CFramePic copy(nullptr);
    // The copy has no owner and is not refreshed: its positions can only have come from the
    // source.
    copy.Copy(frame);
    EXPECT_FALSE(copy.GetIsTileCenter());
    EXPECT_EQ(copy.GetPieceX(CFramePic::ppCenter), frame.GetPieceX(CFramePic::ppCenter));
}
