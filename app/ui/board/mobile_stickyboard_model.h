#pragma once

#include "model/app_models.h"
#include "ui/board/sticky_card_items.h"

#include <QAbstractListModel>
#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// The touch board as rows in reading order. For every status, in lane order:
// a header (dot, name, count), the status's cards or one hint row when it has
// none, and a closing row for the bottom of the section's box. New notes
// update the rows in place, telling views only what changed: a tick is one
// changed row, a note carried to another status one removed and one inserted
// row, the same notes nothing at all. Only the first fill is a reset.
class MobileStickyboardModel : public QAbstractListModel {
    Q_OBJECT
    // Known to QML tools through the board's `mobileRows`; created only by the board.
    QML_ANONYMOUS

public:
    enum class RowKind { header, card, empty, closing };

    enum Role {
        KindRole = Qt::UserRole + 1,
        StatusRole,
        NoteIdRole,
        TextRole,
        EmojiRole,
        PaperColorRole,
        StepsRole,
        AccessibleNameRole,
        CountRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // All notes of the notebook; archived ones are not on the board.
    void setNotes(const QList<StickyNote>& notes);

    // The board's note of `id` as its card draws it, null when it has none.
    const StickyNote* note(const QString& id) const;
    // The row of a note's card, none when it has none.
    std::optional<int> cardRow(const QString& id) const;
    RowKind kindAt(int row) const { return rows_.at(row).kind; }
    NoteStatus statusAt(int row) const { return rows_.at(row).status; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // How QML names the kinds in the kind role.
    static QString kindName(RowKind kind);

private:
    friend class RowUpdate;

    struct Row {
        RowKind kind = RowKind::header;
        NoteStatus status = NoteStatus::todo;
        // What tells the row apart from every other while notes change: a
        // card carried to another status leaves one section and enters the
        // other; a note twice on the board is two cards of one key.
        QString key;
        StickyNote note;
        int count = 0;
    };

    static QList<Row> rowsFor(const QList<StickyNote>& notes);
    // Whether a view must be told: a card's place on the desktop board is not drawn here.
    static bool drawnAlike(const Row& a, const Row& b);
    void indexCards();

    QList<Row> rows_;
    QHash<QString, int> cardRows_;
};

// A card's fields as QML reads them.
MobileCardItem mobileCardFields(const StickyNote& note);

} // namespace varn
