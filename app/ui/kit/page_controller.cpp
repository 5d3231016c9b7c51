#include "ui/kit/page_controller.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

namespace varn {

namespace {

// Where the platform has no file dialog of its own (a Linux desktop without a dialog service) Qt
// draws one, built from QML modules a system may lack; Qt 6.4 then fails inside open(), at times
// by crashing, so the module it needs is looked for before the dialog is opened.
bool ownFileDialogLoads(QObject* dialog)
{
#ifdef Q_OS_LINUX
    QQmlEngine* engine = qmlEngine(dialog);
    if (engine == nullptr)
        return true;
    QQmlComponent probe(engine);
    probe.setData("import QtQml\nimport Qt.labs.folderlistmodel\nQtObject {}\n", QUrl());
    return probe.isReady();
#else
    Q_UNUSED(dialog)
    return true;
#endif
}

const QString fileDialogUnavailableMessage =
    QStringLiteral("The file dialog could not open: this system lacks a part of Qt it needs (on Debian, install "
                   "qml6-module-qt-labs-folderlistmodel).");

} // namespace

PageController::PageController(PageHost& host, QObject* parent) : QObject(parent), host_(host) {}

void PageController::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    followShown();
    emit shownChanged();
}

void PageController::takeSnapshot()
{
    followSnapshot();
    emit snapshotChanged();
}

void PageController::openFileDialog(QObject* dialog)
{
    if (dialog != nullptr && ownFileDialogLoads(dialog) && QMetaObject::invokeMethod(dialog, "open")
        && dialog->property("visible").toBool())
        return;
    host_.snack(fileDialogUnavailableMessage);
}

} // namespace varn
