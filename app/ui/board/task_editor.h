#pragma once

#include "sticky_note_actions.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// The task editor's working state while its dialog is open: nothing reaches
// the notebook until the board takes the result.
class TaskEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The board opens the editor.")
    Q_PROPERTY(bool editing READ editing NOTIFY opened)
    Q_PROPERTY(bool narrow READ narrow NOTIFY opened)
    Q_PROPERTY(QString title READ title NOTIFY opened)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString emoji READ emoji NOTIFY emojiChanged)
    Q_PROPERTY(bool hasEmoji READ hasEmoji NOTIFY emojiChanged)
    Q_PROPERTY(QColor paperColor READ paperColor NOTIFY paperColorChanged)
    Q_PROPERTY(int stepRowCount READ stepRowCount NOTIFY stepRowsChanged)
    Q_PROPERTY(QStringList emojiChoices READ emojiChoices CONSTANT)
    Q_PROPERTY(QList<QColor> paperChoices READ paperChoices CONSTANT)

public:
    static const QStringList emojiOptions;
    static const QList<Argb> paperOptions;

    using QObject::QObject;

    // Starts over for `note`, or for a new note without one.
    void open(const std::optional<StickyNote>& note, bool narrow);

    bool editing() const { return original_.has_value(); }
    bool narrow() const { return narrow_; }
    QString title() const;
    QString text() const { return values_.text; }
    void setText(const QString& text);
    QString emoji() const { return values_.emoji.value_or(QString()); }
    bool hasEmoji() const { return values_.emoji.has_value(); }
    QColor paperColor() const { return QColor::fromRgba(values_.paperColor); }
    int stepRowCount() const { return static_cast<int>(values_.rows.size()); }
    QStringList emojiChoices() const { return emojiOptions; }
    QList<QColor> paperChoices() const;

    Q_INVOKABLE QString stepText(int row) const;
    // Typing in a row does not rebuild the rows: no notification.
    Q_INVOKABLE void setStepText(int row, const QString& text);
    Q_INVOKABLE void addStep();
    Q_INVOKABLE void removeStep(int row);
    Q_INVOKABLE void chooseEmoji(const QString& emoji);
    Q_INVOKABLE void clearEmoji();
    Q_INVOKABLE void choosePaper(const QColor& color);

    const std::optional<StickyNote>& original() const { return original_; }
    const TaskEditorValues& values() const { return values_; }

signals:
    void opened();
    void textChanged();
    void emojiChanged();
    void paperColorChanged();
    void stepRowsChanged();

private:
    std::optional<StickyNote> original_;
    TaskEditorValues values_;
    bool narrow_ = false;
};

} // namespace varn
