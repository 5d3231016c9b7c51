/*
 * Turns the notebook's notes into the flat row list the touch board shows, grouped by lane. On
 * later updates, RowUpdate matches old rows to new ones by key and is told whether a matched row
 * is drawn differently. After every change, a hash from note id to card row is rebuilt so that
 * lookups by id stay in step with row positions. Rows are read through data under the role names
 * in roleNames.
 */
#include "ui/board/mobile_stickyboard_model.h"

#include "ui/board/stickyboard_card_model.h"
#include "ui/board/stickyboard_lanes.h"
#include "ui/kit/row_update.h"

#include <QColor>

#include <array>

namespace varn {
namespace {

QString sectionKey(char kind, NoteStatus status) { return QLatin1Char(kind) + enumNameText(status); }

} // namespace

QString MobileStickyboardModel::kindName(RowKind kind)
{
    switch (kind) {
    case RowKind::header:
        return QStringLiteral("header");
    case RowKind::card:
        return QStringLiteral("card");
    case RowKind::empty:
        return QStringLiteral("empty");
    case RowKind::closing:
        return QStringLiteral("closing");
    }
    // Reached only for a value outside the four kinds, which QML then reads as an empty string.
    return {};
}

QList<MobileStickyboardModel::Row> MobileStickyboardModel::rowsFor(const QList<StickyNote>& notes)
{
    // Non-archived notes are bucketed by the lane stickyboardLaneOf gives their status, keeping
    // their order in notes.
    std::array<QList<const StickyNote*>, stickyboardLaneCount> lanes;
    for (const StickyNote& note : notes) {
        if (!note.archived)
            lanes.at(static_cast<std::size_t>(stickyboardLaneOf(note.status))).append(&note);
    }

    QList<Row> rows;
    // Besides the cards, each lane adds at most three rows: a header, an empty hint and a closing
    // row.
    rows.reserve(notes.size() + 3 * stickyboardLaneCount);
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        const NoteStatus status = stickyboardLanes.at(lane).status;
        const QList<const StickyNote*>& cards = lanes.at(lane);
        // The header's count is the number of cards in its lane. A lane with two cards gives
        // header (count 2), card, card, closing. An empty lane gives header (count 0), empty,
        // closing.
        rows.append({RowKind::header, status, sectionKey('h', status), {}, static_cast<int>(cards.size())});
        for (const StickyNote* note : cards)
            rows.append({RowKind::card, status, sectionKey('c', status) + QLatin1Char(':') + note->id, *note, 0});
        // Card keys add ":" and the note id, so the same note in another lane has a different key.
        // RowUpdate therefore sees a move as one removal and one insertion.
        if (cards.isEmpty())
            rows.append({RowKind::empty, status, sectionKey('e', status), {}, 0});
        rows.append({RowKind::closing, status, sectionKey('x', status), {}, 0});
    }
    return rows;
}

bool MobileStickyboardModel::drawnAlike(const Row& a, const Row& b)
{
    return a.count == b.count && a.status == b.status && a.note.id == b.note.id && a.note.text == b.note.text
           && a.note.emoji == b.note.emoji && a.note.paperColor == b.note.paperColor && a.note.steps == b.note.steps;
}

void MobileStickyboardModel::setNotes(const QList<StickyNote>& notes)
{
    QList<Row> next = rowsFor(notes);
    // The first fill is a full model reset. After that, rows are updated in place.
    if (rows_.isEmpty()) {
        beginResetModel();
        rows_ = std::move(next);
        indexCards();
        endResetModel();
        return;
    }
    // Returns none for a row drawn alike, and otherwise an empty list of roles.
    const auto drawnChange = [](const Row& before, const Row& after) -> std::optional<QList<int>> {
        return drawnAlike(before, after) ? std::nullopt : std::optional<QList<int>>(QList<int>{});
    };
    RowUpdate::apply(
        *this, rows_, std::move(next), [](const Row& row) { return row.key; }, drawnChange);
    // Rows may have been inserted, removed or shifted, so the id-to-row hash is rebuilt every
    // time.
    indexCards();
}

void MobileStickyboardModel::indexCards()
{
    cardRows_.clear();
    cardRows_.reserve(rows_.size());
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        // A note twice on the board is found at its first card.
        if (rows_.at(row).kind == RowKind::card && !cardRows_.contains(rows_.at(row).note.id))
            cardRows_.insert(rows_.at(row).note.id, static_cast<int>(row));
    }
}

const StickyNote* MobileStickyboardModel::note(const QString& id) const
{
    const std::optional<int> row = cardRow(id);
    // The pointer refers into rows_ and is valid only until the next setNotes.
    return row ? &rows_.at(*row).note : nullptr;
}

std::optional<int> MobileStickyboardModel::cardRow(const QString& id) const
{
    const auto found = cardRows_.constFind(id);
    if (found == cardRows_.constEnd())
        return std::nullopt;
    return *found;
}

int MobileStickyboardModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MobileStickyboardModel::data(const QModelIndex& index, int role) const
{
    // Non-card rows carry a default note, so the note roles give that note's default values on
    // headers, hints and closing rows.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& row = rows_.at(index.row());
    switch (role) {
    case KindRole:
        return kindName(row.kind);
    case StatusRole:
        return enumNameText(row.status);
    case NoteIdRole:
        return row.note.id;
    case TextRole:
        return row.note.text;
    case EmojiRole:
        return row.note.emoji.value_or(QString());
    case PaperColorRole:
        return QColor::fromRgba(row.note.paperColor);
    case StepsRole:
        return QVariant::fromValue(stepsForQml(row.note.steps));
    case AccessibleNameRole:
        // Only card rows have an accessible name, and the other kinds give an empty string.
        return row.kind == RowKind::card ? stickyNoteAccessibleName(row.note) : QString();
    case CountRole:
        return row.count;
    default:
        return {};
    }
}

QHash<int, QByteArray> MobileStickyboardModel::roleNames() const
{
    return {{KindRole, "kind"},     {StatusRole, "status"},
            {NoteIdRole, "noteId"}, {TextRole, "noteText"},
            {EmojiRole, "emoji"},   {PaperColorRole, "paperColor"},
            {StepsRole, "steps"},   {AccessibleNameRole, "accessibleName"},
            {CountRole, "count"}};
}

// Fills the same fields that data gives for a card row, for a single note outside the list.
MobileCardItem mobileCardFields(const StickyNote& note)
{
    return {.id = note.id,
            .text = note.text,
            .status = enumNameText(note.status),
            .emoji = note.emoji.value_or(QString()),
            .paperColor = QColor::fromRgba(note.paperColor),
            .steps = stepsForQml(note.steps),
            .accessibleName = stickyNoteAccessibleName(note)};
}

} // namespace varn
