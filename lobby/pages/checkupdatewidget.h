#pragma once
// The check-for-update window. Every showing asks the core engine for the newest client;
// the answer shows as failed or timed out, up to date, or a newer version with "Update",
// which hands the update over to the updater and ends the client. Created hidden by the
// main window; closing it only hides it.

#include <QString>
#include <QWidget>

class Movable;
class QLabel;
class QPushButton;
class QTimer;
class WaitingSpinnerWidget;

class CheckUpdateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CheckUpdateWidget(QWidget *parent = nullptr);
    ~CheckUpdateWidget() override;

    // The milliseconds a check may take before it counts as timed out.
    static constexpr int kTimeoutMs = 20000;

    // Tests check the time-out's rule with a shorter one; the product keeps kTimeoutMs.
    void setTimeout(int ms);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void startCheckVersion();
    void finishGetUpgradeInfo(qulonglong RespCode, QString versionNeed, QString compatibleVersion,
                              QString downloadLink);
    void updateSlot();
    void requestTimeout();
    void stopLoading();

private:
    void buildLowerPart();
    void showFailure(const QString &text);

    Movable *m_movable = nullptr;
    QString m_downloadLink;
    QWidget *m_upWidget = nullptr;
    QWidget *m_downWidget = nullptr;
    QLabel *m_tipLabel = nullptr;
    QPushButton *m_recheckButton = nullptr;
    QPushButton *m_updateButton = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_timer = nullptr;
};
