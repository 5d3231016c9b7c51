/*
 * Maps a grab transition to a drag outcome. An exclusive ungrab drops only a released point, a
 * cancel abandons, and anything else leaves the drag held.
 */
#include "ui/kit/drag_end.h"

#include <QPointingDevice>

namespace varn {

DragEnd::Outcome DragEnd::outcome(int transition, const QEventPoint& point)
{
    switch (static_cast<QPointingDevice::GrabTransition>(transition)) {
    case QPointingDevice::UngrabExclusive:
        return point.state() == QEventPoint::State::Released ? Dropped : Abandoned;
    case QPointingDevice::CancelGrabExclusive:
        return Abandoned;
    default:
        return Held;
    }
}

} // namespace varn
