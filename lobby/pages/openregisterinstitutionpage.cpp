#include "openregisterinstitutionpage.h"

#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
#include "urlopener.h"

#include <QString>
#include <QUrl>

QString institutionPageUrl(const QString &page)
{
    // Only simplified Chinese has a part of its own; every other language reads "/en".
    const bool chinese = VunSettings::instance()->getUiLang() == QLatin1String("zh");
    return QStringLiteral("%1%2%3").arg(VunUtils::getDomainUrl(true),
                                        chinese ? QStringLiteral("/cn") : QStringLiteral("/en"),
                                        page);
}

void openRegisterInstitutionPage()
{
    UrlOpener::open(QUrl(institutionPageUrl(QStringLiteral("/register.html"))));
}
