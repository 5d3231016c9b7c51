/*
 * Maps mood, task category, paper tone and note status values to the text shown to users, plus one
 * emoji per mood. These strings are separate from the stored names in EnumNames, so editing a
 * label leaves saved data readable.
 */
#include "model/enums.h"

namespace varn {

QString MoodLabel::label(Mood mood)
{
    // Each switch lists every enumerator without a default, and the return after it gives an empty
    // string only for a value that matches no case.
    switch (mood) {
    case Mood::low:
        return QStringLiteral("Low");
    case Mood::okay:
        return QStringLiteral("Okay");
    case Mood::calm:
        return QStringLiteral("Calm");
    case Mood::bright:
        return QStringLiteral("Bright");
    case Mood::joyful:
        return QStringLiteral("Joyful");
    }
    return {};
}

QString MoodLabel::emoji(Mood mood)
{
    switch (mood) {
    case Mood::low:
        return QStringLiteral("😢");
    case Mood::okay:
        return QStringLiteral("🙂");
    case Mood::calm:
        return QStringLiteral("😌");
    case Mood::bright:
        return QStringLiteral("😊");
    case Mood::joyful:
        return QStringLiteral("🤩");
    }
    return {};
}

// There are six categories here, matching the six names in EnumNames<TaskCategory>; a new category
// needs a case in both places.
QString TaskCategoryLabel::label(TaskCategory category)
{
    switch (category) {
    case TaskCategory::work:
        return QStringLiteral("Work");
    case TaskCategory::dailyChores:
        return QStringLiteral("Daily chores");
    case TaskCategory::lifestyle:
        return QStringLiteral("Lifestyle");
    case TaskCategory::personal:
        return QStringLiteral("Personal");
    case TaskCategory::errands:
        return QStringLiteral("Errands");
    case TaskCategory::creative:
        return QStringLiteral("Creative");
    }
    return {};
}

QString paperToneLabel(PaperTone tone)
{
    switch (tone) {
    case PaperTone::cream:
        return QStringLiteral("Cream");
    case PaperTone::peach:
        return QStringLiteral("Peach");
    case PaperTone::sage:
        return QStringLiteral("Sage");
    // The display text has a space and a capital N where the stored name is paperNocturne.
    case PaperTone::paperNocturne:
        return QStringLiteral("Paper Nocturne");
    case PaperTone::berryTea:
        return QStringLiteral("Berry Tea");
    }
    return {};
}

QString noteStatusLabel(NoteStatus status)
{
    switch (status) {
    case NoteStatus::todo:
        return QStringLiteral("To do");
    case NoteStatus::doing:
        return QStringLiteral("Doing");
    case NoteStatus::done:
        return QStringLiteral("Done");
    }
    return {};
}

} // namespace varn
