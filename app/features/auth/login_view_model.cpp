/*
 * Submits the login form by handing the trimmed e-mail and the password to the app state through
 * AuthForm::submitWith.
 */
#include "features/auth/login_view_model.h"

#include "core/app_state/app_state.h"

void LoginViewModel::submit(const QString& email, const QString& password) {
    // The task is started and its result ignored, so QML can call this without waiting.
    QCoro::connect(submitAsync(email, password), this, [] {});
}

QCoro::Task<void> LoginViewModel::submitAsync(QString email, QString password) {
    QPointer<AppState> state = appState_;
    // submitWith checks appState_ before calling this, so state is not null when login runs.
    std::function<QCoro::Task<void>()> request = [state, email, password] {
        return state->login(email.trimmed(), password);
    };
    co_await submitWith(std::move(request));
}
