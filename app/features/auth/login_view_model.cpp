#include "features/auth/login_view_model.h"

#include "core/api/api_exception.h"
#include "core/app_state/app_state.h"
#include "features/common/still_shown.h"

void LoginViewModel::submit(const QString& email, const QString& password) {
    QCoro::connect(submitAsync(email, password), this, [] {});
}

QCoro::Task<void> LoginViewModel::submitAsync(QString email, QString password) {
    if (!beginSubmission())
        co_return;
    const StillShown shown(this);
    QString error;
    try {
        co_await appState_->login(email.trimmed(), password);
    } catch (const ApiException& e) {
        error = e.message;
    } catch (...) {
        error = fallbackError();
    }
    if (!shown)
        co_return;
    endSubmission(error);
}
