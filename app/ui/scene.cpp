/*
 * Points at the main scene's QML resource and prepares an engine before loading it, with the
 * compiled-in module import path plus the soft-shadow and journal-photo image providers.
 */
#include "ui/scene.h"

#include "ui/board/soft_shadow_provider.h"
#include "ui/journal/journal_photo_provider.h"

#include <QQmlEngine>

namespace varn::ui {

QUrl mainSceneUrl() { return QUrl(QStringLiteral("qrc:/qt/qml/Varn/Ui/Main.qml")); }

void prepareEngine(QQmlEngine& engine)
{
    engine.addImportPath(QString::fromLatin1(kQmlImportPath));
    engine.addImageProvider(QString::fromLatin1(SoftShadowProvider::id), new SoftShadowProvider);
    engine.addImageProvider(QString::fromLatin1(JournalPhotoProvider::id),
                            new JournalPhotoProvider(JournalPhotoProvider::appMediaFolder()));
}

} // namespace varn::ui
