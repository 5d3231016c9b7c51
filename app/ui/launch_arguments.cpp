/*
 * Keeps the arguments in one function-local static list; setting replaces it whole, and reading
 * returns a reference to it.
 */
#include "ui/launch_arguments.h"

#include <utility>

namespace varn::ui {
namespace {

QList<QByteArray>& storedArguments()
{
    static QList<QByteArray> arguments;
    return arguments;
}

} // namespace

void setLaunchArguments(QList<QByteArray> arguments) { storedArguments() = std::move(arguments); }

const QList<QByteArray>& launchArguments() { return storedArguments(); }

} // namespace varn::ui
