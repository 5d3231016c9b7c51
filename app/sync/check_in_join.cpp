/*
 * Merges two journal entries of the same day. The text comes from joinedText, the mood from own,
 * and the photos are the union of both by id, with other's first.
 */
#include "sync/check_in_join.h"

#include <QSet>

namespace varn::checkins {
namespace {

// Example: "Rain" and "Rain, then sun" give "Rain, then sun"; "Rain" and "Sun" give "Rain", the
// separator, then "Sun".
QString joinedText(const QString& other, const QString& own)
{
    if (own.trimmed().isEmpty() || other.contains(own))
        return other;
    if (other.trimmed().isEmpty() || own.contains(other))
        return own;
    return other + QLatin1String(separator) + own;
}

} // namespace

JournalEntry join(const JournalEntry& other, const JournalEntry& own)
{
    JournalEntry joined = other;
    joined.text = joinedText(other.text, own.text);
    joined.mood = own.mood;
    joined.moodEmoji = own.moodEmoji;
    QSet<QString> ids;
    for (const JournalAttachment& photo : other.attachments)
        ids.insert(photo.id);
    // An own photo whose id was already seen is skipped, and this also covers duplicates within
    // own.
    for (const JournalAttachment& photo : own.attachments)
        if (!ids.contains(photo.id)) {
            ids.insert(photo.id);
            joined.attachments.append(photo);
        }
    return joined;
}

} // namespace varn::checkins
