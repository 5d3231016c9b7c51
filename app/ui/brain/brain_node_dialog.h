#pragma once

#include "app_models.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace varn {

// The values a finished node dialog hands back: for an edited node, the node's
// id; for a new one, none.
struct BrainNodeDraft {
    std::optional<QString> nodeId;
    QString text;
    std::optional<QString> emoji;
    Argb paperColor = 0;
    friend bool operator==(const BrainNodeDraft&, const BrainNodeDraft&) = default;
};

// The node dialog's working state while it is open: the text as typed, the
// chosen emoji (possibly none) and paper colour. Nothing reaches the notebook
// until the map takes the result.
class BrainNodeDialog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The brain map opens the node dialog.")
    Q_PROPERTY(bool editing READ editing NOTIFY opened)
    Q_PROPERTY(QString title READ title NOTIFY opened)
    Q_PROPERTY(bool narrow READ narrow NOTIFY opened)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString previewText READ previewText NOTIFY textChanged)
    Q_PROPERTY(QString emoji READ emoji NOTIFY emojiChanged)
    Q_PROPERTY(bool hasEmoji READ hasEmoji NOTIFY emojiChanged)
    Q_PROPERTY(QColor paperColor READ paperColor NOTIFY paperColorChanged)
    Q_PROPERTY(QStringList emojiChoices READ emojiChoices CONSTANT)
    Q_PROPERTY(QList<QColor> paperChoices READ paperChoices CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)

public:
    static const QStringList emojiOptions;
    static const QList<Argb> paperOptions;

    using QObject::QObject;

    // Starts over for `node`, or for a new node without one.
    void open(const std::optional<BrainNode>& node, bool narrow);

    bool editing() const { return draft_.nodeId.has_value(); }
    QString title() const;
    bool narrow() const { return narrow_; }
    QString text() const { return draft_.text; }
    void setText(const QString& text);
    // What the preview card shows: the text typed so far, or the hint.
    QString previewText() const { return draft_.text.isEmpty() ? placeholder() : draft_.text; }
    QString emoji() const { return draft_.emoji.value_or(QString()); }
    bool hasEmoji() const { return draft_.emoji.has_value(); }
    QColor paperColor() const { return QColor::fromRgba(draft_.paperColor); }
    static QStringList emojiChoices() { return emojiOptions; }
    static QList<QColor> paperChoices();
    static QString placeholder() { return QStringLiteral("A loose thought..."); }

    Q_INVOKABLE void chooseEmoji(const QString& emoji);
    Q_INVOKABLE void clearEmoji();
    Q_INVOKABLE void choosePaper(const QColor& color);

    // The values to save: the text trimmed; none while it is empty.
    std::optional<BrainNodeDraft> result() const;

signals:
    void opened();
    void textChanged();
    void emojiChanged();
    void paperColorChanged();

private:
    BrainNodeDraft draft_;
    bool narrow_ = false;
};

} // namespace varn
