/*
 * Offers the functional acknowledgement format and passes the chosen file to the reader registered
 * under that format's EDIID. GoodClick gets the reader through GetEDIFuncAckIntf, so the registry
 * must hold the format by then; if it does not, the method raises before anything is unpacked.
 */
#include "uEDILoadFromFileFuncAck.h"

#include "uANSIX12v5010FuncAck.h"
#include "uEDIPlugInManager.h"

#include "UI/Forms.h"

#include <QComboBox>
#include <QTemporaryDir>

KV_DEFINE_CLASS(TfrmEDILoadFromFileFuncAck, TfrmEDILoadFromFile)

TfrmEDILoadFromFileFuncAck::TfrmEDILoadFromFileFuncAck(TComponent *AOwner)
    : TfrmEDILoadFromFile(AOwner) {
    SetName(QStringLiteral("frmEDILoadFromFileFuncAck"));
    SetCaption(QStringLiteral("Load Functional Acknowledgement from file"));
    cbxFuncAckFormat = new QComboBox(cboProfile->parentWidget());
    cbxFuncAckFormat->setObjectName(QStringLiteral("cbxFuncAckFormat"));
    cbxFuncAckFormat->addItem(QStringLiteral("ANSI X12 999 5010"),
                              QLatin1String(ANSIX12v5010::FuncAck999EDIID));
    cbxFuncAckFormat->setCurrentIndex(0);
    AddGroup(QStringLiteral("Format"), QStringLiteral("Func Ack Format"), cbxFuncAckFormat);
    // Room for the fourth group.
    SetClientHeight(300);
}

TfrmEDILoadFromFileFuncAck::~TfrmEDILoadFromFileFuncAck() = default;

void TfrmEDILoadFromFileFuncAck::GoodClick() {
    TfrmEDILoadFromFile::GoodClick();
    const QString Format = cbxFuncAckFormat->currentData().toString();
    const TInterfacePtr<IEDIFuncAck> Reader = GetEDIFuncAckIntf(Format);
    if (!Reader)
        throw Exception(QStringLiteral("Could not find Functional Acknowledgement EDI intf for: ") +
                        Format);
    // Kept to the end of the method, because an extracted file lives in this folder and is deleted
    // with it.
    QTemporaryDir Dir;
    const TLoadFile File = PrepareFile(Dir);
    // The profile is optional here: with none selected the reader is given profile ID 0.
    const TProfile *Profile = CurrentProfile();
    Reader->ProcessFuncAckFile(File.FileName, File.OrigFileName,
                               Profile ? Profile->ClaimProfileID : 0, {});
}

TfrmEDILoadFromFileFuncAck *OpenEDILoadFromFileFuncAck() {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmEDILoadFromFileFuncAck>(&Application());
    // -1 and the empty name leave the profile and file fields as the constructor set them.
    Form->Open(-1, QString(), nullptr);
    return Form;
}
