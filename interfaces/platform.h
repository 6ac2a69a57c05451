#pragma once
// The operating-system calls of the system, behind one layer. The system was designed for
// Windows; each call here names the Windows behaviour it stands for and states what it does
// on this platform. Everything is usable from any thread unless said otherwise.
//
// Two libraries implement it: `platform` (Qt Core only) and `platformgui` (the task-bar
// edge, which needs the screens).

#include <QByteArray>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;

namespace Platform {

// Executable names. The design writes "name.exe"; this platform's programs carry no suffix.
// exeSuffix() is "" here; exeName("pelrow") is "pelrow".
QString exeSuffix();
QString exeName(const QString &baseName);

// What a program of the system needs beside itself to run from a copy in another folder: the
// files and the folders taken from the program's own folder, and the name of the folder beside
// the program that the copy runs from. On Windows these are the program, the Qt, TLS and C++
// runtime libraries and Qt's plug-in folders, copied into the folder named as the program
// without ".exe". Here the system's own libraries are linked into such programs and Qt and
// the C++ runtime come from the system: the program's file (exeName) alone, no folders; and
// since the program's file already carries the bare name, the copy's folder is that name
// followed by ".deploy".
struct ProgramRuntime
{
    QStringList files;
    QStringList folders;
    QString copyFolder;
};
ProgramRuntime programRuntime(const QString &programBaseName);

// Registry. A key is written as on Windows, hive first:
//   "HKEY_CLASSES_ROOT\\pelrow\\shell\\open\\command"
// The store is one INI file per hive under
//   QStandardPaths::GenericConfigLocation + "/winregistry/<HIVE>.ini"
// and a key's values live in the group named by its sub-key path. A key's default value has
// the value name "." (as Qt's native format writes it). The caller owns the returned object
// and uses it like a QSettings opened on that key: setValue, value, remove, sync, status.
// An unknown hive gives a QSettings whose status() is AccessError and which writes nothing.
std::unique_ptr<QSettings> openRegistryKey(const QString &key);
// The INI file that holds one hive ("HKEY_CURRENT_USER"); for tests and diagnostics.
QString registryHiveFile(const QString &hive);

// ShellExecuteW(nullptr, verb, program, parameters, nullptr, show): starts the program
// detached with the given arguments (an argument list: no shell ever parses it). The verb
// "runas" asks for elevation on Windows; here it starts the program normally. `hidden` has
// no effect here. True when the program was started.
bool shellExecute(const QString &verb, const QString &program, const QStringList &arguments = {},
                  bool hidden = false);

// SetProcessDpiAwareness / SetProcessDPIAware looked up at run time. Neither exists here:
// both report the function as missing and do nothing.
enum class DpiCallResult { Missing, Failed, Succeeded };
DpiCallResult setProcessDpiAwareness(int value);
DpiCallResult setProcessDpiAware();

// OutputDebugStringW: the text goes to standard error as it stands (no line end added).
void debugOutput(const QString &text);

// The system's cryptographic random source (getrandom). Fills `size` bytes; false when the
// source failed, in which case `out` holds no usable bytes.
bool systemRandom(void *out, size_t size);

// TASKKILL /F /IM "<name>.exe" /T, limited for safety: ends (forcibly) every process whose
// executable is `exeName(imageName)` and lies inside `installFolder` (at any depth), together
// with the children of each such process. Processes of that name elsewhere are left alone.
// Returns the number of processes signalled; 0 when none matched (TASKKILL's failure).
int killProcessesByImageName(const QString &imageName, const QString &installFolder);

// Whether a process with that id runs and its executable's file name is `exeFileName`
// (compared without the platform's suffix, case-insensitively, so "pelrow.exe" matches the
// running "pelrow").
bool processRunning(qint64 pid, const QString &exeFileName);

// SHAppBarMessage(ABM_GETTASKBARPOS): the screen edge the task bar sits at, and its
// rectangle. Here: the edge of the primary screen where its available area leaves room for a
// panel; Unknown when there is none. In platformgui; needs a QGuiApplication.
enum class TaskbarEdge { Left = 0, Top = 1, Right = 2, Bottom = 3, Unknown = -1 };
TaskbarEdge taskbarEdge(QRect *rect = nullptr);
// Tests: taskbarEdge reports this edge and rectangle from now on, as if a panel sat there;
// Unknown returns to the screens' own answer.
void simulateTaskbar(TaskbarEdge edge, const QRect &rect = QRect());

// SetConsoleCtrlHandler and WM_ENDSESSION: the requests to end the program that come from
// outside it (a console's Ctrl+C, the session ending). Here: SIGTERM, SIGINT and SIGHUP. From
// this call on, each such request calls `handler` with the signal's number on the thread of
// `context`, from that thread's event loop; the signal handler itself only writes the number
// into a pipe. A signal the process inherited as ignored (as nohup sets it) stays ignored. A
// second request of the same kind ends the process at once, as the signal's default action
// does, so that a shutdown that hangs can still be ended. When `context` is destroyed the
// earlier dispositions return. Once per process, on the thread that owns `context`; false when
// the requests cannot be watched (no pipe, or already watched).
bool watchEndRequests(QObject *context, std::function<void(int signal)> handler);

} // namespace Platform
