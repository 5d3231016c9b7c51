#pragma once

#include <QObject>
#include <QQuickImageProvider>
#include <QtQml/qqmlregistration.h>

namespace varn {

// Nine-patch images of a blurred rounded rectangle in black, shared by every
// card that shows the same shadow: one texture instead of one effect per card.
// Source "image://varnshadow/<corner radius>/<blur radius>"; the blur extends
// `softShadowMargin(blur)` beyond the rectangle on every side.
class SoftShadowProvider : public QQuickImageProvider {
public:
    static constexpr const char* id = "varnshadow";

    SoftShadowProvider();
    QImage requestImage(const QString& source, QSize* size, const QSize& requestedSize) override;
};

// The blur's reach beyond the shadowed rectangle: three standard deviations.
int softShadowMargin(double blurRadius);
QImage softShadowImage(double cornerRadius, double blurRadius);

// What QML needs to place a shadow image around an item.
class SoftShadowKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static int margin(double blurRadius) { return softShadowMargin(blurRadius); }
};

} // namespace varn
