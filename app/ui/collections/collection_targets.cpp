/*
 * Builds lookup tables from one snapshot so that a collection's references can be resolved to
 * their targets' text, and lists every linkable record for the link dialog. The constructor fills
 * three hashes once. textOf picks the hash by the reference's source, and displayText falls back
 * to the source's missing text when the lookup finds nothing.
 */
#include "ui/collections/collection_targets.h"

#include "ui/collections/collection_rules.h"

namespace varn {

namespace {

// Each record's text is stored under its key, and only the first record with a given key is kept.
// Later duplicates, such as a second journal entry on the same day, are skipped.
template <typename Key, typename Record, typename KeyOf>
void indexFirst(QHash<Key, QString>& index, const QList<Record>& records, KeyOf keyOf)
{
    index.reserve(records.size());
    for (const Record& record : records) {
        const Key key = keyOf(record);
        if (!index.contains(key))
            index.insert(key, record.text);
    }
}

} // namespace

CollectionTargets::CollectionTargets(const AppData& data)
{
    indexFirst(notes_, data.notes, [](const StickyNote& note) { return note.id; });
    indexFirst(ideas_, data.brainNodes, [](const BrainNode& node) { return node.id; });
    // Entries are keyed by calendar day, the same way journalReferenceDay reads a reference. A
    // reference whose time of day differs from the entry's therefore still resolves.
    indexFirst(days_, data.entries, [](const JournalEntry& entry) { return entry.date.date(); });
}

std::optional<QString> CollectionTargets::textOf(const CollectionReference& reference) const
{
    const auto lookUp = [](const auto& index, const auto& key) -> std::optional<QString> {
        const auto found = index.constFind(key);
        return found == index.constEnd() ? std::nullopt : std::optional<QString>(*found);
    };
    switch (reference.source) {
    case CollectionSource::journalEntry: {
        // A journal reference whose id does not parse as a date resolves to nothing, so it shows
        // as missing.
        const std::optional<QDate> day = collections::journalReferenceDay(reference.sourceId);
        return day ? lookUp(days_, *day) : std::nullopt;
    }
    case CollectionSource::brainNode:
        return lookUp(ideas_, reference.sourceId);
    case CollectionSource::stickyNote:
        // Sticky notes fall through to the notes lookup after the switch, as does any source value
        // outside the enum.
        break;
    }
    return lookUp(notes_, reference.sourceId);
}

QString CollectionTargets::displayText(const CollectionReference& reference) const
{
    return textOf(reference).value_or(collections::missingText(reference.source));
}

QList<CollectionCandidate> collectionCandidates(const AppData& data)
{
    QList<CollectionCandidate> candidates;
    candidates.reserve(data.notes.size() + data.brainNodes.size() + data.entries.size());
    for (const StickyNote& note : data.notes)
        candidates.append({{CollectionSource::stickyNote, note.id}, note.text});
    for (const BrainNode& node : data.brainNodes)
        candidates.append({{CollectionSource::brainNode, node.id}, node.text});
    // Journal candidates carry the reference that journalReference builds, so a link made in the
    // dialog uses the same id form as the entry's date text.
    for (const JournalEntry& entry : data.entries)
        candidates.append({collections::journalReference(entry), entry.text});
    return candidates;
}

} // namespace varn
