#include "features/auth/auth_form.h"

#include "core/app_state/app_state.h"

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
