#pragma once
// The base of the objects a web page reaches through a VunWebView's bridge. Its public
// slots are the client functions every page may call; subclasses add their own.
// Parent: the window that owns the view; the view is watched, not owned.

#include <QObject>
#include <QPointer>

class VunWebView;

class VunWebBridge : public QObject
{
    Q_OBJECT

public:
    VunWebBridge(VunWebView *view, QObject *parent);

    VunWebView *webView() const { return m_view; }

public slots:
    // Opens an http or https address in the system browser.
    void openUrl(const QString &address);
    // Closes the window that holds the view.
    void closeWindow();

private:
    QPointer<VunWebView> m_view;
};
