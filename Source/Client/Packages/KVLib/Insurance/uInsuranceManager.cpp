/*
 * Builds the search window for insurance companies and registers it as the manager and navigator
 * item for their data ID. The constructor sets up the remote request, result fields, criteria rows
 * and address box. Each search passes through BuildWhere, which replaces the search structure the
 * request points to. Rows that come back reach the address box through a data link on the grid's
 * data source. The select functions go through the manager registry by data ID.
 */
#include "uInsuranceManager.h"

#include "uInsuranceEditor.h"
#include "uInsuranceInclude.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchInclude.h"

#include "uZOLTInterfacedObjects.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmInsuranceManager, TfrmKelvaSearchExGridDA)

namespace {

QString Text(const char *Source) {
    return QCoreApplication::translate("uInsuranceManager", Source);
}

// Gives an empty string for a null, closed or empty dataset and for an unknown field, so callers
// can read the current row without testing it first.
QString FieldText(const TDataSet *Data, const char *Name) {
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    TField *Field = Data->FindField(QLatin1String(Name));
    return Field ? Field->AsString() : QString();
}

} // namespace

// Listens to the result dataset for the form: opening, closing and moving between rows end in
// UpdateMailingAddress. It holds a plain pointer to the form, so it must not outlive it.
class TfrmInsuranceManager::TRowLink final : public TDataLink {
public:
    TRowLink(TDataSource *Source, TfrmInsuranceManager *Form)
        : FForm(Form) {
        // FForm is set by the initialiser before this line, so a notification raised while
        // attaching already finds the form.
        SetDataSource(Source);
    }

protected:
    void ActiveChanged() override { FForm->UpdateMailingAddress(); }
    // The field is ignored: a change in one column rereads the whole address.
    void RecordChanged(TField *) override { FForm->UpdateMailingAddress(); }

private:
    TfrmInsuranceManager *FForm;
};

TfrmInsuranceManager::TfrmInsuranceManager(TComponent *AOwner)
    : TfrmKelvaSearchExGridDA(AOwner)
    , FSearch(std::make_unique<TInsuranceManagerSearch>()) {
    SetCaption(Text("Insurance Manager"));
    DataSvc->SetServiceName(QStringLiteral("InsuranceSvc"));
    dtSearch->SetLogicalName(QStringLiteral("InsuranceManager"));
    // Name, type and size of each result column; integers have no length and take 0. FieldText and
    // the grid columns look these names up later, so a renamed entry must be renamed there too.
    struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } const Fields[] = {{"INSURANCEID", TFieldType::ftInteger, 0},
                        {"INSURANCENAME", TFieldType::ftString, 50},
                        {"INSURANCEGROUPID", TFieldType::ftInteger, 0},
                        {"INSURANCEGROUPNAME", TFieldType::ftString, 30},
                        {"INSURANCEINACTIVE", TFieldType::ftString, 1},
                        {"STREET", TFieldType::ftString, 40},
                        {"STREET2", TFieldType::ftString, 25},
                        {"CITY", TFieldType::ftString, 25},
                        {"STATE", TFieldType::ftString, 2},
                        {"ZIPCODE", TFieldType::ftString, 9}};
    for (const auto &F : Fields) {
        TFieldDef &Def = dtSearch->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
        // qstrcmp gives 0 for equal names, so of the ten entries just INSURANCEID becomes part of
        // the key.
        if (qstrcmp(F.Name, "INSURANCEID") == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    TDARemoteRequest &Call = DARemoteDataAdapter->GetDataCall();
    Call.SetMethodName(QStringLiteral("InsuranceManager"));
    Call.Params().clear();
    // The parameter holds a plain pointer. FSearch keeps ownership, so whenever FSearch is
    // replaced this pointer must be replaced with it, as BuildWhere does.
    Call.AddParam(QStringLiteral("Search"), TDARequestParamKind::rpkStruct).Struct = FSearch.get();

    TDBGridColumn *Name = grdSearch->CreateColumn(QStringLiteral("INSURANCENAME"));
    Name->SetCaption(Text("Insurance Company Name"));
    Name->SetWidth(240);
    grdSearch->CreateColumn(QStringLiteral("INSURANCEGROUPNAME"))
        ->SetCaption(Text("Insurance Group"));
    TDBGridColumn *Inactive = grdSearch->CreateColumn(QStringLiteral("INSURANCEINACTIVE"));
    Inactive->SetCaption(Text("Inactive"));
    Inactive->SetKind(TDBGridColumnKind::gckCheck);
    Inactive->SetValueChecked(QStringLiteral("T"));

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    rowCompanyName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowCompanyName->SetCaption(Text("Company Name"));
    rowCompanyName->SetCharCase(TEditCharCase::ecUpperCase);
    rowCompanyName->SetMaxLength(50);
    rowActiveStatus = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowActiveStatus->SetCaption(Text("Active Status"));
    // BuildWhere turns the chosen text back into its position in this list: 0 Any, 1 Active Only,
    // 2 Inactive Only. The order must therefore stay in step with the mapping there.
    rowActiveStatus->SetItems({Text("Any"), Text("Active Only"), Text("Inactive Only")});
    rowActiveStatus->SetDropDownListStyle(true);
    rowActiveStatus->SetText(Text("Active Only"));
    rowGroupName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowGroupName->SetCaption(Text("Group Name"));
    rowGroupName->SetCharCase(TEditCharCase::ecUpperCase);
    rowGroupName->SetMaxLength(30);

    // Without a results box the form itself becomes the parent, and the panel is then not added to
    // a layout.
    pnlMailingAddress = new QGroupBox(Text("Mailing Address of Highlighted Insurance Company"),
                                      boxResults ? boxResults : static_cast<QWidget *>(this));
    pnlMailingAddress->setObjectName(QStringLiteral("pnlMailingAddress"));
    auto *Lines = new QVBoxLayout(pnlMailingAddress);
    lblStreet = new QLabel(pnlMailingAddress);
    lblStreet2 = new QLabel(pnlMailingAddress);
    lblCSZ = new QLabel(pnlMailingAddress);
    for (QLabel *Line : {lblStreet, lblStreet2, lblCSZ})
        Lines->addWidget(Line);
    // The lines close up where one is hidden; the box is no taller than its lines.
    Lines->addStretch();
    pnlMailingAddress->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    if (boxResults && boxResults->layout())
        boxResults->layout()->addWidget(pnlMailingAddress);
    // Created after the box and its labels, because a notification runs UpdateMailingAddress,
    // which writes to them.
    FRowLink = std::make_unique<TRowLink>(dsrSearch, this);
    UpdateMailingAddress();
}

TfrmInsuranceManager::~TfrmInsuranceManager() {
    // The link goes while the form is still whole, so no dataset notification reaches the labels
    // during teardown.
    FRowLink.reset();
}

QString TfrmInsuranceManager::NeedDataID() {
    return InsuranceInclude::DataID();
}

QString TfrmInsuranceManager::NeedDataName(bool Capitalised) {
    return Capitalised ? Text("Insurance Company") : Text("insurance company");
}

void TfrmInsuranceManager::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaSearchExGridDA::FormNeedString(Kind, Text);
    // Kind 3 replaces what the base class wrote; other kinds keep it. The parameter hides the
    // helper of the same name, hence the leading colons.
    if (Kind == 3)
        Text = ::Text("Insurance Manager");
}

QString TfrmInsuranceManager::PKValue() {
    return FieldText(dtSearch, "INSURANCEID");
}

int TfrmInsuranceManager::InsuranceID() const {
    // Without a current row this is 0, since toInt of an empty string gives 0.
    return FieldText(dtSearch, "INSURANCEID").toInt();
}

QString TfrmInsuranceManager::InsuranceName() const {
    return FieldText(dtSearch, "INSURANCENAME");
}

QString TfrmInsuranceManager::InsuranceGroupName() const {
    return FieldText(dtSearch, "INSURANCEGROUPNAME");
}

// Prepares one request. Names and status travel in FSearch, while the where expression is made
// from what ExpList already holds; nothing is added to it here.
void TfrmInsuranceManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                      TDAWhereBuilder &WhereBuilder) {
    // The request carries a new search each time: what an earlier one set never lingers.
    FSearch = std::make_unique<TInsuranceManagerSearch>();
    // The assignment above has destroyed the old structure, and the old parameter still points to
    // it, so the parameters are cleared before the new pointer goes in.
    DARemoteDataAdapter->GetDataCall().Params().clear();
    DARemoteDataAdapter->GetDataCall()
        .AddParam(QStringLiteral("Search"), TDARequestParamKind::rpkStruct)
        .Struct = FSearch.get();
    FSearch->SetShowAll(ShowAll);
    // Show All lists inactive companies too: the criteria say so rather than "Active Only".
    if (ShowAll)
        rowActiveStatus->SetText(Text("Any"));
    // With ShowAll, names typed in the rows stay visible there but are not copied into the
    // request.
    if (!ShowAll) {
        FSearch->SetInsuranceName(rowCompanyName->Text());
        FSearch->SetInsuranceGroupName(rowGroupName->Text());
        // Active Only is found at 1 and gives siActiveOnly, Inactive Only at 2 gives
        // siInactiveOnly. Any at 0, and a text not in the list at -1, both give siAll.
        const int Index = rowActiveStatus->Items().indexOf(rowActiveStatus->Text());
        FSearch->SetActiveStatus(Index == 1   ? TZOLTManagerSearchActive::siActiveOnly
                                 : Index == 2 ? TZOLTManagerSearchActive::siInactiveOnly
                                              : TZOLTManagerSearchActive::siAll);
    }
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmInsuranceManager::ClearParams() {
    rowCompanyName->SetText(QString());
    rowGroupName->SetText(QString());
    rowActiveStatus->SetText(Text("Active Only"));
    // Hidden directly, because nothing here closes the dataset; the next notification from the
    // link decides the visibility again.
    pnlMailingAddress->setVisible(false);
    insSearch->SetFocusedRow(rowCompanyName);
}

// Fills the address lines from the current row and decides whether the box shows. It runs once
// from the constructor and then from the row link.
void TfrmInsuranceManager::UpdateMailingAddress() {
    // The box is null until the constructor has built it, and the labels do not exist before it
    // either.
    if (!pnlMailingAddress)
        return;
    lblStreet->setText(FieldText(dtSearch, "STREET"));
    lblStreet2->setText(FieldText(dtSearch, "STREET2"));
    // No blank line where the address has no second street line.
    lblStreet2->setVisible(!lblStreet2->text().isEmpty());
    QString Zip = FieldText(dtSearch, "ZIPCODE");
    // DisplayText applies the display format the field may carry, where FieldText gives the bare
    // value.
    if (dtSearch->Active() && !dtSearch->IsEmpty())
        if (TField *F = dtSearch->FindField(QStringLiteral("ZIPCODE")))
            Zip = F->DisplayText();
    lblCSZ->setText(
        dtSearch->Active() && !dtSearch->IsEmpty()
            ? ZOLTLib::BuildCSZ(FieldText(dtSearch, "CITY"), FieldText(dtSearch, "STATE"), Zip)
            : QString());
    // isVisibleTo(this) tells whether the grid would show if the form did, so the answer holds
    // while the form itself is still hidden. An open result without rows keeps the box, with empty
    // lines.
    pnlMailingAddress->setVisible(grdSearch->isVisibleTo(this) && dtSearch->Active());
}

void ManageInsuranceMDI(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmInsuranceManager>(&Application());
    Form->Manage(ParentForm);
}

// Differs from MultiSelectInsurance in the fourth argument alone: false here for one company, true
// there for several.
void SelectInsurance(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    ZOLTManagers()->Select(InsuranceInclude::DataID(), ParentForm, true, false, nullptr, ResultIntf,
                           nullptr);
}

void MultiSelectInsurance(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    ZOLTManagers()->Select(InsuranceInclude::DataID(), ParentForm, true, true, nullptr, ResultIntf,
                           nullptr);
}

// -- the pop-up menu

TpopInsurance::TpopInsurance(QWidget *ParentForm, TDataSet *ParentDataSet,
                             const QString &ParentField)
    : TpopKelvaRecord(ParentForm, ParentDataSet, ParentField,
                      {Text("&PowerSearch for Insurance Company"),
                       Text("&Add a new insurance company"),
                       Text("&Edit currently selected insurance company"), SelectInsurance,
                       [](QWidget *Form) { AddInsuranceMDI(Form); }, EditInsuranceMDI}) {}

namespace {

// Uses the same data ID that the select functions ask for; a different one here would leave them
// without this window.
const TZOLTManagerRegistrar InsuranceManagerRegistrar(InsuranceInclude::DataID(),
                                                      SearchExClassOf<TfrmInsuranceManager>());

const TZOLTPlugInRegistrar InsuranceItems([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator);
    Item->Index = QStringLiteral("6E7B31931F1A41B6956D491040C61224");
    Item->GroupIndex = QString::fromLatin1(ZOLTPlugInGroups::LibrariesCommon);
    Item->Title = QStringLiteral("Insurance Companies");
    Item->OrderID = 5;
    Item->Permission = InsuranceInclude::DataID();
    // A missing image leaves Bitmap unset instead of storing an empty picture.
    if (const QImage Image = ZOLTResImage(QStringLiteral("InsurancesLarge")); !Image.isNull())
        Item->Bitmap = std::make_unique<QImage>(Image);
    // Ownership of the item passes to the plug-in, so Item is empty afterwards. The factory makes
    // a new wrapper at each call.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTSearchExPlugInWrapper>(
            SearchExClassOf<TfrmInsuranceManager>(), true, false));
    });
});

} // namespace
