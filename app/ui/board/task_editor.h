#pragma once

#include "ui/kit/emoji_paper_chooser.h"
#include "ui/kit/sticky_note_actions.h"

#include <QObject>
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
    Q_PROPERTY(varn::EmojiPaperChooser* chooser READ chooser CONSTANT)
    Q_PROPERTY(int stepRowCount READ stepRowCount NOTIFY stepRowsChanged)

public:
    using QObject::QObject;

    // Starts over for `note`, or for a new note without one.
    void open(const std::optional<StickyNote>& note, bool narrow);

    bool editing() const { return original_.has_value(); }
    bool narrow() const { return narrow_; }
    QString title() const;
    QString text() const { return text_; }
    void setText(const QString& text);
    EmojiPaperChooser* chooser() { return &chooser_; }
    int stepRowCount() const { return static_cast<int>(rows_.size()); }

    Q_INVOKABLE QString stepText(int row) const;
    // Typing in a row does not rebuild the rows: no notification.
    Q_INVOKABLE void setStepText(int row, const QString& text);
    Q_INVOKABLE void addStep();
    Q_INVOKABLE void removeStep(int row);

    const std::optional<StickyNote>& original() const { return original_; }
    TaskEditorValues values() const;

signals:
    void opened();
    void textChanged();
    void stepRowsChanged();

private:
    std::optional<StickyNote> original_;
    QString text_;
    QList<TaskEditorRow> rows_;
    EmojiPaperChooser chooser_{EmojiPaperChooser::badges(), this};
    bool narrow_ = false;
};

} // namespace varn
