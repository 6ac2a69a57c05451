#pragma once
// The plug-in manager of the client (library `extensionsystem`).
//
// A plug-in is a shared library carrying Qt's plug-in metadata: "IID" (the interface id the
// host loads by), "className" and "MetaData" with "Name", "Version", "CompatVersion",
// "Required", "Category" and "Dependencies" (a list of {"Name", "Version"} objects). The
// manager reads that metadata without loading anything, loads the plug-ins in dependency
// order, and keeps the object pool through which plug-ins find each other's objects.
//
// Threads: the manager, its plug-ins and the dialog live on the GUI thread. The object pool
// (addObject, removeObject, allObjects, getObject, listLock) may be used from any thread.
// Failures (unreadable metadata, a library that does not load, a failing initialize) are
// kept in the plug-in's PluginSpec and reported through hasError(), never by a crash.

#include <QDialog>
#include <QList>
#include <QObject>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

class QListWidget;
class QPlainTextEdit;

namespace ExtensionSystem {

class PluginManager;
class PluginSpec;

// The base of every plug-in's root object. The manager owns the object (it deletes it in
// its destructor) and calls, on the GUI thread: initialize, then extensionsInitialized once
// every plug-in is initialised, later delayedInitialize from the event loop, and at the end
// aboutToShutdown in reverse load order.
class IPlugin : public QObject
{
    Q_OBJECT

public:
    enum ShutdownFlag { SynchronousShutdown, AsynchronousShutdown };

    IPlugin();
    ~IPlugin() override;

    // False stops the plug-in: `errorString` then says why.
    virtual bool initialize(const QStringList &arguments, QString *errorString) = 0;
    virtual void extensionsInitialized() = 0;
    // True when the plug-in did work worth a pause; the result is informational.
    virtual bool delayedInitialize() { return false; }
    // AsynchronousShutdown: the plug-in emits asynchronousShutdownFinished when it is done;
    // the manager waits for it before shutdown() returns.
    virtual ShutdownFlag aboutToShutdown() { return SynchronousShutdown; }
    virtual QObject *remoteCommand(const QStringList &options, const QString &workingDirectory,
                                   const QStringList &arguments);

    // The PluginSpec the manager loaded this plug-in from; null before it is loaded.
    PluginSpec *pluginSpec() const { return m_spec; }

signals:
    void asynchronousShutdownFinished();

private:
    friend class PluginManager;
    PluginSpec *m_spec = nullptr;
};

struct PluginDependency
{
    QString name;
    QString version;
};

// What the manager knows of one plug-in library. Owned by the manager; valid while it lives.
class PluginSpec
{
public:
    enum State { Invalid, Read, Loaded, Initialized, Running, Stopped, Deleted };

    QString name() const { return m_name; }
    QString version() const { return m_version; }
    QString compatVersion() const { return m_compatVersion; }
    QString category() const { return m_category; }
    bool isRequired() const { return m_required; }
    QList<PluginDependency> dependencies() const { return m_dependencies; }
    QString filePath() const { return m_filePath; }
    QString iid() const { return m_iid; }
    State state() const { return m_state; }
    bool hasError() const { return m_hasError; }
    QString errorString() const { return m_errorString; }
    // The plug-in's root object once loaded; null otherwise.
    IPlugin *plugin() const { return m_plugin; }

    // Whether this plug-in can stand in for a dependency on `name` at `version`: the same
    // name and compatVersion <= version <= version().
    bool provides(const QString &name, const QString &version) const;
    // Compares dotted versions "1.6.0" or "1.6.0_2"; -1, 0, 1. Invalid texts compare as 0.0.0.
    static int versionCompare(const QString &a, const QString &b);
    static bool isValidVersion(const QString &version);

private:
    friend class PluginManager;
    PluginSpec() = default;
    void setError(const QString &text);

    QString m_name;
    QString m_version;
    QString m_compatVersion;
    QString m_category;
    bool m_required = false;
    QList<PluginDependency> m_dependencies;
    QString m_filePath;
    QString m_iid;
    State m_state = Invalid;
    bool m_hasError = false;
    QString m_errorString;
    IPlugin *m_plugin = nullptr;
};

// One per process, created on main's stack before any plug-in is looked at; instance() is
// that object (null before it is built and after it is destroyed). The static calls act on
// it and do nothing without it.
class PluginManager : public QObject
{
    Q_OBJECT

public:
    PluginManager();
    // Deletes the plug-ins in reverse load order, then their PluginSpecs.
    ~PluginManager() override;

    static PluginManager *instance();

    // The object pool. Objects are not owned. A thread that walks allObjects() holds a read
    // lock on listLock() meanwhile; adding and removing take it for writing. The lock is
    // recursive, so allObjects() and getObject() may also be called with it held.
    static void addObject(QObject *obj);
    static void removeObject(QObject *obj);
    static QList<QObject *> allObjects();
    static QReadWriteLock *listLock();
    // The first pool object that casts to T, or null.
    template<typename T> static T *getObject()
    {
        QReadWriteLock *lock = listLock();
        if (!lock)
            return nullptr;
        QReadLocker locker(lock);
        const QList<QObject *> all = allObjects();
        for (QObject *obj : all) {
            if (T *result = qobject_cast<T *>(obj))
                return result;
        }
        return nullptr;
    }

    static void setPluginIID(const QString &iid);
    static QString pluginIID();
    // Reads the metadata of every library in these folders (and their sub-folders), in
    // path order. Libraries whose IID is not pluginIID() are not plug-ins of this host and
    // are left out; set the IID first.
    static void setPluginPaths(const QStringList &paths);
    static QStringList pluginPaths();
    static QList<PluginSpec *> plugins();
    // The arguments handed to every plug-in's initialize.
    static void setPluginArguments(const QStringList &arguments);

    // Loads every plug-in without an error in dependency order, initialises them and calls
    // extensionsInitialized; delayedInitialize follows from the event loop.
    static void loadPlugins();
    // Whether any plug-in has an error.
    static bool hasError();

signals:
    void objectAdded(QObject *obj);
    void aboutToRemoveObject(QObject *obj);
    void pluginsChanged();

public slots:
    // Calls each running plug-in's aboutToShutdown in reverse load order; waits for those
    // that shut down asynchronously. Called once; later calls do nothing.
    void shutdown();

private:
    void readSpecs();
    QList<PluginSpec *> loadOrder();
    void loadOne(PluginSpec *spec);
    void runDelayedInitialize();

    mutable QReadWriteLock m_lock { QReadWriteLock::Recursive };
    QList<QObject *> m_pool;
    QString m_iid;
    QStringList m_paths;
    QStringList m_arguments;
    QList<PluginSpec *> m_specs;
    QList<PluginSpec *> m_loaded; // load order
    bool m_shutDown = false;
};

// Lists the plug-ins that failed and, for the selected one, its error.
class PluginErrorOverview : public QDialog
{
    Q_OBJECT

public:
    explicit PluginErrorOverview(QWidget *parent = nullptr);

private:
    void showError(int row);

    QListWidget *m_list;
    QPlainTextEdit *m_details;
    QList<PluginSpec *> m_failed;
};

} // namespace ExtensionSystem
