#include "collection_card_model.h"

#include "collection_rules.h"
#include "collection_targets.h"

namespace varn {

CollectionCard::Content CollectionCard::contentOf(const KelpCollection& collection, const CollectionTargets& targets)
{
    Content content{.id = collection.id,
                    .name = collection.name,
                    .color = collection.color,
                    .pinned = collection.pinned,
                    .referenceCount = collection.references.size(),
                    .listed = collection.references.first(
                        std::min<qsizetype>(collection.references.size(), collections::listedReferences)),
                    .listedTexts = {}};
    for (const CollectionReference& reference : std::as_const(content.listed))
        content.listedTexts.append(targets.displayText(reference));
    return content;
}

bool CollectionCard::show(Content content)
{
    if (content == content_)
        return false;
    content_ = std::move(content);
    emit changed();
    return true;
}

QString CollectionCard::linkedPagesText() const { return collections::linkedPagesText(content_.referenceCount); }

QList<CollectionCardReference> CollectionCard::references() const
{
    QList<CollectionCardReference> rows;
    for (qsizetype i = 0; i < content_.listed.size(); ++i) {
        const CollectionReference& reference = content_.listed.at(i);
        rows.append({.icon = collections::sourceIcon(reference.source),
                     .text = content_.listedTexts.at(i),
                     .source = int(reference.source),
                     .sourceId = reference.sourceId});
    }
    return rows;
}

int CollectionCardModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cards_.size()); }

QVariant CollectionCardModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    CollectionCard* card = cards_.at(index.row());
    switch (role) {
    case CardRole:
        return QVariant::fromValue(card);
    case CollectionIdRole:
        return card->collectionId();
    default:
        return {};
    }
}

QHash<int, QByteArray> CollectionCardModel::roleNames() const
{
    return {{CardRole, "card"}, {CollectionIdRole, "collectionId"}};
}

void CollectionCardModel::show(const QList<KelpCollection>& collections, const CollectionTargets& targets)
{
    const qsizetype oldCount = cards_.size();
    const qsizetype newCount = collections.size();
    // The rows that keep their collection at both ends; the middle is replaced.
    qsizetype prefix = 0;
    while (prefix < oldCount && prefix < newCount && cards_.at(prefix)->collectionId() == collections.at(prefix).id)
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < oldCount - prefix && suffix < newCount - prefix
           && cards_.at(oldCount - 1 - suffix)->collectionId() == collections.at(newCount - 1 - suffix).id)
        ++suffix;

    if (oldCount - prefix - suffix > 0) {
        beginRemoveRows({}, int(prefix), int(oldCount - suffix - 1));
        for (qsizetype i = prefix; i < oldCount - suffix; ++i)
            cards_.at(i)->deleteLater();
        cards_.remove(prefix, oldCount - prefix - suffix);
        endRemoveRows();
    }
    if (newCount - prefix - suffix > 0) {
        beginInsertRows({}, int(prefix), int(newCount - suffix - 1));
        for (qsizetype i = prefix; i < newCount - suffix; ++i) {
            auto* card = new CollectionCard(this);
            card->show(CollectionCard::contentOf(collections.at(i), targets));
            cards_.insert(i, card);
        }
        endInsertRows();
    }
    // The kept rows show their collection as it is now.
    for (qsizetype i = 0; i < newCount; ++i) {
        if (i >= prefix && i < newCount - suffix)
            continue;
        cards_.at(i)->show(CollectionCard::contentOf(collections.at(i), targets));
    }
}

CollectionCard* CollectionCardModel::cardAt(int row) const
{
    return row >= 0 && row < cards_.size() ? cards_.at(row) : nullptr;
}

int CollectionCardModel::rowOf(const QString& collectionId) const
{
    for (qsizetype i = 0; i < cards_.size(); ++i) {
        if (cards_.at(i)->collectionId() == collectionId)
            return int(i);
    }
    return -1;
}

} // namespace varn
