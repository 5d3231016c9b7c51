#pragma once

#include "model/app_models.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace varn {

// The records a collection can link to, found by their key in constant time:
// sticky notes (archived ones too) and brain nodes by id, journal entries by
// calendar day. The first record of a key is the one shown. Built once per
// snapshot.
class CollectionTargets {
public:
    explicit CollectionTargets(const AppData& data);

    // The target's text; none when it no longer exists.
    std::optional<QString> textOf(const CollectionReference& reference) const;
    // The target's text, or the missing text of its source.
    QString displayText(const CollectionReference& reference) const;

private:
    QHash<QString, QString> notes_;
    QHash<QString, QString> ideas_;
    QHash<QDate, QString> days_;
};

// One item the link dialog offers.
struct CollectionCandidate {
    CollectionReference reference;
    QString text;
};
// Every sticky note in order (archived ones included), then every brain node,
// then every journal entry.
QList<CollectionCandidate> collectionCandidates(const AppData& data);

} // namespace varn
