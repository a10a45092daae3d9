/*
 * Keeps an in-memory list of chosen people and the toolbar that adds to it, removes from it and
 * opens a person for editing. Rows arrive either from the patient search window, one callback for
 * each row, or from application messages that make the frame read the person again. Both ways end
 * in PutRow, which looks the person up by PatientID first, so nobody is listed twice. UpdateState
 * then swaps the grid and the hint label and switches the actions to match an empty or filled
 * list.
 */
#include "uFramePatientMultiSelect.h"

#include "uPatientData.h"
#include "uPatientEditor.h"
#include "uPatientInclude.h"
#include "uPatientManager.h"

#include "uZOLTLib.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfraPatientMultiSelect, TZOLTFrame)

namespace {

// The translation context is this literal, so the translated texts have to be filed under the same
// name.
QString MsText(const char *Source) {
    return QCoreApplication::translate("uFramePatientMultiSelect", Source);
}

} // namespace

TfraPatientMultiSelect::TfraPatientMultiSelect(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    memList = new TClientDataSet(this);
    memList->SetName(QStringLiteral("memList"));
    struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } const Fields[] = {{"PatientID", TFieldType::ftInteger, 0},
                        {"Sex", TFieldType::ftString, 20},
                        {"ChartNumber", TFieldType::ftString, 20},
                        {"PatientName", TFieldType::ftString, 120},
                        {"ResponsiblePatientID", TFieldType::ftInteger, 0},
                        {"FirstName", TFieldType::ftString, 35},
                        {"MiddleName", TFieldType::ftString, 35},
                        {"LastName", TFieldType::ftString, 35},
                        {"GoByName", TFieldType::ftString, 35}};
    for (const auto &F : Fields)
        memList->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    // The field definitions above must be complete by now, because the empty table is built from
    // them.
    memList->CreateDataSet();
    dsrList = new TDataSource(this);
    dsrList->SetDataSet(memList);

    auto *Layout = new QVBoxLayout(this);
    grpSelected = new QGroupBox(MsText("Patients / Non-Patients Selected"), this);
    Layout->addWidget(grpSelected);
    auto *Inner = new QVBoxLayout(grpSelected);
    barSelect = new QToolBar(MsText("Select Patient"), grpSelected);
    itmAdd = barSelect->addAction(MsText("&Add To List"));
    itmRemove = barSelect->addAction(MsText("&Remove From List"));
    itmEdit = barSelect->addAction(MsText("&Edit Person"));
    Inner->addWidget(barSelect);
    grdList = new TdxDBGrid(this);
    grdList->setParent(grpSelected);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->SetKeyFieldName(QStringLiteral("PatientID"));
    for (const auto &[Field, Caption] :
         {std::pair{"PatientID", "ID"}, std::pair{"PatientName", "Name"},
          std::pair{"ChartNumber", "Chart"}, std::pair{"Sex", "Sex"}})
        grdList->CreateColumn(QLatin1String(Field))->SetCaption(MsText(Caption));
    grdList->SetDataSource(dsrList);
    Inner->addWidget(grdList, 1);
    lblEmpty = new QLabel(MsText("No patients / non-patients are currently selected.  Click the "
                                 "\"Add to List\" button to select at least one patient / "
                                 "non-patient."),
                          grpSelected);
    lblEmpty->setWordWrap(true);
    Inner->addWidget(lblEmpty, 1);
    connect(itmAdd, &QAction::triggered, this, [this] { Guarded([this] { AddToListClick(); }); });
    connect(itmRemove, &QAction::triggered, this,
            [this] { Guarded([this] { RemoveFromListClick(); }); });
    connect(itmEdit, &QAction::triggered, this, [this] { Guarded([this] { EditPersonClick(); }); });
    // This has to come last, since UpdateState touches the label, the grid and two of the actions;
    // a new frame starts with the hint showing.
    UpdateState();
}

TfraPatientMultiSelect::~TfraPatientMultiSelect() = default;

// A closed dataset counts as empty. The grid and the hint share one place in the layout, and one
// of them is shown at a time.
void TfraPatientMultiSelect::UpdateState() {
    const bool Empty = !memList->Active() || memList->IsEmpty();
    lblEmpty->setVisible(Empty);
    grdList->setVisible(!Empty);
    itmRemove->setEnabled(!Empty);
    itmEdit->setEnabled(!Empty);
}

void TfraPatientMultiSelect::PutRow(std::int32_t PatientID, std::int32_t ResponsiblePatientID,
                                    const QString &Sex, const QString &ChartNumber,
                                    const QString &FirstName, const QString &MiddleName,
                                    const QString &LastName, const QString &GoByName) {
    // Locate moves to the row it finds, so Edit changes that person's row; otherwise Append starts
    // a new one. Either way the dataset stays in an editing state until Post, which the field
    // assignments below depend on.
    if (memList->Locate(QStringLiteral("PatientID"), Variant(PatientID)))
        memList->Edit();
    else
        memList->Append();
    auto Set = [this](const char *Field, const QString &Value) {
        memList->FieldByName(QLatin1String(Field))->SetAsString(Value);
    };
    memList->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    memList->FieldByName(QStringLiteral("ResponsiblePatientID"))
        ->SetAsInteger(ResponsiblePatientID);
    Set("Sex", Sex);
    Set("ChartNumber", ChartNumber);
    Set("FirstName", FirstName);
    Set("MiddleName", MiddleName);
    Set("LastName", LastName);
    Set("GoByName", GoByName);
    // PatientName is derived from the four name parts, so it is rebuilt with them and a renamed
    // person gets a fresh display name.
    Set("PatientName", ZOLTLib::BuildName(FirstName, MiddleName, LastName, GoByName));
    memList->Post();
    UpdateState();
}

void TfraPatientMultiSelect::AddOrUpdatePatient(std::int32_t PatientID) {
    TdatPatientData Data;
    // A person who cannot be read leaves the list as it was, including a row that is already
    // there.
    const std::unique_ptr<uPatientData::TPatient> Patient = Data.GetPatient(PatientID);
    if (!Patient)
        return;
    PutRow(Patient->PatientID, Patient->ResponsiblePatientID, GetSexName(Patient->Sex),
           Patient->ChartNumber, Patient->FirstName, Patient->MiddleName, Patient->LastName,
           Patient->GoByName);
}

void TfraPatientMultiSelect::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                         TZOLTMessageParam Param2) {
    TZOLTFrame::HandMessage(Sender, Msg, Param1, Param2);
    const std::int32_t PatientID = std::int32_t(Param1);
    // Param1 is used as a patient ID for these two messages only. For 44 the Locate in the
    // condition both tests that the person is listed and puts the cursor on the row that Delete
    // removes.
    if (Msg == 3) {
        AddOrUpdatePatient(PatientID);
    } else if (Msg == 44 && memList->Locate(QStringLiteral("PatientID"), Variant(PatientID))) {
        memList->Delete();
        UpdateState();
    }
}

void TfraPatientMultiSelect::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                                    TZOLTSearchCancel &) {
    // The name parts and the search dataset come from the patient manager itself, so a result from
    // another kind of form cannot be used and is ignored.
    auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm);
    if (!Manager)
        return;
    // Controls stay still until the last row is in.
    if (!memList->ControlsDisabled())
        memList->DisableControls();
    // The ID comes from the argument but the other values from the current record of cdsSearch, so
    // both must describe the same person while this call runs.
    TDataSet *Row = Manager->cdsSearch;
    PutRow(ID.AsInteger(), Row->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger(),
           GetSexName(Row->FieldByName(QStringLiteral("Sex"))->AsString()),
           Row->FieldByName(QStringLiteral("ChartNumber"))->AsString(), Manager->FirstName(),
           Manager->MiddleName(), Manager->LastName(), Manager->GoByName());
    // Controls are disabled once per batch and enabled once. With three people the first call
    // disables them, the second finds them disabled and the third, with Done set, enables them; a
    // single person does both in one call.
    if (Done) {
        memList->EnableControls();
        UpdateState();
    }
}

void TfraPatientMultiSelect::AddToListClick() {
    // The frame passes itself as the receiver, and the chosen people come back through
    // ZOLTSearchSelectResult.
    MultiSelectPatient(GetParentForm(), this);
}

void TfraPatientMultiSelect::RemoveFromListClick() {
    // The check is repeated here because the method is public and can be called without the
    // toolbar action, which is disabled for an empty list. Only the list row goes; the patient
    // record is not touched.
    if (memList->Active() && !memList->IsEmpty())
        memList->Delete();
    UpdateState();
}

void TfraPatientMultiSelect::EditPersonClick() {
    // The list row is not changed here; HandMessage refreshes it when message 3 reports the person
    // as saved.
    if (memList->Active() && !memList->IsEmpty())
        EditPatientMDI(memList->FieldByName(QStringLiteral("PatientID"))->AsInteger(),
                       GetParentForm());
}
