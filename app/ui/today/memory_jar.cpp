/*
 * Builds memory-jar entries and keeps the dialog's state. The dialog holds the typed text and a
 * mood choice index, and keep turns them into an entry stamped with the given instant.
 * appendMemory and removeMemory take the jar list by value and return a changed copy. Choice 0
 * means no mood and choice n means the Mood of value n-1, an offset that moodChoices, choiceOf and
 * mood all share.
 */
#include "ui/today/memory_jar.h"

#include "model/enums.h"

#include <algorithm>

namespace varn {

namespace {

// The mood choice the dialog opens on.
constexpr Mood startingMood = Mood::calm;

// Choice indices are the mood's value plus one because index 0 is "No mood", so a Mood of value 2
// is choice 3.
int choiceOf(Mood mood) { return 1 + static_cast<int>(mood); }

bool holdsId(const QList<MemoryJarEntry>& memories, const QString& id)
{
    return std::any_of(memories.begin(), memories.end(), [&](const MemoryJarEntry& m) { return m.id == id; });
}

} // namespace

QList<MemoryJarEntry> appendMemory(QList<MemoryJarEntry> memories, MemoryJarEntry memory)
{
    // Two memories of one microsecond (a restored backup, another device)
    // would otherwise be deleted together.
    bool ok = false;
    // A numeric id counts up one microsecond at a time until it is free: with "100" and "101"
    // taken, "100" becomes "102". A non-numeric id gains "-1" per clash, so "a" becomes "a-1",
    // then "a-1-1".
    qint64 micros = memory.id.toLongLong(&ok);
    while (holdsId(memories, memory.id))
        memory.id = ok ? QString::number(++micros) : memory.id + QStringLiteral("-1");
    memories.append(std::move(memory));
    return memories;
}

QList<MemoryJarEntry> removeMemory(QList<MemoryJarEntry> memories, const QString& id)
{
    memories.removeIf([&](const MemoryJarEntry& memory) { return memory.id == id; });
    return memories;
}

void MemoryJarDialog::open()
{
    setText({});
    setMoodIndex(choiceOf(startingMood));
    emit opened();
}

void MemoryJarDialog::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
}

void MemoryJarDialog::setMoodIndex(int index)
{
    // An index outside 0 to one past the last mood is ignored, and the previous choice stays.
    if (index == moodIndex_ || index < 0 || index >= moodChoices().size())
        return;
    moodIndex_ = index;
    emit moodIndexChanged();
}

QStringList MemoryJarDialog::moodChoices()
{
    QStringList choices{QStringLiteral("No mood")};
    for (const Mood mood : enumValues<Mood>())
        choices.append(MoodLabel::emoji(mood) + QLatin1Char(' ') + MoodLabel::label(mood));
    return choices;
}

std::optional<Mood> MemoryJarDialog::mood() const
{
    if (moodIndex_ <= 0)
        return std::nullopt;
    return static_cast<Mood>(moodIndex_ - 1);
}

std::optional<MemoryJarEntry> MemoryJarDialog::keep(const Instant& now) const
{
    // Only the trimmed text is stored, and whitespace-only text yields no entry. The id is the
    // instant in microseconds, which appendMemory may still raise.
    const QString trimmed = text_.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return MemoryJarEntry{.id = QString::number(now.microsSinceEpoch()),
                          .text = trimmed,
                          .createdAt = now.toLocal(),
                          .mood = mood(),
                          .photo = std::nullopt};
}

} // namespace varn
