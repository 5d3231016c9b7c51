/*
 * Keeps the colours QML draws with, as a hash of named QColors holding every scheme role plus
 * derived component colours. The paper tone name and the dark-mode flag select a launch scheme; a
 * change to either calls retarget, which runs blend_ from the colours on screen to the new scheme.
 * Each animation step calls show with a per-channel mix, and with animations disabled the new
 * scheme is shown at once. show merges into colors_ and emits colorsChanged. Static helpers give
 * fonts, alpha-adjusted colours and surface fills.
 */
#include "ui/theme/theme.h"

#include <algorithm>
#include <cmath>

namespace varn {

namespace {

// blend and themeColors both walk schemeRoles, so a ColorScheme member missing from that table
// keeps the target's value during a blend and is never published to QML.
struct SchemeRole {
    const char* name;
    std::uint32_t ColorScheme::*member;
};

// Every role of the scheme, under the name QML reads it by.
constexpr SchemeRole schemeRoles[] = {
    {"primary", &ColorScheme::primary},
    {"onPrimary", &ColorScheme::onPrimary},
    {"primaryContainer", &ColorScheme::primaryContainer},
    {"onPrimaryContainer", &ColorScheme::onPrimaryContainer},
    {"primaryFixed", &ColorScheme::primaryFixed},
    {"primaryFixedDim", &ColorScheme::primaryFixedDim},
    {"onPrimaryFixed", &ColorScheme::onPrimaryFixed},
    {"onPrimaryFixedVariant", &ColorScheme::onPrimaryFixedVariant},
    {"secondary", &ColorScheme::secondary},
    {"onSecondary", &ColorScheme::onSecondary},
    {"secondaryContainer", &ColorScheme::secondaryContainer},
    {"onSecondaryContainer", &ColorScheme::onSecondaryContainer},
    {"secondaryFixed", &ColorScheme::secondaryFixed},
    {"secondaryFixedDim", &ColorScheme::secondaryFixedDim},
    {"onSecondaryFixed", &ColorScheme::onSecondaryFixed},
    {"onSecondaryFixedVariant", &ColorScheme::onSecondaryFixedVariant},
    {"tertiary", &ColorScheme::tertiary},
    {"onTertiary", &ColorScheme::onTertiary},
    {"tertiaryContainer", &ColorScheme::tertiaryContainer},
    {"onTertiaryContainer", &ColorScheme::onTertiaryContainer},
    {"tertiaryFixed", &ColorScheme::tertiaryFixed},
    {"tertiaryFixedDim", &ColorScheme::tertiaryFixedDim},
    {"onTertiaryFixed", &ColorScheme::onTertiaryFixed},
    {"onTertiaryFixedVariant", &ColorScheme::onTertiaryFixedVariant},
    {"error", &ColorScheme::error},
    {"onError", &ColorScheme::onError},
    {"errorContainer", &ColorScheme::errorContainer},
    {"onErrorContainer", &ColorScheme::onErrorContainer},
    {"surface", &ColorScheme::surface},
    {"onSurface", &ColorScheme::onSurface},
    {"surfaceDim", &ColorScheme::surfaceDim},
    {"surfaceBright", &ColorScheme::surfaceBright},
    {"surfaceContainerLowest", &ColorScheme::surfaceContainerLowest},
    {"surfaceContainerLow", &ColorScheme::surfaceContainerLow},
    {"surfaceContainer", &ColorScheme::surfaceContainer},
    {"surfaceContainerHigh", &ColorScheme::surfaceContainerHigh},
    {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest},
    {"onSurfaceVariant", &ColorScheme::onSurfaceVariant},
    {"outline", &ColorScheme::outline},
    {"outlineVariant", &ColorScheme::outlineVariant},
    {"shadow", &ColorScheme::shadow},
    {"scrim", &ColorScheme::scrim},
    {"inverseSurface", &ColorScheme::inverseSurface},
    {"onInverseSurface", &ColorScheme::onInverseSurface},
    {"inversePrimary", &ColorScheme::inversePrimary},
    {"surfaceTint", &ColorScheme::surfaceTint},
};

// Replaces the top byte with `a` and keeps the RGB bytes: alpha(0xFF985035, 35) gives 0x23985035.
std::uint32_t alpha(std::uint32_t argb, std::uint32_t a) { return (a << 24) | (argb & 0x00FFFFFFu); }

// The value is read as AARRGGBB, with the alpha in the top byte.
QColor color(std::uint32_t argb) { return QColor::fromRgba(argb); }

ColorScheme blend(const ColorScheme& from, const ColorScheme& to, double t)
{
    // Starting from `to` means any member not in schemeRoles already holds the target value.
    ColorScheme result = to;
    for (const SchemeRole& role : schemeRoles)
        result.*role.member = blendArgb(from.*role.member, to.*role.member, t);
    return result;
}

Brightness brightnessFor(bool dark) { return dark ? Brightness::dark : Brightness::light; }

LaunchThemeTone toneForName(const QString& name)
{
    // Tones that are no longer offered (and anything unknown) show as cream.
    if (name == QLatin1String("peach"))
        return LaunchThemeTone::peach;
    if (name == QLatin1String("sage"))
        return LaunchThemeTone::sage;
    return LaunchThemeTone::cream;
}

} // namespace

// Mixes each of the four bytes on its own, alpha included, with `t` clamped to [0, 1] and the
// result rounded: a channel going from 0x00 to 0xFF at t = 0.5 gives 127.5, which rounds to 128
// (0x80).
std::uint32_t blendArgb(std::uint32_t from, std::uint32_t to, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double a = (from >> shift) & 0xFF;
        const double b = (to >> shift) & 0xFF;
        result |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    return result;
}

// The WCAG relative luminance, from 0 for black to 1 for white: each channel is linearised from
// sRGB and the three are weighted. The alpha byte is ignored.
double relativeLuminance(std::uint32_t argb)
{
    const auto linear = [](std::uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((argb >> 16) & 0xFF) + 0.7152 * linear((argb >> 8) & 0xFF) + 0.0722 * linear(argb & 0xFF);
}

// Three cases: without a fill the container is returned; in dark mode a fill lighter than 0.25 is
// mixed into the container; otherwise the fill is returned unchanged, alpha included.
std::uint32_t surfaceFillFor(bool dark, std::optional<std::uint32_t> fill, std::uint32_t container)
{
    if (!fill)
        return container;
    if (dark && relativeLuminance(*fill) > 0.25) {
        // The paper colour at alpha 28 over the container: a faint tint instead of a bright card.
        return blendArgb(container | 0xFF000000u, *fill | 0xFF000000u, 28.0 / 255.0);
    }
    return *fill;
}

// Dark mode uses the primary-container and onSurface colours; light mode uses the
// secondary-container and onSurfaceVariant colours.
std::uint32_t sidebarIconColor(const ColorScheme& s, bool dark, bool selected)
{
    if (dark)
        return selected ? s.onPrimaryContainer : s.onSurface;
    return selected ? s.onSecondaryContainer : s.onSurfaceVariant;
}

// Every role name is inserted first; none of the component names below equals a role name, so no
// role entry is overwritten.
QVariantHash themeColors(const ColorScheme& s, bool dark)
{
    QVariantHash colors;
    for (const SchemeRole& role : schemeRoles)
        colors.insert(QString::fromLatin1(role.name), color(s.*role.member));

    const auto part = [&colors](const char* name, std::uint32_t argb) {
        colors.insert(QString::fromLatin1(name), color(argb));
    };
    part("background", s.surface);
    part("card", s.surfaceContainer);
    part("divider", s.outlineVariant);
    // Focus and hover are the primary colour at alpha 35 and 15 out of 255.
    part("focus", alpha(s.primary, 35));
    part("hover", alpha(s.primary, 15));
    part("text", s.onSurface);
    // In light mode the subtitle is a fixed colour that does not come from the scheme, so the
    // paper tone does not change it.
    part("subtitle", dark ? s.onSurface : 0xFF736154u);
    part("icon", s.onSurfaceVariant);
    part("dialogBackground", s.surfaceContainer);
    part("menuBackground", s.surfaceContainer);
    part("navigationBarBackground", s.surfaceContainerLow);
    part("navigationBarIndicator", s.secondaryContainer);
    part("railBackground", s.surfaceContainerLow);
    part("railLabel", s.onSurfaceVariant);
    part("railSelectedLabel", s.onSurface);
    part("railIcon", s.onSurfaceVariant);
    part("railSelectedIcon", s.primary);
    part("inputFill", s.surfaceContainer);
    part("inputHint", s.onSurfaceVariant);
    part("inputFocusedOutline", s.primary);
    part("filledButtonBackground", s.primary);
    part("filledButtonForeground", s.onPrimary);
    part("outlinedButtonForeground", s.primary);
    part("outlinedButtonOutline", s.outline);
    part("textButtonForeground", s.primary);
    part("chipBackground", s.surfaceContainer);
    part("chipSelectedBackground", s.secondaryContainer);
    part("chipCheckmark", s.onSecondaryContainer);
    part("chipLabel", s.onSurface);
    part("chipSelectedLabel", s.onSecondaryContainer);
    part("chipBorder", s.outlineVariant);
    part("segmentBackground", s.surface);
    part("segmentSelectedBackground", s.secondaryContainer);
    part("segmentForeground", s.onSurface);
    part("segmentSelectedForeground", s.onSecondaryContainer);
    part("sidebarText", sidebarIconColor(s, dark, false));
    part("sidebarSelectedText", sidebarIconColor(s, dark, true));
    return colors;
}

// from_ starts equal to target_, so a retarget before any animation blends from the colours
// already shown. The final show fills colors_ at construction, before any input changes.
Theme::Theme(QObject* parent) : QObject(parent)
{
    target_ = launchColorScheme(toneForName(paperTone_), brightnessFor(darkMode_));
    from_ = target_;
    blend_.setStartValue(0.0);
    blend_.setEndValue(1.0);
    blend_.setDuration(themeAnimationMs);
    // Each value blend_ reports, from 0 to 1, is shown as that fraction of the way from from_ to
    // target_.
    connect(&blend_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& t) { show(blend(from_, target_, t.toDouble())); });
    show(target_);
}

QString Theme::iconFont() { return QStringLiteral("Material Symbols Rounded"); }

void Theme::setPaperTone(const QString& tone)
{
    // An unchanged name returns here, so it neither emits inputsChanged nor restarts a running
    // blend.
    if (tone == paperTone_)
        return;
    paperTone_ = tone;
    emit inputsChanged();
    retarget();
}

void Theme::setDarkMode(bool dark)
{
    if (dark == darkMode_)
        return;
    darkMode_ = dark;
    emit inputsChanged();
    retarget();
}

void Theme::setAnimationsEnabled(bool enabled)
{
    if (enabled == animationsEnabled_)
        return;
    animationsEnabled_ = enabled;
    // Turning animations off during a blend jumps straight to the target; turning them on starts
    // nothing until the next retarget.
    if (!enabled && blend_.state() == QAbstractAnimation::Running) {
        blend_.stop();
        show(target_);
    }
    emit inputsChanged();
}

QString Theme::writingStyleName() const { return enumNameText(writingStyle_); }

void Theme::setWritingStyle(const QString& style)
{
    // Unknown names resolve to clean, so an unknown name while the style is already clean changes
    // nothing and emits nothing.
    const WritingStyle next = enumNamed<WritingStyle>(style).value_or(WritingStyle::clean);
    if (next == writingStyle_)
        return;
    writingStyle_ = next;
    emit inputsChanged();
}

QFont Theme::textFont(int role, const QString& writingStyle)
{
    // The role integer from QML is cast without a check; a value with no TextRole case gets
    // textStyle's Body style.
    const WritingStyle writing = enumNamed<WritingStyle>(writingStyle).value_or(WritingStyle::clean);
    return varn::textFont(textStyle(static_cast<TextRole>(role), writing));
}

void Theme::retarget()
{
    // The scheme is built from the inputs as they are now, so the setter must store its new value
    // before calling retarget.
    const ColorScheme next = launchColorScheme(toneForName(paperTone_), brightnessFor(darkMode_));
    // A change in the middle of a blend starts from the colours on screen.
    from_ = blend_.state() == QAbstractAnimation::Running ? blend(from_, target_, blend_.currentValue().toDouble())
                                                          : target_;
    blend_.stop();
    target_ = next;
    // With animations off the new scheme is shown at once, and blend_, already stopped, stays
    // stopped.
    if (!animationsEnabled_) {
        show(target_);
        return;
    }
    blend_.start();
}

void Theme::show(const ColorScheme& scheme)
{
    // The current darkMode_ is used for every frame, so the parts that depend on dark mode switch
    // at the first frame of a dark-mode blend while the role colours are still mixing. insert
    // merges the new hash into colors_ and replaces each key it contains.
    colors_.insert(themeColors(scheme, darkMode_));
    emit colorsChanged();
}

QColor Theme::withAlpha(const QColor& color, int alpha)
{
    QColor result = color;
    // Alpha values outside the range are clamped: 300 becomes 255 and -5 becomes 0.
    result.setAlpha(std::clamp(alpha, 0, 255));
    return result;
}

QColor Theme::surfaceFill(const QVariant& fill, const QColor& container, bool dark)
{
    std::optional<std::uint32_t> given;
    // A missing, null or invalid colour counts as no fill, so the container colour is returned.
    if (fill.isValid() && !fill.isNull()) {
        const QColor c = fill.value<QColor>();
        if (c.isValid())
            given = c.rgba();
    }
    return color(surfaceFillFor(dark, given, container.rgba()));
}

} // namespace varn
