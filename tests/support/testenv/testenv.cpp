#include "testenv.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A function-local static: isolate() runs during static initialisation of the test's own
// file, possibly before this file's globals are constructed.
QString &privateHome()
{
    static QString path;
    return path;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    ::remove(path);
    return 0;
}

// Runs after main() returned or exit() was called: nothing of the run stays behind.
void removePrivateHome()
{
    if (!privateHome().isEmpty())
        nftw(QFile::encodeName(privateHome()).constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void setPath(const char *name, const QString &path)
{
    QDir().mkpath(path);
    qputenv(name, QFile::encodeName(path));
}

void setIfUnset(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

// Any window of the client may hold web views (the main window's cloud-disk page does), so
// every test program can start the web engine headless: in software, without the GPU, with
// shared OpenGL contexts (set before the application object exists), and without Chromium's
// sandbox when running as root, where it refuses to start.
void prepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    setIfUnset("QT_QUICK_BACKEND", "software");
    setIfUnset("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (geteuid() == 0)
        setIfUnset("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace

namespace TestEnv {

void isolate()
{
    if (!privateHome().isEmpty())
        return;
    // Made under the system's temporary folder as it was before the test changed TMPDIR; the
    // real HOME is never a candidate.
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty() || !QDir(QFile::decodeName(base)).exists())
        base = "/tmp";
    QByteArray pattern = base + "/vun-test-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        // A test that cannot be isolated must not run against the user's files.
        qFatal("TestEnv: cannot make a private home under %s", base.constData());
    }
    privateHome() = QFile::decodeName(pattern);
    std::atexit(removePrivateHome);

    const QString home = privateHome();
    setPath("HOME", home);
    setPath("XDG_CONFIG_HOME", home + "/.config");
    setPath("XDG_DATA_HOME", home + "/.local/share");
    setPath("XDG_CACHE_HOME", home + "/.cache");
    setPath("TMPDIR", home + "/tmp");
    const QString runtime = home + "/runtime";
    setPath("XDG_RUNTIME_DIR", runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    prepareWebEngine();
}

QString home()
{
    return privateHome();
}

} // namespace TestEnv
