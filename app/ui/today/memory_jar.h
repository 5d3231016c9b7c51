#pragma once

#include "model/app_models.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// The memories with `memory` appended; its id is made unique among them.
QList<MemoryJarEntry> appendMemory(QList<MemoryJarEntry> memories, MemoryJarEntry memory);
// The memories without the one of `id`; unchanged when it is not there.
QList<MemoryJarEntry> removeMemory(QList<MemoryJarEntry> memories, const QString& id);

// The "Add to memory jar" dialog while it is open: the text as typed and the
// mood chosen. Nothing reaches the notebook until "Keep memory".
class MemoryJarDialog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Today page opens the dialog.")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int moodIndex READ moodIndex WRITE setMoodIndex NOTIFY moodIndexChanged)
    // "No mood", then each mood as its emoji, a space and its label.
    Q_PROPERTY(QStringList moodChoices READ moodChoices CONSTANT)

public:
    using QObject::QObject;

    // Starts over: no text, the mood Calm.
    void open();

    QString text() const { return text_; }
    void setText(const QString& text);
    int moodIndex() const { return moodIndex_; }
    void setMoodIndex(int index);
    static QStringList moodChoices();
    // The mood of the choice; none for "No mood".
    std::optional<Mood> mood() const;

    // The memory "Keep memory" makes at `now`, or none for a blank text.
    std::optional<MemoryJarEntry> keep(const Instant& now) const;

signals:
    void opened();
    void textChanged();
    void moodIndexChanged();

private:
    QString text_;
    int moodIndex_ = 0;
};

} // namespace varn
