#pragma once

#include "model/app_models.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// The emoji and the paper colour chosen in a dialog, from what it offers. The
// dialog sets both when it opens and reads them when it saves; QML draws the
// choices and forwards the clicks.
class EmojiPaperChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A dialog holds its chooser.")
    Q_PROPERTY(Look look READ look CONSTANT)
    Q_PROPERTY(QStringList emojiChoices READ emojiChoices CONSTANT)
    Q_PROPERTY(bool emojiOptional READ emojiOptional CONSTANT)
    Q_PROPERTY(QList<QColor> paperChoices READ paperChoices CONSTANT)
    // The papers' ARGB values as decimal text, which name the page marks' swatches.
    Q_PROPERTY(QStringList paperValues READ paperValues CONSTANT)
    Q_PROPERTY(QString emoji READ emojiText NOTIFY emojiChanged)
    Q_PROPERTY(bool hasEmoji READ hasEmoji NOTIFY emojiChanged)
    Q_PROPERTY(QColor paperColor READ paperColor NOTIFY paperChanged)
    // The chosen paper's place among the choices; -1 for a stored colour not offered.
    Q_PROPERTY(int paperIndex READ paperIndex NOTIFY paperChanged)

public:
    // How the choices are drawn: choice chips with "Clear emoji" and ringed
    // swatches (a sticky note's or a brain node's badge), or a row of page marks
    // with the papers beside their label (a notebook page).
    enum class Look { Chips, Marks };
    Q_ENUM(Look)

    // What a dialog offers, in display order.
    struct Offer {
        QStringList emoji;
        QList<Argb> papers;
        Look look = Look::Chips;
        // A badge may be left without an emoji; a page mark may not.
        bool emojiOptional = false;
    };

    // The badge set of sticky notes and brain nodes: seven emoji, five papers.
    // A new record takes the first of each.
    static const Offer& badges();

    explicit EmojiPaperChooser(Offer offer, QObject* parent = nullptr);

    // Starts over from a record's emoji (none only where that is allowed) and paper.
    void reset(const std::optional<QString>& emoji, Argb paper);

    const Offer& offer() const { return offer_; }
    Look look() const { return offer_.look; }
    QStringList emojiChoices() const { return offer_.emoji; }
    bool emojiOptional() const { return offer_.emojiOptional; }
    QList<QColor> paperChoices() const;
    QStringList paperValues() const;

    const std::optional<QString>& emoji() const { return emoji_; }
    QString emojiText() const { return emoji_.value_or(QString()); }
    bool hasEmoji() const { return emoji_.has_value(); }
    Argb paper() const { return paper_; }
    QColor paperColor() const { return QColor::fromRgba(paper_); }
    int paperIndex() const { return static_cast<int>(offer_.papers.indexOf(paper_)); }

    // Each takes only what is offered; anything else leaves the choice as it is.
    Q_INVOKABLE void chooseEmoji(const QString& emoji);
    Q_INVOKABLE void clearEmoji();
    Q_INVOKABLE void choosePaper(int index);

signals:
    void emojiChanged();
    void paperChanged();

private:
    Offer offer_;
    std::optional<QString> emoji_;
    Argb paper_ = 0;
};

} // namespace varn
