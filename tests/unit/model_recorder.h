#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QStringList>

namespace varn::test {

// What a view of a list model is told, one line per signal: "reset",
// "insert 1..2", "remove 0..0", "move 4 to 0" (the row and the row it goes
// before), "change 3" or "change 3..5".
class ModelRecorder {
public:
    explicit ModelRecorder(QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, &context, [this] { told.append("reset"); });
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved, &context,
            [this](const QModelIndex&, int from, int to) { told.append(QString("remove %1..%2").arg(from).arg(to)); });
        QObject::connect(
            &model, &QAbstractItemModel::rowsInserted, &context,
            [this](const QModelIndex&, int from, int to) { told.append(QString("insert %1..%2").arg(from).arg(to)); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &context,
                         [this](const QModelIndex&, int from, int, const QModelIndex&, int to) {
                             told.append(QString("move %1 to %2").arg(from).arg(to));
                         });
        QObject::connect(
            &model, &QAbstractItemModel::dataChanged, &context, [this](const QModelIndex& from, const QModelIndex& to) {
                told.append(from.row() == to.row() ? QString("change %1").arg(from.row())
                                                   : QString("change %1..%2").arg(from.row()).arg(to.row()));
            });
    }

    QObject context;
    QStringList told;
};

} // namespace varn::test
