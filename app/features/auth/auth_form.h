#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("core/app_state/app_state.h")

class AppState;

// What the login and signup forms share: the app state they hand the work to, the running
// flag that keeps a second submission out, and the error text shown above the button. The forms
// check nothing themselves; every rule on e-mail and password is the server's.
class AuthForm : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
    // Empty while there is no error to show.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    // Shown for any failure that does not carry a text meant for the user.
    static QString fallbackError();

    explicit AuthForm(QObject* parent = nullptr) : QObject(parent) {}

    AppState* appState() const { return appState_; }
    void setAppState(AppState* state);
    bool submitting() const { return submitting_; }
    QString error() const { return error_; }

Q_SIGNALS:
    void appStateChanged();
    // `submitting` and `error` change together, so the screen redraws once per step.
    void stateChanged();

protected:
    // Starts a submission: false (and nothing changes) while one runs or without an app state;
    // otherwise sets `submitting` and clears the previous error.
    bool beginSubmission();
    // Ends it, with the text to show when it failed.
    void endSubmission(const QString& error);

    QPointer<AppState> appState_;

private:
    bool submitting_ = false;
    QString error_;
};
