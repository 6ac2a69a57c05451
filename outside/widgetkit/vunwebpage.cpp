#include "widgetkit/vunwebpage.h"

#include "journal.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QUuid>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QtDebug>
#include <functional>

namespace {

// qwebchannel.js ships inside Qt WebEngine; pages need not fetch it themselves.
QWebEngineScript channelScript()
{
    QFile file(":/qtwebchannel/qwebchannel.js");
    file.open(QIODevice::ReadOnly);
    QWebEngineScript script;
    script.setName("vun.qwebchannel");
    script.setSourceCode(QString::fromUtf8(file.readAll()));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// Tells the page that a new document exists. The document's first script (injected, before
// any of its own) writes this object's property through the channel; the channel handles it
// after the browser has taken the commit in, and before it handles any call the document's
// own scripts make, so the objects are in place, or gone, when the document first asks.
class DocumentHerald : public QObject
{
    Q_OBJECT
    // The signal is never sent; without one the channel warns about every document.
    Q_PROPERTY(int created READ created WRITE setCreated NOTIFY createdChanged)

public:
    DocumentHerald(std::function<void()> onCreated, QObject *parent)
        : QObject(parent)
        , m_onCreated(std::move(onCreated))
    {
    }
    int created() const { return 0; }
    void setCreated(int) { m_onCreated(); }

    static const char *name() { return "__vunDocumentHerald"; }
    // The property's index as the channel names it.
    static int propertyIndex() { return staticMetaObject.indexOfProperty("created"); }

signals:
    void createdChanged();

protected:
    // The channel offers every public slot, deleteLater too: a page must not be able to
    // silence the herald. Its parent, the page, deletes it directly.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::DeferredDelete)
            return true;
        return QObject::event(event);
    }

private:
    std::function<void()> m_onCreated;
};

QWebEngineScript heraldScript()
{
    QWebEngineScript script;
    script.setName("vun.herald");
    script.setSourceCode(
        QStringLiteral("if (window.qt && qt.webChannelTransport)"
                       "  qt.webChannelTransport.send(JSON.stringify("
                       "      { type: 9, object: '%1', property: %2, value: 1 }));")
            .arg(QLatin1String(DocumentHerald::name()))
            .arg(DocumentHerald::propertyIndex()));
    // After qwebchannel.js and the stamps, before the document's own scripts.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

// Gives every document a private set of stamps, set up before any of the document's own
// scripts run: the property cannot be replaced, and the checks use no prototype a page could
// change, so a later document never passes for the one that was stamped.
QWebEngineScript documentScript()
{
    QWebEngineScript script;
    script.setName("vun.document");
    script.setSourceCode(QStringLiteral(
        "(function () {"
        "  var stamps = Object.create(null);"
        "  var api = Object.create(null);"
        "  api.stamp = function (t) { stamps[t] = true; };"
        "  api.is = function (t) { return stamps[t] === true; };"
        "  Object.freeze(api);"
        "  Object.defineProperty(window, '__vunDocument',"
        "                        { value: api, writable: false, configurable: false });"
        "})();"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    if (!a.isValid() || !b.isValid())
        return false;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

// Catches the address of a window that a page asks for and hands it to the system browser
// instead; then goes away.
class OutsidePage : public QWebEnginePage
{
public:
    explicit OutsidePage(QObject *parent)
        : QWebEnginePage(parent)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        VunWebPage::openExternal(url);
        deleteLater();
        return false;
    }
};

} // namespace

VunWebPage::VunWebPage(QObject *parent)
    : QWebEnginePage(parent)
    , m_channel(new QWebChannel(this))
    , m_emptyChannel(new QWebChannel(this))
{
    // Both channels hear the herald: whichever one the renderer talks to.
    const auto created = [this] {
        m_navigationPending = false;
        offerBridge();
    };
    m_channel->registerObject(DocumentHerald::name(), new DocumentHerald(created, this));
    m_emptyChannel->registerObject(DocumentHerald::name(), new DocumentHerald(created, this));
    setWebChannel(m_emptyChannel);
    scripts().insert(documentScript());
    scripts().insert(channelScript());
    scripts().insert(heraldScript());
    // A document without scripts does not herald itself; a navigation may also end without
    // a new document (an empty answer, a download, a stop). Either way nothing is pending
    // once loading has ended.
    connect(this, &QWebEnginePage::loadFinished, this, created);
}

void VunWebPage::setOpenLinkPolicy(int policy)
{
    m_policy = policy;
}

void VunWebPage::registerObject(const QString &name, QObject *object)
{
    m_channel->registerObject(name, object);
}

void VunWebPage::setTrustedOrigin(const QUrl &address)
{
    m_trusted = address.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                 | QUrl::RemoveUserInfo);
}

bool VunWebPage::isTrusted(const QUrl &address) const
{
    return sameOrigin(address, m_trusted);
}

bool VunWebPage::bridgeOffered() const
{
    return webChannel() == m_channel;
}

bool VunWebPage::documentTrusted() const
{
    // The shown address and the history's current entry are both the committed document's,
    // except while a navigation is pending: the client's own load shows its address early,
    // a history step moves the entry early. Both trusted means the committed one is.
    return isTrusted(url()) && isTrusted(history()->currentItem().url());
}

QString VunWebPage::stampDocument()
{
    const QString stamp = QUuid::createUuid().toString(QUuid::Id128);
    runJavaScript(
        QStringLiteral("window.__vunDocument && window.__vunDocument.stamp('%1')").arg(stamp));
    return stamp;
}

bool VunWebPage::runInDocument(const QString &stamp, const QString &script)
{
    if (!documentTrusted()) {
        qInfo() << "web page script dropped: the document is not of the trusted origin"
                << url().toString();
        return false;
    }
    if (stamp.isEmpty()) {
        runJavaScript(script);
        return true;
    }
    runJavaScript(
        QStringLiteral("if (window.__vunDocument && window.__vunDocument.is('%1')) {\n%2\n}")
            .arg(stamp, script));
    return true;
}

bool VunWebPage::openExternal(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    if (scheme != "http" && scheme != "https") {
        Journal::record("VunWebPage.refuseExternal", { address.toString() });
        return false;
    }
    Journal::record("VunWebPage.openExternal", { address.toString() });
    return QDesktopServices::openUrl(address);
}

bool VunWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (m_policy == ForeignOutside && type == NavigationTypeLinkClicked && !isTrusted(url)) {
        openExternal(url);
        return false;
    }
    const bool accepted = QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    if (accepted && isMainFrame)
        navigationRequested(url);
    return accepted;
}

QWebEnginePage *VunWebPage::createWindow(WebWindowType type)
{
    if (m_policy == ForeignOutside)
        return new OutsidePage(this);
    return QWebEnginePage::createWindow(type);
}

void VunWebPage::navigationRequested(const QUrl &address)
{
    // Bridge objects act for the signed-in user: a document of any other origin (a link
    // followed, a redirect, a script's navigation, a form post) must not reach them. A
    // request is not a document: it may never commit (an empty answer, a download, a
    // stopped or slow load) while the document that made it stays and talks on. So the
    // objects go before anything can commit, unless a trusted document asks for an address
    // of its own origin, where whatever ends up shown is trusted too (a redirect elsewhere
    // comes here again). They come back in offerBridge once a trusted document committed.
    if (isTrusted(address) && documentTrusted())
        return;
    m_navigationPending = true;
    if (webChannel() != m_emptyChannel)
        setWebChannel(m_emptyChannel);
}

void VunWebPage::offerBridge()
{
    // Taking the transport away is not enough, as a renderer that already has it keeps it
    // for its next document: other documents talk to a channel without objects.
    QWebChannel *wanted = !m_navigationPending && documentTrusted() ? m_channel : m_emptyChannel;
    if (webChannel() != wanted)
        setWebChannel(wanted);
}

#include "vunwebpage.moc"
