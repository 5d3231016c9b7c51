#pragma once

#include "model/app_models.h"
#include "ui/kit/emoji_paper_chooser.h"

#include <QObject>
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
    Q_PROPERTY(varn::EmojiPaperChooser* chooser READ chooser CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)

public:
    using QObject::QObject;

    // Starts over for `node`, or for a new node without one.
    void open(const std::optional<BrainNode>& node, bool narrow);

    bool editing() const { return nodeId_.has_value(); }
    QString title() const;
    bool narrow() const { return narrow_; }
    QString text() const { return text_; }
    void setText(const QString& text);
    // What the preview card shows: the text typed so far, or the hint.
    QString previewText() const { return text_.isEmpty() ? placeholder() : text_; }
    EmojiPaperChooser* chooser() { return &chooser_; }
    static QString placeholder() { return QStringLiteral("A loose thought..."); }

    // The values to save: the text trimmed; none while it is empty.
    std::optional<BrainNodeDraft> result() const;

signals:
    void opened();
    void textChanged();

private:
    std::optional<QString> nodeId_;
    QString text_;
    EmojiPaperChooser chooser_{EmojiPaperChooser::badges(), this};
    bool narrow_ = false;
};

} // namespace varn
