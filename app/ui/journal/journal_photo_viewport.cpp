/*
 * Keeps the zoom and offset of the large photo view in step with wheel, pinch, drag and key input.
 * Only show assigns zoom and offset. It clamps the offset so the scaled photo covers the frame,
 * and emits viewChanged only on a real change. Gestures report totals, which become steps by
 * remembering the last total. detailScale tells QML how sharp a copy to decode.
 */
#include "ui/journal/journal_photo_viewport.h"

#include <Qt>

#include <algorithm>
#include <cmath>

namespace varn {

JournalPhotoViewport::JournalPhotoViewport(QObject* parent) : QObject(parent) {}

void JournalPhotoViewport::setFrameSize(QSizeF frame)
{
    if (frame == frame_)
        return;
    frame_ = frame;
    emit frameSizeChanged();
    // The old offset means nothing in a new frame, so the view returns to zoom 1 at the origin.
    reset();
}

void JournalPhotoViewport::setDevicePixelRatio(double ratio)
{
    if (ratio <= 0 || ratio == devicePixelRatio_)
        return;
    devicePixelRatio_ = ratio;
    // viewChanged too, because detailScale depends on the ratio.
    emit frameSizeChanged();
    emit viewChanged();
}

double JournalPhotoViewport::detailScale() const
{
    if (zoom_ <= minimumZoom)
        return 1;
    // Zoom 1.5 wants 2 and zoom 3 wants 4. With a 1000x800 frame at ratio 2 the longest side is
    // 2000, so the bound is 2.048. Zoom 1.5 gives 2 and zoom 3 gives 2.048. An empty frame leaves
    // only the wanted power.
    const double wanted = std::pow(2.0, std::ceil(std::log2(zoom_)));
    const double longest = std::max(frame_.width(), frame_.height()) * devicePixelRatio_;
    const double bound = longest > 0 ? maximumDetailPixels / longest : wanted;
    return std::max(1.0, std::min(wanted, bound));
}

void JournalPhotoViewport::show(double zoom, QPointF offset)
{
    // The photo always covers the frame: its edges never come inside.
    const double width = frame_.width() * zoom;
    const double height = frame_.height() * zoom;
    // At zoom 2 on a 1000-wide frame, x lies in [-1000, 0]. At zoom 1 both ends are 0.
    offset.setX(std::clamp(offset.x(), std::min(0.0, frame_.width() - width), 0.0));
    offset.setY(std::clamp(offset.y(), std::min(0.0, frame_.height() - height), 0.0));
    if (zoom == zoom_ && offset == offset_)
        return;
    zoom_ = zoom;
    offset_ = offset;
    emit viewChanged();
}

void JournalPhotoViewport::zoomAt(double factor, QPointF anchor)
{
    if (!(factor > 0))
        return;
    const double zoom = std::clamp(zoom_ * factor, minimumZoom, maximumZoom);
    // This is the factor actually applied after clamping, so the anchor holds even at a bound.
    const double applied = zoom / zoom_;
    // From zoom 1 at offset 0, doubling at anchor (500,400) gives offset (-500,-400), and that
    // photo point stays under the anchor.
    show(zoom, anchor - (anchor - offset_) * applied);
}

void JournalPhotoViewport::zoomIn() { zoomAt(zoomStep, QPointF(frame_.width() / 2, frame_.height() / 2)); }

void JournalPhotoViewport::zoomOut() { zoomAt(1 / zoomStep, QPointF(frame_.width() / 2, frame_.height() / 2)); }

void JournalPhotoViewport::reset() { show(minimumZoom, QPointF()); }

void JournalPhotoViewport::panBy(QPointF delta) { show(zoom_, offset_ + delta); }

void JournalPhotoViewport::wheel(QPointF angleDelta, QPointF anchor)
{
    // 120 is one notch of a common mouse wheel; touchpads send smaller steps.
    zoomAt(std::pow(zoomStep, angleDelta.y() / 120.0), anchor);
}

void JournalPhotoViewport::beginGesture()
{
    gestureScale_ = 1;
    gestureTranslation_ = QPointF();
}

void JournalPhotoViewport::pinchTo(double totalScale, QPointF centroid)
{
    if (!(totalScale > 0))
        return;
    // Totals of 1.2 then 1.5 give steps of 1.2 and then 1.25. The total is stored even when the
    // zoom hit a bound.
    zoomAt(totalScale / gestureScale_, centroid);
    gestureScale_ = totalScale;
}

void JournalPhotoViewport::dragTo(QPointF totalTranslation)
{
    // Only the change since the last report moves the photo, so totals are never applied twice.
    panBy(totalTranslation - gestureTranslation_);
    gestureTranslation_ = totalTranslation;
}

bool JournalPhotoViewport::pressKey(int key)
{
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomIn();
        return true;
    case Qt::Key_Minus:
        zoomOut();
        return true;
    case Qt::Key_0:
        reset();
        return true;
    case Qt::Key_Left:
        // Left moves the photo right, bringing its left part into view; the other arrows mirror
        // this.
        panBy(QPointF(panStep, 0));
        return true;
    case Qt::Key_Right:
        panBy(QPointF(-panStep, 0));
        return true;
    case Qt::Key_Up:
        panBy(QPointF(0, panStep));
        return true;
    case Qt::Key_Down:
        panBy(QPointF(0, -panStep));
        return true;
    default:
        return false;
    }
}

QSizeF JournalPhotoViewport::fitInside(QSizeF content, QSizeF box)
{
    if (content.isEmpty() || box.isEmpty())
        return {};
    // Content 400x300 in box 200x200 gives min(1, 0.5, 0.667) = 0.5, so 200x150. Empty input gives
    // an invalid size.
    const double scale = std::min({1.0, box.width() / content.width(), box.height() / content.height()});
    return content * scale;
}

} // namespace varn
