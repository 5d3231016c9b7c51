#pragma once

#include "model/app_models.h"
#include "ui/archive/archive_list_model.h"
#include "ui/archive/archive_query.h"
#include "ui/kit/page_controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace varn {

// The Archive page's state: the search text and order of the wide list, the
// two lists (filtered and sorted on wide windows, snapshot order on narrow
// ones) and restoring a note to the board. The lists are rebuilt when the
// page is shown and the notes changed, not on every read.
class ArchiveController : public varn::PageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the workspace.")
    Q_PROPERTY(QString searchText READ searchText NOTIFY queryChanged)
    Q_PROPERTY(bool newestFirst READ newestFirst NOTIFY queryChanged)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY queryChanged)
    Q_PROPERTY(varn::ArchiveListModel* rows READ rows CONSTANT)
    Q_PROPERTY(varn::ArchiveListModel* mobileRows READ mobileRows CONSTANT)
    // The wide list's count, as its badge shows it.
    Q_PROPERTY(int count READ count NOTIFY listsChanged)
    // Every archived note, as the narrow badge shows it.
    Q_PROPERTY(int archivedCount READ archivedCount NOTIFY listsChanged)
    // "" while the wide list has rows.
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY listsChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY listsChanged)
    Q_PROPERTY(QString mobileEmptyTitle READ mobileEmptyTitle CONSTANT)
    Q_PROPERTY(QString mobileEmptyMessage READ mobileEmptyMessage CONSTANT)

public:
    static constexpr auto restoredMessage = "Restored to To do.";
    static constexpr auto goneMessage = "This note is no longer in the notebook.";
    static constexpr auto notArchivedMessage = "This note is already back on the board.";

    explicit ArchiveController(PageHost& host, QObject* parent = nullptr);

    Q_INVOKABLE void setSearchText(const QString& text);
    Q_INVOKABLE void toggleOrder();
    // Brings the note of `id` back to To do, as the snapshot holds it now.
    Q_INVOKABLE void restore(const QString& id);

    QString searchText() const { return searchText_; }
    bool newestFirst() const { return newestFirst_; }
    QString sortLabel() const;
    ArchiveListModel* rows() const { return rows_; }
    ArchiveListModel* mobileRows() const { return mobileRows_; }
    int count() const { return rows_->count(); }
    int archivedCount() const { return static_cast<int>(index_.notes().size()); }
    QString emptyTitle() const;
    QString emptyMessage() const;
    static QString mobileEmptyTitle() { return QStringLiteral("Your basket is empty."); }
    static QString mobileEmptyMessage() { return QStringLiteral("Completed notes will rest here."); }

signals:
    void queryChanged();
    void listsChanged();

private:
    // The lists follow the snapshot only while the page is shown.
    void followSnapshot() override;
    void followShown() override { followSnapshot(); }
    // Re-reads the archived notes when the snapshot's notes are new.
    void refreshIndex();
    void refreshRows();

    QString searchText_;
    bool newestFirst_ = true;
    SeenLists<QList<StickyNote>> seenNotes_;
    bool indexed_ = false;
    ArchiveIndex index_;
    ArchiveListModel* rows_ = nullptr;
    ArchiveListModel* mobileRows_ = nullptr;
};

} // namespace varn
