#pragma once

#include "model/enums.h"
#include "model/insights.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace varn {

// One mood bar: its count against the largest count, drawn with a sliver
// when the count is 0.
struct InsightMoodBar {
    Q_GADGET
    QML_VALUE_TYPE(insightMoodBar)
    // The mood's name ("calm").
    Q_PROPERTY(QString mood READ moodName)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(int maximum MEMBER maximum)
    Q_PROPERTY(double fill MEMBER fill)
    Q_PROPERTY(QString colorName MEMBER colorName)
    Q_PROPERTY(QColor color MEMBER color)

public:
    QString moodName() const { return enumNameText(mood); }

    Mood mood = Mood::calm;
    QString label;
    QString emoji;
    int count = 0;
    int maximum = 1;
    double fill = 0;
    // The design token's name ("Sage", "Honey") and its colour.
    QString colorName;
    QColor color;
};

// One metric tile: a count, its label and its colour. The primary colour is
// the theme's, so it comes as the name "Primary" without a colour value.
struct InsightMetric {
    Q_GADGET
    QML_VALUE_TYPE(insightMetric)
    Q_PROPERTY(int value MEMBER value)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString colorName MEMBER colorName)
    Q_PROPERTY(QColor color MEMBER color)

public:
    int value = 0;
    QString label;
    QString colorName;
    QColor color;
};

// Everything the Insights page shows, in the words and numbers it shows them.
struct InsightsView {
    InsightData data;
    // "3 journal entries · 2 active notes · 1 tasks done"
    QString summaryLine;
    // The summary card's sentence about the most common mood.
    QString headline;
    // The mood card's tip.
    QString moodTip;
    // "3 journal entries"
    QString entriesLine;
    // "1 tasks done • 2/5 steps complete", or "" when there are no tasks done and no steps.
    QString tasksStepsLine;
    // "Work 2", in the order the categories are first met.
    QStringList categoryLabels;
    QList<InsightMoodBar> moodBars;
    QList<InsightMetric> metrics;
    // The narrow layout's tiles (no colours).
    QList<InsightMetric> mobileTiles;
    QString commonMoodEmoji;
    QString commonMoodLabel;
    // "Most common mood: Calm", or the invitation without a top mood.
    QString mobileCommonMoodText;
    int notesCollected = 0;
};

InsightsView insightsView(const InsightData& data);

// Where the wide page puts its cards for a content width: two columns from
// 1100, else one column.
struct InsightsArrangement {
    Q_GADGET
    QML_VALUE_TYPE(insightsArrangement)
    Q_PROPERTY(bool twoColumns MEMBER twoColumns)
    Q_PROPERTY(double gap MEMBER gap)
    Q_PROPERTY(double summaryHeight MEMBER summaryHeight)
    Q_PROPERTY(double moodSummaryHeight MEMBER moodSummaryHeight)
    Q_PROPERTY(double workspaceHeight MEMBER workspaceHeight)
    Q_PROPERTY(double commonMoodHeight MEMBER commonMoodHeight)
    Q_PROPERTY(double notesCollectedHeight MEMBER notesCollectedHeight)
    Q_PROPERTY(double summaryFlex MEMBER summaryFlex)
    Q_PROPERTY(double moodSummaryFlex MEMBER moodSummaryFlex)

public:
    bool twoColumns = false;
    double gap = 16;
    double summaryHeight = 270;
    double moodSummaryHeight = 310;
    double workspaceHeight = 294;
    double commonMoodHeight = 224;
    double notesCollectedHeight = 224;
    // The first row's shares of the width (two columns only).
    double summaryFlex = 0;
    double moodSummaryFlex = 0;
};

InsightsArrangement insightsArrangement(double contentWidth);

} // namespace varn
