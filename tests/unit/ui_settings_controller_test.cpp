// The Settings page's rules: which option shows as chosen, what choosing
// stores, and the JSON export that reports only what happened.
#include "await_task.h"
#include "memory_page_host.h"
#include "model/backup.h"
#include "model/clock.h"
#include "test_printers.h"
#include "ui/settings/settings_controller.h"

#include <gtest/gtest.h>

#include <QVariantMap>

using namespace varn;
using namespace varn::test;

namespace {

// Every test builds its own harness. Members are built in the order they are declared, so the
// clipboard fields exist before the controller that writes them. The copy function given to the
// controller stores the text and reports success. While clipboardWorks is false, it reports
// failure and leaves the clipboard as it was.
struct SettingsHarness : MemoryPageHost {
    std::optional<QString> clipboard;
    bool clipboardWorks = true;
    SettingsController settings{*this, [this](const QString& text) {
                                    if (!clipboardWorks)
                                        return false;
                                    clipboard = text;
                                    return true;
                                }};

    // Reads, from the rows the controller builds on each call, the index of the option the row
    // shows as chosen.
    int selected(int row) const { return settings.choices().at(row).selected; }
};

TEST(SettingsControllerTest, ChoicesShowTheSnapshotAndStoreWhatIsChosen)
{
    SettingsHarness harness;
    const QList<SettingsChoice> rows = harness.settings.choices();
    ASSERT_EQ(rows.size(), 4);
    const QStringList labels = {"Paper tone", "Writing style", "Motion", "Sidebar"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(rows[row].label, labels[row]);
    EXPECT_EQ(rows[0].options, QStringList({"Cream", "Peach", "Sage"}));

    // A tone no longer offered shows as Cream and stays until the user chooses.
    harness.data.paperTone = PaperTone::berryTea;
    // Berry tea is not among the three options, so the row falls back to index 0 (Cream). The
    // stored tone stays unchanged until choose writes a new one.
    EXPECT_EQ(harness.selected(0), 0);
    EXPECT_EQ(harness.data.paperTone, PaperTone::berryTea);
    harness.settings.choose(0, 1);
    EXPECT_EQ(harness.data.paperTone, PaperTone::peach);

    // Each case picks an option in a row and gives a check of the one field that choice must
    // write. After the choice, the same row must also show that option as chosen.
    const struct {
        int row;
        int option;
        std::function<bool(const AppData&)> stored;
    } choices[] = {
        {1, 1, [](const AppData& d) { return d.writingStyle == WritingStyle::handwritten; }},
        {2, 1, [](const AppData& d) { return d.motionStyle == MotionStyle::reduced; }},
        {3, 1, [](const AppData& d) { return d.sidebarStyle == SidebarStyle::compact; }},
        {3, 0, [](const AppData& d) { return d.sidebarStyle == SidebarStyle::normal; }},
    };
    for (const auto& c : choices) {
        harness.settings.choose(c.row, c.option);
        EXPECT_TRUE(c.stored(harness.data)) << c.row << " " << c.option;
        EXPECT_EQ(harness.selected(c.row), c.option);
    }

    // The chosen option again is a save with no change; options that do not exist are not.
    const int before = harness.updates;
    harness.settings.choose(3, 0);
    harness.settings.choose(3, 2);
    harness.settings.choose(4, 0);
    EXPECT_EQ(harness.updates, before + 1);

    // Dark mode is not one of the four rows, so it has its own setter and getter.
    harness.settings.setDarkMode(true);
    EXPECT_TRUE(harness.data.darkMode);
    EXPECT_TRUE(harness.settings.darkMode());
}

TEST(SettingsControllerTest, TheExportIsTheBackupTextAndOnlyACopyThatArrivedIsReported)
{
    // The clock is pinned, so the export stamps the same instant that is handed to encodeBackup
    // below. This lets the two texts be compared whole.
    const Clock::Override clock([] { return Instant::utc(2026, 3, 15, 9, 30); });
    SettingsHarness harness;
    // The note mixes an emoji with a control character, so the clipboard text must equal
    // encodeBackup's output even for such characters.
    harness.data.notes.append(StickyNote{.id = "n1", .text = "Tea 🍵\u0001"});
    await(harness.settings.copyingExport());
    ASSERT_TRUE(harness.clipboard);
    EXPECT_EQ(*harness.clipboard, encodeBackup(harness.data, Instant::utc(2026, 3, 15, 9, 30)));
    EXPECT_EQ(harness.snacks.last(), "Backup JSON copied to clipboard.");
    EXPECT_FALSE(harness.settings.exporting());

    // With the copy failing, the same export must report the failure rather than success.
    harness.clipboardWorks = false;
    await(harness.settings.copyingExport());
    EXPECT_EQ(harness.snacks.last(), "Could not copy the backup to the clipboard. Try again.");
}

} // namespace
