#pragma once
// Which new features of this version the user has looked at. A feature is a key within a
// group ("settings": the settings window's sections "general", "hotkeys", "file",
// "advanced", "repair"); the marks are kept in AppData + "/newfeaturetips.ini".
//
// One instance per process (instance/release), used on the GUI thread.

#include <QObject>
#include <QSettings>
#include <QString>

class NewFeatureTips : public QObject
{
    Q_OBJECT

public:
    static NewFeatureTips *instance();
    static void release();

    bool isHaveRead(const QString &group, const QString &key) const;
    // Marks one feature as seen; haveReadSignal follows when that changes anything.
    void setHaveRead(const QString &group, const QString &key);
    // Whether every feature of the group has been seen; true for a group without features.
    bool isHaveReadFinish(const QString &group) const;
    // Marks every feature of the group as not seen again; haveReadSignal follows.
    void reset(const QString &group);

signals:
    void haveReadSignal();

private:
    NewFeatureTips();

    QSettings m_marks;
};
