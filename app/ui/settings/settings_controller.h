#pragma once

#include "model/app_models.h"
#include "ui/kit/page_controller.h"
#include "ui/settings/settings_choice.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace varn {

// The Settings page's appearance choices and the JSON export. Each choice
// changes one field of the snapshot as it is when chosen.
class SettingsController : public varn::PageController {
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

    // Puts text on the clipboard; false when it did not arrive there.
    using Clipboard = std::function<bool(const QString&)>;

    SettingsController(PageHost& host, Clipboard copyToClipboard, QObject* parent = nullptr);

    // The paper tone shown as chosen: tones no longer offered show as cream.
    static PaperTone effectivePaperTone(PaperTone tone);

    bool darkMode() const { return snapshot().darkMode; }
    QList<SettingsChoice> choices() const;
    bool exporting() const { return exporting_; }

    Q_INVOKABLE void setDarkMode(bool on);
    // Option `option` of the choice row `row` (the rows and options of `choices`).
    Q_INVOKABLE void choose(int row, int option);
    Q_INVOKABLE void copyExport() { copyingExport(); }
    QCoro::Task<void> copyingExport();

signals:
    void changed();
    void exportingChanged();

private:
    void followSnapshot() override { emit changed(); }

    Clipboard copyToClipboard_;
    bool exporting_ = false;
};

// The clipboard of the application, read back after writing.
bool copyToSystemClipboard(const QString& text);

} // namespace varn
