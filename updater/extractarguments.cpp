/*
 * Turns the command line into the fields of one process-wide object. take chooses the form by
 * argument count: separate positional values, or a single JSON object that also carries an option.
 * toJson writes the fields under the same keys that parse reads, so its text can serve as the
 * single argument of another start.
 */
#include "extractarguments.h"

#include "utils.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QReadWriteLock>
#include <QUrl>
#include <atomic>

namespace {

QReadWriteLock instanceLock;
std::atomic<ExtractArguments *> instancePointer { nullptr };

// Deletes the instance when the process exits, after main has returned.
struct InstanceReaper
{
    // exchange clears the pointer as it takes the object, so no deleted address stays behind.
    ~InstanceReaper() { delete instancePointer.exchange(nullptr); }
} instanceReaper;

// An installer address gets ".json" appended to the whole argument (also behind a query):
// the description lies beside the installer under the installer's name.
QString descriptionUrl(const QString &argument)
{
    // Only the path decides, so a query does not hide the suffix: "setup.exe?v=2" counts as exe
    // and becomes "setup.exe?v=2.json".
    const QString path = QUrl(argument, QUrl::TolerantMode).path(QUrl::FullyDecoded);
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("exe") || suffix == QLatin1String("dmg"))
        return argument + QLatin1String(".json");
    return argument;
}

} // namespace

ExtractArguments *ExtractArguments::instance()
{
    ExtractArguments *arguments = instancePointer.load(std::memory_order_acquire);
    if (arguments)
        return arguments;
    QWriteLocker locker(&instanceLock);
    // Checked again under the lock, as another thread may have created the object since the first
    // load. The release store pairs with the acquire load above, so a reader that sees the pointer
    // sees a constructed object.
    arguments = instancePointer.load(std::memory_order_relaxed);
    if (!arguments) {
        arguments = new ExtractArguments;
        instancePointer.store(arguments, std::memory_order_release);
    }
    return arguments;
}

int ExtractArguments::take(const QStringList &arguments)
{
    // The count includes the program name at index 0: 6 means five values, 7 adds the login
    // address.
    switch (arguments.size()) {
    case 6:
    case 7:
        takePositional(arguments);
        return 0;
    case 2:
        if (!parse(arguments.at(1)))
            return BadJson;
        // The fields are already filled when an unknown option is refused.
        if (option != QLatin1String("-call") && option != QLatin1String("-fix"))
            return BadOption;
        return 0;
    default:
        return BadArgumentCount;
    }
}

void ExtractArguments::takePositional(const QStringList &arguments)
{
    mainAppVersion = arguments.value(1);
    updateJsonUrl = descriptionUrl(arguments.value(2));
    installPath = Utils::normalizeArgument(arguments.value(3));
    mainAppName = Utils::normalizeArgument(arguments.value(4));
    userName = arguments.value(5);
    if (arguments.size() == 7)
        autoLoginUrl = arguments.at(6);
}

bool ExtractArguments::parse(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    option = object.value(QLatin1String("option")).toString();
    mainAppVersion = object.value(QLatin1String("mainAppVersion")).toString();
    mainAppName = object.value(QLatin1String("mainAppName")).toString();
    // Taken as it stands, without descriptionUrl: an address written by toJson has its ".json"
    // already.
    updateJsonUrl = object.value(QLatin1String("updateJsonUrl")).toString();
    installPath = object.value(QLatin1String("installPath")).toString();
    userName = object.value(QLatin1String("userName")).toString();
    // Other missing keys give empty strings; without this one the earlier value stays.
    if (object.contains(QLatin1String("autoLoginUrl")))
        autoLoginUrl = object.value(QLatin1String("autoLoginUrl")).toString();
    return true;
}

QString ExtractArguments::toJson() const
{
    // The positional form sets no option, so there is nothing to pass on unless the JSON form did.
    if (option.isEmpty())
        return QString();
    QJsonObject object;
    object.insert(QLatin1String("option"), option);
    object.insert(QLatin1String("mainAppVersion"), mainAppVersion);
    object.insert(QLatin1String("updateJsonUrl"), updateJsonUrl);
    object.insert(QLatin1String("installPath"), installPath);
    object.insert(QLatin1String("mainAppName"), mainAppName);
    object.insert(QLatin1String("userName"), userName);
    object.insert(QLatin1String("autoLoginUrl"), autoLoginUrl);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
