/*
 * Runs the Brain Dump page. When the snapshot's nodes or links change, it rebuilds cached display
 * positions, an id-to-index map and indexed links. These feed two card models (stored order and
 * y-sorted list order) and, through edgesChanged, the edges painter. Gestures such as taps in
 * connect mode, port drags, node drags and arrow nudges change transient state and emit signals;
 * only a finished gesture writes, through host().update with a closure applied to the snapshot of
 * that moment. Node drags run begin, dragNodeTo, then finish or cancel. Dialog saves go through
 * host().persist and reopen the dialog if storing fails.
 */
#include "ui/brain/brain_map_controller.h"

#include "model/clock.h"
#include "model/model_operations.h"
#include "ui/kit/keyboard_nudge.h"
#include "ui/kit/mobile_list_drag_controller.h"

#include <QPointer>
#include <QSet>

namespace varn {

namespace {

// Microseconds since the epoch, also used as the id of new nodes and notes.
std::int64_t nowMicros() { return Clock::now().microsSinceEpoch(); }

const QString removedNodeMessage = QStringLiteral("This idea was removed elsewhere, so %1.");

QString removedNode(const char* consequence) { return removedNodeMessage.arg(QString::fromUtf8(consequence)); }

// Here `order` comes from listOrder on the same nodes, so every id in it names a node in `nodes`.
QList<BrainNode> inOrder(const QList<BrainNode>& nodes, const QStringList& order)
{
    QHash<QString, const BrainNode*> byId;
    for (const BrainNode& node : nodes)
        byId.insert(node.id, &node);
    QList<BrainNode> ordered;
    ordered.reserve(order.size());
    for (const QString& id : order)
        ordered.append(*byId.value(id));
    return ordered;
}

} // namespace

BrainMapController::BrainMapController(PageHost& host, QObject* parent)
    : PageController(host, parent), nodes_(new BrainNodeModel(this)), listNodes_(new BrainNodeModel(this)),
      dialog_(new BrainNodeDialog(this))
{
    followSnapshot();
}

void BrainMapController::setConnectMode(bool on)
{
    // Returns early only when nothing would change; setting connect mode on while it is already on
    // still clears a chosen source.
    if (on == connectMode_ && connectSourceId_.isEmpty())
        return;
    connectMode_ = on;
    connectSourceId_.clear();
    emit selectionChanged();
}

void BrainMapController::setConnectSource(const QString& id)
{
    if (id == connectSourceId_)
        return;
    connectSourceId_ = id;
    emit selectionChanged();
}

void BrainMapController::setCanvasSize(QSizeF size)
{
    if (size == canvasSize_)
        return;
    canvasSize_ = size;
    emit canvasSizeChanged();
    // Display positions are clamped to the canvas, so a new size rebuilds them and the links.
    refresh();
}

void BrainMapController::setNarrow(bool narrow)
{
    if (narrow == narrow_)
        return;
    narrow_ = narrow;
    emit narrowChanged();
}

void BrainMapController::followSnapshot()
{
    const AppData& now = data();
    if (seen_.changed(now.brainNodes, now.brainEdges))
        refresh();
}

void BrainMapController::refresh()
{
    const AppData& now = data();
    // Compared with the new emptiness, so nodesChanged fires only when the map goes from empty to
    // non-empty or back.
    const bool hadNodes = !positions_.isEmpty();
    positions_.clear();
    positions_.reserve(now.brainNodes.size());
    indexOf_.clear();
    for (qsizetype i = 0; i < now.brainNodes.size(); ++i) {
        positions_.append(brain::displayPosition(now.brainNodes.at(i), canvasSize_));
        indexOf_.insert(now.brainNodes.at(i).id, i);
    }
    links_ = brain::indexedEdges(now.brainNodes, now.brainEdges);
    QSet<QString> linked;
    for (const BrainEdge& edge : now.brainEdges) {
        linked.insert(edge.from);
        linked.insert(edge.to);
    }
    // `linked` holds every id at either end of any link, even a link whose other end is missing.
    nodes_->reset(now.brainNodes, canvasSize_, linked);
    listNodes_->reset(inOrder(now.brainNodes, brain::listOrder(now.brainNodes)), canvasSize_, linked);
    emit edgesChanged();
    if (hadNodes != !positions_.isEmpty())
        emit nodesChanged();
}

QList<brain::Curve> BrainMapController::edgeCurves(Links which) const
{
    // -1 when there is no live place or its node is gone, so no link counts as moving and `still`
    // yields every link.
    const qsizetype dragged = dragPosition_ ? indexOf_.value(dragPositionId_, -1) : -1;
    const auto placeOf = [&](qsizetype index) { return index == dragged ? *dragPosition_ : positions_.at(index); };
    QList<brain::Curve> curves;
    curves.reserve(which == Links::moving ? 8 : links_.size());
    for (const brain::IndexedEdge& link : links_) {
        const bool moves = link.from == dragged || link.to == dragged;
        // `all` takes every link, `still` takes those with moves false, and `moving` takes those
        // with moves true.
        if (which == Links::all || moves == (which == Links::moving))
            curves.append(brain::curveBetween(placeOf(link.from), placeOf(link.to)));
    }
    return curves;
}

std::optional<QPointF> BrainMapController::drawnPosition(const QString& id) const
{
    const qsizetype index = indexOf_.value(id, -1);
    if (index < 0)
        return std::nullopt;
    return dragPosition_ && dragPositionId_ == id ? *dragPosition_ : positions_.at(index);
}

void BrainMapController::selectNode(const QString& id)
{
    // Focus follows every tap, in either mode.
    if (focusedNodeId_ != id) {
        focusedNodeId_ = id;
        emit selectionChanged();
    }
    if (!connectMode_) {
        editNode(id);
        return;
    }
    // In connect mode the first tap picks the source and a tap on another node links the two. A
    // second tap on the source itself only clears it.
    if (connectSourceId_.isEmpty()) {
        setConnectSource(id);
        return;
    }
    if (connectSourceId_ != id)
        connectPorts(connectSourceId_, id);
    setConnectSource({});
}

void BrainMapController::tapOutputPort(const QString& id)
{
    setConnectSource(id);
    host().snack(QStringLiteral("Select a target port to connect."));
}

void BrainMapController::tapInputPort(const QString& id)
{
    if (connectSourceId_.isEmpty())
        return;
    connectPorts(connectSourceId_, id);
    setConnectSource({});
}

void BrainMapController::beginPortDrag(const QString& id)
{
    portDragSourceId_ = id;
    emit portDragChanged();
    // A new port drag discards any preview line left from an earlier one.
    if (!connection_)
        return;
    connection_.reset();
    emit connectionDragChanged();
}

void BrainMapController::updatePortDrag(QPointF previous, QPointF current)
{
    // The line starts where the pointer was before the first move and stays anchored there.
    connection_ = QLineF(connection_ ? connection_->p1() : previous, current);
    emit connectionDragChanged();
}

void BrainMapController::endPortDrag()
{
    if (!portDragSourceId_.isEmpty()) {
        portDragSourceId_.clear();
        emit portDragChanged();
    }
    if (!connection_)
        return;
    connection_.reset();
    emit connectionDragChanged();
}

bool BrainMapController::acceptsPortDrop(const QString& draggedId, const QString& targetId) const
{
    return indexOf_.contains(draggedId) && indexOf_.contains(targetId)
           && brain::canLink(data().brainEdges, draggedId, targetId);
}

void BrainMapController::connectPorts(const QString& fromId, const QString& toId)
{
    const AppData& now = data();
    // Self-links and existing links are a silent no-op; only a missing node is reported.
    if (!brain::canLink(now.brainEdges, fromId, toId))
        return;
    // A link needs both of its ends as they are now: one to a removed node would be drawn nowhere.
    if (!brain::findNode(now.brainNodes, fromId) || !brain::findNode(now.brainNodes, toId)) {
        host().snack(removedNode("no link was made"));
        return;
    }
    // The closure appends to `next`, the snapshot as it is when the change is applied.
    host().update([fromId, toId](AppData next) {
        next.brainEdges.append(BrainEdge{.from = fromId, .to = toId});
        return next;
    });
    host().snack(QStringLiteral("Connection saved."));
}

void BrainMapController::beginNodeDrag(const QString& id, QPointF pointer)
{
    const std::optional<QPointF> place = drawnPosition(id);
    if (!place)
        return;
    // dragNodeId_ tracks the gesture; dragPositionId_ and dragPosition_ hold the live place, which
    // moveNodeBy can also set without a gesture.
    dragNodeId_ = id;
    dragPositionId_ = id;
    // Starts from where the card is drawn now, so the first move does not jump.
    dragPosition_ = *place;
    lastPointer_ = pointer;
    emit dragNodeChanged();
    emit dragMoved();
}

void BrainMapController::dragNodeTo(QPointF pointer)
{
    if (dragNodeId_.isEmpty())
        return;
    // Moves are relative. If the pointer goes from (100,50) to (110,45), the card shifts by
    // (10,-5), then is clamped to the canvas.
    const QPointF delta = pointer - lastPointer_;
    lastPointer_ = pointer;
    moveNodeBy(dragNodeId_, delta);
}

void BrainMapController::moveNodeBy(const QString& id, QPointF delta)
{
    const qsizetype index = indexOf_.value(id, -1);
    if (index < 0)
        return;
    // Continues from the live place when this node is already moving; otherwise starts from its
    // display position.
    const QPointF base = dragPosition_ && dragPositionId_ == id ? *dragPosition_ : positions_.at(index);
    // The height comes from the node's text, so a taller card stops sooner at the bottom edge.
    const double height = brain::nodeHeight(data().brainNodes.at(index).text);
    dragPosition_ = brain::clampToCanvas(base + delta, height, canvasSize_);
    dragPositionId_ = id;
    emit dragMoved();
}

void BrainMapController::finishNodeDrag()
{
    if (dragNodeId_.isEmpty())
        return;
    const QString id = dragNodeId_;
    // A drag without moves still has its start place. That place is written only if it differs
    // from the stored x and y, as it does for a node stored past the canvas edge.
    const std::optional<QPointF> place = dragPositionId_ == id ? dragPosition_ : std::nullopt;
    // The drop is written before the live place goes, so the card does not flash back to its old place.
    if (place) {
        const AppData& now = data();
        const BrainNode* node = brain::findNode(now.brainNodes, id);
        if (!node) {
            host().snack(removedNode("its new place was not saved"));
        } else if (node->x != place->x() || node->y != place->y()) {
            placeNode(id, *place);
        }
    }
    clearDrag();
}

void BrainMapController::cancelNodeDrag() { clearDrag(); }

bool BrainMapController::handleNodeKey(const QString& id, int key, int modifiers)
{
    // Ctrl, Alt or Meta combinations, and any key during a pointer drag, are not the card's. Shift
    // alone passes through for the larger nudge.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || !dragNodeId_.isEmpty())
        return false;
    if (isActivationKey(key)) {
        selectNode(id);
        return true;
    }
    const std::optional<QPointF> delta = arrowKeyNudge(key, modifiers);
    if (!delta)
        return false;
    const AppData& now = data();
    const BrainNode* node = brain::findNode(now.brainNodes, id);
    if (!node) {
        host().snack(removedNode("its new place was not saved"));
        return true;
    }
    // From where the card is drawn, as a drag starts from what the user sees.
    const QPointF place = brain::clampToCanvas(brain::displayPosition(*node, canvasSize_) + *delta,
                                               brain::nodeHeight(node->text), canvasSize_);
    if (node->x != place.x() || node->y != place.y())
        placeNode(id, place);
    return true;
}

void BrainMapController::placeNode(const QString& id, QPointF place)
{
    host().update([id, place](AppData next) {
        for (BrainNode& each : next.brainNodes) {
            if (each.id == id)
                each = each.copyWith({.x = place.x(), .y = place.y()});
        }
        return next;
    });
}

void BrainMapController::clearDrag()
{
    // Signals only when there was something to clear, so repeated cancels stay quiet.
    const bool had = !dragNodeId_.isEmpty() || dragPosition_;
    dragNodeId_.clear();
    dragPositionId_.clear();
    dragPosition_.reset();
    if (!had)
        return;
    emit dragNodeChanged();
    emit dragMoved();
}

void BrainMapController::addNode() { openDialog(std::nullopt); }

void BrainMapController::openDialog(const std::optional<BrainNode>& node)
{
    // Bumped on every opening, so a pending save failure can tell that a newer dialog was opened.
    ++dialogOpenings_;
    dialog_->open(node, narrow_);
    emit dialogRequested();
}

void BrainMapController::requestAddNode()
{
    pendingAdd_ = true;
    emit addNodeRequested();
}

bool BrainMapController::takePendingAddNode()
{
    // Without a pending request the page's arrival check opens nothing; taking the request clears
    // it, so it opens once.
    if (!pendingAdd_)
        return false;
    pendingAdd_ = false;
    addNode();
    return true;
}

void BrainMapController::editNode(const QString& id)
{
    const BrainNode* node = brain::findNode(data().brainNodes, id);
    if (!node)
        return;
    openDialog(*node);
}

BrainNode BrainMapController::newNode(const BrainNodeDraft& draft) const
{
    const QPointF spawn = brainNodeSpawnOffset(data().brainNodes.size());
    BrainNode node;
    // The id comes from the clock in microseconds.
    node.id = QString::number(nowMicros());
    node.text = draft.text;
    node.x = spawn.x();
    node.y = spawn.y();
    node.emoji = draft.emoji;
    node.paperColor = draft.paperColor;
    return node;
}

bool BrainMapController::saveDialog()
{
    const std::optional<BrainNodeDraft> draft = dialog_->result();
    if (!draft)
        return false;
    // A draft naming an existing node edits that node. A draft without an id, or whose node is
    // gone, becomes a new node.
    const BrainNode* stored = draft->nodeId ? brain::findNode(data().brainNodes, *draft->nodeId) : nullptr;
    if (stored) {
        // Only what the dialog edits: the place and the task link stay as they are then.
        const auto edited = [draft = *draft](const BrainNode& node) {
            return node.copyWith({.text = draft.text,
                                  .emoji = OptionalChange<QString>(std::in_place, draft.emoji),
                                  .paperColor = draft.paperColor});
        };
        // The same edit is applied inside the change to the node as it is at apply time. It is
        // also applied to the stored copy, which reopens the dialog if persisting fails.
        storeSavedNode(
            [id = stored->id, edited](AppData next) {
                for (BrainNode& each : next.brainNodes) {
                    if (each.id == id)
                        each = edited(each);
                }
                return next;
            },
            edited(*stored));
        return true;
    }
    if (draft->nodeId)
        host().snack(removedNode("your edit was saved as a new idea"));
    const BrainNode added = newNode(*draft);
    storeSavedNode(
        [added](AppData next) {
            next.brainNodes.append(added);
            return next;
        },
        added);
    return true;
}

QCoro::Task<void> BrainMapController::storeSavedNode(PageHost::Change change, BrainNode saved)
{
    // The QPointer checks that the controller outlived the await; `openings` detects a dialog
    // opened meanwhile.
    const QPointer<BrainMapController> self(this);
    const int openings = dialogOpenings_;
    QCoro::Task<bool> storedTask = host().persist(std::move(change));
    const bool stored = co_await storedTask;
    // Nothing more happens on success, or if the controller was destroyed while waiting.
    if (!self || stored)
        co_return;
    if (openings == dialogOpenings_)
        openDialog(saved);
    host().snack(QStringLiteral("Could not save this idea yet: it is open again with what you wrote. Save it "
                                "again to try once more."));
}

void BrainMapController::nodeToTask(const QString& id)
{
    const AppData& now = data();
    const BrainNode* node = brain::findNode(now.brainNodes, id);
    if (!node) {
        host().snack(removedNode("no task was made"));
        return;
    }
    // A node that already became a task (a second click, or on another device) makes no second note.
    if (node->taskId)
        return;
    // The new note's id comes from the clock in microseconds.
    const BrainTaskConversion conversion = convertBrainNodeToTask(*node, QString::number(nowMicros()));
    const QString message = QStringLiteral("Added “%1” to Stickyboard.").arg(conversion.node.text);
    host().update([conversion](AppData next) {
        for (BrainNode& each : next.brainNodes) {
            if (each.id == conversion.node.id)
                each = conversion.node;
        }
        next.notes.append(conversion.note);
        return next;
    });
    host().snack(message);
}

void BrainMapController::reorderByDrop(const QString& draggedId, const QString& targetId)
{
    const AppData& now = data();
    const std::optional<QStringList> order = reorderedByDrop(brain::listOrder(now.brainNodes), draggedId, targetId);
    // Nothing is written when no new order comes back.
    if (!order)
        return;
    host().update([order = *order](AppData next) {
        // Restacks against `next`: nodes in the order get row-step y values, and nodes added
        // meanwhile keep their own y.
        next.brainNodes = brain::stackedInOrder(next.brainNodes, order);
        return next;
    });
}

} // namespace varn
