#include "ui/board/stickyboard_card_model.h"
#include "ui/board/stickyboard_layout.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <algorithm>
#include <set>

using namespace varn;

namespace {

constexpr double boardWidth = 1100;
const QSizeF windowSize(1100, 700);

// `count` notes spread over the three lanes, each 300 below the one before in its lane.
QList<StickyNote> tallBoard(int count)
{
    QList<StickyNote> notes;
    for (int i = 0; i < count; ++i) {
        StickyNote note;
        note.id = QStringLiteral("n%1").arg(i);
        note.text = QStringLiteral("Note %1").arg(i);
        note.status = NoteStatus(i % 3);
        note.x = 40 + (i % 3) * 370;
        note.y = 60 + (i / 3) * 300.0;
        notes.append(note);
    }
    return notes;
}

// The model over a board, checked throughout by Qt's own model tester: every
// insert, remove and change it announces is consistent with what it then holds.
class CardModelTest : public ::testing::Test {
protected:
    StickyboardCardModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QList<StickyNote> notes;
    StickyboardLayout layout;

    void show(QList<StickyNote> shown)
    {
        notes = std::move(shown);
        layout = layoutStickyboard(notes, boardWidth);
        model.reset(notes, layout);
    }

    std::set<QString> shownIds() const
    {
        std::set<QString> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.insert(model.data(model.index(row), StickyboardCardModel::NoteIdRole).toString());
        return ids;
    }

    // The ids of every card the area (grown by the margin) touches.
    std::set<QString> idsTouching(const QRectF& area) const
    {
        const double margin = StickyboardCardModel::viewportMargin;
        const QRectF grown = area.adjusted(-margin, -margin, margin, margin);
        std::set<QString> ids;
        for (const StickyboardCard& card : layout.cards) {
            if (QRectF(card.position, QSizeF(layout.cardWidth, card.height)).intersects(grown))
                ids.insert(notes.at(card.noteIndex).id);
        }
        return ids;
    }
};

// How many rows the rowsInserted or rowsRemoved signals caught name.
int rowsIn(const QSignalSpy& spy)
{
    int rows = 0;
    for (const QList<QVariant>& signal : spy)
        rows += signal.at(2).toInt() - signal.at(1).toInt() + 1;
    return rows;
}

// How many rows the dataChanged signals caught name.
int rowsChanged(const QSignalSpy& spy)
{
    int rows = 0;
    for (const QList<QVariant>& signal : spy)
        rows += signal.at(1).toModelIndex().row() - signal.at(0).toModelIndex().row() + 1;
    return rows;
}

} // namespace

TEST_F(CardModelTest, OnlyTheCardsInAndNearTheViewportHaveRows)
{
    show(tallBoard(5000));
    EXPECT_EQ(model.rowCount(), 0) << "nothing is on screen before the view says where it looks";

    for (const double top : {0.0, 40'000.0, layout.height - windowSize.height()}) {
        const QRectF viewport(QPointF(0, top), windowSize);
        model.setViewport(viewport);
        const std::set<QString> expected = idsTouching(viewport);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(shownIds(), expected) << "viewport top " << top;
        EXPECT_LT(model.rowCount(), 60);
    }
}

TEST_F(CardModelTest, ScrollingReusesTheRowsOfCardsThatLeft)
{
    show(tallBoard(5000));
    model.setViewport(QRectF(QPointF(0, 10'000), windowSize));
    const int rows = model.rowCount();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // A whole screen further down: every card is another, the items stay.
    const QRectF next(QPointF(0, 12'000), windowSize);
    model.setViewport(next);
    EXPECT_EQ(shownIds(), idsTouching(next));
    EXPECT_EQ(resets.count(), 0);
    // Only the difference in count is inserted or removed; every other row is handed over.
    const int insertedRows = rowsIn(inserted);
    const int removedRows = rowsIn(removed);
    EXPECT_EQ(insertedRows - removedRows, model.rowCount() - rows);
    EXPECT_EQ(std::min(insertedRows, removedRows), 0);
    EXPECT_GE(rowsChanged(changed), std::min(rows, model.rowCount()));

    // The same place again: nothing to tell.
    changed.clear();
    model.setViewport(next);
    model.reset(notes, layout);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(CardModelTest, CardsCarryTheirPlaceInTheDrawingOrder)
{
    show(tallBoard(30));
    model.setViewport(QRectF(QPointF(0, 0), QSizeF(boardWidth, layout.height)));
    ASSERT_EQ(model.rowCount(), 30);
    for (int row = 0; row < model.rowCount(); ++row) {
        const int order = model.data(model.index(row), StickyboardCardModel::DrawOrderRole).toInt();
        const StickyboardCard& place = layout.cards.at(order);
        EXPECT_EQ(model.data(model.index(row), StickyboardCardModel::NoteIdRole).toString(),
                  notes.at(place.noteIndex).id);
        EXPECT_EQ(model.data(model.index(row), StickyboardCardModel::CardYRole).toDouble(), place.position.y());
    }
}

TEST_F(CardModelTest, APinnedCardKeepsItsRowAnywhere)
{
    show(tallBoard(5000));
    model.setViewport(QRectF(QPointF(0, 0), windowSize));
    model.setPinned({QStringLiteral("n0")});
    model.setViewport(QRectF(QPointF(0, 30'000), windowSize));
    EXPECT_TRUE(shownIds().count(QStringLiteral("n0")));
    model.setPinned({});
    EXPECT_FALSE(shownIds().count(QStringLiteral("n0")));
}

TEST_F(CardModelTest, AChangedCardIsToldInPlace)
{
    QList<StickyNote> board = tallBoard(60);
    show(board);
    model.setViewport(QRectF(QPointF(0, 0), windowSize));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    board[1].steps = {TaskStep{.id = QStringLiteral("s"), .text = QStringLiteral("Water"), .completed = true}};
    show(board);
    ASSERT_EQ(changed.count(), 1);
    const QModelIndex row = changed.first().at(0).toModelIndex();
    EXPECT_EQ(model.data(row, StickyboardCardModel::NoteIdRole).toString(), "n1");
    EXPECT_TRUE(model.data(row, StickyboardCardModel::StepsRole).value<QList<StickyStepItem>>().first().completed);

    // A note gone from view takes its row with it; nothing else moves.
    board.removeAt(0);
    show(board);
    EXPECT_FALSE(shownIds().count(QStringLiteral("n0")));
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(shownIds(), idsTouching(QRectF(QPointF(0, 0), windowSize)));
}
