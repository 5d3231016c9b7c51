import QtQuick
import Varn.Ui

// The sign-in dialog: sign in, create an account and verify it with the
// mailed code, or reset a forgotten password with a mailed code. Its state
// and rules live in the account controller's dialog state; this draws them.
VarnDialog {
    id: dialog

    property AccountController account
    readonly property AuthDialogState form: account ? account.authDialog : null
    readonly property bool busy: form !== null && form.busy
    // A mailed code is asked for: a new account's, or a password reset's.
    readonly property bool codeStep: form !== null && (form.verifying || form.resetting)

    objectName: "varn-auth-dialog"
    title: form ? form.title : ""
    width: Math.min(parent ? parent.width - 32 : 508, 508)
    leftPadding: 20
    rightPadding: 20
    topPadding: 24
    bottomPadding: 24
    onClosed: if (account) account.closeAuthDialog()

    Connections {
        target: dialog.account
        function onAuthDialogChanged() {
            if (dialog.account.authDialog)
                dialog.open();
            else
                dialog.close();
        }
    }
    Connections {
        target: dialog.form
        function onAuthenticated() { dialog.close(); }
    }

    contentItem: Flickable {
        implicitHeight: content.implicitHeight
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: Math.min(parent.width, 460)
            spacing: 0

            // Credentials: sign-in and account creation.
            Column {
                width: parent.width
                visible: dialog.form !== null && !dialog.codeStep
                spacing: 12

                VarnText {
                    width: parent.width
                    text: dialog.form ? dialog.form.introduction : ""
                    role: TextRole.Body
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                    bottomPadding: 6
                }
                AuthField {
                    id: emailField
                    width: parent.width
                    label: "Email"
                    fieldName: "varn-sync-email"
                    text: dialog.form ? dialog.form.email : ""
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    enabled: !dialog.busy
                    onEdited: value => dialog.form.email = value
                    onAccepted: passwordField.focusField()
                }
                AuthField {
                    id: passwordField
                    width: parent.width
                    label: "Password"
                    fieldName: "varn-sync-password"
                    text: dialog.form ? dialog.form.password : ""
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    enabled: !dialog.busy
                    onEdited: value => dialog.form.password = value
                    onAccepted: {
                        if (dialog.form.signUpForm)
                            confirmationField.focusField();
                        else
                            dialog.form.submit();
                    }
                }
                AuthField {
                    id: confirmationField
                    width: parent.width
                    visible: dialog.form !== null && dialog.form.signUpForm
                    label: "Confirm password"
                    fieldName: "varn-sync-password-confirmation"
                    text: dialog.form ? dialog.form.confirmation : ""
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    enabled: !dialog.busy
                    onEdited: value => dialog.form.confirmation = value
                    onAccepted: dialog.form.submit()
                }
                VarnCheckBox {
                    objectName: "varn-keep-me-logged-in"
                    visible: dialog.form !== null && !dialog.form.signUpForm
                    text: "Keep me logged in"
                    checked: dialog.form ? dialog.form.keepLoggedIn : true
                    enabled: !dialog.busy
                    onToggled: dialog.form.keepLoggedIn = checked
                }
                VarnButton {
                    objectName: "varn-sync-password-reset"
                    visible: dialog.form !== null && !dialog.form.signUpForm
                    kind: "text"
                    text: "Forgot password?"
                    enabled: !dialog.busy
                    onClicked: dialog.form.requestPasswordReset()
                }
            }

            // The mailed code: a new account's verification, or a password
            // reset's together with the new password.
            Column {
                width: parent.width
                visible: dialog.codeStep
                spacing: 4

                onVisibleChanged: if (visible) codeField.focusField()

                VarnText {
                    width: parent.width
                    text: dialog.form ? dialog.form.codeSentText : ""
                    role: TextRole.Body
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
                VarnText {
                    objectName: "varn-sync-pending-email"
                    width: parent.width
                    text: dialog.form ? dialog.form.verificationEmail : ""
                    role: TextRole.Heading
                    color: Theme.colors.onSurface
                    wrapMode: Text.WrapAnywhere
                    bottomPadding: 14
                }
                AuthField {
                    id: codeField
                    width: parent.width
                    label: dialog.form ? dialog.form.codeLabel : ""
                    placeholderText: "6 digits"
                    fieldName: "varn-sync-verification-code"
                    text: dialog.form ? dialog.form.code : ""
                    maximumLength: dialog.form ? dialog.form.codeLength : 6
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    inputMethodHints: Qt.ImhDigitsOnly
                    enabled: !dialog.busy
                    onEdited: value => dialog.form.code = value
                    onAccepted: {
                        if (dialog.form.resetting)
                            newPasswordField.focusField();
                        else
                            dialog.form.submit();
                    }
                }
                Item { width: 1; height: 8; visible: dialog.form !== null && dialog.form.resetting }
                AuthField {
                    id: newPasswordField
                    width: parent.width
                    visible: dialog.form !== null && dialog.form.resetting
                    label: "New password"
                    fieldName: "varn-sync-new-password"
                    text: dialog.form ? dialog.form.password : ""
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    enabled: !dialog.busy
                    onEdited: value => dialog.form.password = value
                    onAccepted: newConfirmationField.focusField()
                }
                Item { width: 1; height: 8; visible: newPasswordField.visible }
                AuthField {
                    id: newConfirmationField
                    width: parent.width
                    visible: newPasswordField.visible
                    label: "Confirm new password"
                    fieldName: "varn-sync-new-password-confirmation"
                    text: dialog.form ? dialog.form.confirmation : ""
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    enabled: !dialog.busy
                    onEdited: value => dialog.form.confirmation = value
                    onAccepted: dialog.form.submit()
                }
                Item { width: 1; height: 8 }
            }

            VarnText {
                objectName: "varn-sync-auth-message"
                width: parent.width
                visible: dialog.form !== null && dialog.form.message !== ""
                topPadding: dialog.codeStep ? 4 : 14
                text: dialog.form ? dialog.form.message : ""
                role: TextRole.Body
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            VarnButton {
                objectName: "varn-sync-resend"
                visible: dialog.codeStep
                kind: "text"
                text: dialog.form ? dialog.form.resendText : ""
                enabled: dialog.form !== null && dialog.form.canResend
                onClicked: dialog.form.resendCode()
            }

            // The address may already have an account: the service then sends no code.
            VarnButton {
                objectName: "varn-sync-offer-sign-in"
                visible: dialog.form !== null && dialog.form.verifying && dialog.form.offersSignIn
                kind: "text"
                text: "Already have an account? Sign in"
                enabled: !dialog.busy
                onClicked: dialog.form.switchToSignIn()
            }
        }
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 24
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.top: parent.top
            spacing: 8

            VarnButton {
                objectName: dialog.form && dialog.form.verifying ? "varn-sync-change-email" : "varn-sync-auth-mode"
                kind: "text"
                text: dialog.form ? dialog.form.modeText : ""
                enabled: !dialog.busy
                onClicked: dialog.form.switchMode()
            }
            VarnButton {
                objectName: "varn-sync-auth-cancel"
                visible: dialog.form !== null && !dialog.form.verifying
                kind: "text"
                text: "Cancel"
                enabled: !dialog.busy
                onClicked: dialog.close()
            }
            VarnButton {
                objectName: dialog.form && dialog.form.verifying ? "varn-sync-verify" : "varn-sync-auth-submit"
                kind: "filled"
                text: dialog.form ? dialog.form.primaryText : ""
                enabled: !dialog.busy
                onClicked: dialog.form.submit()
            }
        }
    }
}
