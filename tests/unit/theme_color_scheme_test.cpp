/*
 * Checks the colour code against fixed reference values: HCT conversion in both directions, the
 * tonal-spot scheme generated from a seed, and the launch schemes. Each launch scheme is expected
 * to equal the tonal-spot scheme for its tone's seed, except for the roles listed in toneTable,
 * which take the table's colours. Roles are reached through pointers to ColorScheme members paired
 * with their names, so one loop can read any role and name it in a failure. Colours are compared
 * as hex strings so a mismatch prints readably. toneTable's columns and the names array follow
 * LaunchThemeTone's cream, peach, sage order.
 */
#include "ui/theme/color/hct.h"
#include "ui/theme/color/launch_color_scheme.h"
#include "ui/theme/color/tonal_spot_scheme.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace varn;

namespace {

// Formats the value as 0x followed by eight uppercase hex digits, which is ten characters plus the
// terminator, so the buffer of 11 fits exactly. Comparing these strings rather than the integers
// makes gtest show failures in hex, e.g. "0xFF6750A4".
std::string hex(std::uint32_t argb)
{
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(argb));
    return text;
}

// Maps the enum's underlying value 0, 1, 2 to cream, peach, sage. toneTable's columns are indexed
// the same way.
const char* name(LaunchThemeTone tone)
{
    constexpr const char* names[] = {"cream", "peach", "sage"};
    return names[static_cast<int>(tone)];
}

// Any value other than light prints as dark.
const char* name(Brightness brightness) { return brightness == Brightness::light ? "light" : "dark"; }

using Role = std::uint32_t ColorScheme::*;

// Pairs a member pointer with its printable name, so a failure can say which role differed.
// scheme.*role reads that role from any ColorScheme.
struct NamedRole {
    const char* name;
    Role role;
};

// Stringises the member and takes its address in one step, so an entry's name and pointer cannot
// drift apart.
#define VARN_ROLE(member)                                                                                              \
    NamedRole { #member, &ColorScheme::member }

// Every role of a scheme.
const std::vector<NamedRole> allRoles = {
    VARN_ROLE(primary),
    VARN_ROLE(onPrimary),
    VARN_ROLE(primaryContainer),
    VARN_ROLE(onPrimaryContainer),
    VARN_ROLE(primaryFixed),
    VARN_ROLE(primaryFixedDim),
    VARN_ROLE(onPrimaryFixed),
    VARN_ROLE(onPrimaryFixedVariant),
    VARN_ROLE(secondary),
    VARN_ROLE(onSecondary),
    VARN_ROLE(secondaryContainer),
    VARN_ROLE(onSecondaryContainer),
    VARN_ROLE(secondaryFixed),
    VARN_ROLE(secondaryFixedDim),
    VARN_ROLE(onSecondaryFixed),
    VARN_ROLE(onSecondaryFixedVariant),
    VARN_ROLE(tertiary),
    VARN_ROLE(onTertiary),
    VARN_ROLE(tertiaryContainer),
    VARN_ROLE(onTertiaryContainer),
    VARN_ROLE(tertiaryFixed),
    VARN_ROLE(tertiaryFixedDim),
    VARN_ROLE(onTertiaryFixed),
    VARN_ROLE(onTertiaryFixedVariant),
    VARN_ROLE(error),
    VARN_ROLE(onError),
    VARN_ROLE(errorContainer),
    VARN_ROLE(onErrorContainer),
    VARN_ROLE(surface),
    VARN_ROLE(onSurface),
    VARN_ROLE(surfaceDim),
    VARN_ROLE(surfaceBright),
    VARN_ROLE(surfaceContainerLowest),
    VARN_ROLE(surfaceContainerLow),
    VARN_ROLE(surfaceContainer),
    VARN_ROLE(surfaceContainerHigh),
    VARN_ROLE(surfaceContainerHighest),
    VARN_ROLE(onSurfaceVariant),
    VARN_ROLE(outline),
    VARN_ROLE(outlineVariant),
    VARN_ROLE(shadow),
    VARN_ROLE(scrim),
    VARN_ROLE(inverseSurface),
    VARN_ROLE(onInverseSurface),
    VARN_ROLE(inversePrimary),
    VARN_ROLE(surfaceTint),
};

// Listed in the same cream, peach, sage order as the columns of toneTable.
constexpr std::array launchTones = {LaunchThemeTone::cream, LaunchThemeTone::peach, LaunchThemeTone::sage};
constexpr std::array brightnesses = {Brightness::light, Brightness::dark};

// --- HCT -----------------------------------------------------------------------

TEST(Hct, RoundTripsSrgbColours)
{
    // Covers black and white, colours one step away from them, the six sRGB primary and secondary
    // corners, and colours used as seeds later in this file, so rounding at the gamut's edges is
    // exercised.
    const std::uint32_t colours[] = {
        0xFF000000, 0xFFFFFFFF, 0xFF010101, 0xFFFEFEFE, 0xFF777777, 0xFFFF0000, 0xFF00FF00,
        0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF6750A4, 0xFF985035, 0xFF98483F,
        0xFF456044, 0xFF010000, 0xFF000001, 0xFFFFFFFE, 0xFF123456, 0xFFE8D6D1,
    };
    for (const std::uint32_t argb : colours) {
        const Hct hct = Hct::fromArgb(argb);
        // Converting to HCT and solving back must give exactly the same ARGB, so any drift in the
        // solver shows up as a one-step difference in a channel.
        EXPECT_EQ(hex(argbFromHct(hct.hue, hct.chroma, hct.tone)), hex(argb));
    }
}

TEST(Hct, MatchesReferenceValues)
{
    // Computed once with the npm package @material/material-color-utilities 0.4.0
    // (Hct.fromInt(argb).hue / .chroma / .tone).
    struct Case {
        std::uint32_t argb;
        double hue, chroma, tone;
    };
    const Case cases[] = {
        {0xFF6750A4, 298.98099721070395, 47.856526374970294, 40.083244087462418},
        {0xFFFF0000, 27.408225137158738, 113.35788739379785, 53.232881785842451},
        {0xFF00FF00, 142.13989350764564, 108.41006052028888, 87.737033473544216},
        {0xFF0000FF, 282.78817956187277, 87.230693680325388, 32.302586667249486},
        {0xFFFFFF00, 111.05113959255252, 75.509487623458895, 97.138246981297286},
        {0xFF985035, 38.219979803015477, 38.529927280301017, 42.261387153884144},
        {0xFF456044, 147.91879016731644, 23.156374078377162, 37.928988839426459},
    };
    // Only the last bits of double arithmetic may differ.
    constexpr double tolerance = 1e-9;
    for (const Case& c : cases) {
        // The three EXPECT_NEARs carry no message of their own, so the trace labels every failure
        // with the colour under test.
        SCOPED_TRACE(hex(c.argb));
        const Hct hct = Hct::fromArgb(c.argb);
        EXPECT_NEAR(hct.hue, c.hue, tolerance);
        EXPECT_NEAR(hct.chroma, c.chroma, tolerance);
        EXPECT_NEAR(hct.tone, c.tone, tolerance);
    }
}

TEST(Hct, SolvesReferenceColours)
{
    // Computed once with @material/material-color-utilities 0.4.0:
    // Hct.from(hue, chroma, tone).toInt(). Chromas beyond sRGB take the
    // gamut's edge; tones 0 and 100 are black and white whatever the hue.
    struct Case {
        double hue, chroma, tone;
        std::uint32_t argb;
    };
    const Case cases[] = {
        {282.5, 48, 40, 0xFF5056A9}, {27.4, 113.4, 53.2, 0xFFFF0000}, {142.1, 108.4, 88, 0xFF29FF1C},
        {120, 200, 50, 0xFF6D7F00},  {300, 150, 20, 0xFF3C0091},      {0, 0, 50, 0xFF777777},
        {25, 84, 40, 0xFFBA1A1A},    {-30, 36, 70, 0xFFD099CE},       {420, 36, 70, 0xFFE19D60},
        {210, 60, 0, 0xFF000000},    {210, 60, 100, 0xFFFFFFFF},      {90, 80, 97, 0xFFFFF5E6},
        {265, 120, 5, 0xFF00102C},
    };
    for (const Case& c : cases) {
        // The cases include hues outside 0 to 360 (−30 and 420), chromas beyond what sRGB can show
        // (150 and 200), and the tone extremes 0 and 100. The trace names which input failed.
        SCOPED_TRACE(testing::Message() << "hue " << c.hue << ", chroma " << c.chroma << ", tone " << c.tone);
        EXPECT_EQ(hex(argbFromHct(c.hue, c.chroma, c.tone)), hex(c.argb));
    }
}

// --- The generated tonal-spot scheme ------------------------------------------------

TEST(ColorSchemeTonalSpot, MatchesReferenceRoles)
{
    // A subset of roles from every family. Each case's expected vector lists its values in this
    // same order.
    const std::vector<NamedRole> sampled = {
        VARN_ROLE(primary),         VARN_ROLE(onPrimaryContainer),
        VARN_ROLE(primaryFixedDim), VARN_ROLE(secondaryContainer),
        VARN_ROLE(tertiary),        VARN_ROLE(onTertiaryFixedVariant),
        VARN_ROLE(error),           VARN_ROLE(errorContainer),
        VARN_ROLE(surfaceDim),      VARN_ROLE(surfaceContainerHigh),
        VARN_ROLE(outline),         VARN_ROLE(onInverseSurface),
    };
    struct Case {
        std::uint32_t seed;
        Brightness brightness;
        std::vector<std::uint32_t> expected;
    };
    // Computed once with the npm package @material/material-color-utilities 0.4.0:
    // new SchemeTonalSpot(Hct.fromInt(seed), isDark, 0, '2021'), the roles above
    // in order (onInverseSurface is the package's inverseOnSurface).
    const Case cases[] = {
        {0xFF985035,
         Brightness::light,
         {0xFF8F4C33, 0xFF72351E, 0xFFFFB59B, 0xFFFFDBCF, 0xFF695E2F, 0xFF50461A, 0xFFBA1A1A, 0xFFFFDAD6, 0xFFE8D6D1,
          0xFFF7E4DF, 0xFF85736D, 0xFFFFEDE8}},
        {0xFF985035,
         Brightness::dark,
         {0xFFFFB59B, 0xFFFFDBCF, 0xFFFFB59B, 0xFF5D4036, 0xFFD5C68E, 0xFF50461A, 0xFFFFB4AB, 0xFF93000A, 0xFF1A110F,
          0xFF322824, 0xFFA08D86, 0xFF392E2B}},
        {0xFF98483F,
         Brightness::light,
         {0xFF904A42, 0xFF73342D, 0xFFFFB4AA, 0xFFFFDAD5, 0xFF715B2E, 0xFF574419, 0xFFBA1A1A, 0xFFFFDAD6, 0xFFE8D6D4,
          0xFFF7E4E2, 0xFF857370, 0xFFFFEDEA}},
        {0xFF98483F,
         Brightness::dark,
         {0xFFFFB4AA, 0xFFFFDAD5, 0xFFFFB4AA, 0xFF5D3F3B, 0xFFDFC38C, 0xFF574419, 0xFFFFB4AB, 0xFF93000A, 0xFF1A1110,
          0xFF322826, 0xFFA08C8A, 0xFF392E2C}},
        {0xFF456044,
         Brightness::light,
         {0xFF39693B, 0xFF205026, 0xFF9FD49C, 0xFFD5E8D0, 0xFF39656B, 0xFF1F4D53, 0xFFBA1A1A, 0xFFFFDAD6, 0xFFD7DBD3,
          0xFFE6E9E1, 0xFF72796F, 0xFFEEF2E9}},
        {0xFF456044,
         Brightness::dark,
         {0xFF9FD49C, 0xFFBAF0B7, 0xFF9FD49C, 0xFF3A4B39, 0xFFA1CED5, 0xFF1F4D53, 0xFFFFB4AB, 0xFF93000A, 0xFF101410,
          0xFF272B26, 0xFF8C9388, 0xFF2D322C}},
        {0xFF6750A4,
         Brightness::light,
         {0xFF65558F, 0xFF4D3D75, 0xFFCFBDFE, 0xFFE8DEF8, 0xFF7E5260, 0xFF633B48, 0xFFBA1A1A, 0xFFFFDAD6, 0xFFDED8E0,
          0xFFECE6EE, 0xFF7A757F, 0xFFF5EFF7}},
        {0xFF6750A4,
         Brightness::dark,
         {0xFFCFBDFE, 0xFFE9DDFF, 0xFFCFBDFE, 0xFF4A4458, 0xFFEFB8C8, 0xFF633B48, 0xFFFFB4AB, 0xFF93000A, 0xFF141218,
          0xFF2B292F, 0xFF948F99, 0xFF322F35}},
        {0xFF4285F4,
         Brightness::light,
         {0xFF445E91, 0xFF2B4678, 0xFFADC6FF, 0xFFDBE2F9, 0xFF715573, 0xFF583E5B, 0xFFBA1A1A, 0xFFFFDAD6, 0xFFD9D9E0,
          0xFFE8E7EE, 0xFF74777F, 0xFFF0F0F7}},
        {0xFF4285F4,
         Brightness::dark,
         {0xFFADC6FF, 0xFFD8E2FF, 0xFFADC6FF, 0xFF3F4759, 0xFFDEBCDF, 0xFF583E5B, 0xFFFFB4AB, 0xFF93000A, 0xFF111318,
          0xFF282A2F, 0xFF8E9099, 0xFF2F3036}},
    };
    for (const Case& c : cases) {
        // Every seed is generated in both light and dark mode.
        const ColorScheme scheme = tonalSpotScheme(c.seed, c.brightness);
        // Guards the index loop below: without it, a case with a missing or extra value would read
        // past the end of one of the vectors.
        ASSERT_EQ(c.expected.size(), sampled.size());
        // 10 cases of 12 roles each make 120 comparisons, so the message names the seed, the mode
        // and the role.
        for (std::size_t i = 0; i < sampled.size(); ++i)
            EXPECT_EQ(hex(scheme.*sampled[i].role), hex(c.expected[i]))
                << "seed " << hex(c.seed) << ", " << name(c.brightness) << ", " << sampled[i].name;
    }
}

// --- The launch schemes --------------------------------------------------------------

// The tones' own colours, per role: cream, peach, sage in light and in dark mode.
struct TableRow {
    // Each array is indexed by LaunchThemeTone's underlying value: 0 cream, 1 peach, 2 sage.
    NamedRole role;
    std::array<std::uint32_t, 3> light;
    std::array<std::uint32_t, 3> dark;
};

// The launch schemes are expected to set exactly these 23 roles to the listed colours. Every other
// role must equal the generated tonal-spot value, as KeepsGeneratedRolesOutsideTheTable checks.
const std::vector<TableRow> toneTable = {
    {VARN_ROLE(primary), {0xFF985035, 0xFF98483F, 0xFF456044}, {0xFFFFB596, 0xFFFFB4A8, 0xFFB9D6A4}},
    {VARN_ROLE(onPrimary), {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0xFF472016, 0xFF4F1713, 0xFF233721}},
    {VARN_ROLE(primaryContainer), {0xFFEAD8C3, 0xFFF0D1C4, 0xFFD3DFC8}, {0xFF6C3F2E, 0xFF713A32, 0xFF385334}},
    {VARN_ROLE(onPrimaryContainer), {0xFF352B24, 0xFF352B24, 0xFF352B24}, {0xFFFFDBCA, 0xFFFFDAD3, 0xFFD6EFC8}},
    {VARN_ROLE(secondary), {0xFF985035, 0xFF98483F, 0xFF456044}, {0xFFB9D4AD, 0xFFF0B39F, 0xFFB8D2A7}},
    {VARN_ROLE(onSecondary), {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0xFF1E351E, 0xFF421F18, 0xFF223621}},
    {VARN_ROLE(secondaryContainer), {0xFFEAD8C3, 0xFFF0D1C4, 0xFFD3DFC8}, {0xFF334A31, 0xFF5E332A, 0xFF354B30}},
    {VARN_ROLE(onSecondaryContainer), {0xFF352B24, 0xFF352B24, 0xFF352B24}, {0xFFD6EFCA, 0xFFFFDACC, 0xFFD3EACA}},
    {VARN_ROLE(tertiary), {0xFF795B35, 0xFF795B35, 0xFF795B35}, {0xFFD8BD88, 0xFFD8BD88, 0xFFD8BD88}},
    {VARN_ROLE(onTertiary), {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0xFF342815, 0xFF342815, 0xFF342815}},
    {VARN_ROLE(surface), {0xFFF7F0E5, 0xFFFCF0E9, 0xFFEFF3E9}, {0xFF16110F, 0xFF180F0E, 0xFF10150F}},
    {VARN_ROLE(surfaceContainerLowest), {0xFFFFFCF6, 0xFFFFF9F5, 0xFFFAFBF6}, {0xFF0C0908, 0xFF0C0908, 0xFF0C0908}},
    {VARN_ROLE(surfaceContainerLow), {0xFFEEE4D6, 0xFFF3E1D7, 0xFFE2E9DA}, {0xFF1E1714, 0xFF211615, 0xFF171E14}},
    {VARN_ROLE(surfaceContainer), {0xFFFFFCF6, 0xFFFFF9F5, 0xFFFAFBF6}, {0xFF281E1A, 0xFF2B1C1A, 0xFF202A1C}},
    {VARN_ROLE(surfaceContainerHigh), {0xFFEEE4D6, 0xFFF3E1D7, 0xFFE2E9DA}, {0xFF32251F, 0xFF352321, 0xFF2A3524}},
    {VARN_ROLE(surfaceContainerHighest), {0xFFEAD8C3, 0xFFF0D1C4, 0xFFD3DFC8}, {0xFF3D2C24, 0xFF402B28, 0xFF34402E}},
    {VARN_ROLE(onSurface), {0xFF352B24, 0xFF352B24, 0xFF352B24}, {0xFFF5E5D7, 0xFFFBE5E1, 0xFFE6F2DF}},
    {VARN_ROLE(onSurfaceVariant), {0xFF66594D, 0xFF66594D, 0xFF66594D}, {0xFFD7BFB0, 0xFFE4BFBA, 0xFFC2D0BD}},
    {VARN_ROLE(outline), {0xFFD4C4AF, 0xFFD9BDB1, 0xFFBDCBB4}, {0xFF806252, 0xFF8B5E58, 0xFF5D7458}},
    {VARN_ROLE(outlineVariant), {0xFFD4C4AF, 0xFFD9BDB1, 0xFFBDCBB4}, {0xFF4C3930, 0xFF573C37, 0xFF3B4C37}},
    {VARN_ROLE(error), {0xFFA33F32, 0xFFA33F32, 0xFFA33F32}, {0xFFFFB4A8, 0xFFFFB4A8, 0xFFFFB4A8}},
    {VARN_ROLE(onError), {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0xFF561F1A, 0xFF561F1A, 0xFF561F1A}},
    // Transparent: raised surfaces get no primary tint.
    {VARN_ROLE(surfaceTint), {0x00000000, 0x00000000, 0x00000000}, {0x00000000, 0x00000000, 0x00000000}},
};

// Linear scan over the table's rows. It compares member pointers, which are equal only when they
// point to the same member.
bool inToneTable(Role role)
{
    for (const TableRow& row : toneTable)
        if (row.role.role == role)
            return true;
    return false;
}

TEST(LaunchTheme, SeedsPerTone)
{
    // Each seed is also that tone's light primary in toneTable's first row.
    const std::pair<LaunchThemeTone, std::uint32_t> cases[] = {{LaunchThemeTone::cream, 0xFF985035},
                                                               {LaunchThemeTone::peach, 0xFF98483F},
                                                               {LaunchThemeTone::sage, 0xFF456044}};
    for (const auto& [tone, seed] : cases)
        EXPECT_EQ(hex(launchThemeSeed(tone)), hex(seed)) << name(tone);
}

TEST(LaunchTheme, PaperTonesMapToLaunchTones)
{
    // paperNocturne and berryTea have no launch tone of their own and fall back to cream. enumName
    // supplies the failure label.
    const std::pair<PaperTone, LaunchThemeTone> cases[] = {
        {PaperTone::cream, LaunchThemeTone::cream},    {PaperTone::peach, LaunchThemeTone::peach},
        {PaperTone::sage, LaunchThemeTone::sage},      {PaperTone::paperNocturne, LaunchThemeTone::cream},
        {PaperTone::berryTea, LaunchThemeTone::cream},
    };
    for (const auto& [paper, launch] : cases)
        EXPECT_EQ(name(launchThemeToneFor(paper)), std::string(name(launch))) << enumName(paper);
}

TEST(LaunchTheme, TonesSetTheirTableRoles)
{
    // Walks 3 tones × 2 modes × 23 rows, which is 138 comparisons.
    for (const LaunchThemeTone tone : launchTones) {
        for (const Brightness brightness : brightnesses) {
            const ColorScheme scheme = launchColorScheme(tone, brightness);
            for (const TableRow& row : toneTable) {
                // Picks the light or the dark column set first, then the tone's entry within it.
                const auto& byTone = brightness == Brightness::light ? row.light : row.dark;
                EXPECT_EQ(hex(scheme.*row.role.role), hex(byTone[static_cast<std::size_t>(tone)]))
                    << name(tone) << ", " << name(brightness) << ", " << row.role.name;
            }
        }
    }
}

TEST(LaunchTheme, KeepsGeneratedRolesOutsideTheTable)
{
    for (const LaunchThemeTone tone : launchTones) {
        for (const Brightness brightness : brightnesses) {
            const ColorScheme launch = launchColorScheme(tone, brightness);
            const ColorScheme generated = tonalSpotScheme(launchThemeSeed(tone), brightness);
            for (const NamedRole& role : allRoles) {
                // Skips the 23 overridden roles. For the other 23 of the 46 roles in allRoles, the
                // launch scheme must match a tonal-spot scheme built from the same seed and mode.
                if (inToneTable(role.role))
                    continue;
                EXPECT_EQ(hex(launch.*role.role), hex(generated.*role.role))
                    << name(tone) << ", " << name(brightness) << ", " << role.name;
            }
        }
    }
}

TEST(LaunchTheme, LightSchemesPairTheirSurfacesAndUseTheSeed)
{
    // States as rules what toneTable's light columns hold: lowest and container share one colour,
    // low and high share another, and primary and secondary both equal the seed.
    for (const LaunchThemeTone tone : launchTones) {
        SCOPED_TRACE(name(tone));
        const ColorScheme light = launchColorScheme(tone, Brightness::light);
        EXPECT_EQ(hex(light.surfaceContainerLowest), hex(light.surfaceContainer));
        EXPECT_EQ(hex(light.surfaceContainerLow), hex(light.surfaceContainerHigh));
        EXPECT_EQ(hex(light.primary), hex(launchThemeSeed(tone)));
        EXPECT_EQ(hex(light.secondary), hex(launchThemeSeed(tone)));
    }
}

TEST(LaunchTheme, PeachDarkPrimaryIsTheDarkError)
{
    const ColorScheme peachDark = launchColorScheme(LaunchThemeTone::peach, Brightness::dark);
    // This is the dark peach primary from toneTable, which is also every tone's dark error colour.
    EXPECT_EQ(hex(peachDark.primary), "0xFFFFB4A8");
    EXPECT_EQ(hex(peachDark.primary), hex(peachDark.error));
}

TEST(LaunchTheme, RetiredPaperTonesAreThemedAsCream)
{
    for (const PaperTone paper : {PaperTone::berryTea, PaperTone::paperNocturne}) {
        for (const Brightness brightness : brightnesses) {
            // Compares whole schemes with ColorScheme's operator==, so every role must match, not
            // only the table's roles.
            EXPECT_TRUE(launchColorScheme(launchThemeToneFor(paper), brightness)
                        == launchColorScheme(LaunchThemeTone::cream, brightness))
                << enumName(paper) << ", " << name(brightness);
        }
    }
}

TEST(LaunchTheme, SwitchingBrightnessKeepsTheTone)
{
    // Both values are sage's own surfaces from toneTable, and they differ from cream's, so
    // switching modes keeps the tone.
    EXPECT_EQ(hex(launchColorScheme(LaunchThemeTone::sage, Brightness::light).surface), "0xFFEFF3E9");
    EXPECT_EQ(hex(launchColorScheme(LaunchThemeTone::sage, Brightness::dark).surface), "0xFF10150F");
}

#undef VARN_ROLE

} // namespace
