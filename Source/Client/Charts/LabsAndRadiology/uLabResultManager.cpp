/*
 * Sets up the search window for lab results: the constructor declares the result fields, the grid
 * columns and the criteria rows. The chosen patient is kept in FPatient and the lab pick in FLabs;
 * for each request BuildWhere copies them into a new FSearch, the object handed over with the
 * search call. Returned rows go through CalcFields, which fills the two calculated fields. The
 * patient is picked in another window, whose answer comes back through ZOLTSearchSelectResult. The
 * plug-in item and the registrar at the end both refer to this window by its class.
 */
#include "uLabResultManager.h"

#include "uPatientLib.h"
#include "uPatientManager.h"

#include "uKelvaAddressBook.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSelectDataGenericConsumer.h"
#include "uZOLTSharedResourceStrings.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

#include <cmath>

KV_DEFINE_CLASS(TfrmLabResultManager, TfrmKelvaSearchExGridDA)

namespace {

QString LrmText(const char *Source) {
    return QCoreApplication::translate("uLabResultManager", Source);
}

// One constant for the key flag on the field and for KeyField, so the two cannot name different
// fields.
const QString LrmKey = QStringLiteral("LABRESULTDETAILSID");

} // namespace

// FSearch is filled here already, because the constructor passes its pointer to UseSearchCall
// before any BuildWhere has run.
TfrmLabResultManager::TfrmLabResultManager(TComponent *AOwner)
    : TfrmKelvaSearchExGridDA(AOwner)
    , FPatient(std::make_unique<TPatientName>())
    , FSearch(std::make_unique<TLabResultManagerSearch>()) {
    SetCaption(LrmText("Lab Result Manager"));
    DataSvc->SetServiceName(QStringLiteral("LabResultSvc"));
    dtSearch->SetLogicalName(QStringLiteral("LabResultManager"));
    using F = TFieldType;
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } Fields[] = {{"LABRESULTDETAILSID", F::ftString, 32},
                  {"LABID", F::ftString, 32},
                  {"COLLECTIONDATE", F::ftDateTime, 0},
                  {"COLLECTIONTIME", F::ftDateTime, 0},
                  {"RECEIVEDDATE", F::ftDateTime, 0},
                  {"RECEIVEDTIME", F::ftDateTime, 0},
                  {"LABTESTID", F::ftString, 32},
                  {"SPECIMENID", F::ftString, 50},
                  {"PATIENTID", F::ftInteger, 0},
                  {"FIRSTNAME", F::ftString, 15},
                  {"MIDDLENAME", F::ftString, 15},
                  {"LASTNAME", F::ftString, 20},
                  {"GOBYNAME", F::ftString, 15},
                  {"LABTESTNAME", F::ftString, 100},
                  {"LABNAME", F::ftString, 50}};
    for (const auto &Field : Fields) {
        TFieldDef &Def =
            dtSearch->FieldDefs().Add(QLatin1String(Field.Name), Field.Type, Field.Size);
        // The comparison is true for one entry of the table, so LABRESULTDETAILSID alone gains the
        // key flag and the other fields keep the flags they were added with.
        if (QLatin1String(Field.Name) == LrmKey)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    // The two shown fields made from the row, beside the stored ones.
    KelvaAddressBook::PersistFieldDefs(*dtSearch);
    dtSearch->AddField(QStringLiteral("PATIENTFULLNAME"), F::ftString, 100,
                       TFieldKind::fkCalculated);
    dtSearch->AddField(QStringLiteral("COLLECTIONDATETIME"), F::ftDateTime, 0,
                       TFieldKind::fkCalculated);
    dtSearch->OnCalcFields = &TfrmLabResultManager::CalcFields;
    KeyField = LrmKey;
    const struct {
        const char *Field, *Caption;
        int Width;
    } Columns[] = {{"PATIENTID", "Patient ID", 70},
                   {"PATIENTFULLNAME", "Patient Name", 220},
                   {"LABNAME", "Lab", 180},
                   {"COLLECTIONDATETIME", "Collection Date/Time", 160}};
    for (const auto &Column : Columns) {
        TDBGridColumn *C = grdSearch->CreateColumn(QLatin1String(Column.Field));
        C->SetCaption(LrmText(Column.Caption));
        C->SetWidth(Column.Width);
    }
    // Stands in when there are no globals or they carry no format settings. It is a named local
    // because Format may refer to it until the display format is built.
    TZOLTFormatSettings Defaults;
    const TZOLTFormatSettings &Format =
        ZOLTGlobals() && ZOLTGlobals()->FormatSettings ? *ZOLTGlobals()->FormatSettings : Defaults;
    // The cast gives null if the field is missing or has another type, and then the format is
    // simply not set.
    if (auto *Moment = dynamic_cast<TDateTimeField *>(
            dtSearch->FindField(QStringLiteral("COLLECTIONDATETIME"))))
        Moment->SetDisplayFormat(Format.DateFormat + QStringLiteral(" hh:nn:ss"));
    // Passes a plain pointer while FSearch stays the owner, so whoever replaces FSearch must make
    // this call again, as BuildWhere does.
    UseSearchCall(QStringLiteral("LabResultManager"), FSearch.get());

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(LrmText("Standard Criteria"));
    rowPatient = insSearch->AddRow<TInspectorButtonRow>(catStandard);
    rowPatient->SetCaption(LrmText("Patient"));
    // The text is composed by SetPatient from the stored patient; typed text would have no patient
    // ID behind it.
    rowPatient->SetReadOnly(true);
    // The window passes itself along, and the choice arrives later in ZOLTSearchSelectResult.
    rowPatient->OnButtonClick = [this](TObject *) { SelectPatient(this, this); };
    rowLab = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowLab->SetCaption(LrmText("Lab"));
    rowLab->SetDropDownListStyle(true);
    FLabs = std::make_unique<TZOLTSelectDataPickRowList>(
        this, QStringLiteral("Labs"), TZOLTSelectDataOptionalInclude::oiIncludeAll, rowLab);
    // Comes after the rows are made, since SetPatient writes to rowPatient. It also gives FPatient
    // a name object, so the "none" state looks the same here as after ClearParams.
    SetPatient(0, QString(), QString(), QString(), QString());
}

TfrmLabResultManager::~TfrmLabResultManager() {
    // Takes the handler off before the members and the base class are torn down, so that closing
    // the data set cannot call back into it.
    dtSearch->OnCalcFields = nullptr;
}

// Works from the row it is given and touches no member of the window, which is why it can be
// static. The source fields are found by name, so they must stay in the constructor's field table.
void TfrmLabResultManager::CalcFields(TDataSet *Row) {
    const auto Text = [Row](const char *Name) {
        return Row->FieldByName(QLatin1String(Name))->AsString();
    };
    Row->FieldByName(QStringLiteral("PATIENTFULLNAME"))
        ->SetAsString(ZOLTLib::BuildName(Text("FIRSTNAME"), Text("MIDDLENAME"), Text("LASTNAME"),
                                         Text("GOBYNAME")));
    TField *Day = Row->FieldByName(QStringLiteral("COLLECTIONDATE"));
    TField *Time = Row->FieldByName(QStringLiteral("COLLECTIONTIME"));
    TField *Moment = Row->FieldByName(QStringLiteral("COLLECTIONDATETIME"));
    // Without a day there is no moment, even if a time is stored; the field is cleared rather than
    // left with an earlier value.
    if (Day->IsNull()) {
        Moment->Clear();
        return;
    }
    // An empty time is the day's midnight.
    const double Whole = std::floor(Day->AsDateTime().Value());
    // Keeps just the fraction of the time, so a date part stored with it cannot shift the day. A
    // day of 45000.0 and a time of 2.25 give 45000 + 0.25, six in the morning of that same day.
    const double Part =
        Time->IsNull() ? 0.0 : Time->AsDateTime().Value() - std::floor(Time->AsDateTime().Value());
    Moment->SetAsDateTime(TDateTime(Whole + Part));
}

void TfrmLabResultManager::FormNeedString(int Kind, QString &Text) {
    // The base class answers first, and its text stands for every kind but 3.
    TfrmKelvaSearchExGridDA::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = LrmText("Lab Result Manager");
}

QString TfrmLabResultManager::NeedDataID() {
    return QStringLiteral("LABRESULT");
}

QString TfrmLabResultManager::NeedDataName(bool Capitalised) {
    return Capitalised ? LrmText("Lab Result") : LrmText("lab result");
}

std::int32_t TfrmLabResultManager::ChosenPatientID() const {
    return FPatient->PatientID();
}

// The one place where the patient criterion changes, so that the stored ID, the stored name and
// the text of the row stay in step.
void TfrmLabResultManager::SetPatient(std::int32_t PatientID, const QString &First,
                                      const QString &Middle, const QString &Last,
                                      const QString &GoBy) {
    auto *Name = new TPatientSubStructName;
    Name->SetFirst(First);
    Name->SetMiddle(Middle);
    Name->SetLast(Last);
    Name->SetGoBy(GoBy);
    // Zero and negative IDs are both stored as 0, so the rest of the window has a single value for
    // "no patient".
    FPatient->SetPatientID(PatientID > 0 ? PatientID : 0);
    FPatient->SetName(Name);
    // Decides by the stored ID, after the line above has evened it out: 1234 shows "1234 - " and
    // the built name, while 0 or -5 shows the "none selected" text.
    rowPatient->SetText(FPatient->PatientID() > 0
                            ? QString::number(PatientID) + QStringLiteral(" - ") +
                                  ZOLTLib::BuildName(First, Middle, Last, GoBy)
                            : sZOLTNoneSelectedEdit());
}

void TfrmLabResultManager::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                  TZOLTSearchCancel &) {
    // An answer from another kind of form, or one with a cleared ID, leaves the present patient as
    // it is. The name parts are read from the form itself, as the ID alone does not bring them.
    auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm);
    if (!Manager || VarIsClear(ID))
        return;
    SetPatient(ID.AsInteger(), Manager->FirstName(), Manager->MiddleName(), Manager->LastName(),
               Manager->GoByName());
}

void TfrmLabResultManager::ClearParams() {
    SetPatient(0, QString(), QString(), QString(), QString());
    FLabs->Reset();
    insSearch->SetFocusedRow(rowPatient);
}

// The expression list and the where builder stay unused: the criteria travel as properties of
// FSearch, not as a condition built here.
void TfrmLabResultManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &, TDAWhereBuilder &) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TLabResultManagerSearch>();
    // The assignment above has destroyed the former object, so the new pointer must be registered
    // before the search call is used again.
    UseSearchCall(QStringLiteral("LabResultManager"), FSearch.get());
    FSearch->SetShowAll(ShowAll);
    // Leaves before the criteria are set, so a "show all" request carries no patient or lab even
    // when the rows still display a choice.
    if (ShowAll)
        return;
    FSearch->SetPatientID(FPatient->PatientID());
    // "All" is the entry "-1", which names no lab.
    const QString Lab = FLabs->ChosenID();
    FSearch->SetLabID(Lab == QLatin1String("-1") ? QString() : Lab);
}

TZOLTPlugInFactoryProc uLabResultManager::CreatePlugInItem() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
            SearchExClassOf<TfrmLabResultManager>(), false, false));
    };
}

namespace {
// Registered while static objects are initialized, under the same ID that NeedDataID returns; the
// two strings have to stay equal.
const TZOLTManagerRegistrar LabResultManagerRegistrar(QStringLiteral("LABRESULT"),
                                                      SearchExClassOf<TfrmLabResultManager>());
} // namespace
