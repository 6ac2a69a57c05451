#pragma once
// Base of a classroom component: an object a component library creates for one classroom
// window (its createComponent export). The classroom owns and deletes it.

#include <QObject>

class ClassroomInterface;

class ComponentInterface : public QObject
{
    Q_OBJECT

public:
    explicit ComponentInterface(ClassroomInterface *classroom);
    ~ComponentInterface() override;

    ClassroomInterface *classroomInterface() const { return m_classroom; }

    // Another component wants a resource this one holds (camera, microphone, screen).
    virtual void onResourceContended();
    // The classroom asks this component to give its resources back.
    virtual void onReleaseResource();
    // The classroom window changed its size or state.
    virtual void fitToClassroom();

private:
    ClassroomInterface *m_classroom;
};
