#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace varn {

// Keeps whatever holds the keyboard focus in its window in sight: when the
// focus moves, and while the caret of a focused text moves, every scrolling
// view around the focused item scrolls as little as it can to show it (for a
// text, its caret). A focus taken by a press is left alone: it is where the
// pointer is. One follower in the root scene serves every page and dialog.
class FocusFollower : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    // How far from a view's edge the shown item stays.
    static constexpr double margin = 12;

    explicit FocusFollower(QQuickItem* parent = nullptr);
    ~FocusFollower() override;

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watch(QQuickWindow* window);
    void focusMoved();
    Q_SLOT void caretMoved();
    void request();
    // Once the frame's layout is done: the positions it reads are the drawn ones.
    void revealPending();

    QPointer<QQuickWindow> window_;
    QPointer<QQuickItem> focused_;
    QMetaObject::Connection focusWatch_;
    QMetaObject::Connection frameWatch_;
    QMetaObject::Connection caretWatch_;
    bool pending_ = false;
};

// The part of `item` to keep in sight, in its own coordinates: the caret of
// a text, else the whole item.
QRectF focusedArea(const QQuickItem& item);

// Scrolls each Flickable around `item`, innermost first, so that `area` (in
// the item's coordinates) lies `margin` clear of its edges, moving as little
// as it can. An area larger than a view leaves that view where it is.
void revealInViews(QQuickItem& item, const QRectF& area, double margin);

} // namespace varn
