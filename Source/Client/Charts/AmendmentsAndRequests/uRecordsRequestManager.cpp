/*
 * Builds the search window for records requests and registers it under the records request data
 * ID. The constructor adds calculated columns to the result table, lays out the grid and the
 * criteria rows, and ends by resetting the criteria. Choosing, clearing and resetting a patient
 * all pass through SetPatientCriterion, so the ID, the name and the row text change together.
 * BuildWhere then copies the criteria into a search object and hands that to the base's search
 * call.
 */
#include "uRecordsRequestManager.h"
#include "RecordsRequest.Include.Shared.h"
#include "uRecordsRequestEditor.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uPatientLib.h"
#include "uPatientManager.h"

#include "uZOLTDADynWhereExpList.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmRecordsRequestManager, TfrmKelvaRecordKindManager)

namespace {

QString RmText(const char *Source) {
    return QCoreApplication::translate("uRecordsRequestManager", Source);
}

QString RmField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

TfrmRecordsRequestManager::TfrmRecordsRequestManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, RecordsRequestRecordKind()) {
    SetCaption(RecordsRequestRecordKind().ManagerCaption);
    // The two names the rows show are made here from the row.
    KelvaAddressBook::PersistFieldDefs(*dtSearch);
    dtSearch->AddField(QStringLiteral("PATIENTFULLNAME"), TFieldType::ftString, 100,
                       TFieldKind::fkCalculated);
    dtSearch->AddField(QStringLiteral("REQUESTSTATUSNAME"), TFieldType::ftString, 50,
                       TFieldKind::fkCalculated);
    // The handler captures nothing and reads just the row it is given, so it works for whichever
    // row is being calculated.
    dtSearch->OnCalcFields = [](TDataSet *Row) {
        Row->FieldByName(QStringLiteral("PATIENTFULLNAME"))
            ->SetAsString(ZOLTLib::BuildName(RmField(*Row, "FIRSTNAME"),
                                             RmField(*Row, "MIDDLENAME"), RmField(*Row, "LASTNAME"),
                                             RmField(*Row, "GOBYNAME")));
        Row->FieldByName(QStringLiteral("REQUESTSTATUSNAME"))
            ->SetAsString(RecordsRequestConstsShared::Instance()->Status->GetItemName(
                RmField(*Row, "REQUESTSTATUS")));
    };
    // Defaults has to be a named local because Format may refer to it when there are no global
    // settings.
    TZOLTFormatSettings Defaults;
    const TZOLTFormatSettings &Format =
        ZOLTGlobals() && ZOLTGlobals()->FormatSettings ? *ZOLTGlobals()->FormatSettings : Defaults;
    // A field that is missing or not a date-time field gives a null cast and keeps its own format.
    for (const char *Name : {"REQUESTDATE", "COMPLETEDDATE"})
        if (auto *Date = dynamic_cast<TDateTimeField *>(dtSearch->FindField(QLatin1String(Name))))
            Date->SetDisplayFormat(Format.DateFormat);
    const struct {
        const char *Field;
        const char *Caption;
        int Width;
    } Columns[] = {{"PATIENTID", "Patient ID", 70},
                   {"PATIENTFULLNAME", "Patient", 200},
                   {"REQUESTDATE", "Request Date", 90},
                   {"COMPLETEDDATE", "Completed Date", 100},
                   {"REQUESTSTATUSNAME", "Request Status", 100},
                   {"REQUESTINACTIVE", "Inactive", 60}};
    for (const auto &C : Columns) {
        TDBGridColumn *Column = grdSearch->CreateColumn(QLatin1String(C.Field));
        Column->SetCaption(RmText(C.Caption));
        Column->SetWidth(C.Width);
        // The flag is stored as text, so the check box has to be told that "T" means ticked.
        if (qstrcmp(C.Field, "REQUESTINACTIVE") == 0) {
            Column->SetKind(TDBGridColumnKind::gckCheck);
            Column->SetValueChecked(QStringLiteral("T"));
        }
    }
    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    rowPatient = insSearch->AddRow<TInspectorButtonRow>(catStandard);
    rowPatient->SetCaption(RmText("Patient"));
    rowPatient->SetReadOnly(true);
    // The window passes itself as the receiver too, so the choice comes back through
    // ZOLTSearchSelectResult.
    rowPatient->OnButtonClick = [this](TObject *) { SelectPatient(this, this); };
    rowPatient->OnClearClick = [this](TObject *) { SetPatientCriterion(0, QString()); };
    rowActiveStatus = AddActiveStatusRow(catStandard);
    // Comes last because it writes to both criteria rows, which must exist by then.
    ClearParams();
}

TfrmRecordsRequestManager::~TfrmRecordsRequestManager() = default;

// Zero means no patient. An ID of -5 with a name is stored as 0 with an empty name, and the row
// reads "< None Selected >".
void TfrmRecordsRequestManager::SetPatientCriterion(std::int32_t PatientID,
                                                    const QString &PatientFullName) {
    FPatientID = PatientID > 0 ? PatientID : 0;
    FPatientFullName = FPatientID ? PatientFullName : QString();
    rowPatient->SetText(FPatientID ? PatientLib()->IDAndName(FPatientID, FPatientFullName)
                                   : RmText("< None Selected >"));
}

void TfrmRecordsRequestManager::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                       TZOLTSearchCancel &) {
    auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm);
    // A cleared ID becomes 0, which removes the criterion. The name is read from the patient
    // window itself; with any other form the ID is still taken and the name stays empty.
    const std::int32_t Chosen = VarIsClear(ID) ? 0 : ID.AsInteger();
    SetPatientCriterion(Chosen,
                        Manager ? ZOLTLib::BuildName(Manager->FirstName(), Manager->MiddleName(),
                                                     Manager->LastName(), Manager->GoByName())
                                : QString());
}

void TfrmRecordsRequestManager::ClearParams() {
    SetPatientCriterion(0, QString());
    // Index 1 is the second entry, "Active Only", so the order of the row's items decides the
    // default.
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    insSearch->SetFocusedRow(rowPatient);
}

void TfrmRecordsRequestManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                           TDAWhereBuilder &WhereBuilder) {
    // UseSearchCall gets a bare pointer, so the window keeps the object beyond this method. The
    // next build frees it and puts a new one in its place.
    FSearch = std::make_unique<TRecordsRequestManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // Showing all leaves the patient and the status unset but does not clear them in the window.
    if (!ShowAll) {
        FSearch->SetPatientID(FPatientID);
        // The item's index is cast straight to the enumeration, so the two must keep the same
        // order.
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

TZOLTPlugInFactoryProc uRecordsRequestManager::CreatePlugInItem() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
            SearchExClassOf<TfrmRecordsRequestManager>(), true, false));
    };
}

namespace {
// Its constructor does the registering while the program's static objects are set up, so no call
// is needed.
const TZOLTManagerRegistrar
    RecordsRequestManagerRegistrar(RecordsRequestIncludeShared::DataID(),
                                   SearchExClassOf<TfrmRecordsRequestManager>());
} // namespace
