#include "stickyboard_card_model.h"

#include <QColor>
#include <QVariantMap>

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

void StickyboardCardModel::reset(const QList<StickyNote>& notes, const StickyboardLayout& layout)
{
    beginResetModel();
    cards_.clear();
    cards_.reserve(layout.cards.size());
    for (const StickyboardCard& place : layout.cards) {
        const StickyNote& note = notes.at(place.noteIndex);
        cards_.append({note, place, stickyNoteTextLines(note, place.height), stickyNoteRestingTilt(note.id)});
    }
    endResetModel();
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
    default:
        return {};
    }
}

QHash<int, QByteArray> StickyboardCardModel::roleNames() const
{
    return {{NoteIdRole, "noteId"},     {CardXRole, "cardX"},         {CardYRole, "cardY"},
            {CardHeightRole, "cardHeight"}, {TextRole, "noteText"},   {EmojiRole, "emoji"},
            {PaperColorRole, "paperColor"}, {StepsRole, "steps"},     {TextLinesRole, "textLines"},
            {TiltRole, "tilt"}};
}

} // namespace varn
