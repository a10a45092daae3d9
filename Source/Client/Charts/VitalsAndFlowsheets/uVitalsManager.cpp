/*
 * Shows one patient's sets of vitals, optionally of one day, in a search grid and hands adding,
 * editing and deleting to the functions of uVitalsEditor. MiniManage stores the patient and day
 * first, and BuildWhere copies them into the record of each search. The Add action depends on a
 * separately loaded list of groups, which LoadVitalGroups rebuilds at form creation and whenever a
 * group change is announced. Edit and Delete leave the grid alone; the saved and deleted messages,
 * matched by patient ID, run the search again.
 */
#include "uVitalsManager.h"

#include "uReadDefinitionIncludeShared.h"
#include "uVitalGroupEditor.h"
#include "uVitalsEditor.h"
#include "uVitalsInclude.h"

#include "uPatientSvcClient.h"

#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEventDirector.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCharts_Intf.h"
#include "KVSvrCore_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

KV_DEFINE_CLASS(TfrmVitalsManager, TfrmKelvaSearchExGridDA)

namespace {

QString VmText(const char *Source) {
    return QCoreApplication::translate("uVitalsManager", Source);
}

const QString VmKeyField = QStringLiteral("READGROUPID");

// The user's date or time format, with a fixed US-style one when the globals or their format
// settings do not exist.
QString VmFormat(bool Time) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->FormatSettings)
        return Time ? Globals->FormatSettings->TimeFormat : Globals->FormatSettings->DateFormat;
    return Time ? QStringLiteral("hh:mm AM/PM") : QStringLiteral("mm/dd/yyyy");
}

} // namespace

TfrmVitalsManager::TfrmVitalsManager(TComponent *AOwner)
    : TfrmKelvaSearchExGridDA(AOwner) {
    DataSvc->SetServiceName(QStringLiteral("VitalsSvc"));
    dtSearch->SetLogicalName(QStringLiteral("VitalsManager"));
    KeyField = VmKeyField;
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } Fields[] = {
        {"READGROUPID", TFieldType::ftString, 32},    {"PATIENTID", TFieldType::ftInteger, 0},
        {"READGROUPDATE", TFieldType::ftDateTime, 0}, {"READGROUPTYPE", TFieldType::ftString, 1},
        {"USERID", TFieldType::ftInteger, 0},         {"USERNAME", TFieldType::ftString, 20},
        {"USERFIRSTNAME", TFieldType::ftString, 15},  {"USERMIDDLENAME", TFieldType::ftString, 15},
        {"USERLASTNAME", TFieldType::ftString, 20},   {"READGROUPTIME", TFieldType::ftDateTime, 0},
        {"OBJMANID", TFieldType::ftString, 32},       {"DETAILID", TFieldType::ftString, 32},
        {"VITALGROUPNAME", TFieldType::ftString, 30}};
    for (const auto &F : Fields) {
        TField *Field = dtSearch->AddField(QLatin1String(F.Name), F.Type, F.Size);
        // Only the set's ID is flagged as key, the same field that KeyField names.
        if (VmKeyField == QLatin1String(F.Name))
            Field->SetProviderFlags(Field->ProviderFlags() | ProviderFlag(TProviderFlag::pfInKey));
    }
    // Not among the server's columns: CalcFields fills it from the four user name fields declared
    // above, so those must stay in the list although the grid does not show them.
    dtSearch->AddField(QStringLiteral("ENTEREDBY"), TFieldType::ftString, 100,
                       TFieldKind::fkCalculated);
    dtSearch->OnCalcFields = [this](TDataSet *DataSet) { CalcFields(DataSet); };
    // The casts here rely on both fields being declared ftDateTime in the list above.
    static_cast<TDateTimeField *>(dtSearch->FieldByName(QStringLiteral("READGROUPDATE")))
        ->SetDisplayFormat(VmFormat(false));
    static_cast<TDateTimeField *>(dtSearch->FieldByName(QStringLiteral("READGROUPTIME")))
        ->SetDisplayFormat(VmFormat(true));

    const struct {
        const char *Field;
        const char *Caption;
        int Width;
    } Columns[] = {{"READGROUPDATE", "Date", 90},
                   {"READGROUPTIME", "Time", 80},
                   {"ENTEREDBY", "Entered By", 220}};
    for (const auto &Column : Columns) {
        TDBGridColumn *Made = grdSearch->CreateColumn(QLatin1String(Column.Field));
        Made->SetCaption(VmText(Column.Caption));
        Made->SetWidth(Column.Width);
    }
    grdSearch->ColumnByFieldName(QStringLiteral("READGROUPDATE"))
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);

    mnuAdd = new QMenu(this);
    tblVitalGroups = new TDAMemDataTable(this);
    tblVitalGroups->SetName(QStringLiteral("tblVitalGroups"));
    // An adapter of its own: the search's answers through the other one's search call.
    auto *GroupsAdapter = new TDARemoteDataAdapter(this);
    GroupsAdapter->SetName(QStringLiteral("rdaVitalGroups"));
    GroupsAdapter->SetRemoteService(DataSvc);
    tblVitalGroups->SetRemoteDataAdapter(GroupsAdapter);
    tblVitalGroups->SetLogicalName(QStringLiteral("ActiveVitalReadingGroups"));
    tblVitalGroups->FieldDefs()
        .Add(QStringLiteral("VITALGROUPID"), TFieldType::ftString, 32)
        .ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    tblVitalGroups->FieldDefs().Add(QStringLiteral("VITALGROUPNAME"), TFieldType::ftString, 30);

    // The Add action follows the groups the server reports changed.
    if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
        // FSubscribed remembers that this form did subscribe, so the destructor takes back only a
        // subscription that was made.
        Director->AddDataTypeID(QLatin1String(ReadDefDataIDs::VitalGroups));
        FSubscribed = true;
    }
}

// The order matters: the groups' adapter borrows the data streamer of the search's adapter, and it
// needs it before LoadVitalGroups opens the table.
void TfrmVitalsManager::FormCreate(TObject *Sender) {
    TfrmKelvaSearchExGridDA::FormCreate(Sender);
    tblVitalGroups->RemoteDataAdapter()->SetDataStreamer(DARemoteDataAdapter->DataStreamer());
    // Once the service follows the session.
    LoadVitalGroups();
}

TfrmVitalsManager::~TfrmVitalsManager() {
    if (FSubscribed)
        if (TZOLTEventDirector *Director = ZOLTEventDirector())
            Director->RemoveDataTypeID(QLatin1String(ReadDefDataIDs::VitalGroups));
}

bool TfrmVitalsManager::MiniManage(const PatientPassRec &Patient, QWidget *ParentForm,
                                   TDateTime ReadDate) {
    // Both are set before the base call, so that a search started from it already finds them in
    // BuildWhere.
    FPatient = Patient;
    FReadDate = ReadDate;
    return TfrmKelvaSearchExGridDA::MiniManage(ParentForm);
}

void TfrmVitalsManager::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaSearchExGridDA::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QLatin1String(VitalsDataIDs::VitalReadings);
    else if (Kind == 3)
        Text = VmText("Vital Reading Manager");
}

QString TfrmVitalsManager::NeedDataID() {
    return QLatin1String(VitalsDataIDs::VitalReadings);
}

QString TfrmVitalsManager::NeedDataName(bool Capitalised) {
    return Capitalised ? VmText("Vital Reading") : VmText("vital reading");
}

// The patient and day travel in the FSearch record passed to the server call; this method adds no
// expression of its own to ExpList.
void TfrmVitalsManager::BuildWhere(bool, TZOLTDADynWhereExpList &ExpList,
                                   TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TVitalsManagerSearch>();
    FSearch->SetShowAll(true);
    FSearch->SetPatientID(FPatient.PatientID);
    auto *Date = new TZOLTDateNullable;
    // A day of 0 or less becomes a null date, which asks for all days; a day such as 45000 is
    // passed on as the value.
    Date->SetIsNull(FReadDate.Value() <= 0);
    if (!Date->IsNull())
        Date->SetValue(FReadDate);
    FSearch->SetReadGroupDate(Date);
    // Only a bare pointer is passed, so FSearch has to keep the record alive; it also serves
    // LastSearch until the next search replaces it.
    UseSearchCall(QStringLiteral("VitalsManager"), FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmVitalsManager::CalcFields(TDataSet *DataSet) {
    const auto Text = [DataSet](const char *Name) {
        return DataSet->FieldByName(QLatin1String(Name))->AsString();
    };
    DataSet->FieldByName(QStringLiteral("ENTEREDBY"))
        ->SetAsString(ZOLTLib::BuildName(Text("USERFIRSTNAME"), Text("USERMIDDLENAME"),
                                         Text("USERLASTNAME"), Text("USERNAME")));
}

// Rebuilds the ID list and the submenu together, because a menu item knows its group only by its
// position in FVitalGroups. Changing one without the other would make an item add to the wrong
// group.
void TfrmVitalsManager::LoadVitalGroups() {
    FVitalGroups.clear();
    mnuAdd->clear();
    QStringList Names;
    // Closing before opening makes each call read the groups anew, even if an earlier load broke
    // off with the table still open.
    tblVitalGroups->Close();
    tblVitalGroups->Open();
    for (tblVitalGroups->First(); !tblVitalGroups->Eof(); tblVitalGroups->Next()) {
        FVitalGroups << tblVitalGroups->FieldByName(QStringLiteral("VITALGROUPID"))->AsString();
        Names << tblVitalGroups->FieldByName(QStringLiteral("VITALGROUPNAME"))->AsString();
    }
    tblVitalGroups->Close();
    // Three groups give the items itmAddGroup0 to itmAddGroup2; with one group or none the submenu
    // stays empty and Add decides what happens.
    const bool Several = FVitalGroups.size() > 1;
    for (int I = 0; Several && I < Names.size(); ++I) {
        QAction *Item = mnuAdd->addAction(Names[I]);
        Item->setObjectName(QStringLiteral("itmAddGroup%1").arg(I));
        // The index is captured by value, since the loop variable is gone when the item is
        // clicked.
        connect(Item, &QAction::triggered, this, [this, I] {
            Guarded([&] {
                AddForGroup(I);
                FinishByShowStyle(true);
            });
        });
    }
    itmAdd->setText(Several ? VmText("&Add") : VmText("Add"));
    // On the bar's button, which pops the groups up at once; the action itself adds only
    // when there is one group to add to.
    if (auto *Button = qobject_cast<QToolButton *>(barManage->widgetForAction(itmAdd))) {
        // Passing null also takes the submenu off again when a reload finds that fewer than two
        // groups remain.
        Button->setMenu(Several ? mnuAdd : nullptr);
        Button->setPopupMode(Several ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
    }
}

// The index is checked against the current list, so a position that no longer exists does nothing.
// Add and the submenu items both come through here, which makes this the one place where
// AddEditDeleteDisable stops them.
void TfrmVitalsManager::AddForGroup(int Index) {
    if (AddEditDeleteDisable || Index < 0 || Index >= FVitalGroups.size())
        return;
    uVitalsEditor::AddVitals(FPatient, FVitalGroups[Index], this);
}

// One group is added to directly, and none leads to the offer of a new group. With several it
// returns without a word, because the choice belongs to the submenu.
void TfrmVitalsManager::Add() {
    if (FVitalGroups.size() == 1) {
        AddForGroup(0);
        return;
    }
    if (!FVitalGroups.isEmpty())
        return;
    // Any answer but Yes goes to Abort, which has to leave the method, or the group editor below
    // would open anyway.
    if (AppMsgBox(VmText("No Vital Groups Available"), VmText("Add New Vital Group?"),
                  VmText("There are no vital groups available.  To create a new set of vital "
                         "readings, at least one vital group must exist.  Would you like to add "
                         "a new vital group now?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                  nullptr) != TZOLTMessageBoxResult::frYes)
        Abort();
    EditorClassOf<TfrmVitalGroupEditor>().Create(&Application())->Add(this);
}

void TfrmVitalsManager::Edit() {
    // Without an open result that has rows there is no current set for PKValue to name.
    if (dtSearch->Active() && !dtSearch->IsEmpty())
        uVitalsEditor::EditVitals(FPatient, PKValue());
}

void TfrmVitalsManager::Delete() {
    if (dtSearch->Active() && !dtSearch->IsEmpty())
        uVitalsEditor::DeleteVitals(PKValue(), true, this);
}

void TfrmVitalsManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                    TZOLTMessageParam Param2) {
    TfrmKelvaSearchExGridDA::HandMessage(Sender, Msg, Param1, Param2);
    // Param2 is read as a patient ID only once the message is known to be one of the two. With
    // patient 15 shown, a set saved for patient 12 changes nothing, and before the first search
    // there is no result to refresh.
    if ((Msg == VitalsMessages::Saved || Msg == VitalsMessages::Deleted) &&
        VitalsMessages::PatientIDOf(Param2) == FPatient.PatientID && dtSearch->Active())
        RefreshResults();
    else if (Msg == ReadDefMessages::GroupSaved || Msg == ReadDefMessages::GroupDeleted)
        LoadVitalGroups();
}

void TfrmVitalsManager::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmKelvaSearchExGridDA::HandMessageEx(Sender, Msg);
    // The same data type ID the constructor subscribes to; messages of other types are left to the
    // base class.
    if (Msg && Msg->IsType(QLatin1String(ReadDefDataIDs::VitalGroups)))
        LoadVitalGroups();
}

// -- the unit's routines

TfrmVitalsManager *uVitalsManager::MiniManageVitals(const PatientPassRec &Patient,
                                                    QWidget *ParentForm, TDateTime ReadDate) {
    // Each call makes another window, even if one for the same patient is already open.
    auto *Manager = TfrmZOLTForm::CreateMDI<TfrmVitalsManager>(&Application());
    Manager->MiniManage(Patient, ParentForm, ReadDate);
    return Manager;
}

// Callers get a record with at least the ID in it: an ID of 0 or less is returned without asking
// the server, and one the server has no answer for comes back without name, sex or birth date.
PatientPassRec uVitalsManager::PatientOf(std::int32_t PatientID) {
    PatientPassRec Patient;
    Patient.PatientID = PatientID;
    if (PatientID <= 0)
        return Patient;
    TPatientSvcClient Client;
    const std::unique_ptr<TPatientNameMinDemo> Name =
        Client.PatientSvc->GetPatientNameMinDemo(PatientID);
    if (!Name)
        return Patient;
    // N, and Demo below, are borrowed from Name, so they may be used only while it lives.
    const TPatientSubStructName *N = Name->Name();
    Patient.PatientName = ZOLTLib::BuildName(N->First(), N->Middle(), N->Last(), N->GoBy());
    const TPatientSubStructMinDemo *Demo = Name->MinDemo();
    Patient.RespPatientID = Demo->ResponsiblePatientID();
    // Any value other than male or female becomes an empty text.
    Patient.Sex = Demo->Sex() == TSex::sexMale     ? QStringLiteral("M")
                  : Demo->Sex() == TSex::sexFemale ? QStringLiteral("F")
                                                   : QString();
    if (!Demo->BirthDate()->IsNull())
        Patient.BirthDate = Demo->BirthDate()->Value();
    return Patient;
}

// The custom data must be a whole number above 0 once trimmed: " 42 " opens the manager for
// patient 42, while an empty text, "abc" or "0" does nothing.
void TVitalsManagerWrapper::Execute(const QString &CustomStrData) {
    bool Ok = false;
    const int PatientID = CustomStrData.trimmed().toInt(&Ok);
    if (!Ok || PatientID <= 0)
        return;
    uVitalsManager::MiniManageVitals(uVitalsManager::PatientOf(PatientID), nullptr, TDateTime());
}

namespace {
// Constructed during static initialisation, before any form exists, it ties the data ID of the
// sets to this manager's class.
const TZOLTManagerRegistrar VitalsManagerRegistrar(QLatin1String(VitalsDataIDs::VitalReadings),
                                                   SearchExClassOf<TfrmVitalsManager>());
} // namespace
