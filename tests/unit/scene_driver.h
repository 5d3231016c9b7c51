#pragma once

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

// Finds items of a scene by their keys and clicks and types into them, as a
// user would. Shared by the scene tests of every suite.
namespace varn::test::scene {

// Searches the visual tree, which also holds list delegates and pop-ups.
inline QQuickItem* find(QQuickItem* from, const QString& name)
{
    if (from->objectName() == name)
        return from;
    for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = find(child, name))
            return found;
    }
    return nullptr;
}

// What assistive technology calls `item`.
inline QString accessibleName(QQuickItem* item)
{
    QAccessibleInterface* accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The shown controls, fields and cards below `from` that assistive technology
// cannot name: every button and text field, and every item that says it can
// be operated.
inline void collectUnnamed(QQuickItem* from, QStringList& unnamed)
{
    if (!from->isVisible())
        return;
    static const QAccessible::Role operable[] = {
        QAccessible::Button,  QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::EditableText,
        QAccessible::PageTab, QAccessible::ListItem, QAccessible::MenuItem,    QAccessible::ComboBox,
        QAccessible::Slider,  QAccessible::SpinBox,  QAccessible::Link};
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(from);
    const bool control =
        from->inherits("QQuickAbstractButton") || from->inherits("QQuickTextInput") || from->inherits("QQuickTextEdit")
        || (accessible
            && std::find(std::begin(operable), std::end(operable), accessible->role()) != std::end(operable));
    if (control && (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty()))
        unnamed.append(from->objectName().isEmpty() ? QString::fromUtf8(from->metaObject()->className())
                                                    : from->objectName());
    for (QQuickItem* child : from->childItems())
        collectUnnamed(child, unnamed);
}

inline QStringList unnamedControls(QQuickWindow& window)
{
    QStringList unnamed;
    collectUnnamed(window.contentItem(), unnamed);
    return unnamed;
}

// The item of `name` once a drawn frame holds it: lists and positioners lay
// out on the next frame, and a synchronous frame makes the delegates and puts
// every item where it is drawn. Null (and a failure) when it never comes.
inline QQuickItem* laidOut(QQuickWindow& window, const QString& name, int timeoutMs)
{
    QQuickItem* target = nullptr;
    const bool found = QTest::qWaitFor(
        [&] {
            window.grabWindow();
            target = find(window.contentItem(), name);
            return target != nullptr && target->isVisible() && target->width() > 0;
        },
        timeoutMs);
    EXPECT_TRUE(found) << name.toStdString();
    return found ? target : nullptr;
}

// Scrolls the views around `target` until its centre is well inside them, as
// a user scrolls to a control before clicking it.
inline void reveal(QQuickWindow& window, QQuickItem* target)
{
    for (QQuickItem* view = target->parentItem(); view != nullptr; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        const QRectF inView = target->mapRectToItem(view, target->boundingRect());
        // Clicked at its centre: that must lie well inside the view. An item
        // taller than the view (a lane, a canvas) stays where it is.
        const qreal margin = 48;
        const bool centreShown = inView.center().y() > margin && inView.center().y() < view->height() - margin;
        if (centreShown || inView.height() > view->height() - 2 * margin)
            continue;
        // Into the middle of the view, away from bars and messages at its edges.
        // A list with a header starts above 0: its origin is where its content begins.
        const qreal origin = view->property("originY").toReal();
        const qreal contentY = view->property("contentY").toReal();
        const qreal last = origin + std::max<qreal>(0, view->property("contentHeight").toReal() - view->height());
        const qreal wanted = contentY + inView.center().y() - view->height() / 2;
        view->setProperty("contentY", std::clamp<qreal>(wanted, origin, last));
    }
    window.grabWindow();
}

// The window point at the centre of the item of `name`, scrolled into view.
inline QPoint centreOf(QQuickWindow& window, const QString& name, int timeoutMs)
{
    QQuickItem* target = laidOut(window, name, timeoutMs);
    if (!target)
        return {};
    reveal(window, target);
    return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
}

inline void click(QQuickWindow& window, const QString& name, int timeoutMs, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint centre = centreOf(window, name, timeoutMs);
    if (!centre.isNull())
        QTest::mouseClick(&window, button, Qt::NoModifier, centre);
}

} // namespace varn::test::scene
