#pragma once
// The connect form of the remote-screen viewer: the VNC server's address (a dotted IPv4
// address), port and password, a help line with a link to the guide, and the Connect and
// Cancel buttons. Connect is enabled only while the address is complete and the port lies
// in 1..65535. Every key that reaches the form stays in it; Return and Enter click Connect.
// Shown in a dialog that owns it. GUI thread.

#include <QWidget>

class QCustomLineEdit;
class QLabel;
class QPushButton;

class PeekviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PeekviewWidget(QWidget *parent = nullptr);

    QString ipText() const;
    QString portText() const;
    QString passwordText() const;
    // Fills the form with the values accepted before.
    void setValues(const QString &address, quint16 port, const QString &password);

signals:
    void clickBtnConnect();
    void clickBtnCancel();
    void textChanged();
    void signalMouseRightClickHide();

public slots:
    void onTextChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCustomLineEdit *m_ipEdit;
    QCustomLineEdit *m_portEdit;
    QCustomLineEdit *m_passwordEdit;
    QLabel *m_ipLabel;
    QLabel *m_portLabel;
    QLabel *m_passwordLabel;
    QLabel *m_helpLabel;
    QPushButton *m_btnConnect;
    QPushButton *m_btnCancel;
};
