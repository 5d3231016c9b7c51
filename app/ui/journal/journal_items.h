#pragma once

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

// A photo as the journal shows it: its attachment's id and file name, and the
// file it is drawn from ("" while the photo store is not ready).
struct JournalPhotoItem {
    Q_GADGET
    QML_VALUE_TYPE(journalPhoto)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString fileName MEMBER fileName)
    Q_PROPERTY(QString path MEMBER path)

public:
    QString id;
    QString fileName;
    QString path;

    friend bool operator==(const JournalPhotoItem&, const JournalPhotoItem&) = default;
};

// What the reading view shows of a saved entry.
struct JournalDetailItem {
    Q_GADGET
    QML_VALUE_TYPE(journalDetail)
    Q_PROPERTY(QString shortDate MEMBER shortDate)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QList<varn::JournalPhotoItem> photos MEMBER photos)

public:
    QString shortDate;
    QString emoji;
    QString text;
    QList<JournalPhotoItem> photos;

    friend bool operator==(const JournalDetailItem&, const JournalDetailItem&) = default;
};

} // namespace varn
