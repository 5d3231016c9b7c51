/*
 * Maps each TextRole to a family, pixel size and weight, and turns that into a QFont. The writing
 * roles take their family from the notebook's writing style; every other role uses Theme's
 * display, interface or handwriting font.
 */
#include "ui/theme/text_roles.h"

#include "ui/theme/theme.h"

namespace varn {

QString writingFontFamily(WritingStyle style)
{
    // Clean, and any value outside the enum, leave the switch and get the interface font.
    switch (style) {
    case WritingStyle::clean:
        break;
    case WritingStyle::handwritten:
        return Theme::handwritingFont();
    }
    return Theme::interfaceFont();
}

// Body leaves the switch and takes the final return (interface font, 14 px, Normal), which also
// serves any integer that is not a TextRole.
TextStyle textStyle(TextRole role, WritingStyle writing)
{
    // Both families are fetched before the switch, even for roles that use neither.
    const QString display = Theme::displayFont();
    const QString interface = Theme::interfaceFont();
    switch (role) {
    case TextRole::Display:
        return {display, 36, QFont::Bold};
    case TextRole::Headline:
        return {display, 30, QFont::DemiBold};
    case TextRole::HeadlineSmall:
        return {display, 24, QFont::Bold};
    case TextRole::TitleLarge:
        return {display, 22, QFont::DemiBold};
    case TextRole::Title:
        return {display, 20, QFont::DemiBold};
    case TextRole::TitleSmall:
        return {display, 18, QFont::DemiBold};
    case TextRole::Figure:
        return {interface, 24, QFont::ExtraBold};
    case TextRole::HeadingLarge:
        return {interface, 19, QFont::ExtraBold};
    case TextRole::Heading:
        return {interface, 16, QFont::ExtraBold};
    case TextRole::BodyLarge:
        return {interface, 17, QFont::Normal};
    case TextRole::Body:
        break;
    case TextRole::Label:
        return {interface, 13, QFont::DemiBold};
    case TextRole::BodySmall:
        return {interface, 12, QFont::Normal};
    case TextRole::Caption:
        return {interface, 11, QFont::Normal};
    case TextRole::Writing:
        return {writingFontFamily(writing), 21, QFont::Bold};
    case TextRole::WritingSmall:
        return {writingFontFamily(writing), 12, QFont::Bold};
    // Unlike the two writing roles, Handwriting always uses the handwriting font whatever
    // `writing` says.
    case TextRole::Handwriting:
        return {Theme::handwritingFont(), 13, QFont::Normal};
    }
    return {interface, 14, QFont::Normal};
}

QFont textFont(const TextStyle& style)
{
    QFont font(style.family);
    // The size is set in pixels, not points.
    font.setPixelSize(style.pixelSize);
    font.setWeight(style.weight);
    return font;
}

} // namespace varn
