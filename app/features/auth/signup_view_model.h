#pragma once

#include "features/auth/auth_form.h"

#include <QCoro/QCoroTask>

// The signup form. After a successful signup the screen closes itself (`closeRequested`): opened
// from the home screen that uncovers the signed-in root, opened from the login screen it goes
// back there.
class SignupViewModel : public AuthForm {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SignupViewModel(QObject* parent = nullptr) : AuthForm(parent) {}

    // Sends the e-mail and the name without surrounding white space (an empty name as an empty
    // text) and the password exactly as typed.
    Q_INVOKABLE void submit(const QString& name, const QString& email, const QString& password);
    // The same, for callers that wait for the outcome. Never throws.
    QCoro::Task<void> submitAsync(QString name, QString email, QString password);

Q_SIGNALS:
    void closeRequested();
};
