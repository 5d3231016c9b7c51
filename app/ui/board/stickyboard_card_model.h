#pragma once

#include "model/app_models.h"
#include "ui/board/sticky_card_items.h"
#include "ui/board/stickyboard_layout.h"

#include <QAbstractListModel>
#include <QRectF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace varn {

// The desktop board's cards that the scroll area shows, plus a margin, and the
// pinned ones (the pressed or dragged card) wherever they are: a board of
// thousands of notes builds a few dozen card items. Every card list in Varn
// follows this shape: the geometry lives in C++, the view asks only for what is
// on screen, and the model changes in place.
//
// Rows are slots, not cards: a card that scrolls out frees its row, and the
// next card to scroll in takes it over, so QML reuses the item instead of
// building a new one. Rows are therefore in no particular order; each card
// carries its place in the drawing order. A new layout, a tick or an edit only
// tells the rows whose card changed; a drag never touches the model, so no card
// is rebuilt while one moves.
class StickyboardCardModel : public QAbstractListModel {
    Q_OBJECT
    // Known to QML tools through the board's `cards`; created only by the board.
    QML_ANONYMOUS

public:
    // Beyond the visible area: cards (and their shadows) are ready before they scroll in.
    static constexpr double viewportMargin = 240;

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
        DrawOrderRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // The board's notes and their layout (both shared, not copied).
    void reset(const QList<StickyNote>& notes, const StickyboardLayout& layout);
    // The part of the board the scroll area shows, in board coordinates. Until
    // the view says, nothing is on screen.
    void setViewport(const QRectF& viewport);
    QRectF viewport() const { return viewport_; }
    // Cards kept whether on screen or not: a card under the pointer keeps its item.
    void setPinned(const QStringList& noteIds);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    friend class RowUpdate;

    struct Card {
        // Which row this is: a row keeps its slot while cards come and go through it.
        qsizetype slot = 0;
        StickyNote note;
        StickyboardCard place;
        int drawOrder = 0;
        int textLines = 5;
        double tilt = 0;
        friend bool operator==(const Card&, const Card&) = default;
    };

    Card cardAt(qsizetype drawOrder, qsizetype slot) const;
    // Brings the rows in line with the cards now wanted, reusing freed rows.
    void refresh();

    QList<StickyNote> notes_;
    StickyboardLayout layout_;
    QRectF viewport_;
    QStringList pinned_;
    QList<Card> rows_;
    qsizetype nextSlot_ = 0;
};

// A note's steps as QML reads them.
QList<StickyStepItem> stepsForQml(const QList<TaskStep>& steps);

// What assistive technology calls a note's card: its text, or "Empty note".
QString stickyNoteAccessibleName(const StickyNote& note);

} // namespace varn
