#pragma once

#include <QString>
#include <QUrl>

class QQmlEngine;

namespace varn::ui {

// Where QML finds the modules compiled into the binary; Qt 6.4 does not search it by itself.
inline constexpr char kQmlImportPath[] = "qrc:/qt/qml";

// The root scene every window of Varn hosts.
QUrl mainSceneUrl();

// Gives an engine what the scene needs before it loads: the module path and
// the image providers.
void prepareEngine(QQmlEngine& engine);

} // namespace varn::ui
