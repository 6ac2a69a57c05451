#pragma once
// The world of one in-process update run: a temporary installation folder, the client's data
// folder with the updater's work folder, the run's arguments set for them (client "pelrow"
// version "1.0", platform "win7", option "-call"), a clean update description state, the
// default updater configuration, and an HTTP server on 127.0.0.1 that serves the description
// at "/update.json". One sandbox per test function; it lives in the test's thread.

#include "httptestserver.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class UpdateSandbox
{
public:
    UpdateSandbox();

    // False when the folders or the server could not be set up.
    bool isValid() const { return m_valid; }

    void serveDescription(const QByteArray &json);

    HttpTestServer &server() { return m_server; }
    QString root() const { return m_dir.path(); }
    // The installation folder, the client's data folder and the work folder (ends in "/").
    QString install() const;
    QString data() const;
    QString work() const;
    QString installed(const QString &relativePath) const;

private:
    QTemporaryDir m_dir;
    HttpTestServer m_server;
    bool m_valid = false;
};
