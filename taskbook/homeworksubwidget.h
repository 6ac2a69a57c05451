#pragma once
// The homework sub-page window: a modal, frameless window that shows one further homework
// page over the main window. The shell creates it with (url, size, no parent), centres it on
// its own window, shows it and keeps no pointer: the window is application-modal and deletes
// itself when it closes.
//
// The constructor sets the final size (the page size plus 7 pixels of frame on every side)
// and starts loading the url. A close button is shown until the page has loaded
// successfully; from then on the page offers its own close (closeWidget). Beside the common
// protocol its bridge offers reloadMainWidget (every list page reloads) and closeWidget (the
// window closes 200 ms later).

#include "homeworkbasewidget.h"

#include <QSize>
#include <QString>

class FramelessHelper;
class QPushButton;

class TASKBOOK_EXPORT HomeworkSubWidget : public HomeworkBaseWidget
{
    Q_OBJECT

public:
    HomeworkSubWidget(const QString &url, const QSize &size, QWidget *parent = nullptr);
    ~HomeworkSubWidget() override;

    QString pageUrl() const { return url; }

signals:
    void signalClose();

public slots:
    void closeWidget();
    void reloadMainWidget();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void loadUrl(const QString &url);

    QPushButton *closeButton;
    QWidget *header;
    FramelessHelper *framelessHelper;
    QString url;
};
