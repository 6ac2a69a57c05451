#pragma once
// Watches the application's key presses for the two hot keys of VunSettings and emits a
// signal for each; the key press is then consumed. Lives on the GUI thread.

#include <QKeySequence>
#include <QObject>

class HotKeyFilter : public QObject
{
    Q_OBJECT

public:
    explicit HotKeyFilter(QObject *parent = nullptr);

    void setKeys(const QKeySequence &openKey, const QKeySequence &screenShotKey);

signals:
    void openKeyPressed();
    void screenShotKeyPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QKeySequence m_openKey;
    QKeySequence m_screenShotKey;
};
