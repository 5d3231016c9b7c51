// The sync engine and the attachment mirror, each against the floor of the same work done in one
// go in the same run: capture of an unchanged notebook against encoding it and reading the
// metadata; the first push against writing the rows through libpq in one transaction; the first
// pull on a new device against one SELECT plus the merge and its write; a mirror run with and
// without the memory of uploads. Everything runs over loopback against the local server on a
// PostgreSQL of its own, in temporary folders, with fixed data. Prints medians of a few runs.
#include "await_task.h"
#include "data/files/journal_media_repository.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "generated_notebook.h"
#include "local_supabase.h"
#include "postgres_cluster.h"
#include "sync/attachment_sync_service.h"
#include "sync/attachment_upload_memory.h"
#include "sync/backend_errors.h"
#include "sync/device_identity_store.h"
#include "sync/supabase_client.h"
#include "sync/supabase_sync_backend.h"
#include "sync/sync_document_codec.h"
#include "sync/sync_engine.h"
#include "sync_device.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace varn;
using varn::test::await;

namespace {

using Codec = SyncDocumentCodec;
using SteadyClock = std::chrono::steady_clock;

// Record count passed to the notebook generator for the capture case; the encoded entity count it
// yields is printed separately, since it differs from this figure.
constexpr int captureRecords = 20'000;
// Upper bound on encoded entities for the push and pull cases; notebookOfEntities shrinks the
// generated notebook until its encoding fits under it.
constexpr std::size_t syncedEntities = 20'000;
// The first this many entities are sent one request each, and the time is scaled up to the whole
// notebook.
constexpr std::size_t oneByOneEntities = 1'000;
constexpr int photos = 500;
// With an odd count of runs, median picks the middle run rather than averaging two.
constexpr int repetitions = 3;
// Every account made by World uses this one password, so signIn can reach an account that
// newAccount created.
constexpr const char* password = "correct-horse-7";

// Unwinds to main, so the server and PostgreSQL are stopped on the way out.
[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// A failed check throws through fail, so main's handlers print the message and return 1 instead of
// carrying on with a broken world.
void check(bool condition, const std::string& message)
{
    if (!condition)
        fail(message);
}

// Wall time on the steady clock, so it includes every awaited request and database round trip
// inside `work`.
double secondsOf(const std::function<void()>& work)
{
    const auto start = SteadyClock::now();
    work();
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Sorts a copy. For example {3, 1, 2} gives 2, and {1, 2, 3, 4} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The largest generated notebook whose encoding stays within `entities`.
AppData notebookOfEntities(std::size_t entities)
{
    // Starts at one record per wanted entity and steps down by half the overshoot, but by at least
    // one record. For example, if 20,000 records encode to 26,000 entities, the step is 3,000 and
    // the next try uses 17,000 records.
    int records = int(entities);
    while (records > 0) {
        AppData data = bench::generatedNotebook(records, 30);
        if (Codec::encode(data).size() <= entities)
            return data;
        // The notebook is encoded a second time here to measure the overshoot. Because the step is
        // at least one, the loop ends either with a fitting notebook or at zero records, which
        // throws.
        records -= std::max(1, int((Codec::encode(data).size() - entities) / 2));
    }
    fail("no notebook fits");
}

// What of a notebook travels: each entity's key and fingerprint (local paths of photos and the
// dark mode stay on their device).
std::vector<std::pair<QString, std::string>> synced(const AppData& data)
{
    // Pairs are kept in the encoder's order, so comparing two of these vectors compares both the
    // content and the order of the entities.
    std::vector<std::pair<QString, std::string>> entities;
    for (const SyncEntity& entity : Codec::encode(data))
        entities.emplace_back(Codec::key(entity), Codec::fingerprint(entity));
    return entities;
}

// libpq straight to the server's PostgreSQL, as its superuser.
class Postgres {
public:
    // A connection that does not come up throws at once. The UTC session zone makes timestamps
    // come back as text in one fixed zone, whatever the host is set to.
    explicit Postgres(const std::string& conninfo) : connection_(PQconnectdb(conninfo.c_str()))
    {
        if (PQstatus(connection_) != CONNECTION_OK)
            fail(std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(connection_));
        exec("SET TimeZone = 'UTC'");
    }
    ~Postgres() { PQfinish(connection_); }
    Postgres(const Postgres&) = delete;
    Postgres& operator=(const Postgres&) = delete;

    // Parameters go as text with no declared types, so the server infers them. The pointers in
    // `values` stay valid because `parameters` outlives the call. The caller owns the returned
    // result and must PQclear it. PGRES_COPY_IN counts as success so that copy can start a COPY
    // through this method.
    PGresult* exec(const std::string& sql, const std::vector<std::string>& parameters = {})
    {
        std::vector<const char*> values;
        for (const std::string& parameter : parameters)
            values.push_back(parameter.c_str());
        PGresult* result =
            PQexecParams(connection_, sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_IN)
            fail(sql + ": " + PQresultErrorMessage(result));
        return result;
    }
    // For statements whose result is not needed; the result is cleared at once.
    void run(const std::string& sql, const std::vector<std::string>& parameters = {})
    {
        PQclear(exec(sql, parameters));
    }
    // Reads row 0, column 0 as text and parses it with atoll. This suits the count(*) queries used
    // here, which always return exactly one row.
    std::int64_t integer(const std::string& sql, const std::vector<std::string>& parameters = {})
    {
        PGresult* result = exec(sql, parameters);
        const std::int64_t value = std::atoll(PQgetvalue(result, 0, 0));
        PQclear(result);
        return value;
    }
    // COPY FROM STDIN with `text` as the data, in text format.
    void copy(const std::string& sql, const std::string& text)
    {
        PQclear(exec(sql));
        if (PQputCopyData(connection_, text.data(), int(text.size())) != 1 || PQputCopyEnd(connection_, nullptr) != 1)
            fail(std::string("COPY failed: ") + PQerrorMessage(connection_));
        while (PGresult* result = PQgetResult(connection_)) {
            if (PQresultStatus(result) != PGRES_COMMAND_OK)
                fail(std::string("COPY failed: ") + PQresultErrorMessage(result));
            PQclear(result);
        }
    }

private:
    // Owned by this object and closed once in the destructor; copying is deleted so two objects
    // never finish the same connection.
    PGconn* connection_;
};

// A field of COPY's text format.
void appendCopyField(std::string& line, const std::optional<std::string>& value)
{
    // An absent value is written as \N, the COPY text format's null marker, which is distinct from
    // an empty string.
    if (!value) {
        line += "\\N";
        return;
    }
    // Backslash, newline, carriage return and tab are escaped so a value cannot end its field or
    // row early. For example, a value holding a tab between "a" and "b" is written as the four
    // characters a\tb.
    for (const char c : *value) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\t':
            line += "\\t";
            break;
        default:
            line += c;
        }
    }
}

// Members are destroyed in reverse declaration order: the libpq connection closes first, then the
// server and the cluster stop, and the temporary folder goes last.
struct World {
    QTemporaryDir folder;
    std::unique_ptr<local::PostgresCluster> cluster;
    std::unique_ptr<test::LocalSupabase> server;
    std::unique_ptr<Postgres> postgres;
    // One counter shared by all labels, so every address is unique within a run.
    int accounts = 0;

    QString email(const char* label)
    {
        return QStringLiteral("%1-%2@varn.test").arg(QLatin1String(label)).arg(++accounts);
    }

    std::unique_ptr<SupabaseClient> client()
    {
        // Automatic token refresh is turned off for every client made here.
        return std::make_unique<SupabaseClient>(server->settings(), SupabaseClientOptions{.autoRefreshToken = false});
    }
    // A client signed in to a new, confirmed account.
    std::unique_ptr<SupabaseClient> newAccount(const QString& address)
    {
        // Sign-up must not produce a session, because the account is only confirmed by the
        // one-time code that the local server keeps in its mailbox for that address.
        auto made = client();
        const AuthResponse created = await(made->auth().signUp(address, password));
        check(!created.session, "the server confirmed an e-mail without a code");
        const AuthResponse verified =
            await(made->auth().verifyOtp(EmailOtpType::signup, address, server->mailboxCode(address)));
        check(verified.session.has_value(), "verification made no session");
        return made;
    }
    std::unique_ptr<SupabaseClient> signIn(const QString& address)
    {
        // A fresh client on an existing account, as a second installation would sign in; it throws
        // when no session comes back.
        auto made = client();
        check(await(made->auth().signInWithPassword(address, password)).session.has_value(), "sign-in failed");
        return made;
    }
};

// One installation, as the sync tests make it, on the system clock.
struct Device : varn::test::SyncDevice {
    // Uses the system clock as the device's time source.
    explicit Device(std::unique_ptr<SupabaseClient> backendClient) : SyncDevice(std::move(backendClient), Clock::now) {}
};

// One line of the final table: the operation's median time, its floor's median time, and the
// largest ratio between them that still counts as met.
struct Row {
    const char* name;
    double value;
    double floor;
    double target;
};

// Filled by report as the cases run, and printed only once all the chosen cases have finished.
std::vector<Row> table;

// Progress goes to stderr, while the table and the summaries go to stdout.
void report(const char* name, const std::vector<double>& values, const std::vector<double>& floors, double target)
{
    table.push_back({name, median(values), median(floors), target});
    std::fprintf(stderr, "  %s: %.3f s against %.3f s\n", name, median(values), median(floors));
}

// 1. A capture that finds nothing changed, against encoding the snapshot with every
// fingerprint and one read of the metadata.
void captureUnchanged(World&)
{
    // This device gets default backend settings. Only the local capture is measured here, and the
    // first capture fills the outbox and the metadata so that later captures find nothing new.
    const AppData data = bench::generatedNotebook(captureRecords, 30);
    Device device(std::make_unique<SupabaseClient>(SupabaseSettings{}));
    await(device.store->write(data));
    await(device.engine->captureLocal(data));
    // Baseline counts; each timed capture must leave both unchanged.
    const std::int64_t queued = device.integer("SELECT count(*) AS v FROM sync_outbox");
    const std::int64_t known = device.integer("SELECT count(*) AS v FROM sync_metadata");
    std::fprintf(stderr, "capture: %d records, %lld entities\n", captureRecords, (long long)known);

    std::vector<double> captures;
    std::vector<double> floors;
    for (int i = 0; i < repetitions; ++i) {
        // SQLite's total_changes() is read before and after the capture, so any insert, update or
        // delete made in between shows up as a difference.
        const std::int64_t changesBefore = device.integer("SELECT total_changes() AS v");
        captures.push_back(secondsOf([&] { await(device.engine->captureLocal(data)); }));
        check(device.integer("SELECT total_changes() AS v") == changesBefore,
              "the capture of an unchanged notebook wrote to the database");
        check(device.integer("SELECT count(*) AS v FROM sync_outbox") == queued
                  && device.integer("SELECT count(*) AS v FROM sync_metadata") == known,
              "the capture of an unchanged notebook changed the outbox or the metadata");

        floors.push_back(secondsOf([&] {
            // The floor runs on the store's own database, doing just the encoding, the
            // fingerprints and one scan of the metadata.
            auto encoding = device.store->database().run([data](SqlConnection& connection) {
                // Byte lengths and live rows are summed and returned, so the work has a result
                // that is checked to be nonzero.
                std::size_t bytes = 0;
                for (const SyncEntity& entity : Codec::encode(data))
                    bytes += Codec::fingerprint(entity).size();
                std::size_t rows = 0;
                connection.query("SELECT entity_type, entity_id, local_fingerprint, deleted_at FROM sync_metadata", {},
                                 [&](const SqlRow& row) {
                                     bytes += row.qtext("entity_type").size() + row.qtext("entity_id").size()
                                              + row.text("local_fingerprint").size();
                                     // Only rows without a deletion time are counted as live.
                                     rows += row.optionalInteger("deleted_at").has_value() ? 0 : 1;
                                 });
                return bytes + rows;
            });
            check(await(encoding) > 0, "nothing encoded");
        }));
    }
    // The target: a capture may take up to twice as long as its floor.
    report("capture, unchanged", captures, floors, 2);
}

// The floor of a first push: the entities' rows written with COPY in one transaction, under
// another account (whose rows are cleared before each run).
double copyRows(World& world, const std::vector<SyncEntity>& entities, const QString& userId)
{
    // The floor account's rows are deleted outside the timed part, so every COPY inserts into an
    // empty set for that user.
    const std::string user = userId.toStdString();
    world.postgres->run("DELETE FROM public.varn_entities WHERE user_id = $1", {user});
    return secondsOf([&] {
        std::string text;
        // The fields must follow the column list of the COPY statement below. Ids are converted
        // with the backend's own storedId, so the rows match what a push would write.
        for (const SyncEntity& entity : entities) {
            appendCopyField(text, user);
            text += '\t';
            appendCopyField(text, entity.entityType.toStdString());
            text += '\t';
            appendCopyField(text, SupabaseSyncBackend::storedId(entity.entityId).toStdString());
            text += '\t';
            appendCopyField(text, encodeJson(entity.payload));
            text += '\t';
            appendCopyField(text, entity.parentId
                                      ? std::optional(SupabaseSyncBackend::storedId(*entity.parentId).toStdString())
                                      : std::nullopt);
            text += '\t';
            appendCopyField(text, entity.position ? std::optional(std::to_string(*entity.position)) : std::nullopt);
            // Every row gets no deletion time and the fixed source device "floor-device".
            text += "\t\\N\tfloor-device\n";
        }
        // Building the text and the whole COPY are timed together, inside one transaction.
        world.postgres->run("BEGIN");
        world.postgres->copy("COPY public.varn_entities (user_id, entity_type, entity_id, payload, parent_id, "
                             "position, deleted_at, source_device_id) FROM STDIN",
                             text);
        world.postgres->run("COMMIT");
    });
}

// 2. and 3. The first push of a notebook to an empty account, and its first pull on a second,
// empty device of that account; each against its floor. Also the same entities sent one request
// per entity through the single-entity procedure.
void pushAndPull(World& world)
{
    // The same capped notebook and encoding are used by every repetition and by the
    // one-request-per-entity case.
    const AppData data = notebookOfEntities(syncedEntities);
    const std::vector<SyncEntity> entities = Codec::encode(data);
    std::fprintf(stderr, "push and pull: %zu entities\n", entities.size());

    // One floor account serves every repetition, because copyRows clears its rows before each run.
    auto floorClient = world.newAccount(world.email("floor"));
    const QString floorUser = floorClient->auth().currentUser()->id;

    std::vector<double> pushes;
    std::vector<double> pushFloors;
    std::vector<double> pulls;
    std::vector<double> pullFloors;
    // Each repetition signs up a new account, so each push goes into an empty account and each
    // pull starts on an empty device.
    for (int i = 0; i < repetitions; ++i) {
        const QString address = world.email("push");
        Device first(world.newAccount(address));
        await(first.store->write(data));
        await(first.engine->captureLocal(data));
        // Precondition for the timed push: every encoded entity is queued.
        check(first.integer("SELECT count(*) AS v FROM sync_outbox") == std::int64_t(entities.size()),
              "the capture did not queue every entity");
        // A whole run, as the user waits for it: the push and the pull that follows it, which
        // reads the account's rows back.
        pushes.push_back(secondsOf([&] { await(first.engine->syncNow(true)); }));
        check(first.integer("SELECT count(*) AS v FROM sync_outbox") == 0, "the push left entities queued");
        const QString userId = first.client->auth().currentUser()->id;
        // Counted straight in PostgreSQL, without going through the server.
        check(world.postgres->integer("SELECT count(*) FROM public.varn_entities WHERE user_id = $1",
                                      {userId.toStdString()})
                  == std::int64_t(entities.size()),
              "the backend does not hold every entity");

        pushFloors.push_back(copyRows(world, entities, floorUser));

        // A second, empty installation signs in to the same account and does a full sync that
        // pulls everything.
        Device second(world.signIn(address));
        pulls.push_back(secondsOf([&] { await(second.engine->syncNow(true)); }));
        check(second.integer("SELECT count(*) AS v FROM sync_metadata") == std::int64_t(entities.size()),
              "the pull did not record every entity");
        // The pulled notebook is compared with the pushing device's by keys and fingerprints, so
        // device-local fields are not compared.
        check(synced(await(second.store->read())) == synced(await(first.store->read())), "the pulled notebook differs");

        // The floor of the pull: one SELECT of the account's rows, the merge into an empty
        // snapshot and its write, on a database of its own.
        Device bare(std::make_unique<SupabaseClient>(SupabaseSettings{}));
        // Everything from the SELECT to the finished write is timed: parsing the rows, the merge
        // into an empty snapshot and the transaction.
        pullFloors.push_back(secondsOf([&] {
            PGresult* result = world.postgres->exec(
                "SELECT entity_type, entity_id, payload, parent_id, position, revision, change_seq FROM "
                "public.varn_entities WHERE user_id = $1 ORDER BY change_seq",
                {userId.toStdString()});
            std::vector<SyncEntity> remote;
            remote.reserve(std::size_t(PQntuples(result)));
            // Column indexes follow the SELECT list: revision is column 5 and change_seq is column
            // 6.
            for (int row = 0; row < PQntuples(result); ++row) {
                SyncEntity entity{.entityType = QString::fromUtf8(PQgetvalue(result, row, 0)),
                                  .entityId =
                                      SupabaseSyncBackend::idFromStored(QString::fromUtf8(PQgetvalue(result, row, 1))),
                                  .payload = parseJson(PQgetvalue(result, row, 2)),
                                  .revision = std::atoll(PQgetvalue(result, row, 5)),
                                  .changeSeq = std::atoll(PQgetvalue(result, row, 6))};
                // A null parent or position leaves the field unset instead of parsing an empty
                // string.
                if (!PQgetisnull(result, row, 3))
                    entity.parentId = SupabaseSyncBackend::idFromStored(QString::fromUtf8(PQgetvalue(result, row, 3)));
                if (!PQgetisnull(result, row, 4))
                    entity.position = std::atoll(PQgetvalue(result, row, 4));
                remote.push_back(std::move(entity));
            }
            PQclear(result);
            const AppData merged = Codec::merge(AppData{}, remote);
            auto writing = bare.store->database().transaction(
                [merged](SqlConnection& connection) { VarnRepository::writeSnapshot(connection, merged, 0); });
            await(writing);
        }));
        // The floor must produce the same notebook as the real pull, so both sides do the same
        // work.
        check(synced(await(bare.store->read())) == synced(await(first.store->read())), "the floor's merge differs");
    }
    // Targets: the push may take up to 5 times its floor, and the pull up to 3 times.
    report("first push", pushes, pushFloors, 5);
    report("first pull", pulls, pullFloors, 3);

    // One request per entity, as pushes were sent before batches.
    Device single(world.newAccount(world.email("single")));
    // The slice assumes the notebook encodes to at least oneByOneEntities entities.
    const std::vector<SyncEntity> some(entities.begin(), entities.begin() + std::ptrdiff_t(oneByOneEntities));
    const double seconds = secondsOf([&] {
        for (const SyncEntity& entity : some)
            await(single.backend->push(entity, single.deviceId));
    });
    // Linear scaling. For example, 1,000 entities in 10 s with 20,000 entities in the notebook
    // gives 200 s, which is 40x a batched push of 5 s.
    const double extrapolated = seconds * double(entities.size()) / double(some.size());
    std::printf("\none request per entity: %zu entities in %.3f s, %.0f entities/s; %zu entities would take "
                "%.1f s (extrapolated), %.1fx the batched push\n",
                some.size(), seconds, double(some.size()) / seconds, entities.size(), extrapolated,
                extrapolated / median(pushes));
}

// A JPEG-looking run of `size` bytes, the same for the same seed.
QByteArray photo(unsigned seed, int size)
{
    // Seeded, so the same seed always gives the same bytes. The first four and the last two bytes
    // are then overwritten with fixed values, which needs a size of at least four.
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(random() & 0xff);
    const char start[] = {char(0xff), char(0xd8), char(0xff), char(0xe0)};
    std::copy(std::begin(start), std::end(start), bytes.begin());
    bytes[size - 2] = char(0xff);
    bytes[size - 1] = char(0xd9);
    return bytes;
}

// 4. A mirror run over unchanged photos, with the memory of uploads (nothing is sent) and
// without it (every photo is sent again).
void attachmentMirror(World& world)
{
    // Photos live under this folder, and the upload service is pointed at the same folder.
    QTemporaryDir support;
    AppData data;
    qint64 bytes = 0;
    for (int i = 0; i < photos; ++i) {
        // Consecutive days from one fixed date, so each entry has its own day.
        const QDate date = QDate(2024, 1, 1).addDays(i);
        const Instant day = Instant::localDay(date);
        const QString id = QStringLiteral("photo-%1").arg(i);
        const QString name = QStringLiteral("IMG_%1.jpg").arg(1000 + i);
        const QString relative = JournalMediaRepository::attachmentRelativePath(id, date.toString(Qt::ISODate), name);
        const QString path = *JournalMediaRepository::resolveAttachmentPath(support.path(), relative);
        check(QDir().mkpath(QFileInfo(path).absolutePath()), "cannot make the photo folder");
        QFile file(path);
        // Sizes run from 50,000 to 200,000 bytes. For example, i = 1 gives 57,919 bytes, and i =
        // 19 gives 50,000 + (150,461 mod 150,001) = 50,460 bytes.
        const QByteArray content = photo(unsigned(i + 1), 50'000 + (i * 7919) % 150'001);
        check(file.open(QIODevice::WriteOnly) && file.write(content) == content.size(), "cannot write a photo");
        bytes += content.size();
        data.entries.append(JournalEntry{.date = day,
                                         .text = QStringLiteral("Day %1").arg(i),
                                         .attachments = {JournalAttachment{.id = id,
                                                                           .fileName = name,
                                                                           .relativePath = relative,
                                                                           .addedAt = day,
                                                                           .mimeType = QStringLiteral("image/jpeg")}}});
    }
    std::fprintf(stderr, "attachments: %d photos, %.1f MB\n", photos, double(bytes) / 1e6);

    auto client = world.newAccount(world.email("photos"));
    AttachmentSyncService service(*client, support.path());
    // The memory of uploads is this file in the support folder; deleting it makes the service
    // forget what it has sent.
    const QString memory = QDir(support.path()).filePath(QString::fromLatin1(AttachmentUploadMemory::fileName));
    // This untimed first run leaves the server holding every photo, so later runs only differ by
    // whether the memory exists.
    check(await(service.reconcile(data)).uploaded == photos, "the first run did not send every photo");

    std::vector<double> without;
    std::vector<double> with;
    for (int i = 0; i < repetitions; ++i) {
        // Removal must succeed, which also checks that the previous run wrote the memory again.
        check(QFile::remove(memory), "no memory of uploads to remove");
        AttachmentSyncResult result;
        without.push_back(secondsOf([&] { result = await(service.reconcile(data)); }));
        check(result.uploaded == photos && result.failed == 0, "a run without the memory did not send every photo");
        // Runs right after the run that rebuilt the memory, so it must send nothing.
        with.push_back(secondsOf([&] { result = await(service.reconcile(data)); }));
        check(result.uploaded == 0 && result.failed == 0, "a run over unchanged photos sent some");
    }
    // The speed-up is the ratio of the two medians.
    std::printf("attachment mirror, %d unchanged photos (%.1f MB): without the memory of uploads %.3f s, "
                "with it %.3f s (%.0fx faster)\n",
                photos, double(bytes) / 1e6, median(without), median(with), median(without) / median(with));
}

// The ratio is the median divided by the floor, and a case is met when the ratio is within its
// target. For example, 0.6 s against 0.2 s gives 3.00x, which is not met for a target of 2.
void printTable()
{
    std::printf("\n%-20s %10s %10s %8s %8s %5s\n", "operation", "median s", "floor s", "ratio", "target", "met");
    for (const Row& row : table) {
        const double ratio = row.value / row.floor;
        std::printf("%-20s %10.3f %10.3f %7.2fx %7.0fx %5s\n", row.name, row.value, row.floor, ratio, row.target,
                    ratio <= row.target ? "yes" : "no");
    }
    std::printf("(medians of %d runs; ratio: how many times longer than the floor)\n", repetitions);
}

} // namespace

int main(int argc, char* argv[])
{
    // Nothing of the developer's own set-up is read or written.
    QTemporaryDir dataHome;
    // On Linux, Qt's standard data paths follow XDG_DATA_HOME, so the devices' files go to this
    // temporary folder.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    // Clearing these variables keeps backend settings from leaking in from the environment.
    for (const char* variable : {"VARN_SUPABASE_URL", "VARN_SUPABASE_ANON_KEY", "VARN_PASSWORD_RESET_REDIRECT"})
        qunsetenv(variable);
    // Created after the environment changes, so it starts with the changed environment.
    QCoreApplication application(argc, argv);

    // Declared before the try, so its members are destroyed only after a handler has printed the
    // error.
    World world;
    try {
        check(world.folder.isValid(), "no temporary folder");
        const std::filesystem::path root(world.folder.path().toStdString());
        local::handToPostgresUser(root);
        // The cluster keeps its data in a pgdata folder under the temporary root.
        world.cluster = std::make_unique<local::PostgresCluster>(root / "pgdata", root, true);
        // The local server is pointed at that cluster, and the libpq connection below reaches the
        // same database directly.
        world.server = test::LocalSupabase::start(
            {QStringLiteral("--postgres-url"), QString::fromStdString(world.cluster->conninfo())});
        world.postgres = std::make_unique<Postgres>(world.cluster->conninfo());

        // Arguments choose among "capture", "sync" and "attachments"; none runs all three.
        const QStringList chosen = application.arguments().mid(1);
        // For example, the arguments "sync attachments" run those two cases. A name that matches
        // no case runs nothing and prints an empty table.
        const auto runs = [&](const char* name) { return chosen.isEmpty() || chosen.contains(QLatin1String(name)); };
        if (runs("capture"))
            captureUnchanged(world);
        if (runs("sync"))
            pushAndPull(world);
        if (runs("attachments"))
            attachmentMirror(world);
    } catch (const HttpServiceError& error) {
        std::fprintf(stderr, "varn_sync_bench: %s %s\n", error.what(), error.body().constData());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varn_sync_bench: %s\n", error.what());
        return 1;
    }
    // The table is printed only when every chosen case succeeded; a failure returns 1 without it.
    printTable();
    return 0;
}
