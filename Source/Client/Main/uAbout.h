#pragma once

#include "uZOLTChoice.h"

#include <QString>

#include <vector>

class QLabel;
class QTextBrowser;

// The product name, build and notices.
class TfrmZOLTAbout : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTAbout, TfrmZOLTChoice)

public:
    explicit TfrmZOLTAbout(TComponent *AOwner);
    ~TfrmZOLTAbout() override;

    // Centres over ParentForm (none: where it is) and shows.
    void Open(QWidget *ParentForm);
};

// The product's window: logo, name, build, notices and the acknowledgements of the open-source
// libraries the program is built with.
class TfrmAbout : public TfrmZOLTAbout {
    Q_OBJECT
    KV_CLASS(TfrmAbout, TfrmZOLTAbout)

public:
    explicit TfrmAbout(TComponent *AOwner);
    ~TfrmAbout() override;

    QLabel *imgLogo = nullptr;
    QLabel *lblAppName = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblNotice = nullptr;
    QLabel *lblHomePage = nullptr;
    QLabel *lblEmail = nullptr;
    QTextBrowser *rvwMain = nullptr;
};

// One acknowledged library: its name, authors' notice, licence, licence address and source.
struct TAboutAcknowledgement {
    const char *Name;
    const char *Notice;
    const char *License;
    const char *LicenseUrl;
    const char *SourceUrl;
};
// In the order shown.
const std::vector<TAboutAcknowledgement> &AboutAcknowledgements();
