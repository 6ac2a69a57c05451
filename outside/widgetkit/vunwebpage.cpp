#include "widgetkit/vunwebpage.h"

#include "journal.h"

#include <QDesktopServices>
#include <QFile>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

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
    setWebChannel(m_emptyChannel);
    scripts().insert(channelScript());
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
    if (isMainFrame)
        offerBridgeFor(url);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage *VunWebPage::createWindow(WebWindowType type)
{
    if (m_policy == ForeignOutside)
        return new OutsidePage(this);
    return QWebEnginePage::createWindow(type);
}

void VunWebPage::offerBridgeFor(const QUrl &address)
{
    // Bridge objects act for the signed-in user: a document of any other origin (a link
    // followed, a redirect, a script's navigation) must not reach them. Such documents
    // talk to a channel without objects; taking the transport away is not enough, as a
    // renderer that already has it keeps it for its next document.
    QWebChannel *wanted = isTrusted(address) ? m_channel : m_emptyChannel;
    if (webChannel() != wanted)
        setWebChannel(wanted);
}
