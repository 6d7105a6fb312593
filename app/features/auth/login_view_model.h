#pragma once

#include "features/auth/auth_form.h"

#include <QCoro/QCoroTask>

// The login form. A successful login changes nothing here: the form stays open with its fields
// filled, and the root beneath it has already switched to the signed-in view.
class LoginViewModel : public AuthForm {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LoginViewModel(QObject* parent = nullptr) : AuthForm(parent) {}

    // Sends the e-mail without surrounding white space and the password exactly as typed.
    Q_INVOKABLE void submit(const QString& email, const QString& password);
    // The same, for callers that wait for the outcome. Never throws.
    QCoro::Task<void> submitAsync(QString email, QString password);
};
