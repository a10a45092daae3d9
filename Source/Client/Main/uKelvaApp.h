#pragma once

#include "uZOLTApp.h"
#include "uZOLTSplash.h"

#include <functional>

class QLabel;
class TKelvaAppGlobals;

// The product's splash: the framework's with the home page, the support address and the build.
class TfrmSplash : public TfrmZOLTSplash {
    Q_OBJECT

public:
    explicit TfrmSplash(QWidget *Parent = nullptr);
    ~TfrmSplash() override;

    QLabel *lblHyperlink = nullptr;
    QLabel *lblEmail = nullptr;
    QLabel *lblVersion = nullptr;
};

// The product's application object: the product splash and globals. The main window exists
// before it (the program entry makes it).
class TKelvaApp : public TZOLTApp {
public:
    // Makes the globals in place of the product's when set (tests).
    using TCreateGlobals = std::function<TKelvaAppGlobals *(TZOLTApp *App)>;
    explicit TKelvaApp(TCreateGlobals CreateGlobals = {});
    ~TKelvaApp() override;

    // The warning shown when the globals find no XML parser; a descendant may answer it.
    virtual void ShowMissingXMLParser();

protected:
    TfrmZOLTSplash *OnNeedSplash() override;
    TZOLTGlobals *OnNeedGlobals() override;
    void InitDatabase() override;

private:
    TCreateGlobals FCreateGlobals;
};

// The product's texts on the splash and in About.
QString KelvaCopyrightNotice();
QString KelvaHomePage();
QString KelvaSupportAddress();
// The product's name, "Kelvaro", in every title and caption.
QString KelvaProductName();
// The program's file version (four parts), as the build stamps it.
QString KelvaProductVersion();
// The name and the product's release, "Kelvaro 7.0".
QString KelvaAppNameAndVersion();
