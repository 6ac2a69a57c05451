#pragma once
// storeengine: the client's local database of the signed-in user. Static calls, any thread.

#include <QtGlobal>

namespace VunEngine {

class DataBaseEngine
{
public:
    // Opens the user's database (creating the engine when needed).
    static void initForUser(quint64 uid);
    static void release();
    // The user whose database is open; 0 when none.
    static quint64 currentUser();
};

} // namespace VunEngine
