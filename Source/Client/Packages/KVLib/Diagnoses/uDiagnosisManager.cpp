/*
 * Searches diagnosis codes on the server and lists them in a tree. CheckValidity tests the
 * criteria typed into the inspector rows, BuildWhere copies them into the structure of the
 * DiagnosisManager call, and the answer arrives in dtSearch, which feeds the tree, the column
 * accessors and the Convert button. GetResults adds a local filter for the one code set the call
 * cannot ask for. Form message 5, sent after a code is saved or deactivated, makes an open manager
 * search again. The functions after the class open the same form for managing, choosing or
 * embedding, and the pop-up menu combines them with the editor's openers.
 */
#include "uDiagnosisManager.h"

#include "uDiagnosisConversionMain.h"
#include "uDiagnosisDataIncludeShared.h"
#include "uDiagnosisEditor.h"
#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RO/Proxy.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmDiagnosisManager, TfrmKelvaSearchExTreeListDA)

namespace {

QString DiagManText(const char *Source) {
    return QCoreApplication::translate("uDiagnosisManager", Source);
}

// The code-type pick: "Any" first, then the code sets as the constants list them.
QStringList CodeTypeItems() {
    // The positions matter: BuildWhere takes item 1 as ICD-9 and item 2 as ICD-10, so the
    // constants have to list these two first and in this order.
    QStringList Items{DiagManText("Any")};
    const TDiagnosisCodeTypeConsts &Types = DiagnosisDataIncludeShared().CodeTypes();
    for (int I = 0; I < Types.Count(); ++I)
        Items << Types.GetItem(I)->Name();
    return Items;
}

} // namespace

TCustomImageList *NewDiagnosisBillableImages(TComponent *Owner) {
    auto *Images = new TCustomImageList(Owner);
    Images->SetSize(16, 16);
    // Two 16 by 16 images side by side: the left half becomes image 0 and the right half, left
    // transparent, image 1. The 10 pixel dot starts at 3, which leaves 3 pixels free on each side.
    QImage Strip(32, 16, QImage::Format_ARGB32);
    Strip.fill(Qt::transparent);
    QPainter Painter(&Strip);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(0, 160, 0));
    Painter.drawEllipse(QRectF(3, 3, 10, 10));
    // Drawing has to be finished before the image list reads the strip.
    Painter.end();
    Images->Add(Strip);
    return Images;
}

TfrmDiagnosisManager::TfrmDiagnosisManager(TComponent *AOwner)
    : TfrmKelvaSearchExTreeListDA(AOwner)
    , FSearch(std::make_unique<TDiagnosisManagerSearch>()) {
    const TKelvaRecordKind &Kind = DiagnosisRecordKind();
    const TDiagnosisDataIncludeSharedFields &F = DiagnosisDataIncludeShared().Fields();
    SetCaption(DiagManText("Diagnosis Manager"));
    SetHelpContext(1173);
    DataSvc->SetServiceName(Kind.ServiceName);
    dtSearch->SetLogicalName(Kind.ManagerTable);
    // The columns come from the shared record kind, not from a list kept here; the one that
    // matches its key field is flagged as the key.
    for (const TKelvaRecordKindField &Field : Kind.ManagerFields) {
        TFieldDef &Def = dtSearch->FieldDefs().Add(Field.FieldName, Field.DataType, Field.Size);
        if (Field.FieldName == Kind.KeyField)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    KeyField = Kind.KeyField;
    // Hands over a bare pointer while FSearch keeps the ownership, so this call has to be repeated
    // whenever FSearch gets a new structure, as BuildWhere does.
    UseSearchCall(QStringLiteral("DiagnosisManager"), FSearch.get());

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(DiagManText("Standard"));
    rowCode = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowCode->SetCaption(DiagManText("Code"));
    rowCode->SetCharCase(TEditCharCase::ecUpperCase);
    rowDiagnosis = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowDiagnosis->SetCaption(DiagManText("Diagnosis"));
    rowDiagnosis->SetCharCase(TEditCharCase::ecUpperCase);
    rowActiveStatus = AddActiveStatusRow(catStandard);
    rowCodeType = insSearch->AddRow<TInspectorPickRow>(catStandard);
    rowCodeType->SetCaption(DiagManText("Code Type"));
    rowCodeType->SetItems(CodeTypeItems());
    rowCodeType->SetDropDownListStyle(true);
    rowCodeType->SetText(rowCodeType->Items().value(0));
    itmShowAll->setVisible(false);

    tlsSearch->SetKeyField(F.DiagnosisCodeID);
    tlsSearch->SetImages(NewDiagnosisBillableImages(this));
    // This result column picks the image of each row: 0 draws the green dot, 1 nothing.
    tlsSearch->SetImageIndexField(QStringLiteral("IMAGEINDEX"));
    // Returns the new column so that the caller can set its sorting, width or kind in the same
    // statement.
    const auto AddColumn = [this](const QString &Field, const char *Caption) {
        TTreeListColumn *Column = tlsSearch->CreateColumn();
        Column->SetFieldName(Field);
        Column->SetCaption(DiagManText(Caption));
        return Column;
    };
    AddColumn(F.DiagnosisCode, "Code")->SetSorted(TTreeListColumnSort::csUp);
    AddColumn(F.DiagnosisCodeName, "Diagnosis")->SetWidth(300);
    TTreeListColumn *Type = AddColumn(F.CodeType, "Type");
    AddColumn(F.DiagnosisCodeInactive, "Inactive")->SetKind(TTreeListColumnKind::ckCheck);
    // The stored code set shows as its caption.
    tlsSearch->OnCustomDrawCell = [Type](TObject *, TTreeListCellDraw &Cell) {
        // Only the drawn text changes. The record keeps the stored ID, which the filter in
        // GetResults compares. An ID without a known name is drawn as it is.
        if (Cell.Column == Type)
            Cell.Text =
                DiagnosisDataIncludeShared().CodeTypes().GetItemNameDef(Cell.Text, Cell.Text);
    };

    barTools = new QToolBar(DiagManText("Tools"), boxResults);
    barTools->setObjectName(QStringLiteral("barTools"));
    itmConvert = barTools->addAction(DiagManText("Convert"));
    itmConvert->setObjectName(QStringLiteral("itmConvert"));
    // Stays off until GetResults finds a row to convert.
    itmConvert->setEnabled(false);
    connect(itmConvert, &QAction::triggered, this, [this] { Guarded([this] { ConvertClick(); }); });
    // Goes in as the third item of the results box. If that box has another kind of layout, the
    // bar is not placed in it but still belongs to boxResults.
    if (auto *Results = qobject_cast<QBoxLayout *>(boxResults->layout()))
        Results->insertWidget(2, barTools);
}

TfrmDiagnosisManager::~TfrmDiagnosisManager() = default;

QString TfrmDiagnosisManager::NeedDataID() {
    return DiagnosisDataIncludeShared().DataID();
}

QString TfrmDiagnosisManager::NeedDataName(bool Capitalised) {
    return DiagnosisRecordKind().DataName(Capitalised);
}

void TfrmDiagnosisManager::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaSearchExTreeListDA::FormNeedString(Kind, Text);
    // Only kind 3, the name, differs from the base: it becomes the title of the manager instead of
    // the name of a record.
    if (Kind == 3)
        Text = DiagManText("Diagnosis Manager");
}

// Gives an empty string in three cases: the table is closed, it has no rows, or it lacks the
// field. Callers therefore need no check of their own before a search has run.
QString TfrmDiagnosisManager::Column(const QString &FieldName) const {
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return QString();
    TField *Field = dtSearch->FindField(FieldName);
    return Field ? Field->AsString() : QString();
}

int TfrmDiagnosisManager::DiagnosisCodeID() const {
    // An empty string converts to 0, which is how Delete recognises that there is no current row.
    return Column(DiagnosisDataIncludeShared().Fields().DiagnosisCodeID).toInt();
}

QString TfrmDiagnosisManager::DiagnosisCode() const {
    return Column(DiagnosisDataIncludeShared().Fields().DiagnosisCode);
}

QString TfrmDiagnosisManager::DiagnosisCodeName() const {
    return Column(DiagnosisDataIncludeShared().Fields().DiagnosisCodeName);
}

bool TfrmDiagnosisManager::CheckValidity() {
    if (!TfrmKelvaSearchExTreeListDA::CheckValidity())
        return false;
    // Active status and code type do not count as criteria, and neither do spaces alone: picking
    // just "ICD-10" is refused.
    if (!rowCode->Text().trimmed().isEmpty() || !rowDiagnosis->Text().trimmed().isEmpty())
        return true;
    IssueAtControl(insSearch, DiagManText("Problem"),
                   DiagManText("There is no search criteria entered.  You must enter at least "
                               "one criteria to do a search."),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

// The first argument, ShowAll, is not used: the criteria are passed on the same way in both cases.
void TfrmDiagnosisManager::BuildWhere(bool, TZOLTDADynWhereExpList &ExpList,
                                      TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TDiagnosisManagerSearch>();
    // The assignment above destroyed the previous structure, so the search call must get the new
    // pointer before anything uses it.
    UseSearchCall(QStringLiteral("DiagnosisManager"), FSearch.get());
    FSearch->SetDiagnosisName(rowDiagnosis->Text());
    FSearch->SetDiagnosisCode(rowCode->Text());
    using C = TDiagnosisManagerSearchCodeType;
    // Position 0 is "Any", and a text not in the list gives -1. Both end as ctAny, as does SNOMED
    // CT, which GetResults then narrows down.
    const int Type = int(rowCodeType->Items().indexOf(rowCodeType->Text()));
    FSearch->SetCodeType(Type == 1 ? C::ctICD9 : Type == 2 ? C::ctICD10 : C::ctAny);
    // The position in the status list is cast straight to the enum, so the items of that row and
    // the enum values have to keep the same order.
    FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmDiagnosisManager::GetResults(bool ShowAll) {
    // The search has no SNOMED CT set: it asks for every set and only SM rows are kept here.
    const TDiagnosisCodeTypeConsts &Types = DiagnosisDataIncludeShared().CodeTypes();
    const bool SNOMED = rowCodeType->Text() == Types.SNOMEDCT->Name();
    // The expression is set for every search but switched on only for SNOMED CT, so a later search
    // for another set shows all its rows again. Both are set before the base fetches the results.
    dtSearch->SetFilter(
        QStringLiteral("%1 = '%2'")
            .arg(DiagnosisDataIncludeShared().Fields().CodeType, Types.SNOMEDCT->ID()));
    dtSearch->SetFiltered(SNOMED);
    TfrmKelvaSearchExTreeListDA::GetResults(ShowAll);
    itmConvert->setEnabled(dtSearch->Active() && !dtSearch->IsEmpty());
}

// Does not call the base, so a criteria row added to this form has to be reset here as well.
void TfrmDiagnosisManager::ClearParams() {
    rowCode->SetText(QString());
    rowDiagnosis->SetText(QString());
    rowCodeType->SetText(rowCodeType->Items().value(0));
    // The default is the second item, "Active Only", not the first as with the code type.
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    insSearch->SetFocusedRow(rowDiagnosis);
}

void TfrmDiagnosisManager::Delete() {
    // Taken before the base step, so the code deactivated is the one that was current when Delete
    // was called.
    const int ID = DiagnosisCodeID();
    TfrmKelvaSearchExTreeListDA::Delete();
    // The answer is not needed: a deactivation sends message 5, and HandMessage then refreshes the
    // list. True makes it ask the user first.
    if (ID != 0)
        DeleteDiagnosis(ID, true, this);
}

void TfrmDiagnosisManager::ConvertClick() {
    TfrmDiagnosisConversionMain::CreateAndOpen(DiagnosisCode(), nullptr, nullptr);
}

void TfrmDiagnosisManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmKelvaSearchExTreeListDA::HandMessage(Sender, Msg, Param1, Param2);
    // The editor and DeleteDiagnosis send 5 only after their commit, so the repeated search
    // already sees the change.
    if (Msg == 5 || Msg == 51)
        RefreshResults();
}

void ManageDiagnosisMDI(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmDiagnosisManager>(ParentForm);
}

int SelectDiagnosis(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    // The last argument separates the two choosers: false picks one code, true allows several.
    return SelectSearchEx<TfrmDiagnosisManager>(ParentForm, ResultIntf, false);
}

int MultiSelectDiagnosis(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    return SelectSearchEx<TfrmDiagnosisManager>(ParentForm, ResultIntf, true);
}

TfrmDiagnosisManager *EmbedDiagnosisManager(QWidget *OwnerControl) {
    auto *Form = TfrmZOLTForm::CreateEmbedded<TfrmDiagnosisManager>(OwnerControl);
    Form->Manage(nullptr);
    return Form;
}

// -- the pop-up menu

TpopDiagnosis::TpopDiagnosis(QWidget *ParentForm, TDataSet *ParentDataSet,
                             const QString &ParentField)
    : TpopKelvaRecord(ParentForm, ParentDataSet, ParentField,
                      {DiagManText("&Search for diagnosis"), DiagManText("&Add a new diagnosis"),
                       DiagManText("&Edit currently selected diagnosis"),
                       [](QWidget *Form, IZOLTSearchSelectResult *Receiver) {
                           // The number returned is dropped; the chosen key reaches the menu's
                           // field through Receiver.
                           SelectDiagnosis(Form, Receiver);
                       },
                       [](QWidget *Form) { AddDiagnosisMDI(Form); },
                       [](int ID, QWidget *Form) { EditDiagnosisMDI(ID, Form); }}) {}

// The caller owns the menu, which is destroyed with the returned pointer and so has to be kept for
// as long as it is in use.
std::unique_ptr<TpopDiagnosis> TpopDiagnosis::CreatePopup(QWidget *ParentForm,
                                                          TDataSet *ParentDataSet,
                                                          const QString &ParentField) {
    return std::make_unique<TpopDiagnosis>(ParentForm, ParentDataSet, ParentField);
}

namespace {
// Ties the manager class to the same data ID as the editor's registrar, also during static
// initialisation.
const TZOLTManagerRegistrar DiagnosisManagerRegistrar(DiagnosisDataIncludeShared().DataID(),
                                                      SearchExClassOf<TfrmDiagnosisManager>());
} // namespace
