#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// A small window at the lower right of the screen that tells the user of something new,
// above the notices already shown. Created without parent; it deletes itself when it
// closes. An auto-closing notice closes itself after autoCloseDelayMs; the others stay until
// the user closes them. A click on the content opens what the notice tells of (each kind
// reports it by a signal of its own) and closes the notice. Texts from the server are shown
// as plain text.
class PopupNotice : public QWidget
{
    Q_OBJECT

public:
    static const int autoCloseDelayMs = 6000;

    void setAutoClose(bool on);
    bool autoClose() const { return m_autoClose; }
    // Builds the title and the text; showAnimation does it when it has not been done.
    void setupContentWidget();
    // Fades the notice in at its place.
    void showAnimation();

    QString titleText() const;
    QString bodyText() const;

    // The notices shown and not closed yet, oldest first.
    static QList<PopupNotice *> openNotices();

protected:
    explicit PopupNotice(QWidget *parent);
    ~PopupNotice() override;

    virtual QString title() const = 0;
    virtual QString text() const = 0;
    virtual void contentClicked() = 0;
    // Sets the text anew (a notice whose subject changed while it is shown).
    void refreshContent();

    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_text;
    QTimer *m_autoCloseTimer;
    bool m_autoClose = false;
    bool m_setUp = false;
};
