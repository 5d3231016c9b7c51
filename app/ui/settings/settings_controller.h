#pragma once

#include "app_models.h"
#include "settings_choice.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace varn {

// What the Settings page needs of the workspace that shows it.
struct SettingsServices {
    std::function<const AppData&()> data;
    std::function<void(AppData)> update;
    std::function<void(const QString&)> snack;
    // Puts text on the clipboard; false when it did not arrive there.
    std::function<bool(const QString&)> copyToClipboard;
};

// The Settings page's appearance choices and the JSON export. Each choice
// changes one field of the snapshot as it is when chosen.
class SettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the workspace.")
    Q_PROPERTY(bool darkMode READ darkMode NOTIFY changed)
    // In the page's order.
    Q_PROPERTY(QList<varn::SettingsChoice> choices READ choices NOTIFY changed)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

public:
    static constexpr const char* copiedMessage = "Backup JSON copied to clipboard.";
    static constexpr const char* notCopiedMessage = "Could not copy the backup to the clipboard. Try again.";

    SettingsController(SettingsServices services, QObject* parent = nullptr);

    // The paper tone shown as chosen: tones no longer offered show as cream.
    static PaperTone effectivePaperTone(PaperTone tone);

    bool darkMode() const { return services_.data().darkMode; }
    QList<SettingsChoice> choices() const;
    bool exporting() const { return exporting_; }

    Q_INVOKABLE void setDarkMode(bool on);
    // Option `option` of the choice row `row` (the rows and options of `choices`).
    Q_INVOKABLE void choose(int row, int option);
    Q_INVOKABLE void copyExport() { copyingExport(); }
    QCoro::Task<void> copyingExport();

    // The snapshot changed.
    void snapshotChanged() { emit changed(); }

signals:
    void changed();
    void exportingChanged();

private:
    SettingsServices services_;
    bool exporting_ = false;
};

// The clipboard of the application, read back after writing.
bool copyToSystemClipboard(const QString& text);

} // namespace varn
