#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace varn {

// Zoom and pan of the large photo view. The photo fills a frame at zoom 1;
// zoomed in, it is drawn `zoom` times as large at `offset` (its top-left corner
// relative to the frame's) and always covers the whole frame. QML forwards
// wheel, pinch, drag and keys here and draws the result.
class JournalPhotoViewport : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF frameSize READ frameSize WRITE setFrameSize NOTIFY frameSizeChanged)
    Q_PROPERTY(double devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY frameSizeChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY viewChanged)
    Q_PROPERTY(QPointF offset READ offset NOTIFY viewChanged)
    Q_PROPERTY(double detailScale READ detailScale NOTIFY viewChanged)

public:
    static constexpr double minimumZoom = 1;
    static constexpr double maximumZoom = 4;
    // One key press or one wheel notch.
    static constexpr double zoomStep = 1.25;
    // One arrow key press, in logical pixels.
    static constexpr double panStep = 48;
    // The longest side, in device pixels, of the sharper copy decoded for a zoomed view.
    static constexpr double maximumDetailPixels = 4096;

    explicit JournalPhotoViewport(QObject* parent = nullptr);

    QSizeF frameSize() const { return frame_; }
    // A new frame (another photo, another window size) starts at zoom 1.
    void setFrameSize(QSizeF frame);
    double devicePixelRatio() const { return devicePixelRatio_; }
    void setDevicePixelRatio(double ratio);

    double zoom() const { return zoom_; }
    QPointF offset() const { return offset_; }
    // How many times the frame's size the photo should be decoded at to stay
    // sharp at the present zoom: 1 at zoom 1, otherwise the next power of two
    // at or above the zoom, bounded by maximumDetailPixels.
    double detailScale() const;

    // Multiplies the zoom by `factor` (within the bounds), keeping the point of
    // the photo at `anchor` (frame coordinates) where it is.
    Q_INVOKABLE void zoomAt(double factor, QPointF anchor);
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void reset();
    Q_INVOKABLE void panBy(QPointF delta);
    // A wheel turn (angle delta in eighths of a degree) over `anchor`.
    Q_INVOKABLE void wheel(QPointF angleDelta, QPointF anchor);

    // A pinch or drag gesture reports its totals since it began.
    Q_INVOKABLE void beginGesture();
    Q_INVOKABLE void pinchTo(double totalScale, QPointF centroid);
    Q_INVOKABLE void dragTo(QPointF totalTranslation);

    // "+" (or "="), "-", "0" and the arrow keys; whether the key was used.
    Q_INVOKABLE bool pressKey(int key);

    // The largest size of `content`'s shape that fits inside `box`, never
    // larger than `content` itself.
    Q_INVOKABLE static QSizeF fitInside(QSizeF content, QSizeF box);

signals:
    void frameSizeChanged();
    void viewChanged();

private:
    void show(double zoom, QPointF offset);

    QSizeF frame_;
    double devicePixelRatio_ = 1;
    double zoom_ = 1;
    QPointF offset_;
    double gestureScale_ = 1;
    QPointF gestureTranslation_;
};

} // namespace varn
