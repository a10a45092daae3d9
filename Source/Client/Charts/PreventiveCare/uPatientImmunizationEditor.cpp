/*
 * Describes a patient's immunization settings as a record kind and edits them in a window built on
 * the general record kind editor. The kind names the service, tables, key and fields, and fills
 * its drop-downs from the vaccine constants. Edit keeps the patient's number before the base class
 * opens the record, because OpenDatasets needs it to key a row for a patient who has none.
 */
#include "uPatientImmunizationEditor.h"
#include "Vaccine.Include.Shared.h"

#include "uKelvaRecordKind.h"

#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmPatientImmunizationEditor, TfrmKelvaRecordKindEditor)

namespace {

QString PiText(const char *Source) {
    return QCoreApplication::translate("uPatientImmunizationEditor", Source);
}

// The codes and captions of a list of the vaccine constants, as the drop-downs store and show
// them.
template <class TList> auto ChoicesOf(TList *const TVaccineConsts::*List) {
    // The returned function holds just the pointer to the member, so the constants are read when a
    // drop-down is filled and not when the kind is built. Codes and captions are added in pairs
    // and must stay at equal indexes.
    return [List](TStrings &Codes, TStrings &Captions) {
        const TList &Items = *(VaccineConsts::Instance()->*List);
        for (int I = 0; I < Items.Count(); ++I) {
            Codes.Add(Items.GetItem(I)->ID());
            Captions.Add(Items.GetItem(I)->Name());
        }
    };
}

} // namespace

const TKelvaRecordKind &PatientImmunizationRecordKind() {
    // Built once, at the first call, and shared afterwards; the translated captions are therefore
    // those of the language in use at that moment.
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("PATIENTIMMUNIZATION");
        K.DisplayName = PiText("Patient Immunization Settings");
        K.ServiceName = QStringLiteral("VaccineSvc");
        K.KeyField = QStringLiteral("PATIENTID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = PiText("Patient Immunization Settings");
        K.EditorTable = QStringLiteral("PatientsImmunization");
        K.DatabaseTable = QStringLiteral("CHPATIENTIMMUNIZATION");
        K.EditorFields = {
            {QStringLiteral("PATIENTID"), TFieldType::ftInteger, 0, {}},
            {QStringLiteral("VFCELIGIBILITY"), TFieldType::ftString, 1,
             PiText("Current VFC Eligibility"), false, false,
             ChoicesOf(&TVaccineConsts::VFCEligibility)},
            {QStringLiteral("PROTECTION"), TFieldType::ftString, 1, PiText("Protection"), false,
             false, ChoicesOf(&TVaccineConsts::Protection)},
            {QStringLiteral("PUBLICITY"), TFieldType::ftString, 1, PiText("Publicity"), false,
             false, ChoicesOf(&TVaccineConsts::Publicity)}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmPatientImmunizationEditor::TfrmPatientImmunizationEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, PatientImmunizationRecordKind()) {
    // The eligibility's captions are long.
    for (TKelDBIDComboBox *Box : findChildren<TKelDBIDComboBox *>())
        Box->resize(400, Box->height());
    resize(600, 190);
}

TfrmPatientImmunizationEditor::~TfrmPatientImmunizationEditor() = default;

bool TfrmPatientImmunizationEditor::Edit(const QString &ID, QWidget *AParentForm) {
    // Text that is not a number gives 0. The number is stored before the base call so that
    // OpenDatasets can put it into a new row.
    FPatientID = ID.trimmed().toInt();
    return TfrmKelvaRecordKindEditor::Edit(int(FPatientID), AParentForm);
}

bool TfrmPatientImmunizationEditor::EditByPrimaryKey(const QString &aPKValue,
                                                     QWidget *aParentForm) {
    // Going through Edit makes sure that FPatientID is set on this path too.
    return Edit(aPKValue, aParentForm);
}

void TfrmPatientImmunizationEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    if (!tblMain->IsEmpty())
        return;
    // The key is filled in here because the user has no other way to say whose settings these are.
    tblMain->Append();
    tblMain->FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(FPatientID);
    // Nothing is changed yet: closing asks nothing.
    SetModified(false);
}
