#include "brain_node_dialog.h"

#include "brain_geometry.h"

namespace varn {

const QStringList BrainNodeDialog::emojiOptions = {
    QStringLiteral("📌"), QStringLiteral("⭐"),    QStringLiteral("💡"), QStringLiteral("🏠"),
    QStringLiteral("💼"), QStringLiteral("🛒"), QStringLiteral("🎨"),
};

const QList<Argb> BrainNodeDialog::paperOptions = {brain::defaultNodePaper, 0xFFFFD9D0, 0xFFCFEAE3, 0xFFE2D8F3,
                                                   0xFFD8E8F5};

void BrainNodeDialog::open(const std::optional<BrainNode>& node, bool narrow)
{
    narrow_ = narrow;
    if (node) {
        // An edited node starts from its own emoji, none included: opening it must not give it one.
        draft_ = {.nodeId = node->id, .text = node->text, .emoji = node->emoji, .paperColor = node->paperColor};
    } else {
        draft_ = {.nodeId = std::nullopt,
                  .text = {},
                  .emoji = emojiOptions.constFirst(),
                  .paperColor = brain::defaultNodePaper};
    }
    emit opened();
    emit textChanged();
    emit emojiChanged();
    emit paperColorChanged();
}

QString BrainNodeDialog::title() const
{
    return editing() ? QStringLiteral("Edit brain node") : QStringLiteral("New brain node");
}

void BrainNodeDialog::setText(const QString& text)
{
    if (text == draft_.text)
        return;
    draft_.text = text;
    emit textChanged();
}

QList<QColor> BrainNodeDialog::paperChoices()
{
    QList<QColor> list;
    for (const Argb paper : paperOptions)
        list.append(QColor::fromRgba(paper));
    return list;
}

void BrainNodeDialog::chooseEmoji(const QString& emoji)
{
    draft_.emoji = emoji;
    emit emojiChanged();
}

void BrainNodeDialog::clearEmoji()
{
    draft_.emoji.reset();
    emit emojiChanged();
}

void BrainNodeDialog::choosePaper(const QColor& color)
{
    draft_.paperColor = color.rgba();
    emit paperColorChanged();
}

std::optional<BrainNodeDraft> BrainNodeDialog::result() const
{
    BrainNodeDraft finished = draft_;
    finished.text = draft_.text.trimmed();
    if (finished.text.isEmpty())
        return std::nullopt;
    return finished;
}

} // namespace varn
