#pragma once

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

// A paper the page dialog offers: the value it is chosen by (the colour's
// number as text) and the colour it is drawn in.
struct NotebookPaperChoice {
    Q_GADGET
    QML_VALUE_TYPE(notebookPaperChoice)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QColor color MEMBER color)

public:
    QString value;
    QColor color;

    friend bool operator==(const NotebookPaperChoice&, const NotebookPaperChoice&) = default;
};

} // namespace varn
