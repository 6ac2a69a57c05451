#pragma once
// The homework sub-page window: a modal, frameless window that shows one further homework
// page over the main window. The shell creates it with (url, size, no parent), centres it on
// its own window, shows it and keeps no pointer: the window is application-modal and deletes
// itself when it closes.
//
// The constructor sets the final size (the page size plus 7 pixels of frame on every side),
// and starts loading the url. A close button is shown until the page has loaded; from then on
// the page offers its own close.

#include <QSize>
#include <QString>
#include <QWidget>

class QPushButton;
class VunWebView;

class HomeworkSubWidget : public QWidget
{
    Q_OBJECT

public:
    HomeworkSubWidget(const QString &url, const QSize &size, QWidget *parent = nullptr);
    ~HomeworkSubWidget() override;

    void loadUrl(const QString &url);
    QString pageUrl() const { return url; }

signals:
    void signalClose();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    VunWebView *webView;
    QPushButton *closeButton;
    QString url;
};
