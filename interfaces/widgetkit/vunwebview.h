#pragma once
// The client's web view: a QWebEngineView on a VunWebPage, with the page's bridge, a
// loaded flag and one signal when a page has loaded.

#include "vunwebpage.h"

#include <QWebEngineView>

class VunWebView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit VunWebView(QWidget *parent = nullptr);

    VunWebPage *webPage() const { return m_page; }
    // Offers `object` to the pages of the trusted origin under `name` (see VunWebPage).
    void registerObject(QObject *object, const QString &name);
    // Loads a page by address ("https://...", "file:///...", or a local file path) and
    // trusts that address's origin with the bridge.
    void loadHtml(const QString &address);

    // True once a page has finished loading successfully, until reset.
    bool isLoadedFinished() const { return m_loaded; }
    void resetLoadedFinishedFlag() { m_loaded = false; }

signals:
    void signalPageLoadFinished(bool ok);

private:
    VunWebPage *m_page;
    bool m_loaded = false;
};
