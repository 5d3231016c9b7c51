#pragma once

#include "model/app_models.h"
#include "ui/kit/emoji_paper_chooser.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// What the page dialog holds while it is open.
struct NotebookPageValues {
    QString title;
    QString body;
    QString emoji = QStringLiteral("📝");
    Argb paperColor = 0xFFFFF8ED;
    QList<DoodleStroke> doodles;
};

// The page the dialog's values make. `original` is the page being edited
// (none for a new one); `now` is when the dialog opened; `idMicros` names a new page.
NotebookNote finishedNotebookPage(const std::optional<NotebookNote>& original, const NotebookPageValues& values,
                                  const Instant& now, std::int64_t idMicros);

// The edits of the page dialog laid over `current`, the record as it is now:
// its place, archive flag and creation time stay what they are now.
NotebookNote editedNotebookPage(const NotebookNote& current, const NotebookNote& finished);

// The page dialog's working state: a private copy of the page, its marks and
// paper, and the doodles with the stroke being drawn. Nothing reaches the
// notebook until the controller takes the result of "Keep page".
class NotebookNoteDialog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notebook controller opens the page dialog.")
    Q_PROPERTY(QString heading READ heading NOTIFY opened)
    Q_PROPERTY(bool narrow READ narrow NOTIFY opened)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY opened)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY opened)
    Q_PROPERTY(varn::EmojiPaperChooser* chooser READ chooser CONSTANT)
    Q_PROPERTY(QColor inkColor READ inkColor CONSTANT)

public:
    static constexpr int pageMarkCount = 18;
    // The first eighteen mood emoji and the four papers; a page always has a mark.
    static const EmojiPaperChooser::Offer& pageMarks();

    using QObject::QObject;

    // Starts over for `page` (none for a new page), opened at `now`.
    void open(const std::optional<NotebookNote>& page, const Instant& now, bool narrow);
    // The page was removed while open: "Keep page" now makes a new page.
    void becomeNewPage();

    bool editing() const { return original_.has_value(); }
    const std::optional<NotebookNote>& original() const { return original_; }
    const Instant& openedAt() const { return openedAt_; }
    NotebookPageValues values() const;
    // The page "Keep page" makes.
    NotebookNote finishedPage(std::int64_t idMicros) const;

    QString heading() const;
    bool narrow() const { return narrow_; }
    QString title() const { return title_; }
    // Typing changes no other property: no notification.
    void setTitle(const QString& title) { title_ = title; }
    QString body() const { return body_; }
    void setBody(const QString& body) { body_ = body; }
    EmojiPaperChooser* chooser() { return &chooser_; }
    static QColor inkColor();

    Q_INVOKABLE void clearDoodles();

    // The doodle area's drag: the first point, one point per update, the end.
    void beginStroke(QPointF point);
    void extendStroke(QPointF point);
    // True when the stroke was kept (it had two points or more).
    bool finishStroke();
    const QList<DoodlePoint>& activeStroke() const { return activeStroke_; }
    const QList<DoodleStroke>& doodles() const { return doodles_; }

signals:
    void opened();
    // The doodles were replaced as a whole (opened or cleared): redraw them all.
    void doodlesReset();

private:
    std::optional<NotebookNote> original_;
    QString title_;
    QString body_;
    QList<DoodleStroke> doodles_;
    EmojiPaperChooser chooser_{pageMarks(), this};
    QList<DoodlePoint> activeStroke_;
    Instant openedAt_;
    bool narrow_ = false;
};

} // namespace varn
