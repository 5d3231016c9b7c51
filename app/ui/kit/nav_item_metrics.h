/*
 * Bundles five integer pixel measures of a sidebar entry into a QML value type. Each defaults to
 * zero, and two values compare equal only when all five match.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

namespace varn {

// The measures of a sidebar entry, in pixels.
struct NavItemMetrics {
    Q_GADGET
    QML_VALUE_TYPE(navItemMetrics)
    Q_PROPERTY(int gap MEMBER gap)
    Q_PROPERTY(int paddingH MEMBER paddingH)
    Q_PROPERTY(int paddingV MEMBER paddingV)
    Q_PROPERTY(int iconDiameter MEMBER iconDiameter)
    Q_PROPERTY(int labelSize MEMBER labelSize)

public:
    int gap = 0;
    int paddingH = 0;
    int paddingV = 0;
    int iconDiameter = 0;
    int labelSize = 0;

    friend bool operator==(const NavItemMetrics&, const NavItemMetrics&) = default;
};

} // namespace varn
