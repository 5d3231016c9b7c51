// Accounts as a person meets them: the Settings card and the sign-in dialog
// on the real root scene, against the local server, with the session kept in
// the operating system's credential store (or, where none can be reached,
// in memory for the run).
#include "server_fixture.h"
#include "sync_device.h"

#include "data/repositories/sqlite_kelp_store.h"
#include "host_window.h"
#include "memory_secret_store.h"
#include "sync/check_in_join.h"
#include "sync/keychain_secret_store.h"
#include "sync/varn_cloud.h"
#include "ui/kit/page.h"
#include "ui/scene.h"
#include "ui/settings/account_controller.h"

#include "../unit/notebook_on_disk.h"
#include "../unit/scene_driver.h"

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace varn;
using namespace varn::test;

namespace {

// The limit, in milliseconds, for every wait and every click in this file.
constexpr int timeoutMs = 20000;
// 1280 is at or above the 700-pixel width at which openSettings uses the side navigation, and the
// 600 of narrow is below it, so narrow goes through the mobile sheet.
const QSize wide(1280, 720);
const QSize narrow(600, 900);

// Whether this run has a Secret Service to keep the session in. The CTest
// entries that start one (or make sure there is none) say so; without them
// the suite skips, so it never touches a developer's own keyring.
constexpr const char* credentialStoreVariable = "VARN_EXPECT_CREDENTIAL_STORE";
// Only "1" means a store is expected. SetUp skips the suite when the variable is unset; any other
// value runs the suite and expects the session to be kept in memory.
bool credentialStoreExpected() { return qEnvironmentVariable(credentialStoreVariable) == "1"; }

// One installation shown in its window: the notebook folder, the backend
// client keeping its session in `secrets` (null: the credential store), the
// account card's controller, the root state and the real Main.qml.
struct ShownDevice {
    // The fields are declared in the order the constructor makes them, and the destructor releases
    // them in reverse.
    std::unique_ptr<VarnCloud> cloud;
    std::unique_ptr<AccountController> account;
    std::unique_ptr<KelpAppState> app;
    std::unique_ptr<host::HostWindow> window;

    // `clock`: "now" for the sign-in dialog's resend countdown.
    ShownDevice(const QString& folder, const SupabaseSettings& settings, SecretStore* secrets, QSize size,
                Clock::Source clock = Clock::now)
    {
        // Preferences are written into the notebook folder, which is what preferencesText reads
        // back. secrets is passed through, so null means the system credential store.
        cloud = std::make_unique<VarnCloud>(settings, SupabaseClientOptions{},
                                            SyncControllerOptions{.watchConnectivity = false},
                                            VarnCloudOptions{.preferencesDirectory = folder, .secrets = secrets});
        // initialize is awaited before anything else reads the session. A session kept from an
        // earlier run is therefore already signed in when the constructor returns, which the
        // offline deletion test relies on.
        await(cloud->initialize());
        account = std::make_unique<AccountController>(*cloud, std::move(clock));
        // The factory opens the SQLite store from the same folder when the state asks for it, and
        // the state is given the cloud's sync controller.
        app =
            std::make_unique<KelpAppState>([folder] { return SqliteKelpStore::open(folder); }, &cloud->sync(), folder);
        window = std::make_unique<host::HostWindow>();
        // Main.qml gets the root state and the account controller as its initial properties before
        // it loads.
        window->setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())},
                                      {QStringLiteral("account"), QVariant::fromValue(account.get())}});
        EXPECT_TRUE(window->load(ui::mainSceneUrl()));
        window->resize(size);
        app->start();
        window->present();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The first wait finds the workspace item. The second waits until the workspace has the
        // window's size, so the layout for that width is in place before anything is clicked.
        EXPECT_TRUE(QTest::qWaitFor([&] { return item("workspace") != nullptr; }, timeoutMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return item("workspace")->size() == QSizeF(size); }, timeoutMs));
    }
    // The window goes first, so nothing in QML outlives the state and controller it was given. The
    // cloud goes last because the controller and the state were built on it.
    ~ShownDevice()
    {
        window.reset();
        app.reset();
        account.reset();
        cloud.reset();
    }

    // Found by object name anywhere below the content item; null when there is no such item.
    QQuickItem* item(const QString& name) const { return scene::find(window->contentItem(), name); }
    bool shown(const QString& name) const
    {
        QQuickItem* found = item(name);
        return found != nullptr && found->isVisible();
    }
    QString text(const QString& name) const
    {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    // False when no item has that name.
    bool enabled(const QString& name) const { return item(name) && item(name)->isEnabled(); }
    void click(const QString& name) { scene::click(*window, name, timeoutMs); }
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, timeoutMs); }
    // The workspace item must exist; the constructor waited for it.
    QObject* workspace() const { return item("workspace")->property("controller").value<QObject*>(); }
    QString snack() const { return workspace()->property("snackMessage").toString(); }
    QString dialogTitle() const
    {
        // The dialog is a pop-up, not an item: its title is read through the account's dialog state.
        return account->authDialog() ? account->authDialog()->property("title").toString() : QString();
    }

    void openSettings()
    {
        // 700 pixels divides the two layouts. Wide windows have a navigation entry for Settings;
        // narrow ones open the more sheet first.
        if (window->width() >= 700) {
            click("nav-Settings");
        } else {
            click("mobile-more");
            // The sheet slides up: its entry is clicked once it has arrived.
            const QString entry = "mobile-more-" + QString::number(int(Page::Settings));
            EXPECT_TRUE(waitFor([&] {
                // grabWindow renders a frame, so the entry's position is current before its bottom
                // edge is compared with the window's height.
                window->grabWindow();
                QQuickItem* found = item(entry);
                return found && found->mapToScene(QPointF(0, found->height())).y() <= window->height();
            }));
            click(entry);
            // Until the sheet has slid away it still holds the pointer.
            EXPECT_TRUE(waitFor([&] { return !shown("mobile-more-sheet"); }));
        }
        EXPECT_TRUE(waitFor([&] { return shown("varn-sync-settings"); }));
    }

    // Replaces the text of the field of `name` as typed from the keyboard.
    void type(const QString& name, const QString& text)
    {
        // Ctrl+A followed by Backspace clears whatever the field held. Each character is then sent
        // as a Latin-1 key click, so only Latin-1 text can be typed this way.
        click(name);
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        for (const QChar character : text)
            QTest::keyClick(window.get(), character.toLatin1());
    }
    void pressEnter() { QTest::keyClick(window.get(), Qt::Key_Return); }

    // The dialog counts as closed once the controller no longer holds one.
    bool dialogClosed()
    {
        return waitFor([&] { return account->authDialog() == nullptr; });
    }

    // Through the dialog's sign-in view, with the keyboard to finish.
    void signIn(const QString& email, const QString& password)
    {
        click("varn-sync-sign-in");
        EXPECT_TRUE(waitFor([&] { return shown("varn-sync-email"); }));
        type("varn-sync-email", email);
        type("varn-sync-password", password);
        pressEnter();
        EXPECT_TRUE(dialogClosed());
    }
};

// Answers an empty string when the file cannot be opened, so a contains() check on it is then
// false.
QString preferencesText(const QString& folder)
{
    QFile file(folder + "/preferences.json");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Reads the system credential store directly under the settings' session key, whatever store the
// device was given. Answers nullopt when nothing is kept there.
std::optional<QString> keptSession(const SupabaseSettings& settings)
{
    KeychainSecretStore keychain;
    return await(keychain.read(settings.sessionStorageKey()));
}

class AccountSceneTest : public ServerTest {
protected:
    // Resends allowed at once: the countdown, not the server, paces them.
    static void SetUpTestSuite() { startServer({"--email-rate-window", "0"}); }

    QTemporaryDir folder;

    void SetUp() override
    {
        // An unset variable skips the suite. A set variable that is not "1" still runs it, with
        // the in-memory expectations.
        if (!qEnvironmentVariableIsSet(credentialStoreVariable))
            GTEST_SKIP() << "runs through tests/run_with_secret_service.sh (CTest: varn_sync.accounts.*)";
        ServerTest::SetUp();
    }

    // An account made through the client alone, signed out again.
    QString existingAccount(const char* name)
    {
        // The account is made with a separate client and then signed out, so a device under test
        // starts with no session and must sign in through the dialog with the fixture's password.
        auto client = newClient();
        const QString email = freshEmail(name);
        createAccount(*client, email);
        await(client->auth().signOut());
        return email;
    }
};

TEST_F(AccountSceneTest, AnAccountMadeWithTheMailedCodeSyncsAtOnceAndItsSessionIsASecret)
{
    // The manual clock drives the dialog's resend countdown, so the test moves through the 60
    // seconds without waiting.
    ManualClock clock;
    // With null secrets the session goes to the credential store, or to memory when none can be
    // reached; the branch near the end checks whichever the run expects.
    ShownDevice device(folder.path(), server().settings(), nullptr, wide, clock.source());
    device.openSettings();
    EXPECT_EQ(device.text("varn-sync-primary-line"), "Local-only — changes saved on this device");
    EXPECT_FALSE(device.shown("varn-sync-status-line"));
    EXPECT_TRUE(device.shown("varn-sync-sign-in"));
    EXPECT_FALSE(device.shown("varn-sync-now"));

    device.click("varn-sync-create-account");
    ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-sync-password-confirmation"); }));
    EXPECT_EQ(device.dialogTitle(), "Create your Varn account");
    EXPECT_FALSE(device.shown("varn-keep-me-logged-in"));
    // An empty list means every control shown has an object name.
    EXPECT_EQ(scene::unnamedControls(*device.window), QStringList());

    const QString email = freshEmail("scene-signup");
    // The address is typed with spaces around it, and the pending-email line must show it trimmed.
    device.type("varn-sync-email", "  " + email + " ");
    device.type("varn-sync-password", password);
    device.type("varn-sync-password-confirmation", password);
    device.pressEnter();
    ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-sync-verification-code"); }));
    EXPECT_EQ(device.dialogTitle(), "Verify your email");
    EXPECT_EQ(device.text("varn-sync-pending-email"), email);
    // A code was just mailed: another waits a minute.
    EXPECT_EQ(device.text("varn-sync-resend"), "Resend in 60s");
    EXPECT_FALSE(device.enabled("varn-sync-resend"));
    EXPECT_FALSE(device.shown("varn-sync-offer-sign-in"));

    // Letters and a seventh digit do not go in.
    device.type("varn-sync-verification-code", "12a34567");
    // The field takes only digits, up to six, so "12a34567" keeps 123456: the letter is dropped,
    // and so is the 7 as a seventh digit.
    EXPECT_EQ(device.text("varn-sync-verification-code"), "123456");

    const QString first = server().mailboxCode(email);
    // Replaces the first digit with a different one: a 1 becomes 2 and anything else becomes 1.
    // This gives a code that is certainly wrong, and the dialog shows the server's refusal as an
    // expired code.
    const QString wrong = QString(first).replace(0, 1, first[0] == QLatin1Char('1') ? "2" : "1");
    device.type("varn-sync-verification-code", wrong);
    device.click("varn-sync-verify");
    ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-sync-auth-message"); }));
    EXPECT_EQ(device.text("varn-sync-auth-message"), "That code has expired. Send a new one.");

    // Moving the clock on 60 seconds ends the countdown. Resending then starts it again from 60.
    clock.advanceSeconds(60);
    ASSERT_TRUE(device.waitFor([&] { return device.enabled("varn-sync-resend"); }));
    EXPECT_EQ(device.text("varn-sync-resend"), "Resend code");
    device.click("varn-sync-resend");
    ASSERT_TRUE(device.waitFor([&] { return device.text("varn-sync-auth-message") == "New code sent."; }));
    EXPECT_EQ(device.text("varn-sync-resend"), "Resend in 60s");
    EXPECT_FALSE(device.enabled("varn-sync-resend"));

    // The dialog stays until the first run after the verification has finished.
    QString statusWhenClosed;
    // The status is recorded at the moment the dialog pointer changes, that is when the dialog
    // closes, to show the first sync had already finished by then.
    QObject::connect(device.account.get(), &AccountController::authDialogChanged, device.account.get(),
                     [&] { statusWhenClosed = device.account->secondaryLine(); });
    device.type("varn-sync-verification-code", server().mailboxCode(email));
    device.pressEnter();
    ASSERT_TRUE(device.dialogClosed());
    EXPECT_EQ(statusWhenClosed, "✓ Synced");
    EXPECT_EQ(device.text("varn-sync-primary-line"), email);
    EXPECT_EQ(device.text("varn-sync-status-line"), "✓ Synced");
    EXPECT_TRUE(device.shown("varn-sync-now"));
    EXPECT_TRUE(device.shown("varn-sync-delete-account"));

    const QString accessToken = device.cloud->client().auth().currentSession()->accessToken;
    // The access token must not appear in preferences.json. Depending on the run's variable, it is
    // found either in the credential store or kept in memory with a notice shown.
    EXPECT_FALSE(preferencesText(folder.path()).contains(accessToken));
    if (credentialStoreExpected()) {
        EXPECT_FALSE(device.cloud->sessionKeptInMemoryOnly());
        EXPECT_FALSE(device.shown("varn-sync-session-notice"));
        const std::optional<QString> kept = keptSession(server().settings());
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->contains(accessToken));
    } else {
        EXPECT_TRUE(device.cloud->sessionKeptInMemoryOnly());
        EXPECT_TRUE(device.shown("varn-sync-session-notice"));
    }

    // Signing out ends it here and forgets the kept session.
    device.click("varn-sync-sign-out");
    ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-sync-sign-in"); }));
    EXPECT_EQ(device.text("varn-sync-primary-line"), "Local-only — changes saved on this device");
    if (credentialStoreExpected()) {
        EXPECT_EQ(keptSession(server().settings()), std::nullopt);
    }
}

TEST_F(AccountSceneTest, ASignUpWithAnAddressThatHasAnAccountOffersSigningInWhenNoCodeCame)
{
    // Each pass makes its own account, folder, in-memory secrets and clock, so the two widths
    // share no state.
    for (const QSize size : {wide, narrow}) {
        SCOPED_TRACE(size.width());
        const QString email = existingAccount("scene-again");
        QTemporaryDir deviceFolder;
        MemorySecretStore secrets;
        ManualClock clock;
        ShownDevice device(deviceFolder.path(), server().settings(), &secrets, size, clock.source());
        device.openSettings();
        device.click("varn-sync-create-account");
        ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-sync-password-confirmation"); }));
        device.type("varn-sync-email", email);
        device.type("varn-sync-password", "another-password-9");
        device.type("varn-sync-password-confirmation", "another-password-9");
        // Signing up with an address that already has an account answers like a new sign-up. The
        // offer to sign in appears only after the 60-second countdown ends with no code having
        // come.
        device.pressEnter();
        // The service answers as for a new account, and mails nothing.
        ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-sync-verification-code"); }));
        EXPECT_EQ(device.dialogTitle(), "Verify your email");
        EXPECT_FALSE(device.shown("varn-sync-offer-sign-in"));

        clock.advanceSeconds(60);
        ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-sync-offer-sign-in"); }));
        EXPECT_EQ(device.text("varn-sync-offer-sign-in"), "Already have an account? Sign in");
        EXPECT_EQ(scene::unnamedControls(*device.window), QStringList());
        device.click("varn-sync-offer-sign-in");
        ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-keep-me-logged-in"); }));
        EXPECT_EQ(device.dialogTitle(), "Sign in to Varn Sync");
        // The address typed for the sign-up carries over into the sign-in view.
        EXPECT_EQ(device.text("varn-sync-email"), email);
        device.type("varn-sync-password", password);
        device.pressEnter();
        ASSERT_TRUE(device.dialogClosed());
        EXPECT_EQ(device.text("varn-sync-primary-line"), email);
    }
}

TEST_F(AccountSceneTest, AWrongPasswordIsSaidAndASessionNotKeptEndsWithTheRun)
{
    const QString email = existingAccount("scene-keep");
    {
        ShownDevice device(folder.path(), server().settings(), nullptr, narrow);
        device.openSettings();
        device.click("varn-sync-sign-in");
        ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-keep-me-logged-in"); }));
        EXPECT_EQ(device.dialogTitle(), "Sign in to Varn Sync");
        // Keep-me-logged-in starts checked. The click further down unchecks it before the correct
        // password is sent.
        EXPECT_TRUE(device.item("varn-keep-me-logged-in")->property("checked").toBool());
        EXPECT_FALSE(device.shown("varn-sync-password-confirmation"));

        device.type("varn-sync-email", email);
        device.type("varn-sync-password", "not-the-password");
        device.pressEnter();
        ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-sync-auth-message"); }));
        EXPECT_EQ(device.text("varn-sync-auth-message"), "Email or password is incorrect.");

        device.click("varn-keep-me-logged-in");
        device.type("varn-sync-password", password);
        device.click("varn-sync-auth-submit");
        ASSERT_TRUE(device.dialogClosed());
        EXPECT_EQ(device.text("varn-sync-primary-line"), email);
        EXPECT_TRUE(device.cloud->sync().signedIn());
        // The unchecked box is saved in preferences.json as false, and no session is written to
        // the credential store.
        EXPECT_TRUE(preferencesText(folder.path()).contains("\"varn-keep-me-logged-in\": false"))
            << preferencesText(folder.path()).toStdString();
        EXPECT_EQ(keptSession(server().settings()), std::nullopt);
    }

    // A new device on the same folder starts signed out, because nothing was kept for it to
    // restore.
    ShownDevice restarted(folder.path(), server().settings(), nullptr, narrow);
    EXPECT_FALSE(restarted.cloud->sync().signedIn());
    restarted.openSettings();
    EXPECT_EQ(restarted.text("varn-sync-primary-line"), "Local-only — changes saved on this device");
    EXPECT_EQ(keptSession(server().settings()), std::nullopt);
}

TEST_F(AccountSceneTest, ASecondDeviceSignsInAndGetsTheNotebook)
{
    const QString email = existingAccount("scene-devices");
    StickyNote note;
    note.id = "laptop-note";
    note.text = "Bring the tent";
    AppData notebook;
    notebook.notes.append(note);
    // The note is written into the laptop's folder before its device starts, so it is local data
    // that the first sign-in sends to the account.
    writeNotebook(folder.path(), notebook);
    MemorySecretStore laptopSecrets;
    ShownDevice laptop(folder.path(), server().settings(), &laptopSecrets, wide);
    laptop.openSettings();
    laptop.signIn(email, password);
    ASSERT_EQ(laptop.text("varn-sync-status-line"), "✓ Synced");

    QTemporaryDir otherFolder;
    MemorySecretStore desktopSecrets;
    ShownDevice desktop(otherFolder.path(), server().settings(), &desktopSecrets, narrow);
    // The desktop's folder starts with no notes; the laptop's note reaches it only through sync
    // after sign-in.
    EXPECT_TRUE(desktop.app->snapshot().notes.isEmpty());
    desktop.openSettings();
    desktop.signIn(email, password);
    EXPECT_EQ(desktop.text("varn-sync-status-line"), "✓ Synced");
    ASSERT_TRUE(desktop.waitFor([&] { return desktop.app->snapshot().notes.size() == 1; }));
    EXPECT_EQ(desktop.app->snapshot().notes.front().text, "Bring the tent");
}

// The desktop wrote the day's check-in before it first signed in, as the
// laptop had: the two are joined, and the desktop says so once.
TEST_F(AccountSceneTest, ACheckInWrittenBeforeTheFirstSignInIsJoinedWithTheAccountsAndSaidSo)
{
    const QString email = existingAccount("scene-check-ins");
    // Both devices write an entry for the same day, each with different text, before either has
    // signed in.
    const auto notebookWith = [](const char* text) {
        AppData notebook;
        notebook.entries.append(JournalEntry{.date = Instant::local(2025, 3, 5), .text = text});
        return notebook;
    };
    writeNotebook(folder.path(), notebookWith("Walked to the sea"));
    MemorySecretStore laptopSecrets;
    ShownDevice laptop(folder.path(), server().settings(), &laptopSecrets, wide);
    laptop.openSettings();
    laptop.signIn(email, password);
    ASSERT_EQ(laptop.text("varn-sync-status-line"), "✓ Synced");

    QTemporaryDir otherFolder;
    writeNotebook(otherFolder.path(), notebookWith("Rain all day"));
    MemorySecretStore desktopSecrets;
    ShownDevice desktop(otherFolder.path(), server().settings(), &desktopSecrets, narrow);
    desktop.openSettings();
    desktop.signIn(email, password);
    EXPECT_TRUE(desktop.waitFor([&] { return desktop.snack() == QString::fromUtf8(checkins::joinedMessage); }));
    ASSERT_TRUE(desktop.waitFor([&] { return desktop.app->snapshot().entries.size() == 1; }));
    // The joined entry is the laptop's text, a blank line, then the desktop's text.
    EXPECT_TRUE(desktop.waitFor(
        [&] { return desktop.app->snapshot().entries.front().text == "Walked to the sea\n\nRain all day"; }));
}

TEST_F(AccountSceneTest, AForgottenPasswordIsResetWithTheMailedCodeAtBothWidths)
{
    const QString newPassword = QStringLiteral("a-new-password-8");
    for (const QSize size : {wide, narrow}) {
        SCOPED_TRACE(size.width());
        const QString email = existingAccount("scene-reset");
        QTemporaryDir deviceFolder;
        MemorySecretStore secrets;
        ShownDevice device(deviceFolder.path(), server().settings(), &secrets, size);
        device.openSettings();
        device.click("varn-sync-sign-in");
        // The reset link is found in the sign-in view.
        ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-sync-password-reset"); }));
        device.type("varn-sync-email", email);
        device.type("varn-sync-password", "forgotten");
        device.click("varn-sync-password-reset");

        ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-sync-new-password"); }));
        EXPECT_EQ(device.dialogTitle(), "Reset your password");
        EXPECT_EQ(device.text("varn-sync-auth-message"), "We sent a password reset code to " + email + ".");
        EXPECT_EQ(device.text("varn-sync-pending-email"), email);
        EXPECT_FALSE(device.shown("varn-sync-password"));
        EXPECT_EQ(device.text("varn-sync-new-password"), ""); // the sign-in password is not carried over
        EXPECT_TRUE(device.text("varn-sync-resend").startsWith("Resend in "));
        EXPECT_FALSE(device.enabled("varn-sync-resend"));
        EXPECT_EQ(device.text("varn-sync-auth-mode"), "Back to sign in");
        EXPECT_EQ(scene::unnamedControls(*device.window), QStringList());

        const QString code = server().mailboxCode(email);
        device.type("varn-sync-verification-code", code);
        // A five-character new password is refused with the 8-character minimum message.
        device.type("varn-sync-new-password", "short");
        device.type("varn-sync-new-password-confirmation", "short");
        device.pressEnter();
        ASSERT_TRUE(device.waitFor(
            [&] { return device.text("varn-sync-auth-message") == "Use at least 8 characters for your password."; }));

        // Confirming the code moves on to the new password.
        device.type("varn-sync-verification-code", code);
        device.pressEnter();
        EXPECT_TRUE(device.waitFor([&] { return device.item("varn-sync-new-password")->hasActiveFocus(); }));
        device.type("varn-sync-new-password", newPassword);
        device.type("varn-sync-new-password-confirmation", newPassword);
        EXPECT_EQ(device.text("varn-sync-auth-submit"), "Set new password");
        device.click("varn-sync-auth-submit");
        ASSERT_TRUE(device.dialogClosed());
        EXPECT_EQ(device.text("varn-sync-primary-line"), email);
        EXPECT_EQ(device.text("varn-sync-status-line"), "✓ Synced");

        // A separate device signs in with the new password, which shows the server took it.
        QTemporaryDir otherFolder;
        MemorySecretStore otherSecrets;
        ShownDevice other(otherFolder.path(), server().settings(), &otherSecrets, size);
        other.openSettings();
        other.signIn(email, newPassword);
        EXPECT_EQ(other.text("varn-sync-primary-line"), email);
    }
}

TEST_F(AccountSceneTest, DeletingTheAccountAsksFirstAndOfflineNothingIsRemoved)
{
    const QString email = existingAccount("scene-delete");
    MemorySecretStore secrets;
    {
        ShownDevice device(folder.path(), server().settings(), &secrets, wide);
        device.openSettings();
        device.signIn(email, password);

        device.click("varn-sync-delete-account");
        // Cancelling closes the confirmation without a snack message and leaves the session signed
        // in.
        ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-delete-account-cancel"); }));
        device.click("varn-delete-account-cancel");
        ASSERT_TRUE(device.waitFor([&] { return !device.shown("varn-delete-account-cancel"); }));
        EXPECT_EQ(device.snack(), QString());
        EXPECT_TRUE(device.cloud->sync().signedIn());

        device.click("varn-sync-delete-account");
        // Confirming deletes the account, returns to local-only and empties the in-memory secrets,
        // while the snack message says the local data stays.
        device.click("varn-delete-account-confirm");
        ASSERT_TRUE(device.waitFor([&] { return !device.snack().isEmpty(); }));
        EXPECT_EQ(device.snack(), "Account deleted. Local Varn data remains on this device.");
        EXPECT_EQ(device.text("varn-sync-primary-line"), "Local-only — changes saved on this device");
        EXPECT_TRUE(secrets.values.empty());
    }

    // A session kept from an earlier run, on a device that cannot reach the service.
    const QString other = existingAccount("scene-delete-offline");
    {
        // This device signs in and goes out of scope, which leaves its session in `secrets` for
        // the next device to restore.
        ShownDevice online(folder.path(), server().settings(), &secrets, wide);
        online.openSettings();
        online.signIn(other, password);
    }
    SupabaseSettings unreachable = server().settings();
    // The same settings with the URL pointed at another local port, so the device's calls to the
    // service fail.
    unreachable.url = QStringLiteral("http://127.0.0.1:9");
    ShownDevice device(folder.path(), unreachable, &secrets, wide);
    // The device is signed in from the restored session alone, without reaching the service.
    ASSERT_TRUE(device.cloud->sync().signedIn());
    device.openSettings();
    device.click("varn-sync-delete-account");
    device.click("varn-delete-account-confirm");
    ASSERT_TRUE(device.waitFor([&] { return !device.snack().isEmpty(); }));
    // A failed deletion keeps the account shown and its session kept, and the confirmation still
    // closes.
    EXPECT_EQ(device.snack(), "Could not delete the account. Nothing was removed locally.");
    EXPECT_EQ(device.text("varn-sync-primary-line"), other);
    ASSERT_TRUE(device.waitFor([&] { return !device.shown("varn-delete-account-confirm"); }));

    // Signing out needs no service.
    device.click("varn-sync-sign-out");
    ASSERT_TRUE(device.waitFor([&] { return device.shown("varn-sync-sign-in"); }));
    EXPECT_TRUE(secrets.values.empty());
}

} // namespace
