#include "features/auth/signup_view_model.h"

#include "core/api/api_exception.h"
#include "core/app_state/app_state.h"
#include "features/common/still_shown.h"

void SignupViewModel::submit(const QString& name, const QString& email, const QString& password) {
    QCoro::connect(submitAsync(name, email, password), this, [] {});
}

QCoro::Task<void> SignupViewModel::submitAsync(QString name, QString email, QString password) {
    if (!beginSubmission())
        co_return;
    const StillShown shown(this);
    QString error;
    bool signedUp = false;
    try {
        co_await appState_->signup(email.trimmed(), password, name.trimmed());
        signedUp = true;
    } catch (const ApiException& e) {
        error = e.message;
    } catch (...) {
        error = fallbackError();
    }
    if (!shown)
        co_return;
    endSubmission(error);
    if (signedUp)
        Q_EMIT closeRequested();
}
