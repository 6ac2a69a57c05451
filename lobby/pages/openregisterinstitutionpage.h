#pragma once
// Opens the service's page for turning the account into an institution ("/register.html"
// in the interface language's part of the web site). Touches no widget: callable from the
// global thread pool.

#include <QString>

void openRegisterInstitutionPage();

// The web site page `page` ("/login.html", "/register.html") for the interface language.
QString institutionPageUrl(const QString &page);
