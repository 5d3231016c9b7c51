#pragma once

#include "model/app_models.h"
#include "ui/collections/collection_card_reference.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace varn {

class CollectionTargets;

// One collection as its card shows it. Kept while the collection is listed
// and updated in place, so a change redraws only the card it touches.
class CollectionCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the collections' card model.")
    Q_PROPERTY(QString collectionId READ collectionId NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(bool pinned READ pinned NOTIFY changed)
    Q_PROPERTY(QString linkedPagesText READ linkedPagesText NOTIFY changed)
    // The listed references, at most five.
    Q_PROPERTY(QList<varn::CollectionCardReference> references READ references NOTIFY changed)

public:
    // The card's content, compared to tell whether the card changed.
    struct Content {
        QString id;
        QString name;
        Argb color = 0;
        bool pinned = false;
        qsizetype referenceCount = 0;
        QList<CollectionReference> listed;
        QStringList listedTexts;
        friend bool operator==(const Content&, const Content&) = default;
    };
    static Content contentOf(const KelpCollection& collection, const CollectionTargets& targets);

    explicit CollectionCard(QObject* parent = nullptr) : QObject(parent) {}

    // False when the card already showed exactly this.
    bool show(Content content);
    const Content& content() const { return content_; }

    QString collectionId() const { return content_.id; }
    QString name() const { return content_.name; }
    QColor color() const { return QColor::fromRgba(content_.color); }
    bool pinned() const { return content_.pinned; }
    QString linkedPagesText() const;
    QList<CollectionCardReference> references() const;

signals:
    void changed();

private:
    Content content_;
};

// The snapshot's collections as cards, in list order. A new snapshot changes
// the rows in place: collections that went are removed, those that came are
// inserted, and the others keep their card (moving with it when the order
// changed), which shows the collection as it is now.
class CollectionCardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the collections controller.")

public:
    enum Role { CardRole = Qt::UserRole + 1, CollectionIdRole };

    explicit CollectionCardModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void show(const QList<KelpCollection>& collections, const CollectionTargets& targets);
    // The card of a row, null outside the list (for the grid's rows).
    Q_INVOKABLE varn::CollectionCard* cardAt(int row) const;
    // The row of the first collection with the id; -1 when none.
    int rowOf(const QString& collectionId) const;

private:
    friend class RowUpdate;

    struct Row {
        QString id;
        CollectionCard::Content content;
        // Made when the row is inserted; deleted later when it goes, as a view may still hold it.
        std::shared_ptr<CollectionCard> card;
    };

    QList<Row> rows_;
};

} // namespace varn
