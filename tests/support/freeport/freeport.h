#pragma once
// A TCP port on 127.0.0.1 that nothing listened on when asked, for a server that a test or
// benchmark starts as another program (nginx, a VNC server) and that must be told its port.
// 0 when the system gave none.

#include <QtGlobal>

quint16 freePort();
