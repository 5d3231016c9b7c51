/*
 * Keeps the chosen emoji and paper against a fixed offer. reset sets both without checking and
 * always signals. The choose and clear calls accept only what the offer allows and signal only on
 * a real change.
 */
#include "ui/kit/emoji_paper_chooser.h"

#include <utility>

namespace varn {

const EmojiPaperChooser::Offer& EmojiPaperChooser::badges()
{
    static const Offer offer{
        .emoji = {QStringLiteral("📌"), QStringLiteral("⭐"), QStringLiteral("💡"), QStringLiteral("🏠"),
                  QStringLiteral("💼"), QStringLiteral("🛒"), QStringLiteral("🎨")},
        .papers = {0xFFFFE8A8, 0xFFFFD9D0, 0xFFCFEAE3, 0xFFE2D8F3, 0xFFD8E8F5},
        .look = Look::Chips,
        .emojiOptional = true,
    };
    return offer;
}

EmojiPaperChooser::EmojiPaperChooser(Offer offer, QObject* parent) : QObject(parent), offer_(std::move(offer)) {}

void EmojiPaperChooser::reset(const std::optional<QString>& emoji, Argb paper)
{
    emoji_ = emoji;
    paper_ = paper;
    emit emojiChanged();
    emit paperChanged();
}

QList<QColor> EmojiPaperChooser::paperChoices() const
{
    QList<QColor> colors;
    colors.reserve(offer_.papers.size());
    // fromRgba keeps each paper's alpha byte along with its colour.
    for (const Argb paper : offer_.papers)
        colors.append(QColor::fromRgba(paper));
    return colors;
}

QStringList EmojiPaperChooser::paperValues() const
{
    QStringList values;
    values.reserve(offer_.papers.size());
    for (const Argb paper : offer_.papers)
        values.append(QString::number(paper));
    return values;
}

void EmojiPaperChooser::chooseEmoji(const QString& emoji)
{
    if (!offer_.emoji.contains(emoji) || emoji_ == emoji)
        return;
    emoji_ = emoji;
    emit emojiChanged();
}

void EmojiPaperChooser::clearEmoji()
{
    // An offer without optional emoji, such as a page mark's, never clears its emoji; clearing
    // when none is set emits nothing.
    if (!offer_.emojiOptional || !emoji_)
        return;
    emoji_.reset();
    emit emojiChanged();
}

void EmojiPaperChooser::choosePaper(int index)
{
    // Bounds are checked before at(), so index 5 of the five badge papers is ignored, and
    // re-picking the current paper emits nothing.
    if (index < 0 || index >= offer_.papers.size() || offer_.papers.at(index) == paper_)
        return;
    paper_ = offer_.papers.at(index);
    emit paperChanged();
}

} // namespace varn
