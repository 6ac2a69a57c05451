#pragma once
// The page of a VunWebView. It carries the view's bridge channel and decides where links go.
//
// Bridge: objects registered on the page are offered to its scripts (as
// `new QWebChannel(qt.webChannelTransport, ...)`, with qwebchannel.js injected into every
// document) only while the main frame shows a committed document of the trusted origin:
// scheme, host and port of the address the client itself loaded (VunWebView::loadHtml sets
// it). Any main-frame navigation that may end in another document (every request not made
// by a trusted document for its own origin, every redirect elsewhere) first switches the
// page to a channel without objects; they come back only once a trusted document has
// committed. Bridges check documentTrusted() again on every call.
//
// Answers to a document: stampDocument() marks the document shown now and returns the mark;
// runInDocument() runs a script only in a trusted document that carries that mark, so an
// answer never reaches a document that replaced the one that asked.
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
    // Whether the committed document of the main frame is of the trusted origin.
    bool documentTrusted() const;
    // Marks the document shown now; the mark is returned.
    QString stampDocument();
    // Runs `script` when the current document is trusted and carries `stamp` (any trusted
    // document for an empty stamp); false, with a log line, when it is not trusted.
    bool runInDocument(const QString &stamp, const QString &script);

    // Hands an address to the system browser (http and https only); false when refused.
    static bool openExternal(const QUrl &address);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    void navigationRequested(const QUrl &address);
    void offerBridge();

    QWebChannel *m_channel; // the registered objects
    QWebChannel *m_emptyChannel; // what other documents reach
    QUrl m_trusted;
    int m_policy = OpenInView;
    bool m_navigationPending = false; // a navigation that may end in another document
};
