#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace varn {

// The item carried and the target it was released over ("" for none).
struct LongPressDragResult {
    QString itemId;
    QString target;
    friend bool operator==(const LongPressDragResult&, const LongPressDragResult&) = default;
};

// The one-shot timer behind the hold that lifts a card. Tests drive a fake one.
class HoldTimer {
public:
    virtual ~HoldTimer() = default;
    // Replaces any pending run: only the latest `fired` may be called.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fired) = 0;
    virtual void cancel() = 0;
};

// The hold timer on the event loop.
class QtHoldTimer final : public HoldTimer {
public:
    QtHoldTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> fired) override;
    void cancel() override;

private:
    QTimer timer_;
    std::function<void()> fired_;
};

// Desktop platforms have no haptic engine Qt can reach: the pulse given when
// a card lifts is this named no-op, replaceable where a platform has one.
void mediumHapticPulse();

// One press-and-carry gesture of a touch list: armed by a press on an item,
// lifted once the same pointer has held the same item for the hold time, and
// finished by that pointer's release. Every change of state is announced by
// `changed`; pointer moves only by `moveCountChanged`, so a move redraws the
// floating copy and nothing else. Positions are in scene coordinates.
class LongPressDragController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A touch list owns its drag controller.")
    Q_PROPERTY(bool armed READ armed NOTIFY changed)
    Q_PROPERTY(bool lifted READ lifted NOTIFY changed)
    Q_PROPERTY(QString pressedItemId READ pressedItemId NOTIFY changed)
    // The target a lifted item is over, "" for none.
    Q_PROPERTY(QString hoveredTarget READ hoveredTarget NOTIFY changed)
    Q_PROPERTY(QPointF startPosition READ startPosition NOTIFY changed)
    Q_PROPERTY(QPointF grabOffset READ grabOffset NOTIFY changed)
    Q_PROPERTY(QSizeF cardSize READ cardSize NOTIFY changed)
    Q_PROPERTY(QPointF currentPosition READ currentPosition NOTIFY moveCountChanged)
    Q_PROPERTY(int moveCount READ moveCount NOTIFY moveCountChanged)

public:
    static constexpr std::chrono::milliseconds holdDuration{320};

    // The target under a point, "" for none.
    using TargetLocator = std::function<QString(QPointF)>;

    explicit LongPressDragController(QObject* parent = nullptr);
    explicit LongPressDragController(std::unique_ptr<HoldTimer> timer, QObject* parent = nullptr);
    ~LongPressDragController() override;

    // Where `move` looks for the target under a lifted item.
    void setTargetLocator(TargetLocator locator) { targetAt_ = std::move(locator); }
    // The pulse given on lift (mediumHapticPulse unless replaced).
    void setHapticPulse(std::function<void()> pulse) { hapticPulse_ = std::move(pulse); }

    void arm(QPointF start, QPointF grabOffset, std::function<void()> liftAction, int pointer, const QString& itemId,
             QSizeF cardSize);
    void move(QPointF position, int pointer);
    // None for another pointer, and then nothing is cleared.
    std::optional<LongPressDragResult> finish(int pointer);
    void clear();

    bool armed() const { return pointer_.has_value(); }
    std::optional<int> activePointer() const { return pointer_; }
    bool lifted() const { return lifted_; }
    QString pressedItemId() const { return itemId_; }
    QString hoveredTarget() const { return hovered_; }
    QPointF startPosition() const { return start_; }
    QPointF currentPosition() const { return current_; }
    QPointF grabOffset() const { return grabOffset_; }
    QSizeF cardSize() const { return cardSize_; }
    int moveCount() const { return moveCount_; }

signals:
    void changed();
    void moveCountChanged();

private:
    void reset();
    void holdElapsed(int pointer, const QString& itemId);

    std::unique_ptr<HoldTimer> timer_;
    TargetLocator targetAt_;
    std::function<void()> hapticPulse_ = mediumHapticPulse;
    std::function<void()> liftAction_;
    std::optional<int> pointer_;
    QString itemId_;
    QPointF start_;
    QPointF current_;
    QPointF grabOffset_;
    QSizeF cardSize_;
    QString hovered_;
    bool lifted_ = false;
    int moveCount_ = 0;
};

} // namespace varn
