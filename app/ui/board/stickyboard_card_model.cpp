#include "stickyboard_card_model.h"

#include <QColor>

#include <QHash>

#include <utility>

namespace varn {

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

StickyboardCardModel::Card StickyboardCardModel::cardAt(qsizetype drawOrder) const
{
    const StickyboardCard& place = layout_.cards.at(drawOrder);
    const StickyNote& note = notes_.at(place.noteIndex);
    return Card{note, place, static_cast<int>(drawOrder), stickyNoteTextLines(note, place.height),
                stickyNoteRestingTilt(note.id)};
}

void StickyboardCardModel::refresh()
{
    // The cards wanted, by note id, and their ids in drawing order. A linear
    // pass: a rectangle test per card is far below a frame even for years of notes.
    const double margin = viewportMargin;
    const QRectF area = viewport_.isEmpty() ? QRectF() : viewport_.adjusted(-margin, -margin, margin, margin);
    QHash<QString, qsizetype> wanted;
    QStringList order;
    for (qsizetype i = 0; i < layout_.cards.size(); ++i) {
        const StickyboardCard& place = layout_.cards.at(i);
        const QString& id = notes_.at(place.noteIndex).id;
        const QRectF rect(place.position, QSizeF(layout_.cardWidth, place.height));
        const bool shown = (area.isValid() && rect.intersects(area)) || pinned_.contains(id);
        if (shown && !wanted.contains(id)) {
            wanted.insert(id, i);
            order.append(id);
        }
    }

    // Rows whose card is still wanted keep it, told only when it changed.
    QList<int> freeRows;
    for (int row = 0; row < rows_.size(); ++row) {
        const auto found = wanted.find(rows_.at(row).note.id);
        if (found == wanted.end()) {
            freeRows.append(row);
            continue;
        }
        const Card card = cardAt(found.value());
        wanted.erase(found);
        if (card == rows_.at(row))
            continue;
        rows_[row] = card;
        emit dataChanged(index(row), index(row));
    }

    // Cards coming in take over the freed rows first, then get new ones.
    QList<Card> added;
    for (const QString& id : std::as_const(order)) {
        const auto found = wanted.constFind(id);
        if (found == wanted.cend())
            continue;
        const Card card = cardAt(found.value());
        if (freeRows.isEmpty()) {
            added.append(card);
            continue;
        }
        const int row = freeRows.takeFirst();
        rows_[row] = card;
        emit dataChanged(index(row), index(row));
    }
    if (!added.isEmpty()) {
        const int first = static_cast<int>(rows_.size());
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        rows_.append(added);
        endInsertRows();
    }
    // Rows nobody took go, the last first so the others keep their numbers.
    for (auto row = freeRows.crbegin(); row != freeRows.crend(); ++row) {
        beginRemoveRows({}, *row, *row);
        rows_.removeAt(*row);
        endRemoveRows();
    }
}

int StickyboardCardModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant StickyboardCardModel::data(const QModelIndex& index, int role) const
{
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
        return QColor::fromRgba(card.note.paperColor);
    case StepsRole:
        return QVariant::fromValue(stepsForQml(card.note.steps));
    case TextLinesRole:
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
