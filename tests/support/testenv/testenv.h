#pragma once
// Test isolation. TestEnv::isolate() gives the calling test program a private, freshly made
// home of its own (HOME, XDG config, data, cache and runtime folders, TMPDIR) and removes it
// when the program ends, so AppData, the cache, the registry store and the temporary folder
// never reach a real user's files. It must run before the application object exists and
// before anything asks QStandardPaths or QDir::tempPath(); calling it again does nothing.
// Child processes a test starts inherit the private folders. It also prepares the web engine
// to run headless (software rendering, no GPU, shared OpenGL contexts, no sandbox as root),
// as any of the client's windows may hold web views.
//
// Test files use the VUN_TEST_* macros in place of QTest's QTEST_* macros; a test with a main
// of its own calls TestEnv::isolate() as its first statement.

#include <QString>
#include <QtTest>

namespace TestEnv {

void isolate();

// The private home made by isolate(); empty before it ran.
QString home();

} // namespace TestEnv

// The static below is initialised before main() runs, so the isolation precedes the
// application object that QTest's macro creates.
#define VUN_TEST_ISOLATE_() static const bool vunTestIsolated_ = (TestEnv::isolate(), true)

#define VUN_TEST_MAIN(TestObject)                                                                  \
    VUN_TEST_ISOLATE_();                                                                           \
    QTEST_MAIN(TestObject)
#define VUN_TEST_GUILESS_MAIN(TestObject)                                                          \
    VUN_TEST_ISOLATE_();                                                                           \
    QTEST_GUILESS_MAIN(TestObject)
#define VUN_TEST_APPLESS_MAIN(TestObject)                                                          \
    VUN_TEST_ISOLATE_();                                                                           \
    QTEST_APPLESS_MAIN(TestObject)
