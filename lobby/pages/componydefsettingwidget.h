#pragma once
// The content of "My Enterprise": the account's personal entry (not for an enterprise
// account) and the enterprises it was added to, each row with its default mark and a
// "Set Default" button, and a link to upgrade to or manage an enterprise. The data live in
// the organisation manager; this widget asks it for a new default and follows its answers
// and syncs. GUI thread.

#include <QList>
#include <QWidget>
#include <memory>

class ComponyDefSettingItemWidget;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class WaitingSpinnerWidget;

namespace Org {
struct SchoolInfo;
}

class ComponyDefSettingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ComponyDefSettingWidget(QWidget *parent = nullptr);

    bool enterpriseAccount() const { return isEnterpriseAccount; }
    QListWidget *list() const { return listWidget; }
    QList<ComponyDefSettingItemWidget *> personalItems() const { return personalRows; }
    QList<ComponyDefSettingItemWidget *> enterpriseItems() const { return enterpriseRows; }
    QPushButton *link() const { return linkButton; }
    WaitingSpinnerWidget *waitingSpinner() const { return spinner; }

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onResponseSetDefaultSchool(int networkError, int code, const QString &text, qulonglong id);
    void onClickedButton();
    void onSchoolSyncComplete(qulonglong id);
    void updateForAllItems();

private:
    static bool checkEnterpriseAccount();
    void addRows();
    void markDefault();
    ComponyDefSettingItemWidget *makeRow(const std::shared_ptr<Org::SchoolInfo> &info);
    static QString displayNameOf(quint64 id);

    QLabel *personalLabel = nullptr;
    QListWidgetItem *personalHeaderItem = nullptr;
    QLabel *enterpriseLabel = nullptr;
    QListWidgetItem *enterpriseHeaderItem = nullptr;
    QListWidget *listWidget = nullptr;
    WaitingSpinnerWidget *spinner = nullptr;
    QList<ComponyDefSettingItemWidget *> personalRows;
    QList<ComponyDefSettingItemWidget *> enterpriseRows;
    QPushButton *linkButton = nullptr;
    bool isEnterpriseAccount = false;
};
