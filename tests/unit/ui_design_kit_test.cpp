/*
 * Checks the kit's layout, navigation, drawing and input helpers as plain functions, without
 * opening a window. Most tests run a table of inputs through one helper and tag each failure with
 * the input that caused it. The glyph tests paint into an offscreen 100 × 100 image and probe
 * pixel alpha. The markup test reads every bundled QML view from the resource tree, and the drag
 * test feeds `DragEnd::outcome` grab transitions paired with pointer states.
 */
#include "ui/kit/design_kit.h"
#include "ui/kit/drag_end.h"
#include "ui/kit/nav_kind.h"
#include "ui/kit/navigation_glyph.h"
#include "ui/kit/viewport.h"
#include "ui/workspace/notebook_outline_painter.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QEventPoint>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

using namespace varn;

// The loop runs up to pageCount over a nine-entry array, so the labels must stay in enum order:
// label i maps to kind i. Any other string, including one differing only in case or spacing and
// the empty string, falls back to Settings.
TEST(NavKindForLabel, MatchesExactlyAndFallsBackToSettings)
{
    const QString labels[] = {"Today",   "Stickyboard", "Journal", "Brain Dump", "Insights",
                              "Archive", "Collections", "Notes",   "Settings"};
    for (int index = 0; index < pageCount; ++index)
        EXPECT_EQ(static_cast<int>(v3NavKindForLabel(labels[index])), index) << labels[index].toStdString();
    for (const char* other : {"today", "NOTES", "Brain dump", "", "Board"})
        EXPECT_EQ(v3NavKindForLabel(QString::fromLatin1(other)), VarnV3NavKind::Settings) << other;
}

// Kinds are checked in pairs that share an accent. Two absolute values anchor the pairs, so a
// change to the palette also shows up here.
TEST(NavKind, AccentsArePairedAsDesigned)
{
    EXPECT_EQ(navAccent(VarnV3NavKind::Today), navAccent(VarnV3NavKind::Stickyboard));
    EXPECT_EQ(navAccent(VarnV3NavKind::Journal), navAccent(VarnV3NavKind::Collections));
    EXPECT_EQ(navAccent(VarnV3NavKind::BrainDump), navAccent(VarnV3NavKind::Notes));
    EXPECT_EQ(navAccent(VarnV3NavKind::Archive), navAccent(VarnV3NavKind::Settings));
    EXPECT_EQ(navAccent(VarnV3NavKind::Insights), 0xFFA44724u);
    EXPECT_EQ(navAccent(VarnV3NavKind::Today), 0xFFC65A33u);
}

TEST(Viewport, EffectiveWidthAndHeaderRules)
{
    // 1000 at ratio 1.5 with a physical width of 1050 is not really scaled: 1000 / 1.5.
    EXPECT_NEAR(v3EffectiveViewportWidth(1000, 1.5, 1050), 666.667, 0.001);
    // 1000 × 1.5 is exactly 1500, so the width counts as scaled and stays 1000.
    EXPECT_DOUBLE_EQ(v3EffectiveViewportWidth(1000, 1.5, 1500), 1000);
    // At ratio 1.25, a physical width equal to the logical one leaves the width as it is, unlike
    // the 1.5 case above.
    EXPECT_DOUBLE_EQ(v3EffectiveViewportWidth(1000, 1.25, 1000), 1000);
    // A physical width of 0 leaves the width unchanged, even at ratio 2.
    EXPECT_DOUBLE_EQ(v3EffectiveViewportWidth(1000, 2, 0), 1000);

    // An infinite layout width puts no cap on the header.
    const double unbounded = std::numeric_limits<double>::infinity();
    struct Case {
        double effective;
        double layout;
        double available;
        bool narrow;
    };
    // From an effective width of 700 up, 288 is subtracted and the result is capped by the layout
    // width. For example, 1100 gives 812, and a 700 cap brings that down to 700. Below 700 only
    // the cap applies, so 250 capped at 100 gives 100. Here 712 and below count as narrow, while
    // 720 and 812 do not.
    const Case cases[] = {
        {666.667, unbounded, 666.667, true}, // below 700 nothing is subtracted
        {1000, 900, 712, true},
        {1100, 900, 812, false},
        {1100, 700, 700, true},
        {700, unbounded, 412, true},
        {250, 100, 100, true},
        {1008, unbounded, 720, false},
    };
    for (const Case& c : cases) {
        const double available = pageHeaderAvailableWidth(c.effective, c.layout);
        EXPECT_NEAR(available, c.available, 0.001) << c.effective << " / " << c.layout;
        EXPECT_EQ(isNarrowPageHeader(available), c.narrow) << c.effective << " / " << c.layout;
    }
    // A negative layout width behaves like no cap: 1000 − 288 = 712.
    EXPECT_DOUBLE_EQ(DesignKit::headerAvailableWidth(1000, -1), 712);
}

// 700 is the first width that is not mobile. Below it the content takes the whole width, and from
// 700 up it loses 224 + 64 + 1 = 289.
TEST(Viewport, MobileBreakpointAndContentWidth)
{
    EXPECT_TRUE(isMobileWidth(699));
    EXPECT_FALSE(isMobileWidth(700));
    EXPECT_DOUBLE_EQ(v3ContentWidth(699), 699);
    EXPECT_DOUBLE_EQ(v3ContentWidth(1280), 1280 - 224 - 64 - 1);
    EXPECT_DOUBLE_EQ(v3ContentWidth(700), 700 - 289);
}

TEST(Viewport, RevealOffsetMovesAsLittleAsItCan)
{
    // A 400 × 300 view over 1000 × 2000 content, 8 clear of the edges.
    const QSizeF view(400, 300), content(1000, 2000);
    // The offset only moves on an axis where the target, with its margin, falls outside the view.
    // It is then clamped to the range 0 to content minus view. For "below": 600 + 8 − 300 = 308.
    // For "above": 200 − 8 = 192. For "near the end": 2000 + 8 − 300 = 1708, clamped to 2000 − 300
    // = 1700, and 1000 + 8 − 400 = 608, clamped to 600. For "near the start": 3 − 8 clamps to 0.
    const struct {
        const char* name;
        QPointF offset;
        QRectF target;
        QPointF expected;
    } cases[] = {
        {"already shown", {0, 100}, {50, 150, 100, 100}, {0, 100}},
        {"below: its bottom comes up", {0, 100}, {50, 500, 100, 100}, {0, 308}},
        {"above: its top comes down", {0, 400}, {50, 200, 100, 100}, {0, 192}},
        {"to the right", {0, 0}, {600, 20, 100, 100}, {308, 0}},
        {"near the start: not before 0", {100, 100}, {2, 3, 50, 50}, {0, 0}},
        {"near the end: not past the content", {0, 0}, {900, 1950, 100, 50}, {600, 1700}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(revealOffset(c.offset, view, c.target, content, 8), c.expected) << c.name;
    // Content smaller than the view never scrolls.
    EXPECT_EQ(revealOffset({0, 0}, view, {0, 250, 50, 100}, QSizeF(300, 200), 8), QPointF(0, 0));
}

// Keypad Enter arrives with KeypadModifier as well as Control and must still submit, so the check
// cannot require Control alone. Shift+Return and Ctrl+S do not submit.
TEST(Keys, ControlEnterSubmitsAndPlainEnterDoesNot)
{
    const struct {
        int key;
        int modifiers;
        bool submits;
    } cases[] = {{Qt::Key_Return, Qt::ControlModifier, true},
                 {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, true},
                 {Qt::Key_Return, Qt::NoModifier, false},
                 {Qt::Key_Return, Qt::ShiftModifier, false},
                 {Qt::Key_S, Qt::ControlModifier, false}};
    for (const auto& c : cases)
        EXPECT_EQ(DesignKit::isSubmitKey(c.key, c.modifiers), c.submits) << c.key << " " << c.modifiers;
}

// The compact switch is a strict less-than at 680, so even 679.5 is compact. Compact entries
// shrink the icon from 24 to 20 and the label from 13 to 11.
TEST(SidebarEntries, CompactBelowSixHundredEightyAndTheirMetrics)
{
    EXPECT_TRUE(DesignKit::compactSidebar(679.5));
    EXPECT_FALSE(DesignKit::compactSidebar(680));
    const NavItemMetrics normal = DesignKit::navItemMetrics(false);
    const NavItemMetrics compact = DesignKit::navItemMetrics(true);
    EXPECT_EQ(normal.iconDiameter, 24);
    EXPECT_EQ(compact.iconDiameter, 20);
    EXPECT_EQ(normal.labelSize, 13);
    EXPECT_EQ(compact.labelSize, 11);
    EXPECT_EQ(compact.gap, 3);
}

// Each of the two flags raises the fill alpha on its own: 32, 70, 48 and 105 across the four
// combinations. The border has alpha 0 when both flags are false, 175 and 210 in the other cases
// checked. The glyph turns white when its flag is set and otherwise takes a fixed colour.
TEST(NavigationIcon, FillAndBorderFollowSelectionAndBrightness)
{
    const int journal = static_cast<int>(VarnV3NavKind::Journal);
    EXPECT_EQ(DesignKit::navIconFill(journal, false, false).alpha(), 32);
    EXPECT_EQ(DesignKit::navIconFill(journal, true, false).alpha(), 70);
    EXPECT_EQ(DesignKit::navIconFill(journal, false, true).alpha(), 48);
    EXPECT_EQ(DesignKit::navIconFill(journal, true, true).alpha(), 105);
    EXPECT_EQ(DesignKit::navIconBorder(journal, true, true).alpha(), 210);
    EXPECT_EQ(DesignKit::navIconBorder(journal, false, true).alpha(), 175);
    EXPECT_EQ(DesignKit::navIconBorder(journal, false, false).alpha(), 0);
    EXPECT_EQ(DesignKit::navGlyphColor(journal, true), QColor(Qt::white));
    EXPECT_EQ(DesignKit::navGlyphColor(journal, false).rgba(), 0xFFE8B07Au);
}

namespace {

// Paints one glyph in black onto a transparent 100 × 100 image, so that any opaque pixel is ink
// from that glyph alone.
QImage glyph(VarnV3NavKind kind)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintNavigationGlyph(painter, QRectF(0, 0, 100, 100), kind, Qt::black);
    return image;
}

// Only alpha above 200 counts as ink, so antialiased edge pixels with partial coverage read as
// empty.
bool inked(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) > 200; }

} // namespace

TEST(NavigationGlyphs, AreDrawnWhereTheirGeometrySays)
{
    struct Point {
        VarnV3NavKind kind;
        int x;
        int y;
        bool ink;
    };
    // Points on and off each glyph's strokes and fills, in a 100 × 100 area.
    const Point points[] = {
        {VarnV3NavKind::Today, 50, 50, true},  // centre dot
        {VarnV3NavKind::Today, 74, 50, true},  // ring at radius 0.24
        {VarnV3NavKind::Today, 62, 50, false}, // between dot and ring
        {VarnV3NavKind::Stickyboard, 40, 32, true},
        {VarnV3NavKind::Stickyboard, 40, 41, false}, // gap between the bars
        {VarnV3NavKind::Stickyboard, 69, 70, true},  // the post
        {VarnV3NavKind::Journal, 27, 50, true},
        {VarnV3NavKind::Journal, 50, 47, true},
        {VarnV3NavKind::Journal, 50, 55, false},
        {VarnV3NavKind::BrainDump, 68, 30, true},
        {VarnV3NavKind::BrainDump, 20, 80, false},
        {VarnV3NavKind::Insights, 69, 30, true},
        {VarnV3NavKind::Insights, 31, 45, false}, // above the short bar
        {VarnV3NavKind::Archive, 50, 32, true},
        {VarnV3NavKind::Archive, 50, 51, true},
        {VarnV3NavKind::Archive, 50, 62, false},
        {VarnV3NavKind::Collections, 18, 46, true},
        {VarnV3NavKind::Collections, 50, 50, false},
        {VarnV3NavKind::Notes, 30, 50, true},
        {VarnV3NavKind::Notes, 50, 46, true},
        {VarnV3NavKind::Notes, 50, 70, false},
        {VarnV3NavKind::Settings, 50, 30, true}, // ring at radius 0.2
        {VarnV3NavKind::Settings, 50, 14, true}, // top tooth
        {VarnV3NavKind::Settings, 50, 50, false},
    };
    // Each point renders its glyph afresh, so no point depends on another.
    for (const Point& p : points) {
        EXPECT_EQ(inked(glyph(p.kind), p.x, p.y), p.ink)
            << navLabel(p.kind).toStdString() << " at " << p.x << "," << p.y;
    }
}

// For 300 × 200 the outline is inset to x 5…295. Each top step advances 290 / 28, so step 14 sits
// at x = 150. Element 29 ends the right edge at (298, 195), and the bottom runs back to (5,
// 198.7).
TEST(NotebookOutline, RunsAWavyTopAndBottomAroundThePanel)
{
    const QPainterPath path = notebookOutlinePath(QSizeF(300, 200));
    // Start, 28 top steps, the right edge, 29 bottom steps back, and the closing line.
    ASSERT_EQ(path.elementCount(), 1 + 28 + 1 + 29 + 1);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(5, 2));
    EXPECT_EQ(QPointF(path.elementAt(29)), QPointF(298, 195));
    for (int i = 1; i <= 28; ++i) {
        const QPointF top = path.elementAt(i);
        EXPECT_DOUBLE_EQ(top.x(), 5 + 290.0 * i / 28);
        EXPECT_NEAR(top.y(), 2, 0.7);
    }
    const QPointF bottomLeft = path.elementAt(58);
    EXPECT_DOUBLE_EQ(bottomLeft.x(), 5);
    EXPECT_DOUBLE_EQ(bottomLeft.y(), 198 + 0.7);
    EXPECT_EQ(QPointF(path.elementAt(59)), QPointF(5, 2)) << "the outline closes on its start";
}

// Qt reads a plain Text's words as markup when they look like tags, so every
// text of the interface is a VarnText, which shows them as they are written;
// scenes only reach the pages, this reaches every dialog and menu too.
TEST(PlainText, NoViewDrawsTextThatCouldBeReadAsMarkup)
{
    // Matches a Text or Label element opened with a brace, at line start or after a character that
    // is neither a word character nor a dot, optionally with one module prefix such as
    // "Controls.Label {". Because a word character before "Text" defeats the match, "VarnText {"
    // does not match.
    const QRegularExpression markupCapable(QStringLiteral(R"((^|[^\w.])(\w+\.)?(Text|Label)\s*\{)"),
                                           QRegularExpression::MultilineOption);
    QStringList offenders;
    int views = 0;
    // Every file is counted, the skipped one included. The count of over 100 makes sure the
    // resource tree was actually found, since an empty walk would otherwise pass with no
    // offenders.
    for (QDirIterator it(QStringLiteral(":/qt/qml/Varn/Ui"), {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        ++views;
        // VarnText.qml is itself built on Text, so it is the one file allowed to declare one.
        if (path.endsWith(QLatin1String("/VarnText.qml")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        if (markupCapable.match(QString::fromUtf8(file.readAll())).hasMatch())
            offenders.append(path);
    }
    EXPECT_GT(views, 100);
    EXPECT_EQ(offenders, QStringList());
}

// A drag ends as a drop only when the user let go of the pointer; a grab that
// something else took, or that the window gave up while the button was still
// down, ends it with nothing kept.
TEST(DragEnd, OnlyTheUngrabOfAReleasedPointerIsADrop)
{
    using State = QEventPoint::State;
    // Only an exclusive ungrab of a released point drops. A cancelled grab is abandoned even when
    // released, an exclusive ungrab while the point is still updated or stationary is abandoned,
    // and a new grab or a passive ungrab leaves the drag held.
    const struct {
        QPointingDevice::GrabTransition transition;
        State state;
        DragEnd::Outcome expected;
    } cases[] = {
        {QPointingDevice::UngrabExclusive, State::Released, DragEnd::Dropped},
        {QPointingDevice::UngrabExclusive, State::Updated, DragEnd::Abandoned},
        {QPointingDevice::UngrabExclusive, State::Stationary, DragEnd::Abandoned},
        {QPointingDevice::CancelGrabExclusive, State::Updated, DragEnd::Abandoned},
        {QPointingDevice::CancelGrabExclusive, State::Released, DragEnd::Abandoned},
        {QPointingDevice::GrabExclusive, State::Updated, DragEnd::Held},
        {QPointingDevice::UngrabPassive, State::Released, DragEnd::Held},
    };
    for (const auto& c : cases) {
        // The point has id 0 and empty positions, so in these cases only its state and the
        // transition decide the outcome.
        const QEventPoint point(0, c.state, QPointF(), QPointF());
        EXPECT_EQ(DragEnd::outcome(c.transition, point), c.expected)
            << static_cast<int>(c.transition) << " " << static_cast<int>(c.state);
    }
}
