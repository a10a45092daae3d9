/*
 * Describes employers and locations as two record kinds and builds their editors and search
 * managers on them. A kind names the service, key, tables, captions and fields; the form
 * constructors take it, and the where-clause code walks its manager fields, so their order and
 * flags steer the search. Both managers share a base that adds an active-status condition on the
 * kind's ActiveField. Deletion needs no open record, since it sends the key straight to a service
 * client. Registrars at the end tie the data IDs to these forms while the library's statics are
 * set up.
 */
#include "uEmployerLocationEditors.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uPracticeDirectorySvcClients.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditorPlugIn.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QCoreApplication>
#include <QTabWidget>

KV_DEFINE_CLASS(TfrmEmployerEditor, TfrmKelvaAddressRecordEditor)
KV_DEFINE_CLASS(TfrmLocationEditor, TfrmKelvaAddressRecordEditor)
KV_DEFINE_CLASS(TfrmKelvaActiveStatusManager, TfrmKelvaRecordKindManager)
KV_DEFINE_CLASS(TfrmEmployerManager, TfrmKelvaActiveStatusManager)
KV_DEFINE_CLASS(TfrmLocationManager, TfrmKelvaActiveStatusManager)

namespace {
// Free functions have no tr() of their own, so the translation context is given by name;
// translations have to be filed under exactly this context to be found.
QString EmpLocText(const char *Source) {
    return QCoreApplication::translate("uEmployerLocationEditors", Source);
}
} // namespace

const TKelvaRecordKind &EmployerRecordKind() {
    // Built by the lambda on the first call and kept for the rest of the run, so every caller gets
    // a reference to the same object and the translated texts are those of that first call.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("EMPLOYERS");
        K.DisplayName = EmpLocText("Employer");
        K.ServiceName = QStringLiteral("EmployerSvc");
        K.KeyField = QStringLiteral("EMPLOYERID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = EmpLocText("Employer Editor");
        K.EditorTable = QStringLiteral("EmployerEditor");
        K.DatabaseTable = QStringLiteral("Employers");
        // The name, comments and inactive fields are looked up again by literal name in the
        // editor's constructor and in NewRecord; a field renamed here has to be renamed there too.
        K.EditorFields = {{QStringLiteral("EMPLOYERID"), F::ftInteger, 0, {}},
                          {QStringLiteral("EMPLOYERNAME"), F::ftString, 50,
                           EmpLocText("Employer &Name")},
                          {QStringLiteral("PHONENUMBER"), F::ftString, 10, {}},
                          {QStringLiteral("FAXNUMBER"), F::ftString, 10, {}},
                          {QStringLiteral("PHONEEXTENSION"), F::ftString, 8, {}},
                          {QStringLiteral("STREET"), F::ftString, 40, {}},
                          {QStringLiteral("STREET2"), F::ftString, 25, {}},
                          {QStringLiteral("CITY"), F::ftString, 25, {}},
                          {QStringLiteral("STATE"), F::ftString, 2, {}},
                          {QStringLiteral("ZIPCODE"), F::ftString, 9, {}},
                          {QStringLiteral("HASCOMMENTS"), F::ftString, 1, {}},
                          {QStringLiteral("EMPLOYERCOMMENTS"), F::ftBlob, 0, {}},
                          {QStringLiteral("EMPLOYERINACTIVE"), F::ftString, 1, {}}};
        K.ManagerCaption = EmpLocText("Employer Manager");
        K.ManagerTable = QStringLiteral("EmployerManager");
        // The entries with true right after the caption (name, street, city and zip code) are the
        // text criteria. BuildWhere pairs them with the Criteria rows by position, so this order
        // decides which typed text is compared with which field.
        K.ManagerFields = {
            {QStringLiteral("EMPLOYERID"), F::ftInteger, 0, {}},
            {QStringLiteral("EMPLOYERNAME"), F::ftString, 50, EmpLocText("Employer Name"), true},
            {QStringLiteral("PHONENUMBER"), F::ftString, 10, EmpLocText("Phone")},
            {QStringLiteral("FAXNUMBER"), F::ftString, 10, EmpLocText("Fax")},
            {QStringLiteral("PHONEEXTENSION"), F::ftString, 8, {}},
            {QStringLiteral("STREET"), F::ftString, 40, {}, true},
            {QStringLiteral("STREET2"), F::ftString, 25, {}},
            {QStringLiteral("CITY"), F::ftString, 25, {}, true},
            {QStringLiteral("STATE"), F::ftString, 2, {}},
            {QStringLiteral("ZIPCODE"), F::ftString, 9, {}, true},
            {QStringLiteral("HASCOMMENTS"), F::ftString, 1, {}},
            {QStringLiteral("EMPLOYERINACTIVE"), F::ftString, 1, EmpLocText("Inactive"), false,
             true}};
        // Despite its name ActiveField holds the inactive flag: 'T' marks a record as inactive, so
        // a search for active employers asks for 'F'.
        K.ActiveField = QStringLiteral("EMPLOYERINACTIVE");
        return K;
    }();
    return Kind;
}

const TKelvaRecordKind &LocationRecordKind() {
    // A function-local static, because the registrar at the end of the file needs the kind during
    // static initialisation; it is built at that call, whatever the order in which other files'
    // statics are set up.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Locations");
        K.DisplayName = EmpLocText("Location");
        K.ServiceName = QStringLiteral("LocationsSvc");
        K.KeyField = QStringLiteral("LOCATIONID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = EmpLocText("Location Editor");
        K.EditorTable = QStringLiteral("LocationEditor");
        K.DatabaseTable = QStringLiteral("LOCATIONS");
        K.EditorFields = {
            {QStringLiteral("LOCATIONID"), F::ftInteger, 0, {}},
            {QStringLiteral("LOCATIONNAME"), F::ftString, 50, EmpLocText("Location Name")},
            {QStringLiteral("LOCATIONINACTIVE"), F::ftString, 1, {}},
            {QStringLiteral("PHONENUMBER"), F::ftString, 10, {}},
            {QStringLiteral("FAXNUMBER"), F::ftString, 10, {}},
            {QStringLiteral("STREET"), F::ftString, 40, {}},
            {QStringLiteral("STREET2"), F::ftString, 25, {}},
            {QStringLiteral("CITY"), F::ftString, 25, {}},
            {QStringLiteral("STATE"), F::ftString, 2, {}},
            {QStringLiteral("ZIPCODE"), F::ftString, 9, {}},
            {QStringLiteral("PHONEEXTENSION"), F::ftString, 8, {}},
            {QStringLiteral("HASCOMMENTS"), F::ftString, 1, {}},
            {QStringLiteral("LOCATIONCOMMENTS"), F::ftMemo, 0, {}},
            {QStringLiteral("DEFAULTAREACODE"), F::ftString, 3, {}}};
        K.ManagerCaption = EmpLocText("Location Manager");
        K.ManagerTable = QStringLiteral("LocationManager");
        // The name is the single text criterion here, and the address and phone numbers of the
        // editor are not part of the result list.
        K.ManagerFields = {
            {QStringLiteral("LOCATIONID"), F::ftInteger, 0, {}},
            {QStringLiteral("LOCATIONNAME"), F::ftString, 50, EmpLocText("Location Name"), true},
            {QStringLiteral("LOCATIONINACTIVE"), F::ftString, 1, EmpLocText("Inactive"), false,
             true}};
        // As for employers, this is the inactive flag, 'T' meaning inactive.
        K.ActiveField = QStringLiteral("LOCATIONINACTIVE");
        return K;
    }();
    return Kind;
}

// -- employers

TfrmEmployerEditor::TfrmEmployerEditor(TComponent *AOwner)
    : TfrmKelvaAddressRecordEditor(AOwner, EmployerRecordKind(),
                                   EmpLocText("Employer Information"),
                                   QStringLiteral("EMPLOYERCOMMENTS"),
                                   QStringLiteral("EMPLOYERNAME"), EmpLocText("Employer Comments: ")) {
    SetHelpContext(1260);
    // The returned value is the height at which the next control goes, so the check box follows
    // the address block with a gap of 8 even if that block changes.
    const int Top = AddAddressEdits(40, 40, 25, 8, true);
    KelvaAddressBook::NewFlagCheck(
        tabInformation, dsrMain, QStringLiteral("EMPLOYERINACTIVE"),
        EmpLocText("This employer is inacti&ve.  Do not show it in selection lists."), Top + 8,
        [this] { SetModified(true); });
}

TfrmEmployerEditor::~TfrmEmployerEditor() = default;

void TfrmEmployerEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, EmployerRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// Works from the key alone; Self is not used. The employer key goes to the service as text,
// whereas a location key is turned into a number first.
void TfrmEmployerEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TEmployerSvcClient Client;
    Client.EmployerSvc()->DeleteEmployer(PKValue);
}

void TfrmEmployerEditor::NewRecord() {
    // The inherited call comes first because it prepares the new row that the flag is then written
    // to. ShowFlagChecks has to follow the assignment, so that the check box shows the value just
    // set.
    TfrmKelvaAddressRecordEditor::NewRecord();
    tblMain->FieldByName(QStringLiteral("EMPLOYERINACTIVE"))->SetAsString(QStringLiteral("F"));
    KelvaAddressBook::ShowFlagChecks(tabInformation);
}

// -- locations

TfrmLocationEditor::TfrmLocationEditor(TComponent *AOwner)
    : TfrmKelvaAddressRecordEditor(AOwner, LocationRecordKind(),
                                   EmpLocText("Location Information"),
                                   QStringLiteral("LOCATIONCOMMENTS"),
                                   QStringLiteral("LOCATIONNAME"), EmpLocText("Location Comments: ")) {
    SetHelpContext(1262);
    // The default area code takes the place directly at Top, and the inactive check box goes 32
    // below it to leave room for that edit.
    const int Top = AddAddressEdits(40, 40, 25, 8, false);
    KelvaAddressBook::NewEdit(tabInformation, dsrMain, QStringLiteral("DEFAULTAREACODE"),
                              EmpLocText("&Default Area Code"), Top, 60, 3);
    KelvaAddressBook::NewFlagCheck(
        tabInformation, dsrMain, QStringLiteral("LOCATIONINACTIVE"),
        EmpLocText("This location is inacti&ve.  Do not show in selection lists."), Top + 32,
        [this] { SetModified(true); });
    // The position of the comments page is asked from the page control instead of being written as
    // a number, so it stays right when pages are added before it. It relies on tabComments already
    // being a page of pgcMain; indexOf would give -1 otherwise.
    SetEditorPlugIns(std::make_unique<TZOLTEditorPlugInHelperDXPageControl>(
        pgcMain, pgcMain->indexOf(tabComments), QString::fromLatin1(LocationEditorPlugInItemType)));
}

TfrmLocationEditor::~TfrmLocationEditor() = default;

void TfrmLocationEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, LocationRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmLocationEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // " 12 " is sent as 12, while an empty key, "A12" or a number too large for an int is sent as
    // -1. The flag is needed because toInt returns 0 on failure, which could not be told from a
    // key of 0.
    bool IsNumber = false;
    const int ID = PKValue.trimmed().toInt(&IsNumber);
    TLocationsSvcClient Client;
    Client.LocationsSvc()->DeleteLocation(IsNumber ? ID : -1);
}

void TfrmLocationEditor::NewRecord() {
    // Same order as for employers: the inherited row, then the flag, then the check box that shows
    // it.
    TfrmKelvaAddressRecordEditor::NewRecord();
    tblMain->FieldByName(QStringLiteral("LOCATIONINACTIVE"))->SetAsString(QStringLiteral("F"));
    KelvaAddressBook::ShowFlagChecks(tabInformation);
}

// -- managers

TfrmKelvaActiveStatusManager::TfrmKelvaActiveStatusManager(TComponent *AOwner,
                                                           const TKelvaRecordKind &Kind)
    : TfrmKelvaRecordKindManager(AOwner, Kind) {
    SetCaption(Kind.ManagerCaption);
    // The row's choices are used by index in the methods below: 0 sets no condition, 1 asks for
    // active and 2 for inactive records.
    rowActiveStatus = AddActiveStatusRow(nullptr);
}

TfrmKelvaActiveStatusManager::~TfrmKelvaActiveStatusManager() = default;

void TfrmKelvaActiveStatusManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                              TDAWhereBuilder &WhereBuilder) {
    // With ShowAll neither the typed texts nor the status are looked at, so inactive records are
    // listed as well, even while the row still says active only.
    if (!ShowAll) {
        // Row counts criterion fields only, not all fields. For employers the entries 1, 5, 7 and
        // 9 of ManagerFields (name, street, city, zip code) read Criteria 0, 1, 2 and 3. The size
        // test keeps the index in range should there be fewer rows than flagged fields.
        size_t Row = 0;
        for (const TKelvaRecordKindField &Field : Kind().ManagerFields)
            if (Field.Criterion && Row < Criteria.size())
                ExpList.AddStringExp(WhereBuilder, Field.FieldName, Field.Size,
                                     Criteria[Row++]->Text(), true, true);
        // Index 1 on the employer manager gives EMPLOYERINACTIVE = 'F' and index 2 gives
        // EMPLOYERINACTIVE = 'T'; index 0 adds nothing, so both sorts are found.
        const int Status = ActiveStatusIndex(rowActiveStatus);
        if (Status != 0)
            ExpList.AddToList(WhereBuilder.NewBinaryExpression(
                WhereBuilder.NewField(QString(), Kind().ActiveField),
                WhereBuilder.NewConstant(Variant(Status == 2 ? QStringLiteral("T")
                                                             : QStringLiteral("F"))),
                TDABinaryOperator::dboEqual));
    }
    // Also reached with ShowAll, so the builder's expression is set on every call from whatever
    // the list holds by then.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmKelvaActiveStatusManager::ClearParams() {
    TfrmKelvaRecordKindManager::ClearParams();
    // The text is taken from the row's own choices, not written out here, so it keeps matching
    // them when they are reworded or translated. After a reset inactive records are therefore
    // hidden until the user picks another status.
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    if (!Criteria.empty())
        insSearch->SetFocusedRow(Criteria.front());
}

TfrmEmployerManager::TfrmEmployerManager(TComponent *AOwner)
    : TfrmKelvaActiveStatusManager(AOwner, EmployerRecordKind()) {
    SetHelpContext(1261);
    // The numbers are stored as digits; the grid shows them in the practice's phone mask.
    KelvaAddressBook::PersistFieldDefs(*dtSearch);
    // Just the display text is formatted; when DisplayText is false the handler returns the stored
    // digits, so code that asks for the plain text gets the number unchanged.
    for (const char *Field : {"PHONENUMBER", "FAXNUMBER"})
        dtSearch->FieldByName(QLatin1String(Field))->OnGetText = [](TField *Sender, QString &Text,
                                                                    bool DisplayText) {
            Text = DisplayText ? ZOLTPhoneNumberText(Sender->AsString()) : Sender->AsString();
        };
}

TfrmEmployerManager::~TfrmEmployerManager() = default;

QString TfrmEmployerManager::EmployerName() const {
    // Without an open search or a result row there is no current record to read; the caller then
    // gets an empty string.
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return QString();
    return dtSearch->FieldByName(QStringLiteral("EMPLOYERNAME"))->AsString();
}

TfrmLocationManager::TfrmLocationManager(TComponent *AOwner)
    : TfrmKelvaActiveStatusManager(AOwner, LocationRecordKind()) {
    SetHelpContext(1263);
}

TfrmLocationManager::~TfrmLocationManager() = default;

void ManageEmployersMDI(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmEmployerManager>(ParentForm);
}

// Differs from MultiSelectEmployer in the last argument alone, false for one employer and true for
// several. The return value says only whether the selection gave a non-zero result; the chosen
// records reach the caller through Result.
bool SelectEmployer(QWidget *ParentForm, IZOLTSearchSelectResult *Result) {
    return SelectSearchEx<TfrmEmployerManager>(ParentForm, Result, false) != 0;
}

bool MultiSelectEmployer(QWidget *ParentForm, IZOLTSearchSelectResult *Result) {
    return SelectSearchEx<TfrmEmployerManager>(ParentForm, Result, true) != 0;
}

void ManageLocationsMDI(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmLocationManager>(ParentForm);
}

namespace {
// The employers' data ID and permission come with the patients' employer lookup.
const TKelvaRecordKindRegistrar LocationKindRegistrar(LocationRecordKind());
// The IDs repeat the DataID of each kind, upper case for employers and mixed case for locations,
// and the navigator items below use the same spelling; change them together.
const TZOLTEditorRegistrar EmployerEditorRegistrar(QStringLiteral("EMPLOYERS"),
                                                   EditorClassOf<TfrmEmployerEditor>());
const TZOLTEditorRegistrar LocationEditorRegistrar(QStringLiteral("Locations"),
                                                   EditorClassOf<TfrmLocationEditor>());
const TZOLTManagerRegistrar EmployerManagerRegistrar(QStringLiteral("EMPLOYERS"),
                                                     SearchExClassOf<TfrmEmployerManager>());
const TZOLTManagerRegistrar LocationManagerRegistrar(QStringLiteral("Locations"),
                                                     SearchExClassOf<TfrmLocationManager>());

// The openers capture nothing and pass no parent form, so they depend on no object that might be
// gone when the user picks the item.
const TZOLTPlugInRegistrar EmployerLocationItems([] {
    AddReferenceNavigatorItem({"C06FE3BC36EF44AF99D36BBBB9703E71",
                               ZOLTPlugInGroups::LibrariesCommon, "Employers", 15,
                               QStringLiteral("EMPLOYERS"), "EmployersLarge"},
                              ReferenceNavigatorOpener([] { ManageEmployersMDI(nullptr); }));
    AddReferenceNavigatorItem({"22D619C9DB454E228753701D4C1BB5B3",
                               ZOLTPlugInGroups::LibrariesCommon, "Locations", 1,
                               QStringLiteral("Locations"), "LocationsLarge"},
                              ReferenceNavigatorOpener([] { ManageLocationsMDI(nullptr); }));
});
} // namespace
