/*
 * Finds plug-in libraries, reads their metadata into specs, orders them by dependency and takes
 * them through their life from loading to shutdown. It also keeps a pool of shared objects guarded
 * by a read-write lock. The static functions work on the current manager and do nothing, or return
 * an empty result, when there is none. The IID has to be set before the paths, because setting the
 * paths reads the specs at once; loadPlugins() comes after both, and shutdown() before the manager
 * is destroyed.
 */
#include "extensionsystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QSet>
#include <QTimer>
#include <QWriteLocker>
#include <functional>

namespace ExtensionSystem {

namespace {

PluginManager *g_instance = nullptr;

// Messages made here share the translation context of PluginSpec.
QString trSpec(const char *text)
{
    return QCoreApplication::translate("ExtensionSystem::PluginSpec", text);
}

// The libraries of the plug-in folders, each once (links to a library are the library),
// in path order so that equal folders give equal results.
QStringList libraryFiles(const QStringList &paths)
{
    QStringList files;
    QSet<QString> seen;
    for (const QString &path : paths) {
        QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
        QStringList found;
        while (it.hasNext()) {
            const QString file = it.next();
            if (QLibrary::isLibrary(file))
                found.append(file);
        }
        // Sorted within each folder, so the order of the given paths still comes first.
        found.sort();
        for (const QString &file : qAsConst(found)) {
            // A link "libfoo.so" and its target "libfoo.so.1" have the same canonical path and
            // give one entry. The same holds for a folder listed twice.
            const QString canonical = QFileInfo(file).canonicalFilePath();
            if (!seen.contains(canonical)) {
                seen.insert(canonical);
                files.append(canonical);
            }
        }
    }
    return files;
}

} // namespace

PluginManager::PluginManager()
{
    if (g_instance)
        qWarning("PluginManager: a second manager replaces the first");
    g_instance = this;
}

PluginManager::~PluginManager()
{
    // Reverse load order: a plug-in's destructor may still use what its dependencies own.
    for (int i = m_loaded.size() - 1; i >= 0; --i) {
        PluginSpec *spec = m_loaded.at(i);
        delete spec->m_plugin;
        spec->m_plugin = nullptr;
        spec->m_state = PluginSpec::Deleted;
    }
    // The libraries stay mapped: objects a plug-in handed to deleteLater may still run
    // their code when the event loop next turns.
    qDeleteAll(m_specs);
    // A newer manager may have taken the place already, and its pointer must stay.
    if (g_instance == this)
        g_instance = nullptr;
}

PluginManager *PluginManager::instance()
{
    return g_instance;
}

// The pool holds bare pointers and does not own the objects; whoever adds one removes it before
// deleting it.
void PluginManager::addObject(QObject *obj)
{
    PluginManager *d = g_instance;
    if (!d || !obj)
        return;
    {
        QWriteLocker locker(&d->m_lock);
        if (d->m_pool.contains(obj)) {
            qWarning("PluginManager::addObject: the object is already in the pool");
            return;
        }
        d->m_pool.append(obj);
    }
    // Emitted with the lock released, so a slot can use the pool, which already contains the
    // object.
    emit d->objectAdded(obj);
}

void PluginManager::removeObject(QObject *obj)
{
    PluginManager *d = g_instance;
    if (!d || !obj)
        return;
    {
        QReadLocker locker(&d->m_lock);
        if (!d->m_pool.contains(obj)) {
            qWarning("PluginManager::removeObject: the object is not in the pool");
            return;
        }
    }
    // Listeners are told while the object is still in the pool and no lock is held here, so they
    // can look it up one last time. The write lock is taken only afterwards.
    emit d->aboutToRemoveObject(obj);
    QWriteLocker locker(&d->m_lock);
    d->m_pool.removeAll(obj);
}

// Returns a copy, so the caller can walk through it after the lock is gone. The objects themselves
// are not kept alive by it.
QList<QObject *> PluginManager::allObjects()
{
    PluginManager *d = g_instance;
    if (!d)
        return {};
    QReadLocker locker(&d->m_lock);
    return d->m_pool;
}

QReadWriteLock *PluginManager::listLock()
{
    return g_instance ? &g_instance->m_lock : nullptr;
}

// Takes effect at the next reading of the specs; those already read are not checked again.
void PluginManager::setPluginIID(const QString &iid)
{
    if (g_instance)
        g_instance->m_iid = iid;
}

QString PluginManager::pluginIID()
{
    return g_instance ? g_instance->m_iid : QString();
}

void PluginManager::setPluginPaths(const QStringList &paths)
{
    if (!g_instance)
        return;
    g_instance->m_paths = paths;
    g_instance->readSpecs();
}

QStringList PluginManager::pluginPaths()
{
    return g_instance ? g_instance->m_paths : QStringList();
}

// The specs belong to the manager. Setting the paths again deletes those that were not loaded, so
// pointers to them should not be kept across that call.
QList<PluginSpec *> PluginManager::plugins()
{
    return g_instance ? g_instance->m_specs : QList<PluginSpec *>();
}

// Passed to every plug-in's initialize(), so they have to be set before loadPlugins().
void PluginManager::setPluginArguments(const QStringList &arguments)
{
    if (g_instance)
        g_instance->m_arguments = arguments;
}

bool PluginManager::hasError()
{
    if (!g_instance)
        return false;
    for (const PluginSpec *spec : qAsConst(g_instance->m_specs)) {
        if (spec->hasError())
            return true;
    }
    return false;
}

// Each library meant for this host gets a spec even if its metadata is faulty, so that the error
// can be shown to the user.
void PluginManager::readSpecs()
{
    // PluginSpecs already loaded stay (their objects live); the others are read again.
    QList<PluginSpec *> kept;
    QSet<QString> keptFiles;
    for (PluginSpec *spec : qAsConst(m_specs)) {
        // The second test covers any spec listed in m_loaded; deleting one would leave a dangling
        // pointer there.
        if (spec->m_plugin || m_loaded.contains(spec)) {
            kept.append(spec);
            keptFiles.insert(spec->m_filePath);
        } else {
            delete spec;
        }
    }
    m_specs = kept;

    const QStringList files = libraryFiles(m_paths);
    for (const QString &file : files) {
        if (keptFiles.contains(file))
            continue;
        // Reading the metadata does not load the library, so no plug-in code runs at this stage.
        const QJsonObject meta = QPluginLoader(file).metaData();
        const QString iid = meta.value(QStringLiteral("IID")).toString();
        if (!meta.isEmpty() && iid != m_iid)
            continue; // a library for another host

        auto *spec = new PluginSpec;
        spec->m_filePath = file;
        spec->m_iid = iid;
        // "libfoo.so" gives "libfoo" and then "foo".
        spec->m_name = QFileInfo(file).completeBaseName();
        if (spec->m_name.startsWith(QLatin1String("lib")))
            spec->m_name.remove(0, 3); // named as the library, until the metadata names it
        m_specs.append(spec);
        if (meta.isEmpty()) {
            spec->setError(trSpec("The library carries no readable plug-in metadata: %1")
                               .arg(QDir::toNativeSeparators(file)));
            continue;
        }
        const QJsonValue data = meta.value(QStringLiteral("MetaData"));
        if (!data.isObject()) {
            spec->setError(trSpec("The plug-in metadata has no \"MetaData\" object."));
            continue;
        }
        const QJsonObject md = data.toObject();
        const QJsonValue name = md.value(QStringLiteral("Name"));
        if (!name.isString() || name.toString().isEmpty()) {
            spec->setError(trSpec("The plug-in metadata has no \"Name\"."));
            continue;
        }
        spec->m_name = name.toString();
        spec->m_version = md.value(QStringLiteral("Version")).toString();
        if (!PluginSpec::isValidVersion(spec->m_version)) {
            spec->setError(trSpec("Invalid version \"%1\".").arg(spec->m_version));
            continue;
        }
        // A missing value means the plug-in is compatible with its own version only. It cannot lie
        // above the version: 1.3.0 for a plug-in at 1.2.0 is refused.
        spec->m_compatVersion = md.value(QStringLiteral("CompatVersion")).toString(spec->m_version);
        if (!PluginSpec::isValidVersion(spec->m_compatVersion)
            || PluginSpec::versionCompare(spec->m_compatVersion, spec->m_version) > 0) {
            spec->setError(
                trSpec("Invalid compatibility version \"%1\".").arg(spec->m_compatVersion));
            continue;
        }
        spec->m_required = md.value(QStringLiteral("Required")).toBool();
        spec->m_category = md.value(QStringLiteral("Category")).toString();
        const QJsonValue deps = md.value(QStringLiteral("Dependencies"));
        // A missing list is fine and counts as no dependencies; a value of another type is an
        // error.
        if (!deps.isUndefined() && !deps.isArray()) {
            spec->setError(trSpec("\"Dependencies\" is not a list."));
            continue;
        }
        const QJsonArray depList = deps.toArray();
        for (const QJsonValue &dep : depList) {
            const QJsonObject d = dep.toObject();
            const PluginDependency dependency { d.value(QStringLiteral("Name")).toString(),
                                                d.value(QStringLiteral("Version")).toString() };
            // The version may be left out, the name may not. An entry that is not an object has an
            // empty name and fails here too.
            if (dependency.name.isEmpty()
                || (!dependency.version.isEmpty()
                    && !PluginSpec::isValidVersion(dependency.version))) {
                spec->setError(trSpec("A dependency has no name or an invalid version."));
                break;
            }
            spec->m_dependencies.append(dependency);
        }
        // The break above leaves only the inner loop, so the error has to be tested again. Just
        // specs that reach Read are considered by loadOrder().
        if (!spec->m_hasError)
            spec->m_state = PluginSpec::Read;
    }
    emit pluginsChanged();
}

// Walks the dependencies depth first and appends a spec after everything it needs: if A needs B
// and B needs C, the order is C, B, A. Specs with errors are left out and pass their error text on
// to those that depend on them.
QList<PluginSpec *> PluginManager::loadOrder()
{
    QList<PluginSpec *> order;
    QHash<PluginSpec *, int> mark; // 1 being visited, 2 done
    // A std::function, because the lambda has to call itself by name.
    std::function<bool(PluginSpec *)> visit = [&](PluginSpec *spec) {
        if (mark.value(spec) == 2)
            return !spec->hasError();
        // Meeting a spec that is still being visited means the path has led back to it. If A needs
        // B and B needs A, the second visit to A fails, then B fails through A, and neither is
        // ordered.
        if (mark.value(spec) == 1) {
            spec->setError(trSpec("Circular dependency detected."));
            return false;
        }
        if (spec->hasError() || spec->m_state != PluginSpec::Read) {
            mark[spec] = 2;
            return false;
        }
        mark[spec] = 1;
        for (const PluginDependency &dep : qAsConst(spec->m_dependencies)) {
            PluginSpec *provider = nullptr;
            // The first match in m_specs wins, so the order of the folders decides between several
            // providers.
            for (PluginSpec *candidate : qAsConst(m_specs)) {
                if (candidate->provides(dep.name, dep.version)) {
                    provider = candidate;
                    break;
                }
            }
            if (!provider) {
                spec->setError(
                    trSpec("Could not resolve dependency \"%1\" (%2).").arg(dep.name, dep.version));
                break;
            }
            if (!visit(provider)) {
                spec->setError(
                    trSpec("Dependency \"%1\" failed: %2").arg(dep.name, provider->errorString()));
                break;
            }
        }
        mark[spec] = 2;
        if (spec->hasError())
            return false;
        order.append(spec);
        return true;
    };
    for (PluginSpec *spec : qAsConst(m_specs))
        visit(spec);
    return order;
}

// Expects to be called in the order loadOrder() gives. A failure is noted in the spec and does not
// stop the plug-ins that follow.
void PluginManager::loadOne(PluginSpec *spec)
{
    for (const PluginDependency &dep : qAsConst(spec->m_dependencies)) {
        for (const PluginSpec *provider : qAsConst(m_loaded)) {
            if (provider->provides(dep.name, dep.version) && provider->hasError()) {
                spec->setError(
                    trSpec("Dependency \"%1\" failed: %2").arg(dep.name, provider->errorString()));
                return;
            }
        }
    }
    // The loader may go out of scope at the end: destroying it does not unload the library.
    QPluginLoader loader(spec->m_filePath);
    if (!loader.load()) {
        spec->setError(trSpec("The library could not be loaded: %1").arg(loader.errorString()));
        return;
    }
    auto *plugin = qobject_cast<IPlugin *>(loader.instance());
    if (!plugin) {
        spec->setError(trSpec("The plug-in's root object is not an ExtensionSystem::IPlugin."));
        loader.unload();
        return;
    }
    plugin->m_spec = spec;
    spec->m_plugin = plugin;
    spec->m_state = PluginSpec::Loaded;
    // Listed before initialize() runs, so a plug-in that fails there is still deleted by the
    // manager's destructor, in its turn.
    m_loaded.append(spec);

    QString error;
    if (!plugin->initialize(m_arguments, &error)) {
        spec->setError(trSpec("The plug-in failed to initialize: %1").arg(error));
        return;
    }
    spec->m_state = PluginSpec::Initialized;
}

// Works in separate passes: every initialize() call is over before the first
// extensionsInitialized(), so there a plug-in can count on what the others set up. The delayed
// part waits for the event loop.
void PluginManager::loadPlugins()
{
    PluginManager *d = g_instance;
    if (!d)
        return;
    const QList<PluginSpec *> order = d->loadOrder();
    for (PluginSpec *spec : order)
        d->loadOne(spec);
    for (PluginSpec *spec : qAsConst(d->m_loaded)) {
        // A plug-in whose initialize() failed has not reached this state and gets no further
        // calls.
        if (spec->m_state == PluginSpec::Initialized) {
            spec->m_plugin->extensionsInitialized();
            spec->m_state = PluginSpec::Running;
        }
    }
    // With the manager as context, the call is dropped if the manager is gone by then.
    QTimer::singleShot(0, d, &PluginManager::runDelayedInitialize);
    emit d->pluginsChanged();
}

void PluginManager::runDelayedInitialize()
{
    for (PluginSpec *spec : qAsConst(m_loaded)) {
        // Tested before each plug-in, since one of these calls may itself bring about the
        // shutdown.
        if (m_shutDown)
            return;
        if (spec->m_state == PluginSpec::Running && spec->m_plugin)
            spec->m_plugin->delayedInitialize();
    }
}

// Stops the running plug-ins in reverse load order, dependents before what they depend on, then
// waits for those that finish asynchronously. Further calls return at once, even while the first
// is still waiting.
void PluginManager::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;

    QSet<IPlugin *> pending;
    QSet<IPlugin *> finished;
    QEventLoop loop; // declared last: its end drops the connections below first
    for (int i = m_loaded.size() - 1; i >= 0; --i) {
        PluginSpec *spec = m_loaded.at(i);
        if (spec->m_state != PluginSpec::Running || !spec->m_plugin)
            continue;
        IPlugin *plugin = spec->m_plugin;
        // Connected before the call: a plug-in may report the end from within it.
        connect(plugin, &IPlugin::asynchronousShutdownFinished, &loop, [&, plugin] {
            // Remembers an end reported from within aboutToShutdown(), when the plug-in is not yet
            // pending. Without this it would be added afterwards and waited for although its
            // signal has passed.
            finished.insert(plugin);
            // remove() is true just once per plug-in, so a repeated signal has no effect. If the
            // last pending one ends while others are still being asked, quit() does nothing, and
            // the test before exec() decides.
            if (pending.remove(plugin) && pending.isEmpty())
                loop.quit();
        });
        if (plugin->aboutToShutdown() == IPlugin::AsynchronousShutdown
            && !finished.contains(plugin))
            pending.insert(plugin);
        spec->m_state = PluginSpec::Stopped;
    }
    // Runs without a time limit, so a plug-in that answers AsynchronousShutdown must emit its
    // signal. Events are handled meanwhile, which lets it finish its work.
    if (!pending.isEmpty())
        loop.exec();
}

} // namespace ExtensionSystem
