// Every page of the workspace, reached the way a person reaches it — the
// sidebar on a wide window, the bottom bar and its "More" sheet on a narrow
// one — over a notebook holding every kind of record: each page draws without
// a QML warning and with a name on every control, and shows words that look
// like markup exactly as they were typed, fetching nothing they name.

#include "backup_fixtures.h"
#include "data/files/journal_media_repository.h"
#include "shown_notebook.h"
#include "ui/journal/journal_photo_provider.h"
#include "ui/kit/design_kit.h"
#include "ui/kit/page.h"
#include "ui/workspace/workspace_pages.h"
#include "warning_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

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

// The narrow window reaches four pages from its bottom bar and the rest through "More".
void goTo(ShownNotebook& shown, Page page, bool narrow)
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

// Goes to the page of `visit` and waits until its layout for the width is drawn.
void open(ShownNotebook& shown, const PageVisit& visit, bool narrow)
{
    goTo(shown, visit.page, narrow);
    EXPECT_TRUE(shown.waitFor([&] { return shown.page() == visit.page; }));
    const QString key = QString::fromLatin1(narrow ? visit.narrowKey : visit.wideKey);
    EXPECT_NE(scene::laidOut(*shown.window, key, ShownNotebook::timeoutMs), nullptr);
}

class EveryPageSceneTest : public ::testing::TestWithParam<bool> {
protected:
    QTemporaryDir folder;
    Clock::Override clock{[] { return Instant::local(2026, 3, 2, 10); }};
    WarningLog warnings;

    void SetUp() override { writeNotebook(folder.path(), notebookOfEveryKind()); }
};

TEST_P(EveryPageSceneTest, EachPageDrawsCleanlyWithEveryKindOfRecord)
{
    const bool narrow = GetParam();
    ShownNotebook shown(folder.path(), narrow ? narrowWindow : wideWindow);
    ASSERT_TRUE(shown.waitFor([&] { return shown.app->loaded(); }));
    warnings.take();

    for (const PageVisit& visit : visits) {
        SCOPED_TRACE(DesignKit::navLabel(pageIndex(visit.page)).toStdString());
        open(shown, visit, narrow);
        EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());
        EXPECT_EQ(warnings.take(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryPageSceneTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Narrow600x900" : "Wide1280x720";
                         });

// A web server on the loopback interface that answers every request with
// "not found" and keeps the paths it was asked for.
class RequestLog : public QObject {
public:
    RequestLog()
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, &RequestLog::accept);
    }
    quint16 port() const { return server_.serverPort(); }
    const QStringList& paths() const { return paths_; }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine())
                    return;
                // "GET /path HTTP/1.1"
                paths_.append(QString::fromLatin1(socket->readLine().split(' ').value(1)));
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server_;
    QStringList paths_;
};

// The shown text items that would read their text as markup, and how many
// show `typed` exactly as it was written (a snippet may show only its start).
struct ShownTexts {
    QStringList readAsMarkup;
    int typedAsWritten = 0;
};

void collectTexts(QQuickItem* from, const QString& typed, ShownTexts& found)
{
    if (!from->isVisible())
        return;
    if (from->inherits("QQuickText") || from->inherits("QQuickTextEdit")) {
        const QString text = from->property("text").toString();
        if (from->property("textFormat").toInt() != Qt::PlainText)
            found.readAsMarkup.append(from->objectName() + " \"" + text.left(60) + "\"");
        else if (text.contains(typed))
            ++found.typedAsWritten;
    }
    for (QQuickItem* child : from->childItems())
        collectTexts(child, typed, found);
}

ShownTexts shownTexts(ShownNotebook& shown, const QString& typed)
{
    shown.window->grabWindow();
    ShownTexts found;
    collectTexts(shown.window->contentItem(), typed, found);
    return found;
}

// The pages that show the records' own words.
bool showsRecords(Page page) { return page != Page::Insights && page != Page::Settings; }

// Words typed into every kind of record that look like markup: tags that
// would show in bold and italics, and a picture that would be fetched.
class TypedMarkupSceneTest : public ::testing::TestWithParam<bool> {
protected:
    QTemporaryDir folder;
    // The day of the entry with the photo, so the journal's editor shows it.
    Clock::Override clock{[] { return Instant::local(2026, 3, 1, 10); }};
    RequestLog requests;
    const QString typed =
        QStringLiteral("Learned <b>bold</b> today <i>draft <img src=\"http://127.0.0.1:%1/typed.png\">")
            .arg(requests.port());
    // The photo's file, among the notebook's media.
    QTemporaryDir media{mediaFolder() + "/markup-XXXXXX"};

    static QString mediaFolder()
    {
        QDir().mkpath(JournalPhotoProvider::appMediaFolder());
        return JournalPhotoProvider::appMediaFolder();
    }

    void SetUp() override
    {
        AppData data = notebookOfEveryKind(typed);
        data.notes[1].text = typed; // the one on the board; the other is archived
        JournalAttachment& photo = data.entries[0].attachments[0];
        photo.fileName = typed + ".png";
        photo.relativePath =
            QStringLiteral("%1/%2/photo.png")
                .arg(QLatin1String(JournalMediaRepository::mediaFolder), QFileInfo(media.path()).fileName());
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(media.filePath("photo.png")));
        data.memories[0].photo = photo;
        writeNotebook(folder.path(), data);
    }
};

TEST_P(TypedMarkupSceneTest, EveryPageShowsWhatWasTypedAsWrittenAndFetchesNothing)
{
    const bool narrow = GetParam();
    ShownNotebook shown(folder.path(), narrow ? narrowWindow : wideWindow);
    ASSERT_TRUE(shown.waitFor([&] { return shown.app->loaded(); }));
    const QString photoKey = "journal-photo-" + shown.app->snapshot().entries[0].attachments[0].id;

    for (const PageVisit& visit : visits) {
        SCOPED_TRACE(DesignKit::navLabel(pageIndex(visit.page)).toStdString());
        open(shown, visit, narrow);
        const ShownTexts found = shownTexts(shown, QStringLiteral("Learned <b>bold</b>"));
        // Every text on the page, the page's own labels too.
        EXPECT_EQ(found.readAsMarkup, QStringList());
        if (showsRecords(visit.page)) {
            EXPECT_GT(found.typedAsWritten, 0);
        }
        if (visit.page != Page::Journal)
            continue;
        // The photo viewer's title is the file's name.
        ASSERT_TRUE(
            shown.waitFor([&] { return shown.item(photoKey) && shown.item(photoKey)->property("ready").toBool(); }));
        shown.click(photoKey);
        ASSERT_TRUE(shown.waitFor([&] { return shown.shown("journal-photo-image"); }));
        const ShownTexts viewer = shownTexts(shown, typed + ".png");
        EXPECT_EQ(viewer.readAsMarkup, QStringList());
        EXPECT_GT(viewer.typedAsWritten, 0);
        shown.click("journal-photo-close");
        ASSERT_TRUE(shown.waitFor([&] { return !shown.shown("journal-photo-image"); }));
    }

    // A picture in text read as markup is fetched: this one, then only this one, reaches the server.
    QQmlComponent probe(shown.window->engine());
    probe.setData(QStringLiteral("import QtQuick\nText { textFormat: Text.RichText; "
                                 "text: '<img src=\"http://127.0.0.1:%1/probe.png\">' }")
                      .arg(requests.port())
                      .toUtf8(),
                  QUrl());
    std::unique_ptr<QObject> shownProbe(probe.create());
    ASSERT_NE(shownProbe, nullptr) << probe.errorString().toStdString();
    qobject_cast<QQuickItem*>(shownProbe.get())->setParentItem(shown.window->contentItem());
    ASSERT_TRUE(shown.waitFor([&] { return requests.paths().contains("/probe.png"); }));
    EXPECT_EQ(requests.paths(), QStringList({"/probe.png"}));
}

INSTANTIATE_TEST_SUITE_P(Windows, TypedMarkupSceneTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Narrow600x900" : "Wide1280x720";
                         });

} // namespace
