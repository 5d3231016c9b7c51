#pragma once

#include "model/app_models.h"

#include <QCoroTask>
#include <QString>

#include <functional>

namespace varn {

// The one way a page reads the notebook and changes it. Every change is a
// function of the snapshot, applied to the snapshot as it is at the moment the
// change is made, never to one the page read earlier.
class PageHost {
public:
    // Builds the changed notebook from the one it is given.
    using Change = std::function<AppData(AppData)>;

    virtual ~PageHost() = default;

    // The notebook as it is now.
    virtual const AppData& snapshot() const = 0;
    // Applies the change and returns at once; a save that fails is told to the user.
    virtual void update(Change change) = 0;
    // Applies the change, finished when the save is: true once it is stored,
    // false when it was not (it shows at once either way). Keep the task in a
    // named variable and await that: GCC 12 destroys the temporaries of a
    // co_await expression twice, which frees the lists a change captured.
    virtual QCoro::Task<bool> persist(Change change) = 0;
    // A change that happens whole or not at all: true once stored; a failed
    // write leaves the notebook as it was and gives false.
    virtual QCoro::Task<bool> persistOrRevert(Change change) = 0;
    // The one floating message; a new one replaces the one on screen.
    virtual void snack(const QString& message) = 0;
};

} // namespace varn
