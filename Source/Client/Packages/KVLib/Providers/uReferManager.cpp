/*
 * Searches referring locations and their providers, and lets the user edit a row, select it for a
 * calling form or take it as a fax recipient. The criteria rows go through BuildWhere into a
 * search object; the result lands in dtSearch, where CalcFields adds a row key and a city line and
 * each scroll refreshes the address panel. FSelectDoctors decides whether locations or providers
 * are being picked, and has to be set before the search is built. The free functions and popups at
 * the end wrap the form for other screens, and static registrars make it known to the application.
 */
#include "uReferManager.h"

#include "uReferDataIncludeShared.h"
#include "uReferLocationEditor.h"
#include "uReferenceNavigatorItems.h"
#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmReferManager, TfrmKelvaRecordKindManager)

namespace {

QString RefManText(const char *Source) {
    return QCoreApplication::translate("uReferManager", Source);
}

QString RefManField(TDataSet *Data, const char *Field) {
    return Data->FieldByName(QLatin1String(Field))->AsString();
}

} // namespace

TfrmReferManager::TfrmReferManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, ReferLocationRecordKind()) {
    SetCaption(RefManText("Referral/Referring Providers"));
    // Persistent fields: the row key and the city line are computed on the client.
    const std::vector<TKelvaRecordKindField> &Fields = Kind().ManagerFields;
    // The definitions are rebuilt from the record kind's field list, and all of them must exist
    // before the FieldByName calls below can set edit masks on them.
    dtSearch->FieldDefs().Clear();
    for (const TKelvaRecordKindField &F : Fields)
        dtSearch->AddField(F.FieldName, F.DataType, F.Size);
    dtSearch->AddField(QStringLiteral("KEYFIELD"), TFieldType::ftString, 32,
                       TFieldKind::fkCalculated);
    dtSearch->AddField(QStringLiteral("CSZ"), TFieldType::ftString, 60, TFieldKind::fkCalculated);
    dtSearch->OnCalcFields = [this](TDataSet *Data) { CalcFields(Data); };
    // In this mask format the middle part "0" keeps the dash out of the stored text: 123456789 is
    // shown as 12345-6789 but held as nine digits.
    dtSearch->FieldByName(QStringLiteral("ZIPCODE"))
        ->SetEditMask(QStringLiteral("00000\\-9999;0;_"));
    // Without globals or format settings the fax number just keeps no mask.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings)
        dtSearch->FieldByName(QStringLiteral("FAXNUMBER"))
            ->SetEditMask(Globals->FormatSettings->PhoneNumberEditMask);
    // The grid needs a key that differs per row, and REFERLOCATIONID repeats when a location is
    // listed with several providers. KeyField is separate: it names the database id and follows
    // SetSelectDoctors.
    grdSearch->SetKeyFieldName(QStringLiteral("KEYFIELD"));
    KeyField = QStringLiteral("REFERLOCATIONID");
    itmShowAll->setVisible(false);

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    // Each pair holds the address of a member pointer, so the loop both creates the row and stores
    // it in the form's own field.
    for (auto [Row, Caption] : {std::pair{&rowLocationName, RefManText("Location Name")},
                                std::pair{&rowLastName, RefManText("Last Name")},
                                std::pair{&rowFirstName, RefManText("First Name")},
                                std::pair{&rowMiddleName, RefManText("Middle Name")}}) {
        *Row = insSearch->AddRow<TInspectorTextRow>(catStandard);
        (*Row)->SetCaption(Caption);
        (*Row)->SetCharCase(TEditCharCase::ecUpperCase);
    }
    rowField = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowField->SetCaption(RefManText("Field"));
    // Only the blank choice for now; FormCreate puts in the provider types once they can be read.
    rowField->SetItems({QString()});
    rowLocationActiveStatus = AddActiveStatusRow(catStandard);
    rowLocationActiveStatus->SetCaption(RefManText("Location Active Status"));
    rowDoctorActiveStatus = AddActiveStatusRow(catStandard);
    rowDoctorActiveStatus->SetCaption(RefManText("Provider Active Status"));

    pnlAddress = new QWidget(this);
    pnlAddress->setObjectName(QStringLiteral("pnlAddress"));
    auto *Layout = new QVBoxLayout(pnlAddress);
    Layout->addWidget(new QLabel(RefManText("Address of Highlighted Referring Location"),
                                 pnlAddress));
    lblStreet = new QLabel(pnlAddress);
    lblStreet2 = new QLabel(pnlAddress);
    lblCSZ = new QLabel(pnlAddress);
    for (QLabel *Label : {lblStreet, lblStreet2, lblCSZ})
        Layout->addWidget(Label);
    // The panel joins the layout that holds the grid; if there is none, it stays a plain child of
    // the form.
    if (QWidget *GridParent = grdSearch->parentWidget(); GridParent && GridParent->layout())
        GridParent->layout()->addWidget(pnlAddress);
    pnlAddress->hide();
    // Opening, closing and scrolling all end in ShowAddress, so the panel can't keep showing a row
    // that is gone.
    dtSearch->AfterOpen = [this](TDataSet *) { ShowAddress(); };
    dtSearch->AfterClose = [this](TDataSet *) { ShowAddress(); };
    dtSearch->AfterScroll = [this](TDataSet *) { ShowAddress(); };
}

TfrmReferManager::~TfrmReferManager() = default;

void TfrmReferManager::FormCreate(TObject *Sender) {
    TfrmKelvaRecordKindManager::FormCreate(Sender);
    // The blank entry comes first because ClearParams resets the row to item 0, which then means
    // no choice of type.
    QStringList Fields{QString()};
    TDAMemDataTable Types;
    Types.SetRemoteDataAdapter(DARemoteDataAdapter);
    Types.SetLogicalName(QStringLiteral("DoctorTypes"));
    Types.FieldDefs().Add(QStringLiteral("DOCTORTYPEID"), TFieldType::ftInteger);
    Types.FieldDefs().Add(QStringLiteral("DOCTORTYPENAME"), TFieldType::ftString, 30);
    Types.Open();
    for (Types.First(); !Types.Eof(); Types.Next())
        Fields << Types.FieldByName(QStringLiteral("DOCTORTYPENAME"))->AsString();
    rowField->SetItems(Fields);
}

// Call this before the search runs: BuildWhere reads the flag to require a provider, while
// KeyField changes at once.
void TfrmReferManager::SetSelectDoctors(bool Value) {
    FSelectDoctors = Value;
    KeyField = Value ? QStringLiteral("REFERDOCTORID") : QStringLiteral("REFERLOCATIONID");
}

// Runs whenever the dataset recalculates a row, so it must give the same row the same key each
// time. FRowKeys remembers the key by location and provider: rows (12, 0) and (12, 7) get two
// different GUIDs, and a second pass over (12, 7) finds the one it already has.
void TfrmReferManager::CalcFields(TDataSet *Data) {
    const QPair<int, int> Row{Data->FieldByName(QStringLiteral("REFERLOCATIONID"))->AsInteger(),
                              Data->FieldByName(QStringLiteral("REFERDOCTORID"))->AsInteger()};
    auto Key = FRowKeys.find(Row);
    if (Key == FRowKeys.end())
        Key = FRowKeys.insert(Row, ZOLTLib::CreateGUIDAsString());
    Data->FieldByName(QStringLiteral("KEYFIELD"))->SetAsString(*Key);
    Data->FieldByName(QStringLiteral("CSZ"))
        ->SetAsString(ZOLTLib::BuildCSZ(RefManField(Data, "CITY"), RefManField(Data, "STATE"),
                                        ReferDataIncludeShared::ZipcodeText(RefManField(Data, "ZIPCODE"))));
}

// An empty string means there is no current row, because the search is closed or found nothing.
QString TfrmReferManager::CurrentRowKey() const {
    return dtSearch->Active() && !dtSearch->IsEmpty()
               ? dtSearch->FieldByName(QStringLiteral("KEYFIELD"))->AsString()
               : QString();
}

// The early return matters: with no row the fields are not read, and the labels keep their old
// text behind the hidden panel.
void TfrmReferManager::ShowAddress() {
    const bool Rows = dtSearch->Active() && !dtSearch->IsEmpty();
    pnlAddress->setVisible(Rows);
    if (!Rows)
        return;
    lblStreet->setText(RefManField(dtSearch, "STREET"));
    lblStreet2->setText(RefManField(dtSearch, "STREET2"));
    lblCSZ->setText(RefManField(dtSearch, "CSZ"));
}

void TfrmReferManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                  TDAWhereBuilder &WhereBuilder) {
    // Row keys last for one search only; the rows of the next one get new GUIDs.
    FRowKeys.clear();
    // The search object lives in a member because UseSearchCall below is given a bare pointer to
    // it. Assigning here frees the object of the previous search.
    FSearch = std::make_unique<TReferLocationManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // Set outside the ShowAll test, so picking a provider leaves out locations without one even
    // when everything is shown.
    FSearch->SetRequireDoctor(FSelectDoctors);
    if (!ShowAll) {
        FSearch->SetLocationName(rowLocationName->Text());
        FSearch->SetDoctorFirstName(rowFirstName->Text());
        FSearch->SetDoctorMiddleName(rowMiddleName->Text());
        FSearch->SetDoctorLastName(rowLastName->Text());
        FSearch->SetDoctorField(rowField->Text());
        // The row's index is cast straight to the enum, so the order of the choices in the status
        // rows has to match the order of the enum's values.
        FSearch->SetReferDoctorActiveStatus(
            TZOLTManagerSearchActive(ActiveStatusIndex(rowDoctorActiveStatus)));
        FSearch->SetActiveStatus(
            TZOLTManagerSearchActive(ActiveStatusIndex(rowLocationActiveStatus)));
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

// Puts the criteria back to their defaults: empty texts, the blank type and the second entry of
// both status lists. value() yields an empty string if a list is shorter than that.
void TfrmReferManager::ClearParams() {
    for (TInspectorTextRow *Row : {rowLocationName, rowLastName, rowFirstName, rowMiddleName})
        Row->SetText(QString());
    rowField->SetText(rowField->Items().value(0));
    for (TInspectorPickRow *Row : {rowLocationActiveStatus, rowDoctorActiveStatus})
        Row->SetText(Row->Items().value(1));
    insSearch->SetFocusedRow(rowLocationName);
}

void TfrmReferManager::Edit() {
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return;
    const int Location = dtSearch->FieldByName(QStringLiteral("REFERLOCATIONID"))->AsInteger();
    const int Doctor = dtSearch->FieldByName(QStringLiteral("REFERDOCTORID"))->AsInteger();
    // A row with provider 7 at location 12 opens the location's editor with provider 7 on top;
    // with provider 0 only location 12 is opened.
    if (Doctor > 0)
        EditReferralByDoctorMDI(Doctor, this);
    else
        EditReferralLocationMDI(Location, this);
}

// Both outputs are cleared first, so a false result leaves them empty. True says that there was a
// current row, not that it has a fax number.
bool TfrmReferManager::CurrentFaxRecipient(QString &Name, QString &FaxNumber) const {
    Name.clear();
    FaxNumber.clear();
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return false;
    // The last name alone decides: a row without it is addressed by its location name, even if a
    // first name is filled in.
    if (!RefManField(dtSearch, "LASTNAME").isEmpty())
        Name = ZOLTLib::BuildPrettyName(RefManField(dtSearch, "NAMEPREFIX"), RefManField(dtSearch, "FIRSTNAME"),
                                        RefManField(dtSearch, "MIDDLENAME"), RefManField(dtSearch, "LASTNAME"),
                                        RefManField(dtSearch, "NAMESUFFIX"));
    else
        Name = RefManField(dtSearch, "REFERLOCATIONNAME");
    FaxNumber = ZOLTPhoneNumberText(RefManField(dtSearch, "FAXNUMBER"));
    return true;
}

// Switching to locations first keeps rows without a provider in the results, since a location can
// receive a fax too.
void TfrmReferManager::GetFaxRecipient(QWidget *ParentForm, TFaxRecipientCallback Callback) {
    SetSelectDoctors(false);
    SelectFaxRecipientsOf(this, ParentForm, true, std::move(Callback));
}

void ManageReferLocationsMDI(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmReferManager>(&Application());
    Form->Manage(ParentForm);
}

namespace {

// The mode is set before Select, so that a search started from there already has the right key
// field and provider requirement.
TfrmReferManager *OpenSelect(QWidget *ParentForm, IZOLTSearchSelectResult *Result, bool Multi,
                             bool Doctors) {
    auto *Form =
        TfrmZOLTForm::CreateSimModal<TfrmReferManager>(&Application(), nullptr);
    Form->SetSelectDoctors(Doctors);
    Form->Select(ParentForm, Result, false, Multi, nullptr);
    return Form;
}

} // namespace

void SelectReferDoctor(QWidget *ParentForm, IZOLTSearchSelectResult *Result,
                       bool AllowMultiSelect) {
    OpenSelect(ParentForm, Result, AllowMultiSelect, true);
}

void SelectReferLocation(QWidget *ParentForm, IZOLTSearchSelectResult *Result,
                         bool AllowMultiSelect) {
    OpenSelect(ParentForm, Result, AllowMultiSelect, false);
}

TfrmReferManager *GetReferFaxRecipients(
    QWidget *ParentForm,
    std::function<void(const QString &Name, const QString &FaxNumber)> Recipient) {
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmReferManager>(&Application(), nullptr);
    Form->GetFaxRecipient(ParentForm, std::move(Recipient));
    return Form;
}

// The popup offers search, add and edit for the field it is bound to. Adding opens a new location,
// because providers are entered inside the location's editor; editing takes a provider id and
// finds the location from it.
TpopReferDoctor::TpopReferDoctor(QWidget *ParentForm, TDataSet *ParentDataSet,
                                 const QString &ParentField)
    : TpopKelvaRecord(ParentForm, ParentDataSet, ParentField,
                      {RefManText("&Search for referring doctor"),
                       RefManText("&Add a new referring doctor"),
                       RefManText("&Edit currently selected referring doctor"),
                       [](QWidget *Parent, IZOLTSearchSelectResult *Receiver) {
                           SelectReferDoctor(Parent, Receiver, false);
                       },
                       [](QWidget *Parent) { AddReferralLocationMDI(Parent); },
                       [](int ID, QWidget *Parent) { EditReferralByDoctorMDI(ID, Parent); }}) {}

TpopReferDoctor::~TpopReferDoctor() = default;

// Same three actions, but the id handed to the edit callback is a location id and goes straight to
// the location's editor.
TpopReferLocation::TpopReferLocation(QWidget *ParentForm, TDataSet *ParentDataSet,
                                     const QString &ParentField)
    : TpopKelvaRecord(ParentForm, ParentDataSet, ParentField,
                      {RefManText("&Search for referring location"),
                       RefManText("&Add a new referring location"),
                       RefManText("&Edit currently selected referring location"),
                       [](QWidget *Parent, IZOLTSearchSelectResult *Receiver) {
                           SelectReferLocation(Parent, Receiver, false);
                       },
                       [](QWidget *Parent) { AddReferralLocationMDI(Parent); },
                       [](int ID, QWidget *Parent) { EditReferralLocationMDI(ID, Parent); }}) {}

TpopReferLocation::~TpopReferLocation() = default;

namespace {
// Registered under the same data ID as the navigator item below, so a change to one must be made
// to the other; sharing LocationsDataID() keeps them equal.
const TZOLTManagerRegistrar ReferManagerRegistrar(ReferDataIncludeShared::LocationsDataID(),
                                                  SearchExClassOf<TfrmReferManager>());

const TZOLTPlugInRegistrar ReferItems([] {
    AddReferenceNavigatorItem({"FDAF8E4466434A34964785DA6BCAB6AF",
                               ZOLTPlugInGroups::LibrariesCommon, "Referring Providers To/From",
                               10, ReferDataIncludeShared::LocationsDataID(), "RefersLarge"},
                              ReferenceNavigatorOpener([] { ManageReferLocationsMDI(nullptr); }));
    AddFaxRecipientListItem("841B6D0023E54AD7B8C5F93F1ED2E97A", "Referring Providers To/From",
                            []() -> IZOLTPlugInItemIntf * {
                                // Makes a new form for each request and returns it as the plug-in
                                // item without opening it; the search starts later, through
                                // GetFaxRecipient.
                                return TfrmZOLTForm::CreateSimModal<TfrmReferManager>(
                                    &Application(), nullptr);
                            });
});
} // namespace
