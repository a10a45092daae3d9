#pragma once

#include <QString>
#include <QUrl>

// The Help menu's remote-support and web-site entries.

// The product's web domain, as the home-page entry's title shows it.
inline constexpr char KelvaroWebDomain[] = "www.kelvaro.com";

// The home page: the setting "HomePage" of HKEY_LOCAL_MACHINE\Software\Kelvaro\Client, else
// "https://www.kelvaro.com/".
QString KelvaroHomePage();
// The home page with the campaign parameters the web site counts the program's visits by.
QUrl KelvaroHomePageUrl();
