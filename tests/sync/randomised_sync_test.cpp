// Two installations of one account edit the same notebook at random, with
// runs and saves overlapping and the server failing now and then. Once both
// have synced until quiet they hold the same notebook, and no edit is lost:
// every record is the last edit one of the devices made to it.
//
// VARN_SYNC_SOAK_OPERATIONS and VARN_SYNC_SOAK_SEED make a longer soak of the
// same test (bench/sync_soak.sh).
#include "app_device.h"
#include "sync_device.h"

#include "journal_media_repository.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdio>

#include <map>
#include <optional>
#include <random>
#include <set>

using namespace varn;
using namespace varn::test;

namespace {

using Codec = SyncDocumentCodec;

int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// What sync must keep of an entity: its payload and parent. The position is
// left out: the order of children is rebuilt from positions, and two devices
// that moved steps of one note at once may both be renumbered.
struct EntityForm {
    std::string payload;
    QString parentKey;

    friend bool operator==(const EntityForm&, const EntityForm&) = default;
};
using Forms = std::map<QString, EntityForm>;

Forms formsOf(const AppData& data)
{
    Forms forms;
    for (const SyncEntity& entity : Codec::encode(data)) {
        const QString parent = Codec::parentType(entity.entityType);
        forms.emplace(Codec::key(entity),
                      EntityForm{entity.payload.dump(), parent.isEmpty() || !entity.parentId
                                                            ? QString()
                                                            : Codec::key(parent, *entity.parentId)});
    }
    return forms;
}

// The brain nodes an edge joins, as entity keys.
std::vector<QString> edgeEnds(const std::string& payload)
{
    const Json json = Json::parse(payload);
    std::vector<QString> ends;
    for (const char* end : {"from", "to"})
        if (json.contains(end) && json[end].is_string())
            ends.push_back(Codec::key(QString::fromLatin1(Codec::brainNode),
                                      QString::fromStdString(json[end].get<std::string>())));
    return ends;
}

struct Tally {
    int operations = 0;
    int saves = 0;
    int runs = 0;
    int faults = 0;
    int photos = 0;
};

class RandomisedSyncTest : public ServerTest {
protected:
    static void SetUpTestSuite() { startServer(); }

    ManualClock clock;
    std::mt19937 random;
    Tally tally;
    int tokens = 0;
    // Per device, the last thing it did to each entity (none: deleted).
    std::map<QString, std::optional<EntityForm>> lastAction[2];
    // Every record a device deleted at some time.
    std::set<QString> deletedEver;
    // What happened to each entity, for the failure message.
    std::map<QString, std::string> history;
    std::map<QString, QByteArray> photoBytes;
    QTemporaryDir picked;
    std::vector<QCoro::Task<bool>> saving;

    // Records are picked from a few slots, so the devices often meet on one.
    // A deleted record's id is never made again (the notebook's ids never
    // repeat): its slot goes on with a new one.
    std::map<QString, int> generations;
    QString slotId(const char* kind, int slot)
    {
        const QString name = QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(slot);
        return QStringLiteral("%1-%2").arg(name).arg(generations[name]);
    }
    void retire(const QString& id) { ++generations[id.section(QLatin1Char('-'), 0, 0)]; }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
    bool chance(int percent) { return pick(100) < percent; }
    QString token(int device) { return QStringLiteral("d%1-edit%2").arg(device).arg(++tokens); }

    // What the user does: a change to the snapshot on screen, saved without
    // waiting, and remembered entity by entity.
    void save(int index, AppDevice& device, AppData changed)
    {
        const Forms before = formsOf(device.snapshot());
        const Forms after = formsOf(changed);
        for (const auto& [key, form] : after) {
            const auto old = before.find(key);
            if (old == before.end() || !(old->second == form)) {
                lastAction[index][key] = form;
                history[key] +=
                    QStringLiteral("\n    op %1: device %2 saved it").arg(tally.operations).arg(index).toStdString();
            }
        }
        for (const auto& [key, form] : before)
            if (!after.contains(key)) {
                lastAction[index][key] = std::nullopt;
                deletedEver.insert(key);
                history[key] +=
                    QStringLiteral("\n    op %1: device %2 deleted it").arg(tally.operations).arg(index).toStdString();
            }
        saving.push_back(device.app->save(std::move(changed)));
        ++tally.saves;
    }

    JournalAttachment importPhoto(AppDevice& device, const QString& entryKey)
    {
        const QString name = QStringLiteral("photo-%1.jpg").arg(++tokens);
        QByteArray bytes(20'000 + pick(40'000), '\0');
        for (char& byte : bytes)
            byte = char(pick(256));
        const QString path = picked.filePath(name);
        // Photo ids come from the clock: the devices share this one, as two
        // real devices never import at the same microsecond.
        clock.advanceSeconds(1);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        JournalAttachment photo =
            await(JournalMediaRepository(device.root(), clock.source()).importFile(entryKey, path, name));
        // As the notebook keeps it (UTC), so the edit compares with what syncs.
        photo.addedAt = photo.addedAt.toUtc();
        photoBytes.emplace(photo.id, bytes);
        ++tally.photos;
        return photo;
    }

    void edit(int index, AppDevice& device)
    {
        AppData data = device.snapshot();
        const QString text = token(index);
        const QString noteId = slotId("note", pick(6));
        const auto note =
            std::find_if(data.notes.begin(), data.notes.end(), [&](const StickyNote& n) { return n.id == noteId; });
        switch (pick(9)) {
        case 0: // write a note, or start it
            if (note != data.notes.end())
                note->text = text;
            else
                data.notes.append(StickyNote{.id = noteId, .text = text});
            break;
        case 1: // add a step
            if (note == data.notes.end())
                return;
            note->steps.append(TaskStep{.id = QStringLiteral("step-") + text, .text = text});
            break;
        case 2: // move the steps around, or tick one
            if (note == data.notes.end() || note->steps.size() < 2)
                return;
            if (chance(50))
                std::rotate(note->steps.begin(), note->steps.begin() + 1, note->steps.end());
            else
                note->steps[pick(int(note->steps.size()))].completed ^= true;
            break;
        case 3: // delete a note with its steps
            if (note == data.notes.end())
                return;
            data.notes.erase(note);
            retire(noteId);
            break;
        case 4: { // the day's check-in, sometimes with a photo
            const int day = 1 + pick(4);
            const Instant date = Instant::local(2025, 3, day, 12, 0);
            auto entry = std::find_if(data.entries.begin(), data.entries.end(),
                                      [&](const JournalEntry& e) { return e.date == date; });
            if (entry == data.entries.end()) {
                data.entries.append(JournalEntry{.date = date});
                entry = data.entries.end() - 1;
            }
            entry->text = text;
            entry->mood = Mood(pick(5));
            if (chance(30))
                entry->attachments.append(
                    importPhoto(device, QStringLiteral("2025-03-%1").arg(day, 2, 10, QChar('0'))));
            break;
        }
        case 5: { // a page, sometimes doodled on
            const QString pageId = QStringLiteral("page%1").arg(pick(3));
            auto page = std::find_if(data.notebookNotes.begin(), data.notebookNotes.end(),
                                     [&](const NotebookNote& p) { return p.id == pageId; });
            if (page == data.notebookNotes.end()) {
                data.notebookNotes.append(NotebookNote{.id = pageId});
                page = data.notebookNotes.end() - 1;
            }
            page->body = text;
            if (chance(40))
                page->doodles.append(DoodleStroke{.points = {DoodlePoint{.x = double(pick(500)), .y = 1}}});
            break;
        }
        case 6: { // an idea, a link between two, or an idea gone with its links
            const QString nodeId = slotId("idea", pick(4));
            auto node = std::find_if(data.brainNodes.begin(), data.brainNodes.end(),
                                     [&](const BrainNode& n) { return n.id == nodeId; });
            if (node != data.brainNodes.end() && chance(25)) {
                data.brainNodes.erase(node);
                retire(nodeId);
                data.brainEdges.removeIf([&](const BrainEdge& e) { return e.from == nodeId || e.to == nodeId; });
            } else if (node != data.brainNodes.end() && data.brainNodes.size() > 1 && chance(40)) {
                const QString other = data.brainNodes[pick(int(data.brainNodes.size()))].id;
                if (other != nodeId)
                    data.brainEdges.append(BrainEdge{.from = nodeId, .to = other});
            } else if (node != data.brainNodes.end()) {
                node->text = text;
            } else {
                data.brainNodes.append(BrainNode{.id = nodeId, .text = text});
            }
            break;
        }
        default: // the appearance
            data.darkMode = chance(50);
            data.paperTone = std::array{PaperTone::cream, PaperTone::sage, PaperTone::peach}[pick(3)];
            break;
        }
        save(index, device, std::move(data));
    }

    void settle(AppDevice& a, AppDevice& b)
    {
        for (QCoro::Task<bool>& task : saving)
            await(task);
        saving.clear();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !a.sync->running() && !b.sync->running(); }, AppDevice::timeoutMs));
    }

    void run(int operations)
    {
        AppDevice a(newClient(nullptr, clock.source()), clock.source());
        AppDevice b(newClient(nullptr, clock.source()), clock.source());
        const QString email = freshEmail("randomised");
        createAccount(*a.client, email);
        await(b.client->auth().signInWithPassword(email, password));
        AppDevice* devices[] = {&a, &b};

        for (int step = 0; step < operations; ++step, ++tally.operations) {
            const int index = pick(2);
            AppDevice& device = *devices[index];
            const int roll = pick(100);
            if (roll < 55) {
                edit(index, device);
            } else if (roll < 70) {
                device.sync->syncNow(chance(50));
                ++tally.runs;
            } else if (roll < 78) {
                device.debounce->fire();
            } else if (roll < 84) {
                const char* prefixes[] = {"/rest/v1", "/storage/v1", "/"};
                server().failNext(chance(50) ? 503 : 500, 1 + pick(6), QString::fromLatin1(prefixes[pick(3)]));
                ++tally.faults;
            } else if (roll < 90) {
                clock.advanceSeconds(30 + pick(900));
            } else {
                QTest::qWait(pick(40));
            }
        }

        // Quiet: no more faults; both sync until neither has anything to add.
        settle(a, b);
        server().failNext(0, 0, QStringLiteral("/"));
        for (int round = 0; round < 4; ++round) {
            EXPECT_EQ(a.syncAndReload(), VarnSyncStatus::synced);
            EXPECT_EQ(b.syncAndReload(), VarnSyncStatus::synced);
        }
        settle(a, b);
        expectSameNotebook(a.entities(), b.entities());
        checkNoEditWasLost(formsOf(a.snapshot()));
        for (AppDevice* device : devices)
            checkPhotos(*device);
    }

    static void expectSameNotebook(const std::map<QString, std::string>& a, const std::map<QString, std::string>& b)
    {
        std::map<QString, bool> keys;
        for (const auto* side : {&a, &b})
            for (const auto& [key, fingerprint] : *side)
                keys[key] = true;
        for (const auto& [key, unused] : keys) {
            const auto inA = a.find(key);
            const auto inB = b.find(key);
            const std::string formA = inA == a.end() ? "absent" : inA->second;
            const std::string formB = inB == b.end() ? "absent" : inB->second;
            EXPECT_EQ(formA, formB) << "the devices differ on "
                                    << QString(key).replace(QChar(0), QChar('/')).toStdString();
        }
    }

    void checkNoEditWasLost(const Forms& final)
    {
        const Forms initial = formsOf(AppData{});
        std::map<QString, bool> keys;
        for (const auto& actions : lastAction)
            for (const auto& [key, action] : actions)
                keys[key] = true;
        for (const auto& [key, form] : final)
            keys[key] = true;

        for (const auto& [key, unused] : keys) {
            const auto found = final.find(key);
            const std::optional<EntityForm> outcome =
                found == final.end() ? std::nullopt : std::optional<EntityForm>(found->second);
            std::vector<std::optional<EntityForm>> allowed;
            for (const auto& actions : lastAction)
                if (const auto action = actions.find(key); action != actions.end())
                    allowed.push_back(action->second);
            if (allowed.empty()) {
                const auto start = initial.find(key);
                allowed.push_back(start == initial.end() ? std::nullopt : std::optional<EntityForm>(start->second));
            }
            if (std::find(allowed.begin(), allowed.end(), outcome) != allowed.end())
                continue;
            // A record goes with what it belongs to: a step with its note, a
            // photo with its entry, a link with either idea it joins. That
            // holds also for a step added on one device to a note the other
            // deleted before the step reached it, when a later edit of the
            // note brought the note back.
            if (!outcome && dependsOnSomethingGone(key, allowed, final, deletedEver))
                continue;
            std::string expected;
            for (const auto& form : allowed)
                expected += "\n  " + (form ? form->payload + " under " + form->parentKey.toStdString() : "deleted");
            ADD_FAILURE() << "lost edit of " << QString(key).replace(QChar(0), QChar('/')).toStdString()
                          << ": it ended " << (outcome ? outcome->payload : std::string("deleted"))
                          << ", the last edits were:" << expected << "\n  history:" << history[key]
                          << (outcome && !outcome->parentKey.isEmpty()
                                  ? "\n  its record's history:" + history[outcome->parentKey]
                                  : std::string());
        }
    }

    static bool dependsOnSomethingGone(const QString& key, const std::vector<std::optional<EntityForm>>& forms,
                                       const Forms& final, const std::set<QString>& deletedEver)
    {
        const bool isEdge = Codec::splitKey(key).first == QLatin1String(Codec::brainEdge);
        for (const auto& form : forms) {
            if (!form)
                continue;
            if (!form->parentKey.isEmpty()
                && (!final.contains(form->parentKey) || deletedEver.contains(form->parentKey)))
                return true;
            if (isEdge)
                for (const QString& end : edgeEnds(form->payload))
                    if (!final.contains(end))
                        return true;
        }
        return false;
    }

    void checkPhotos(const AppDevice& device)
    {
        for (const JournalEntry& entry : device.snapshot().entries)
            for (const JournalAttachment& photo : entry.attachments) {
                QFile file(JournalMediaRepository(device.root()).resolve(photo).value_or(QString()));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing photo " << photo.relativePath.toStdString();
                EXPECT_EQ(file.readAll(), photoBytes.at(photo.id)) << photo.relativePath.toStdString();
            }
    }
};

TEST_F(RandomisedSyncTest, TwoDevicesEditingAtOnceLoseNothing)
{
    const int seed = environmentNumber("VARN_SYNC_SOAK_SEED", 20261215);
    random.seed(std::uint32_t(seed));
    run(environmentNumber("VARN_SYNC_SOAK_OPERATIONS", 250));
    std::printf("seed %d: survived %d operations (%d saves, %d runs, %d server faults, %d photos)\n", seed,
                tally.operations, tally.saves, tally.runs, tally.faults, tally.photos);
}

// The same against a server whose answers hold fewer rows than a push sends
// at once (the REST interface's row cap): pushes come back cut short and
// pulls in short pages, and still nothing is sent forever or left behind.
class RandomisedCappedSyncTest : public RandomisedSyncTest {
protected:
    static void SetUpTestSuite() { startServer({"--db-max-rows", "5"}); }
};

TEST_F(RandomisedCappedSyncTest, TwoDevicesConvergeThoughEveryAnswerIsCut)
{
    const int seed = environmentNumber("VARN_SYNC_SOAK_SEED", 20261218);
    random.seed(std::uint32_t(seed));
    run(environmentNumber("VARN_SYNC_SOAK_OPERATIONS", 250));
    std::printf("seed %d, row cap 5: survived %d operations (%d saves, %d runs, %d server faults, %d photos)\n", seed,
                tally.operations, tally.saves, tally.runs, tally.faults, tally.photos);
}

} // namespace
