/*
 * Checks how Theme turns a paper tone and dark mode into named colour parts, how an unknown tone
 * and an unknown writing style fall back, and how colour changes blend over time unless animations
 * are off. It also checks the free helpers blendArgb, surfaceFillFor and textStyle, and the static
 * Theme::textFont and Theme::surfaceFill. Each test drives a Theme through its setters and reads
 * the results back through colors(), scheme() and duration(). QSignalSpy counts colorsChanged and
 * inputsChanged to check how often the theme reports a change.
 */
#include "ui/theme/theme.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace varn;

namespace {

// Looks the part up by name in the map returned by colors() and converts the stored QVariant to a
// QColor, so every expectation can compare packed ARGB values with rgba().
QColor part(Theme& theme, const char* name) { return theme.colors()->value(QString::fromLatin1(name)).value<QColor>(); }

} // namespace

TEST(ThemeParts, FollowTheSchemeOfToneAndBrightness)
{
    Theme theme;
    // Animations go off before anything else, so each later setter lands at once and the table can
    // be read without waiting for a blend to finish.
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
    // The part name is streamed into each failure, so a wrong entry in the table names the part
    // that differs.
    for (const Case& c : cases)
        EXPECT_EQ(part(theme, c.part).rgba(), c.expected) << c.part;

    // Animations are still off, so the light values can be read right after the switch.
    theme.setDarkMode(false);
    EXPECT_EQ(part(theme, "background").rgba(), 0xFFEFF3E9u);
    // Light mode: cocoa subtitles, sidebar text in the secondary-container ink.
    EXPECT_EQ(part(theme, "subtitle").rgba(), 0xFF736154u);
    EXPECT_EQ(part(theme, "sidebarSelectedText").rgba(), 0xFF352B24u);
    EXPECT_EQ(part(theme, "sidebarText").rgba(), 0xFF66594Du);
}

TEST(ThemeParts, RetiredToneLooksLikeCream)
{
    // The tone name is passed unchanged; the test expects it to give the same surface and primary
    // as a Theme left on its default tone.
    Theme berryTea;
    berryTea.setAnimationsEnabled(false);
    berryTea.setPaperTone(QStringLiteral("berryTea"));
    // Never changed after construction, so no blend is pending and its colours can be read at
    // once.
    Theme cream;
    EXPECT_EQ(berryTea.scheme().surface, cream.scheme().surface);
    EXPECT_EQ(part(berryTea, "primary"), part(cream, "primary"));
    // Pins the default primary as well, so the two themes cannot drift together without the test
    // noticing.
    EXPECT_EQ(part(cream, "primary").rgba(), 0xFF985035u);
}

TEST(ThemeChange, BlendsOverTwoHundredMillisecondsUnlessMotionIsReduced)
{
    Theme theme;
    // One signal per blend step, so the count shows whether the change came in several steps or in
    // one.
    QSignalSpy steps(&theme, &Theme::colorsChanged);
    // Animations are on by default here, so this starts a blend rather than a jump.
    theme.setDarkMode(true);

    // Right after the switch the colours are still on their way.
    EXPECT_NE(part(theme, "background").rgba(), 0xFF16110Fu);
    // qWaitFor runs the event loop while it polls, which lets the blend's timer steps run, for at
    // most 2000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return part(theme, "background").rgba() == 0xFF16110Fu; }, 2000));
    // More than two emissions means in-between colours were published, not just a start and an
    // end.
    EXPECT_GT(steps.count(), 2);

    // Turning animations off first makes the next change one jump, reported by a single signal.
    theme.setAnimationsEnabled(false);
    steps.clear();
    theme.setDarkMode(false);
    EXPECT_EQ(part(theme, "background").rgba(), 0xFFF7F0E5u);
    EXPECT_EQ(steps.count(), 1);
    // A zero duration tells callers to skip their transitions; 200 is the duration they ask for.
    EXPECT_EQ(theme.duration(200), 0);
    EXPECT_EQ(theme.surfaceDuration(), 0);
}

TEST(ThemeChange, ReducingMotionMidBlendJumpsToTheEnd)
{
    Theme theme;
    // With animations on, the peach tone starts a blend; turning them off straight after must
    // finish it, so primary already holds the peach target.
    theme.setPaperTone(QStringLiteral("peach"));
    theme.setAnimationsEnabled(false);
    EXPECT_EQ(part(theme, "primary").rgba(), 0xFF98483Fu);
}

TEST(ColorBlending, MovesEveryChannelIncludingAlpha)
{
    EXPECT_EQ(blendArgb(0x00000000, 0xFFFFFFFF, 0.0), 0x00000000u);
    EXPECT_EQ(blendArgb(0x00000000, 0xFFFFFFFF, 1.0), 0xFFFFFFFFu);
    // Each channel moves halfway: alpha 0x00 to 0xFF gives 0x80 (127.5 rounded up), and red 0x80,
    // green 0x40, blue 0x20 become 0x40, 0x20, 0x10.
    EXPECT_EQ(blendArgb(0x00000000, 0xFF804020, 0.5), 0x80402010u);
}

TEST(SurfaceFill, LightPaperBecomesATintOnDarkBackgrounds)
{
    // The dark container that light paper is blended over.
    const std::uint32_t container = 0xFF281E1A;
    // White paper in the dark theme: 28/255 of the way from the container to white.
    const std::uint32_t tinted = surfaceFillFor(true, 0xFFFFFFFF, container);
    EXPECT_EQ(tinted, blendArgb(container, 0xFFFFFFFF, 28.0 / 255.0));
    // The tint stays below luminance 0.05, so it still reads as a dark surface.
    EXPECT_LT(relativeLuminance(tinted), 0.05);
    // A dark brown (luminance below 0.25) is shown as it is; so is any fill in the light theme.
    EXPECT_EQ(surfaceFillFor(true, 0xFF5A3A28, container), 0xFF5A3A28u);
    EXPECT_EQ(surfaceFillFor(false, 0xFFFFFFFF, container), 0xFFFFFFFFu);
    // No fill: the container.
    EXPECT_EQ(surfaceFillFor(true, std::nullopt, container), container);
    // The QML-facing wrapper maps an empty QVariant to the no-fill case, giving back the
    // container.
    EXPECT_EQ(Theme::surfaceFill(QVariant(), QColor::fromRgba(container), true).rgba(), container);
}

TEST(TypeScale, EveryRoleHasItsFamilySizeAndWeight)
{
    struct Case {
        TextRole role;
        WritingStyle writing;
        const char* family;
        int pixelSize;
        QFont::Weight weight;
    };
    const Case cases[] = {
        {TextRole::Display, WritingStyle::clean, "Fraunces", 36, QFont::Bold},
        {TextRole::Headline, WritingStyle::clean, "Fraunces", 30, QFont::DemiBold},
        {TextRole::HeadlineSmall, WritingStyle::clean, "Fraunces", 24, QFont::Bold},
        {TextRole::TitleLarge, WritingStyle::clean, "Fraunces", 22, QFont::DemiBold},
        {TextRole::Title, WritingStyle::clean, "Fraunces", 20, QFont::DemiBold},
        {TextRole::TitleSmall, WritingStyle::clean, "Fraunces", 18, QFont::DemiBold},
        {TextRole::Figure, WritingStyle::clean, "DMSans", 24, QFont::ExtraBold},
        {TextRole::HeadingLarge, WritingStyle::clean, "DMSans", 19, QFont::ExtraBold},
        {TextRole::Heading, WritingStyle::clean, "DMSans", 16, QFont::ExtraBold},
        {TextRole::BodyLarge, WritingStyle::clean, "DMSans", 17, QFont::Normal},
        {TextRole::Body, WritingStyle::clean, "DMSans", 14, QFont::Normal},
        {TextRole::Label, WritingStyle::clean, "DMSans", 13, QFont::DemiBold},
        {TextRole::BodySmall, WritingStyle::clean, "DMSans", 12, QFont::Normal},
        {TextRole::Caption, WritingStyle::clean, "DMSans", 11, QFont::Normal},
        {TextRole::Handwriting, WritingStyle::clean, "Kalam", 13, QFont::Normal},
        // Only the writing roles follow the notebook's writing style.
        {TextRole::Writing, WritingStyle::clean, "DMSans", 21, QFont::Bold},
        {TextRole::WritingSmall, WritingStyle::clean, "DMSans", 12, QFont::Bold},
        {TextRole::Writing, WritingStyle::handwritten, "Kalam", 21, QFont::Bold},
        {TextRole::WritingSmall, WritingStyle::handwritten, "Kalam", 12, QFont::Bold},
        {TextRole::Title, WritingStyle::handwritten, "Fraunces", 20, QFont::DemiBold},
        {TextRole::Body, WritingStyle::handwritten, "DMSans", 14, QFont::Normal},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE prints the role as its number and the style by name, so a failing row can
        // be found in the table.
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.role) << ' ' << enumName(c.writing));
        EXPECT_EQ(textStyle(c.role, c.writing), (TextStyle{QString::fromLatin1(c.family), c.pixelSize, c.weight}));
        // textFont takes the role as an int and the style as text, as QML would pass them, and
        // must agree with textStyle.
        const QFont font = Theme::textFont(static_cast<int>(c.role), enumNameText(c.writing));
        EXPECT_EQ(font.family(), QLatin1String(c.family));
        EXPECT_EQ(font.pixelSize(), c.pixelSize);
        EXPECT_EQ(font.weight(), c.weight);
    }
}

TEST(TypeScale, TheThemeCarriesTheWritingStyleItIsFed)
{
    Theme theme;
    // Counts inputsChanged, to check that only real changes are reported.
    QSignalSpy inputs(&theme, &Theme::inputsChanged);
    EXPECT_EQ(theme.writingStyleName(), "clean");
    theme.setWritingStyle(QStringLiteral("handwritten"));
    EXPECT_EQ(theme.writingStyle(), WritingStyle::handwritten);
    EXPECT_EQ(inputs.count(), 1);
    // Setting the same style again must not emit.
    theme.setWritingStyle(QStringLiteral("handwritten"));
    EXPECT_EQ(inputs.count(), 1);
    // A name this version does not know writes cleanly.
    theme.setWritingStyle(QStringLiteral("calligraphy"));
    EXPECT_EQ(theme.writingStyleName(), "clean");
    // textFont falls back to the clean family for a name it does not know, just as setWritingStyle
    // does.
    EXPECT_EQ(Theme::textFont(static_cast<int>(TextRole::Writing), QStringLiteral("calligraphy")).family(), "DMSans");
}
