#pragma once
// commandhub: the results of the client's system test, posted to the service (static
// calls, any thread), and the model of the open classroom.

#include <QString>
#include <QtGlobal>

class SystemTestingResult
{
public:
    static void writeNetworkDelay(const QString &text);
    static void writeFrameLossRate(const QString &text);
    // Posts what has been written so far.
    static void postSystemInfo();
    static QString networkDelay();
    static QString frameLossRate();
};

// The state of the open classroom as the classroom's commands set it. A master classroom
// is the one that leads other classrooms (components that act on one classroom stay out of
// it). The classroom sets it; tests do so with setMasterClassroom.
class CommandClassroomState
{
public:
    bool isMasterClassroom() const { return m_master; }
    void setMasterClassroom(bool master);

private:
    bool m_master = false;
};

// The command that set up the open classroom, with the classroom's state.
class CommandZevozOvfo : public CommandClassroomState
{
public:
    explicit CommandZevozOvfo(int type)
        : m_type(type)
    {
    }
    // The classroom's type (101: a class of the course schedule).
    int getType() const { return m_type; }

private:
    int m_type;
};

// The model of the classroom that is open in this process; none while no classroom is open.
// The classroom (outside the system) opens and closes it; tests do so with open and close.
// GUI thread.
class Model
{
public:
    static Model *getInstance();
    static Model *open(quint64 classroomId, int type);
    static void close();

    quint64 getClassroomId() const { return m_classroomId; }
    CommandZevozOvfo *getCommandZevozOvfo() { return &m_command; }

private:
    Model(quint64 classroomId, int type);

    quint64 m_classroomId;
    CommandZevozOvfo m_command;
};
