#pragma once
// The base of the objects a web page reaches through a VunWebView's bridge. Its public
// slots are the client functions every page may call; subclasses add their own. Every slot
// first passes admit(): a call is carried out only while the view's committed document is
// of the trusted origin, else it is dropped with a log line.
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

protected:
    // Whether a call of `method` may act: the view exists and shows a trusted document.
    bool admit(const char *method) const;
    // Marks the document that makes the current call, for answers meant for it alone.
    QString callingDocument() const;

public slots:
    // Opens an http or https address in the system browser.
    void openUrl(const QString &address);
    // Closes the window that holds the view.
    void closeWindow();

private:
    QPointer<VunWebView> m_view;
};
