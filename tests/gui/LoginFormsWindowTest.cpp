// The login forms of the sample GUI scripts as the running program draws
// them: headless, and in a real window under a private X server. The
// screenshots ("login_forms.bmp", "login_forms_headless.bmp") stay for a
// developer to look at.
#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

namespace {

// Inside "frmArea", clear of its lists and texts, and the backdrop beside it.
constexpr int kPanelX = 240;
constexpr int kPanelY = 460;
constexpr int kBesideX = 700;
constexpr int kBesideY = 560;

void ExpectLoginForms(const testsupport::BmpImage& image)
{
    EXPECT_EQ(image.Width(), 800);
    const uint32_t panel = image.At(kPanelX, kPanelY);
    EXPECT_GT(panel & 0xff, (panel >> 16 & 0xff) + 0x10) << "the form's dark blue panel: " << std::hex << panel;
    EXPECT_NE(panel, image.At(kBesideX, kBesideY)) << "the panel stands out from the backdrop";
    EXPECT_GT(image.CountOtherThan(panel, 180, 110, 400, 130), 20) << "the region list's title over the panel";
}

} // namespace

TEST(LoginForms, TheRunningProgramDrawsTheLoginTemplateHeadless)
{
    testsupport::BmpImage image;
    guitest::RunProbeHeadless(GIX_LOGIN_FORMS_PROBE, "login_forms_headless.bmp", image);
    if (HasFatalFailure())
        return;
    ExpectLoginForms(image);
}

TEST(LoginForms, TheRunningProgramDrawsTheLoginTemplateInARealWindow)
{
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_LOGIN_FORMS_PROBE, "login_forms.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    ExpectLoginForms(image);
}
