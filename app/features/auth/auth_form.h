#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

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
    // Runs one submission of the form: nothing while another runs (or without an app state);
    // otherwise `submitting` is set, the old error cleared, the request awaited, and its failure
    // turned into the error text. True when the request succeeded and the form still exists;
    // after false the caller must not touch the form, which may be gone. Pass the request as a
    // named std::function: GCC 12 destroys a temporary in a co_await expression too early.
    QCoro::Task<bool> submitWith(std::function<QCoro::Task<void>()> request);

    QPointer<AppState> appState_;

private:
    bool beginSubmission();
    void endSubmission(const QString& error);

    bool submitting_ = false;
    QString error_;
};
