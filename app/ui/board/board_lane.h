#pragma once

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

// One lane of the wide board as it is drawn: its status ("todo"), name, colour,
// how many notes it holds with the helper line for that, and where it sits.
struct BoardLane {
    Q_GADGET
    QML_VALUE_TYPE(boardLane)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(QString helper MEMBER helper)
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double width MEMBER width)

public:
    QString status;
    QString name;
    QColor color;
    int count = 0;
    QString helper;
    double x = 0;
    double width = 0;

    friend bool operator==(const BoardLane&, const BoardLane&) = default;
};

} // namespace varn
