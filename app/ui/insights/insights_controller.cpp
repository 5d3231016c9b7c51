/*
 * Rebuilds the Insights view only while the page is shown, and only when the journal, notes or
 * idea lists differ from the ones last condensed. Each rebuild is counted.
 */
#include "ui/insights/insights_controller.h"

namespace varn {

InsightsController::InsightsController(PageHost& host, QObject* parent)
    : PageController(host, parent), view_(insightsView({}))
{
}

void InsightsController::followSnapshot()
{
    if (shown())
        refresh();
}

void InsightsController::refresh()
{
    const AppData& data = snapshot();
    if (!seen_.changed(data.entries, data.notes, data.brainNodes))
        return;
    ++builds_;
    view_ = insightsView(derivedInsights(data.entries, data.notes, data.brainNodes));
    emit changed();
}

} // namespace varn
