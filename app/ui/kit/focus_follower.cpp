#include "ui/kit/focus_follower.h"

#include "ui/kit/viewport.h"

#include <QGuiApplication>
#include <QVariant>

namespace varn {

namespace {

// One axis of a view over its content, in the content item's coordinates
// less the view's origin (a list with a header starts above 0).
struct Axis {
    const char* offset;
    const char* origin;
    const char* contentSize;
};

constexpr Axis vertical{"contentY", "originY", "contentHeight"};
constexpr Axis horizontal{"contentX", "originX", "contentWidth"};

double read(const QQuickItem& view, const char* property) { return view.property(property).toDouble(); }

// The offset along `axis` that shows [start, end) of the content; the present one when it cannot.
double revealedOffset(const QQuickItem& view, const Axis& axis, double viewSize, double start, double end,
                      double margin)
{
    const double offset = read(view, axis.offset);
    const double content = read(view, axis.contentSize);
    if (content <= viewSize || end - start > viewSize - 2 * margin)
        return offset;
    const double origin = read(view, axis.origin);
    const QPointF moved = revealOffset(QPointF(0, offset - origin), QSizeF(1, viewSize),
                                       QRectF(0, start - origin, 1, end - start), QSizeF(1, content), margin);
    return moved.y() + origin;
}

void setIfMoved(QQuickItem& view, const char* property, double value)
{
    if (!qFuzzyCompare(1 + read(view, property), 1 + value))
        view.setProperty(property, value);
}

} // namespace

QRectF focusedArea(const QQuickItem& item)
{
    const QVariant caret = item.property("cursorRectangle");
    if (caret.isValid() && caret.canConvert<QRectF>())
        return caret.toRectF();
    return item.boundingRect();
}

void revealInViews(QQuickItem& item, const QRectF& area, double margin)
{
    for (QQuickItem* view = item.parentItem(); view != nullptr; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        auto* content = view->property("contentItem").value<QQuickItem*>();
        // A view's own bars and headers are not in its content: they do not scroll.
        if (content == nullptr || !content->isAncestorOf(&item))
            continue;
        const QRectF inContent = item.mapRectToItem(content, area);
        setIfMoved(*view, vertical.offset,
                   revealedOffset(*view, vertical, view->height(), inContent.top(), inContent.bottom(), margin));
        setIfMoved(*view, horizontal.offset,
                   revealedOffset(*view, horizontal, view->width(), inContent.left(), inContent.right(), margin));
    }
}

FocusFollower::FocusFollower(QQuickItem* parent) : QQuickItem(parent) {}

FocusFollower::~FocusFollower() = default;

void FocusFollower::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange)
        watch(value.window);
    QQuickItem::itemChange(change, value);
}

void FocusFollower::watch(QQuickWindow* window)
{
    disconnect(focusWatch_);
    disconnect(frameWatch_);
    disconnect(caretWatch_);
    window_ = window;
    focused_ = nullptr;
    pending_ = false;
    if (!window)
        return;
    focusWatch_ = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusFollower::focusMoved);
    // Emitted on this thread once the frame's items are polished and placed, before they are drawn.
    frameWatch_ = connect(window, &QQuickWindow::afterAnimating, this, &FocusFollower::revealPending);
}

void FocusFollower::focusMoved()
{
    disconnect(caretWatch_);
    focused_ = window_ ? window_->activeFocusItem() : nullptr;
    if (!focused_)
        return;
    // Text items tell when their caret moves: typing past the last line shows the next.
    const int caretSignal = focused_->metaObject()->indexOfSignal("cursorRectangleChanged()");
    if (caretSignal >= 0) {
        caretWatch_ = connect(focused_.data(), focused_->metaObject()->method(caretSignal), this,
                              staticMetaObject.method(staticMetaObject.indexOfSlot("caretMoved()")));
    }
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        request();
}

void FocusFollower::caretMoved()
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        request();
}

void FocusFollower::request()
{
    pending_ = true;
    if (window_)
        window_->update();
}

void FocusFollower::revealPending()
{
    if (!pending_)
        return;
    pending_ = false;
    if (focused_ && focused_->isVisible())
        revealInViews(*focused_, focusedArea(*focused_), margin);
}

} // namespace varn
