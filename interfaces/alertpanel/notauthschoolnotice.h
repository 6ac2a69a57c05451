#pragma once

#include <QWidget>

class QLabel;

// Tells the user that the institution the account is in has not been authorised, so its
// functions are not available yet. A notice window of its own in the middle of the screen:
// created without parent, shown with show(); its button or close box closes it and it
// deletes itself when it closes. It never ends the client.
class NotAuthSchoolNotice : public QWidget
{
    Q_OBJECT

public:
    explicit NotAuthSchoolNotice(QWidget *parent = nullptr);

    QString bodyText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_text;
};
