/*
 * Loads journal QML components (the calendar, the history pane, the mobile history section and the
 * reading dialog) into a host window and checks what they draw, which signals they emit and where
 * rows are placed. JournalSceneTest loads either a component from the resource path or a scene
 * written to a temporary file, and gives helpers that look items up by objectName, wait for
 * layout, click and let frames settle. Each fixture fills its model in SetUp, before anything is
 * shown. The model is handed over as an initial property, and the test then spies on the root's
 * signals and reads items back.
 */
#include "host_window.h"
#include "scene_driver.h"
#include "test_printers.h"
#include "ui/journal/journal_calendar_model.h"
#include "ui/journal/journal_days.h"
#include "ui/journal/journal_history_model.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace varn;
namespace scene = varn::test::scene;

namespace {

// Shared limit in milliseconds for layout waits, clicks and qWaitFor polls in this file.
constexpr int timeoutMs = 10000;

Instant day(int year, int month, int dayOfMonth) { return Instant::localDay(QDate(year, month, dayOfMonth)); }

// Mood defaults to calm and the emoji to empty, so most entries only need a date and text.
JournalEntry entry(const Instant& date, const QString& text, Mood mood = Mood::calm, const QString& emoji = {})
{
    JournalEntry made;
    made.date = date;
    made.text = text;
    made.mood = mood;
    made.moodEmoji = emoji;
    return made;
}

// One entry a day, newest on `last`.
QList<JournalEntry> dailyEntries(int count, QDate last)
{
    QList<JournalEntry> entries;
    // Counting i down from count - 1 appends the oldest day first, so the list ascends and ends on
    // `last`. When i % 3 == 0 (last itself, then every third day back) the text starts "Tea at
    // dawn ", otherwise "A walk ". The dayKey suffix makes each text unique. For count 400, the
    // first entry is 399 days before last and gets "Tea at dawn ".
    for (int i = count - 1; i >= 0; --i) {
        const QDate date = last.addDays(-i);
        entries.append(entry(Instant::localDay(date), (i % 3 == 0 ? "Tea at dawn " : "A walk ") + dayKey(date)));
    }
    return entries;
}

int countNamed(const QQuickItem* from, const QString& prefix)
{
    // Only visible items count, so delegates a view keeps hidden are not counted as rows. The
    // whole subtree is walked, not just direct children.
    int count = from->objectName().startsWith(prefix) && from->isVisible() ? 1 : 0;
    for (const QQuickItem* child : from->childItems())
        count += countNamed(child, prefix);
    return count;
}

// A component of the journal on its own in a window, as the page would hold it.
class JournalSceneTest : public ::testing::Test {
protected:
    host::HostWindow window;
    QTemporaryDir temporary;

    void show(const QUrl& url, const QVariantMap& properties, QSize size)
    {
        // Initial properties are set before load, so the component already has its model when it
        // is created. A failed ASSERT inside this helper returns from the helper only, not from
        // the calling test.
        window.setInitialProperties(properties);
        window.resize(size);
        ASSERT_TRUE(window.load(url)) << window.errors().value(0).toString().toStdString();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void showComponent(const char* file, const QVariantMap& properties, QSize size)
    {
        show(QUrl(QStringLiteral("qrc:/qt/qml/Varn/Ui/qml/journal/%1").arg(QLatin1String(file))), properties, size);
    }
    // A scene written for the test, for a component that lives inside another.
    void showScene(const QByteArray& qml, const QVariantMap& properties, QSize size)
    {
        // Each call overwrites the same Scene.qml in the fixture's temporary directory.
        QFile file(temporary.filePath("Scene.qml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(qml);
        file.close();
        show(QUrl::fromLocalFile(file.fileName()), properties, size);
    }

    QQuickItem* item(const QString& name) const { return scene::find(window.contentItem(), name); }
    QQuickItem* laidOut(const QString& name) { return scene::laidOut(window, name, timeoutMs); }
    void click(const QString& name) { scene::click(window, name, timeoutMs); }
    // Lets what the scene left for the next turn of the event loop run, and draws a frame.
    // Rows the views make asynchronously are placed a frame after they
    // appear: frames are drawn until no new item turns up.
    void settle()
    {
        // Starting at -1 means the first frame can never match. The cap of 10 frames stops a scene
        // that keeps adding items from hanging the test, and the helper then returns without
        // failing.
        int before = -1;
        for (int frame = 0; frame < 10; ++frame) {
            QCoreApplication::processEvents();
            // Grabbing the window makes the scene render a frame, so items are placed before they
            // are counted.
            window.grabWindow();
            const int now = countItems(window.contentItem());
            if (now == before)
                return;
            before = now;
        }
    }
    static int countItems(const QQuickItem* from)
    {
        // The item itself counts as 1, so a leaf gives 1 and the total covers the whole tree.
        int count = 1;
        for (const QQuickItem* child : from->childItems())
            count += countItems(child);
        return count;
    }
    // Maps the item's own rectangle into scene coordinates so positions of unrelated items can be
    // compared.
    QRectF sceneRect(QQuickItem* of) const { return of->mapRectToScene(QRectF(0, 0, of->width(), of->height())); }
};

// --- The calendar -----------------------------------------------------------------------------

class JournalCalendarScene : public JournalSceneTest {
protected:
    // August 2026 starts on a Saturday: the grid opens with six days of July.
    JournalCalendarModel model{RuntimeDateProvider([] { return Instant::local(2026, 8, 12, 9); })};

    void SetUp() override
    {
        // The month opens on its first day. One entry lies in August and one on 27 July, a day the
        // grid shows before August begins.
        model.setMonth(day(2026, 8, 1));
        model.setIndex(std::make_shared<const JournalIndex>(QList<JournalEntry>{
            entry(day(2026, 8, 5), "A day with an entry", Mood::low, "🌈"),
            entry(day(2026, 7, 27), "Shown in the grid, not in the month", Mood::low, "✨"),
        }));
    }
    void showCalendar(QSize size, bool desktop = false, bool compact = false)
    {
        // The desktop and compact flags default to false, which is the mobile layout.
        showComponent("JournalCalendar.qml",
                      {{"model", QVariant::fromValue(&model)}, {"desktop", desktop}, {"compact", compact}}, size);
    }
};

TEST_F(JournalCalendarScene, TappingADayOfTheMonthSaysWhichDay)
{
    showCalendar(QSize(322, 320));
    // The spy records the ISO date string the calendar sends with each selection.
    QSignalSpy selected(window.rootObject(), SIGNAL(daySelected(QString)));

    click("journal-day-2026-08-20");
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), "2026-08-20");

    // Days of July and September fill the grid but take no tap.
    click("journal-day-2026-07-26");
    click("journal-day-2026-09-05");
    EXPECT_EQ(selected.count(), 1);

    // The keyboard reaches days of the month only, and Enter or Space picks one.
    QQuickItem* cell = laidOut("journal-day-2026-08-21");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->activeFocusOnTab());
    EXPECT_FALSE(item("journal-day-2026-07-31")->activeFocusOnTab());
    cell->forceActiveFocus(Qt::TabFocusReason);
    // Space and Return each select the focused day once, which brings the total to three with the
    // earlier tap.
    QTest::keyClick(&window, Qt::Key_Space);
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_EQ(selected.count(), 3);
    EXPECT_EQ(selected.at(1).at(0).toString(), "2026-08-21");
    EXPECT_EQ(selected.at(2).at(0).toString(), "2026-08-21");
}

TEST_F(JournalCalendarScene, DrawsNumbersMarksAndNamesOnlyForTheMonth)
{
    showCalendar(QSize(322, 320));
    // Waiting for the cell first means the number and emoji children exist when they are looked
    // up.
    ASSERT_NE(laidOut("journal-day-2026-08-05"), nullptr);

    QQuickItem* number = item("journal-day-number-2026-08-05");
    QQuickItem* emoji = item("journal-day-emoji-2026-08-05");
    ASSERT_TRUE(number && emoji);
    EXPECT_TRUE(emoji->isVisible());
    EXPECT_EQ(emoji->property("text").toString(), "🌈");
    // The emoji's left edge is 18 before the number's.
    EXPECT_DOUBLE_EQ(sceneRect(emoji).left(), sceneRect(number).left() - 18);

    // July's days in the grid show neither number nor mark.
    EXPECT_FALSE(item("journal-day-number-2026-07-27")->isVisible());
    EXPECT_FALSE(item("journal-day-emoji-2026-07-27")->isVisible());

    // 12 August is the provider's today, and it is also reported as the selected day.
    EXPECT_EQ(scene::accessibleName(item("journal-day-2026-08-05")), "5 August 2026, has entry");
    EXPECT_EQ(scene::accessibleName(item("journal-day-2026-08-12")), "12 August 2026, today, selected");
    EXPECT_EQ(scene::unnamedControls(window), QStringList());
    // Only today's cell has the ring.
    int rings = 0;
    // Each model row is one grid cell. A cell's ring loader counts only when it has actually
    // loaded an item.
    for (int row = 0; row < model.rowCount(); ++row) {
        QQuickItem* cell = item("journal-day-" + dayKey(model.dayAt(row)));
        const auto loaders = cell->findChildren<QQuickItem*>("journal-today-ring");
        for (QQuickItem* loader : loaders)
            rings += loader->property("item").value<QObject*>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(rings, 1);
}

TEST_F(JournalCalendarScene, WeekdayLabelsShrinkWhenCompactOrNarrow)
{
    struct Case {
        const char* name;
        int width;
        bool desktop;
        bool compact;
        int labelSize;
    };
    const std::vector<Case> cases = {
        {"desktop, wide", 322, true, false, 12},
        {"desktop, at most 300", 300, true, false, 9},
        {"compact", 400, false, true, 9},
        {"mobile, narrow", 280, false, false, 14},
    };
    // The same window reloads the calendar for each case. The Wednesday label is always a seventh
    // of the width (322 / 7 is about 46), and the grid stays 276 high. Narrowness shrinks the
    // labels on desktop: at width 300 the size is 9, while mobile at 280 keeps 14.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showCalendar(QSize(c.width, 320), c.desktop, c.compact);
        QQuickItem* label = laidOut("journal-weekday-Wed");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->property("font").value<QFont>().pixelSize(), c.labelSize);
        EXPECT_NEAR(label->width(), c.width / 7.0, 1e-9);
        EXPECT_DOUBLE_EQ(laidOut("journal-calendar-grid")->height(), 276);
    }
}

// --- The history ----------------------------------------------------------------------------

class JournalHistoryScene : public JournalSceneTest {
protected:
    JournalHistoryModel model;
    // Four hundred ascending days ending on 20 March 2026, so the history view has far more rows
    // than fit on screen.
    QList<JournalEntry> entries = dailyEntries(400, QDate(2026, 3, 20));

    void SetUp() override { model.setIndex(std::make_shared<const JournalIndex>(entries)); }
};

TEST_F(JournalHistoryScene, ThePaneSaysWhatTheUserDoes)
{
    showComponent("JournalHistoryPane.qml",
                  {{"model", QVariant::fromValue(&model)}, {"filterEmoji", "😌"}, {"filterLabel", "Calm"}},
                  QSize(260, 620));
    QObject* pane = window.rootObject();
    QSignalSpy queries(pane, SIGNAL(queryEdited(QString)));
    QSignalSpy filters(pane, SIGNAL(filterToggled()));
    QSignalSpy opened(pane, SIGNAL(entryOpened(int)));
    QSignalSpy deletions(pane, SIGNAL(deleteRequested(int)));

    // The filter button joins the emoji and the label with one space.
    EXPECT_EQ(laidOut("journal-v3-history-filter")->property("text").toString(), "😌 Calm");
    click("journal-v3-history-filter");
    EXPECT_EQ(filters.count(), 1);

    click("journal-v3-history-search");
    // One queryEdited is sent per key, and the last one carries the whole text so far.
    for (const char c : {'T', 'e', 'a'})
        QTest::keyClick(&window, c);
    ASSERT_EQ(queries.count(), 3);
    EXPECT_EQ(queries.last().at(0).toString(), "Tea");

    // The newest entry is the first row; its delete button is keyed by its date.
    const QString newest = entries.last().date.toIso8601();
    click("delete-journal-" + newest);
    ASSERT_EQ(deletions.count(), 1);
    EXPECT_EQ(deletions.at(0).at(0).toInt(), 0);
    EXPECT_EQ(opened.count(), 0);
    // The second newest entry is row 1, so opening it sends 1.
    click("journal-history-entry-" + dayKey(entries.at(entries.size() - 2).date));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toInt(), 1);

    // Rows are made for what the list shows, not for all 400 entries.
    const int rows = countNamed(window.contentItem(), "journal-history-entry-");
    EXPECT_GT(rows, 3);
    EXPECT_LT(rows, 40);
    EXPECT_FALSE(item("journal-history-empty")->isVisible());

    // The query is set on the model directly. The grab then renders the frame in which the empty
    // message shows and every row is gone.
    model.setQuery("nobody wrote this");
    window.grabWindow();
    EXPECT_TRUE(item("journal-history-empty")->isVisible());
    EXPECT_EQ(item("journal-history-empty")->property("text").toString(), "No entries match this filter.");
    EXPECT_EQ(countNamed(window.contentItem(), "journal-history-entry-"), 0);
}

TEST_F(JournalHistoryScene, TheMobileSectionMakesOnlyTheRowsThePageShows)
{
    // A 400-pixel spacer sits above the section inside a Flickable, and the section gets the page
    // as its scrollView, so it is the page's scrolling that decides which rows are shown.
    showScene(R"(
import QtQuick
import Varn.Ui

Flickable {
    id: page
    property JournalHistoryModel history
    contentWidth: width
    contentHeight: column.height
    Column {
        id: column
        width: page.width
        Item { width: 1; height: 400 }
        JournalHistorySection {
            objectName: "section"
            width: parent.width
            model: page.history
            filterEmoji: "😊"
            filterLabel: "Bright"
            scrollView: page
        }
    }
}
)",
              {{"history", QVariant::fromValue(&model)}}, QSize(420, 700));
    QQuickItem* page = window.rootObject() ? qobject_cast<QQuickItem*>(window.rootObject()) : nullptr;
    ASSERT_NE(page, nullptr);
    QSignalSpy opened(item("section"), SIGNAL(entryOpened(int)));
    QQuickItem* area = laidOut("journal-mobile-history-list");
    ASSERT_NE(area, nullptr);

    // Every row has one height, so the section is as long as all of them.
    settle();
    // Dividing the list area by the row count gives one row's height. For example, a 20000-pixel
    // area with 400 rows gives 50.
    const double rowHeight = area->height() / model.rowCount();
    EXPECT_GT(rowHeight, 40);
    // Row k of the model at k row heights, whatever part of the page is shown.
    const auto expectRowsInPlace = [&] {
        // Only made, visible rows are checked. Each row's top, relative to the area, must lie
        // within half a pixel of row × rowHeight, and a failure prints the row number.
        int seen = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            QQuickItem* made = item("journal-history-entry-" + dayKey(model.entryAt(row)->date));
            if (!made || !made->isVisible())
                continue;
            ++seen;
            EXPECT_NEAR(made->mapToItem(area, QPointF(0, 0)).y(), row * rowHeight, 0.5) << row;
        }
        return seen;
    };

    // Before scrolling only the first rows below the editor are made.
    int made = countNamed(window.contentItem(), "journal-history-entry-");
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 20);
    EXPECT_EQ(expectRowsInPlace(), made);

    // Scrolled to the middle: the rows there, and only a screenful or so.
    const double middle =
        area->mapToItem(page->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y() + 200 * rowHeight;
    page->setProperty("contentY", middle);
    settle();
    made = countNamed(window.contentItem(), "journal-history-entry-");
    EXPECT_LT(made, 40);
    EXPECT_GT(made, 5);
    EXPECT_EQ(expectRowsInPlace(), made);
    const QString middleKey = dayKey(model.entryAt(201)->date);
    ASSERT_NE(item("journal-history-entry-" + middleKey), nullptr);

    // A search that drops rows above keeps every row in its place.
    model.setQuery("tea");
    settle();
    EXPECT_EQ(area->height(), model.rowCount() * rowHeight);
    EXPECT_GT(expectRowsInPlace(), 5);

    // Tapping a shown row opens that row.
    model.setQuery("");
    settle();
    int target = -1;
    // The first visible row lying wholly between scene y 200 and 600 in the 700-pixel window is
    // chosen, so the click lands well inside the view.
    for (int row = 0; row < model.rowCount() && target < 0; ++row) {
        QQuickItem* shown = item("journal-history-entry-" + dayKey(model.entryAt(row)->date));
        if (shown && shown->isVisible() && sceneRect(shown).top() > 200 && sceneRect(shown).bottom() < 600)
            target = row;
    }
    ASSERT_GE(target, 0);
    click("journal-history-entry-" + dayKey(model.entryAt(target)->date));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toInt(), target);
}

TEST_F(JournalHistoryScene, TheReadingViewShowsTheEntry)
{
    // The scene's show function forwards the detail to the dialog, so the test can open it with
    // invokeMethod.
    showScene(R"(
import QtQuick
import Varn.Ui

Item {
    function show(detail) { reading.show(detail) }
    JournalHistoryDetail { id: reading }
}
)",
              {}, QSize(900, 800));

    struct Case {
        const char* name;
        JournalDetailItem detail;
        QString text;
        int photos;
    };
    // The paths lead nowhere, so the tiles are counted without any image loading.
    const QList<JournalPhotoItem> twoPhotos = {{.id = "a", .fileName = "a.jpg", .path = "/nowhere/a.jpg"},
                                               {.id = "b", .fileName = "b.jpg", .path = "/nowhere/b.jpg"}};
    const std::vector<Case> cases = {
        {"written, no photos",
         {.shortDate = "5 March 2026", .emoji = "🌈", .text = "A long walk <by> the lake"},
         "A long walk <by> the lake",
         0},
        {"photos, nothing written",
         {.shortDate = "6 March 2026", .emoji = "😌", .text = "", .photos = twoPhotos},
         "No written reflection.",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMetaObject::invokeMethod(window.rootObject(), "show", Q_ARG(QVariant, QVariant::fromValue(c.detail)));
        QObject* dialog = window.rootObject()->findChild<QObject*>("journal-history-detail");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, timeoutMs));
        EXPECT_LE(dialog->property("width").toDouble(), 680);
        EXPECT_LE(dialog->property("height").toDouble(), 720);

        QQuickItem* text = laidOut("journal-history-detail-text");
        ASSERT_NE(text, nullptr);
        QString shown;
        // getText returns the plain text, so the angle brackets in the first case must come back
        // literally rather than be read as markup.
        QMetaObject::invokeMethod(text, "getText", Q_RETURN_ARG(QString, shown), Q_ARG(int, 0),
                                  Q_ARG(int, text->property("length").toInt()));
        EXPECT_EQ(shown, c.text);
        EXPECT_TRUE(text->property("readOnly").toBool());
        EXPECT_TRUE(text->property("selectByMouse").toBool());

        QQuickItem* photos = item("journal-history-detail-photos");
        ASSERT_NE(photos, nullptr);
        EXPECT_EQ(photos->isVisible(), c.photos > 0);
        int tiles = 0;
        // The Repeater is itself a child of the photo row and is skipped. Every other child is a
        // tile of 112 by 88.
        for (QQuickItem* tile : photos->childItems()) {
            if (!tile->inherits("QQuickRepeater")) {
                ++tiles;
                EXPECT_EQ(tile->size(), QSizeF(112, 88));
            }
        }
        EXPECT_EQ(tiles, c.photos);

        // The dialog must close before the next case opens the same dialog again.
        click("journal-history-detail-close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, timeoutMs));
    }
}

} // namespace
