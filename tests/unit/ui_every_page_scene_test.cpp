// Every page of the workspace, reached the way a person reaches it — the
// sidebar on a wide window, the bottom bar and its "More" sheet on a narrow
// one — over a notebook holding every kind of record: each page draws without
// a QML warning and with a name on every control.

#include "backup_fixtures.h"
#include "design_kit.h"
#include "page.h"
#include "shown_notebook.h"
#include "warning_log.h"
#include "workspace_pages.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

using namespace varn;
using namespace varn::test;

namespace {

struct PageVisit {
    Page page;
    const char* wideKey;
    const char* narrowKey;
};

// An item only the page's own layout for that width draws.
const PageVisit visits[] = {
    {Page::Stickyboard, "page-1", "stickyboard-mobile-list"},
    {Page::Journal, "journal-reference-composition", "page-2"},
    {Page::BrainDump, "brain-dump-reference-composition", "brain-dump-mobile-list"},
    {Page::Insights, "page-4", "page-4"},
    {Page::Archive, "archive-reference-composition", "archive-mobile-layout"},
    {Page::Collections, "collections-notebook-page", "collections-notebook-page"},
    {Page::Notes, "notes-notebook-page", "notes-mobile-list"},
    {Page::Settings, "notebook-personalization-settings", "settings-mobile-layout"},
    {Page::Today, "today-notebook-page", "today-notebook-page"},
};

class EveryPageSceneTest : public ::testing::TestWithParam<bool> {
protected:
    QTemporaryDir folder;
    Clock::Override clock{[] { return Instant::local(2026, 3, 2, 10); }};
    WarningLog warnings;

    void SetUp() override { writeNotebook(folder.path(), notebookOfEveryKind()); }

    // The narrow window reaches four pages from its bottom bar and the rest through "More".
    static void goTo(ShownNotebook& shown, Page page, bool narrow)
    {
        if (!narrow) {
            shown.click(QStringLiteral("nav-") + DesignKit::navLabel(pageIndex(page)));
            return;
        }
        for (const MobileDestination& destination : mobileDestinations()) {
            if (destination.page == page) {
                shown.click(QString::fromUtf8(destination.key));
                return;
            }
        }
        shown.click(QStringLiteral("mobile-more"));
        const QString entry = QStringLiteral("mobile-more-%1").arg(pageIndex(page));
        ASSERT_TRUE(shown.waitFor([&] { return shown.shown(entry); }));
        shown.click(entry);
        // The sheet still takes clicks while it closes.
        EXPECT_TRUE(shown.waitFor([&] { return !shown.shown(QStringLiteral("mobile-more-sheet")); }));
    }
};

TEST_P(EveryPageSceneTest, EachPageDrawsCleanlyWithEveryKindOfRecord)
{
    const bool narrow = GetParam();
    ShownNotebook shown(folder.path(), narrow ? narrowWindow : wideWindow);
    ASSERT_TRUE(shown.waitFor([&] { return shown.app->loaded(); }));
    warnings.take();

    for (const PageVisit& visit : visits) {
        SCOPED_TRACE(DesignKit::navLabel(pageIndex(visit.page)).toStdString());
        goTo(shown, visit.page, narrow);
        EXPECT_TRUE(shown.waitFor([&] { return shown.page() == visit.page; }));
        const QString key = QString::fromLatin1(narrow ? visit.narrowKey : visit.wideKey);
        EXPECT_NE(scene::laidOut(*shown.window, key, ShownNotebook::timeoutMs), nullptr);
        EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());
        EXPECT_EQ(warnings.take(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryPageSceneTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Narrow600x900" : "Wide1280x720";
                         });

} // namespace
