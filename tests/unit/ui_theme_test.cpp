#include "ui/theme/theme.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace varn;

namespace {

QColor part(Theme& theme, const char* name) { return theme.colors()->value(QString::fromLatin1(name)).value<QColor>(); }

} // namespace

TEST(ThemeParts, FollowTheSchemeOfToneAndBrightness)
{
    Theme theme;
    theme.setAnimationsEnabled(false);
    theme.setPaperTone(QStringLiteral("sage"));
    theme.setDarkMode(true);

    struct Case {
        const char* part;
        QRgb expected;
    };
    // sage, dark: surface, containers, outline variant and primary of the dark table.
    const Case cases[] = {
        {"background", 0xFF10150F},
        {"card", 0xFF202A1C},
        {"dialogBackground", 0xFF202A1C},
        {"menuBackground", 0xFF202A1C},
        {"divider", 0xFF3B4C37},
        {"focus", 0x23B9D6A4},
        {"hover", 0x0FB9D6A4},
        {"text", 0xFFE6F2DF},
        {"subtitle", 0xFFE6F2DF},
        {"icon", 0xFFC2D0BD},
        {"navigationBarBackground", 0xFF171E14},
        {"navigationBarIndicator", 0xFF354B30},
        {"inputFill", 0xFF202A1C},
        {"inputFocusedOutline", 0xFFB9D6A4},
        {"filledButtonBackground", 0xFFB9D6A4},
        {"filledButtonForeground", 0xFF233721},
        {"outlinedButtonOutline", 0xFF5D7458},
        {"chipSelectedBackground", 0xFF354B30},
        {"chipBorder", 0xFF3B4C37},
        {"segmentBackground", 0xFF10150F},
        {"sidebarSelectedText", 0xFFD6EFC8},
        {"sidebarText", 0xFFE6F2DF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(part(theme, c.part).rgba(), c.expected) << c.part;

    theme.setDarkMode(false);
    EXPECT_EQ(part(theme, "background").rgba(), 0xFFEFF3E9u);
    // Light mode: cocoa subtitles, sidebar text in the secondary-container ink.
    EXPECT_EQ(part(theme, "subtitle").rgba(), 0xFF736154u);
    EXPECT_EQ(part(theme, "sidebarSelectedText").rgba(), 0xFF352B24u);
    EXPECT_EQ(part(theme, "sidebarText").rgba(), 0xFF66594Du);
}

TEST(ThemeParts, RetiredToneLooksLikeCream)
{
    Theme berryTea;
    berryTea.setAnimationsEnabled(false);
    berryTea.setPaperTone(QStringLiteral("berryTea"));
    Theme cream;
    EXPECT_EQ(berryTea.scheme().surface, cream.scheme().surface);
    EXPECT_EQ(part(berryTea, "primary"), part(cream, "primary"));
    EXPECT_EQ(part(cream, "primary").rgba(), 0xFF985035u);
}

TEST(ThemeChange, BlendsOverTwoHundredMillisecondsUnlessMotionIsReduced)
{
    Theme theme;
    QSignalSpy steps(&theme, &Theme::colorsChanged);
    theme.setDarkMode(true);

    // Right after the switch the colours are still on their way.
    EXPECT_NE(part(theme, "background").rgba(), 0xFF16110Fu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return part(theme, "background").rgba() == 0xFF16110Fu; }, 2000));
    EXPECT_GT(steps.count(), 2);

    theme.setAnimationsEnabled(false);
    steps.clear();
    theme.setDarkMode(false);
    EXPECT_EQ(part(theme, "background").rgba(), 0xFFF7F0E5u);
    EXPECT_EQ(steps.count(), 1);
    EXPECT_EQ(theme.duration(200), 0);
    EXPECT_EQ(theme.surfaceDuration(), 0);
}

TEST(ThemeChange, ReducingMotionMidBlendJumpsToTheEnd)
{
    Theme theme;
    theme.setPaperTone(QStringLiteral("peach"));
    theme.setAnimationsEnabled(false);
    EXPECT_EQ(part(theme, "primary").rgba(), 0xFF98483Fu);
}

TEST(ColorBlending, MovesEveryChannelIncludingAlpha)
{
    EXPECT_EQ(blendArgb(0x00000000, 0xFFFFFFFF, 0.0), 0x00000000u);
    EXPECT_EQ(blendArgb(0x00000000, 0xFFFFFFFF, 1.0), 0xFFFFFFFFu);
    EXPECT_EQ(blendArgb(0x00000000, 0xFF804020, 0.5), 0x80402010u);
}

TEST(SurfaceFill, LightPaperBecomesATintOnDarkBackgrounds)
{
    const std::uint32_t container = 0xFF281E1A;
    // White paper in the dark theme: 28/255 of the way from the container to white.
    const std::uint32_t tinted = surfaceFillFor(true, 0xFFFFFFFF, container);
    EXPECT_EQ(tinted, blendArgb(container, 0xFFFFFFFF, 28.0 / 255.0));
    EXPECT_LT(relativeLuminance(tinted), 0.05);
    // A dark brown (luminance below 0.25) is shown as it is; so is any fill in the light theme.
    EXPECT_EQ(surfaceFillFor(true, 0xFF5A3A28, container), 0xFF5A3A28u);
    EXPECT_EQ(surfaceFillFor(false, 0xFFFFFFFF, container), 0xFFFFFFFFu);
    // No fill: the container.
    EXPECT_EQ(surfaceFillFor(true, std::nullopt, container), container);
    EXPECT_EQ(Theme::surfaceFill(QVariant(), QColor::fromRgba(container), true).rgba(), container);
}
