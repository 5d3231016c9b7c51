#pragma once

#include "enums.h"
#include "mobile_sticky_drag_controller.h"
#include "mobile_stickyboard_model.h"
#include "stickyboard_lanes.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// The touch board's behaviour: it sits over the list area, watches every
// pointer event delivered to the cards and the list below it without taking
// any, and runs press, hold, carry and release through its drag controller.
// QML registers the card items that exist with it, draws what it says and
// forwards the cards' taps; the page's actions leave through the signals.
// Positions are in scene coordinates.
class MobileStickyboardState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The board's rows, which are also its notes.
    Q_PROPERTY(varn::MobileStickyboardModel* model READ model WRITE setModel NOTIFY modelChanged)
    // The list drawing the rows, a Flickable: its contentY is the scroll position. Its
    // rows are found with the list's itemAt(x, y) in content coordinates; each says
    // its section's status name in `status` and how far down from its top it lies
    // inside the section's box in `boxHeight`.
    Q_PROPERTY(QQuickItem* list READ list WRITE setList NOTIFY listChanged)
    Q_PROPERTY(varn::MobileStickyDragController* drag READ drag CONSTANT)
    // The status name of the section a lifted card is over, "" otherwise.
    Q_PROPERTY(QString activeDropSection READ activeDropSection NOTIFY dragStateChanged)
    Q_PROPERTY(bool lifted READ lifted NOTIFY dragStateChanged)
    Q_PROPERTY(QString pressedNoteId READ pressedNoteId NOTIFY dragStateChanged)
    // The carried card's copy, drawn above the page; empty while nothing is carried.
    Q_PROPERTY(bool floating READ floating NOTIFY floatingChanged)
    Q_PROPERTY(QVariantMap floatingNote READ floatingNote NOTIFY floatingChanged)
    Q_PROPERTY(double floatingWidth READ floatingWidth NOTIFY floatingChanged)
    Q_PROPERTY(QPointF floatingPosition READ floatingPosition NOTIFY floatingMoved)
    // The banner that tells how to carry a card, with the hold time.
    Q_PROPERTY(QString hint READ hint CONSTANT)
    // The look of the pressed card left behind while its copy is carried.
    Q_PROPERTY(double pressedScale READ pressedScale CONSTANT)
    Q_PROPERTY(double pressedOpacity READ pressedOpacity CONSTANT)

public:
    // Within this distance of the viewport's top or bottom a carried card scrolls the list.
    static constexpr double autoScrollEdge = 72;
    static constexpr double autoScrollStepSize = 12;
    // A press that moves further than this before the lift is a scroll, not a carry.
    static constexpr double carrySlop = 12;
    static constexpr double pressedScale() { return 1.035; }
    static constexpr double pressedOpacity() { return 0.28; }

    explicit MobileStickyboardState(QQuickItem* parent = nullptr);
    // For tests: the drag controller's hold timer.
    MobileStickyboardState(std::unique_ptr<HoldTimer> holdTimer, QQuickItem* parent = nullptr);
    ~MobileStickyboardState() override;

    MobileStickyboardModel* model() const { return model_; }
    void setModel(MobileStickyboardModel* model);
    QQuickItem* list() const { return list_; }
    void setList(QQuickItem* list);
    MobileStickyDragController* drag() { return &drag_; }
    static QString hint();
    // The status names of the sections, in the boards' lane order.
    static QStringList sections();
    QString activeDropSection() const;
    bool lifted() const { return drag_.lifted(); }
    QString pressedNoteId() const { return drag_.pressedNoteId(); }
    bool floating() const { return floatingNote_.has_value(); }
    QVariantMap floatingNote() const { return floatingNote_.value_or(QVariantMap()); }
    double floatingWidth() const { return floatingNote_ ? drag_.cardSize().width() : 0; }
    QPointF floatingPosition() const { return drag_.currentPosition() - drag_.grabOffset(); }
    bool ignoreNextTap() const { return ignoreNextTap_; }

    // The item QML draws for a note's card, while it exists. An item
    // registered again for another note (a delegate given another row) no
    // longer stands for the first one.
    Q_INVOKABLE void registerCard(const QString& noteId, QQuickItem* card);
    Q_INVOKABLE void unregisterCard(QQuickItem* card);

    // Taps forwarded from a card. The tap a release after a carry may
    // produce is swallowed, so a card put back where it was neither opens,
    // nor ticks a step, nor goes to the archive.
    Q_INVOKABLE void tapCard(const QString& noteId);
    Q_INVOKABLE void tapStep(const QString& noteId, const QString& stepId);
    Q_INVOKABLE void tapArchive(const QString& noteId);

    Q_INVOKABLE static QString sectionName(const QString& status);
    Q_INVOKABLE static QColor sectionColor(const QString& status);

    // The pointer rules, as the event filter applies them.
    void pointerPressed(QPointF position, int pointer);
    void pointerMoved(QPointF position, int pointer);
    void pointerReleased(int pointer);
    void pointerCancelled();

    std::optional<QString> cardAt(QPointF point) const;
    std::optional<NoteStatus> sectionAt(QPointF point) const;
    // The scene rectangle of an item that is laid out, none otherwise.
    static std::optional<QRectF> globalRect(const QQuickItem* item);
    // The board's note of `id`, null when it has none.
    const StickyNote* noteById(const QString& id) const;

    // The scroll step for a pointer at height `y` over a viewport from `top` to `bottom`.
    static double autoScrollStep(double y, double top, double bottom);
    // The new scroll offset, none when the step leaves it where it is.
    static std::optional<double> autoScrolledOffset(double offset, double step, double maxOffset);

signals:
    void modelChanged();
    void listChanged();
    void dragStateChanged();
    void floatingChanged();
    void floatingMoved();
    void openNoteRequested(const QString& noteId);
    void archiveNoteRequested(const QString& noteId);
    void toggleStepRequested(const QString& noteId, const QString& stepId);
    void moveNoteRequested(const QString& noteId, const QString& status);

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    // The window's own events, watched while a gesture is armed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    struct SeenEvent {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QList<std::pair<int, QPointF>> points;
        friend bool operator==(const SeenEvent&, const SeenEvent&) = default;
    };

    bool consumeIgnoredTap();
    void beginFloatingCard();
    void removeFloatingCard();
    void autoScroll(QPointF position);
    void observe(QPointerEvent* event, bool fromWindow);

    MobileStickyDragController drag_;
    QPointer<MobileStickyboardModel> model_;
    QPointer<QQuickItem> list_;
    QPointer<QQuickWindow> watchedWindow_;
    // Only the cards that exist: the list makes them as they come into view.
    QHash<QString, QPointer<QQuickItem>> cards_;
    std::optional<QVariantMap> floatingNote_;
    bool ignoreNextTap_ = false;
    // A press reaches the items' filter once for every item it is delivered to.
    SeenEvent lastSeen_;
};

} // namespace varn
