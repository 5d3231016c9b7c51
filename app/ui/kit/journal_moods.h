#pragma once

#include "model/enums.h"

#include <QString>
#include <QStringList>

namespace varn {

// The emoji of the journal's mood picker, in picker order, and the mood each
// one sets.
struct JournalMoods {
    static constexpr Mood defaultMood = Mood::calm;
    static const QString& defaultEmoji();
    static const QStringList& pickerEmoji();
    // The mood an emoji of the picker sets; an emoji that is not the whole of
    // one picker entry keeps the default mood.
    static Mood moodForEmoji(const QString& emoji);
};

} // namespace varn
