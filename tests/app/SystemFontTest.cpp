// The font the game draws with: the system's when it draws, else the game
// folder's, never a damaged one; none at all is the caller's start failure.
#include "app/SystemFont.h"

#include "engine/CVLFont.h"

#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

enum class FontFile { Good, Cut, NotAFont, Missing };

// A good font is a link to the system's; a cut one its first 4 KiB.
void PlaceFont(FontFile kind, const std::string& path)
{
    // Each case reuses the same two paths, and a good font left by the case before is a link.
    // Removing it drops the link and not its target; otherwise create_symlink would fail on the
    // existing name, and a write could go through the link into the system's own font.
    std::filesystem::remove(path);
    const std::string good = Vexlor::CVLFont::SystemFaceFile();
    switch (kind) {
    case FontFile::Good:
        std::filesystem::create_symlink(good, path);
        break;
    case FontFile::Cut:
        testsupport::WriteFile(path, testsupport::ReadFile(good).substr(0, 4096));
        break;
    case FontFile::NotAFont:
        testsupport::WriteFile(path, std::string(70000, 'x'));
        break;
    // Nothing to place: the removal above has already left the path empty.
    case FontFile::Missing:
        break;
    }
}

} // namespace

TEST(InstallSystemFont, TakesTheFirstFontThatDrawsAndNamesNoneWhenNoneDoes)
{
    // Every good font here links to this file, so without it those links would dangle.
    if (!std::filesystem::exists(Vexlor::CVLFont::SystemFaceFile()))
        GTEST_SKIP() << "the system font is not installed";
    const testsupport::ScopedWorkDir dir;
    const std::string keptFace = Vexlor::CVLFont::GetFaceFile();
    std::filesystem::create_directory("Font");
    const std::string system = "system.ttc";
    const std::string folder = "./Font/simsun.ttc";
    const struct {
        const char* name;
        FontFile system;
        FontFile folder;
        // 0 when the system's font is taken, 1 when the game folder's is, else kNoReadableFont; an
        // empty face means the face file must stay as it was.
        int installed;
        std::string face;
    } kCases[] = {
        {"a damaged copy in the game folder leaves the system's", FontFile::Good, FontFile::Cut, 0, system},
        {"a game folder without a font", FontFile::Good, FontFile::Missing, 0, system},
        {"no system font", FontFile::Missing, FontFile::Good, 1, folder},
        {"a damaged system font", FontFile::NotAFont, FontFile::Good, 1, folder},
        {"a cut system font and a game folder without one", FontFile::Cut, FontFile::Missing, kNoReadableFont, ""},
        {"no system font and a damaged copy in the folder", FontFile::Missing, FontFile::Cut, kNoReadableFont, ""},
        {"no font at all", FontFile::Missing, FontFile::Missing, kNoReadableFont, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        PlaceFont(c.system, system);
        PlaceFont(c.folder, folder);
        // The face file outlives a case, so it is reset here; otherwise a case that installs
        // nothing would still see the font of the one before.
        Vexlor::CVLFont::SetFaceFile(keptFace);
        // The folder goes in with a backslash, yet the face expected back is "./Font/simsun.ttc".
        EXPECT_EQ(InstallSystemFont(".\\Font", system), c.installed);
        EXPECT_EQ(Vexlor::CVLFont::GetFaceFile(), c.face.empty() ? keptFace : c.face);
    }
    Vexlor::CVLFont::SetFaceFile(keptFace);
}
