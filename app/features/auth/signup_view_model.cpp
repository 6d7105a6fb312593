/*
 * Sends the signup through the form helper's submitWith and asks the screen to close only when
 * that helper reports success.
 */
#include "features/auth/signup_view_model.h"

#include "core/app_state/app_state.h"

void SignupViewModel::submit(const QString& name, const QString& email, const QString& password) {
    QCoro::connect(submitAsync(name, email, password), this, [] {});
}

QCoro::Task<void> SignupViewModel::submitAsync(QString name, QString email, QString password) {
    QPointer<AppState> state = appState_;
    // The request captures the texts by value, and the name and e-mail are trimmed only when
    // submitWith invokes it.
    std::function<QCoro::Task<void>()> request = [state, name, email, password] {
        return state->signup(email.trimmed(), password, name.trimmed());
    };
    const bool signedUp = co_await submitWith(std::move(request));
    if (signedUp)
        Q_EMIT closeRequested();
}
