#pragma once

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

// A notebook page as the page lists show it: the values of its row, under the
// names of the lists' roles.
struct NotebookPageItem {
    Q_GADGET
    QML_VALUE_TYPE(notebookPageItem)
    Q_PROPERTY(QString pageId MEMBER pageId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QString cardBody MEMBER cardBody)
    Q_PROPERTY(QString doodleCount MEMBER doodleCount)
    Q_PROPERTY(QString snippet MEMBER snippet)
    Q_PROPERTY(QString previewDoodles MEMBER previewDoodles)
    Q_PROPERTY(QColor paperColor MEMBER paperColor)
    Q_PROPERTY(double drawnX MEMBER drawnX)
    Q_PROPERTY(double drawnY MEMBER drawnY)
    Q_PROPERTY(bool dragged MEMBER dragged)
    Q_PROPERTY(bool hidden MEMBER hidden)

public:
    QString pageId;
    QString title;
    QString emoji;
    QString cardBody;
    QString doodleCount;
    QString snippet;
    QString previewDoodles;
    QColor paperColor;
    double drawnX = 0;
    double drawnY = 0;
    bool dragged = false;
    bool hidden = false;

    friend bool operator==(const NotebookPageItem&, const NotebookPageItem&) = default;
};

} // namespace varn
