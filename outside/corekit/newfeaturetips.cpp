/*
 * Remembers in an ini file which new-feature hints have been read, one boolean per group and key.
 * setHaveRead and reset change the marks, write them out and emit haveReadSignal, while
 * isHaveReadFinish checks a group against a fixed table. The instance is created on first use
 * without a lock, so first use must not overlap between threads.
 */
#include "corekit/newfeaturetips.h"

#include "journal.h"

#include <QHash>
#include <QStandardPaths>
#include <QStringList>

namespace {

NewFeatureTips *g_instance = nullptr;

// The new features of this version, by group.
const QHash<QString, QStringList> &features()
{
    static const QHash<QString, QStringList> table {
        { QStringLiteral("settings"),
          { QStringLiteral("general"), QStringLiteral("hotkeys"), QStringLiteral("file"),
            QStringLiteral("advanced"), QStringLiteral("repair") } },
    };
    return table;
}

QString markKey(const QString &group, const QString &key)
{
    // QSettings reads the slash as a group separator, so reset can drop all marks of a group by
    // removing the group's name.
    return group + QLatin1Char('/') + key;
}

} // namespace

NewFeatureTips::NewFeatureTips()
    : m_marks(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                  + QStringLiteral("/newfeaturetips.ini"),
              QSettings::IniFormat)
{
}

NewFeatureTips *NewFeatureTips::instance()
{
    if (!g_instance)
        g_instance = new NewFeatureTips;
    return g_instance;
}

void NewFeatureTips::release()
{
    delete g_instance;
    g_instance = nullptr;
}

bool NewFeatureTips::isHaveRead(const QString &group, const QString &key) const
{
    return m_marks.value(markKey(group, key), false).toBool();
}

void NewFeatureTips::setHaveRead(const QString &group, const QString &key)
{
    // A repeated call ends here, without a file write or a signal.
    if (isHaveRead(group, key))
        return;
    Journal::record("NewFeatureTips.setHaveRead", { group, key });
    m_marks.setValue(markKey(group, key), true);
    m_marks.sync();
    emit haveReadSignal();
}

bool NewFeatureTips::isHaveReadFinish(const QString &group) const
{
    // A group that is not in the table has no keys and so counts as finished.
    for (const QString &key : features().value(group)) {
        if (!isHaveRead(group, key))
            return false;
    }
    return true;
}

void NewFeatureTips::reset(const QString &group)
{
    m_marks.remove(group);
    m_marks.sync();
    emit haveReadSignal();
}
