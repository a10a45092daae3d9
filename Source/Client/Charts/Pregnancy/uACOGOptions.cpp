/*
 * Runs the option windows from which a pregnancy's antepartum or postpartum record is printed. The
 * shared base form holds patient, provider and pregnancy, lets the user search for another patient
 * and checks that the three still belong together. Each derived form adds its permission, texts
 * and print call. The Open routines create a form and pass the values to Execute, which stores
 * them before the framework's own execute runs.
 */
#include "uACOGOptions.h"

#include "uACOGPostPartumData.h"
#include "uACOGv5Data.h"

#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTReportOptionsOptions.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

KV_DEFINE_CLASS(TfrmPregnancyRecordOptions, TfrmZOLTReportOptions)
KV_DEFINE_CLASS(TfrmACOGOptions, TfrmPregnancyRecordOptions)
KV_DEFINE_CLASS(TfrmACOGPostPartumOptions, TfrmPregnancyRecordOptions)

namespace {

QString AoText(const char *Source) {
    return QCoreApplication::translate("uACOGOptions", Source);
}

// The patient of the pregnancy; 0 when there is no such pregnancy.
std::int32_t PregnancyPatient(const QString &PregID) {
    TZOLTAbstractQuery Query(nullptr);
    Query.SQL()->SetText(
        QStringLiteral("SELECT PATIENTID FROM CHPRGNCY WHERE PREGNANCYID = :PregnancyID"));
    Query.ParamByName(QStringLiteral("PregnancyID"))->SetAsString(PregID);
    Query.Open();
    // Being at the end right after opening means that no row matched the pregnancy.
    const std::int32_t Patient =
        Query.Eof() ? 0 : Query.FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    Query.Close();
    return Patient;
}

} // namespace

// The derived window supplies the name of its permission and its own wording for a missing
// patient, which CheckValidity shows later.
TfrmPregnancyRecordOptions::TfrmPregnancyRecordOptions(TComponent *AOwner,
                                                       const QString &Permission,
                                                       const QString &NoPatientText)
    : TfrmZOLTReportOptions(AOwner)
    , FNoPatientText(NoPatientText) {
    // The record's right, checked as the window opens.
    ZOLTReportOptionsOptions->SetPermission(Permission);
    auto *Group = new QWidget(this);
    Group->setObjectName(QStringLiteral("pnlCriteria"));
    Group->setGeometry(8, 8, 360, 40);
    auto *Row = new QHBoxLayout(Group);
    Row->setContentsMargins(0, 0, 0, 0);
    auto *Caption = new QLabel(AoText("Patient"), Group);
    Caption->setObjectName(QStringLiteral("lblPatient"));
    Row->addWidget(Caption);
    bedPatient = new TZOLTButtonEdit(this);
    bedPatient->SetName(QStringLiteral("bedPatient"));
    bedPatient->setParent(Group);
    // The form keeps this receiver and gives it to each patient search, whose choice arrives in
    // ZOLTSearchSelectResult.
    FPatientReceiver = NewSearchSelectForwarder(this, this);
    bedPatient->OnButtonClick = [this] { SearchPatient(); };
    Row->addWidget(bedPatient, 1);
    Caption->setBuddy(bedPatient);
}

TfrmPregnancyRecordOptions::~TfrmPregnancyRecordOptions() = default;

// All three values are in place before the base Execute, so whatever it shows or checks sees this
// call's patient and pregnancy.
int TfrmPregnancyRecordOptions::Execute(std::int32_t APatientID, std::int32_t ADoctorID,
                                        const QString &APregID, QWidget *ParentForm) {
    SetPatientID(APatientID);
    FDoctorID = ADoctorID;
    FPregID = APregID;
    return TfrmZOLTReportOptions::Execute(ParentForm);
}

// Changes only the patient and the text; the pregnancy and provider stay as they are, and clearing
// them is left to ZOLTSearchSelectResult. Patient 57 is shown as "57 - " followed by the name,
// while 0 or less shows just what the lookup returns.
void TfrmPregnancyRecordOptions::SetPatientID(std::int32_t Value) {
    FPatientID = Value;
    const QString Name = LookupPatientName(Value);
    bedPatient->SetText(Value > 0 ? QString::number(Value) + QStringLiteral(" - ") + Name : Name);
}

void TfrmPregnancyRecordOptions::SearchPatient() {
    SelectPatient(this, FPatientReceiver.get());
}

void TfrmPregnancyRecordOptions::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                        TZOLTSearchCancel &) {
    const std::int32_t Chosen = ID.AsInteger();
    // Compared before SetPatientID overwrites the old value. Picking the same patient again keeps
    // the pregnancy and provider, so the record can still be printed; picking another one clears
    // both.
    if (Chosen != FPatientID) {
        FPregID.clear();
        FDoctorID = 0;
    }
    SetPatientID(Chosen);
}

// The checks build on each other and stop at the first that fails, each with its message at the
// patient box. The patient must be tested first: PregnancyPatient returns 0 for an unknown
// pregnancy, and a patient of 0 would match that in the last comparison.
bool TfrmPregnancyRecordOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    // Shows the message and returns false, so that each check can refuse in one statement.
    const auto Refuse = [this](const QString &Text) {
        IssueAtControl(bedPatient, AoText("Problem"), Text,
                       TZOLTFormUserNotificationType::untError);
        return false;
    };
    if (FPatientID <= 0)
        return Refuse(FNoPatientText);
    if (FPregID.isEmpty())
        return Refuse(AoText("There is no pregnancy selected.  Please print the record from a "
                             "pregnancy of the patient on the Pregnancies tab."));
    // Asks the database who the pregnancy belongs to. With patient 57 on the form and a pregnancy
    // stored for patient 60, the record is refused.
    if (PregnancyPatient(FPregID) != FPatientID)
        return Refuse(AoText("The selected pregnancy is not a pregnancy of this patient."));
    return true;
}

// The base class's part of printing comes first, then the derived window's record with the same
// preview choice.
void TfrmPregnancyRecordOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    PrintRecord(Preview);
}

TfrmACOGOptions::TfrmACOGOptions(TComponent *AOwner)
    : TfrmPregnancyRecordOptions(
          AOwner, QStringLiteral("Antepartum Record Report"),
          AoText("There is no patient selected.  Please select a patient.")) {
    SetCaption(AoText("Antepartum Record Options"));
    SetHelpContext(1451);
}

TfrmACOGOptions::~TfrmACOGOptions() = default;

// Takes the values from the form at the time of printing, so a patient chosen after opening
// counts.
void TfrmACOGOptions::PrintRecord(bool Preview) {
    ACOGv5PrintRecord(PatientID(), DoctorID(), PregID(), Preview);
}

TfrmACOGPostPartumOptions::TfrmACOGPostPartumOptions(TComponent *AOwner)
    : TfrmPregnancyRecordOptions(AOwner, QStringLiteral("Postpartum Record Report"),
                                 AoText("No Patient Selected")) {
    SetCaption(AoText("Postpartum Record Options"));
    SetHelpContext(1452);
}

TfrmACOGPostPartumOptions::~TfrmACOGPostPartumOptions() = default;

// The postpartum counterpart: the same three values and preview choice go to the other record's
// print routine.
void TfrmACOGPostPartumOptions::PrintRecord(bool Preview) {
    ACOGPostPartumPrintRecord(PatientID(), DoctorID(), PregID(), Preview);
}

namespace uACOGOptions {

// The application owns the new form, while Parent is only passed on to Execute. The result of
// Execute is not used, so the caller does not learn whether anything was printed.
void OpenAntepartum(std::int32_t PatientID, std::int32_t DoctorID, const QString &PregID,
                    QWidget *Parent) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmACOGOptions>(&Application());
    Form->Execute(PatientID, DoctorID, PregID, Parent);
}

// Works as OpenAntepartum does and differs only in the form class, which decides the permission,
// the texts and the record printed.
void OpenPostpartum(std::int32_t PatientID, std::int32_t DoctorID, const QString &PregID,
                    QWidget *Parent) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmACOGPostPartumOptions>(&Application());
    Form->Execute(PatientID, DoctorID, PregID, Parent);
}

} // namespace uACOGOptions
