#pragma once
// One institution in the enterprise choice list: its name and a "Set Default" button that
// shows "Default" (disabled) on the current default. Holds the institution's record.

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace Org {
struct SchoolInfo;
}

class ComponyDefSettingItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ComponyDefSettingItemWidget(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setDefault(bool on);
    bool isDefault() const;

    void setInfo(const std::shared_ptr<Org::SchoolInfo> &record) { info = record; }
    std::shared_ptr<Org::SchoolInfo> schoolInfo() const { return info; }

signals:
    void clickedSetDefaultButton();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *nameLabel = nullptr;
    QPushButton *defaultButton = nullptr;
    std::shared_ptr<Org::SchoolInfo> info;
};
