#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("ui/notebook/notebook_note_dialog.h")

namespace varn {

class NotebookNoteDialog;
struct DoodleStroke;

// The page dialog's doodle area. It records the pointer's positions exactly
// as delivered (in its own coordinates, outside ones too) into the dialog's
// stroke, and draws the strokes clipped to its rounded shape.
//
// The finished strokes are drawn once into a cached image; a pointer move
// adds one segment to that image and repaints only the segment's rectangle,
// so drawing stays as quick on a page of thousands of points as on an empty one.
class DoodleCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(varn::NotebookNoteDialog* editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit DoodleCanvas(QQuickItem* parent = nullptr);

    NotebookNoteDialog* editor() const { return editor_; }
    void setEditor(NotebookNoteDialog* editor);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

    void paint(QPainter* painter) override;

    // The cached drawing, for tests: finished strokes and the stroke so far.
    const QImage& cachedDrawing() const { return cache_; }

signals:
    void editorChanged();
    void cornerRadiusChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Draws every finished stroke (and the stroke under way) into a new cache.
    void redrawCache();
    void drawSegment(QPointF from, QPointF to);
    void finishStroke();

    QPointer<NotebookNoteDialog> editor_;
    double cornerRadius_ = 8;
    QImage cache_;
    bool drawing_ = false;
};

} // namespace varn
