#pragma once

#include "ui/collections/collection_targets.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// The items the link dialog offers, fixed while the dialog is open so a row
// under the user's finger stays the item it shows.
class CollectionCandidateModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the collections controller.")

public:
    enum Role { TextRole = Qt::UserRole + 1, IconRole };

    explicit CollectionCandidateModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(QList<CollectionCandidate> candidates);
    std::optional<CollectionCandidate> at(int row) const;

private:
    friend class RowUpdate;

    QList<CollectionCandidate> candidates_;
};

} // namespace varn
