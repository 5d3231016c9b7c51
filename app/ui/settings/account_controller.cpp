/*
 * Backs the Settings account card with the cloud's sync controller. The read-only properties are
 * derived from sync state, and the invokable actions start a sync, a sign-out, an account deletion
 * or a sign-in dialog. Sync and session changes are forwarded as one `changed` signal, so QML
 * re-reads every property together. Asynchronous actions run as coroutines that check the
 * controller still exists after each await and report their outcomes through `notice`.
 */
#include "ui/settings/account_controller.h"

#include "data/database/storage_errors.h"
#include "sync/accounts/supabase_varn_auth_gateway.h"
#include "sync/varn_cloud.h"
#include "ui/settings/auth_dialog_state.h"

#include <QLoggingCategory>

namespace varn {

namespace {

Q_LOGGING_CATEGORY(accountLog, "varn.accounts")

} // namespace

AccountController::AccountController(VarnCloud& cloud, Clock::Source clock, QObject* parent)
    : QObject(parent), cloud_(cloud), clock_(std::move(clock))
{
    connect(&cloud_.sync(), &VarnSyncController::changed, this, &AccountController::changed);
    connect(&cloud_.sync(), &VarnSyncController::notice, this, &AccountController::notice);
    // This connection covers the session-store fallback, which feeds `sessionNotice`; the two
    // above relay the sync controller's signals unchanged.
    connect(&cloud_, &VarnCloud::sessionKeptInMemoryOnlyChanged, this, &AccountController::changed);
}

// The dialog is deleted here rather than left to QObject's child cleanup, so it goes while this
// controller is still whole. If the dialog is already gone, the QPointer gives null and the delete
// does nothing.
AccountController::~AccountController() { delete authDialog_.data(); }

bool AccountController::configured() const { return cloud_.client().isConfigured(); }

bool AccountController::signedIn() const { return cloud_.sync().signedIn(); }

// When there is an e-mail, the first line is the address and the second line is the status. With
// no e-mail, the status moves up to the first line and the second line is empty.
QString AccountController::primaryLine() const { return cloud_.sync().email().value_or(cloud_.sync().statusText()); }

QString AccountController::secondaryLine() const
{
    return cloud_.sync().email() ? cloud_.sync().statusText() : QString();
}

bool AccountController::canSyncNow() const { return cloud_.sync().status() != VarnSyncStatus::syncing; }

QString AccountController::sessionNotice() const
{
    if (!cloud_.sessionKeptInMemoryOnly())
        return {};
    return QStringLiteral("No credential store is available on this computer, so Varn keeps your sign-in only "
                          "until it closes.");
}

void AccountController::openAuthDialog(bool createAccount)
{
    // Closing any open dialog first keeps at most one dialog alive.
    closeAuthDialog();
    VarnSyncController* sync = &cloud_.sync();
    // This is handed to the dialog as its on-authenticated step. It awaits a sync and holds only
    // the sync controller's address, not this controller.
    auto onAuthenticated = [sync]() -> QCoro::Task<void> { co_await sync->syncNow(); };
    authDialog_ = new AuthDialogState(std::make_shared<SupabaseVarnAuthGateway>(cloud_.client().auth()),
                                      std::move(onAuthenticated), cloud_.client().settings().passwordResetRedirect,
                                      cloud_.sessionPreference(), createAccount,
                                      VarnAuthCoordinatorOptions{.clock = clock_}, this);
    connect(authDialog_, &AuthDialogState::preferenceNotSaved, this, [this](const QString& reason) {
        emit notice(QStringLiteral("Signed in, but \"Keep me logged in\" could not be saved: ") + reason);
    });
    emit authDialogChanged();
}

void AccountController::closeAuthDialog()
{
    if (!authDialog_)
        return;
    // Later: the dialog's own signal may be what closes it.
    authDialog_->deleteLater();
    authDialog_ = nullptr;
    emit authDialogChanged();
}

void AccountController::syncNow() { cloud_.sync().syncNow(); }

void AccountController::signOut() { signingOut(); }

QCoro::Task<void> AccountController::signingOut()
{
    // Guards against this controller being destroyed while sign-out is awaited. A successful
    // sign-out, or a destroyed controller, ends without a notice.
    const QPointer<AccountController> self(this);
    std::exception_ptr failure;
    try {
        co_await cloud_.sync().signOut();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !failure)
        co_return;
    qCWarning(accountLog).noquote() << "Signing out could not remove the kept session:" << failureMessage(failure);
    emit notice(QStringLiteral("Signed out here, but the saved sign-in could not be removed from the credential "
                               "store. Try signing in and out again."));
}

void AccountController::deleteAccount() { deletingAccount(); }

QCoro::Task<void> AccountController::deletingAccount()
{
    const QPointer<AccountController> self(this);
    bool deleted = false;
    try {
        co_await cloud_.sync().deleteAccount();
        // This is reached only when the deletion's await returns without throwing; a notice is
        // sent for either outcome.
        deleted = true;
    } catch (...) {
        if (self)
            qCWarning(accountLog).noquote() << "Account deletion failed:" << failureMessage(std::current_exception());
    }
    if (self)
        emit notice(QString::fromUtf8(deleted ? deletedMessage : notDeletedMessage));
}

} // namespace varn
