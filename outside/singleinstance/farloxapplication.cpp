/*
 * Gives the single-instance application its fixed protocol prefix.
 */
#include "singleinstance.h"

FarloxApplication::FarloxApplication(int &argc, char **argv)
    : QtSingleApplication(argc, argv)
{
}

QString FarloxApplication::protocol() const
{
    return QStringLiteral("pelrow://");
}
