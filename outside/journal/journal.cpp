/*
 * Keeps one process-wide, ordered list of recorded calls with their arguments, and holds its mutex
 * through each append, search, copy and clear.
 */
#include "journal.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct Store {
    QMutex mutex;
    QList<Journal::Entry> entries;
};

Store &store()
{
    static Store s;
    return s;
}

} // namespace

namespace Journal {

void record(const QString &call, const QVariantList &args)
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    s.entries.append({call, args});
}

QList<Entry> entries()
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    // The copy is made before the locker unlocks, so the caller can walk it while others record.
    return s.entries;
}

QStringList calls(const QString &prefix)
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    QStringList names;
    // Const iteration keeps the list from detaching, which would deep-copy it while a result of
    // entries() still shares its data.
    for (const Entry &e : qAsConst(s.entries)) {
        if (e.call.startsWith(prefix))
            names.append(e.call);
    }
    return names;
}

bool contains(const QString &call)
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    for (const Entry &e : qAsConst(s.entries)) {
        if (e.call == call)
            return true;
    }
    return false;
}

void clear()
{
    Store &s = store();
    QMutexLocker locker(&s.mutex);
    s.entries.clear();
}

} // namespace Journal
