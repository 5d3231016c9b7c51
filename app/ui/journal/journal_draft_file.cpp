/*
 * Keeps unsaved journal drafts in one JSON object keyed by day key. read parses the whole file and
 * keeps an entry only when its key is a real day key and its value gives a string text, a mood and
 * a string emoji. A file that is missing, cannot be opened or does not parse gives an empty map.
 * write does the reverse: an empty map deletes the file, otherwise the days are sorted and the
 * object goes through QSaveFile, which replaces the file only on commit.
 */
#include "ui/journal/journal_draft_file.h"

#include "model/json_form.h"
#include "ui/journal/journal_days.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace varn {

namespace {

std::optional<QString> textAt(const Json& object, const char* key)
{
    const auto found = object.find(key);
    // A missing key and a value that is not a string both give nullopt, so a number stored under
    // "text" drops that whole day.
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get_ref<const std::string&>());
}

} // namespace

JournalDraftFile::JournalDraftFile(QString directory) : directory_(std::move(directory)) {}

QString JournalDraftFile::filePath() const { return QDir(directory_).filePath(QString::fromLatin1(fileName)); }

QHash<QString, JournalDraft> JournalDraftFile::read() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    Json values;
    try {
        // parseJson signals malformed text by throwing; the catch turns that into no drafts, the
        // same result as a missing file.
        values = parseJson(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const std::exception&) {
        return {};
    }
    QHash<QString, JournalDraft> drafts;
    // Valid JSON that is not an object, such as an array, counts as no drafts.
    if (!values.is_object())
        return drafts;
    for (const auto& [key, value] : values.items()) {
        const QString day = QString::fromStdString(key);
        // Keys that are not day keys, like "2024-02-30" or "notes", are skipped instead of
        // becoming drafts.
        if (!value.is_object() || !dateFromDayKey(day))
            continue;
        const std::optional<QString> text = textAt(value, "text");
        const std::optional<QString> moodName = textAt(value, "mood");
        const std::optional<Mood> mood = moodName ? enumNamed<Mood>(*moodName) : std::nullopt;
        const std::optional<QString> emoji = textAt(value, "moodEmoji");
        // A day is kept only when all three fields resolve; one missing field drops it rather than
        // being filled with a default.
        if (text && mood && emoji)
            drafts.insert(day, JournalDraft{.text = *text, .mood = *mood, .moodEmoji = *emoji});
    }
    return drafts;
}

bool JournalDraftFile::write(const QHash<QString, JournalDraft>& drafts) const
{
    if (drafts.isEmpty())
        return !QFile::exists(filePath()) || QFile::remove(filePath());
    // mkpath creates every missing parent directory and also reports success when the directory
    // already exists.
    if (!QDir().mkpath(directory_))
        return false;
    // In day order, so the same drafts always make the same file.
    QStringList days = drafts.keys();
    std::sort(days.begin(), days.end());
    Json values = Json::object();
    for (const QString& day : days) {
        const JournalDraft& draft = drafts.value(day);
        // The mood is stored by its enumName, the text that read turns back into a Mood.
        values[day.toStdString()] = Json{{"text", draft.text.toStdString()},
                                         {"mood", std::string(enumName(draft.mood))},
                                         {"moodEmoji", draft.moodEmoji.toStdString()}};
    }
    const std::string text = encodeJsonIndented(values) + "\n";
    QSaveFile file(filePath());
    // A short write counts as failure. Commit is reached only after a full write, and QSaveFile
    // replaces the target only on commit, so any failure leaves the old file as it was.
    return file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) == qint64(text.size())
           && file.commit();
}

} // namespace varn
