#pragma once

#include "app_models.h"
#include "stickyboard_layout.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace varn {

// The cards of the desktop board in drawing order, each at its laid-out
// position. A new layout with other cards or another order resets it; one
// with the same cards only updates those that changed. A drag never touches
// it, so no card is rebuilt while one moves.
class StickyboardCardModel : public QAbstractListModel {
    Q_OBJECT
    // Known to QML tools through the board's `cards`; created only by the board.
    QML_ANONYMOUS

public:
    enum Role {
        NoteIdRole = Qt::UserRole + 1,
        CardXRole,
        CardYRole,
        CardHeightRole,
        TextRole,
        EmojiRole,
        PaperColorRole,
        StepsRole,
        TextLinesRole,
        TiltRole,
        AccessibleNameRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(const QList<StickyNote>& notes, const StickyboardLayout& layout);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Card {
        StickyNote note;
        StickyboardCard place;
        int textLines = 5;
        double tilt = 0;
        friend bool operator==(const Card&, const Card&) = default;
    };
    QList<Card> cards_;
};

// A note's steps as QML reads them: [{id, text, completed}].
QVariantList stepsForQml(const QList<TaskStep>& steps);

// What assistive technology calls a note's card: its text, or "Empty note".
QString stickyNoteAccessibleName(const StickyNote& note);

} // namespace varn
