#pragma once

#include "model/app_models.h"
#include "ui/collections/collection_candidate_model.h"
#include "ui/collections/collection_card_model.h"
#include "ui/kit/page_controller.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace varn {

// What the Collections page needs of the workspace that shows it.
// The Collections page's state: the cards, the grid they flow in, the link
// dialog's items, and the changes the page makes — add, link, unlink, pin,
// delete. Every change is built from the snapshot as it is when applied, so a
// snapshot that sync replaced while a dialog was open is never written back.
class CollectionsController : public varn::PageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the workspace.")
    Q_PROPERTY(varn::CollectionCardModel* cards READ cards CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Changes whenever cards come, go or move: views that hold places rather than cards read them again.
    Q_PROPERTY(int cardsRevision READ cardsRevision NOTIFY cardsMoved)
    Q_PROPERTY(varn::CollectionCandidateModel* candidates READ candidates CONSTANT)
    // The collection the link dialog adds to; empty while it is closed.
    Q_PROPERTY(QString linkingId READ linkingId NOTIFY linkingChanged)
    // The collection just opened from its edge tab, for a short while.
    Q_PROPERTY(QString highlightedId READ highlightedId NOTIFY highlightChanged)
    Q_PROPERTY(double cardGap READ cardGap CONSTANT)
    Q_PROPERTY(QString noCandidatesText READ noCandidatesText CONSTANT)

public:
    static constexpr const char* collectionGoneMessage = "This collection no longer exists.";
    static constexpr const char* targetGoneMessage = "That item no longer exists, so nothing was linked.";

    explicit CollectionsController(PageHost& host, QObject* parent = nullptr);

    CollectionCardModel* cards() const { return cards_; }
    int count() const { return cards_->rowCount(); }
    int cardsRevision() const { return cardsRevision_; }
    CollectionCandidateModel* candidates() const { return candidates_; }
    QString linkingId() const { return linkingId_; }
    QString highlightedId() const { return highlightedId_; }
    static double cardGap();
    static QString noCandidatesText() { return QStringLiteral("Nothing to link yet."); }

    // Cards per row and their width for the available width.
    Q_INVOKABLE static int gridColumns(double availableWidth, bool mobile);
    Q_INVOKABLE static double cardWidth(double availableWidth, bool mobile);

    // "Collection" in the header: the dialog that asks for the name is asked for.
    Q_INVOKABLE void askForNewCollection() { emit newCollectionRequested(); }
    // The "New collection" dialog closed with `typed`; nothing when it is blank.
    Q_INVOKABLE void addCollection(const QString& typed);
    // Opens the link dialog for a collection with every item there is to link.
    Q_INVOKABLE void openLinkDialog(const QString& collectionId);
    // The link dialog closed with the candidate of `row`.
    Q_INVOKABLE void linkCandidate(int row);
    // The link dialog closed without a choice.
    Q_INVOKABLE void closeLinkDialog();
    Q_INVOKABLE void removeReference(const QString& collectionId, int source, const QString& sourceId);
    Q_INVOKABLE void togglePin(const QString& collectionId);
    Q_INVOKABLE void deleteCollection(const QString& collectionId);

    // Highlights a collection for a short while and asks the page to bring it into view.
    void reveal(const QString& collectionId);
    // The row the page is asked to bring into view, once; -1 when none.
    Q_INVOKABLE int takeRevealRow();

signals:
    void countChanged();
    void cardsMoved();
    void linkingChanged();
    void newCollectionRequested();
    void highlightChanged();
    void revealRequested();

private:
    // The cards follow the snapshot only while the page is shown.
    void followSnapshot() override;
    void followShown() override;
    void refresh();
    // The current snapshot with the collection of `id` changed by `change`;
    // says so and changes nothing when the collection is gone.
    bool changeCollection(const QString& collectionId, const std::function<void(KelpCollection&)>& change);

    CollectionCardModel* cards_ = nullptr;
    CollectionCandidateModel* candidates_ = nullptr;
    bool stale_ = true;
    QString linkingId_;
    QString highlightedId_;
    int revealRow_ = -1;
    int cardsRevision_ = 0;
    QTimer highlightTimer_;
};

} // namespace varn
