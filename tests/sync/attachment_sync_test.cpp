// The mirror of journal photos through the storage bucket, against the local
// server, with each device's application-support folder in a temporary directory.
#include "counting_network.h"
#include "server_fixture.h"
#include "sync/attachment_sync_service.h"
#include "sync/attachment_upload_memory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace varn {
// GoogleTest finds this printer through argument-dependent lookup because it sits in namespace
// varn, so a failed comparison of two results prints the three counts instead of raw bytes.
inline void PrintTo(const AttachmentSyncResult& r, std::ostream* out)
{
    *out << "{uploaded " << r.uploaded << ", downloaded " << r.downloaded << ", failed " << r.failed << "}";
}
} // namespace varn

using namespace varn;
using namespace varn::test;

namespace {

// Converted once from the repository's Latin-1 constant, so tests can build paths that stay inside
// the media folder and paths that climb out of it.
const QString mediaFolder = QString::fromLatin1(JournalMediaRepository::mediaFolder);

JournalAttachment attachment(const QString& id, const QString& fileName, const QString& relativePath,
                             std::optional<QString> mimeType = std::nullopt)
{
    // Every attachment shares the same added time, so cases differ only in id, name, path and
    // type.
    return {.id = id,
            .fileName = fileName,
            .relativePath = relativePath,
            .addedAt = Instant::utc(2026, 3, 1, 9, 30),
            .mimeType = std::move(mimeType)};
}

// One journal entry per day, holding the attachments given for it.
AppData journal(const QList<QList<JournalAttachment>>& days)
{
    AppData data;
    // Days are numbered from 1: the first list lands on March 1, the second on March 2, and so on.
    int day = 1;
    for (const QList<JournalAttachment>& attachments : days)
        data.entries.append({.date = Instant::local(2026, 3, day++), .attachments = attachments});
    return data;
}

// A photo-sized run of bytes that differs with `seed`.
QByteArray photo(int seed, int size = 150'000)
{
    // With seed 1, byte 0 is 7 and byte 1 is 38. Seed 2 shifts every byte by 7 modulo 251, so
    // photos of the same size but different seeds differ at every position.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed * 7) % 251);
    return bytes;
}

// Every file below `folder`, as paths relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Hidden and system files are listed too, so a leftover temporary file or the upload memory
    // file cannot escape the comparison.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

class AttachmentSyncTest : public ServerTest {
protected:
    // The server starts once for the whole suite, and each test signs up fresh accounts, so its
    // objects sit under user ids of its own.
    static void SetUpTestSuite() { startServer(); }

    // One installation: its application-support folder, its client and its service.
    struct Device {
        // Members are destroyed in reverse order: the service, which holds a reference to the
        // client, goes first, then the client, and the folder goes last.
        QTemporaryDir folder;
        std::unique_ptr<SupabaseClient> client;
        std::unique_ptr<AttachmentSyncService> service;

        QString root() const { return folder.path(); }
        QString path(const QString& relative) const
        {
            // The optional is dereferenced unchecked, so callers pass only paths built by
            // relative().
            return *JournalMediaRepository::resolveAttachmentPath(root(), relative);
        }
        void put(const QString& relative, const QByteArray& bytes) const
        {
            const QString target = path(relative);
            // The day folder is created first, so the first photo of a day can be written.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // An ASSERT in a void helper returns only from the helper, not from the test that
            // called it.
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        // Gives the file another modification time without changing its bytes.
        void touch(const QString& relative, const QDateTime& when) const
        {
            QFile file(path(relative));
            // Append mode leaves the bytes as they are; setFileTime needs an open file.
            ASSERT_TRUE(file.open(QIODevice::Append));
            ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
        }
        QByteArray read(const QString& relative) const
        {
            QFile file(path(relative));
            // A missing file reads as a marker that equals no photo, so a failed comparison shows
            // that the file is absent.
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
        }
        AttachmentSyncResult reconcile(const AppData& data) { return await(service->reconcile(data)); }
    };

    std::unique_ptr<Device> device(std::unique_ptr<SupabaseClient> client)
    {
        auto made = std::make_unique<Device>();
        made->client = std::move(client);
        // The device's folder is the service's root, which is why the upload memory file shows up
        // at the top of it.
        made->service = std::make_unique<AttachmentSyncService>(*made->client, made->root());
        return made;
    }

    // A device signed in to a new account.
    std::unique_ptr<Device> firstDevice(QString* email)
    {
        *email = freshEmail("photos");
        auto client = newClient();
        createAccount(*client, *email);
        return device(std::move(client));
    }

    // Another device signed in to the account of `email`.
    std::unique_ptr<Device> secondDevice(const QString& email)
    {
        auto client = newClient();
        // Every account the fixture creates uses the same password, so a second device can sign in
        // with the email alone.
        await(client->auth().signInWithPassword(email, password));
        return device(std::move(client));
    }

    // Valid only while the device is signed in, because currentUser() is dereferenced.
    static QString userOf(const Device& device) { return device.client->auth().currentUser()->id; }

    static QString relative(const QString& day, const QString& id, const QString& name)
    {
        return JournalMediaRepository::attachmentRelativePath(id, day, name);
    }
};

// The table expects the hyphen and the dot kept and spaces, non-ASCII characters and '/' inside
// the id each turned into '_'. Only the file name's part after its last '/' or '\' is kept.
TEST(AttachmentObjectPathTest, EveryPartIsMadeSafeAndOnlyTheNamesLastComponentCounts)
{
    const struct {
        const char* user;
        const char* id;
        QString fileName;
        const char* expected;
    } cases[] = {
        {"4f1c-user", "1772350000000001", "Holiday 2026.jpg", "4f1c-user/1772350000000001/Holiday_2026.jpg"},
        {"user one", "att 1", "photo.png", "user_one/att_1/photo.png"},
        {"Jürgen", "1", QStringLiteral("Café.jpg"), "J_rgen/1/Caf_.jpg"},
        // One "_" per UTF-16 code unit: an emoji is two.
        {"u", "2", QStringLiteral("📷.heic"), "u/2/__.heic"},
        {"u", "3", "C:\\Users\\me\\Pictures\\cat.jpg", "u/3/cat.jpg"},
        {"u", "4", "../../etc/passwd", "u/4/passwd"},
        {"u", "a/b", "x", "u/a_b/x"},
        // No fallback: empty parts stay empty.
        {"u", "5", "folder/", "u/5/"},
        {"", "", "", "//"},
    };
    for (const auto& c : cases) {
        // Names the file name in any failure from this case.
        SCOPED_TRACE(c.fileName.toStdString());
        EXPECT_EQ(AttachmentSyncService::objectPath(QString::fromUtf8(c.user),
                                                    attachment(QString::fromUtf8(c.id), c.fileName, "x")),
                  QString::fromUtf8(c.expected));
    }
}

TEST_F(AttachmentSyncTest, SignedOutDoesNothingAndSendsNothing)
{
    // Counts every request the client starts, to prove the signed-out service makes none.
    CountingNetwork network;
    SupabaseClient client(server().settings(), {.network = &network});
    createAccount(client, freshEmail("away"));
    await(client.auth().signOut());
    QTemporaryDir folder;
    const QString present = relative("2026-03-01", "1", "here.jpg");
    ASSERT_TRUE(QDir().mkpath(folder.filePath(mediaFolder + "/2026-03-01")));
    QFile file(folder.filePath(present));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(photo(1));
    file.close();
    const AppData data = journal({{attachment("1", "here.jpg", present), attachment("2", "gone.jpg", "")},
                                  {attachment("3", "elsewhere.jpg", relative("2026-03-02", "3", "elsewhere.jpg"))}});
    // Reset after sign-up and sign-out, so only the service's own requests are counted.
    network.started = 0;

    AttachmentSyncService service(client, folder.path());
    // One photo is present, one path is empty and one file is missing, yet nothing counts as
    // uploaded, downloaded or failed.
    EXPECT_EQ(await(service.reconcile(data)), AttachmentSyncResult{});

    EXPECT_EQ(network.started, 0);
    // Only the photo is left in the folder: a signed-out run writes no upload memory file.
    EXPECT_EQ(filesBelow(folder.path()), QStringList{QDir::fromNativeSeparators(present)});
}

TEST_F(AttachmentSyncTest, TwoDevicesMirrorPhotosAndSendOnlyNewContent)
{
    QString email;
    auto a = firstDevice(&email);
    const QString first = relative("2026-03-01", "1772350000000001", "Beach day.jpg");
    const QString second = relative("2026-03-02", "1772350000000002", "scan.png");
    const AppData data = journal({{attachment("1772350000000001", "Beach day.jpg", first, "image/jpeg")},
                                  {attachment("1772350000000002", "scan.png", second)}});
    a->put(first, photo(1));
    a->put(second, photo(2, 90'000));

    EXPECT_EQ(a->reconcile(data), (AttachmentSyncResult{.uploaded = 2}));

    // The other device has the records but not the files: it fetches them into
    // the paths the records name, folders and all.
    auto b = secondDevice(email);
    EXPECT_EQ(b->reconcile(data), (AttachmentSyncResult{.downloaded = 2}));
    EXPECT_EQ(b->read(first), photo(1));
    EXPECT_EQ(b->read(second), photo(2, 90'000));
    // The second device now holds the memory file too, which is what keeps the fetched files from
    // being sent back.
    EXPECT_EQ(filesBelow(b->root()), (QStringList{AttachmentUploadMemory::fileName, QDir::fromNativeSeparators(first),
                                                  QDir::fromNativeSeparators(second)}));

    // Nothing new on either side: nothing is sent, fetched files are not sent back.
    EXPECT_EQ(a->reconcile(data), AttachmentSyncResult{});
    EXPECT_EQ(b->reconcile(data), AttachmentSyncResult{});

    // New bytes are sent again; a file rewritten with its old bytes is not.
    a->put(first, photo(3));
    a->put(second, photo(2, 90'000));
    // One minute ahead, so the time differs from the one that put() left.
    const QDateTime touched = QDateTime::currentDateTime().addSecs(60);
    a->touch(second, touched);
    EXPECT_EQ(a->reconcile(data), (AttachmentSyncResult{.uploaded = 1}));
    const QString user = userOf(*a);
    EXPECT_EQ(
        await(b->client->storage().download(AttachmentSyncService::bucket,
                                            AttachmentSyncService::objectPath(user, data.entries[0].attachments[0]))),
        photo(3));
    // The rewritten file's new time is remembered, so it is not read again.
    const std::optional<StoredContent> remembered = AttachmentUploadMemory::load(a->root()).find(
        AttachmentSyncService::objectPath(user, data.entries[1].attachments[0]));
    ASSERT_TRUE(remembered);
    // The memory stores the modification time in milliseconds since the epoch.
    EXPECT_EQ(remembered->modifiedMs, touched.toMSecsSinceEpoch());
    EXPECT_EQ(a->reconcile(data), AttachmentSyncResult{});

    // Another account on the same device holds none of it yet.
    await(a->client->auth().signOut());
    // The memory is looked up by object path, which contains the user id, so for the new account
    // both photos go up again.
    createAccount(*a->client, freshEmail("switched"));
    EXPECT_EQ(a->reconcile(data), (AttachmentSyncResult{.uploaded = 2}));
}

TEST_F(AttachmentSyncTest, UnsafePathsFailAndTouchNothing)
{
    QString email;
    auto a = firstDevice(&email);
    QTemporaryDir outer;
    // The service root is one level below outer, so a path that climbs one level would reach
    // outside.jpg.
    const QString root = outer.filePath("support");
    ASSERT_TRUE(QDir().mkpath(root));
    AttachmentSyncService service(*a->client, root);
    QFile outside(outer.filePath("outside.jpg"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(photo(4));
    outside.close();

    // Each path is empty, blank, absolute or contains '..', and every one is expected to fail.
    const QList<JournalAttachment> unsafe{
        attachment("10", "outside.jpg", ""),
        attachment("11", "outside.jpg", "   "),
        attachment("12", "outside.jpg", "../outside.jpg"),
        attachment("13", "outside.jpg", mediaFolder + "/../../outside.jpg"),
        attachment("14", "outside.jpg", outer.filePath("outside.jpg")),
        attachment("15", "new.jpg", mediaFolder + "/../journal-media/2026-03-01/15_new.jpg"),
    };
    EXPECT_EQ(await(service.reconcile(journal({unsafe}))), (AttachmentSyncResult{.failed = int(unsafe.size())}));

    // Nothing was created under the service root, not even a memory file, and the file outside is
    // untouched.
    EXPECT_EQ(filesBelow(outer.path()), QStringList{"outside.jpg"});
    for (const JournalAttachment& each : unsafe) {
        SCOPED_TRACE(each.relativePath.toStdString());
        // Nothing was uploaded under any of these attachments' object paths.
        EXPECT_THROW(await(a->client->storage().download(AttachmentSyncService::bucket,
                                                         AttachmentSyncService::objectPath(userOf(*a), each))),
                     StorageError);
    }
}

TEST_F(AttachmentSyncTest, FailedDownloadsCountAndLeaveNoFileWhileTheOthersArrive)
{
    QString email;
    auto a = firstDevice(&email);
    const QString fine = relative("2026-03-01", "21", "fine.jpg");
    const QString flaky = relative("2026-03-01", "22", "flaky.jpg");
    const QString never = relative("2026-03-01", "23", "never.jpg");
    const AppData data = journal({{attachment("21", "fine.jpg", fine), attachment("22", "flaky.jpg", flaky),
                                   attachment("23", "never.jpg", never)}});
    a->put(fine, photo(21));
    a->put(flaky, photo(22));
    // No device has the third photo: the backend does not hold it either.
    EXPECT_EQ(a->reconcile(data), (AttachmentSyncResult{.uploaded = 2, .failed = 1}));

    auto b = secondDevice(email);
    // The next request to the object path of attachment 22 gets a 503 once; the user is the same
    // account as the first device's.
    server().failNext(503, 1,
                      "/storage/v1/object/" + QString(AttachmentSyncService::bucket) + "/" + userOf(*b) + "/22/");
    // Two failures: the 503 for attachment 22 and the object that was never sent.
    EXPECT_EQ(b->reconcile(data), (AttachmentSyncResult{.downloaded = 1, .failed = 2}));
    // Only the photo that arrived is there; the failed one left no partial file.
    EXPECT_EQ(filesBelow(b->root()), (QStringList{AttachmentUploadMemory::fileName, QDir::fromNativeSeparators(fine)}));

    // The next run tries again; the object that was never sent is still missing.
    EXPECT_EQ(b->reconcile(data), (AttachmentSyncResult{.downloaded = 1, .failed = 1}));
    EXPECT_EQ(b->read(flaky), photo(22));
    EXPECT_FALSE(QFileInfo::exists(b->path(never)));
}

#ifdef Q_OS_UNIX
// Lowers the largest file this process may write, so a write stops part-way
// as on a full disk; restores the limit and SIGXFSZ when it ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // process; only the soft limit is lowered.
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the signal handler, so writing resumes under the old limit
        // while SIGXFSZ is still ignored.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};
#endif

TEST_F(AttachmentSyncTest, AnInterruptedDownloadLeavesNeitherAPartialPhotoNorItsTemporaryFile)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "needs a file size limit";
#else
    QString email;
    auto a = firstDevice(&email);
    const QString large = relative("2026-03-05", "31", "large.jpg");
    const AppData data = journal({{attachment("31", "large.jpg", large, "image/jpeg")}});
    a->put(large, photo(31, 300'000));
    EXPECT_EQ(a->reconcile(data), (AttachmentSyncResult{.uploaded = 1}));

    auto b = secondDevice(email);
    {
        // 100,000 bytes is less than the 300,000-byte photo, so the download's write stops
        // part-way; the limit ends with this scope.
        const FileSizeLimit limit(100'000);
        EXPECT_EQ(b->reconcile(data), (AttachmentSyncResult{.failed = 1}));
    }
    // The expected list is empty: no partial photo, no temporary file and no memory file.
    EXPECT_EQ(filesBelow(b->root()), QStringList{});

    // With the limit lifted, the same run fetches the whole photo.
    EXPECT_EQ(b->reconcile(data), (AttachmentSyncResult{.downloaded = 1}));
    EXPECT_EQ(b->read(large), photo(31, 300'000));
#endif
}

} // namespace
