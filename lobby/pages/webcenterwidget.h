#pragma once
// The frame the finance and help windows share: a frameless window of 800 x 800 plus its
// 4-pixel shadow, a title bar whose close button closes the window, and a web view showing
// one page of the service's web server, with a bridge object under the window's name. On a
// screen whose available area is smaller, the window is limited to that area and placed
// inside it when shown.

#include <QWidget>

class VunTitleBar;
class VunWebBridge;
class VunWebView;

class WebCenterWidget : public QWidget
{
    Q_OBJECT

public:
    VunWebView *webView() const { return m_webView; }
    VunWebBridge *bridge() const { return m_bridge; }

protected:
    // `closeAttribute`: what a close does to the window (WA_DeleteOnClose or
    // WA_QuitOnClose); `pagePath` holds %1 for the server's base address.
    WebCenterWidget(QWidget *parent, const QString &title, const QString &bridgeName,
                    const QString &pagePath, Qt::WidgetAttribute closeAttribute);

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    VunTitleBar *m_titleBar;
    VunWebView *m_webView;
    VunWebBridge *m_bridge;
};
