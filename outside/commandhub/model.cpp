/*
 * Holds the one Model of the currently open classroom, which is null before open() and after
 * close().
 */
#include "commandhub.h"
#include "journal.h"

#include <memory>

namespace {
std::unique_ptr<Model> g_model;
}

void CommandClassroomState::setMasterClassroom(bool master)
{
    Journal::record("CommandClassroomState.setMasterClassroom", { master });
    m_master = master;
}

Model::Model(quint64 classroomId, int type)
    : m_classroomId(classroomId)
    , m_command(type)
{
}

Model *Model::getInstance()
{
    return g_model.get();
}

Model *Model::open(quint64 classroomId, int type)
{
    Journal::record("Model.open", { classroomId, type });
    // Replaces and destroys any earlier model, so pointers obtained from getInstance() before this
    // call must not be kept.
    g_model.reset(new Model(classroomId, type));
    return g_model.get();
}

void Model::close()
{
    Journal::record("Model.close");
    g_model.reset();
}
