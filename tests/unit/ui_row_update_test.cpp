// The keyed row update every list model uses: what views are told when old
// rows become new ones, checked by Qt's own model tester throughout.
#include "model_recorder.h"
#include "ui/kit/row_update.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAbstractListModel>
#include <QPersistentModelIndex>

#include <algorithm>
#include <random>

using namespace varn;
using varn::test::ModelRecorder;

namespace {

// A row: its key, and the text it shows ("b*" is key b with other text).
struct Item {
    QString key;
    QString text;
    friend bool operator==(const Item&, const Item&) = default;
};

class ItemModel : public QAbstractListModel {
    friend class varn::RowUpdate;

public:
    enum Role { KeyRole = Qt::UserRole + 1, TextRole };

    void show(QList<Item> next, RowStepLimits limits = {})
    {
        const auto keyOf = [](const Item& item) { return item.key; };
        const auto compare = [](const Item& before, const Item& after) -> std::optional<QList<int>> {
            if (before.text == after.text)
                return std::nullopt;
            return QList<int>{TextRole};
        };
        RowUpdate::apply(*this, rows_, std::move(next), keyOf, compare, limits);
    }
    const QList<Item>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        if (role == KeyRole)
            return rows_.at(index.row()).key;
        return role == TextRole ? rows_.at(index.row()).text : QVariant();
    }

private:
    QList<Item> rows_;
};

// "a b* c" as rows.
QList<Item> itemsOf(const char* text)
{
    QList<Item> items;
    for (const QString& token : QString::fromUtf8(text).split(' ', Qt::SkipEmptyParts))
        items.append(Item{token.left(1), token});
    return items;
}

// Where each old row belongs in the new list by the documented pairing (the
// k-th row of a key with the k-th new row of that key), -1 when it goes.
QList<qsizetype> expectedTargets(const QList<Item>& before, const QList<Item>& after)
{
    QList<qsizetype> targets;
    QHash<QString, int> seen;
    for (const Item& item : before) {
        int occurrence = seen[item.key]++;
        qsizetype target = -1;
        for (qsizetype row = 0; row < after.size() && target < 0; ++row) {
            if (after.at(row).key == item.key && occurrence-- == 0)
                target = row;
        }
        targets.append(target);
    }
    return targets;
}

// Rows that must move at least: those staying outside a longest run already in order.
qsizetype fewestMoves(const QList<qsizetype>& targets)
{
    QList<qsizetype> kept;
    for (const qsizetype target : targets) {
        if (target >= 0)
            kept.append(target);
    }
    QList<qsizetype> longest(kept.size(), 1);
    qsizetype best = 0;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (kept.at(j) < kept.at(i))
                longest[i] = std::max(longest.at(i), longest.at(j) + 1);
        }
        best = std::max(best, longest.at(i));
    }
    return kept.size() - best;
}

// Shows `before`, then `after`, and checks that the rows are `after`, that
// every kept row's persistent index followed it and gone rows' indexes died.
QStringList update(const QList<Item>& before, const QList<Item>& after, RowStepLimits limits = {})
{
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.show(before);
    QList<QPersistentModelIndex> held;
    for (int row = 0; row < model.rowCount(); ++row)
        held.append(model.index(row));
    ModelRecorder recorder(model);

    model.show(after, limits);

    EXPECT_EQ(model.rows(), after);
    if (recorder.told != QStringList{"reset"}) {
        const QList<qsizetype> targets = expectedTargets(before, after);
        for (qsizetype row = 0; row < held.size(); ++row) {
            if (targets.at(row) < 0)
                EXPECT_FALSE(held.at(row).isValid()) << "old row " << row;
            else
                EXPECT_EQ(held.at(row).row(), targets.at(row)) << "old row " << row;
        }
    }
    return recorder.told;
}

TEST(RowUpdate, TellsViewsTheFewestSteps)
{
    const struct {
        const char* before;
        const char* after;
        QStringList told;
    } cases[] = {
        {"", "a b c", {"insert 0..2"}},
        {"a b c", "", {"remove 0..2"}},
        {"a b c", "a b c", {}},
        {"b c", "a b c", {"insert 0..0"}},
        {"a c", "a b c", {"insert 1..1"}},
        {"a b", "a b c", {"insert 2..2"}},
        {"a b c d", "a c", {"remove 1..1", "remove 2..2"}},
        {"a b c d", "b c d a", {"move 0 to 4"}},
        {"a b c d", "d a b c", {"move 3 to 0"}},
        {"a b c", "c b a", {"move 1 to 3", "move 0 to 3"}},
        {"a b c d", "d c b a", {"move 2 to 4", "move 1 to 4", "move 0 to 4"}},
        {"a b c", "a b* c", {"change 1"}},
        {"a b c", "a* b* c", {"change 0..1"}},
        {"a b c", "c* a b", {"move 2 to 0", "change 0"}},
        // A key twice pairs its rows in order: the first with the first.
        {"a a b", "b a a", {"move 2 to 0"}},
        {"a a", "a", {"remove 1..1"}},
        {"a", "a a", {"insert 1..1"}},
        {"a b c d e", "e* a x c", {"remove 1..1", "remove 2..2", "move 2 to 0", "change 0", "insert 2..2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        EXPECT_EQ(update(itemsOf(c.before), itemsOf(c.after)), c.told);
    }
}

TEST(RowUpdate, ChangedRowsAreToldOnlyTheirRoles)
{
    ItemModel model;
    model.show(itemsOf("a b"));
    QList<int> roles;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&roles](const QModelIndex&, const QModelIndex&, const QList<int>& told) { roles = told; });
    model.show(itemsOf("a b*"));
    EXPECT_EQ(roles, QList<int>{ItemModel::TextRole});
}

TEST(RowUpdate, BeyondItsLimitsViewsAreReset)
{
    const RowStepLimits fewRuns{.runs = 1};
    const RowStepLimits noMoves{.moves = 0};
    EXPECT_EQ(update(itemsOf("a b c d"), itemsOf("b d"), fewRuns), QStringList{"reset"});
    EXPECT_EQ(update(itemsOf("a b c d"), itemsOf("c d"), fewRuns), QStringList{"remove 0..1"});
    EXPECT_EQ(update(itemsOf("a b c"), itemsOf("b a c"), noMoves), QStringList{"reset"});

    // By default a long list turned around, or thinned to every other row, is one reset.
    QList<Item> many;
    for (int key = 0; key < 300; ++key)
        many.append(Item{QString::number(key), {}});
    const QList<Item> turned(many.crbegin(), many.crend());
    QList<Item> thinned;
    for (int key = 0; key < 300; key += 2)
        thinned.append(many.at(key));
    EXPECT_EQ(update(many, turned), QStringList{"reset"});
    EXPECT_EQ(update(many, thinned), QStringList{"reset"});
    EXPECT_EQ(update(itemsOf("a b c"), itemsOf("a c* x"), noMoves),
              QStringList({"remove 1..1", "change 1", "insert 2..2"}));
}

// Many shuffles of rows that come, go, change and move: the rows always end as
// the new ones, indexes follow, and no row moves that could have stayed.
TEST(RowUpdate, AnyShuffleEndsInTheNewRows)
{
    std::mt19937 random(20261218);
    const auto someOf = [&random](int pool) {
        QList<Item> items;
        for (int key = 0; key < pool; ++key) {
            if (random() % 3 != 0)
                items.append(Item{QString::number(key), random() % 4 == 0 ? QStringLiteral("other") : QString()});
        }
        std::shuffle(items.begin(), items.end(), random);
        return items;
    };
    for (int round = 0; round < 300; ++round) {
        const QList<Item> before = someOf(24);
        const QList<Item> after = someOf(24);
        SCOPED_TRACE(round);
        const QStringList told = update(before, after);
        const auto moves =
            std::count_if(told.cbegin(), told.cend(), [](const QString& line) { return line.startsWith("move"); });
        EXPECT_EQ(moves, fewestMoves(expectedTargets(before, after)));
    }
}

} // namespace
