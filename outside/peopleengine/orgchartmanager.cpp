/*
 * Supplies the schools an account belongs to and lets one be made the default. Until a list is
 * set, the entries are built anew from the signed-in account on each read; afterwards the stored
 * list is used. A change of default is answered later by a signal, with a result that can be
 * configured beforehand.
 */
#include "peopleengine/orgchartmanager.h"

#include "enginecore/coreengine.h"
#include "journal.h"
#include "standinsingleton.h"

namespace VunEngine {

namespace {

std::shared_ptr<Org::SchoolInfo> school(quint64 id, const QString &name, int type, int kind,
                                        bool isDefault)
{
    auto info = std::make_shared<Org::SchoolInfo>();
    info->id = id;
    info->name = name;
    info->type = type;
    info->kind = kind;
    info->isDefault = isDefault;
    return info;
}

} // namespace

OrgChartManager *OrgChartManager::instance()
{
    return StandInSingleton<OrgChartManager>::instance([] { return new OrgChartManager; });
}

void OrgChartManager::release()
{
    StandInSingleton<OrgChartManager>::release("OrgChartManager.release");
}

OrgChartManager::SchoolList OrgChartManager::records() const
{
    // A flag rather than a test for an empty list, so that an empty list can be set on purpose.
    if (m_set)
        return m_infos;
    // The demo: every account has its personal entry; "teacher" was also added to two
    // enterprises, the first of them its default.
    CoreEngine *core = CoreEngine::instance();
    const quint64 uid = core->getUid();
    // Uid 0 gives no entries at all, not even the personal one.
    if (uid == 0)
        return {};
    if (core->getAccount() == QLatin1String("teacher"))
        return { school(uid, QString(), 1, 0, false),
                 school(70001, QStringLiteral("Northfield Academy"), 2, 1, true),
                 school(70002, QStringLiteral("Riverside Learning Centre"), 2, 1, false) };
    return { school(uid, QString(), 1, 0, true) };
}

OrgChartManager::SchoolList OrgChartManager::getSchoolInfos(bool withOwner) const
{
    Journal::record(QStringLiteral("OrgChartManager.getSchoolInfos"), { withOwner });
    return records();
}

// The first entry marked as default wins; null if none is.
std::shared_ptr<Org::SchoolInfo> OrgChartManager::getDefaultSchoolInfo(bool withOwner) const
{
    Journal::record(QStringLiteral("OrgChartManager.getDefaultSchoolInfo"), { withOwner });
    for (const auto &info : records())
        if (info && info->isDefault)
            return info;
    return nullptr;
}

std::shared_ptr<Org::SchoolInfo> OrgChartManager::findOwnerSchoolInfo(quint64 uid) const
{
    Journal::record(QStringLiteral("OrgChartManager.findOwnerSchoolInfo"), { uid });
    // The demo entries have types 1 and 2, so a match needs a list given through setSchoolInfos.
    for (const auto &info : records())
        if (info && info->id == uid && info->type == 3)
            return info;
    return nullptr;
}

int OrgChartManager::setDefaultSchool(quint64 id)
{
    Journal::record(QStringLiteral("OrgChartManager.setDefaultSchool"), { id });
    // Copied now, so changing the configured answer later does not alter a request already under
    // way.
    const int networkError = m_answerNetworkError;
    const int code = m_answerCode;
    QMetaObject::invokeMethod(
        this,
        [this, id, networkError, code] {
            if (networkError == 0 && code == 1) {
                // records() builds new objects each time, so the demo list must be stored first or
                // the changed flags would be lost.
                if (!m_set) {
                    m_infos = records();
                    m_set = true;
                }
                // Sets the flag on every entry, so the old default is cleared as well: for
                // "teacher", id 70002 turns 70001 off and 70002 on. An id not in the list leaves
                // no default.
                for (const auto &info : m_infos)
                    if (info)
                        info->isDefault = info->id == id;
            }
            // Sent on failure too, with the list unchanged, so each request gets its answer.
            emit responseSetDefaultSchool(networkError, code, QString(), id);
        },
        Qt::QueuedConnection);
    // The caller has this number before the signal arrives, because the answer is queued.
    return ++m_requests;
}

void OrgChartManager::setSchoolInfos(const SchoolList &infos)
{
    m_infos = infos;
    m_set = true;
}

void OrgChartManager::setDefaultSchoolAnswer(int networkError, int code)
{
    m_answerNetworkError = networkError;
    m_answerCode = code;
}

void OrgChartManager::announceSchoolSync(quint64 id)
{
    emit schoolSyncComplete(id);
}

void OrgChartManager::announceAllSync()
{
    emit allSyncComplete();
}

} // namespace VunEngine
