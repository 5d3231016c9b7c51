#pragma once

#include "model/app_models.h"
#include "ui/insights/insights_view.h"
#include "ui/kit/page_controller.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace varn {

// The Insights page's values, condensed from the snapshot once each time its
// journal, notes or ideas change while the page is shown — not on every
// binding that reads them.
class InsightsController : public varn::PageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the workspace.")
    Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString moodTip READ moodTip NOTIFY changed)
    Q_PROPERTY(QString entriesLine READ entriesLine NOTIFY changed)
    Q_PROPERTY(QString tasksStepsLine READ tasksStepsLine NOTIFY changed)
    Q_PROPERTY(QStringList categoryLabels READ categoryLabels NOTIFY changed)
    Q_PROPERTY(QList<varn::InsightMoodBar> moodBars READ moodBars NOTIFY changed)
    // "Primary" comes without a colour.
    Q_PROPERTY(QList<varn::InsightMetric> metrics READ metrics NOTIFY changed)
    // Values and labels only.
    Q_PROPERTY(QList<varn::InsightMetric> mobileTiles READ mobileTiles NOTIFY changed)
    Q_PROPERTY(QString commonMoodEmoji READ commonMoodEmoji NOTIFY changed)
    Q_PROPERTY(QString commonMoodLabel READ commonMoodLabel NOTIFY changed)
    Q_PROPERTY(QString mobileCommonMoodText READ mobileCommonMoodText NOTIFY changed)
    Q_PROPERTY(int notesCollected READ notesCollected NOTIFY changed)
    // The light papers of three cards.
    Q_PROPERTY(QColor moodSummaryFill READ moodSummaryFill CONSTANT)
    Q_PROPERTY(QColor commonMoodFill READ commonMoodFill CONSTANT)
    Q_PROPERTY(QColor notesCollectedFill READ notesCollectedFill CONSTANT)

public:
    explicit InsightsController(PageHost& host, QObject* parent = nullptr);

    const InsightsView& view() const { return view_; }
    // How many times the values were condensed (each snapshot at most once).
    int builds() const { return builds_; }

    Q_INVOKABLE static varn::InsightsArrangement arrangement(double contentWidth)
    {
        return insightsArrangement(contentWidth);
    }

    QString summaryLine() const { return view_.summaryLine; }
    QString headline() const { return view_.headline; }
    QString moodTip() const { return view_.moodTip; }
    QString entriesLine() const { return view_.entriesLine; }
    QString tasksStepsLine() const { return view_.tasksStepsLine; }
    QStringList categoryLabels() const { return view_.categoryLabels; }
    QList<InsightMoodBar> moodBars() const { return view_.moodBars; }
    QList<InsightMetric> metrics() const { return view_.metrics; }
    QList<InsightMetric> mobileTiles() const { return view_.mobileTiles; }
    QString commonMoodEmoji() const { return view_.commonMoodEmoji; }
    QString commonMoodLabel() const { return view_.commonMoodLabel; }
    QString mobileCommonMoodText() const { return view_.mobileCommonMoodText; }
    int notesCollected() const { return view_.notesCollected; }
    static QColor moodSummaryFill() { return QColor::fromRgba(0xFFFFFBF7); }
    static QColor commonMoodFill() { return QColor::fromRgba(0xFFFFE5D8); }
    static QColor notesCollectedFill() { return QColor::fromRgba(0xFFFFEDBE); }

signals:
    void changed();

private:
    // The values follow the snapshot only while the page is shown.
    void followSnapshot() override;
    void followShown() override { followSnapshot(); }
    void refresh();

    // The lists the values were condensed from.
    SeenLists<QList<JournalEntry>, QList<StickyNote>, QList<BrainNode>> seen_;
    int builds_ = 0;
    InsightsView view_;
};

} // namespace varn
