// The pages' dialogs on the real window. One left open with something typed
// in it stays open with the same text while the window crosses the narrow
// breakpoint and back, and then still saves; a click beside a dialog keeps it
// and what was typed, while Escape and Cancel still close it without saving.
#include "shown_notebook.h"
#include "test_printers.h"
#include "ui/kit/design_kit.h"
#include "ui/settings/backup_controller.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using namespace varn;
using namespace varn::test;

namespace {

// The notebook every case starts from: a note to link, a journal entry to
// delete and a collection to link into.
AppData smallNotebook()
{
    AppData data;
    data.notes = {StickyNote{.id = "note-1", .text = "Water the fern"}};
    data.entries = {JournalEntry{.date = at(2026, 3, 1), .text = "A quiet Sunday"}};
    data.collections = {KelpCollection{.id = "collection-1", .name = "Reading"}};
    return data;
}

struct Shown : ShownNotebook {
    QTemporaryDir backupFolder;

    Shown(const QString& folder, QSize size) : ShownNotebook(folder, size) {}

    bool narrow() const { return DesignKit::isMobile(window->width()); }

    // The window at `size`, drawn in the layout of that width.
    void resizeTo(QSize size)
    {
        window->resize(size);
        ASSERT_TRUE(waitFor([&] {
            window->grabWindow();
            return item("workspace")->size() == QSizeF(size)
                   && shown("mobile-navigation-bar") == DesignKit::isMobile(size.width());
        }));
    }

    // A checked backup of the notebook as it is, waiting for the answer.
    void askToRestore()
    {
        BackupController* backup = workspace()->backup();
        const QUrl file = QUrl::fromLocalFile(backupFolder.filePath("notebook.json"));
        if (!QFileInfo::exists(file.toLocalFile())) {
            backup->saveBackup(file);
            ASSERT_TRUE(waitFor([&] { return snack() == "Backup saved to notebook.json."; })) << snack().toStdString();
        }
        backup->openBackup(file);
        ASSERT_TRUE(waitFor([&] { return backup->confirming(); }));
    }
};

struct DialogCase {
    const char* name;
    Page page;
    std::function<void(Shown&)> open;
    // The fields typed into, each with its own text; none for a question.
    std::vector<const char*> fields;
    const char* cancel;
    const char* save;
    // Whether the notebook holds what the dialog saves.
    std::function<bool(const Shown&)> saved;
    // A button of the page that works again once the dialog is gone; "" when none.
    const char* freed = "";
};

// What is typed into a field: its own text, so that no two fields match by chance.
QString typedInto(const char* field) { return QStringLiteral("Kept in ") + QLatin1String(field); }

template <typename List, typename Test> bool anyOf(const List& list, Test test)
{
    return std::any_of(list.begin(), list.end(), test);
}

bool taskSaved(const Shown& s)
{
    return anyOf(s.app->snapshot().notes, [](const StickyNote& n) { return n.text == typedInto("task-editor-text"); });
}

const DialogCase cases[] = {
    {"task editor on the board",
     Page::Stickyboard,
     [](Shown& s) { s.click(s.narrow() ? "stickyboard-mobile-new-action" : "v3-new-note"); },
     {"task-editor-text"},
     "task-editor-cancel",
     "task-editor-save",
     taskSaved},
    {"task editor from Today",
     Page::Today,
     [](Shown& s) { s.click("today-quick-note"); },
     {"task-editor-text"},
     "task-editor-cancel",
     "task-editor-save",
     taskSaved},
    {"page dialog",
     Page::Notes,
     [](Shown& s) { s.click("notes-new-page"); },
     {"notebook-page-title", "notebook-page-body"},
     "notebook-cancel-page",
     "notebook-keep-page",
     [](const Shown& s) {
         return anyOf(s.app->snapshot().notebookNotes, [](const NotebookNote& n) {
             return n.title == typedInto("notebook-page-title") && n.body == typedInto("notebook-page-body");
         });
     }},
    {"idea",
     Page::BrainDump,
     [](Shown& s) { s.click(s.narrow() ? "brain-mobile-add-idea" : "v3-add-brain-node"); },
     {"brain-node-text"},
     "brain-node-cancel",
     "brain-node-save",
     [](const Shown& s) {
         return anyOf(s.app->snapshot().brainNodes,
                      [](const BrainNode& n) { return n.text == typedInto("brain-node-text"); });
     }},
    {"memory",
     Page::Today,
     [](Shown& s) { s.click("today-add-memory"); },
     {"memory-jar-text"},
     "memory-jar-cancel",
     "memory-jar-keep",
     [](const Shown& s) {
         return anyOf(s.app->snapshot().memories,
                      [](const MemoryJarEntry& m) { return m.text == typedInto("memory-jar-text"); });
     }},
    {"new collection",
     Page::Collections,
     [](Shown& s) { s.click("collections-add"); },
     {"collections-new-name"},
     "collections-new-cancel",
     "collections-new-create",
     [](const Shown& s) {
         return anyOf(s.app->snapshot().collections,
                      [](const KelpCollection& c) { return c.name == typedInto("collections-new-name"); });
     }},
    {"link",
     Page::Collections,
     [](Shown& s) { s.click("collection-link-collection-1"); },
     {},
     "collections-link-cancel",
     "collections-link-candidate-0",
     [](const Shown& s) { return !s.app->snapshot().collections.front().references.isEmpty(); }},
    {"journal deletion",
     Page::Journal,
     [](Shown& s) { s.click("delete-journal-" + at(2026, 3, 1).toIso8601()); },
     {},
     "journal-delete-cancel",
     "journal-delete-confirm",
     [](const Shown& s) { return s.app->snapshot().entries.isEmpty(); }},
    {"restore confirmation",
     Page::Settings,
     [](Shown& s) { s.askToRestore(); },
     {},
     "settings-restore-cancel",
     "settings-restore-confirm",
     [](const Shown& s) { return s.snack().startsWith("Backup restored."); },
     "settings-restore-backup"},
};

class DialogsSceneTest : public ::testing::TestWithParam<bool> {
protected:
    QTemporaryDir folder;
    Clock::Override clock{[] { return Instant::local(2026, 3, 2, 10); }};

    QSize size() const { return GetParam() ? narrowWindow : wideWindow; }
    QSize otherSize() const { return GetParam() ? wideWindow : narrowWindow; }

    // The case's dialog open on its page, with its fields typed into.
    static void openAndType(Shown& shown, const DialogCase& c)
    {
        shown.workspace()->selectTab(c.page);
        ASSERT_TRUE(shown.waitFor([&] { return shown.item("page-" + QString::number(pageIndex(c.page))) != nullptr; }));
        c.open(shown);
        ASSERT_TRUE(shown.waitFor([&] { return shown.shown(c.cancel); }));
        for (const char* field : c.fields)
            shown.type(field, typedInto(field));
    }

    // The dialog is open with every field as it was typed.
    static void expectOpenAsTyped(Shown& shown, const DialogCase& c)
    {
        EXPECT_TRUE(shown.waitFor([&] { return shown.shown(c.cancel); }));
        for (const char* field : c.fields)
            EXPECT_EQ(shown.text(field), typedInto(field)) << field;
    }

    static void expectFreed(Shown& shown, const DialogCase& c)
    {
        if (*c.freed != '\0') {
            EXPECT_TRUE(shown.waitFor([&] { return shown.item(c.freed)->isEnabled(); })) << c.freed;
        }
    }
};

TEST_P(DialogsSceneTest, AnOpenDialogKeepsWhatWasTypedAcrossTheBreakpointBothWaysAndThenSaves)
{
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir notebook;
        writeNotebook(notebook.path(), smallNotebook());
        Shown shown(notebook.path(), size());
        ASSERT_TRUE(shown.waitFor([&] { return shown.app->loaded(); }));
        openAndType(shown, c);

        shown.resizeTo(otherSize());
        expectOpenAsTyped(shown, c);
        shown.resizeTo(size());
        expectOpenAsTyped(shown, c);

        shown.click(c.save);
        EXPECT_TRUE(shown.waitFor([&] { return c.saved(shown); }));
        EXPECT_TRUE(shown.waitFor([&] { return shown.hidden(c.cancel); }));
        expectFreed(shown, c);
    }
}

TEST_P(DialogsSceneTest, AClickBesideADialogKeepsItWhileEscapeAndCancelStillClose)
{
    writeNotebook(folder.path(), smallNotebook());
    Shown shown(folder.path(), size());
    ASSERT_TRUE(shown.waitFor([&] { return shown.app->loaded(); }));
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        openAndType(shown, c);
        QTest::mouseClick(shown.window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        // Longer than the closing fade: a dialog that was closing would be gone by then.
        EXPECT_FALSE(QTest::qWaitFor([&] { return shown.hidden(c.cancel); }, 600));
        expectOpenAsTyped(shown, c);

        QTest::keyClick(shown.window.get(), Qt::Key_Escape);
        EXPECT_TRUE(shown.waitFor([&] { return shown.hidden(c.cancel); }));
        expectFreed(shown, c);

        openAndType(shown, c);
        shown.click(c.cancel);
        EXPECT_TRUE(shown.waitFor([&] { return shown.hidden(c.cancel); }));
        expectFreed(shown, c);
        EXPECT_FALSE(c.saved(shown));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DialogsSceneTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Narrow600x900" : "Wide1280x720";
                         });

} // namespace
