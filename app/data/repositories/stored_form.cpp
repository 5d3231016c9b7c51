/*
 * Reduces a snapshot to one record per table row by collapsing records that share a key.
 * storedForm applies one of four rules to each list. Each rule counts distinct keys first and
 * returns without copying when there is no repeat. Parents are collapsed before their children, so
 * the counts for steps and photos see only the parents that remain.
 */
#include "data/repositories/stored_form.h"

#include <QHash>

#include <unordered_map>
#include <unordered_set>

namespace varn {
namespace {

// Joins the parts of a row id so they cannot run together: from "a" and to "bc" give "a\0bc",
// while "ab" and "c" give "ab\0c".
const std::string separator(1, '\0');

QString idOf(const auto& record) { return record.id; }

// Serves both key kinds: QString ids and the std::string row ids built below.
struct RowIdHash {
    std::size_t operator()(const QString& id) const { return qHash(id); }
    std::size_t operator()(const std::string& id) const { return std::hash<std::string>{}(id); }
};

// Records sharing a row id become the last of them, at the place of the first.
template <typename R, typename RowId> void keepLastAtFirstPlace(QList<R>& records, RowId rowId)
{
    using Key = std::invoke_result_t<RowId&, const R&>;
    // try_emplace with the current size numbers each key by its first appearance: 0, 1, 2 and so
    // on.
    std::unordered_map<Key, qsizetype, RowIdHash> placeOf;
    placeOf.reserve(std::size_t(records.size()));
    for (const R& record : std::as_const(records))
        placeOf.try_emplace(rowId(record), qsizetype(placeOf.size()));
    // Equal counts mean no key repeats.
    if (qsizetype(placeOf.size()) == records.size())
        return;
    QList<R> kept;
    kept.reserve(qsizetype(placeOf.size()));
    for (const R& record : std::as_const(records)) {
        // For A, B, A': A goes to place 0, B to place 1, and A' finds place 0 below the size 2 and
        // overwrites it, giving A', B.
        const qsizetype place = placeOf.at(rowId(record));
        if (place == kept.size())
            kept.append(record);
        else
            kept[place] = record;
    }
    records = std::move(kept);
}

// Records sharing an id become the last of them, at its place.
template <typename R> void keepLastAtLastPlace(QList<R>& records)
{
    // insert overwrites, so each id ends mapped to its last index.
    QHash<QString, qsizetype> lastPlace;
    lastPlace.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        lastPlace.insert(records[i].id, i);
    if (lastPlace.size() == records.size())
        return;
    QList<R> kept;
    kept.reserve(lastPlace.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        // For A, B, A' the last places are A=2 and B=1, so only B and A' are kept, in that order.
        if (lastPlace.value(records[i].id) == i)
            kept.append(records[i]);
    }
    records = std::move(kept);
}

// A child id listed more than once, within one parent or across parents,
// stays only where it was listed last. Parents without such a child are not
// touched, so their lists stay shared with the caller's snapshot.
template <typename Parent, typename Child> void keepLastChild(QList<Parent>& parents, QList<Child> Parent::*children)
{
    // Counts each child id across all parents; total counts every listing.
    QHash<QString, int> listings;
    qsizetype total = 0;
    for (const Parent& parent : std::as_const(parents)) {
        for (const Child& child : parent.*children)
            ++listings[child.id];
        total += (parent.*children).size();
    }
    if (listings.size() == total)
        return;
    for (qsizetype i = 0; i < parents.size(); ++i) {
        const QList<Child>& listed = parents.at(i).*children;
        QList<Child> kept;
        for (const Child& child : listed) {
            // The count reaches zero only at the last listing in parent order. A step s under
            // parents 1 and 2 is dropped from parent 1 (2 to 1) and kept in parent 2 (1 to 0).
            if (--listings[child.id] == 0)
                kept.append(child);
        }
        if (kept.size() != listed.size())
            parents[i].*children = std::move(kept);
    }
}

void keepFirstReferences(QList<KelpCollection>& collections)
{
    for (qsizetype i = 0; i < collections.size(); ++i) {
        const QList<CollectionReference>& listed = collections.at(i).references;
        std::unordered_set<std::string> seen;
        QList<CollectionReference> kept;
        for (const CollectionReference& reference : listed) {
            // The collection id is left empty because repeats are sought within one collection;
            // insert fails for a repeat, so the first listing stays.
            if (seen.insert(collectionItemRowId({}, reference)).second)
                kept.append(reference);
        }
        if (kept.size() != listed.size())
            collections[i].references = std::move(kept);
    }
}

} // namespace

// Two entries at the same instant written with different offsets share this key.
std::string journalEntryRowId(const JournalEntry& entry) { return entry.date.toUtc().toIso8601Utf8(); }

std::string brainEdgeRowId(const BrainEdge& edge)
{
    return edge.from.toStdString() + separator + edge.to.toStdString();
}

std::string collectionItemRowId(const QString& collectionId, const CollectionReference& reference)
{
    return collectionId.toStdString() + separator + std::string(enumName(reference.source)) + separator
           + reference.sourceId.toStdString();
}

AppData storedForm(AppData data)
{
    keepLastAtFirstPlace(data.notes, idOf<StickyNote>);
    keepLastChild(data.notes, &StickyNote::steps);
    keepLastAtFirstPlace(data.entries, journalEntryRowId);
    keepLastChild(data.entries, &JournalEntry::attachments);
    keepLastAtFirstPlace(data.brainNodes, idOf<BrainNode>);
    keepLastAtFirstPlace(data.brainEdges, brainEdgeRowId);
    keepLastAtFirstPlace(data.notebookNotes, idOf<NotebookNote>);
    keepLastAtLastPlace(data.collections);
    keepFirstReferences(data.collections);
    keepLastAtFirstPlace(data.memories, idOf<MemoryJarEntry>);
    return data;
}

} // namespace varn
