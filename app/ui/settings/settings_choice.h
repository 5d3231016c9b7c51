#pragma once

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace varn {

// One appearance choice of the Settings page: its label, the key its control
// is named by, its options' labels in order and the option the snapshot holds.
struct SettingsChoice {
    Q_GADGET
    QML_VALUE_TYPE(settingsChoice)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QStringList options MEMBER options)
    Q_PROPERTY(int selected MEMBER selected)

public:
    QString label;
    QString key;
    QStringList options;
    int selected = 0;

    friend bool operator==(const SettingsChoice&, const SettingsChoice&) = default;
};

} // namespace varn
