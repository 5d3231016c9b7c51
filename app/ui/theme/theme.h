#pragma once

#include "ui/theme/color/launch_color_scheme.h"
#include "ui/theme/text_roles.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlPropertyMap>
#include <QString>
#include <QVariantAnimation>

#include <QtQml/qqmlregistration.h>
#include <optional>

namespace varn {

// The application's theme as QML reads it: the colour scheme of the paper
// tone and brightness, the theme parts built from it, the type scale and the
// design tokens. The root scene feeds it the snapshot's paper tone, dark mode,
// writing style and motion setting; every control reads its colours from
// `colors` and its font from `textFont`. A change of tone or brightness blends
// all colours over 200 ms, or at once when motion is reduced.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString paperTone READ paperTone WRITE setPaperTone NOTIFY inputsChanged)
    Q_PROPERTY(bool darkMode READ darkMode WRITE setDarkMode NOTIFY inputsChanged)
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled WRITE setAnimationsEnabled NOTIFY inputsChanged)
    // The writing style's name ("clean", "handwritten"): the family of the writing roles.
    Q_PROPERTY(QString writingStyle READ writingStyleName WRITE setWritingStyle NOTIFY inputsChanged)
    // Every colour role of the scheme by its name ("primary", "surfaceContainerLow", ...)
    // and the theme parts ("focus", "divider", "dialogBackground", ...).
    Q_PROPERTY(QQmlPropertyMap* colors READ colors CONSTANT)

    Q_PROPERTY(QColor terracotta READ terracotta CONSTANT)
    Q_PROPERTY(QColor honey READ honey CONSTANT)
    Q_PROPERTY(QColor sage READ sage CONSTANT)
    Q_PROPERTY(QColor brick READ brick CONSTANT)
    Q_PROPERTY(QColor cocoa READ cocoa CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QString displayFont READ displayFont CONSTANT)
    Q_PROPERTY(QString interfaceFont READ interfaceFont CONSTANT)
    Q_PROPERTY(QString handwritingFont READ handwritingFont CONSTANT)
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(int controlRadius READ controlRadius CONSTANT)
    Q_PROPERTY(int minimumControlSize READ minimumControlSize CONSTANT)
    Q_PROPERTY(int mobileBreakpoint READ mobileBreakpoint CONSTANT)
    Q_PROPERTY(int sidebarWidth READ sidebarWidth CONSTANT)
    Q_PROPERTY(int compactSidebarWidth READ compactSidebarWidth CONSTANT)
    Q_PROPERTY(int pagePaddingHorizontal READ pagePaddingHorizontal CONSTANT)
    Q_PROPERTY(int pagePaddingVertical READ pagePaddingVertical CONSTANT)
    // 200 ms, or 0 when motion is reduced: every animation of the application uses a duration from here.
    Q_PROPERTY(int surfaceDuration READ surfaceDuration NOTIFY inputsChanged)

public:
    static constexpr int themeAnimationMs = 200;

    explicit Theme(QObject* parent = nullptr);

    QString paperTone() const { return paperTone_; }
    void setPaperTone(const QString& tone);
    bool darkMode() const { return darkMode_; }
    void setDarkMode(bool dark);
    bool animationsEnabled() const { return animationsEnabled_; }
    void setAnimationsEnabled(bool enabled);
    WritingStyle writingStyle() const { return writingStyle_; }
    QString writingStyleName() const;
    // Unknown names write cleanly.
    void setWritingStyle(const QString& style);

    QQmlPropertyMap* colors() { return &colors_; }
    // The scheme the colours are heading to (the one shown once an animation ends).
    const ColorScheme& scheme() const { return target_; }

    static QColor terracotta() { return QColor::fromRgba(0xFFC65A33); }
    static QColor honey() { return QColor::fromRgba(0xFFE8B07A); }
    static QColor sage() { return QColor::fromRgba(0xFF6B7F6A); }
    static QColor brick() { return QColor::fromRgba(0xFFA44724); }
    static QColor cocoa() { return QColor::fromRgba(0xFF736154); }
    static QColor ink() { return QColor::fromRgba(0xFF3B2A20); }
    static QString displayFont() { return QStringLiteral("Fraunces"); }
    static QString interfaceFont() { return QStringLiteral("DMSans"); }
    static QString handwritingFont() { return QStringLiteral("Kalam"); }
    static QString iconFont();
    static int cardRadius() { return 10; }
    static int controlRadius() { return 12; }
    static int minimumControlSize() { return 44; }
    static int mobileBreakpoint() { return 700; }
    static int sidebarWidth() { return 224; }
    static int compactSidebarWidth() { return 146; }
    static int pagePaddingHorizontal() { return 32; }
    static int pagePaddingVertical() { return 24; }
    int surfaceDuration() const { return duration(200); }

    // The font of a TextRole in the named writing style. Text binds it with the
    // theme's own `writingStyle`, so that it follows a change of style.
    Q_INVOKABLE static QFont textFont(int role, const QString& writingStyle);

    // `milliseconds`, or 0 when motion is reduced.
    Q_INVOKABLE int duration(int milliseconds) const { return animationsEnabled_ ? milliseconds : 0; }
    // `color` with the given alpha (of 255).
    Q_INVOKABLE static QColor withAlpha(const QColor& color, int alpha);
    // The fill of a rounded card: on dark backgrounds a light paper colour
    // becomes a faint tint over the container colour. The container and the
    // brightness are passed in so that bindings follow theme changes.
    Q_INVOKABLE static QColor surfaceFill(const QVariant& fill, const QColor& container, bool dark);

signals:
    void inputsChanged();
    // After every step of a colour change.
    void colorsChanged();

private:
    void retarget();
    void show(const ColorScheme& scheme);

    QString paperTone_ = QStringLiteral("cream");
    bool darkMode_ = false;
    bool animationsEnabled_ = true;
    WritingStyle writingStyle_ = WritingStyle::clean;
    ColorScheme from_{};
    ColorScheme target_{};
    QVariantAnimation blend_;
    QQmlPropertyMap colors_;
};

// The colour that is `t` (0…1) of the way from `from` to `to`, channel by channel.
std::uint32_t blendArgb(std::uint32_t from, std::uint32_t to, double t);
// The theme parts built from a scheme, by name, next to the scheme's own roles.
QVariantHash themeColors(const ColorScheme& scheme, bool dark);
// Relative luminance (0…1) of an sRGB colour.
double relativeLuminance(std::uint32_t argb);
// The text colour of a sidebar entry.
std::uint32_t sidebarIconColor(const ColorScheme& scheme, bool dark, bool selected);
// The fill of a card surface for the brightness; `fill` may be absent.
std::uint32_t surfaceFillFor(bool dark, std::optional<std::uint32_t> fill, std::uint32_t container);

} // namespace varn
