#pragma once
// Process-wide call journal of the stand-in layer. Every stand-in records the calls the
// system makes on it ("talkengine.init", "CoreEngine.release", ...) so that tests can
// assert which calls happened, in which order and with which arguments. Thread-safe.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace Journal {

struct Entry {
    QString call;
    QVariantList args;
};

// Appends one call with its arguments.
void record(const QString &call, const QVariantList &args = {});
// A copy of every entry recorded since the last clear, oldest first.
QList<Entry> entries();
// Only the call names, oldest first; `prefix` keeps the ones starting with it.
QStringList calls(const QString &prefix = QString());
// Whether a call of that exact name has been recorded.
bool contains(const QString &call);
void clear();

} // namespace Journal
