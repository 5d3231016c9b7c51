// Two installations of one account edit the same notebook at random, with
// runs and saves overlapping and the server failing now and then. They start
// with what each wrote before its first sign-in, live in different time zones
// and travel. Once both have synced until quiet they hold the same notebook,
// no edit is lost (every record is the last edit one of the devices made to
// it, or two check-ins of one day joined), and a further run on either sends
// and receives nothing.
//
// VARN_SYNC_SOAK_OPERATIONS and VARN_SYNC_SOAK_SEED make a longer soak of the
// same test (bench/sync_soak.sh).
#include "app_device.h"
#include "sync_device.h"

#include "data/files/journal_media_repository.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdio>

#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>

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

// What sync must keep of an entity: its payload, its parent and its
// position among its siblings. Both devices must end with the same forms,
// positions included. An edit is kept when its payload and parent are: where
// two devices moved or added children of one record at once, the merge
// numbers them afresh, and then a child's position is one neither chose.
struct EntityForm {
    std::string payload;
    QString parentKey;
    std::optional<std::int64_t> position;

    friend bool operator==(const EntityForm&, const EntityForm&) = default;
    bool sameEdit(const EntityForm& other) const { return payload == other.payload && parentKey == other.parentKey; }
};
using Forms = std::map<QString, EntityForm>;

Forms formsOf(const AppData& data)
{
    Forms forms;
    for (const SyncEntity& entity : Codec::encode(data)) {
        const QString parent = Codec::parentType(entity.entityType);
        forms.emplace(
            Codec::key(entity),
            EntityForm{entity.payload.dump(),
                       parent.isEmpty() || !entity.parentId ? QString() : Codec::key(parent, *entity.parentId),
                       entity.position});
    }
    return forms;
}

// Whether `outcome` is one of the `allowed` forms, or one of their edits
// numbered afresh.
bool keptOneOf(const std::optional<EntityForm>& outcome, const std::vector<std::optional<EntityForm>>& allowed)
{
    return std::any_of(allowed.begin(), allowed.end(), [&](const std::optional<EntityForm>& form) {
        return form ? outcome && outcome->sameEdit(*form) : !outcome;
    });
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
    // A device that visits another account signs in again and again; a long
    // soak would meet the per-address sign-in limit of an hour's use.
    static void SetUpTestSuite() { startServer({"--request-rate-limit", "100000"}); }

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
            if (old == before.end() || !old->second.sameEdit(form)) {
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

    // The user makes here the change they made on the other device: a note
    // both show, with its steps in the other's order and state. Both then
    // hold the same rows, and each gets the other's back as what it knows.
    void repeatTheOtherDevicesNote(int index, AppDevice& device, const AppDevice& other)
    {
        const QList<StickyNote>& theirs = other.snapshot().notes;
        if (theirs.isEmpty())
            return;
        const StickyNote& copied = theirs[pick(int(theirs.size()))];
        AppData data = device.snapshot();
        const auto note =
            std::find_if(data.notes.begin(), data.notes.end(), [&](const StickyNote& n) { return n.id == copied.id; });
        if (note == data.notes.end())
            return;
        *note = copied;
        save(index, device, std::move(data));
    }

    void settle(AppDevice& a, AppDevice& b)
    {
        for (QCoro::Task<bool>& task : saving)
            await(task);
        saving.clear();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !a.sync->running() && !b.sync->running(); }, AppDevice::timeoutMs));
    }

    // Account switches: now and then a device signs into another account,
    // syncs there for a while and comes back. While away it writes nothing.
    bool switchAccounts = false;
    int switches = 0;
    QString homeEmail;
    QString awayEmail;
    int awayDevice = -1;
    // The other device's last actions when the away device left.
    std::map<QString, std::optional<EntityForm>> othersActionsAtLeaving;

    // Takes the step when it is the away device's, or when a device leaves.
    bool accountSwitchStep(int index, AppDevice* const devices[2])
    {
        if (!switchAccounts)
            return false;
        if (index == awayDevice) {
            if (chance(25)) {
                comeBack(devices);
            } else {
                devices[index]->sync->syncNow(chance(50));
                ++tally.runs;
            }
            return true;
        }
        if (awayDevice >= 0 || !chance(3))
            return false;
        leave(index, devices);
        return true;
    }

    void leave(int index, AppDevice* const devices[2])
    {
        AppDevice& device = *devices[index];
        // What it has not sent yet reaches home first: a change sent only to
        // the other account stays with that account.
        settle(*devices[0], *devices[1]);
        server().failNext(0, 0, QStringLiteral("/"));
        // A photo the other device has yet to send may be missing still.
        expectSyncedBy(0, device);
        await(device.sync->signOut());
        if (awayEmail.isEmpty()) {
            awayEmail = freshEmail("randomised-away");
            createAccount(*device.client, awayEmail);
        } else {
            await(device.client->auth().signInWithPassword(awayEmail, password));
        }
        awayDevice = index;
        othersActionsAtLeaving = lastAction[1 - index];
        ++switches;
        history[QStringLiteral("switches")] +=
            QStringLiteral("\n    op %1: device %2 left").arg(tally.operations).arg(index).toStdString();
    }

    // Home's forms replace the copies the device comes back with, so what the
    // other device did meanwhile is newer than anything this one did to it.
    void comeBack(AppDevice* const devices[2])
    {
        const int index = std::exchange(awayDevice, -1);
        settle(*devices[0], *devices[1]);
        await(devices[index]->sync->signOut());
        // The server's injected faults may refuse a few sign-ins first.
        for (int attempt = 1;; ++attempt) {
            try {
                await(devices[index]->client->auth().signInWithPassword(homeEmail, password));
                break;
            } catch (const std::exception& error) {
                ASSERT_LT(attempt, 10) << error.what();
            }
        }
        for (const auto& [key, action] : lastAction[1 - index]) {
            const auto before = othersActionsAtLeaving.find(key);
            if (before == othersActionsAtLeaving.end() || !(before->second == action))
                lastAction[index].erase(key);
        }
        history[QStringLiteral("switches")] +=
            QStringLiteral("\n    op %1: device %2 came back").arg(tally.operations).arg(index).toStdString();
    }

    // Zones the devices live in and travel to: far apart, and with daylight saving.
    const std::array<QTimeZone, 5> zones{
        QTimeZone(QByteArrayLiteral("Europe/Berlin")), QTimeZone(QByteArrayLiteral("America/New_York")),
        QTimeZone(QByteArrayLiteral("Asia/Tokyo")), QTimeZone(QByteArrayLiteral("Pacific/Auckland")), QTimeZone::utc()};
    QTimeZone someZone() { return zones[std::size_t(pick(int(zones.size())))]; }

    // Before either device has an account: both write, each on its own, and
    // then sign in for the first time with what they wrote.
    void firstSignInWithOfflineEdits(AppDevice& a, AppDevice& b)
    {
        AppDevice* devices[] = {&a, &b};
        for (int count = 10 + pick(20); count > 0; --count, ++tally.operations) {
            const int index = pick(2);
            edit(index, *devices[index]);
        }
        settle(a, b);
        const QString email = freshEmail("randomised");
        homeEmail = email;
        createAccount(*a.client, email);
        await(b.client->auth().signInWithPassword(email, password));
    }

    // A seeded run (a soak sets its seed and length) and what it survived.
    void soak(int seed, int operations, const char* kind)
    {
        seed = environmentNumber("VARN_SYNC_SOAK_SEED", seed);
        random.seed(std::uint32_t(seed));
        run(environmentNumber("VARN_SYNC_SOAK_OPERATIONS", operations));
        std::printf("seed %d%s: survived %d operations (%d saves, %d runs, %d server faults, %d photos, %d switches)\n",
                    seed, kind, tally.operations, tally.saves, tally.runs, tally.faults, tally.photos, switches);
    }

    void run(int operations)
    {
        AppDevice a(newClient(nullptr, clock.source()), clock.source(), someZone());
        AppDevice b(newClient(nullptr, clock.source()), clock.source(), someZone());
        AppDevice* devices[] = {&a, &b};
        firstSignInWithOfflineEdits(a, b);

        for (int step = 0; step < operations; ++step, ++tally.operations) {
            const int index = pick(2);
            AppDevice& device = *devices[index];
            if (accountSwitchStep(index, devices))
                continue;
            const int roll = pick(100);
            if (roll < 50) {
                edit(index, device);
            } else if (roll < 55) {
                repeatTheOtherDevicesNote(index, device, *devices[1 - index]);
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
                // Now and then a device travels to another zone.
                if (chance(15))
                    device.moveTo(someZone());
            } else {
                QTest::qWait(pick(40));
            }
        }

        if (awayDevice >= 0)
            comeBack(devices);
        // Quiet: no more faults; both sync until neither has anything to add.
        settle(a, b);
        server().failNext(0, 0, QStringLiteral("/"));
        for (int round = 0; round < 4; ++round) {
            for (AppDevice* device : devices)
                expectSyncedBy(round, *device);
        }
        settle(a, b);
        expectSameNotebook(a.entities(), b.entities());
        checkNoEditWasLost(formsOf(a.snapshot()));
        checkTheBackendHoldsTheSameOrder(homeEmail, formsOf(a.snapshot()));
        checkAReorderReachesTheOther(a, b);
        checkAReorderReachesTheOther(b, a);
        for (AppDevice* device : devices)
            checkPhotos(*device);
        // Having agreed (each has taken in the rows of its own last moves
        // too), both go quiet.
        for (AppDevice* device : devices)
            EXPECT_EQ(device->syncAndReload(), VarnSyncStatus::synced);
        for (AppDevice* device : devices)
            device->expectQuietRun();
    }

    // A photo the other device could not send before the faults stopped is
    // fetched only after that device's first quiet run: until then the first
    // round may say so. From the second round on every run is in step.
    static void expectSyncedBy(int round, AppDevice& device)
    {
        const VarnSyncStatus status = device.syncAndReload();
        if (round == 0 && status == VarnSyncStatus::needsAttention && device.sync->photosNotMirrored() > 0)
            return;
        EXPECT_EQ(status, VarnSyncStatus::synced)
            << "round " << round << ": " << device.sync->statusText().toStdString();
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

    // The order the devices agree on is the backend's too, not only theirs:
    // a device that signs in afterwards gets every entity in the same form,
    // every record's children in the same order.
    void checkTheBackendHoldsTheSameOrder(const QString& email, const Forms& agreed)
    {
        auto client = newClient(nullptr, clock.source());
        await(client->auth().signInWithPassword(email, password));
        SyncDevice late(std::move(client), clock.source());
        late.sync();
        const Forms received = formsOf(late.read());
        std::set<QString> keys;
        for (const Forms* forms : {&agreed, &received})
            for (const auto& [key, form] : *forms)
                keys.insert(key);
        for (const QString& key : keys) {
            const auto mine = agreed.find(key);
            const auto theirs = received.find(key);
            if (mine != agreed.end() && theirs != received.end() && mine->second == theirs->second)
                continue;
            const auto describe = [](const Forms& forms, Forms::const_iterator form) {
                return form == forms.end()
                           ? std::string("absent")
                           : form->second.payload + " at " + std::to_string(form->second.position.value_or(-1));
            };
            ADD_FAILURE() << "a new device gets " << QString(key).replace(QChar(0), QChar('/')).toStdString() << " as "
                          << describe(received, theirs) << ", the devices hold " << describe(agreed, mine);
        }
    }

    // Once the devices agree, a reorder on one reaches the other: nothing the
    // run left behind (a revision of a row one of them missed) turns it away.
    void checkAReorderReachesTheOther(AppDevice& mover, AppDevice& other)
    {
        AppData reordered = mover.snapshot();
        for (StickyNote& note : reordered.notes)
            if (note.steps.size() >= 2)
                std::rotate(note.steps.begin(), note.steps.begin() + 1, note.steps.end());
        mover.save(reordered);
        EXPECT_EQ(mover.syncAndReload(), VarnSyncStatus::synced);
        EXPECT_EQ(other.syncAndReload(), VarnSyncStatus::synced);
        std::map<QString, std::string> expected;
        for (const SyncEntity& entity : Codec::encode(reordered))
            expected.emplace(Codec::key(entity), Codec::fingerprint(entity));
        expectSameNotebook(expected, other.entities());
        expectSameNotebook(mover.entities(), other.entities());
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
            if (keptOneOf(outcome, allowed))
                continue;
            if (isJoinedCheckIn(key, outcome, allowed))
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
                          << (switches > 0 ? "\n  account switches:" + history[QStringLiteral("switches")] : "")
                          << (outcome && !outcome->parentKey.isEmpty()
                                  ? "\n  its record's history:" + history[outcome->parentKey]
                                  : std::string());
        }
    }

    // Two check-ins of one day written apart end as one entry holding both
    // texts: one of the last edits is in it whole.
    static bool isJoinedCheckIn(const QString& key, const std::optional<EntityForm>& outcome,
                                const std::vector<std::optional<EntityForm>>& allowed)
    {
        if (!outcome || Codec::splitKey(key).first != QLatin1String(Codec::journalEntry))
            return false;
        const std::string text = Json::parse(outcome->payload).value("text", std::string());
        return std::any_of(allowed.begin(), allowed.end(), [&](const std::optional<EntityForm>& form) {
            return form && text.find(Json::parse(form->payload).value("text", std::string())) != std::string::npos;
        });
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

TEST_F(RandomisedSyncTest, TwoDevicesEditingAtOnceLoseNothing) { soak(20261215, 250, ""); }

// The same against a server whose answers hold fewer rows than a push sends
// at once (the REST interface's row cap): pushes come back cut short and
// pulls in short pages, and still nothing is sent forever or left behind.
class RandomisedCappedSyncTest : public RandomisedSyncTest {
protected:
    static void SetUpTestSuite() { startServer({"--db-max-rows", "5"}); }
};

TEST_F(RandomisedCappedSyncTest, TwoDevicesConvergeThoughEveryAnswerIsCut) { soak(20261218, 250, ", row cap 5"); }

TEST_F(RandomisedSyncTest, ADeviceVisitingAnotherAccountComesBackWithoutUndoingAnything)
{
    switchAccounts = true;
    soak(20261218, 200, " with account switches");
    EXPECT_GT(switches, 0);
}

} // namespace
