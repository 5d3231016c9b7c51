#pragma once

#include "ui/kit/long_press_drag_controller.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// The press, hold, carry and release of a touch list's cards. The layer sits
// over the list area and watches every pointer event delivered to the cards
// and the list below it without taking any. QML registers the card items that
// exist, draws what the layer says and forwards the cards' taps; what a
// carried card means when it is let go is the page's (`carried`). Positions
// are in scene coordinates.
class LongPressCarryLayer : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    // The list drawing the rows, a Flickable: its contentY is the scroll position.
    Q_PROPERTY(QQuickItem* list READ list WRITE setList NOTIFY listChanged)
    Q_PROPERTY(varn::LongPressDragController* drag READ drag CONSTANT)
    Q_PROPERTY(bool lifted READ lifted NOTIFY dragStateChanged)
    Q_PROPERTY(QString pressedItemId READ pressedItemId NOTIFY dragStateChanged)
    // The target a lifted card is over, "" otherwise.
    Q_PROPERTY(QString hoveredTarget READ hoveredTarget NOTIFY dragStateChanged)
    // The carried card's copy, drawn above the page while something is carried.
    Q_PROPERTY(bool floating READ floating NOTIFY floatingChanged)
    Q_PROPERTY(QString floatingId READ floatingId NOTIFY floatingChanged)
    Q_PROPERTY(double floatingWidth READ floatingWidth NOTIFY floatingChanged)
    Q_PROPERTY(QPointF floatingPosition READ floatingPosition NOTIFY floatingMoved)

public:
    // Within this distance of the viewport's top or bottom a carried card scrolls the list.
    static constexpr double autoScrollEdge = 72;
    static constexpr double autoScrollStepSize = 12;
    // A press that moves further than this before the lift is a scroll, not a carry.
    static constexpr double carrySlop = 12;

    LongPressCarryLayer(std::unique_ptr<HoldTimer> holdTimer, QQuickItem* parent);
    ~LongPressCarryLayer() override;

    QQuickItem* list() const { return list_; }
    void setList(QQuickItem* list);
    LongPressDragController* drag() { return &drag_; }
    bool lifted() const { return drag_.lifted(); }
    QString pressedItemId() const { return drag_.pressedItemId(); }
    QString hoveredTarget() const { return drag_.lifted() ? drag_.hoveredTarget() : QString(); }
    bool floating() const { return floatingId_.has_value(); }
    QString floatingId() const { return floatingId_.value_or(QString()); }
    double floatingWidth() const { return floatingId_ ? drag_.cardSize().width() : 0; }
    QPointF floatingPosition() const { return drag_.currentPosition() - drag_.grabOffset(); }
    bool ignoreNextTap() const { return ignoreNextTap_; }

    // The item QML draws for a card, while it exists. An item registered
    // again for another id (a delegate given another row) no longer stands
    // for the first one.
    Q_INVOKABLE void registerCard(const QString& id, QQuickItem* card);
    Q_INVOKABLE void unregisterCard(QQuickItem* card);

    // The pointer rules, as the event filter applies them.
    void pointerPressed(QPointF position, int pointer);
    void pointerMoved(QPointF position, int pointer);
    void pointerReleased(int pointer);
    void pointerCancelled();

    // The registered card under a point; where cards overlap, the first in the page's order.
    std::optional<QString> cardAt(QPointF point) const;
    // The scene rectangle of an item that is laid out, none otherwise.
    static std::optional<QRectF> globalRect(const QQuickItem* item);

    // The scroll step for a pointer at height `y` over a viewport from `top` to `bottom`.
    static double autoScrollStep(double y, double top, double bottom);
    // The new scroll offset, none when the step leaves it where it is.
    static std::optional<double> autoScrolledOffset(double offset, double step, double maxOffset);

signals:
    void listChanged();
    void dragStateChanged();
    void floatingChanged();
    void floatingMoved();

protected:
    // The target under a lifted card at `point`, "" for none.
    virtual QString targetAt(QPointF point) const = 0;
    // A lifted card let go; `target` is "" when it was over none.
    virtual void carried(const LongPressDragResult& result) = 0;
    // Whether the card of `id` still stands for something that can be carried.
    virtual bool canCarry(const QString& id) const = 0;
    // The card's place in the page's order, none when it has none.
    virtual std::optional<int> cardOrder(const QString& id) const = 0;
    // The tap a release after a carry may produce is swallowed, so a card put
    // back where it was does not also open.
    bool consumeIgnoredTap();
    // The registered item of a card, null when it has none.
    QQuickItem* card(const QString& id) const { return cards_.value(id); }

    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    // The window's own events, watched while the layer is in a window.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    struct SeenEvent {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QList<std::pair<int, QPointF>> points;
        friend bool operator==(const SeenEvent&, const SeenEvent&) = default;
    };

    void beginFloatingCard();
    void removeFloatingCard();
    void autoScroll(QPointF position);
    void observe(QPointerEvent* event, bool fromWindow);

    LongPressDragController drag_;
    QPointer<QQuickItem> list_;
    QPointer<QQuickWindow> watchedWindow_;
    // Only the cards that exist: the list makes them as they come into view.
    QHash<QString, QPointer<QQuickItem>> cards_;
    std::optional<QString> floatingId_;
    bool ignoreNextTap_ = false;
    // A press reaches the items' filter once for every item it is delivered to.
    SeenEvent lastSeen_;
};

} // namespace varn
