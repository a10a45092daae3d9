/*
 * Searches and lists pharmacies in two manager forms, one for the practice's own records and one
 * for the read-only master directory. Each constructor lays out criteria rows, calculated fields
 * and grid columns; BuildWhere then copies the criteria into a fresh search object and passes it
 * to the base's search call, and ClearParams puts the criteria back to their starting values. The
 * practice's manager also serves as a picker, for the select frame, for the select functions and
 * for fax recipients. Registrars at the end make both managers reachable by data ID and from the
 * navigator.
 */
#include "uPharmacyManager.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTLib.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmPharmacyManager, TfrmKelvaRecordKindManager)
KV_DEFINE_CLASS(TfrmPharmacyMasterManager, TfrmKelvaRecordKindManager)
KV_DEFINE_CLASS(TPharmacySelectFrame, TZOLTSelectDataManagerFrame)
KV_DEFINE_CLASS(TfrmPharmacySelectFrameForm, TZOLTPopupForm)

namespace {

QString PhMgrText(const char *Source) {
    return QCoreApplication::translate("uPharmacyManager", Source);
}

QString PhMgrValue(TDataSet *Data, const char *Field) {
    return Data->FieldByName(QLatin1String(Field))->AsString();
}

TInspectorTextRow *PhMgrTextRow(TInspector *Inspector, TInspectorRow *Category,
                                const QString &Caption) {
    auto *Row = Inspector->AddRow<TInspectorTextRow>(Category);
    Row->SetCaption(Caption);
    return Row;
}

// Drop-down list style limits the row to the given items, and the first one is preset. BuildWhere
// turns the choice into an enum value, so the order of Items matters to the search as well as to
// the display. An empty list gives an empty text, because value(0) falls back to a default string.
TInspectorPickRow *PhMgrPickRow(TInspector *Inspector, TInspectorRow *Category,
                                const QString &Caption, const QStringList &Items) {
    auto *Row = Inspector->AddRow<TInspectorPickRow>(Category);
    Row->SetCaption(Caption);
    Row->SetItems(Items);
    Row->SetDropDownListStyle(true);
    Row->SetText(Items.value(0));
    return Row;
}

// A column with Visible false is still created, so its field belongs to the grid without being
// shown. Check draws the field as a check box that is ticked for the value "T", the form in which
// the flags are stored.
void PhMgrColumn(TdxDBGrid *Grid, const char *Field, const QString &Caption, bool Visible = true,
                 bool Check = false) {
    TDBGridColumn *Column = Grid->CreateColumn(QLatin1String(Field));
    Column->SetCaption(Caption);
    Column->SetVisible(Visible);
    if (Check) {
        Column->SetKind(TDBGridColumnKind::gckCheck);
        Column->SetValueChecked(QStringLiteral("T"));
    }
}

} // namespace

// -- the pharmacy manager

TfrmPharmacyManager::TfrmPharmacyManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, PharmacyRecordKind()) {
    SetCaption(PharmacyRecordKind().ManagerCaption);
    SetHelpContext(1241);
    auto *Category = insSearch->AddRow<TInspectorCategoryRow>();
    Category->SetCaption(QStringLiteral("  Standard Criteria"));
    rowName = PhMgrTextRow(insSearch, Category, PhMgrText("Pharmacy Name"));
    rowStreet = PhMgrTextRow(insSearch, Category, PhMgrText("Street"));
    rowCity = PhMgrTextRow(insSearch, Category, PhMgrText("City"));
    rowState = PhMgrTextRow(insSearch, Category, PhMgrText("State"));
    rowZipcode = PhMgrTextRow(insSearch, Category, PhMgrText("Zipcode"));
    rowNCPDPID = PhMgrTextRow(insSearch, Category, PhMgrText("NCPDP ID"));
    rowActiveStatus = AddActiveStatusRow(Category);
    rowFavoriteStatus =
        PhMgrPickRow(insSearch, Category, PhMgrText("Favorite Status"),
                     {PhMgrText("Any"), PhMgrText("Favorites Only"), PhMgrText("Non-Favorites Only")});
    rowSurescriptsStatus = PhMgrPickRow(
        insSearch, Category, PhMgrText("Surescripts Status"),
        {PhMgrText("Any"), PhMgrText("Surescripts Only"), PhMgrText("Non-Surescripts Only")});
    rowPharmacyType =
        PhMgrPickRow(insSearch, Category, PhMgrText("Pharmacy Type"),
                     {PhMgrText("Any"), PhMgrText("Retail Only"), PhMgrText("Mail Order Only")});

    // The stored fields are set up before the calculated ones join them, since the calculation
    // below reads PHONENUMBER, STREET, NCPDPID and others by name.
    KelvaAddressBook::PersistFieldDefs(*dtSearch);
    dtSearch->AddField(QStringLiteral("PHONENUMBERANDEXT"), TFieldType::ftString, 25,
                       TFieldKind::fkCalculated);
    dtSearch->AddField(QStringLiteral("FULLADDRESS"), TFieldType::ftString, 300,
                       TFieldKind::fkCalculated);
    dtSearch->AddField(QStringLiteral("SURESCRIPTSSUPPORT"), TFieldType::ftString, 1,
                       TFieldKind::fkCalculated);
    // Captures nothing and works only on the data set it is handed, so it holds no reference to
    // the form. What it sets is worked out on the client and is no part of what the server sends.
    dtSearch->OnCalcFields = [](TDataSet *Data) {
        Data->FieldByName(QStringLiteral("PHONENUMBERANDEXT"))
            ->SetAsString(KelvaAddressBook::PhoneAndExtension(PhMgrValue(Data, "PHONENUMBER"),
                                                              PhMgrValue(Data, "PHONEEXTENSION")));
        Data->FieldByName(QStringLiteral("FULLADDRESS"))
            ->SetAsString(ZOLTLib::BuildSingleLineAddress(
                PhMgrValue(Data, "STREET"), PhMgrValue(Data, "STREET2"), PhMgrValue(Data, "CITY"),
                PhMgrValue(Data, "STATE"),
                KelvaAddressBook::ZipcodeText(PhMgrValue(Data, "ZIPCODE"))));
        // An ID of blanks counts as none: "  " gives "F", and any other text gives "T" without a
        // check of its format.
        Data->FieldByName(QStringLiteral("SURESCRIPTSSUPPORT"))
            ->SetAsString(PhMgrValue(Data, "NCPDPID").trimmed().isEmpty() ? QStringLiteral("F")
                                                                          : QStringLiteral("T"));
    };
    grdSearch->ClearColumns();
    PhMgrColumn(grdSearch, "PHARMACYNAME", PhMgrText("Pharmacy Name"));
    PhMgrColumn(grdSearch, "PHONENUMBERANDEXT", PhMgrText("Phone"));
    PhMgrColumn(grdSearch, "FULLADDRESS", PhMgrText("Address"));
    PhMgrColumn(grdSearch, "NCPDPID", PhMgrText("NCPDP ID"));
    PhMgrColumn(grdSearch, "SP_SUP_MAILORDER", PhMgrText("Mail Order"), true, true);
    PhMgrColumn(grdSearch, "PHARMACYINACTIVE", PhMgrText("Inactive"), true, true);
    PhMgrColumn(grdSearch, "STREET", PhMgrText("Address Line 1"), false);
    PhMgrColumn(grdSearch, "STREET2", PhMgrText("Address Line 2"), false);
    PhMgrColumn(grdSearch, "CITY", PhMgrText("City"), false);
    PhMgrColumn(grdSearch, "STATE", PhMgrText("State"), false);
    PhMgrColumn(grdSearch, "ZIPCODE", PhMgrText("Zipcode"), false);
    PhMgrColumn(grdSearch, "FAVORITE", PhMgrText("Favorite"), false, true);
    PhMgrColumn(grdSearch, "SURESCRIPTSSUPPORT", PhMgrText("Surescripts"), false, true);
}

// Defined here because the header only forward-declares the search type, which the unique_ptr must
// see in full to delete it.
TfrmPharmacyManager::~TfrmPharmacyManager() = default;

QString TfrmPharmacyManager::PharmacyName() const {
    // Before the first search the data set is not open, so Active is asked before IsEmpty. The
    // select frame gets an empty name in that case.
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return QString();
    return PhMgrValue(dtSearch, "PHARMACYNAME");
}

// Makes a new search object for every run, so no criterion of an earlier search can linger. With
// ShowAll the criteria rows are ignored and the object keeps its defaults. It is held in FSearch
// because the search call receives only a raw pointer; a pointer obtained from Search() is
// therefore good only until the next run.
void TfrmPharmacyManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                     TDAWhereBuilder &WhereBuilder) {
    FSearch = std::make_unique<TPharmacyManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        FSearch->SetPharmacyName(rowName->Text());
        FSearch->SetStreet(rowStreet->Text());
        FSearch->SetCity(rowCity->Text());
        FSearch->SetState(rowState->Text());
        FSearch->SetZipcode(rowZipcode->Text());
        FSearch->SetNCPDPID(rowNCPDPID->Text());
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
        // The number found for the pick is cast straight to the enum, here and in the casts around
        // it. The items in the constructor must therefore stay in the order of the enum's values:
        // a new item in the middle would shift the meaning of those after it without a compile
        // error.
        FSearch->SetFavoriteStatus(
            TPharmacyManagerSearchFavoriteStatus(ActiveStatusIndex(rowFavoriteStatus)));
        FSearch->SetSurescriptsStatus(
            TPharmacyManagerSearchSurescriptsStatus(ActiveStatusIndex(rowSurescriptsStatus)));
        FSearch->SetPharmacyType(
            TPharmacyManagerSearchPharmacyType(ActiveStatusIndex(rowPharmacyType)));
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    // Nothing is added to ExpList here, since the criteria travel in the search object; this
    // passes on only what the list already holds.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmPharmacyManager::ClearParams() {
    for (TInspectorTextRow *Row : {rowName, rowStreet, rowCity, rowState, rowZipcode, rowNCPDPID})
        Row->SetText(QString());
    // The active status goes back to its second item, unlike the other picks, which return to
    // "Any" at position 0.
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    for (TInspectorPickRow *Row : {rowFavoriteStatus, rowSurescriptsStatus, rowPharmacyType})
        Row->SetText(Row->Items().value(0));
    insSearch->SetFocusedRow(rowName);
}

// Both outputs are cleared first, so a false result never leaves values of an earlier row behind.
// True means only that there is a row: a pharmacy with a blank fax field gives its name and an
// empty FaxNumber, which the caller has to expect.
bool TfrmPharmacyManager::CurrentFaxRecipient(QString &Name, QString &FaxNumber) const {
    Name.clear();
    FaxNumber.clear();
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return false;
    Name = PhMgrValue(dtSearch, "PHARMACYNAME");
    const QString Fax = PhMgrValue(dtSearch, "FAXNUMBER");
    if (!Fax.trimmed().isEmpty())
        FaxNumber = ZOLTPhoneNumberText(Fax);
    return true;
}

void TfrmPharmacyManager::GetFaxRecipient(QWidget *ParentForm, TFaxRecipientCallback Callback) {
    SelectFaxRecipientsOf(this, ParentForm, true, std::move(Callback));
}

// -- the master list

QString PharmacyMasterPhoneText(const QString &Phone, const QString &Extension) {
    // With the extension " 12 " the phone is followed by " x12", with "X12" by " X12", and with
    // blanks only the phone stands alone without a trailing blank.
    QString Text = ZOLTPhoneNumberText(Phone);
    const QString Ext = Extension.trimmed();
    if (Ext.isEmpty())
        return Text;
    Text += QLatin1Char(' ');
    if (!Ext.startsWith(QLatin1Char('x'), Qt::CaseInsensitive))
        Text += QLatin1Char('x');
    return Text + Ext;
}

TfrmPharmacyMasterManager::TfrmPharmacyMasterManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, PharmacyMasterRecordKind()) {
    SetCaption(PharmacyMasterRecordKind().ManagerCaption);
    // Switches off adding, editing and deleting, as these records are not the practice's to
    // change.
    SetAddEditDeleteDisable(true);
    auto *Category = insSearch->AddRow<TInspectorCategoryRow>();
    Category->SetCaption(QStringLiteral("  Standard Criteria"));
    rowName = PhMgrTextRow(insSearch, Category, PhMgrText("Name"));
    rowStreet = PhMgrTextRow(insSearch, Category, PhMgrText("Street"));
    rowCity = PhMgrTextRow(insSearch, Category, PhMgrText("City"));
    rowZipcode = PhMgrTextRow(insSearch, Category, PhMgrText("Zipcode"));
    rowNCPDPID = PhMgrTextRow(insSearch, Category, PhMgrText("NCPDP ID"));
    rowActiveStatus = AddActiveStatusRow(Category);

    KelvaAddressBook::PersistFieldDefs(*dtSearch);
    dtSearch->AddField(QStringLiteral("PHONEANDEXT"), TFieldType::ftString, 20,
                       TFieldKind::fkCalculated);
    dtSearch->OnCalcFields = [](TDataSet *Data) {
        Data->FieldByName(QStringLiteral("PHONEANDEXT"))
            ->SetAsString(PharmacyMasterPhoneText(PhMgrValue(Data, "PHONENUMBER"),
                                                  PhMgrValue(Data, "PHONEEXTENSION")));
    };
    // Changes only the text shown; the field keeps its date value. The text is empty for a null
    // date, and also while the globals or their format settings are not available, so that drawing
    // the grid does not depend on them.
    dtSearch->FieldByName(QStringLiteral("LASTMODIFIEDDATE"))->OnGetText =
        [](TField *Sender, QString &Text, bool) {
            TZOLTGlobals *Globals = ZOLTGlobals();
            Text = Sender->IsNull() || !Globals || !Globals->FormatSettings
                       ? QString()
                       : Globals->FormatSettings->FormatDateTime(Sender->AsDateTime());
        };
    grdSearch->ClearColumns();
    PhMgrColumn(grdSearch, "PHARMACYNAME", PhMgrText("Pharmacy Name"));
    PhMgrColumn(grdSearch, "PHONEANDEXT", PhMgrText("Phone Number"));
    PhMgrColumn(grdSearch, "PHARMACYINACTIVE", PhMgrText("Inactive"), true, true);
    // Columns created but not shown. The captions are kept as plain source text and translated in
    // the loop.
    const std::pair<const char *, const char *> Hidden[] = {
        {"STREET", "Street"},           {"STREET2", "Street 2"},
        {"CITY", "City"},               {"STATE", "State"},
        {"ZIPCODE", "Zipcode"},         {"NCPDPID", "NCPDP ID"},
        {"FAXNUMBER", "Fax Number"},    {"SL_SUP_NEWRX", "Service Level"},
        {"LASTMODIFIEDDATE", "Last Modified Date"}, {"DATASOURCE", "Datasource"},
        {"STORENUMBER", "Store Number"}};
    for (const auto &[Field, Caption] : Hidden)
        PhMgrColumn(grdSearch, Field, PhMgrText(Caption), false);
}

TfrmPharmacyMasterManager::~TfrmPharmacyMasterManager() = default;

void TfrmPharmacyMasterManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                           TDAWhereBuilder &WhereBuilder) {
    // Works like the practice's search, with its own search type and fewer criteria. The zipcode
    // is the one text trimmed here; the others are passed as typed.
    FSearch = std::make_unique<TPharmacyMasterManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        FSearch->SetPharmacyName(rowName->Text());
        FSearch->SetStreet(rowStreet->Text());
        FSearch->SetCity(rowCity->Text());
        FSearch->SetZipcode(rowZipcode->Text().trimmed());
        FSearch->SetNCPDPID(rowNCPDPID->Text());
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmPharmacyMasterManager::ClearParams() {
    for (TInspectorTextRow *Row : {rowName, rowStreet, rowCity, rowZipcode, rowNCPDPID})
        Row->SetText(QString());
    // Position 1 again, as in the practice's manager, so both lists return to the same active
    // status.
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    insSearch->SetFocusedRow(rowName);
}

// -- select frame and its pop-up

TPharmacySelectFrame::TPharmacySelectFrame(TComponent *AOwner)
    : TZOLTSelectDataManagerFrame(AOwner) {}

TPharmacySelectFrame::~TPharmacySelectFrame() = default;

// The same ID under which TfrmPharmacyManager is registered below, which is the form type
// GetDataName expects.
QString TPharmacySelectFrame::DataID() const {
    return PharmacyDataIncludeShared::DataID();
}

// The cast gives null for a null pointer as well as for a form of another type, and both lead to
// an empty name.
QString TPharmacySelectFrame::GetDataName(TForm *SearchForm) {
    auto *Manager = dynamic_cast<TfrmPharmacyManager *>(SearchForm);
    return Manager ? Manager->PharmacyName() : QString();
}

TfrmPharmacySelectFrameForm::TfrmPharmacySelectFrameForm(TComponent *AOwner)
    : TZOLTPopupForm(AOwner) {
    SetCaption(PhMgrText("Select Pharmacy"));
}

TfrmPharmacySelectFrameForm::~TfrmPharmacySelectFrameForm() = default;

// The frame is passed as the new form's owner, while FFrame is a plain pointer that owns nothing.
// It is set before Popup so that Frame() already answers for whatever runs during the pop-up.
TfrmPharmacySelectFrameForm *TfrmPharmacySelectFrameForm::CreateAndPopup(TPharmacySelectFrame *Frame) {
    auto *Form = new TfrmPharmacySelectFrameForm(Frame);
    Form->FFrame = Frame;
    Form->Popup(Frame);
    return Form;
}

// -- entry points

bool SelectPharmacy(QWidget *ParentForm, IZOLTSearchSelectResult *Result) {
    // The last argument is what separates this from MultiSelectPharmacy: false for one row, true
    // for several. The numeric result is reduced to whether it is nonzero.
    return SelectSearchEx<TfrmPharmacyManager>(ParentForm, Result, false) != 0;
}

bool MultiSelectPharmacy(QWidget *ParentForm, IZOLTSearchSelectResult *Result) {
    return SelectSearchEx<TfrmPharmacyManager>(ParentForm, Result, true) != 0;
}

void ManagePharmaciesMDI(QWidget *ParentForm) {
    TfrmZOLTForm::CreateMDI<TfrmPharmacyManager>(&Application())->Manage(ParentForm);
}

void ManagePharmacyMasterMDI(QWidget *ParentForm) {
    TfrmZOLTForm::CreateMDI<TfrmPharmacyMasterManager>(&Application())->Manage(ParentForm);
}

namespace {
// Both managers are registered while the library loads, each under its own data ID; the ID must
// match the one used by callers such as the select frame.
const TZOLTManagerRegistrar PharmacyManagerRegistrar(PharmacyDataIncludeShared::DataID(),
                                                     SearchExClassOf<TfrmPharmacyManager>());
const TZOLTManagerRegistrar
    PharmacyMasterManagerRegistrar(PharmacyDataIncludeShared::MasterDataID(),
                                   SearchExClassOf<TfrmPharmacyMasterManager>());

// Only the registration of the items is described here; a form is created when an opener runs. The
// navigator supplies no parent form, hence the null pointers.
const TZOLTPlugInRegistrar PharmacyItems([] {
    AddReferenceNavigatorItem({"A50B363DF83D4C968AA8DD2632A6297E",
                               ZOLTPlugInGroups::LibrariesCommon, "Pharmacies", 12,
                               PharmacyDataIncludeShared::DataID(), "PharmacyLarge"},
                              ReferenceNavigatorOpener([] { ManagePharmaciesMDI(nullptr); }));
    AddReferenceNavigatorItem({"A2E027A64B924385986F52394232649B", "", "Pharmacy Master List", 0,
                               PharmacyDataIncludeShared::MasterDataID(), "",
                               ZOLTPlugInItemTypes::QuickNav},
                              ReferenceNavigatorOpener([] { ManagePharmacyMasterMDI(nullptr); }));
    // Makes a new manager on each call and returns it through its plug-in item interface. The same
    // object also implements IFaxRecipientPlugInIntf, so GetFaxRecipient can be reached from it;
    // dropping either base class would break this entry.
    AddFaxRecipientListItem(
        "1FE0F44F9FFF424A8DEFED77CCEC7F86", "Pharmacies", []() -> IZOLTPlugInItemIntf * {
            return TfrmZOLTForm::CreateSimModal<TfrmPharmacyManager>(&Application(), nullptr);
        });
});
} // namespace
