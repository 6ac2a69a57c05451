// Appends one line to "<its own path>.calls": its arguments (without the program) as a compact
// JSON array, then exits with 0. Copies of it under other names record under those names.

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    QFile calls(QCoreApplication::applicationFilePath() + QLatin1String(".calls"));
    if (!calls.open(QIODevice::WriteOnly | QIODevice::Append))
        return 1;
    calls.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact)
                + '\n');
    return 0;
}
