// The file dialogs of the pages, opened the way a person opens them: a click
// on "Add photo", "Save backup…" or "Restore from backup…" brings the dialog
// up, without a QML warning, on the wide and on the narrow window. The
// offscreen platform has no dialog service, so this is Qt's own dialog, as on
// a Linux desktop without one.

#include "model/clock.h"
#include "shown_notebook.h"
#include "ui/kit/page.h"
#include "warning_log.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <tuple>

using namespace varn;
using namespace varn::test;

namespace {

struct FileDialogCase {
    const char* name;
    Page page;
    const char* button;
    const char* dialog;
};

const FileDialogCase fileDialogs[] = {
    {"AddPhoto", Page::Journal, "journal-add-photo", "journal-photo-picker"},
    {"SaveBackup", Page::Settings, "settings-save-backup", "settings-save-backup-dialog"},
    {"RestoreBackup", Page::Settings, "settings-restore-backup", "settings-restore-backup-dialog"},
};

class FileDialogSceneTest : public ::testing::TestWithParam<std::tuple<FileDialogCase, bool>> {
protected:
    QTemporaryDir folder;
    Clock::Override clock{[] { return Instant::local(2026, 3, 2, 10); }};
    WarningLog warnings;

    void SetUp() override { writeNotebook(folder.path(), AppData()); }

    // The shown dialog of that name below `from`: a dialog is no item, so it is
    // found among the objects its page's items hold (a page may build one per layout).
    static QObject* shownDialog(QQuickItem* from, const QString& name)
    {
        for (QObject* dialog : from->findChildren<QObject*>(name, Qt::FindDirectChildrenOnly)) {
            if (dialog->property("visible").toBool())
                return dialog;
        }
        for (QQuickItem* child : from->childItems()) {
            if (QObject* dialog = shownDialog(child, name))
                return dialog;
        }
        return nullptr;
    }
    static QObject* shownDialog(const ShownNotebook& shown, const QString& name)
    {
        return shownDialog(shown.window->contentItem(), name);
    }
};

TEST_P(FileDialogSceneTest, TheButtonOpensItsDialog)
{
    const auto& [dialogCase, narrow] = GetParam();
    ShownNotebook shown(folder.path(), narrow ? narrowWindow : wideWindow);
    ASSERT_TRUE(shown.waitFor([&] { return shown.app->loaded(); }));
    shown.workspace()->selectTab(dialogCase.page);
    const QString button = QString::fromLatin1(dialogCase.button);
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown(button) && shown.item(button)->isEnabled(); }));
    warnings.take();

    shown.click(button);

    const QString name = QString::fromLatin1(dialogCase.dialog);
    ASSERT_TRUE(shown.waitFor([&] { return shownDialog(shown, name) != nullptr; })) << dialogCase.name;
    EXPECT_EQ(shown.snack(), QString());
    QMetaObject::invokeMethod(shownDialog(shown, name), "reject");
    EXPECT_TRUE(shown.waitFor([&] { return shownDialog(shown, name) == nullptr; }));
    EXPECT_EQ(warnings.take(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileDialogSceneTest,
                         ::testing::Combine(::testing::ValuesIn(fileDialogs), ::testing::Values(false, true)),
                         [](const ::testing::TestParamInfo<std::tuple<FileDialogCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "Narrow600x900" : "Wide1280x720");
                         });

} // namespace
