#include "mobile_stickyboard_model.h"

#include "stickyboard_card_model.h"
#include "stickyboard_lanes.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <vector>

namespace varn {
namespace {

// The positions in `targets` that form a longest strictly increasing run of
// targets, skipping the negative ones (rows that are gone). Those rows stay
// where they are; every other row is removed or inserted.
std::vector<bool> longestIncreasing(const QList<int>& targets)
{
    // tails[k]: the position of the smallest target ending a run of length k + 1.
    QList<qsizetype> tails;
    std::vector<qsizetype> previous(static_cast<std::size_t>(targets.size()), -1);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        if (targets.at(i) < 0)
            continue;
        const auto place = std::lower_bound(tails.begin(), tails.end(), targets.at(i),
                                            [&targets](qsizetype at, int target) { return targets.at(at) < target; });
        if (place != tails.begin())
            previous.at(static_cast<std::size_t>(i)) = *(place - 1);
        if (place == tails.end())
            tails.append(i);
        else
            *place = i;
    }
    std::vector<bool> kept(static_cast<std::size_t>(targets.size()), false);
    for (qsizetype at = tails.isEmpty() ? -1 : tails.last(); at >= 0; at = previous.at(static_cast<std::size_t>(at)))
        kept.at(static_cast<std::size_t>(at)) = true;
    return kept;
}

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
    return {};
}

QList<MobileStickyboardModel::Row> MobileStickyboardModel::rowsFor(const QList<StickyNote>& notes)
{
    std::array<QList<const StickyNote*>, stickyboardLaneCount> lanes;
    for (const StickyNote& note : notes) {
        if (!note.archived)
            lanes.at(static_cast<std::size_t>(stickyboardLaneOf(note.status))).append(&note);
    }

    QList<Row> rows;
    rows.reserve(notes.size() + 3 * stickyboardLaneCount);
    // A damaged notebook may hold an id twice; each card still needs a key of its own.
    QHash<QString, int> seen;
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        const NoteStatus status = stickyboardLanes.at(lane).status;
        const QList<const StickyNote*>& cards = lanes.at(lane);
        rows.append({RowKind::header, status, sectionKey('h', status), {}, static_cast<int>(cards.size())});
        for (const StickyNote* note : cards) {
            const int copies = seen[note->id]++;
            QString key = QLatin1Char('c') + note->id;
            if (copies > 0)
                key += QLatin1Char('#') + QString::number(copies);
            rows.append({RowKind::card, status, std::move(key), *note, 0});
        }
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
    if (rows_.isEmpty()) {
        beginResetModel();
        rows_ = std::move(next);
        indexCards();
        endResetModel();
        return;
    }

    // Where each row now is, then the most rows that can stay as they are.
    QHash<QString, int> nextRows;
    nextRows.reserve(next.size());
    for (qsizetype row = 0; row < next.size(); ++row)
        nextRows.insert(next.at(row).key, static_cast<int>(row));
    QList<int> targets;
    targets.reserve(rows_.size());
    for (const Row& row : std::as_const(rows_))
        targets.append(nextRows.value(row.key, -1));
    const std::vector<bool> kept = longestIncreasing(targets);

    // The others go, a run of neighbours at a time, from the end so earlier rows keep their numbers.
    for (qsizetype end = rows_.size(); end > 0;) {
        if (kept.at(static_cast<std::size_t>(end - 1))) {
            --end;
            continue;
        }
        qsizetype start = end - 1;
        while (start > 0 && !kept.at(static_cast<std::size_t>(start - 1)))
            --start;
        beginRemoveRows({}, static_cast<int>(start), static_cast<int>(end - 1));
        rows_.remove(start, end - start);
        endRemoveRows();
        end = start;
    }

    // What is left is in the new order: walk it, changing kept rows and inserting runs of new ones.
    qsizetype row = 0;
    for (qsizetype at = 0; at < next.size();) {
        if (row < rows_.size() && rows_.at(row).key == next.at(at).key) {
            if (!(rows_.at(row).note == next.at(at).note && rows_.at(row).count == next.at(at).count)) {
                const bool redraw = !drawnAlike(rows_.at(row), next.at(at));
                rows_[row] = std::move(next[at]);
                if (redraw) {
                    const QModelIndex changed = index(static_cast<int>(row));
                    emit dataChanged(changed, changed);
                }
            }
            ++row;
            ++at;
            continue;
        }
        qsizetype runEnd = at;
        while (runEnd < next.size() && !(row < rows_.size() && rows_.at(row).key == next.at(runEnd).key))
            ++runEnd;
        const qsizetype count = runEnd - at;
        beginInsertRows({}, static_cast<int>(row), static_cast<int>(row + count - 1));
        rows_.insert(row, count, Row{});
        std::move(next.begin() + at, next.begin() + runEnd, rows_.begin() + row);
        endInsertRows();
        row += count;
        at = runEnd;
    }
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
