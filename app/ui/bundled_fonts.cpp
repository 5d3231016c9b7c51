#include "ui/bundled_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>

namespace varn {

namespace {

Q_LOGGING_CATEGORY(fontsLog, "varn.fonts")

// The colour-emoji fonts of Linux, Windows and macOS; whichever are installed serve as fallback.
QStringList installedEmojiFamilies()
{
    QStringList installed;
    for (const char* family : {"Noto Color Emoji", "Segoe UI Emoji", "Apple Color Emoji"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family)))
            installed.append(QLatin1String(family));
    }
    return installed;
}

} // namespace

QStringList registerFontFaces(const QList<BundledFontFace>& faces)
{
    QStringList loaded;
    QStringList textFamilies;
    for (const BundledFontFace& face : faces) {
        const int id = QFontDatabase::addApplicationFont(face.resourcePath);
        const QStringList declared = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (declared.isEmpty()) {
            qCWarning(fontsLog).noquote() << "Bundled font" << face.resourcePath << "could not be loaded; text in"
                                          << face.family << "falls back to a system font";
            continue;
        }
        if (!loaded.contains(face.family))
            loaded.append(face.family);
        // Appended in the order of the faces, so the family of the regular face comes first.
        if (!declared.contains(face.family, Qt::CaseInsensitive))
            QFont::insertSubstitutions(face.family, declared);
        if (face.text && !textFamilies.contains(face.family))
            textFamilies.append(face.family);
    }
    // After the declared families: a substitute is tried only for characters the faces lack.
    const QStringList emoji = installedEmojiFamilies();
    for (const QString& family : textFamilies)
        QFont::insertSubstitutions(family, emoji);
    return loaded;
}

QStringList registerBundledFonts()
{
    static const QStringList loaded = registerFontFaces(bundledFontFaces());
    return loaded;
}

} // namespace varn
