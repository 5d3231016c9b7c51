#pragma once

#include "model/enums.h"
#include "ui/board/mobile_stickyboard_model.h"
#include "ui/board/stickyboard_lanes.h"
#include "ui/kit/long_press_carry_layer.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// The touch board's behaviour: a card held and carried to another section
// moves there; taps on a card, a step or the archive button are forwarded
// unless they end a carry. QML draws what the layer says. The list's rows
// are found with its itemAt(x, y) in content coordinates; each says its
// section's status name in `status` and how far down from its top it lies
// inside the section's box in `boxHeight`.
// The base is named in full so the QML tools find it.
class MobileStickyboardState : public varn::LongPressCarryLayer {
    Q_OBJECT
    QML_ELEMENT
    // The board's rows, which are also its notes.
    Q_PROPERTY(varn::MobileStickyboardModel* model READ model WRITE setModel NOTIFY modelChanged)
    // The status name of the section a lifted card is over, "" otherwise.
    Q_PROPERTY(QString activeDropSection READ hoveredTarget NOTIFY dragStateChanged)
    Q_PROPERTY(QString pressedNoteId READ pressedItemId NOTIFY dragStateChanged)
    // The carried card's fields, empty while nothing is carried.
    Q_PROPERTY(varn::MobileCardItem floatingNote READ floatingNote NOTIFY floatingChanged)
    // The banner that tells how to carry a card, with the hold time.
    Q_PROPERTY(QString hint READ hint CONSTANT)
    // The look of the pressed card left behind while its copy is carried.
    Q_PROPERTY(double pressedScale READ pressedScale CONSTANT)
    Q_PROPERTY(double pressedOpacity READ pressedOpacity CONSTANT)

public:
    static constexpr double pressedScale() { return 1.035; }
    static constexpr double pressedOpacity() { return 0.28; }

    explicit MobileStickyboardState(QQuickItem* parent = nullptr);
    // For tests: the drag controller's hold timer.
    MobileStickyboardState(std::unique_ptr<HoldTimer> holdTimer, QQuickItem* parent = nullptr);

    MobileStickyboardModel* model() const { return model_; }
    void setModel(MobileStickyboardModel* model);
    static QString hint();
    // The status names of the sections, in the boards' lane order.
    static QStringList sections();
    MobileCardItem floatingNote() const;

    // Taps forwarded from a card.
    Q_INVOKABLE void tapCard(const QString& noteId);
    Q_INVOKABLE void tapStep(const QString& noteId, const QString& stepId);
    Q_INVOKABLE void tapArchive(const QString& noteId);

    Q_INVOKABLE static QString sectionName(const QString& status);
    Q_INVOKABLE static QColor sectionColor(const QString& status);

    std::optional<NoteStatus> sectionAt(QPointF point) const;
    // The board's note of `id`, null when it has none.
    const StickyNote* noteById(const QString& id) const;

signals:
    void modelChanged();
    void openNoteRequested(const QString& noteId);
    void archiveNoteRequested(const QString& noteId);
    void toggleStepRequested(const QString& noteId, const QString& stepId);
    void moveNoteRequested(const QString& noteId, const QString& status);

protected:
    QString targetAt(QPointF point) const override;
    void carried(const LongPressDragResult& result) override;
    bool canCarry(const QString& id) const override { return noteById(id) != nullptr; }
    std::optional<int> cardOrder(const QString& id) const override;

private:
    QPointer<MobileStickyboardModel> model_;
};

} // namespace varn
