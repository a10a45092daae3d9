/*
 * Shows vital and lab reading definitions in a search window, for managing them or for choosing
 * one. The kinds asked for set the window's mode, and the mode decides the caption, the shape of
 * the Add button and the search type sent to the server. Results land in one table whose current
 * row answers the queries of select mode and steers Edit and Delete to an editor by its kind. The
 * lab editor comes from a slot filled at run time, so code that uses it must cope with null. The
 * free functions at the end create the window, and a registrar ties it to its data ID.
 */
#include "uReadDefinitionManager.h"

#include "uChartsGlobals.h"
#include "uChartsNeighbourWindows.h"
#include "uVitalItemEditor.h"

#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditorBase.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCharts_Intf.h"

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
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

KV_DEFINE_CLASS(TfrmReadDefinitionManager, TfrmKelvaSearchExTreeListDA)

namespace {

// The context string is the lookup key for translations, so a text passed here must match its
// entry under that same context, or the source text is shown.
QString RdManText(const char *Source) {
    return QCoreApplication::translate("uReadDefinitionManager", Source);
}

// Shared by the table's field definitions, the tree columns and the row queries, so that a lookup
// by name cannot drift from the column it means.
const QString RdManKeyField = QStringLiteral("READDEFINITIONID");
const QString RdManNameField = QStringLiteral("READNAME");
const QString RdManTypeField = QStringLiteral("READDEFINITIONTYPE");
const QString RdManUnitNameField = QStringLiteral("UNITNAME");

// Returns a reference to the pointer itself, which lets the setter assign through the call. The
// static sits inside the function and starts as null, so the slot is usable even from another
// file's start-up code.
const TfrmZOLTEditorBaseClass *&LabEditorSlot() {
    static const TfrmZOLTEditorBaseClass *Class = nullptr;
    return Class;
}

// The vitals picture (0) and the labs picture (1).
TCustomImageList *NewKindImages(TComponent *Owner) {
    auto *Images = new TCustomImageList(Owner);
    Images->SetSize(16, 16);
    for (const char *Name : {"VitalsSmall", "LabsSmall"}) {
        QImage Image = ChartsGlobals() ? ChartsGlobals()->Image(QLatin1String(Name)) : QImage();
        // A picture that cannot be had is replaced by a transparent one rather than skipped.
        // Positions carry the meaning here: if the vitals picture were left out, the labs picture
        // would slide from 1 to 0 and lab rows would ask for an index that does not exist.
        if (Image.isNull()) {
            Image = QImage(16, 16, QImage::Format_ARGB32);
            Image.fill(Qt::transparent);
        }
        Images->Add(Image.scaled(16, 16));
    }
    return Images;
}

// Until the lab set-up registers its lab item editor.
void SayLabEditorComesLater() {
    KelMsgBox(RdManText("Lab Reading"), RdManText("Lab Reading"),
              ChartsNeighbourText(TChartsNeighbourKind::nkOrders, RdManText("Lab Item Editor")),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 0, 0, false);
}

// The editor of a kind of definition; null for labs until the lab set-up brings its editor.
const TfrmZOLTEditorBaseClass *EditorOfKind(TReadDefItemType Kind);

} // namespace

// Builds the search call, the criteria rows, the tree and the Add submenu in that order. The mode
// is set last because it reaches for the submenu made just before it.
TfrmReadDefinitionManager::TfrmReadDefinitionManager(TComponent *AOwner)
    : TfrmKelvaSearchExTreeListDA(AOwner)
    , FSearch(std::make_unique<TReadDefinitionManagerSearch>()) {
    DataSvc->SetServiceName(QStringLiteral("ReadDefinitionSvc"));
    dtSearch->SetLogicalName(QStringLiteral("ReadDefinitionManager"));
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } Fields[] = {{"READDEFINITIONID", TFieldType::ftString, 32},
                  {"READNAME", TFieldType::ftString, 100},
                  {"READDATATYPE", TFieldType::ftString, 1},
                  {"READDEFINITIONTYPE", TFieldType::ftString, 1},
                  {"CRITERIASEX", TFieldType::ftString, 1},
                  {"READDEFINITIONINACTIVE", TFieldType::ftString, 1},
                  {"UNITID", TFieldType::ftString, 32},
                  {"UNITNAME", TFieldType::ftString, 50},
                  {"MAPVALUE", TFieldType::ftString, 6},
                  {"IMAGEINDEX", TFieldType::ftInteger, 0}};
    for (const auto &Field : Fields) {
        TFieldDef &Def =
            dtSearch->FieldDefs().Add(QLatin1String(Field.Name), Field.Type, Field.Size);
        // Only READDEFINITIONID is flagged as key. It is the same field the window and the tree
        // are told to use as KeyField, so the three must change together.
        if (RdManKeyField == QLatin1String(Field.Name))
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    this->KeyField = RdManKeyField;
    // The base gets a plain pointer while FSearch keeps ownership, so whenever FSearch is replaced
    // the call has to be set up again, as BuildWhere does.
    UseSearchCall(QStringLiteral("ReadDefinitionManager"), FSearch.get());

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(RdManText("  Standard Criteria"));
    rowReadName = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowReadName->SetCaption(RdManText("Reading Name"));
    rowActiveStatus = AddActiveStatusRow(catStandard);

    tlsSearch->SetKeyField(RdManKeyField);
    tlsSearch->SetImages(NewKindImages(this));
    // The picture of a row is taken from its IMAGEINDEX value, read as a position in the list from
    // NewKindImages: 0 draws the vitals picture, 1 the labs picture.
    tlsSearch->SetImageIndexField(QStringLiteral("IMAGEINDEX"));
    TTreeListColumn *Name = tlsSearch->CreateColumn();
    Name->SetFieldName(RdManNameField);
    Name->SetCaption(RdManText("Reading Name"));
    Name->SetWidth(260);
    Name->SetSorted(TTreeListColumnSort::csUp);
    TTreeListColumn *Inactive = tlsSearch->CreateColumn();
    Inactive->SetFieldName(QStringLiteral("READDEFINITIONINACTIVE"));
    Inactive->SetCaption(RdManText("Inactive"));
    Inactive->SetKind(TTreeListColumnKind::ckCheck);

    mnuAdd = new QMenu(this);
    itmAddVital = mnuAdd->addAction(RdManText("Vital Reading"));
    itmAddVital->setObjectName(QStringLiteral("itmAddVital"));
    itmAddLab = mnuAdd->addAction(RdManText("Lab Reading"));
    itmAddLab->setObjectName(QStringLiteral("itmAddLab"));
    // The menu borrows the tree's own pictures, so an entry looks like the rows it adds. The
    // indexes 0 and 1 rely on NewKindImages having added both pictures.
    const TCustomImageList *Images = tlsSearch->Images();
    itmAddVital->setIcon(Images->GetIcon(0));
    itmAddLab->setIcon(Images->GetIcon(1));
    connect(itmAddVital, &QAction::triggered, this,
            [this] { Guarded([this] { AddOfKind(TReadDefItemType::rdVital); }); });
    connect(itmAddLab, &QAction::triggered, this,
            [this] { Guarded([this] { AddOfKind(TReadDefItemType::rdLab); }); });
    // Starts in rdtAll. Manage or SelectReadDefinition then narrows the kinds before the window is
    // used.
    SetReadDefTypes({TReadDefItemType::rdVital, TReadDefItemType::rdLab});
}

TfrmReadDefinitionManager::~TfrmReadDefinitionManager() = default;

void TfrmReadDefinitionManager::SetReadDefTypes(TReadDefItemTypes ReadDefTypes) {
    // An empty set has to be refused here, since the choice below would otherwise fall through to
    // rdtLab. The throw comes before any member changes, so the earlier mode stays in force.
    if (ReadDefTypes.IsEmpty())
        throw Exception(QStringLiteral("ReadDefTypes is undefined!"));
    const bool Vital = ReadDefTypes.Contains(TReadDefItemType::rdVital);
    const bool Lab = ReadDefTypes.Contains(TReadDefItemType::rdLab);
    // With {rdVital, rdLab} both flags are true and the result is rdtAll; with {rdLab} alone Vital
    // is false and the last branch gives rdtLab.
    FManageMode = Vital && Lab ? TManageReadDefType::rdtAll
                  : Vital      ? TManageReadDefType::rdtVital
                               : TManageReadDefType::rdtLab;
    QString Caption;
    // Kind 3 is the caption, and its text is picked by FManageMode, so the mode must already be
    // set at this point.
    FormNeedString(3, Caption);
    SetCaption(Caption);
    // Only both kinds choose what to add.
    const bool Both = FManageMode == TManageReadDefType::rdtAll;
    // Passing null takes the submenu off again, which matters when a window built for both kinds
    // is narrowed to one.
    itmAdd->setMenu(Both ? mnuAdd : nullptr);
    itmAdd->setText(Both ? RdManText("&Add") : RdManText("Add"));
    // The toolbar may have no tool button for the action, and then the cast gives null and the
    // step is skipped. InstantPopup makes a press open the submenu without triggering the action,
    // so Add() does not run on top of the choice made there.
    if (auto *Button = qobject_cast<QToolButton *>(barManage->widgetForAction(itmAdd)))
        Button->setPopupMode(Both ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
}

bool TfrmReadDefinitionManager::Manage(TReadDefItemTypes ReadDefTypes, QWidget *ParentForm) {
    // Must come before the base opens the window, so that caption, button and search fit the kinds
    // from the start. An empty set throws here and nothing is opened.
    SetReadDefTypes(ReadDefTypes);
    return TfrmKelvaSearchExTreeListDA::Manage(ParentForm);
}

void TfrmReadDefinitionManager::FormNeedString(int Kind, QString &Text) {
    // The base fills the text first, and just the caption is then replaced; the other kinds of
    // string stay as the base gave them.
    TfrmKelvaSearchExTreeListDA::FormNeedString(Kind, Text);
    if (Kind != 3)
        return;
    switch (FManageMode) {
    case TManageReadDefType::rdtVital:
        Text = RdManText("Vital Reading Manager");
        break;
    case TManageReadDefType::rdtLab:
        Text = RdManText("Lab Reading Manager");
        break;
    case TManageReadDefType::rdtAll:
        Text = RdManText("Vital/Lab Reading Manager");
        break;
    }
}

QString TfrmReadDefinitionManager::NeedDataID() {
    return QLatin1String(ReadDefDataIDs::ReadDefinitions);
}

QString TfrmReadDefinitionManager::NeedDataName(bool Capitalised) {
    return Capitalised ? RdManText("Reading Definition") : RdManText("reading definition");
}

void TfrmReadDefinitionManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                           TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TReadDefinitionManagerSearch>();
    // The assignment above has destroyed the structure handed over earlier, so the new address
    // must be handed over before the search runs.
    UseSearchCall(QStringLiteral("ReadDefinitionManager"), FSearch.get());
    using S = TReadDefinitionSearchType;
    FSearch->SetSearchType(FManageMode == TManageReadDefType::rdtVital ? S::rdstVitalReadDefsOnly
                           : FManageMode == TManageReadDefType::rdtLab ? S::rdstLabReadDefsOnly
                                                                       : S::rdstAllReadDefs);
    FSearch->SetShowAll(ShowAll);
    // Showing all drops the name and the active status but not the kind: a vitals window still
    // asks for vitals only.
    if (!ShowAll) {
        FSearch->SetReadName(rowReadName->Text());
        // The position of the chosen status in the pick row is cast straight to the enum, so the
        // row's entries must keep the order of the enum's values.
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmReadDefinitionManager::ClearParams() {
    rowReadName->SetText(QString());
    rowActiveStatus->SetText(rowActiveStatus->Items().value(1));
    insSearch->SetFocusedRow(rowReadName);
}

// Gives an empty string when the table is closed, has no rows or lacks the field, so a caller
// cannot tell these cases from a blank value.
QString TfrmReadDefinitionManager::Column(const QString &FieldName) const {
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return QString();
    TField *Field = dtSearch->FindField(FieldName);
    return Field ? Field->AsString() : QString();
}

QString TfrmReadDefinitionManager::ReadDefinitionName() const {
    return Column(RdManNameField);
}

// Anything but "V" counts as a lab, and so does having no current row, where Column gives an empty
// string. Callers for whom that matters test for a row first, as Edit and Delete do with the ID.
TReadDefItemType TfrmReadDefinitionManager::ReadDefItemType() const {
    return Column(RdManTypeField) == QLatin1String("V") ? TReadDefItemType::rdVital
                                                        : TReadDefItemType::rdLab;
}

QString TfrmReadDefinitionManager::UnitName() const {
    return Column(RdManUnitNameField);
}

void TfrmReadDefinitionManager::AddOfKind(TReadDefItemType Kind) {
    if (AddEditDeleteDisable)
        return;
    const TfrmZOLTEditorBaseClass *Editor = EditorOfKind(Kind);
    if (!Editor) {
        SayLabEditorComesLater();
        return;
    }
    // The application is the editor's owner, not this window. The lab case without an editor has
    // returned by now, so the closing step below runs only after an editor was really used.
    Editor->Create(&Application())->Add(this);
    FinishByShowStyle(true);
}

void TfrmReadDefinitionManager::Add() {
    // Both kinds choose in the submenu; the button alone adds the window's kind.
    AddOfKind(FManageMode == TManageReadDefType::rdtLab ? TReadDefItemType::rdLab
                                                        : TReadDefItemType::rdVital);
}

void TfrmReadDefinitionManager::Edit() {
    const QString ID = Column(RdManKeyField);
    // The missing row has to be caught before the kind is asked for, because ReadDefItemType would
    // answer rdLab and the user would get the lab message.
    if (ID.isEmpty())
        return;
    const TfrmZOLTEditorBaseClass *Editor = EditorOfKind(ReadDefItemType());
    if (!Editor) {
        SayLabEditorComesLater();
        return;
    }
    Editor->NewOrShowExisting(ID, this);
}

// Takes one of three routes. A lab row goes to the registered lab editor if there is one; without
// it the shared DeleteRecord is used with the vital editor's class, but with "lab item" as the
// name, so that the user is not told of a vital; a vital row goes to the vital editor.
void TfrmReadDefinitionManager::Delete() {
    const QString ID = Column(RdManKeyField);
    if (ID.isEmpty())
        return;
    const TfrmZOLTEditorBaseClass *Lab = uReadDefinitionManager::LabItemEditorClass();
    if (ReadDefItemType() == TReadDefItemType::rdLab && Lab)
        Lab->Delete(ID, true, this);
    else if (ReadDefItemType() == TReadDefItemType::rdLab)
        TfrmZOLTEditorDA::DeleteRecord(EditorClassOf<TfrmVitalItemEditor>(), RdManText("lab item"),
                                       ID, true, this);
    else
        EditorClassOf<TfrmVitalItemEditor>().Delete(ID, true, this);
}

void TfrmReadDefinitionManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                            TZOLTMessageParam Param2) {
    TfrmKelvaSearchExTreeListDA::HandMessage(Sender, Msg, Param1, Param2);
    using namespace ReadDefMessages;
    // Group messages count as well as those of definitions. The Active test keeps a window that
    // has not searched yet from running a search because something was saved elsewhere.
    if ((Msg == DefinitionSaved || Msg == DefinitionDeleted || Msg == GroupSaved ||
         Msg == GroupDeleted) &&
        dtSearch->Active())
        RefreshResults();
}

// The custom string is ignored: this entry opens both kinds, with no parent window.
void TReadDefinitionManagerWrapper::Execute(const QString &) {
    uReadDefinitionManager::ManageReadDefinitions(
        {TReadDefItemType::rdVital, TReadDefItemType::rdLab}, nullptr);
}

void uReadDefinitionManager::ManageReadDefinitions(TReadDefItemTypes ReadDefTypes,
                                                   QWidget *ParentForm) {
    // The requested kinds are not applied to a window that is already open. If one stands in
    // rdtAll and vitals alone are asked for, it comes to the front still showing both.
    if (ShowExistingWindow(SearchExClassOf<TfrmReadDefinitionManager>().ClassName()))
        return;
    TfrmZOLTForm::CreateMDI<TfrmReadDefinitionManager>(&Application())
        ->Manage(ReadDefTypes, ParentForm);
}

int uReadDefinitionManager::SelectReadDefinition(TReadDefItemTypes ReadDefTypes,
                                                 QWidget *ParentForm,
                                                 IZOLTSearchSelectResult *Result) {
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmReadDefinitionManager>(&Application(), nullptr);
    // Setting the kinds throws on an empty set, and at that moment the form exists but has not
    // been shown. It is therefore released here before the exception goes on to the caller.
    try {
        Form->SetReadDefTypes(ReadDefTypes);
    } catch (...) {
        Form->deleteLater();
        throw;
    }
    return Form->Select(ParentForm, Result, false, false, nullptr) ? 1 : 0;
}

int uReadDefinitionManager::SelectVitalReadDefinition(QWidget *ParentForm,
                                                      IZOLTSearchSelectResult *Result) {
    return SelectReadDefinition({TReadDefItemType::rdVital}, ParentForm, Result);
}

int uReadDefinitionManager::SelectLabReadDefinition(QWidget *ParentForm,
                                                    IZOLTSearchSelectResult *Result) {
    return SelectReadDefinition({TReadDefItemType::rdLab}, ParentForm, Result);
}

int uReadDefinitionManager::SelectAnyReadDefinition(QWidget *ParentForm,
                                                    IZOLTSearchSelectResult *Result) {
    return SelectReadDefinition({TReadDefItemType::rdVital, TReadDefItemType::rdLab}, ParentForm,
                                Result);
}

// Only the pointer is kept, so the class object must live for as long as it is registered.
void uReadDefinitionManager::SetLabItemEditorClass(const TfrmZOLTEditorBaseClass *EditorClass) {
    LabEditorSlot() = EditorClass;
}

const TfrmZOLTEditorBaseClass *uReadDefinitionManager::LabItemEditorClass() {
    return LabEditorSlot();
}

namespace {
// A null answer is possible for rdLab only; the vital editor is known at compile time. The slot is
// read anew on each call, so a lab editor registered while a manager is open is used from the next
// Add or Edit.
const TfrmZOLTEditorBaseClass *EditorOfKind(TReadDefItemType Kind) {
    return Kind == TReadDefItemType::rdVital ? &EditorClassOf<TfrmVitalItemEditor>()
                                             : uReadDefinitionManager::LabItemEditorClass();
}

// Being a namespace-scope object, it registers the manager during program start-up, without a call
// from elsewhere. Its data ID must stay equal to the one NeedDataID returns.
const TZOLTManagerRegistrar
    ReadDefinitionManagerRegistrar(QLatin1String(ReadDefDataIDs::ReadDefinitions),
                                   SearchExClassOf<TfrmReadDefinitionManager>());
} // namespace
