/*
 * Imports a remittance file for an active electronic profile through the reader registered for the
 * chosen format. CheckValidity adds the demand for a profile to the base's file checks, and
 * GoodClick builds on that when it passes the profile's ID on. Messages the reader reports while
 * parsing are gathered and shown together after it returns.
 */
#include "uEDILoadFromFileRemit.h"

#include "uANSIX12v5010Remit.h"
#include "uEDIPlugInManager.h"

#include "uZOLTMessageBox.h"

#include "UI/Forms.h"

#include <QComboBox>
#include <QTemporaryDir>

KV_DEFINE_CLASS(TfrmEDILoadFromFileRemit, TfrmEDILoadFromFile)

TfrmEDILoadFromFileRemit::TfrmEDILoadFromFileRemit(TComponent *AOwner)
    : TfrmEDILoadFromFile(AOwner) {
    SetName(QStringLiteral("frmEDILoadFromFileRemit"));
    SetCaption(QStringLiteral("Load Remit File"));
    // Replaces the list that the base constructor loaded, which includes inactive profiles. The
    // first remaining profile becomes the current one.
    LoadProfiles(QStringLiteral("WHERE PaperBased = 'F' AND ClaimProfileInactive = 'F'"));
    cbxRemitFormat = new QComboBox(cboProfile->parentWidget());
    cbxRemitFormat->setObjectName(QStringLiteral("cbxRemitFormat"));
    cbxRemitFormat->addItem(QStringLiteral("ANSI X12 835 5010"),
                            QLatin1String(ANSIX12v5010::Remit835EDIID));
    // Nothing preselected: the user names the format.
    cbxRemitFormat->setCurrentIndex(-1);
    AddGroup(QStringLiteral("Format"), QStringLiteral("Remit Format"), cbxRemitFormat);
    // Room for the fourth group.
    SetClientHeight(300);
}

TfrmEDILoadFromFileRemit::~TfrmEDILoadFromFileRemit() = default;

bool TfrmEDILoadFromFileRemit::CheckValidity() {
    if (!TfrmEDILoadFromFile::CheckValidity())
        return false;
    // GoodClick uses CurrentProfile() without a test of its own and depends on this check having
    // passed.
    if (CurrentProfile())
        return true;
    IssueAtControl(cboProfile, QStringLiteral("Problem"),
                   QStringLiteral("No profile has been selected.  To import, please select a "
                                  "profile to import with.  If there are no profiles listed, "
                                  "please create a profile then try your import again."),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmEDILoadFromFileRemit::GoodClick() {
    TfrmEDILoadFromFile::GoodClick();
    // With no format picked this is an empty string, so the lookup normally finds no reader and
    // the exception below ends the import before the file is unpacked.
    const QString Format = cbxRemitFormat->currentData().toString();
    const TInterfacePtr<IEDIRemit> Reader = GetEDIRemitIntf(Format);
    if (!Reader)
        throw Exception(QStringLiteral("Could not find remit EDI intf for: ") + Format);
    QTemporaryDir Dir;
    const TLoadFile File = PrepareFile(Dir);
    // The callback only collects texts and leaves its bool argument untouched, so it never steers
    // the reader. If ParseRemitFile throws, the collected texts are not shown.
    QStringList Warnings;
    Reader->ParseRemitFile(File.FileName, File.OrigFileName, CurrentProfile()->ClaimProfileID,
                           [&Warnings](int, const QString &Text, bool &) {
                               if (!Text.isEmpty())
                                   Warnings << Text;
                           });
    if (!Warnings.isEmpty())
        KelMsgBox(QStringLiteral("Warning"), QStringLiteral("The remit file was stored as sent"),
                  Warnings.join(QLatin1Char('\n')), {}, {}, TZOLTMessageBoxKind::fkWarning,
                  TZOLTMessageBoxButtons::fbOk, 0, 0, false);
}

TfrmEDILoadFromFileRemit *OpenEDILoadFromFileRemit() {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmEDILoadFromFileRemit>(&Application());
    Form->Open(-1, QString(), nullptr);
    return Form;
}
