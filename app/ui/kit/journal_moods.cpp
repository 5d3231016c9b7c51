/*
 * Keeps the mood picker's emoji in one fixed list and maps an emoji back to a mood by its position
 * in that list. The picker order and the index ranges in moodForEmoji depend on each other.
 */
#include "ui/kit/journal_moods.h"

namespace varn {

const QString& JournalMoods::defaultEmoji()
{
    // A function-local static is built once, on the first call, and every caller gets a reference
    // to that same string.
    static const QString emoji = QStringLiteral("😊");
    return emoji;
}

const QStringList& JournalMoods::pickerEmoji()
{
    // The group sizes are 8, 8, 8 and 6, with the rest after that. moodForEmoji cuts ranges at 7,
    // 15, 23 and 29, so inserting or removing an entry shifts the moods of every later entry.
    static const QStringList emoji = {
        // joyful
        QStringLiteral("😀"), QStringLiteral("😃"), QStringLiteral("😄"), QStringLiteral("😁"), QStringLiteral("😆"),
        QStringLiteral("😅"), QStringLiteral("🤣"), QStringLiteral("😂"),
        // bright
        QStringLiteral("🙂"), QStringLiteral("🙃"), QStringLiteral("😉"), QStringLiteral("😊"), QStringLiteral("😇"),
        QStringLiteral("🥰"), QStringLiteral("😍"), QStringLiteral("🤩"),
        // calm
        QStringLiteral("😘"), QStringLiteral("😋"), QStringLiteral("😎"), QStringLiteral("🤗"), QStringLiteral("🤔"),
        QStringLiteral("🫡"), QStringLiteral("🤭"), QStringLiteral("😌"),
        // low
        QStringLiteral("😴"), QStringLiteral("🥳"), QStringLiteral("😤"), QStringLiteral("😢"), QStringLiteral("😭"),
        QStringLiteral("😡"),
        // okay; the sun behind a cloud carries the emoji variation selector
        QStringLiteral("🤯"), QStringLiteral("😱"), QStringLiteral("😶"), QStringLiteral("🙄"), QStringLiteral("😬"),
        QStringLiteral("🤒"), QStringLiteral("🤕"), QStringLiteral("🫠"), QStringLiteral("\U0001F324\uFE0F"),
        QStringLiteral("🌈"), QStringLiteral("✨")};
    return emoji;
}

Mood JournalMoods::moodForEmoji(const QString& emoji)
{
    // indexOf only matches whole entries. For example, the bright group's fourth emoji is at index
    // 11, so it gives bright. An empty string or a longer text gives -1.
    const qsizetype position = pickerEmoji().indexOf(emoji);
    if (position < 0)
        return defaultMood;
    if (position <= 7)
        return Mood::joyful;
    if (position <= 15)
        return Mood::bright;
    if (position <= 23)
        return Mood::calm;
    if (position <= 29)
        return Mood::low;
    return Mood::okay;
}

} // namespace varn
