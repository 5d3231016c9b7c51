/*
 * Checks that the bundled fonts register and resolve as expected. The suite fixture registers them
 * once before any test, fontOf builds 24-pixel fonts by family, weight and italic, and glyphRuns
 * lays out one line so a test can see which font drew each glyph. The tests compare resolved
 * family and style names, check that icon names draw as single glyphs and that emoji fall back to
 * a colour font, and check the warning logged when one face fails to load. WarningCapture collects
 * that warning by swapping the Qt message handler for its own lifetime.
 */
#include "test_printers.h"
#include "ui/bundled_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

using namespace varn;

namespace {

class BundledFontsTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests, so every test sees the families already in the font
    // database.
    static void SetUpTestSuite() { registerBundledFonts(); }
};

QFont fontOf(const QString& family, int weight = QFont::Normal, bool italic = false)
{
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    // A fixed pixel size lets the icon test compare a text advance directly with pixelSize().
    font.setPixelSize(24);
    return font;
}

// The glyph runs of one line of text, each with the family of the font that drew it.
QList<QGlyphRun> glyphRuns(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    // No line width is set, so the whole string fits on the one line, and every glyph run of the
    // text is returned.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

// Collects the warnings logged while it lives.
class WarningCapture {
public:
    WarningCapture()
    {
        // The list is cleared first, so warnings from an earlier capture are not counted. It is a
        // static because the handler lambda captures nothing and cannot reach this object.
        warnings().clear();
        // A capture-less lambda converts to the plain function pointer that qInstallMessageHandler
        // takes. Messages other than warnings are dropped here rather than passed on to the
        // previous handler.
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg)
                warnings().append(message);
        });
    }
    // Restores the handler that was saved at construction.
    ~WarningCapture() { qInstallMessageHandler(previous_); }
    static QStringList& warnings()
    {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler previous_;
};

} // namespace

TEST_F(BundledFontsTest, EveryBundledFamilyIsLoaded)
{
    // The returned names, such as DMSans, are not the database family names, such as DM Sans, so
    // both lists are checked.
    EXPECT_EQ(registerBundledFonts(), QStringList({"DMSans", "Fraunces", "Kalam", "Material Symbols Rounded"}));
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"DM Sans", "Fraunces", "Kalam", "Material Symbols Rounded"})
        EXPECT_TRUE(families.contains(QLatin1String(family))) << family;
}

TEST_F(BundledFontsTest, WeightsAndStylesResolveToTheirOwnBundledFace)
{
    struct Case {
        const char* family;
        int weight;
        bool italic;
        const char* resolvedFamily;
        const char* resolvedStyle;
    };
    const Case cases[] = {
        {"DMSans", 400, false, "DM Sans", "Regular"},    {"DMSans", 500, false, "DM Sans", "Medium"},
        {"DMSans", 600, false, "DM Sans", "SemiBold"},   {"DMSans", 700, false, "DM Sans", "Bold"},
        {"DMSans", 800, false, "DM Sans", "ExtraBold"},  {"DMSans", 400, true, "DM Sans", "Italic"},
        {"Fraunces", 400, false, "Fraunces", "Regular"}, {"Fraunces", 600, false, "Fraunces", "SemiBold"},
        {"Fraunces", 700, false, "Fraunces", "Bold"},    {"Kalam", 300, false, "Kalam", "Light"},
        {"Kalam", 400, false, "Kalam", "Regular"},       {"Kalam", 700, false, "Kalam", "Bold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << ' ' << c.weight << (c.italic ? " italic" : ""));
        const QFont font = fontOf(QLatin1String(c.family), c.weight, c.italic);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), QLatin1String(c.resolvedFamily));
        EXPECT_EQ(info.styleName(), QLatin1String(c.resolvedStyle));
        EXPECT_EQ(info.italic(), c.italic);
        // The Latin and Latin Extended halves of the face are one font: both are drawn by it.
        const QRawFont face = QRawFont::fromFont(font);
        EXPECT_TRUE(face.supportsCharacter(QLatin1Char('a')));
        EXPECT_TRUE(face.supportsCharacter(QChar(0x0105))); // ą
        EXPECT_TRUE(face.supportsCharacter(QChar(0x0142))); // ł
    }
}

TEST_F(BundledFontsTest, IconNamesDrawAsOneIconGlyph)
{
    const QFont icons = fontOf(QStringLiteral("Material Symbols Rounded"));
    for (const char* name : {"calendar_today", "view_kanban", "description", "more_horiz", "archive"}) {
        SCOPED_TRACE(name);
        // The name must shape into one run of one glyph with a non-empty outline. The advance
        // check then shows the whole word draws as a single icon one em wide, which is 24 here.
        const QList<QGlyphRun> runs = glyphRuns(QLatin1String(name), icons);
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs.first().rawFont().familyName(), "Material Symbols Rounded");
        ASSERT_EQ(runs.first().glyphIndexes().size(), 1);
        EXPECT_FALSE(runs.first().rawFont().pathForGlyph(runs.first().glyphIndexes().first()).isEmpty());
        // Icons are square: one em wide, whatever the length of the name.
        EXPECT_EQ(QFontMetrics(icons).horizontalAdvance(QLatin1String(name)), icons.pixelSize());
    }
}

TEST_F(BundledFontsTest, EmojiInTextFamiliesComeFromTheColourEmojiFont)
{
    const QString emojiFamily = QStringLiteral("Noto Color Emoji");
    if (!QFontDatabase::hasFamily(emojiFamily))
        GTEST_SKIP() << "the colour-emoji font is not installed";
    for (const char* family : {"DMSans", "Fraunces", "Kalam"}) {
        SCOPED_TRACE(family);
        QStringList drawnBy;
        for (const QGlyphRun& run : glyphRuns(QString::fromUtf8("a\xF0\x9F\x98\x80"), fontOf(QLatin1String(family))))
            drawnBy.append(run.rawFont().familyName().toLower());
        // Sorting both lists makes the comparison independent of the order of the runs.
        drawnBy.sort();
        // The letter stays in the family's own face; the emoji (U+1F600) comes in colour.
        QStringList expected{QFontInfo(fontOf(QLatin1String(family))).family().toLower(), emojiFamily.toLower()};
        expected.sort();
        EXPECT_EQ(drawnBy, expected) << drawnBy.join(", ").toStdString();
    }
}

TEST_F(BundledFontsTest, FaceThatCannotBeLoadedIsReportedAndTheOthersStillLoad)
{
    const QString missing = QStringLiteral(":/varn/assets/fonts/Missing-Regular.ttf");
    const QList<BundledFontFace> faces = bundledFontFaces();
    // The second face is taken from the real bundled list so that it is known to load, while the
    // first path names no resource.
    const auto kalam = std::find_if(faces.begin(), faces.end(), [](const BundledFontFace& face) {
        return face.resourcePath.endsWith(QLatin1String("/Kalam-Regular.ttf"));
    });
    ASSERT_NE(kalam, faces.end());

    WarningCapture capture;
    const QStringList loaded = registerFontFaces({{missing, QStringLiteral("Missing")}, *kalam});

    // Only the family of the face that loaded is returned. The failed face produces exactly one
    // warning, and that warning names its path.
    EXPECT_EQ(loaded, QStringList({"Kalam"}));
    ASSERT_EQ(WarningCapture::warnings().size(), 1);
    EXPECT_TRUE(WarningCapture::warnings().first().contains(missing))
        << WarningCapture::warnings().first().toStdString();
}

TEST_F(BundledFontsTest, BrandMarkIsBundled)
{
    const QImage mark(QStringLiteral(":/varn/assets/brand/varn-approved/approved-mark.png"));
    ASSERT_FALSE(mark.isNull());
    // The mark is loaded from the resource system, so a null image means the file is not bundled.
    EXPECT_EQ(mark.size(), QSize(256, 256));
}
