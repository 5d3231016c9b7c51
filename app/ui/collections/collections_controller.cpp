/*
 * Drives the Collections page. It keeps the card model in step with the host's snapshot while the
 * page is shown, runs the link dialog, and turns each user action into a host update. A snapshot
 * change marks the cards stale, and refresh rebuilds them with a fresh CollectionTargets. Every
 * edit reads the current snapshot first: if the collection or target is gone, the user gets a
 * snack message and no update is sent.
 */
#include "ui/collections/collections_controller.h"

#include "model/clock.h"
#include "ui/collections/collection_rules.h"
#include "ui/collections/collection_targets.h"

#include <algorithm>
#include <utility>

namespace varn {

CollectionsController::CollectionsController(PageHost& host, QObject* parent)
    : PageController(host, parent), cards_(new CollectionCardModel(this)),
      candidates_(new CollectionCandidateModel(this))
{
    // Each structural change to the card model bumps cardsRevision. A change to a row's data alone
    // does not.
    const auto moved = [this] {
        ++cardsRevision_;
        emit cardsMoved();
    };
    connect(cards_, &QAbstractItemModel::rowsInserted, this, moved);
    connect(cards_, &QAbstractItemModel::rowsRemoved, this, moved);
    connect(cards_, &QAbstractItemModel::rowsMoved, this, moved);
    connect(cards_, &QAbstractItemModel::modelReset, this, moved);
    // The timer fires once. Each reveal restarts it, and when it times out the highlight is
    // cleared.
    highlightTimer_.setSingleShot(true);
    highlightTimer_.setInterval(collections::highlightMs);
    connect(&highlightTimer_, &QTimer::timeout, this, [this] {
        highlightedId_.clear();
        emit highlightChanged();
    });
}

double CollectionsController::cardGap() { return collections::cardGap; }

void CollectionsController::followShown()
{
    // Showing the page rebuilds the cards only if a snapshot arrived while it was hidden.
    if (shown() && stale_)
        refresh();
}

void CollectionsController::followSnapshot()
{
    // The flag is set even when the page is shown, because refresh clears it at once. While the
    // page is hidden it stays set until followShown or reveal rebuilds the cards.
    stale_ = true;
    if (shown())
        refresh();
}

void CollectionsController::refresh()
{
    stale_ = false;
    // The count is read before and after the rebuild, so countChanged fires only when the number
    // of cards changes.
    const int before = count();
    const AppData& data = snapshot();
    // The targets are built from the same snapshot as the collections, so each card's missing
    // texts match the data it shows.
    cards_->show(data.collections, CollectionTargets(data));
    if (count() != before)
        emit countChanged();
}

int CollectionsController::gridColumns(double availableWidth, bool mobile)
{
    return collections::cardGrid(availableWidth, mobile).columns;
}

double CollectionsController::cardWidth(double availableWidth, bool mobile)
{
    return collections::cardGrid(availableWidth, mobile).cardWidth;
}

void CollectionsController::addCollection(const QString& typed)
{
    // Leading and trailing spaces are dropped, and a name of only whitespace adds nothing.
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return;
    // The id is made once, outside the update. The colour follows the collection count of the data
    // the update receives: for example, three existing collections give the fourth palette colour.
    host().update([name, id = newIdentifier()](AppData next) {
        next.collections.append(KelpCollection{.id = id,
                                               .name = name,
                                               .color = collections::paletteColor(next.collections.size()),
                                               .pinned = false,
                                               .references = {}});
        return next;
    });
}

void CollectionsController::openLinkDialog(const QString& collectionId)
{
    // The candidates come from the snapshot at opening time. They stay as they are while the
    // dialog is open.
    candidates_->show(collectionCandidates(snapshot()));
    linkingId_ = collectionId;
    emit linkingChanged();
}

void CollectionsController::closeLinkDialog()
{
    // Returns without a signal when the dialog is already closed, so a second close does not emit
    // linkingChanged again.
    if (linkingId_.isEmpty())
        return;
    linkingId_.clear();
    candidates_->show({});
    emit linkingChanged();
}

void CollectionsController::linkCandidate(int row)
{
    // The row is read and the collection id copied before closing, because closeLinkDialog clears
    // both the candidates and linkingId.
    const std::optional<CollectionCandidate> chosen = candidates_->at(row);
    const QString collectionId = linkingId_;
    closeLinkDialog();
    if (!chosen || collectionId.isEmpty())
        return;
    // The item and the collection are looked for in the snapshot as it is now:
    // sync may have removed either while the dialog was open.
    if (!CollectionTargets(snapshot()).textOf(chosen->reference)) {
        host().snack(QString::fromUtf8(targetGoneMessage));
        return;
    }
    // A reference that already points at the same record is not added again; this includes a
    // journal entry of the same day at another time. In that case the changed copy equals the
    // original, and no update is sent.
    changeCollection(collectionId, [&](KelpCollection& collection) {
        const bool held = std::any_of(collection.references.cbegin(), collection.references.cend(),
                                      [&](const CollectionReference& reference) {
                                          return collections::sameTarget(reference, chosen->reference);
                                      });
        if (!held)
            collection.references.append(chosen->reference);
    });
}

void CollectionsController::removeReference(const QString& collectionId, int source, const QString& sourceId)
{
    // The source arrives from QML as an int and is cast back. removeAll needs both source and id
    // to match exactly, so a journal reference is removed only by its own text, not by its day.
    const CollectionReference removed{.source = CollectionSource(source), .sourceId = sourceId};
    changeCollection(collectionId, [&](KelpCollection& collection) { collection.references.removeAll(removed); });
}

void CollectionsController::togglePin(const QString& collectionId)
{
    changeCollection(collectionId, [](KelpCollection& collection) { collection.pinned = !collection.pinned; });
}

void CollectionsController::deleteCollection(const QString& collectionId)
{
    const auto hasId = [collectionId](const KelpCollection& collection) { return collection.id == collectionId; };
    const QList<KelpCollection>& current = snapshot().collections;
    // Already gone is what the user asked for: nothing to hand over.
    if (std::none_of(current.cbegin(), current.cend(), hasId))
        return;
    // The predicate is copied into the update, so every collection with that id is removed from
    // the data the host hands over.
    host().update([hasId](AppData next) {
        next.collections.removeIf(hasId);
        return next;
    });
}

bool CollectionsController::changeCollection(const QString& collectionId,
                                             const std::function<void(KelpCollection&)>& change)
{
    const QList<KelpCollection>& current = snapshot().collections;
    const auto found = std::find_if(current.cbegin(), current.cend(),
                                    [&](const KelpCollection& collection) { return collection.id == collectionId; });
    if (found == current.cend()) {
        host().snack(QString::fromUtf8(collectionGoneMessage));
        return false;
    }
    // The change is applied to a copy. If the copy is unchanged, nothing is sent, but true is
    // still returned because the collection exists.
    KelpCollection changed = *found;
    change(changed);
    if (changed == *found)
        return true;
    host().update([changed](AppData next) {
        // The changed copy replaces each collection with the same id in the data the host passes
        // in. If none matches there, the collections stay as they are.
        std::replace_if(
            next.collections.begin(), next.collections.end(),
            [&](const KelpCollection& collection) { return collection.id == changed.id; }, changed);
        return next;
    });
    return true;
}

void CollectionsController::reveal(const QString& collectionId)
{
    // A stale card model is rebuilt first, so that rowOf can find a collection that arrived while
    // the page was hidden.
    if (stale_)
        refresh();
    highlightedId_ = collectionId;
    revealRow_ = cards_->rowOf(collectionId);
    highlightTimer_.start();
    emit highlightChanged();
    emit revealRequested();
}

// Hands out the pending row and resets it to -1, so a second call returns -1 until the next
// reveal.
int CollectionsController::takeRevealRow() { return std::exchange(revealRow_, -1); }

} // namespace varn
