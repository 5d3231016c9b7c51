#pragma once

#include <QByteArray>
#include <QList>

namespace varn::ui {

// The command-line arguments after the program name, UTF-8 encoded, as the host received them.
// Set once by the host before the scene loads; read by whoever needs them afterwards.
void setLaunchArguments(QList<QByteArray> arguments);
const QList<QByteArray>& launchArguments();

} // namespace varn::ui
