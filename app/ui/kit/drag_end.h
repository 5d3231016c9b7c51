#pragma once

#include <QEventPoint>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace varn {

// What a change of a drag's pointer grab means for the drag. Qt takes a
// grab away in two ways: a cancel, when something else grabs the pointer (a
// pop-up, another item), and a plain ungrab of a pointer still held down,
// when the window stops being the active one. Only the ungrab of a released
// pointer is the user letting go.
class DragEnd : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    enum Outcome {
        Held,      // the grab is still the drag's
        Dropped,   // the user let go: the drag is finished
        Abandoned, // the pointer was taken away: nothing is kept
    };
    Q_ENUM(Outcome)

    // `transition` is a QPointingDevice::GrabTransition of the drag's own grab.
    Q_INVOKABLE static varn::DragEnd::Outcome outcome(int transition, const QEventPoint& point);
};

} // namespace varn
