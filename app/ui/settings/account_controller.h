#pragma once

#include "ui/settings/auth_dialog_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

class VarnCloud;

// The Settings page's account and sync card: what it shows for the sync
// controller's state, its actions, and the one sign-in dialog it opens.
// Outcomes the user must hear of arrive as `notice`.
class AccountController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application with its backend client.")
    Q_PROPERTY(bool configured READ configured CONSTANT)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    // The e-mail when signed in, else the status text.
    Q_PROPERTY(QString primaryLine READ primaryLine NOTIFY changed)
    // The status text under the e-mail; empty when signed out.
    Q_PROPERTY(QString secondaryLine READ secondaryLine NOTIFY changed)
    Q_PROPERTY(bool canSyncNow READ canSyncNow NOTIFY changed)
    // Why a session will not survive this run, when no credential store is reachable.
    Q_PROPERTY(QString sessionNotice READ sessionNotice NOTIFY changed)
    Q_PROPERTY(varn::AuthDialogState* authDialog READ authDialog NOTIFY authDialogChanged)

public:
    static constexpr const char* deletedMessage = "Account deleted. Local Varn data remains on this device.";
    static constexpr const char* notDeletedMessage = "Could not delete the account. Nothing was removed locally.";

    // `clock`: "now" for the sign-in dialog's resend countdown.
    explicit AccountController(VarnCloud& cloud, Clock::Source clock = Clock::now, QObject* parent = nullptr);
    ~AccountController() override;

    bool configured() const;
    bool signedIn() const;
    QString primaryLine() const;
    QString secondaryLine() const;
    bool canSyncNow() const;
    QString sessionNotice() const;
    AuthDialogState* authDialog() const { return authDialog_; }

    // Opens a fresh sign-in dialog, on account creation or on sign-in.
    Q_INVOKABLE void openAuthDialog(bool createAccount);
    // The dialog closed, by its own completion or by the user.
    Q_INVOKABLE void closeAuthDialog();
    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void signOut();
    // "Delete account": the confirmation is asked for.
    Q_INVOKABLE void askToDeleteAccount() { emit deletionRequested(); }
    // After the user confirmed the deletion.
    Q_INVOKABLE void deleteAccount();
    QCoro::Task<void> deletingAccount();
    QCoro::Task<void> signingOut();

signals:
    void changed();
    void authDialogChanged();
    void deletionRequested();
    void notice(const QString& message);

private:
    VarnCloud& cloud_;
    Clock::Source clock_;
    QPointer<AuthDialogState> authDialog_;
};

} // namespace varn
