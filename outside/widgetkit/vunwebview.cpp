/*
 * Loads an address in its own page and tells listeners when loading ends.
 */
#include "widgetkit/vunwebview.h"

#include "journal.h"

#include <QFileInfo>

VunWebView::VunWebView(QWidget *parent)
    : QWebEngineView(parent)
    , m_page(new VunWebPage(this))
{
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // A failed load does not clear the flag; loadHtml() alone does.
        if (ok)
            m_loaded = true;
        emit signalPageLoadFinished(ok);
    });
}

void VunWebView::registerObject(QObject *object, const QString &name)
{
    m_page->registerObject(name, object);
}

void VunWebView::loadHtml(const QString &address)
{
    QUrl url = QUrl::fromUserInput(address);
    if (QFileInfo(address).isAbsolute())
        url = QUrl::fromLocalFile(address);
    Journal::record("VunWebView.loadHtml", { url.toString() });
    m_loaded = false;
    // Set before load(), because the page compares each main-frame address with it when choosing
    // the web channel.
    m_page->setTrustedOrigin(url);
    load(url);
}
