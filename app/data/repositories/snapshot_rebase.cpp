#include "data/repositories/snapshot_rebase.h"

#include "data/repositories/stored_form.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace varn {
namespace {

// A record the user left alone keeps its stored form (or its deletion);
// one the user changed is taken as the user has it.
template <typename Record>
std::optional<Record> rebaseWhole(const Record* before, const Record& mine, const Record* stored)
{
    if (before && *before == mine)
        return stored ? std::optional<Record>(*stored) : std::nullopt;
    return mine;
}

template <typename Record, typename KeyOf, typename Rebase>
QList<Record> rebaseRecords(const QList<Record>& base, const QList<Record>& changed, const QList<Record>& current,
                            KeyOf keyOf, Rebase rebase)
{
    std::unordered_map<std::string, const Record*> inBase;
    for (const Record& record : base)
        inBase.try_emplace(keyOf(record), &record);
    std::unordered_map<std::string, const Record*> inCurrent;
    for (const Record& record : current)
        inCurrent.try_emplace(keyOf(record), &record);

    QList<Record> result;
    result.reserve(changed.size());
    std::unordered_set<std::string> inChanged;
    for (const Record& record : changed) {
        std::string key = keyOf(record);
        const auto before = inBase.find(key);
        const auto stored = inCurrent.find(key);
        if (std::optional<Record> rebased = rebase(before == inBase.end() ? nullptr : before->second, record,
                                                   stored == inCurrent.end() ? nullptr : stored->second))
            result.append(std::move(*rebased));
        inChanged.insert(std::move(key));
    }
    // Added meanwhile by sync.
    for (const Record& record : current) {
        const std::string key = keyOf(record);
        if (!inBase.contains(key) && !inChanged.contains(key))
            result.append(record);
    }
    return result;
}

// Records whose children sync keeps apart (a note's steps, an entry's
// photos, a collection's references): the record's own fields and each child
// are rebased on their own, so a change to one step never brings back a step
// that sync removed, nor drops one it added.
template <typename Record, typename Child, typename ChildKeyOf>
auto rebaseWithChildren(QList<Child> Record::*children, ChildKeyOf childKeyOf)
{
    return [children, childKeyOf](const Record* before, const Record& mine,
                                  const Record* stored) -> std::optional<Record> {
        if (before && *before == mine)
            return stored ? std::optional<Record>(*stored) : std::nullopt;
        Record mineAlone = mine;
        mineAlone.*children = {};
        Record beforeAlone = before ? *before : Record{};
        beforeAlone.*children = {};
        const bool ownFieldsChanged = !before || !(beforeAlone == mineAlone);
        Record result = ownFieldsChanged || !stored ? mine : *stored;
        result.*children = rebaseRecords(before ? before->*children : QList<Child>(), mine.*children,
                                         stored ? stored->*children : QList<Child>(), childKeyOf, rebaseWhole<Child>);
        return result;
    };
}

std::string idOf(const QString& id) { return id.toStdString(); }

// One setting of the notebook: the user's choice where the user changed it,
// the stored one where not. Each setting stands on its own, so switching dark
// mode never takes back a paper tone that sync stored meanwhile.
template <typename Setting>
void rebaseSetting(Setting AppData::*setting, const AppData& base, const AppData& changed, AppData& result)
{
    if (!(changed.*setting == base.*setting))
        result.*setting = changed.*setting;
}

} // namespace

AppData rebaseChange(const AppData& base, const AppData& changed, const AppData& current)
{
    AppData result = current;
    rebaseSetting(&AppData::darkMode, base, changed, result);
    rebaseSetting(&AppData::autoArchiveDone, base, changed, result);
    rebaseSetting(&AppData::paperTone, base, changed, result);
    rebaseSetting(&AppData::writingStyle, base, changed, result);
    rebaseSetting(&AppData::motionStyle, base, changed, result);
    rebaseSetting(&AppData::sidebarStyle, base, changed, result);
    const auto byId = [](const auto& record) { return idOf(record.id); };
    const auto byReference = [](const CollectionReference& reference) {
        return std::to_string(int(reference.source)) + ':' + idOf(reference.sourceId);
    };
    result.notes = rebaseRecords(base.notes, changed.notes, current.notes, byId,
                                 rebaseWithChildren<StickyNote, TaskStep>(&StickyNote::steps, byId));
    result.entries =
        rebaseRecords(base.entries, changed.entries, current.entries, journalEntryRowId,
                      rebaseWithChildren<JournalEntry, JournalAttachment>(&JournalEntry::attachments, byId));
    result.collections = rebaseRecords(
        base.collections, changed.collections, current.collections, byId,
        rebaseWithChildren<KelpCollection, CollectionReference>(&KelpCollection::references, byReference));
    result.notebookNotes = rebaseRecords(base.notebookNotes, changed.notebookNotes, current.notebookNotes, byId,
                                         rebaseWhole<NotebookNote>);
    result.brainNodes =
        rebaseRecords(base.brainNodes, changed.brainNodes, current.brainNodes, byId, rebaseWhole<BrainNode>);
    result.brainEdges =
        rebaseRecords(base.brainEdges, changed.brainEdges, current.brainEdges, brainEdgeRowId, rebaseWhole<BrainEdge>);
    result.memories =
        rebaseRecords(base.memories, changed.memories, current.memories, byId, rebaseWhole<MemoryJarEntry>);
    return result;
}

} // namespace varn
