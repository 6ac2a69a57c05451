/*
 * Stores the classroom pointer and gives the component hooks empty bodies, so these versions do
 * nothing when called.
 */
#include "corekit/componentinterface.h"

ComponentInterface::ComponentInterface(ClassroomInterface *classroom)
    : m_classroom(classroom)
{
}

ComponentInterface::~ComponentInterface() = default;

void ComponentInterface::onResourceContended() { }

void ComponentInterface::onReleaseResource() { }

void ComponentInterface::fitToClassroom() { }
