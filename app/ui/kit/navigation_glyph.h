#pragma once

#include "ui/kit/nav_kind.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace varn {

// Draws the glyph of a destination into `area`, scaled to its smaller side.
void paintNavigationGlyph(QPainter& painter, const QRectF& area, VarnV3NavKind kind, const QColor& color);

// The glyph of a destination as a Qt Quick item; it repaints only when the
// kind or the colour changes.
class NavigationGlyphItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(VarnV3NavigationGlyph)
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit NavigationGlyphItem(QQuickItem* parent = nullptr);

    int kind() const { return static_cast<int>(kind_); }
    void setKind(int kind);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void kindChanged();
    void colorChanged();

private:
    VarnV3NavKind kind_ = VarnV3NavKind::Today;
    QColor color_ = Qt::black;
};

} // namespace varn
