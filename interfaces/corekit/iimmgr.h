#pragma once
// Pool interface of the login and engine manager of the main-shell plug-in. Other plug-ins
// find it in the plug-in manager's object pool (qobject_cast<IImMgr *>) and never own it.

#include <QObject>

class QWidget;

class IImMgr;
#define IImMgr_iid "com.vun.quorvel.IImMgr"
Q_DECLARE_INTERFACE(IImMgr, IImMgr_iid)

class IImMgr : public QObject
{
    Q_OBJECT
    Q_INTERFACES(IImMgr)

public:
    using QObject::QObject;

    // Whether the main window exists and is the active window.
    virtual bool isMainWindowActive() = 0;
    // The main window, or null while there is none.
    virtual QWidget *getMainWindow() = 0;
};
