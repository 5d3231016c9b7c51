#pragma once

#include "host_window.h"
#include "notebook_on_disk.h"
#include "page.h"
#include "scene.h"

#include "test_printers.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace varn::test {

inline constexpr int sceneTimeoutMs = 10000;

inline StickyNote stickyNote(const QString& id, NoteStatus status, double x, double y, QList<TaskStep> steps = {})
{
    StickyNote note;
    note.id = id;
    note.text = "Note " + id;
    note.status = status;
    note.x = x;
    note.y = y;
    note.steps = std::move(steps);
    return note;
}

inline AppData notebookWith(QList<StickyNote> notes)
{
    AppData data;
    data.notes = std::move(notes);
    return data;
}

// The real root scene over a notebook in a temporary folder, driven by clicks
// on items found by their keys.
class SceneTest : public ::testing::Test {
protected:
    static constexpr int timeoutMs = sceneTimeoutMs;
    QTemporaryDir temporary;
    std::unique_ptr<KelpAppState> app;
    host::HostWindow window;

    void show(const AppData& data, QSize size)
    {
        writeNotebook(temporary.path(), data);
        app = rootStateOver(temporary.path());
        window.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())}});
        ASSERT_TRUE(window.load(ui::mainSceneUrl()));
        window.resize(size);
        app->start();
        window.present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("workspace") != nullptr; }, timeoutMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("workspace")->size() == QSizeF(size); }, timeoutMs));
    }

    // Searches the visual tree, which also holds list delegates and pop-ups.
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        if (from->objectName() == name)
            return from;
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem* item(const QString& name) const { return find(window.contentItem(), name); }
    QObject* controller() const { return item("workspace")->property("controller").value<QObject*>(); }
    Page page() const { return static_cast<Page>(controller()->property("selectedPageIndex").toInt()); }

    // What assistive technology calls the item of `name`.
    QString accessibleName(const QString& name) const
    {
        QQuickItem* found = item(name);
        QAccessibleInterface* accessible = found ? QAccessible::queryAccessibleInterface(found) : nullptr;
        return accessible ? accessible->text(QAccessible::Name) : QString();
    }

    // The shown controls, fields and cards that assistive technology cannot name:
    // every button and text field, and every item that says it can be operated.
    QStringList unnamedControls() const
    {
        QStringList unnamed;
        collectUnnamed(window.contentItem(), unnamed);
        return unnamed;
    }

    static void collectUnnamed(QQuickItem* from, QStringList& unnamed)
    {
        if (!from->isVisible())
            return;
        static const QAccessible::Role operable[] = {
            QAccessible::Button,  QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::EditableText,
            QAccessible::PageTab, QAccessible::ListItem, QAccessible::MenuItem,    QAccessible::ComboBox,
            QAccessible::Slider,  QAccessible::SpinBox,  QAccessible::Link};
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(from);
        const bool control =
            from->inherits("QQuickAbstractButton") || from->inherits("QQuickTextInput")
            || from->inherits("QQuickTextEdit")
            || (accessible
                && std::find(std::begin(operable), std::end(operable), accessible->role()) != std::end(operable));
        if (control && (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty()))
            unnamed.append(from->objectName().isEmpty() ? QString::fromUtf8(from->metaObject()->className())
                                                        : from->objectName());
        for (QQuickItem* child : from->childItems())
            collectUnnamed(child, unnamed);
    }

    bool shown(const QString& name) const
    {
        QQuickItem* found = item(name);
        return found != nullptr && found->isVisible() && found->window() != nullptr;
    }

    // The note of `id` in the snapshot on screen, null when it is gone.
    const StickyNote* noteNamed(const QString& id) const
    {
        for (const StickyNote& n : app->snapshot().notes) {
            if (n.id == id)
                return &n;
        }
        return nullptr;
    }

    // The stored notes once they are the ones on screen (a failure after the timeout).
    QList<StickyNote> storedNotes()
    {
        const QList<StickyNote> stored = storedNotesOnceEqual(temporary.path(), app->snapshot().notes, timeoutMs);
        EXPECT_EQ(stored, app->snapshot().notes);
        return stored;
    }

    // The item of `name` once a drawn frame holds it: lists and positioners lay
    // out on the next frame, and a synchronous frame makes the delegates and
    // puts every item where it is drawn. Null (and a failure) when it never comes.
    QQuickItem* laidOut(const QString& name)
    {
        QQuickItem* target = nullptr;
        const bool found = QTest::qWaitFor(
            [&] {
                window.grabWindow();
                target = item(name);
                return target != nullptr && target->isVisible() && target->width() > 0;
            },
            timeoutMs);
        EXPECT_TRUE(found) << name.toStdString();
        return found ? target : nullptr;
    }

    // The window point at the centre of the item of `name`.
    QPoint centreOf(const QString& name)
    {
        QQuickItem* target = laidOut(name);
        if (!target)
            return {};
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint centre = centreOf(name);
        if (!centre.isNull())
            QTest::mouseClick(&window, button, Qt::NoModifier, centre);
    }
};

} // namespace varn::test
