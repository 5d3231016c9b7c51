/*
 * Drives the Settings page from a static table of choice rows. Each row pairs its option labels
 * with a reader that finds the selected index in AppData and a writer that sets the field. choices
 * turns the table and the current snapshot into gadgets for QML, and choose checks the indices,
 * then sends the row's writer through host().update. copyingExport encodes the snapshot on a
 * worker, hands the text to the injected clipboard function and reports the outcome in a snack.
 */
#include "ui/settings/settings_controller.h"

#include "ui/settings/backup_files.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <array>

namespace varn {

namespace {

// One choice row: its label, its options in order and how it reads and
// writes its field.
struct ChoiceRow {
    const char* label;
    const char* key;
    std::vector<const char*> options;
    std::function<int(const AppData&)> selected;
    std::function<void(AppData&, int)> apply;
};

// The position in this array is the option number, matching the labels Cream, Peach and Sage.
const std::array<PaperTone, 3> offeredTones = {PaperTone::cream, PaperTone::peach, PaperTone::sage};

const std::vector<ChoiceRow>& choiceRows()
{
    // Built once, on first use. choose captures a row's apply by reference, which relies on this
    // static lifetime.
    static const std::vector<ChoiceRow> rows = {
        {"Paper tone",
         "paper-tone",
         {"Cream", "Peach", "Sage"},
         [](const AppData& data) {
             const PaperTone shown = SettingsController::effectivePaperTone(data.paperTone);
             // effectivePaperTone turns any tone outside offeredTones into cream, so find always
             // hits and the index is 0 to 2.
             return int(std::find(offeredTones.begin(), offeredTones.end(), shown) - offeredTones.begin());
         },
         [](AppData& data, int option) { data.paperTone = offeredTones.at(option); }},
        {"Writing style",
         "writing-style",
         {"Clean", "Handwritten"},
         [](const AppData& data) { return data.writingStyle == WritingStyle::clean ? 0 : 1; },
         [](AppData& data, int option) {
             // Any option but 0 picks the second value; choose has already limited option to the
             // row's two entries.
             data.writingStyle = option == 0 ? WritingStyle::clean : WritingStyle::handwritten;
         }},
        {"Motion",
         "motion",
         {"Kelp", "Reduced"},
         [](const AppData& data) { return data.motionStyle == MotionStyle::kelp ? 0 : 1; },
         [](AppData& data, int option) { data.motionStyle = option == 0 ? MotionStyle::kelp : MotionStyle::reduced; }},
        {"Sidebar",
         "sidebar",
         {"Normal", "Compact"},
         [](const AppData& data) { return data.sidebarStyle == SidebarStyle::normal ? 0 : 1; },
         [](AppData& data, int option) {
             data.sidebarStyle = option == 0 ? SidebarStyle::normal : SidebarStyle::compact;
         }},
    };
    return rows;
}

} // namespace

SettingsController::SettingsController(PageHost& host, Clipboard copyToClipboard, QObject* parent)
    : PageController(host, parent), copyToClipboard_(std::move(copyToClipboard))
{
}

PaperTone SettingsController::effectivePaperTone(PaperTone tone)
{
    return std::find(offeredTones.begin(), offeredTones.end(), tone) != offeredTones.end() ? tone : PaperTone::cream;
}

QList<SettingsChoice> SettingsController::choices() const
{
    const AppData& data = snapshot();
    QList<SettingsChoice> rows;
    for (const ChoiceRow& row : choiceRows()) {
        QStringList options;
        for (const char* option : row.options)
            options.append(QString::fromLatin1(option));
        rows.append({.label = QString::fromLatin1(row.label),
                     .key = QString::fromLatin1(row.key),
                     .options = options,
                     .selected = row.selected(data)});
    }
    return rows;
}

void SettingsController::setDarkMode(bool on)
{
    host().update([on](AppData next) {
        next.darkMode = on;
        return next;
    });
}

void SettingsController::choose(int row, int option)
{
    const std::vector<ChoiceRow>& rows = choiceRows();
    // Out-of-range indices are ignored: with four rows, choose(4, 0) and choose(0, 3) both change
    // nothing.
    if (row < 0 || row >= int(rows.size()) || option < 0 || option >= int(rows[row].options.size()))
        return;
    // Also the option already chosen: a save with no change, as the page promises.
    host().update([&apply = rows[row].apply, option](AppData next) {
        apply(next, option);
        return next;
    });
}

QCoro::Task<void> SettingsController::copyingExport()
{
    // A second request while one is running is dropped, not queued.
    if (exporting_)
        co_return;
    // The page can be destroyed while the encoding is awaited, and the QPointer then becomes null.
    const QPointer<SettingsController> self(this);
    exporting_ = true;
    emit exportingChanged();
    // A notebook of years takes a while to encode: off the interface thread.
    QString text;
    bool encoded = false;
    // Any exception from encoding is swallowed and leaves encoded false, which ends in
    // notCopiedMessage.
    try {
        QCoro::Task<QString> encoding = encodeBackupInBackground(snapshot());
        text = co_await encoding;
        encoded = true;
    } catch (...) {
    }
    // Once the object is destroyed, nothing of it is touched, including exporting_.
    if (!self)
        co_return;
    // When encoding failed, the clipboard function is not called at all.
    const bool copied = encoded && copyToClipboard_(text);
    exporting_ = false;
    emit exportingChanged();
    host().snack(QString::fromLatin1(copied ? copiedMessage : notCopiedMessage));
}

bool copyToSystemClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    // Some platforms refuse quietly: only what can be read back was copied.
    return clipboard->text() == text;
}

} // namespace varn
