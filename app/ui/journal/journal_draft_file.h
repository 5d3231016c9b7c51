#pragma once

#include "model/enums.h"

#include <QHash>
#include <QString>

namespace varn {

// The unsaved state of one day's editor: the text as typed, the mood and the emoji.
struct JournalDraft {
    QString text;
    Mood mood = Mood::calm;
    QString moodEmoji;

    friend bool operator==(const JournalDraft&, const JournalDraft&) = default;
};

// The journal's unsaved days, kept beside the notebook so that a draft
// survives quitting: one JSON object in `journal-drafts.json`, each day key
// (YYYY-MM-DD) holding "text", "mood" and "moodEmoji". The file is not part of
// the notebook, so sync never sends it; it goes when no draft is left.
//
// It holds a handful of days and is written a moment after typing stops, so
// its I/O runs synchronously on the calling thread.
class JournalDraftFile {
public:
    static constexpr const char* fileName = "journal-drafts.json";

    explicit JournalDraftFile(QString directory);

    QString filePath() const;
    // The drafts kept there; a missing or unreadable file holds none, and an
    // entry that is not a day's draft is passed over.
    QHash<QString, JournalDraft> read() const;
    // Replaces the file atomically with `drafts`, or removes it when there are
    // none; false when that could not be done (the old file is then unchanged).
    bool write(const QHash<QString, JournalDraft>& drafts) const;

private:
    QString directory_;
};

} // namespace varn
