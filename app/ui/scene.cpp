#include "scene.h"

namespace varn::ui {

QUrl mainSceneUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Varn/Ui/Main.qml"));
}

}  // namespace varn::ui
