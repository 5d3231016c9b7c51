#pragma once

#include "model/app_models.h"
#include "ui/brain/brain_geometry.h"
#include "ui/brain/brain_node_dialog.h"
#include "ui/brain/brain_node_model.h"
#include "ui/kit/page_controller.h"

#include <QCoroTask>
#include <QHash>
#include <QLineF>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace varn {

// The Brain Dump page's state and changes: connect mode and the chosen
// source, the focused node, a node drag and a port drag, the canvas size,
// the node dialog, turning a node into a task and the narrow list's reorder.
// Every change is built from the snapshot as it is when it is applied; a
// node that sync removed meanwhile is reported, never silently recreated.
//
// A drag moves one value, `dragPosition`: only the dragged card and the
// edges layer follow it; the card models are not touched until it ends.
class BrainMapController : public varn::PageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the workspace.")
    Q_PROPERTY(bool connectMode READ connectMode WRITE setConnectMode NOTIFY selectionChanged)
    Q_PROPERTY(QString connectSourceId READ connectSourceId NOTIFY selectionChanged)
    Q_PROPERTY(QString focusedNodeId READ focusedNodeId NOTIFY selectionChanged)
    Q_PROPERTY(QString dragNodeId READ dragNodeId NOTIFY dragNodeChanged)
    Q_PROPERTY(QPointF dragPosition READ dragPosition NOTIFY dragMoved)
    // The node whose output port is being dragged, "" for none.
    Q_PROPERTY(QString portDragSourceId READ portDragSourceId NOTIFY portDragChanged)
    Q_PROPERTY(bool connectionDragActive READ connectionDragActive NOTIFY connectionDragChanged)
    Q_PROPERTY(QPointF connectionFrom READ connectionFrom NOTIFY connectionDragChanged)
    Q_PROPERTY(QPointF connectionTo READ connectionTo NOTIFY connectionDragChanged)
    Q_PROPERTY(QSizeF canvasSize READ canvasSize WRITE setCanvasSize NOTIFY canvasSizeChanged)
    Q_PROPERTY(bool narrow READ narrow WRITE setNarrow NOTIFY narrowChanged)
    Q_PROPERTY(bool hasNodes READ hasNodes NOTIFY nodesChanged)
    Q_PROPERTY(varn::BrainNodeModel* nodes READ nodes CONSTANT)
    Q_PROPERTY(varn::BrainNodeModel* listNodes READ listNodes CONSTANT)
    Q_PROPERTY(varn::BrainNodeDialog* dialog READ dialog CONSTANT)
    Q_PROPERTY(double nodeWidth READ nodeWidth CONSTANT)

public:
    explicit BrainMapController(PageHost& host, QObject* parent = nullptr);

    bool connectMode() const { return connectMode_; }
    void setConnectMode(bool on);
    QString connectSourceId() const { return connectSourceId_; }
    QString focusedNodeId() const { return focusedNodeId_; }
    QString dragNodeId() const { return dragNodeId_; }
    QPointF dragPosition() const { return dragPosition_.value_or(QPointF()); }
    QString portDragSourceId() const { return portDragSourceId_; }
    bool connectionDragActive() const { return connection_.has_value(); }
    QPointF connectionFrom() const { return connection_ ? connection_->p1() : QPointF(); }
    QPointF connectionTo() const { return connection_ ? connection_->p2() : QPointF(); }
    QSizeF canvasSize() const { return canvasSize_; }
    void setCanvasSize(QSizeF size);
    bool narrow() const { return narrow_; }
    void setNarrow(bool narrow);
    bool hasNodes() const { return !snapshot().brainNodes.isEmpty(); }
    BrainNodeModel* nodes() const { return nodes_; }
    BrainNodeModel* listNodes() const { return listNodes_; }
    BrainNodeDialog* dialog() const { return dialog_; }
    static double nodeWidth() { return brain::nodeWidth; }

    // Which links: all, those that do not touch the node being dragged (they
    // hold still during a drag), or those that do.
    enum class Links { all, still, moving };
    // The links as drawn now: display positions, the dragged node at its live place.
    QList<brain::Curve> edgeCurves(Links which = Links::all) const;
    // The node whose live place moves its links, "" for none.
    QString movingNodeId() const { return dragPosition_ ? dragPositionId_ : QString(); }
    // Where the node of `id` is drawn now (its live place while dragged); none without it.
    std::optional<QPointF> drawnPosition(const QString& id) const;

    // A tap on a node: focus it; open it, or in connect mode choose or link it.
    Q_INVOKABLE void selectNode(const QString& id);
    Q_INVOKABLE void tapOutputPort(const QString& id);
    Q_INVOKABLE void tapInputPort(const QString& id);
    // A drag from an output port: the preview line between canvas points.
    Q_INVOKABLE void beginPortDrag(const QString& id);
    Q_INVOKABLE void updatePortDrag(QPointF previous, QPointF current);
    Q_INVOKABLE void endPortDrag();
    // Whether an input port takes a drag from `draggedId`'s output port.
    Q_INVOKABLE bool acceptsPortDrop(const QString& draggedId, const QString& targetId) const;
    Q_INVOKABLE void dropOnPort(const QString& draggedId, const QString& targetId)
    {
        connectPorts(draggedId, targetId);
    }
    // Links two nodes unless they are one or already joined.
    void connectPorts(const QString& fromId, const QString& toId);

    // A node drag, with the pointer in canvas coordinates.
    Q_INVOKABLE void beginNodeDrag(const QString& id, QPointF pointer);
    Q_INVOKABLE void dragNodeTo(QPointF pointer);
    Q_INVOKABLE void finishNodeDrag();
    Q_INVOKABLE void cancelNodeDrag();
    // The keyboard on a focused card: Enter or Space taps it; an arrow moves
    // it by a small step (a larger one with Shift), kept on the canvas.
    // False for keys that are not the card's.
    Q_INVOKABLE bool handleNodeKey(const QString& id, int key, int modifiers);
    void moveNodeBy(const QString& id, QPointF delta);

    // The node dialog for a new node; for an existing one through selectNode.
    Q_INVOKABLE void addNode();
    // For another page: the node dialog opens once the Brain Dump page shows.
    Q_INVOKABLE void requestAddNode();
    // The page asks on arrival and on `addNodeRequested`: opens the dialog once per request.
    Q_INVOKABLE bool takePendingAddNode();
    // "Save": false (the dialog stays) while the text is empty.
    Q_INVOKABLE bool saveDialog();
    Q_INVOKABLE void nodeToTask(const QString& id);
    // The narrow list: `draggedId` dropped on `targetId`'s row.
    Q_INVOKABLE void reorderByDrop(const QString& draggedId, const QString& targetId);

signals:
    void selectionChanged();
    void dragNodeChanged();
    void dragMoved();
    void connectionDragChanged();
    void portDragChanged();
    void canvasSizeChanged();
    void narrowChanged();
    void nodesChanged();
    // The links' places changed: other nodes or links, or the canvas.
    void edgesChanged();
    void dialogRequested();
    void addNodeRequested();

private:
    const AppData& data() const { return snapshot(); }
    // Rebuilds only when the nodes or links are new.
    void followSnapshot() override;
    // Rebuilds what the views read: the card models and the links' geometry.
    void refresh();
    void editNode(const QString& id);
    void setConnectSource(const QString& id);
    void clearDrag();
    BrainNode newNode(const BrainNodeDraft& draft) const;
    void openDialog(const std::optional<BrainNode>& node);
    // Should the save fail, the dialog opens again on the idea as saved,
    // unless another was opened meanwhile.
    QCoro::Task<void> storeSavedNode(PageHost::Change change, BrainNode saved);
    // Puts the node of `id` at `place` in the snapshot as it is then.
    void placeNode(const QString& id, QPointF place);

    BrainNodeModel* nodes_ = nullptr;
    BrainNodeModel* listNodes_ = nullptr;
    BrainNodeDialog* dialog_ = nullptr;
    bool connectMode_ = false;
    QString connectSourceId_;
    QString focusedNodeId_;
    QString dragNodeId_;
    // The live place of a dragged node, and whose it is.
    std::optional<QPointF> dragPosition_;
    QString dragPositionId_;
    QPointF lastPointer_;
    QString portDragSourceId_;
    std::optional<QLineF> connection_;
    QSizeF canvasSize_;
    bool narrow_ = false;
    bool pendingAdd_ = false;
    // Counts the dialog's openings, so a late failure never replaces a newer one.
    int dialogOpenings_ = 0;
    // The snapshot the views were built from, to skip a snapshot that changed nothing here.
    SeenLists<QList<BrainNode>, QList<BrainEdge>> seen_;
    QList<QPointF> positions_;
    QHash<QString, qsizetype> indexOf_;
    QList<brain::IndexedEdge> links_;
};

} // namespace varn
