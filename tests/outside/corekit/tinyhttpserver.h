#pragma once
// A one-purpose HTTP server on 127.0.0.1 for the download and upload tests: it reads each
// request in full (headers and Content-Length body) and then answers with the bytes it was
// given, or holds the connection until the test answers.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class TinyHttpServer : public QObject
{
    Q_OBJECT

public:
    enum Mode {
        AnswerAndClose, // the response, then the connection closes
        AnswerAndStall, // the response, then nothing more (the connection stays open)
        Hold // nothing until answerHeld()
    };

    TinyHttpServer();

    QUrl url(const QString &path) const;
    void setResponse(const QByteArray &response, Mode mode);
    QList<QByteArray> requests() const { return m_requests; }
    bool holding() const { return !m_held.isEmpty(); }
    void answerHeld(const QByteArray &response);

    static QByteArray response(int status, const QByteArray &reason, const QByteArray &body,
                               qint64 contentLength = -1);

private:
    void accept();
    void read(QTcpSocket *socket);

    QTcpServer m_server;
    QByteArray m_response;
    Mode m_mode = AnswerAndClose;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QByteArray> m_requests;
    QList<QPointer<QTcpSocket>> m_held;
};
