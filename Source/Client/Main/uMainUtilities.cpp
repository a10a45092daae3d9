/*
 * Adds two entries to the Help menu through a static registrar: a remote-support command that only
 * reports that it is not supported here, and a command that opens the home page in the browser.
 * The address comes from the machine's registry or a built-in default and gets campaign parameters
 * before it is opened. If it cannot be opened, the menu action throws.
 */
#include "uMainUtilities.h"

#include "uMainGlobals.h"
#include "uMainItems.h"
#include "uPlugIn.h"

#include "ZOLT.Processes.Lib.h"
#include "uZOLTPlugInManager.h"

#include "OS/Registry.h"
#include "RTL/SysUtils.h"

#include <QImage>
#include <QUrlQuery>

namespace {

constexpr char HomePageKey[] = "\\Software\\Kelvaro\\Client";
constexpr char DefaultHomePage[] = "https://www.kelvaro.com/";

// The remote-support program is a Windows program: there is nothing to start here.
void ReverseRemoteHelpEntry() {
    ShowMainNotSupported(QStringLiteral("Reverse Remote Support"));
}

void VisitKelvaroWebsite() {
    const QUrl Url = KelvaroHomePageUrl();
    // The validity test comes first, so a malformed registry setting ends in the exception and is
    // not passed on to be opened.
    if (!Url.isValid() || !ZOLTProcessesLib::OpenWebsite(Url.toString()))
        throw Exception(QStringLiteral("The web site could not be opened: ") + Url.toString());
}

std::unique_ptr<TZOLTPlugInItemToolbar> HelpItem(const char *ID, const QString &Title, int Order,
                                                 const char *Bitmap = nullptr) {
    auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
    Item->ItemTypeID = QLatin1String(ZOLTPlugInItemTypes::MainMenuToolbar);
    Item->Index = QLatin1String(ID);
    Item->GroupIndex = QLatin1String(ZOLTPlugInGroups::MainMenuHelp);
    Item->Title = Title;
    Item->OrderID = Order;
    // Without a bitmap name the item is returned with no image set.
    if (Bitmap)
        Item->Bitmap = std::make_unique<QImage>(MainGlobals()->Image(QLatin1String(Bitmap)));
    return Item;
}

const TZOLTPlugInRegistrar HelpItems([] {
    AddMainPlugInItem(
        *MainPlugIn(),
        HelpItem("771D76E8AAAB4D6292C8DE9DF8013FCC", QStringLiteral("Reverse Remote Support"), 901),
        MainActionFactory([](const QString &) { ReverseRemoteHelpEntry(); }));
    AddMainPlugInItem(*MainPlugIn(),
                      HelpItem("B01736F224F2492C8C906FB42BF0BCC8",
                               QStringLiteral("Visit ") + QLatin1String(KelvaroWebDomain), 999,
                               "WebSiteSmall"),
                      MainActionFactory([](const QString &) { VisitKelvaroWebsite(); }));
});

} // namespace

QString KelvaroHomePage() {
    TRegistry Reg(HKEY_LOCAL_MACHINE);
    if (Reg.OpenKeyReadOnly(QLatin1String(HomePageKey)) &&
        Reg.ValueExists(QStringLiteral("HomePage"))) {
        // Trimmed before the test, so a setting of blanks only counts as not set and the default
        // is used.
        const QString Value = Reg.ReadString(QStringLiteral("HomePage")).trimmed();
        if (!Value.isEmpty())
            return Value;
    }
    return QLatin1String(DefaultHomePage);
}

QUrl KelvaroHomePageUrl() {
    QUrl Url(KelvaroHomePage());
    // Starts from the query already in the address: a setting ending in ?lang=en keeps it and gets
    // the campaign parameters after it.
    QUrlQuery Query(Url);
    // The '+' stands for a blank in these values, as the web site's statistics expect.
    Query.addQueryItem(QStringLiteral("utm_source"), QStringLiteral("Kelvaro+Client"));
    Query.addQueryItem(QStringLiteral("utm_medium"), QStringLiteral("app"));
    Query.addQueryItem(QStringLiteral("utm_campaign"), QStringLiteral("Kelvaro+Client"));
    Url.setQuery(Query);
    return Url;
}
