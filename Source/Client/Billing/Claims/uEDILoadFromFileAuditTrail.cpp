/*
 * Adds an audit trail format choice to the common load dialog and runs that format's reader on the
 * chosen file. A change of profile moves the format to the one stored with the profile, through
 * ProfileChanged, and the user may still pick another. GoodClick looks up the reader first, then
 * requires a profile, and only then has PrepareFile supply the file to parse.
 */
#include "uEDILoadFromFileAuditTrail.h"

#include "uEDIAuditTrailReader.h"

#include "UI/Forms.h"

#include <QComboBox>
#include <QTemporaryDir>

KV_DEFINE_CLASS(TfrmEDILoadFromFileAuditTrail, TfrmEDILoadFromFile)

TfrmEDILoadFromFileAuditTrail::TfrmEDILoadFromFileAuditTrail(TComponent *AOwner)
    : TfrmEDILoadFromFile(AOwner) {
    SetName(QStringLiteral("frmEDILoadFromFileAuditTrail"));
    SetCaption(QStringLiteral("Load Audit Trail File"));
    cboFormat = new QComboBox(cboProfile->parentWidget());
    cboFormat->setObjectName(QStringLiteral("cboFormat"));
    // The non-HIPAA Alabama report is read only where its profile's script fetches it.
    cboFormat->addItem(QStringLiteral("ANSI X12 277 5010"),
                       QStringLiteral("5BB8A021C5F344CE945D9B27563DAC63"));
    cboFormat->addItem(QStringLiteral("Alabama BCBS/Medicare HIPAA"),
                       QStringLiteral("C935DD569D5543EF927EFC09F7A80094"));
    cboFormat->addItem(QStringLiteral("Generic Text Report"),
                       QStringLiteral("D0DADAA369584EB0B3B71B0D782D7EFB"));
    AddGroup(QStringLiteral("Format"), QStringLiteral("Audit Trail Format"), cboFormat);
}

TfrmEDILoadFromFileAuditTrail::~TfrmEDILoadFromFileAuditTrail() = default;

QString TfrmEDILoadFromFileAuditTrail::AuditTrailFormat() const {
    return cboFormat->currentData().toString();
}

void TfrmEDILoadFromFileAuditTrail::ProfileChanged() {
    // A stored format that is empty or not among the items gives findData -1, and the current
    // choice stays as it was.
    if (const TProfile *Profile = CurrentProfile())
        if (const int Index = cboFormat->findData(Profile->AuditTrailFormat); Index >= 0)
            cboFormat->setCurrentIndex(Index);
}

void TfrmEDILoadFromFileAuditTrail::GoodClick() {
    TfrmEDILoadFromFile::GoodClick();
    const TInterfacePtr<IEDIAuditTrailReader> Reader = AuditTrailReaderOf(AuditTrailFormat());
    const TProfile *Profile = CurrentProfile();
    if (!Profile)
        throw Exception(
            QStringLiteral("There is no electronic claim profile to load the file for."));
    // Dir deletes its folder when it goes out of scope, so it has to outlive the parse:
    // File.FileName points into it when the file was compressed.
    QTemporaryDir Dir;
    const TLoadFile File = PrepareFile(Dir);
    Reader->ParseAuditTrailFile(File.FileName, File.OrigFileName, Profile->ClaimProfileID, {});
}

TfrmEDILoadFromFileAuditTrail *OpenEDILoadFromFileAuditTrail(int ClaimProfileID,
                                                             const QString &FileName) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmEDILoadFromFileAuditTrail>(&Application());
    Form->Open(ClaimProfileID, FileName, nullptr);
    return Form;
}
