/*
 * Checks that the installation id store writes one version-4 UUID in an empty database and returns
 * it again later. It also checks that, among several stored rows, the store picks the one with the
 * lowest created_at and rewrites only that row's platform and app version. The fixture opens a
 * database in a temporary folder, and the tests read or plant device_installations rows by raw SQL
 * through database.run.
 */
#include "data/database/varn_database.h"
#include "sync/device_identity_store.h"

#include "../unit/await_task.h"
#include "../unit/test_printers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>
#include <vector>

using namespace varn;
using varn::test::await;

namespace {

// 2026-03-01 12:00:00 UTC.
const Instant firstStart = Instant::fromMicrosSinceEpoch(1'772'366'400'000'000);

// Mirrors the table's columns; app_version may be null.
struct InstallationRow {
    QString id;
    QString platform;
    std::optional<QString> appVersion;
    std::int64_t createdAt = 0;
};

class DeviceIdentityTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    // Rooted in the temporary folder, so every test starts with an empty database.
    VarnDatabase database{[this] { return temporary.path(); }};

    std::vector<InstallationRow> rows()
    {
        return await(database.run([](SqlConnection& connection) {
            std::vector<InstallationRow> out;
            connection.query("SELECT id, platform, app_version, created_at FROM device_installations ORDER BY id", {},
                             [&out](const SqlRow& row) {
                                 out.push_back({row.qtext("id"), row.qtext("platform"),
                                                row.optionalQtext("app_version"), row.integer("created_at")});
                             });
            return out;
        }));
    }

    void plant(const InstallationRow& row)
    {
        await(database.run([row](SqlConnection& connection) {
            connection.execute(
                "INSERT INTO device_installations (id, platform, app_version, created_at) VALUES (?, ?, ?, ?)",
                {row.id, row.platform, row.appVersion, row.createdAt});
        }));
    }
};

TEST_F(DeviceIdentityTest, FirstCallStoresANewVersionFourUuidThatLaterCallsReturn)
{
    // The clock lambda fixes the row's creation time to firstStart.
    const QString id = await(DeviceIdentityStore(database, [] { return firstStart; }).getOrCreate());

    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
            .match(id)
            .hasMatch())
        << id.toStdString();
    const std::vector<InstallationRow> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, id);
    EXPECT_EQ(stored[0].platform, "windows");
    EXPECT_EQ(stored[0].appVersion, std::nullopt);
    // Stored as Unix seconds: 1'772'366'400'000'000 µs gives 1'772'366'400.
    EXPECT_EQ(stored[0].createdAt, toUnixSeconds(firstStart));

    // One day later (86'400'000'000 µs), a new store on the same database returns the same id and
    // adds no row.
    const Instant later = Instant::fromMicrosSinceEpoch(firstStart.microsSinceEpoch() + 86'400'000'000);
    EXPECT_EQ(await(DeviceIdentityStore(database, [later] { return later; }).getOrCreate()), id);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(DeviceIdentityTest, OldestInstallationWinsAndIsMarkedAsThisPlatform)
{
    // The newer row is planted first, so insertion order cannot be what picks "a-older".
    plant({.id = "b-newer", .platform = "linux", .appVersion = QString("6.0.0"), .createdAt = 2000});
    plant({.id = "a-older", .platform = "linux", .appVersion = QString("5.9.0"), .createdAt = 1000});

    EXPECT_EQ(await(DeviceIdentityStore(database, [] { return firstStart; }).getOrCreate()), "a-older");

    const std::vector<InstallationRow> stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].platform, "windows");
    EXPECT_EQ(stored[0].appVersion, std::nullopt);
    // The chosen row keeps its created_at of 1000 instead of taking the new start time.
    EXPECT_EQ(stored[0].createdAt, 1000);
    EXPECT_EQ(stored[1].platform, "linux"); // the other row is left alone
    EXPECT_EQ(stored[1].appVersion, QString("6.0.0"));
}

} // namespace
