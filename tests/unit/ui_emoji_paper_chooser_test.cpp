/*
 * Tests EmojiPaperChooser, which holds one emoji and one paper colour, accepts a new choice only
 * when its Offer lists it, and signals each actual change. Each case builds a fresh chooser and
 * resets it to the offer's first emoji and paper. The signal spies are attached only after that
 * reset, so only the action under test is counted. The second test checks the lists the chooser
 * exposes and shows that reset keeps stored values even when they are outside the offer.
 */
#include "ui/kit/emoji_paper_chooser.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <optional>

using namespace varn;

namespace {

using Look = EmojiPaperChooser::Look;

// The emoji cannot be cleared here, and with only two papers, index 2 is already past the end.
const EmojiPaperChooser::Offer marks{
    .emoji = {QStringLiteral("😀"), QStringLiteral("😃")},
    .papers = {0xFFFFF8ED, 0xFFFFE8A8},
    .look = Look::Marks,
    .emojiOptional = false,
};

} // namespace

// The badges offer starts at 📌 and 0xFFFFE8A8. Choosing something not offered, the current value
// again, or an index outside 0…count−1 leaves the state unchanged and emits nothing. Clearing
// works only where the emoji is optional.
TEST(EmojiPaperChooser, TakesOnlyWhatItOffers)
{
    const EmojiPaperChooser::Offer& badges = EmojiPaperChooser::badges();
    const struct {
        const char* what;
        const EmojiPaperChooser::Offer& offer;
        std::function<void(EmojiPaperChooser&)> act;
        std::optional<QString> emoji;
        Argb paper;
        int emojiSignals;
        int paperSignals;
    } cases[] = {
        {"an offered emoji", badges, [](auto& c) { c.chooseEmoji("💡"); }, "💡", 0xFFFFE8A8, 1, 0},
        {"an emoji not offered", badges, [](auto& c) { c.chooseEmoji("😀"); }, "📌", 0xFFFFE8A8, 0, 0},
        {"the chosen emoji again", badges, [](auto& c) { c.chooseEmoji("📌"); }, "📌", 0xFFFFE8A8, 0, 0},
        {"a badge cleared", badges, [](auto& c) { c.clearEmoji(); }, std::nullopt, 0xFFFFE8A8, 1, 0},
        {"a page mark cleared", marks, [](auto& c) { c.clearEmoji(); }, "😀", 0xFFFFF8ED, 0, 0},
        {"an offered paper", badges, [](auto& c) { c.choosePaper(2); }, "📌", 0xFFCFEAE3, 0, 1},
        {"the chosen paper again", marks, [](auto& c) { c.choosePaper(0); }, "😀", 0xFFFFF8ED, 0, 0},
        {"a paper past the last", marks, [](auto& c) { c.choosePaper(2); }, "😀", 0xFFFFF8ED, 0, 0},
        {"a paper before the first", badges, [](auto& c) { c.choosePaper(-1); }, "📌", 0xFFFFE8A8, 0, 0},
    };
    for (const auto& c : cases) {
        EmojiPaperChooser chooser(c.offer);
        chooser.reset(c.offer.emoji.constFirst(), c.offer.papers.constFirst());
        QSignalSpy emojiSignals(&chooser, &EmojiPaperChooser::emojiChanged);
        QSignalSpy paperSignals(&chooser, &EmojiPaperChooser::paperChanged);
        c.act(chooser);
        EXPECT_EQ(chooser.emoji(), c.emoji) << c.what;
        EXPECT_EQ(chooser.hasEmoji(), c.emoji.has_value()) << c.what;
        EXPECT_EQ(chooser.paper(), c.paper) << c.what;
        // paperIndex is the paper's position in the offer, so it is −1 for a paper the offer
        // lacks.
        EXPECT_EQ(chooser.paperIndex(), c.offer.papers.indexOf(c.paper)) << c.what;
        EXPECT_EQ(emojiSignals.count(), c.emojiSignals) << c.what;
        EXPECT_EQ(paperSignals.count(), c.paperSignals) << c.what;
    }
}

// paperValues lists each paper as an unsigned decimal string, so 0xFFFFE8A8 appears as 4294961320.
TEST(EmojiPaperChooser, OffersItsChoicesInOrderAndShowsAStoredRecordAsItIs)
{
    EmojiPaperChooser chooser(EmojiPaperChooser::badges());
    EXPECT_EQ(chooser.emojiChoices(), QStringList({"📌", "⭐", "💡", "🏠", "💼", "🛒", "🎨"}));
    EXPECT_EQ(chooser.paperChoices(),
              QList<QColor>({QColor::fromRgba(0xFFFFE8A8), QColor::fromRgba(0xFFFFD9D0), QColor::fromRgba(0xFFCFEAE3),
                             QColor::fromRgba(0xFFE2D8F3), QColor::fromRgba(0xFFD8E8F5)}));
    EXPECT_EQ(chooser.paperValues().first(), "4294961320");
    EXPECT_TRUE(chooser.emojiOptional());
    EXPECT_EQ(chooser.look(), Look::Chips);

    // A record stored with an emoji and a paper from elsewhere keeps them.
    chooser.reset(QStringLiteral("🌈"), 0xFFF2C978);
    EXPECT_EQ(chooser.emojiText(), "🌈");
    EXPECT_EQ(chooser.paperColor(), QColor::fromRgba(0xFFF2C978));
    EXPECT_EQ(chooser.paperIndex(), -1);
    // Without an emoji, emojiText is empty. 0xFFD8E8F5 is the fifth paper offered, so its index is
    // 4.
    chooser.reset(std::nullopt, 0xFFD8E8F5);
    EXPECT_EQ(chooser.emojiText(), "");
    EXPECT_FALSE(chooser.hasEmoji());
    EXPECT_EQ(chooser.paperIndex(), 4);
}
