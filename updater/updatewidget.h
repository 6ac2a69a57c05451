#pragma once
// The window of the updater's second stage: a frameless, shadowed 568 x 408 window with a
// title, minimize and close buttons, a background picture, the progress bar, the state line and
// the percent figure. It owns the update state machine and the worker thread that the machine
// lives in, shows what the machine reports, asks before the user leaves and shows the closing
// error notice. Every end of a run leaves the event loop with QCoreApplication::exit(0).
// Two looks, chosen by the run's mainAppName: "pelrow", or the default one.

#include <QDialogButtonBox>
#include <QPoint>
#include <QWidget>

class QLabel;
class QProgressBar;
class QThread;
class UpdateControl;

class UpdateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UpdateWidget(QWidget *parent = nullptr);
    // Stops the worker thread, waiting for it without a time limit, then deletes the machine.
    ~UpdateWidget() override;

    // Starts the run: the one call from the GUI thread into the state machine.
    void start();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void downloadProcessChange(qlonglong totalSize, qlonglong readySize);
    void updateStateChange(int state, const QString &stateString);
    void updateErrorNotice(const QString &errorString, bool isShowErrorContent);
    void updateExit();
    void closeWidget();

private:
    void initContent();
    void initTitleBar();
    void initUpdateControl();
    QDialogButtonBox::StandardButton askYesNo(const QString &text);

    QWidget *contentWidget;
    QProgressBar *progressBar;
    QLabel *stateLabel;
    QLabel *progressValueLabel;
    QPoint dragOffset;
    bool isPressed = false;
    UpdateControl *updateControl = nullptr;
    QThread *updateThread = nullptr;
};
