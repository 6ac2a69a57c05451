#pragma once
// The page of a VunWebView. It carries the view's bridge channel and decides where links go.
//
// Bridge: objects registered on the page are offered to its scripts (as
// `new QWebChannel(qt.webChannelTransport, ...)`, with qwebchannel.js injected into every
// document) only while the main frame shows a document of the trusted origin: scheme, host
// and port of the address the client itself loaded (VunWebView::loadHtml sets it). A
// navigation elsewhere switches the page to a channel without objects before the document
// arrives.
//
// Open-link policy (setOpenLinkPolicy):
//   0 OpenInView      every link and new window navigates this view (the default);
//   3 ForeignOutside  clicked links to another origin and every request for a new window
//                     open in the system browser; links of the trusted origin stay here.
// Other values act as 0. The system browser is QDesktopServices::openUrl; only http and
// https addresses leave.

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

class QWebChannel;

class VunWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    enum OpenLinkPolicy { OpenInView = 0, ForeignOutside = 3 };

    explicit VunWebPage(QObject *parent = nullptr);

    void setOpenLinkPolicy(int policy);
    int openLinkPolicy() const { return m_policy; }

    // Offers `object` to the page's scripts under `name`; the page does not own it.
    void registerObject(const QString &name, QObject *object);
    void setTrustedOrigin(const QUrl &address);
    QUrl trustedOrigin() const { return m_trusted; }
    bool isTrusted(const QUrl &address) const;
    // Whether the current document is offered the bridge.
    bool bridgeOffered() const;

    // Hands an address to the system browser (http and https only); false when refused.
    static bool openExternal(const QUrl &address);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    void offerBridgeFor(const QUrl &address);

    QWebChannel *m_channel; // the registered objects
    QWebChannel *m_emptyChannel; // what other documents reach
    QUrl m_trusted;
    int m_policy = OpenInView;
};
