/*
 * Describes the radiology facility and test record kinds, then builds a search manager and an
 * editor for each on shared base classes. A kind is made once, on first use, and its reference
 * goes to the base constructors, which take names, tables and field lists from it. A manager turns
 * its search rows into a search structure held in FSearch and passes that to its base; callers
 * read the chosen row through the ID and name accessors. The facility editor lays out its own
 * pages and keeps its rich-text comments in step with tblMain, whereas the test editor adds just a
 * check box to what its base provides.
 */
#include "uRadiologyLibraries.h"

#include "uRadiologySvcClients.h"

#include "uKelvaAddressBook.h"
#include "uKelvaAppGlobals.h"
#include "uKelvaRecordKind.h"
#include "uRichViewEditSubform.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTSearchExBase.h"

#include "ZOLTDBPhoneEdit.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmRadiologyFacilityManager, TfrmKelvaNameStatusManager)
KV_DEFINE_CLASS(TfrmRadiologyTestManager, TfrmKelvaNameStatusManager)
KV_DEFINE_CLASS(TfrmRadiologyFacilityEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmRadiologyTestEditor, TfrmKelvaRecordKindEditor)

namespace {

// Looks the text up under this unit's own translation context. Qt returns the source text when no
// translation is found, so the English captions double as the fallback.
QString RlText(const char *Source) {
    return QCoreApplication::translate("uRadiologyLibraries", Source);
}

using RlType = TFieldType;

// These names are shared by the kinds, the managers' column lookups and the editors, so a renamed
// column is changed here and in the literal field lists below. They are built at program start and
// the kind functions copy them, so no other unit may ask for a kind from its own static
// initialiser.
const QString RlFacilityName = QStringLiteral("RADIOLOGYFACILITYNAME");
const QString RlFacilityInactive = QStringLiteral("RADIOLOGYFACILITYINACTIVE");
const QString RlFacilityComments = QStringLiteral("RADIOLOGYFACILITYCOMMENTS");
const QString RlTestName = QStringLiteral("RADIOLOGYTESTNAME");
const QString RlTestInactive = QStringLiteral("RADIOLOGYTESTINACTIVE");

// The manager's rows: the key, the name and the inactive check, in that order.
std::vector<TKelvaRecordKindField> RlManagerFields(const char *Key, const QString &Name,
                                                   const QString &Inactive,
                                                   const QString &Caption) {
    // The key has no caption. The inactive flag is one character of text, not a Boolean; the
    // editors write "F" into it for a new, active record.
    return {{QLatin1String(Key), RlType::ftString, 32, {}},
            {Name, RlType::ftString, 50, Caption},
            {Inactive, RlType::ftString, 1, RlText("Inactive"), false, true}};
}

// Backs the managers' accessors. A closed or empty table gives an empty string instead of a failed
// field read, and the order editors take an empty ID to mean that nothing was chosen.
QString RlCurrentText(TDAMemDataTable *Rows, const char *Field) {
    if (!Rows->Active() || Rows->IsEmpty())
        return QString();
    return Rows->FieldByName(QLatin1String(Field))->AsString();
}

// Opens the manager of the given type and starts it in select mode. Nothing is returned here: the
// choice reaches Receiver later, together with the form, and the order editors tell the managers
// apart by casting that form to its class. A new manager type therefore needs its own branch in
// the receiver.
template <class TManager> void RlSelectIn(QWidget *Caller, IZOLTSearchSelectResult *Receiver) {
    auto *Manager = TfrmZOLTForm::CreateSimModal<TManager>(&Application(), nullptr);
    Manager->Select(Caller, Receiver, false, false, nullptr);
}

} // namespace

// The lambda runs on the first call and its result is kept for the life of the program. The
// captions are translated at that moment, so a translator installed later does not change them.
// Callers may hold the reference.
const TKelvaRecordKind &RadiologyFacilityRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("RADIOLOGYFACILITY");
        K.DisplayName = RlText("Radiology Facility");
        K.ServiceName = QStringLiteral("RadiologySvc");
        K.KeyField = QStringLiteral("RADIOLOGYFACILITYID");
        K.EditorCaption = RlText("Radiology Facility");
        K.EditorTable = QStringLiteral("RadiologyFacilityEditor");
        K.DatabaseTable = QStringLiteral("CHRADIOLOGYFACILITIES");
        // Captions stay plain literals here and are translated in the loop below. The facility
        // editor repeats the address sizes as input limits (STREET 40, STREET2 25, CITY 25, STATE
        // 2, ZIPCODE 9), so a changed size has to be changed there too.
        const struct {
            const char *Name;
            TFieldType Type;
            int Size;
            const char *Caption;
        } Fields[] = {
            {"RADIOLOGYFACILITYID", RlType::ftString, 32, nullptr},
            {"RADIOLOGYFACILITYNAME", RlType::ftString, 50, "Radiology Facility &Name"},
            {"STREET", RlType::ftString, 40, "Street Address (Line &1)"},
            {"STREET2", RlType::ftString, 25, "Street Address (Line &2)"},
            {"CITY", RlType::ftString, 25, "Cit&y"},
            {"STATE", RlType::ftString, 2, "St&ate"},
            {"ZIPCODE", RlType::ftString, 9, "&Zipcode"},
            {"PHONENUMBER", RlType::ftString, 10, "&Phone Number"},
            {"FAXNUMBER", RlType::ftString, 10, "&Fax Number"},
            {"RADIOLOGYFACILITYCOMMENTS", RlType::ftMemo, 0, nullptr},
            {"RADIOLOGYFACILITYINACTIVE", RlType::ftString, 1, nullptr},
        };
        // A null caption becomes an empty string and never reaches the translator. That applies to
        // the key, the comments and the inactive flag, which have no labelled edit of their own.
        for (const auto &Field : Fields)
            K.EditorFields.push_back({QLatin1String(Field.Name), Field.Type, Field.Size,
                                      Field.Caption ? RlText(Field.Caption) : QString()});
        K.ManagerCaption = RlText("Radiology Facility Manager");
        K.ManagerTable = QStringLiteral("RadiologyFacilityManager");
        K.ManagerFields = RlManagerFields("RADIOLOGYFACILITYID", RlFacilityName, RlFacilityInactive,
                                          RlText("Radiology Facility Name"));
        // Has to name a field that is also in ManagerFields; the same constant fills both.
        K.ActiveField = RlFacilityInactive;
        return K;
    }();
    return Kind;
}

// Built like the facility kind, once and on first use. With four fields and no null captions to
// sort out, the list is written directly.
const TKelvaRecordKind &RadiologyTestRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("RADIOLOGYTEST");
        K.DisplayName = RlText("Radiology Test");
        K.ServiceName = QStringLiteral("RadiologySvc");
        K.KeyField = QStringLiteral("RADIOLOGYTESTID");
        K.EditorCaption = RlText("Radiology Test");
        K.EditorTable = QStringLiteral("RadiologyTestEditor");
        K.DatabaseTable = QStringLiteral("CHRADIOLOGYTESTS");
        K.EditorFields = {{QStringLiteral("RADIOLOGYTESTID"), RlType::ftString, 32, {}},
                          {RlTestName, RlType::ftString, 50, RlText("Radiology Test &Name")},
                          {QStringLiteral("LOINC"), RlType::ftString, 8, RlText("LOINC")},
                          {RlTestInactive, RlType::ftString, 1, {}}};
        K.ManagerCaption = RlText("Radiology Test Manager");
        K.ManagerTable = QStringLiteral("RadiologyTestManager");
        K.ManagerFields = RlManagerFields("RADIOLOGYTESTID", RlTestName, RlTestInactive,
                                          RlText("Radiology Test Name"));
        K.ActiveField = RlTestInactive;
        return K;
    }();
    return Kind;
}

// -- the managers

TfrmRadiologyFacilityManager::TfrmRadiologyFacilityManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, RadiologyFacilityRecordKind()) {
    // The lookup is by field name, so it relies on the base constructor having already made the
    // columns from the kind's manager fields.
    grdSearch->ColumnByFieldName(RlFacilityName)->SetSortOrder(TDBGridSortOrder::gsoAscending);
}

TfrmRadiologyFacilityManager::~TfrmRadiologyFacilityManager() = default;

QString TfrmRadiologyFacilityManager::RadiologyFacilityID() const {
    return RlCurrentText(dtSearch, "RADIOLOGYFACILITYID");
}

QString TfrmRadiologyFacilityManager::RadiologyFacilityName() const {
    return RlCurrentText(dtSearch, "RADIOLOGYFACILITYNAME");
}

// Translates the search rows into the structure that the manager's service call is given, then
// adds the dynamic expressions to the where clause.
void TfrmRadiologyFacilityManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                              TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TRadiologyFacilityManagerSearch>();
    // With ShowAll set, the name and status are not copied, so text still standing in the search
    // rows has no effect on the result.
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        FSearch->SetRadiologyFacilityName(rowName->Text());
        // The row's index is cast straight to the enum, so the choices in the row must stand in
        // the order of the enum's values.
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    // The call gets a bare pointer while FSearch keeps ownership. Making a new structure frees the
    // one passed before, so this call must follow every rebuild.
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

TfrmRadiologyTestManager::TfrmRadiologyTestManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, RadiologyTestRecordKind()) {
    // Replaces the caption that the base gave the name row; the facility manager leaves that one
    // as it is.
    rowName->SetCaption(RlText("Test Name"));
    grdSearch->ColumnByFieldName(RlTestName)->SetSortOrder(TDBGridSortOrder::gsoAscending);
}

TfrmRadiologyTestManager::~TfrmRadiologyTestManager() = default;

// Empty when the search is closed or found nothing, which the order's test editor checks before it
// takes over a choice.
QString TfrmRadiologyTestManager::RadiologyTestID() const {
    return RlCurrentText(dtSearch, "RADIOLOGYTESTID");
}

QString TfrmRadiologyTestManager::RadiologyTestName() const {
    return RlCurrentText(dtSearch, "RADIOLOGYTESTNAME");
}

// Works as in the facility manager: a fresh structure, filters only without ShowAll, and the
// pointer handed over anew because the old structure has just been freed.
void TfrmRadiologyTestManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                          TDAWhereBuilder &WhereBuilder) {
    FSearch = std::make_unique<TRadiologyTestManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        FSearch->SetRadiologyTestName(rowName->Text());
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void uRadiologyLibraries::SelectRadiologyFacility(QWidget *Caller,
                                                  IZOLTSearchSelectResult *Receiver) {
    RlSelectIn<TfrmRadiologyFacilityManager>(Caller, Receiver);
}

void uRadiologyLibraries::SelectRadiologyTest(QWidget *Caller, IZOLTSearchSelectResult *Receiver) {
    RlSelectIn<TfrmRadiologyTestManager>(Caller, Receiver);
}

// -- the facility editor

TfrmRadiologyFacilityEditor::TfrmRadiologyFacilityEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, RadiologyFacilityRecordKind(), false) {
    resize(600, 440);
    const TKelvaRecordKind &Kind = RadiologyFacilityRecordKind();
    // Returns a copy of the kind's field description. The lookup result is dereferenced directly,
    // so a name asked for here must be among the kind's EditorFields.
    const auto FieldOf = [&Kind](const char *Name) {
        return *Kind.FindEditorField(QLatin1String(Name));
    };
    edtName = AddLabelledEdit(FieldOf("RADIOLOGYFACILITYNAME"), this, 160, 12, 300, 144);

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 44, 570, 380);
    tabInformation = new QWidget(pgcMain);
    tabInformation->setObjectName(QStringLiteral("tabInformation"));
    pgcMain->addTab(tabInformation, RlText("Information"));
    tabComments = new QWidget(pgcMain);
    tabComments->setObjectName(QStringLiteral("tabComments"));
    pgcMain->addTab(tabComments, RlText("Comments"));

    auto *Grid = new QGridLayout(tabInformation);
    auto *grpAddress = new QGroupBox(RlText("Address"), tabInformation);
    auto *AddressRows = new QFormLayout(grpAddress);
    // Makes an edit that the form owns as a component but that is shown inside Parent. Its name is
    // "edt" plus the field, so "CITY" gives "edtCITY". Adding it to the map ties the control to
    // its field in tblMain.
    const auto Edit = [this](QWidget *Parent, const char *Field, int Size) {
        auto *Made = new TDBEdit(this);
        Made->SetName(QStringLiteral("edt") + QLatin1String(Field));
        Made->setParent(Parent);
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        Made->setMaxLength(Size);
        FieldToControlMapList()->Add(tblMain, Made);
        return Made;
    };
    AddressRows->addRow(FieldOf("STREET").Caption, Edit(grpAddress, "STREET", 40));
    AddressRows->addRow(FieldOf("STREET2").Caption, Edit(grpAddress, "STREET2", 25));
    // The zip code stands ahead of the city and state, although the kind lists it after them,
    // because those two follow from it once ResetPages has bound it.
    AddressRows->addRow(FieldOf("ZIPCODE").Caption, Edit(grpAddress, "ZIPCODE", 9));
    AddressRows->addRow(FieldOf("CITY").Caption, Edit(grpAddress, "CITY", 25));
    TDBEdit *State = Edit(grpAddress, "STATE", 2);
    KelvaAddressBook::TypeUpperCase(State);
    AddressRows->addRow(FieldOf("STATE").Caption, State);
    // The address takes rows 0 and 1 of the left column, the phones row 0 of the right one, and
    // the active status row 2 across both. Row 3 stays empty and takes up the spare height.
    Grid->addWidget(grpAddress, 0, 0, 2, 1);

    auto *grpPhones = new QGroupBox(RlText("Phone Numbers"), tabInformation);
    auto *PhoneRows = new QFormLayout(grpPhones);
    const auto Phone = [this](QWidget *Parent, const char *Field) {
        auto *Made = new TZOLTDBPhoneEdit(this);
        Made->SetName(QStringLiteral("edt") + QLatin1String(Field));
        Made->SetParent(Parent);
        Made->SetDataSource(dsrMain);
        Made->SetDataField(QLatin1String(Field));
        // Without the application's globals the phone edit simply gets no default area code.
        if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
            Made->SetDefaultAreaCode(Globals->DefaultAreaCode);
        return Made;
    };
    edtPhone = Phone(grpPhones, "PHONENUMBER");
    PhoneRows->addRow(FieldOf("PHONENUMBER").Caption, edtPhone);
    edtFax = Phone(grpPhones, "FAXNUMBER");
    PhoneRows->addRow(FieldOf("FAXNUMBER").Caption, edtFax);
    Grid->addWidget(grpPhones, 0, 1);

    auto *grpActive = new QGroupBox(RlText("Active Status"), tabInformation);
    auto *ActiveRows = new QVBoxLayout(grpActive);
    // The callback marks the form as modified when the user changes the check.
    chkInactive = KelvaAddressBook::NewFlagCheck(
        grpActive, dsrMain, RlFacilityInactive,
        RlText("This radiology facility is inacti&ve.  Do not show it in selection lists."), 0,
        [this] { SetModified(true); });
    ActiveRows->addWidget(chkInactive);
    Grid->addWidget(grpActive, 2, 0, 1, 2);
    Grid->setRowStretch(3, 1);

    // The title is a function, not a text, so it reads the facility's name at the time it is asked
    // for and follows a name that was edited meanwhile.
    Comments = std::make_unique<TKelvaCommentsPage>(
        this, pgcMain, tabComments, tblMain, RlFacilityComments, QString(), [this] {
            return RlText("Radiology Facility Comments: ") +
                   tblMain->FieldByName(RlFacilityName)->AsString();
        });
    Comments->VisitWhenShown();
    // Reacts to the comments field alone. Field is null when the notice is not about a single
    // field; such notices are skipped here, and ResetPages and SaveChanges refresh the comments
    // themselves.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (Field && Field->FieldName().compare(RlFacilityComments, Qt::CaseInsensitive) == 0)
            Comments->ShowImage();
    };
}

TfrmRadiologyFacilityEditor::~TfrmRadiologyFacilityEditor() {
    // Comments belongs to this class and is destroyed before the base and its data source. With
    // the handler left in place, a late data change would call into a destroyed object.
    dsrMain->OnDataChange = nullptr;
}

void TfrmRadiologyFacilityEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                         const QString &PKValue, bool Verify,
                                         QWidget *AParentForm) {
    DeleteRecord(Self, RadiologyFacilityRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmRadiologyFacilityEditor::DoDelete(const TfrmZOLTEditorBaseClass &,
                                           const QString &PKValue) {
    // The client is a local, so it lasts for this one call; an exception from the service passes
    // on to the caller.
    TRadiologySvcClient Client;
    Client.Svc()->DeleteRadiologyFacility(PKValue);
}

// Brings the pages in line with the record now in tblMain, so it must run after the base has
// loaded or inserted it. The comments subform of the record before is dropped first; otherwise its
// document would stay behind the new record.
void TfrmRadiologyFacilityEditor::ResetPages() {
    pgcMain->setCurrentWidget(tabInformation);
    Comments->Free();
    KelvaAddressBook::BindZipcode(this, *tblMain);
    KelvaAddressBook::ShowFlagChecks(tabInformation);
    Comments->ShowImage();
}

void TfrmRadiologyFacilityEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    // Set before ResetPages, which shows the flag checks from the field's value.
    tblMain->FieldByName(RlFacilityInactive)->SetAsString(QStringLiteral("F"));
    ResetPages();
    edtName->setFocus();
}

void TfrmRadiologyFacilityEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    ResetPages();
}

void TfrmRadiologyFacilityEditor::SaveChanges() {
    // Calls the version of TfrmKelvaEditorDA and passes over the one of the direct base, since
    // posting and applying are done below, after the comments have gone into the row.
    TfrmKelvaEditorDA::SaveChanges();
    // Read before the document is saved into the row. If the comments page was never opened there
    // is no subform, Cleared is false and the stored comments are left alone.
    const bool Cleared = Comments->Subform() && Comments->Subform()->IsEmpty();
    Comments->SaveInto();
    // An emptied document leaves no comments behind, so that the page shows none.
    if (Cleared)
        tblMain->FieldByName(RlFacilityComments)->Clear();
    // Comes after the comments are written, because writing them can put the table into edit mode.
    // Only posted changes are part of what ApplyTableUpdates sends.
    if (tblMain->Editing())
        tblMain->Post();
    ApplyTableUpdates();
    Comments->ShowImage();
}

// -- the test editor

TfrmRadiologyTestEditor::TfrmRadiologyTestEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, RadiologyTestRecordKind()) {
    // Only the inactive check is made here; the name and LOINC edits are left to the base, which
    // has the kind.
    chkInactive = AddFlagCheck(
        RlTestInactive,
        RlText("This radiology test is inacti&ve.  Do not show it in selection lists."));
    resize(520, 200);
}

TfrmRadiologyTestEditor::~TfrmRadiologyTestEditor() = default;

void TfrmRadiologyTestEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                     bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, RadiologyTestRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmRadiologyTestEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TRadiologySvcClient Client;
    Client.Svc()->DeleteRadiologyTest(PKValue);
}

// The flag gets its value first and is shown second, or the check box could still reflect the
// record before.
void TfrmRadiologyTestEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(RlTestInactive)->SetAsString(QStringLiteral("F"));
    ShowFlagChecks();
}
