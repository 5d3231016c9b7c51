/*
 * Holds the node dialog's working state between `open` and `result`. `open` loads an existing
 * node's id, text, emoji and paper, or clears them for a new node, then emits both signals.
 * `setText` follows typing, and `result` trims the text and packs it with the chooser's choices
 * into a draft.
 */
#include "ui/brain/brain_node_dialog.h"

#include "ui/brain/brain_geometry.h"

namespace varn {

void BrainNodeDialog::open(const std::optional<BrainNode>& node, bool narrow)
{
    narrow_ = narrow;
    if (node) {
        nodeId_ = node->id;
        text_ = node->text;
        // An edited node starts from its own emoji, none included: opening it must not give it one.
        chooser_.reset(node->emoji, node->paperColor);
    } else {
        nodeId_.reset();
        text_.clear();
        // A new node starts from the first emoji the chooser offers and the default node paper.
        chooser_.reset(chooser_.offer().emoji.constFirst(), brain::defaultNodePaper);
    }
    // Emitting both signals refreshes every bound property, since editing, title and narrow notify
    // on `opened` and text and previewText on `textChanged`.
    emit opened();
    emit textChanged();
}

QString BrainNodeDialog::title() const
{
    return editing() ? QStringLiteral("Edit brain node") : QStringLiteral("New brain node");
}

void BrainNodeDialog::setText(const QString& text)
{
    // Skipping an unchanged value keeps a QML field that writes back the same text from
    // re-emitting.
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
}

std::optional<BrainNodeDraft> BrainNodeDialog::result() const
{
    const QString trimmed = text_.trimmed();
    // Whitespace-only text gives no draft, for example "  " trims to "", while the stored text
    // keeps its spaces.
    if (trimmed.isEmpty())
        return std::nullopt;
    return BrainNodeDraft{
        .nodeId = nodeId_, .text = trimmed, .emoji = chooser_.emoji(), .paperColor = chooser_.paper()};
}

} // namespace varn
