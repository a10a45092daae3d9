/*
 * Supplies the product's texts, its splash window and the application object that hands splash and
 * globals to the framework. The text functions feed both the splash and other callers, so a change
 * there shows in several places. TKelvaApp overrides the framework's hooks, and its globals hook
 * adds a warning when creation fails for lack of the XML parser.
 */
#include "uKelvaApp.h"

#include "uMainGlobals.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTMessageBox.h"

#include "uZOLTVersionLib.h"

#include "RO/Exceptions.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// The class identifier of the XML parser the client once required.
const QString XMLParserClassID = QStringLiteral("{88D969C0-F192-11D4-A65F-0040963251E5}");

QLabel *NewLabel(QWidget *Parent, const QString &Name, const QString &Text) {
    auto *Label = new QLabel(Text, Parent);
    Label->setObjectName(Name);
    Label->setAttribute(Qt::WA_TranslucentBackground);
    return Label;
}

} // namespace

QString KelvaCopyrightNotice() {
    return QStringLiteral("Copyright (c) Kelvaro. All rights reserved.");
}

QString KelvaHomePage() {
    return QStringLiteral("https://www.kelvaro.example");
}

QString KelvaSupportAddress() {
    return QStringLiteral("support@kelvaro.example");
}

QString KelvaProductName() {
    return QStringLiteral("Kelvaro");
}

// Reads the version from the running executable. Qt knows that path once an application object
// exists, so call it after that.
QString KelvaProductVersion() {
    return ZOLTVersionLib::GetFileVersion(QCoreApplication::applicationFilePath());
}

QString KelvaAppNameAndVersion() {
    // The product's release; the build number is shown beside it.
    return KelvaProductName() + QStringLiteral(" 7.0");
}

// TfrmSplash

TfrmSplash::TfrmSplash(QWidget *Parent)
    : TfrmZOLTSplash(Parent) {
    setObjectName(QStringLiteral("frmSplash"));
    const QImage Logo = MainGlobals()->Image(QStringLiteral("MainLogo"));
    // Without a logo image, imgLogo keeps what the base class gave it.
    if (!Logo.isNull())
        imgLogo->setPixmap(QPixmap::fromImage(Logo));
    lblAppName->setText(KelvaAppNameAndVersion());
    lblNotice->setText(KelvaCopyrightNotice());
    lblHyperlink = NewLabel(pnlMain, QStringLiteral("lblHyperlink"), KelvaHomePage());
    lblEmail = NewLabel(pnlMain, QStringLiteral("lblEmail"), KelvaSupportAddress());
    lblVersion =
        NewLabel(pnlMain, QStringLiteral("lblVersion"),
                 QStringLiteral("Build #: ") +
                     ZOLTVersionLib::GetFileVersion(QCoreApplication::applicationFilePath()));
    // The labels are children of pnlMain either way; with another kind of layout they are just not
    // placed by it.
    if (auto *Layout = qobject_cast<QVBoxLayout *>(pnlMain->layout())) {
        Layout->addWidget(lblHyperlink);
        Layout->addWidget(lblEmail);
        Layout->addWidget(lblVersion);
    }
}

TfrmSplash::~TfrmSplash() = default;

// TKelvaApp

TKelvaApp::TKelvaApp(TCreateGlobals CreateGlobals)
    : FCreateGlobals(std::move(CreateGlobals)) {}

TKelvaApp::~TKelvaApp() = default;

TfrmZOLTSplash *TKelvaApp::OnNeedSplash() {
    // Made without a parent, so its lifetime is up to the caller.
    return new TfrmSplash;
}

void TKelvaApp::ShowMissingXMLParser() {
    KelMsgBox(QStringLiteral("Warning"), QStringLiteral("Warning"),
              QStringLiteral("Microsoft XML Core Services version 4.0 does not appear to be "
                             "installed and is required to use Kelvaro.  Clicking OK will show an "
                             "exception box with more technical information.  Click the Help "
                             "button for more information"),
              QString(), QString(), TZOLTMessageBoxKind::fkWarning, TZOLTMessageBoxButtons::fbOk, 1,
              1417, true);
}

TZOLTGlobals *TKelvaApp::OnNeedGlobals() {
    try {
        // A creator passed to the constructor replaces the product's globals; an empty function
        // means the default.
        if (FCreateGlobals)
            return FCreateGlobals(this);
        return CreateZOLTGlobals<TKelvaAppGlobals>(nullptr, this);
    } catch (const EROException &E) {
        // The parser is recognised by its class identifier in the message text. The exception is
        // passed on in either case, so the warning comes in addition to the failure and does not
        // replace it.
        if (E.Message().contains(XMLParserClassID))
            ShowMissingXMLParser();
        throw;
    }
}

// Overridden to do nothing at this stage.
void TKelvaApp::InitDatabase() {}
