#include "insights_controller.h"

#include "enums.h"

namespace varn {

namespace {

QVariantList metricsForQml(const QList<InsightMetric>& metrics)
{
    QVariantList list;
    for (const InsightMetric& metric : metrics) {
        list.append(QVariantMap{{QStringLiteral("value"), metric.value},
                                {QStringLiteral("label"), metric.label},
                                {QStringLiteral("colorName"), metric.colorName},
                                {QStringLiteral("color"), metric.color}});
    }
    return list;
}

} // namespace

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
    moodBars_.clear();
    for (const InsightMoodBar& bar : view_.moodBars) {
        moodBars_.append(QVariantMap{{QStringLiteral("mood"), enumNameText(bar.mood)},
                                     {QStringLiteral("label"), bar.label},
                                     {QStringLiteral("emoji"), bar.emoji},
                                     {QStringLiteral("count"), bar.count},
                                     {QStringLiteral("maximum"), bar.maximum},
                                     {QStringLiteral("fill"), bar.fill},
                                     {QStringLiteral("colorName"), bar.colorName},
                                     {QStringLiteral("color"), bar.color}});
    }
    metrics_ = metricsForQml(view_.metrics);
    mobileTiles_ = metricsForQml(view_.mobileTiles);
    emit changed();
}

QVariantMap InsightsController::arrangement(double contentWidth)
{
    const InsightsArrangement a = insightsArrangement(contentWidth);
    return {{QStringLiteral("twoColumns"), a.twoColumns},
            {QStringLiteral("gap"), a.gap},
            {QStringLiteral("summaryHeight"), a.summaryHeight},
            {QStringLiteral("moodSummaryHeight"), a.moodSummaryHeight},
            {QStringLiteral("workspaceHeight"), a.workspaceHeight},
            {QStringLiteral("commonMoodHeight"), a.commonMoodHeight},
            {QStringLiteral("notesCollectedHeight"), a.notesCollectedHeight},
            {QStringLiteral("summaryFlex"), a.summaryFlex},
            {QStringLiteral("moodSummaryFlex"), a.moodSummaryFlex}};
}

} // namespace varn
