// The journal across two installations of one account: devices in different
// time zones (and one that travels) agree on each day's entry and go quiet,
// and two check-ins of one day written apart are joined, not overwritten.
#include "app_device.h"
#include "sync_device.h"

#include "data/files/journal_media_repository.h"
#include "sync/check_in_join.h"

#include <QFile>
#include <QSignalSpy>

using namespace varn;
using namespace varn::test;

namespace {

// Three zones with different UTC offsets, so one local day begins at a different instant on each
// device.
const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
const QTimeZone newYork(QByteArrayLiteral("America/New_York"));
const QTimeZone tokyo(QByteArrayLiteral("Asia/Tokyo"));

// The live journal entries the account holds, as the device's client reads them.
int liveEntriesOnServer(AppDevice& device)
{
    // Reads the server directly through a new backend on the device's REST client, pulling from 0.
    SupabaseSyncBackend backend(device.client->rest());
    int live = 0;
    for (const SyncEntity& entity : await(backend.pull(0)))
        live += entity.entityType == QLatin1String(SyncDocumentCodec::journalEntry) && !entity.deletedAt;
    return live;
}

class CheckInsAcrossDevicesTest : public ServerTest {
protected:
    // The server is started once for the suite, and every case below uses a fresh account.
    static void SetUpTestSuite() { startServer(); }

    // One manual clock drives both devices and the importer, so time moves only when the test
    // advances it.
    ManualClock clock;
    // Files to import are written here, outside every device's media folder.
    QTemporaryDir picked;

    // A photo as the journal imports it into the device's media folder.
    JournalAttachment importPhoto(AppDevice& device, const QString& name)
    {
        const QString path = picked.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The content is the name repeated 500 times, so different photos differ in bytes as well
        // as in name.
        file.write(name.toUtf8().repeated(500));
        file.close();
        // Advancing the clock before each import gives every later import a later time.
        clock.advanceSeconds(1);
        JournalAttachment photo = await(
            JournalMediaRepository(device.root(), clock.source()).importFile(QStringLiteral("2025-03-05"), path, name));
        photo.addedAt = photo.addedAt.toUtc();
        return photo;
    }

    // Appends one check-in for the test day. The data is taken by value and returned, so the
    // caller's snapshot is unchanged.
    static AppData withCheckIn(AppData data, const QString& text, Mood mood, QList<JournalAttachment> photos = {})
    {
        data.entries.append(
            JournalEntry{.date = Instant::local(2025, 3, 5), .text = text, .mood = mood, .attachments = photos});
        return data;
    }
};

// Zones of the laptop and the desktop, and where one of them goes after the
// first exchange.
struct Zones {
    const char* name;
    QTimeZone laptop;
    QTimeZone desktop;
    // Empty when the laptop stays in its first zone.
    std::optional<QTimeZone> laptopMovesTo;
};

TEST_F(CheckInsAcrossDevicesTest, DevicesInAnyZonesKeepOneEntryAndGoQuiet)
{
    const Zones cases[] = {
        {"apart", berlin, newYork, std::nullopt},
        {"the laptop travels", berlin, berlin, newYork},
        {"apart, then the laptop travels further", tokyo, newYork, berlin},
    };
    for (const Zones& zones : cases) {
        SCOPED_TRACE(zones.name);
        // Each case builds two new devices and a new account, so cases share no data.
        AppDevice laptop(newClient(nullptr, clock.source()), clock.source(), zones.laptop);
        AppDevice desktop(newClient(nullptr, clock.source()), clock.source(), zones.desktop);
        const QString email = freshEmail("zones");
        createAccount(*laptop.client, email);
        await(desktop.client->auth().signInWithPassword(email, password));

        // The laptop writes first, and after one exchange the desktop must hold exactly that one
        // entry.
        laptop.save(withCheckIn(laptop.snapshot(), QStringLiteral("Sea"), Mood::calm));
        ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
        ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
        ASSERT_EQ(desktop.snapshot().entries.size(), 1);
        // The move comes after the first exchange, so the edits below run with the laptop in its
        // new zone.
        if (zones.laptopMovesTo)
            laptop.moveTo(*zones.laptopMovesTo);

        // Edits from both sides reach the other, under the one id.
        AppData edited = desktop.snapshot();
        edited.entries[0].text = QStringLiteral("Sea and wind");
        desktop.save(edited);
        ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
        ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
        // The desktop's edit must arrive as a change to the one entry, not as a second entry.
        edited = laptop.snapshot();
        ASSERT_EQ(edited.entries.size(), 1);
        EXPECT_EQ(edited.entries[0].text, "Sea and wind");
        edited.entries[0].mood = Mood::joyful;
        laptop.save(edited);
        ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
        ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);

        // Both devices end with equal entities, and a further run on either sends nothing.
        EXPECT_EQ(desktop.entities(), laptop.entities());
        EXPECT_EQ(desktop.snapshot().entries.value(0).mood, Mood::joyful);
        laptop.expectQuietRun();
        desktop.expectQuietRun();
        // The server also holds one live journal entry, not one per device or per zone.
        EXPECT_EQ(liveEntriesOnServer(laptop), 1);
    }
}

// Whether the desktop signs in for the first time with its check-in, or was
// signed in all along, and the zones of the two.
struct Meeting {
    const char* name;
    bool firstSignIn;
    QTimeZone laptop;
    QTimeZone desktop;
};

TEST_F(CheckInsAcrossDevicesTest, TwoCheckInsOfOneDayWrittenApartAreJoined)
{
    // firstSignIn false means the desktop synced the empty account before writing. True means it
    // writes while signed out and signs in only at the meeting.
    const Meeting cases[] = {
        {"one zone, one id", false, berlin, berlin},
        {"two zones, two ids", false, berlin, newYork},
        {"first sign-in, one zone", true, berlin, berlin},
        {"first sign-in, two zones", true, tokyo, newYork},
    };
    for (const Meeting& meeting : cases) {
        SCOPED_TRACE(meeting.name);
        AppDevice laptop(newClient(nullptr, clock.source()), clock.source(), meeting.laptop);
        AppDevice desktop(newClient(nullptr, clock.source()), clock.source(), meeting.desktop);
        const QString email = freshEmail("join");
        createAccount(*laptop.client, email);
        if (!meeting.firstSignIn) {
            await(desktop.client->auth().signInWithPassword(email, password));
            ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
        }

        // The photo is imported before the save so that the entry refers to it.
        const JournalAttachment sea = importPhoto(laptop, QStringLiteral("sea.jpg"));
        laptop.save(withCheckIn(laptop.snapshot(), QStringLiteral("Walked to the sea"), Mood::joyful, {sea}));
        ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
        // The desktop writes the same day before it has seen the laptop's.
        const JournalAttachment rain = importPhoto(desktop, QStringLiteral("rain.jpg"));
        // This check-in is only saved locally; it reaches the server in the syncs below, after the
        // spies are attached.
        desktop.save(withCheckIn(desktop.snapshot(), QStringLiteral("Rain all day"), Mood::low, {rain}));

        // Spies start before the meeting, so they see only the notices of the join.
        QSignalSpy desktopNotices(desktop.sync.get(), &VarnSyncController::notice);
        QSignalSpy laptopNotices(laptop.sync.get(), &VarnSyncController::notice);
        if (meeting.firstSignIn)
            await(desktop.client->auth().signInWithPassword(email, password));
        // The desktop meets the laptop's entry and joins, the laptop receives the joined entry,
        // and the desktop runs once more so both settle on it.
        ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
        ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
        ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);

        for (AppDevice* device : {&desktop, &laptop}) {
            const QList<JournalEntry>& entries = device->snapshot().entries;
            ASSERT_EQ(entries.size(), 1);
            // The laptop's text comes first as the other device's. Mood low is the desktop's,
            // whose check-in was written later on the clock.
            EXPECT_EQ(entries[0].text, "Walked to the sea\n\nRain all day");
            EXPECT_EQ(entries[0].mood, Mood::low);
            QStringList photos;
            for (const JournalAttachment& photo : entries[0].attachments)
                photos.append(photo.id);
            photos.sort();
            QStringList both{sea.id, rain.id};
            both.sort();
            EXPECT_EQ(photos, both) << "the photos of both, each once";
        }
        // Only the desktop, which did the join, reports it, and exactly once.
        ASSERT_EQ(desktopNotices.size(), 1);
        EXPECT_EQ(desktopNotices[0][0].toString(), QString::fromUtf8(checkins::joinedMessage));
        EXPECT_EQ(laptopNotices.size(), 0) << "the laptop only received the joined entry";
        EXPECT_EQ(desktop.entities(), laptop.entities());
        laptop.expectQuietRun();
        desktop.expectQuietRun();
        EXPECT_EQ(liveEntriesOnServer(laptop), 1);
    }
}

} // namespace
