#pragma once

#include "enums.h"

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

// The section a carried card was released over, if any.
struct MobileStickyDragResult {
    QString noteId;
    std::optional<NoteStatus> section;
    friend bool operator==(const MobileStickyDragResult&, const MobileStickyDragResult&) = default;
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

// One press-and-carry gesture of the touch board: armed by a press on a card,
// lifted once the same pointer has held the same card for the hold time, and
// finished by that pointer's release. Every change of state is announced by
// `changed`; pointer moves only by `moveCountChanged`, so a move redraws the
// floating card and nothing else. Positions are in scene coordinates.
class MobileStickyDragController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The touch board owns its drag controller.")
    Q_PROPERTY(bool armed READ armed NOTIFY changed)
    Q_PROPERTY(bool lifted READ lifted NOTIFY changed)
    Q_PROPERTY(QString pressedNoteId READ pressedNoteId NOTIFY changed)
    // The status name of the hovered section, "" for none.
    Q_PROPERTY(QString hoveredSection READ hoveredSectionName NOTIFY changed)
    Q_PROPERTY(QPointF startPosition READ startPosition NOTIFY changed)
    Q_PROPERTY(QPointF grabOffset READ grabOffset NOTIFY changed)
    Q_PROPERTY(QSizeF cardSize READ cardSize NOTIFY changed)
    Q_PROPERTY(QPointF currentPosition READ currentPosition NOTIFY moveCountChanged)
    Q_PROPERTY(int moveCount READ moveCount NOTIFY moveCountChanged)

public:
    static constexpr std::chrono::milliseconds holdDuration{320};

    using SectionLocator = std::function<std::optional<NoteStatus>(QPointF)>;

    explicit MobileStickyDragController(QObject* parent = nullptr);
    explicit MobileStickyDragController(std::unique_ptr<HoldTimer> timer, QObject* parent = nullptr);
    ~MobileStickyDragController() override;

    // Where `move` looks for the section under a lifted card.
    void setSectionLocator(SectionLocator locator) { sectionAt_ = std::move(locator); }
    // The pulse given on lift (mediumHapticPulse unless replaced).
    void setHapticPulse(std::function<void()> pulse) { hapticPulse_ = std::move(pulse); }

    void arm(QPointF start, QPointF grabOffset, std::function<void()> liftAction, int pointer, const QString& noteId,
             QSizeF cardSize);
    void move(QPointF position, int pointer);
    // None for another pointer, and then nothing is cleared.
    std::optional<MobileStickyDragResult> finish(int pointer);
    void clear();

    bool armed() const { return pointer_.has_value(); }
    std::optional<int> activePointer() const { return pointer_; }
    bool lifted() const { return lifted_; }
    QString pressedNoteId() const { return noteId_; }
    std::optional<NoteStatus> hoveredSection() const { return hovered_; }
    QString hoveredSectionName() const;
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
    void holdElapsed(int pointer, const QString& noteId);

    std::unique_ptr<HoldTimer> timer_;
    SectionLocator sectionAt_;
    std::function<void()> hapticPulse_ = mediumHapticPulse;
    std::function<void()> liftAction_;
    std::optional<int> pointer_;
    QString noteId_;
    QPointF start_;
    QPointF current_;
    QPointF grabOffset_;
    QSizeF cardSize_;
    std::optional<NoteStatus> hovered_;
    bool lifted_ = false;
    int moveCount_ = 0;
};

} // namespace varn
