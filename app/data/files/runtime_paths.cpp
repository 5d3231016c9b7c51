#include "data/files/runtime_paths.h"

#include "data/database/storage_errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace varn {

namespace {

const QString applicationFolder = QStringLiteral("Varn");

// The platform's application data folder itself. Qt offers it only with
// "/<organisation>/<application>" appended (and no generic location is the
// roaming folder on Windows), so the part it appends is taken off again.
QString applicationDataRoot()
{
    QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString appended;
    if (const QString organisation = QCoreApplication::organizationName(); !organisation.isEmpty())
        appended += u'/' + organisation;
    if (const QString application = QCoreApplication::applicationName(); !application.isEmpty())
        appended += u'/' + application;
    if (!location.endsWith(appended))
        return {};
    location.chop(appended.size());
    return location;
}

} // namespace

QString VarnRuntimePaths::appSupportDirectory()
{
    const QString root = applicationDataRoot();
    if (root.isEmpty())
        throw FileSystemError("This system gives no folder for application data.");
    return QDir::cleanPath(root + u'/' + applicationFolder);
}

} // namespace varn
