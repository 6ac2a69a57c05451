/*
 * start() launches run(), which connects and then handles server messages until stop() raises the
 * atomic flag or the connection fails. The worker only reads the host, port and password, which
 * are set before it starts. It never writes m_state: the object's own signals update that on the
 * object's thread.
 */
#include "vncsession.h"

#include <QThread>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <rfb/rfbclient.h>

namespace {

// Only its address matters: it is the key under which a client keeps its session.
int g_tag;

void logToQt(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args).trimmed();
    va_end(args);
    qInfo("vncclient: %s", qPrintable(text));
}

} // namespace

struct VncSessionCallbacks
{
    static VncSession *session(rfbClient *client)
    {
        return static_cast<VncSession *>(rfbClientGetClientData(client, &g_tag));
    }

    // libvncclient frees what this returns.
    static char *password(rfbClient *client)
    {
        return strdup(session(client)->m_password.constData());
    }

    static void frameFinished(rfbClient *client)
    {
        // The client asks for 32-bit pixels with red in the lowest byte: R, G, B, X in memory.
        const QImage view(client->frameBuffer, client->width, client->height, client->width * 4,
                          QImage::Format_RGBX8888);
        // `view` borrows the client's buffer, which later updates overwrite. The conversion makes
        // the copy that can travel to another thread.
        emit session(client)->frameReady(view.convertToFormat(QImage::Format_RGB32));
    }
};

VncSession::VncSession(const QString &host, quint16 port, const QString &password, QObject *parent)
    : QObject(parent)
    , m_host(host.toUtf8())
    , m_port(port)
    , m_password(password.toUtf8())
{
    connect(this, &VncSession::connected, this, [this] { m_state = State::Connected; });
    connect(this, &VncSession::ended, this, [this] { m_state = State::Ended; });
}

VncSession::~VncSession()
{
    stop();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void VncSession::start()
{
    if (m_thread)
        return;
    // These hooks are globals of libvncclient, shared by all sessions of the process.
    rfbClientLog = logToQt;
    rfbClientErr = logToQt;
    m_thread = QThread::create([this] { run(); });
    m_thread->start();
}

void VncSession::stop()
{
    m_stop.storeRelease(1);
}

void VncSession::run()
{
    // 8 bits per sample, 3 samples and 4 bytes per pixel: the layout frameFinished() relies on.
    rfbClient *client = rfbGetClient(8, 3, 4);
    rfbClientSetClientData(client, &g_tag, this);
    client->GetPassword = &VncSessionCallbacks::password;
    client->FinishedFrameBufferUpdate = &VncSessionCallbacks::frameFinished;
    // Lossless encodings only: tests compare the pictures' pixels with the server's.
    client->appData.encodingsString = "zrle copyrect hextile raw";
    client->serverHost = strdup(m_host.constData());
    client->serverPort = m_port;
    // On failure rfbInitClient has already freed the client.
    if (!rfbInitClient(client, nullptr, nullptr)) {
        emit ended(false);
        return;
    }
    emit connected();
    while (!m_stop.loadAcquire()) {
        // Waits at most 50,000 microseconds, so with a silent server the stop flag is still read
        // about every 0.05 seconds. 0 means no message yet, a negative value a failure.
        const int ready = WaitForMessage(client, 50000);
        if (ready < 0 || (ready > 0 && !HandleRFBServerMessage(client)))
            break;
    }
    // rfbClientCleanup() does not free the framebuffer, so that is done first, while `client`
    // still exists.
    std::free(client->frameBuffer);
    client->frameBuffer = nullptr;
    rfbClientCleanup(client);
    emit ended(true);
}
