#pragma once
// The sign-in window of the offline demo: an account field, "Sign in" and "Join as guest".
// It only asks; LoginPlugin signs in. Deletes itself when closed.

#include <QWidget>

class QLineEdit;
class QPushButton;

class SignInWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SignInWindow(QWidget *parent = nullptr);

signals:
    void signInRequested(const QString &account);
    void guestRequested();
    // Closed by the user without signing in.
    void cancelled();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Centred on the screen under the mouse, as the client's windows are.
    void showEvent(QShowEvent *event) override;

private:
    void requestSignIn();

    QLineEdit *m_account;
    QPushButton *m_signIn;
    bool m_answered = false;
};
