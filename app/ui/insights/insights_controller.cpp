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
