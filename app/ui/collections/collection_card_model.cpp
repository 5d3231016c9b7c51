/*
 * Turns collections into cards for the grid. `contentOf` snapshots a collection into a `Content`
 * value, listing its first references with their display texts resolved through the targets. A
 * `CollectionCard` holds that value and signals only when it differs. `CollectionCardModel::show`
 * builds rows keyed by collection id and lets `RowUpdate` diff them. Its `place` step creates a
 * card the first time a row appears and pushes fresh content into an existing one, so QML keeps
 * the same card object.
 */
#include "ui/collections/collection_card_model.h"

#include "ui/collections/collection_rules.h"
#include "ui/collections/collection_targets.h"
#include "ui/kit/row_update.h"

namespace varn {

CollectionCard::Content CollectionCard::contentOf(const KelpCollection& collection, const CollectionTargets& targets)
{
    // `first(n)` needs n no larger than the list, hence the `min`: with 2 references the card
    // lists both.
    Content content{.id = collection.id,
                    .name = collection.name,
                    .color = collection.color,
                    .pinned = collection.pinned,
                    .referenceCount = collection.references.size(),
                    .listed = collection.references.first(
                        std::min<qsizetype>(collection.references.size(), collections::listedReferences)),
                    .listedTexts = {}};
    // `listedTexts` stays index-aligned with `listed`, which `references` relies on.
    for (const CollectionReference& reference : std::as_const(content.listed))
        content.listedTexts.append(targets.displayText(reference));
    return content;
}

bool CollectionCard::show(Content content)
{
    // An identical content emits nothing and returns false.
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
    // Index `i` pairs each listed reference with the text resolved for it in `contentOf`.
    for (qsizetype i = 0; i < content_.listed.size(); ++i) {
        const CollectionReference& reference = content_.listed.at(i);
        rows.append({.icon = collections::sourceIcon(reference.source),
                     .text = content_.listedTexts.at(i),
                     .source = int(reference.source),
                     .sourceId = reference.sourceId});
    }
    return rows;
}

int CollectionCardModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant CollectionCardModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows_.at(index.row());
    switch (role) {
    case CardRole:
        // The card is exposed as a pointer, while the row's `shared_ptr` keeps ownership.
        return QVariant::fromValue(row.card.get());
    case CollectionIdRole:
        return row.id;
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
    QList<Row> next;
    next.reserve(collections.size());
    for (const KelpCollection& collection : collections)
        next.append(Row{collection.id, CollectionCard::contentOf(collection, targets), nullptr});
    // A row keeps its card while its collection is listed; the card tells its own changes.
    const auto place = [this](Row& row, Row&& incoming) {
        // Only a newly inserted row lacks a card, and rows already listed reuse theirs.
        if (!row.card)
            row.card = std::shared_ptr<CollectionCard>(new CollectionCard(this),
                                                       [](CollectionCard* card) { card->deleteLater(); });
        row.id = incoming.id;
        row.card->show(std::move(incoming.content));
    };
    // A matched row has the same id and the same card pointer, so neither role changes.
    const auto noRoleChanges = [](const Row&, const Row&) { return std::optional<QList<int>>(); };
    RowUpdate::apply(
        *this, rows_, std::move(next), [](const Row& row) { return row.id; }, noRoleChanges, {}, place);
}

CollectionCard* CollectionCardModel::cardAt(int row) const
{
    // A row outside the list gives null.
    return row >= 0 && row < rows_.size() ? rows_.at(row).card.get() : nullptr;
}

int CollectionCardModel::rowOf(const QString& collectionId) const
{
    // Linear scan that returns the first row with the id.
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).id == collectionId)
            return int(i);
    }
    return -1;
}

} // namespace varn
