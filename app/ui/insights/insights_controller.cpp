#include "insights_controller.h"

namespace varn {

InsightsController::InsightsController(DataSource data, QObject* parent)
    : QObject(parent), data_(std::move(data)), view_(insightsView({}))
{
}

void InsightsController::setShown(bool shown)
{
    shown_ = shown;
    if (shown_)
        refresh();
}

void InsightsController::snapshotChanged()
{
    if (shown_)
        refresh();
}

void InsightsController::refresh()
{
    const AppData& data = data_();
    if (built_ && data.entries.constData() == lastEntries_.constData()
        && data.notes.constData() == lastNotes_.constData() && data.brainNodes.constData() == lastNodes_.constData())
        return;
    built_ = true;
    lastEntries_ = data.entries;
    lastNotes_ = data.notes;
    lastNodes_ = data.brainNodes;
    ++builds_;
    view_ = insightsView(derivedInsights(data.entries, data.notes, data.brainNodes));
    emit changed();
}

} // namespace varn
