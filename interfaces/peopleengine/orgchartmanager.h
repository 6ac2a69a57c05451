#pragma once
// peopleengine: the organisation manager. Keeps the institutions the signed-in account
// belongs to (its own personal entry and the enterprises it was added to) and which one is
// the default. A singleton of the application's thread; use it on the GUI thread.
//
// setDefaultSchool stands for the server's round trip: responseSetDefaultSchool follows,
// queued. Offline the records are the demo's ("teacher" belongs to two enterprises) until a
// test sets its own (setSchoolInfos); tests also choose the answer of setDefaultSchool and
// announce syncs (announceSchoolSync, announceAllSync).

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace Org {

struct SchoolInfo
{
    quint64 id = 0;
    QString name;
    int type = 0; // 3 on the account's own entry: an enterprise account
    int kind = 0; // 1: an enterprise the account was added to
    bool isDefault = false;
};

} // namespace Org

namespace VunEngine {

class OrgChartManager : public QObject
{
    Q_OBJECT

public:
    using SchoolList = std::vector<std::shared_ptr<Org::SchoolInfo>>;

    static OrgChartManager *instance();
    static void release();

    // The account's institutions in the service's order. `withOwner` true is the form used
    // to examine the account itself; offline both forms hold the same records.
    SchoolList getSchoolInfos(bool withOwner) const;
    // The default institution, or null.
    std::shared_ptr<Org::SchoolInfo> getDefaultSchoolInfo(bool withOwner) const;
    // The institution the account `uid` owns: its own entry when that is an enterprise
    // account (type 3), else null.
    std::shared_ptr<Org::SchoolInfo> findOwnerSchoolInfo(quint64 uid) const;
    // Asks for a new default; responseSetDefaultSchool follows. Returns a request number.
    int setDefaultSchool(quint64 id);

    // The offline store and the answers (tests and the demo).
    void setSchoolInfos(const SchoolList &infos);
    void setDefaultSchoolAnswer(int networkError, int code);
    void announceSchoolSync(quint64 id);
    void announceAllSync();

signals:
    void responseSetDefaultSchool(int networkError, int code, const QString &text, quint64 id);
    void schoolSyncComplete(quint64 id);
    void allSyncComplete();

private:
    OrgChartManager() = default;
    SchoolList records() const;

    bool m_set = false;
    SchoolList m_infos;
    int m_answerNetworkError = 0;
    int m_answerCode = 1;
    int m_requests = 0;
};

} // namespace VunEngine
