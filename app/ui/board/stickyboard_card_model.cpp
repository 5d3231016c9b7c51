/*
 * Feeds QML a list model of the board cards inside the viewport (widened by a margin), plus any
 * pinned notes. reset, setViewport and setPinned store their input and call refresh. refresh works
 * out which cards are wanted from the layout, keeps rows whose card stays, and hands freed rows to
 * incoming cards. RowUpdate::apply then brings rows_ in line with the new list. data answers each
 * role from a Card's copy of its note and placement, and the two free helpers convert steps and
 * build the accessible name.
 */
#include "ui/board/stickyboard_card_model.h"

#include "ui/kit/row_update.h"

#include <QColor>

#include <QHash>

#include <utility>

namespace varn {

// Copies each step's id, text and completion in order, so an empty step list gives an empty list.
QList<StickyStepItem> stepsForQml(const QList<TaskStep>& steps)
{
    QList<StickyStepItem> list;
    list.reserve(steps.size());
    for (const TaskStep& step : steps)
        list.append({.id = step.id, .text = step.text, .completed = step.completed});
    return list;
}

QString stickyNoteAccessibleName(const StickyNote& note)
{
    // simplified() trims and collapses whitespace, so a note holding only spaces or newlines also
    // reads as "Empty note".
    const QString text = note.text.simplified();
    return text.isEmpty() ? QStringLiteral("Empty note") : text;
}

void StickyboardCardModel::reset(const QList<StickyNote>& notes, const StickyboardLayout& layout)
{
    notes_ = notes;
    layout_ = layout;
    refresh();
}

void StickyboardCardModel::setViewport(const QRectF& viewport)
{
    // An unchanged viewport skips refresh, so repeated geometry notifications do no work.
    if (viewport == viewport_)
        return;
    viewport_ = viewport;
    refresh();
}

void StickyboardCardModel::setPinned(const QStringList& noteIds)
{
    if (noteIds == pinned_)
        return;
    pinned_ = noteIds;
    refresh();
}

StickyboardCardModel::Card StickyboardCardModel::cardAt(qsizetype drawOrder, qsizetype slot) const
{
    // drawOrder must index layout_.cards and the card's noteIndex must index notes_; at() is used
    // for both, so a layout out of step with its notes is not tolerated.
    const StickyboardCard& place = layout_.cards.at(drawOrder);
    const StickyNote& note = notes_.at(place.noteIndex);
    return Card{.slot = slot,
                .note = note,
                .place = place,
                .drawOrder = static_cast<int>(drawOrder),
                .textLines = stickyNoteTextLines(note, place.height),
                .tilt = stickyNoteRestingTilt(note.id)};
}

void StickyboardCardModel::refresh()
{
    // The cards wanted, by note id, and their ids in drawing order. A linear
    // pass: a rectangle test per card is far below a frame even for years of notes.
    const double margin = viewportMargin;
    // An empty viewport gives an invalid area, so only pinned cards show until the view reports
    // one. Example: viewport (0,0,800×600) widens to (-240,-240,1280×1080).
    const QRectF area = viewport_.isEmpty() ? QRectF() : viewport_.adjusted(-margin, -margin, margin, margin);
    QHash<QString, qsizetype> wanted;
    QStringList order;
    for (qsizetype i = 0; i < layout_.cards.size(); ++i) {
        const StickyboardCard& place = layout_.cards.at(i);
        const QString& id = notes_.at(place.noteIndex).id;
        const QRectF rect(place.position, QSizeF(layout_.cardWidth, place.height));
        const bool shown = (area.isValid() && rect.intersects(area)) || pinned_.contains(id);
        // A note drawn more than once is wanted only at its first position in drawing order.
        if (shown && !wanted.contains(id)) {
            wanted.insert(id, i);
            order.append(id);
        }
    }

    // Rows whose card is still wanted keep it; the rows of cards that left
    // are handed to the cards coming in, then new rows are made. A row is
    // known by its slot, so views are told only of the rows whose card changed.
    QList<Card> next;
    next.reserve(rows_.size());
    QList<qsizetype> freeRows;
    // Each old row either keeps its slot and gets the card's fresh data, or becomes an empty
    // placeholder whose index goes into freeRows.
    for (const Card& row : std::as_const(rows_)) {
        const auto found = wanted.find(row.note.id);
        if (found == wanted.end()) {
            freeRows.append(next.size());
            next.append(Card{.slot = row.slot});
            continue;
        }
        next.append(cardAt(found.value(), row.slot));
        wanted.erase(found);
    }
    qsizetype handedOver = 0;
    for (const QString& id : std::as_const(order)) {
        const auto found = wanted.constFind(id);
        if (found == wanted.cend())
            continue;
        // Incoming cards fill freed rows in drawing order; when those run out, each remaining card
        // is appended with a new slot. Example: two rows freed and three cards arriving fill both
        // rows and append one.
        if (handedOver < freeRows.size()) {
            const qsizetype row = freeRows.at(handedOver++);
            next[row] = cardAt(found.value(), next.at(row).slot);
        } else {
            next.append(cardAt(found.value(), nextSlot_++));
        }
    }
    // Rows nobody took go.
    for (qsizetype i = freeRows.size() - 1; i >= handedOver; --i)
        next.removeAt(freeRows.at(i));
    // Unused free rows were removed from the highest index down, so the lower indices still in
    // freeRows stayed valid; slot is the key RowUpdate uses to match old rows with new ones.
    RowUpdate::apply(*this, rows_, std::move(next), [](const Card& card) { return card.slot; });
}

int StickyboardCardModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the root has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant StickyboardCardModel::data(const QModelIndex& index, int role) const
{
    // A row past the end answers an empty QVariant rather than reading out of range.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Card& card = rows_.at(index.row());
    switch (role) {
    case NoteIdRole:
        return card.note.id;
    case CardXRole:
        return card.place.position.x();
    case CardYRole:
        return card.place.position.y();
    case CardHeightRole:
        return card.place.height;
    case TextRole:
        return card.note.text;
    case EmojiRole:
        return card.note.emoji.value_or(QString());
    case PaperColorRole:
        // The note stores its colour as an RGBA integer; QML receives a QColor.
        return QColor::fromRgba(card.note.paperColor);
    case StepsRole:
        return QVariant::fromValue(stepsForQml(card.note.steps));
    case TextLinesRole:
        // A note with steps reports a single text line; without steps, the count cardAt computed
        // from the card's height is used.
        return card.note.steps.isEmpty() ? card.textLines : 1;
    case TiltRole:
        return card.tilt;
    case AccessibleNameRole:
        return stickyNoteAccessibleName(card.note);
    case DrawOrderRole:
        return card.drawOrder;
    default:
        return {};
    }
}

// These are the property names a QML delegate reads; for example, TextRole is read as noteText.
QHash<int, QByteArray> StickyboardCardModel::roleNames() const
{
    return {{NoteIdRole, "noteId"},
            {CardXRole, "cardX"},
            {CardYRole, "cardY"},
            {CardHeightRole, "cardHeight"},
            {TextRole, "noteText"},
            {EmojiRole, "emoji"},
            {PaperColorRole, "paperColor"},
            {StepsRole, "steps"},
            {TextLinesRole, "textLines"},
            {TiltRole, "tilt"},
            {AccessibleNameRole, "accessibleName"},
            {DrawOrderRole, "drawOrder"}};
}

} // namespace varn
