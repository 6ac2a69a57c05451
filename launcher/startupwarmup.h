#pragma once
// Process-wide set-ups that the client's first window and first requests need and that can be
// made on any thread, so that a thread beside the GUI thread can make them while the GUI thread
// builds the application object and loads the plug-ins. Each is guarded by Qt's own locks:
// whichever thread asks first makes it, the other finds it made. Neither has a result; a
// failure (no TLS library) shows later, where the set-up is used, as it would without them.

class QFont;

// Loads the TLS library and builds the default TLS configuration, as the first HTTPS request
// would. Needs no application object.
void warmUpTls();

// Connects to the session bus (or fails to, after an autolaunch attempt when there is
// none), as the accessibility bridge does in the event loop's first turn. Needs no
// application object.
void warmUpSessionBus();

// Loads the network plug-ins that the first network access manager loads (the bearer
// plug-ins, which watch the network's state). Needs the application object.
void warmUpNetworkAccess();

// Fills the font database and matches `font` in it, as the first text laid out in `font`
// would. Needs the application object.
void warmUpFont(const QFont &font);
