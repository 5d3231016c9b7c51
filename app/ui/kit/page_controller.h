#pragma once

#include "ui/kit/page_host.h"
#include "ui/kit/seen_lists.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace varn {

// What every page's state has in common: the host it reads and changes the
// notebook through, word of a new snapshot, and whether the page is on screen.
// The workspace keeps its pages in one list and tells each of them both.
// Pages name it varn::PageController as their base: Qt 6.4's type registrar
// finds a base class for QML's tools only by its full name.
class PageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the workspace.")
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    explicit PageController(PageHost& host, QObject* parent = nullptr);

    bool shown() const { return shown_; }
    // The page came on screen or left it.
    void setShown(bool shown);
    // The host has a new snapshot: the page follows it, then says so.
    void takeSnapshot();
    // Opens one of the page's file dialogs (a QtQuick.Dialogs dialog); one
    // that does not come up says why in the floating message instead of doing nothing.
    Q_INVOKABLE void openFileDialog(QObject* dialog);

signals:
    void snapshotChanged();
    void shownChanged();

protected:
    PageHost& host() const { return host_; }
    const AppData& snapshot() const { return host_.snapshot(); }
    // What a page does when a new snapshot arrives or it is shown or hidden.
    virtual void followSnapshot() {}
    virtual void followShown() {}

private:
    PageHost& host_;
    bool shown_ = false;
};

} // namespace varn
