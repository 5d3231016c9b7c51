#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace varn {

// Values in declaration order: the order is used where values are listed or
// chosen by index.
enum class NoteStatus { todo, doing, done };
enum class Mood { low, okay, calm, bright, joyful };
enum class TaskCategory { work, dailyChores, lifestyle, personal, errands, creative };
enum class CollectionSource { stickyNote, journalEntry, brainNode };
enum class PaperTone { cream, peach, sage, paperNocturne, berryTea };
enum class WritingStyle { clean, handwritten };
enum class MotionStyle { kelp, reduced };
enum class SidebarStyle { normal, compact };
// Where a day lies relative to today; never stored.
enum class JournalDateBucket { past, today, future };

// The stored name of every value, in declaration order.
template <typename E> struct EnumNames;

#define VARN_ENUM_NAMES(Enum, ...)                                                                                     \
    template <> struct EnumNames<Enum> {                                                                               \
        static constexpr std::array names{__VA_ARGS__};                                                                \
    }

using namespace std::string_view_literals;
VARN_ENUM_NAMES(NoteStatus, "todo"sv, "doing"sv, "done"sv);
VARN_ENUM_NAMES(Mood, "low"sv, "okay"sv, "calm"sv, "bright"sv, "joyful"sv);
VARN_ENUM_NAMES(TaskCategory, "work"sv, "dailyChores"sv, "lifestyle"sv, "personal"sv, "errands"sv, "creative"sv);
VARN_ENUM_NAMES(CollectionSource, "stickyNote"sv, "journalEntry"sv, "brainNode"sv);
VARN_ENUM_NAMES(PaperTone, "cream"sv, "peach"sv, "sage"sv, "paperNocturne"sv, "berryTea"sv);
VARN_ENUM_NAMES(WritingStyle, "clean"sv, "handwritten"sv);
VARN_ENUM_NAMES(MotionStyle, "kelp"sv, "reduced"sv);
VARN_ENUM_NAMES(SidebarStyle, "normal"sv, "compact"sv);
VARN_ENUM_NAMES(JournalDateBucket, "past"sv, "today"sv, "future"sv);
#undef VARN_ENUM_NAMES

template <typename E> constexpr std::size_t enumCount() { return EnumNames<E>::names.size(); }

template <typename E> constexpr std::string_view enumName(E value)
{
    return EnumNames<E>::names[static_cast<std::size_t>(value)];
}

// Every value of the enumeration, in declaration order.
template <typename E> constexpr std::array<E, enumCount<E>()> enumValues()
{
    std::array<E, enumCount<E>()> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<E>(i);
    return values;
}

// The stored name as text, and the value of a stored name (none when unknown).
template <typename E> QString enumNameText(E value)
{
    const std::string_view name = enumName(value);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

template <typename E> std::optional<E> enumNamed(const QString& name)
{
    for (const E value : enumValues<E>()) {
        if (enumNameText(value) == name)
            return value;
    }
    return std::nullopt;
}

// Display texts of the enumerations.
struct MoodLabel {
    static QString label(Mood mood);
    static QString emoji(Mood mood);
};

struct TaskCategoryLabel {
    static QString label(TaskCategory category);
};

QString paperToneLabel(PaperTone tone);
QString noteStatusLabel(NoteStatus status);

} // namespace varn
