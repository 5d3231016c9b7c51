#include "stickyboard_card_model.h"

#include <QColor>
#include <QVariantMap>

#include <algorithm>

namespace varn {

QVariantList stepsForQml(const QList<TaskStep>& steps)
{
    QVariantList list;
    list.reserve(steps.size());
    for (const TaskStep& step : steps) {
        list.append(QVariantMap{{QStringLiteral("id"), step.id},
                                {QStringLiteral("text"), step.text},
                                {QStringLiteral("completed"), step.completed}});
    }
    return list;
}

QString stickyNoteAccessibleName(const StickyNote& note)
{
    const QString text = note.text.simplified();
    return text.isEmpty() ? QStringLiteral("Empty note") : text;
}

void StickyboardCardModel::reset(const QList<StickyNote>& notes, const StickyboardLayout& layout)
{
    QList<Card> cards;
    cards.reserve(layout.cards.size());
    for (const StickyboardCard& place : layout.cards) {
        const StickyNote& note = notes.at(place.noteIndex);
        cards.append({note, place, stickyNoteTextLines(note, place.height), stickyNoteRestingTilt(note.id)});
    }

    // The same cards in the same order (a tick, an edit, a drop within the
    // board): only the changed ones are told, so no card is built again.
    const bool sameCards = std::equal(cards.begin(), cards.end(), cards_.begin(), cards_.end(),
                                      [](const Card& a, const Card& b) { return a.note.id == b.note.id; });
    if (!sameCards) {
        beginResetModel();
        cards_ = std::move(cards);
        endResetModel();
        return;
    }
    for (qsizetype row = 0; row < cards.size(); ++row) {
        if (cards.at(row) == cards_.at(row))
            continue;
        cards_[row] = cards.at(row);
        const QModelIndex changed = index(static_cast<int>(row));
        emit dataChanged(changed, changed);
    }
}

int StickyboardCardModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(cards_.size());
}

QVariant StickyboardCardModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= cards_.size())
        return {};
    const Card& card = cards_.at(index.row());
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
        return stepsForQml(card.note.steps);
    case TextLinesRole:
        return card.note.steps.isEmpty() ? card.textLines : 1;
    case TiltRole:
        return card.tilt;
    case AccessibleNameRole:
        return stickyNoteAccessibleName(card.note);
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
            {AccessibleNameRole, "accessibleName"}};
}

} // namespace varn
