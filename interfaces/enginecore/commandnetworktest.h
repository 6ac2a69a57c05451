#pragma once
// Measures the link to the server and reports each new measurement with
// networkInfoChanged (about once a second). GUI thread.

#include <QObject>
#include <tuple>

class QTimer;

class CommandNetworkTest : public QObject
{
    Q_OBJECT

public:
    explicit CommandNetworkTest(QObject *parent = nullptr);
    ~CommandNetworkTest() override;

    // Packet loss in percent, delay and jitter in milliseconds; -1 when not measured.
    std::tuple<int, int, int> getNetworkInfo() const;

signals:
    void networkInfoChanged();

private:
    QTimer *m_timer;
};
