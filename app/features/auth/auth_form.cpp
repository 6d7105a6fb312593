/*
 * Runs one submission for the login and signup forms: beginSubmission sets the running flag and
 * clears the error, the request is awaited, and endSubmission clears the flag and stores any
 * error. Each of these two steps emits one stateChanged.
 */
#include "features/auth/auth_form.h"

#include "core/api/api_exception.h"
#include "core/app_state/app_state.h"
#include "features/common/still_shown.h"

QString AuthForm::fallbackError() {
    return QStringLiteral("Κάτι πήγε στραβά. Δοκίμασε ξανά.");
}

void AuthForm::setAppState(AppState* state) {
    if (appState_ == state)
        return;
    appState_ = state;
    Q_EMIT appStateChanged();
}

bool AuthForm::beginSubmission() {
    // A second press while one runs, or a form with no app state, does nothing and reports false.
    if (submitting_ || !appState_)
        return false;
    submitting_ = true;
    error_.clear();
    Q_EMIT stateChanged();
    return true;
}

void AuthForm::endSubmission(const QString& error) {
    submitting_ = false;
    error_ = error;
    Q_EMIT stateChanged();
}

QCoro::Task<bool> AuthForm::submitWith(std::function<QCoro::Task<void>()> request) {
    if (!beginSubmission())
        co_return false;
    const StillShown shown(this);
    QString error;
    bool succeeded = false;
    try {
        co_await request();
        succeeded = true;
    } catch (const ApiException& e) {
        // An ApiException's message is shown as it is; every other failure gets the generic text.
        error = e.message;
    } catch (...) {
        error = fallbackError();
    }
    // The form may have been destroyed during the await; then nothing on it is touched, not even
    // the flag.
    if (!shown)
        co_return false;
    endSubmission(error);
    co_return succeeded;
}
