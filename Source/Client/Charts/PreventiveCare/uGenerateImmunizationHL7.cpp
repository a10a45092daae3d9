/*
 * Asks for a range of dates and four envelope names, has the server build the immunization HL7 and
 * saves the text to a file the user picks. A click on Generate runs straight through the blank
 * check, the save dialog, the server call and the write; a failed check, a cancel or a blank
 * answer ends it before the file is touched. Register adds the command to the shared plug-in list
 * under a type and ID, and Unregister removes it by the same pair.
 */
#include "uGenerateImmunizationHL7.h"
#include "uVaccineSvcClient.h"

#include "uZOLTReportCriteriaDateSelect.h"

#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"

#include "KelButton.h"
#include "KVSvrCharts_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSaveFile>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TfrmGenerateImmunizationHL7, TfrmZOLTChoice)

namespace {

// The context string is part of the key for translations, so it has to match the translation
// files; a text without a translation comes back as written.
QString GiText(const char *Source) {
    return QCoreApplication::translate("uGenerateImmunizationHL7", Source);
}

} // namespace

TfrmGenerateImmunizationHL7::TfrmGenerateImmunizationHL7(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(GiText("Generate Immunization HL7"));
    SetHelpContext(1497);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));
    SetClientWidth(460);
    SetClientHeight(330);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(8, 8, 8, 8);
    fraDates = new TZOLTCriteriaDateSelect(this);
    fraDates->SetName(QStringLiteral("fraDates"));
    fraDates->SetParent(Client);
    fraDates->AfterConstruction();
    Layout->addWidget(fraDates);
    grpHL7Options = new QGroupBox(GiText("HL7 Options"), Client);
    grpHL7Options->setObjectName(QStringLiteral("grpHL7Options"));
    auto *Boxes = new QFormLayout(grpHL7Options);
    // Adds one labelled row per call. The rows appear in the order of the calls, which is also the
    // order in which CheckBoxes tests them.
    const auto Box = [&](const char *Name, const char *Caption) {
        auto *Edit = new QLineEdit(grpHL7Options);
        Edit->setObjectName(QLatin1String(Name));
        Boxes->addRow(GiText(Caption), Edit);
        return Edit;
    };
    edtSendingApplication = Box("edtSendingApplication", "Sending Application (MSH 3)");
    edtSendingFacility = Box("edtSendingFacility", "Sending Facility (MSH 4)");
    edtReceivingApplication = Box("edtReceivingApplication", "Receiving Application (MSH 5)");
    edtReceivingFacility = Box("edtReceivingFacility", "Receiving Facility (MSH 6)");
    Layout->addWidget(grpHL7Options);
    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    bbnGenerate = new TKelButton(this);
    bbnGenerate->SetName(QStringLiteral("bbnGenerate"));
    bbnGenerate->setParent(Client);
    bbnGenerate->SetCaption(GiText("Generate"));
    bbnGenerate->OnClick = [this](TObject *) { bbnGenerateClick(); };
    Buttons->addWidget(bbnGenerate);
    Layout->addLayout(Buttons);
    Layout->addStretch(1);
}

TfrmGenerateImmunizationHL7::~TfrmGenerateImmunizationHL7() = default;

bool TfrmGenerateImmunizationHL7::CheckBoxes() {
    const struct {
        QLineEdit *Box;
        const char *Name;
    } Required[] = {
        {edtSendingApplication, "Sending Application"},
        {edtSendingFacility, "Sending Facility"},
        {edtReceivingApplication, "Receiving Application"},
        {edtReceivingFacility, "Receiving Facility"},
    };
    // Blanks count as empty: three spaces trim to nothing and are refused, while "ABC " passes and
    // is later sent with its trailing space. The loop stops at the first failing box, so the user
    // is led through them one at a time.
    for (const auto &R : Required)
        if (R.Box->text().trimmed().isEmpty()) {
            IssueAtControl(
                R.Box, GiText("Problem"),
                GiText("%1 is required.  Please enter a value for it.").arg(GiText(R.Name)),
                TZOLTFormUserNotificationType::untError);
            return false;
        }
    return true;
}

QString TfrmGenerateImmunizationHL7::PromptForFileName() {
    return QFileDialog::getSaveFileName(this, GiText("Save Immunization HL7"),
                                        QStringLiteral("ImmunizationReport.HL7"),
                                        GiText("HL7 files (*.HL7);;All Files (*.*)"));
}

void TfrmGenerateImmunizationHL7::bbnGenerateClick() {
    if (!CheckBoxes())
        return;
    // Asked before the server call, so a cancel costs no report.
    const QString FileName = PromptForFileName();
    if (FileName.isEmpty())
        return;
    QString Text;
    {
        // The block releases the service client and the options before a message box can open;
        // only the text outlives it.
        TVaccineSvcClient Client;
        auto Options = std::make_unique<TImmunizationReportOptions>();
        fraDates->FillCriteria(Options->DateCriteria());
        // As typed: a registry may want its blanks.
        Options->SetSendingApplication(edtSendingApplication->text());
        Options->SetSendingFacility(edtSendingFacility->text());
        Options->SetReceivingApplication(edtReceivingApplication->text());
        Options->SetReceivingFacility(edtReceivingFacility->text());
        Text = Client.VaccineSvc->GenerateImmunizationReportHL7(Options.get());
    }
    // Nothing found leaves the file as it was, and says so.
    if (Text.trimmed().isEmpty()) {
        ZOLTShowMessage(GiText("No vaccinations were found in the selected date range."));
        return;
    }
    // QSaveFile writes to a temporary file and puts it in the target's place only at commit, so a
    // failed open, write or commit leaves an existing report intact. Without QIODevice::Text the
    // line ends go out exactly as the server sent them.
    QSaveFile File(FileName);
    if (!File.open(QIODevice::WriteOnly) || File.write(Text.toUtf8()) < 0 || !File.commit())
        throw Exception(GiText("The immunization report could not be saved to %1: %2")
                            .arg(FileName, File.errorString()));
    ZOLTShowMessage(GiText("Immunization Report successfully saved."));
}

// The application owns the window, so it does not depend on the item object that opened it. The
// custom string plays no part.
void GenerateImmunizationHL7::Execute(const QString &) {
    TfrmZOLTForm::CreateMDI<TfrmGenerateImmunizationHL7>(&Application())->ClassFormShow();
}

void uGenerateImmunizationHL7::Register() {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav);
    Item->Index = QString::fromLatin1(ItemID);
    Item->Title = GiText("Generate Immunization HL7");
    // The factory makes a fresh object at each call, so runs share no state.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<GenerateImmunizationHL7>());
    });
}

// Type and ID have to stay the pair that Register used, since they are what identifies the item.
void uGenerateImmunizationHL7::Unregister() {
    ZOLTLibPlugIn()->RemovePlugInItem(QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav),
                                      QString::fromLatin1(ItemID));
}
