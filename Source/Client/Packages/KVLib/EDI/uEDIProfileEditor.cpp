#include "uEDIProfileEditor.h"

#include "uEDIClientScriptEngineCompile.h"
#include "uScriptEditor.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTParamCollectionRO.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"
#include "ZOLT.DB.Lib.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmEDIProfileEditor, TfrmZOLTEditor)

namespace {

QString EdTr(const char *Source) {
    return QCoreApplication::translate("uEDIProfileEditor", Source);
}

const QString EdProfileIDField = QStringLiteral("EDIProfileID");
const QString EdDetailIDField = QStringLiteral("EDIPROFILEDETAILID");
const QString EdFormatIDField = QStringLiteral("FORMATID");
const QString EdFormatOptionsField = QStringLiteral("FORMATOPTIONS");
const QString EdListenerIDField = QStringLiteral("LISTENERPLUGINID");
const QString EdListenerOptionsField = QStringLiteral("LISTENERPLUGINOPTIONS");

// Which detail row a line of the format list shows.
constexpr int EdDetailIDRole = Qt::UserRole + 1;

void EdEditRow(TDataSet *DataSet) {
    if (DataSet->State() == TDataSetState::dsBrowse)
        DataSet->Edit();
}

} // namespace

TEDIProfileIDNames EDIProfileIDNames(const TZOLTIDNamePairList *List) {
    TEDIProfileIDNames Pairs;
    for (int i = 0; List && i < List->Count(); ++i)
        Pairs.emplace_back((*List)[i]->ID(), (*List)[i]->Name());
    return Pairs;
}

void FillEDIProfileIDCombo(TKelDBIDComboBox *Combo, const TEDIProfileIDNames &Pairs) {
    TStringList IDs, Names;
    IDs.Add(QString());
    Names.Add(EdTr("< None >"));
    for (const auto &[ID, Name] : Pairs) {
        IDs.Add(ID);
        Names.Add(Name);
    }
    Combo->SetShowItems(&Names);
    Combo->SetItems(&IDs);
}

TfrmEDIProfileEditor::TfrmEDIProfileEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(EdTr("EDI Profile Editor"));
    SetHelpContext(1409);
    resize(720, 560);
    cdsMain->FieldDefs().Add(EdProfileIDField, TFieldType::ftString, 32);
    FSvcClient = new TZOLTROSvcClientDataModule(this, QStringLiteral("EDIProfileSvc"));
    FSvc = FSvcClient->RemoteSvc()->GetService<IEDIProfileSvc>();

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Header = new QFormLayout;
    edtName = NewDBEdit(QStringLiteral("edtName"), QStringLiteral("EDIProfileName"));
    edtName->setMaxLength(30);
    Header->addRow(EdTr("EDI Profile Name"), edtName);
    chkInactive = new QCheckBox(EdTr("This profile is inactive."), Client);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    Header->addRow(chkInactive);
    Layout->addLayout(Header);

    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain, 1);

    tabFormats = new QWidget;
    auto *FormatsLayout = new QVBoxLayout(tabFormats);
    auto *Incoming = new QGroupBox(EdTr("Incoming Formats"), tabFormats);
    auto *IncomingLayout = new QVBoxLayout(Incoming);
    auto *Bar = new QToolBar(Incoming);
    Bar->setObjectName(QStringLiteral("barFormats"));
    btnAddFormat = new QToolButton(Bar);
    btnAddFormat->setObjectName(QStringLiteral("btnAddFormat"));
    btnAddFormat->setText(EdTr("&Add"));
    btnAddFormat->setPopupMode(QToolButton::InstantPopup);
    mnuAddFormat = new QMenu(btnAddFormat);
    btnAddFormat->setMenu(mnuAddFormat);
    Bar->addWidget(btnAddFormat);
    actDeleteFormat = Bar->addAction(EdTr("&Delete"));
    IncomingLayout->addWidget(Bar);
    splFormats = new QSplitter(Qt::Horizontal, Incoming);
    lstFormats = new QTreeWidget(splFormats);
    lstFormats->setObjectName(QStringLiteral("lstFormats"));
    lstFormats->setHeaderLabels({EdTr("Format Name")});
    lstFormats->setRootIsDecorated(false);
    insFormatOptions = new TInspector(this);
    insFormatOptions->SetName(QStringLiteral("insFormatOptions"));
    insFormatOptions->setParent(splFormats);
    splFormats->addWidget(lstFormats);
    splFormats->addWidget(insFormatOptions);
    IncomingLayout->addWidget(splFormats, 1);
    FormatsLayout->addWidget(Incoming, 1);
    btnEditScript = new QPushButton(EdTr("Edit Script"), tabFormats);
    btnEditScript->setObjectName(QStringLiteral("btnEditScript"));
    FormatsLayout->addWidget(btnEditScript, 0, Qt::AlignLeft);
    pgcMain->addTab(tabFormats, EdTr("Formats / Script"));

    tabListener = new QWidget;
    auto *ListenerLayout = new QVBoxLayout(tabListener);
    cboListener = new TKelDBIDComboBox(this);
    cboListener->SetName(QStringLiteral("cboListener"));
    cboListener->setParent(tabListener);
    cboListener->SetStyle(TComboBoxStyle::csDropDownList);
    cboListener->SetDataSource(dsrMain);
    cboListener->SetDataField(EdListenerIDField);
    TakeChoiceAtOnce(cboListener, cdsMain);
    ListenerLayout->addWidget(cboListener);
    insListenerOptions = new TInspector(this);
    insListenerOptions->SetName(QStringLiteral("insListenerOptions"));
    insListenerOptions->setParent(tabListener);
    ListenerLayout->addWidget(insListenerOptions, 1);
    pgcMain->addTab(tabListener, EdTr("Listener"));

    cdsDetails = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsDetails"),
        QStringLiteral("SELECT * FROM EDIProfileDetails WHERE EDIProfileID = :EDIPROFILEID"),
        {EdDetailIDField});
    dsrDetails = new TDataSource(this);
    dsrDetails->SetName(QStringLiteral("dsrDetails"));
    dsrDetails->SetDataSet(cdsDetails);

    connect(actDeleteFormat, &QAction::triggered, this, [this] { Guarded([&] { DeleteFormat(); }); });
    connect(btnEditScript, &QPushButton::clicked, this, [this] { Guarded([&] { EditScript(); }); });
    connect(lstFormats, &QTreeWidget::currentItemChanged, this,
            [this] { Guarded([&] { CurrentFormatChanged(); }); });
    connect(chkInactive, &QCheckBox::toggled, this, [this](bool On) {
        Guarded([&] {
            if (FShowingFlags)
                return;
            EditMain();
            cdsMain->FieldByName(QStringLiteral("EDIProfileInactive"))
                ->SetAsString(On ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
    UpdateFormatActions();
}

TfrmEDIProfileEditor::~TfrmEDIProfileEditor() {
    // A script editor left open would hand its text to, and compile with, what is gone.
    if (FScriptEditor) {
        FScriptEditor->ForgetCaller();
        FScriptEditor->Close();
    }
    // The collections unhook from their inspectors before the widgets go.
    FFormatOptions.reset();
    FListenerOptions.reset();
}

void TfrmEDIProfileEditor::FormCreate(TObject *Sender) {
    TfrmZOLTEditor::FormCreate(Sender);
    TableName = QStringLiteral("EDIPROFILES");
    SetKeyField(EdProfileIDField);
    pgcMain->setCurrentIndex(0);
    if (TZOLTUIHelper *Helper = ZOLTUIHelper())
        Helper->SetTreeListColors(lstFormats);
    FScript = std::make_unique<TEDIClientScriptEngineCompile>();
}

void TfrmEDIProfileEditor::AfterConstruction() {
    TfrmZOLTEditor::AfterConstruction();
    FFormatOptions = std::make_unique<TZOLTParamCollectionInspector>(insFormatOptions, this);
    FFormats = EDIProfileIDNames(FSvc->GetFormatList(true, false, QString()).get());
    mnuAddFormat->clear();
    for (int i = 0; i < int(FFormats.size()); ++i) {
        QAction *Entry = mnuAddFormat->addAction(FFormats[size_t(i)].second);
        connect(Entry, &QAction::triggered, this, [this, i] { Guarded([&] { AddFormat(i); }); });
    }
    FListenerOptions = std::make_unique<TZOLTParamCollectionInspector>(insListenerOptions, this);
    FillEDIProfileIDCombo(cboListener, EDIProfileIDNames(FSvc->GetListenerList().get()));
}

bool TfrmEDIProfileEditor::Add(const QString &PlugInItemTypeID, QWidget *AParentForm) {
    FTypeID = PlugInItemTypeID;
    return TfrmZOLTEditor::Add(AParentForm);
}

IEDIProfileSvc *TfrmEDIProfileEditor::EDIProfileSvc() const {
    return FSvc.get();
}

QString TfrmEDIProfileEditor::ProfileID() const {
    return cdsMain->Active() ? cdsMain->FieldByName(EdProfileIDField)->AsString() : QString();
}

void TfrmEDIProfileEditor::EditMain() {
    EdEditRow(cdsMain);
}

void TfrmEDIProfileEditor::TakeChoiceAtOnce(TKelDBIDComboBox *Combo, TDataSet *DataSet) {
    connect(Combo, &QComboBox::activated, this, [DataSet] {
        Guarded([&] {
            if (DataSet->Active() && DataSet->State() != TDataSetState::dsBrowse)
                DataSet->UpdateRecord();
        });
    });
}

void TfrmEDIProfileEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    cdsMain->FieldByName(QStringLiteral("EDIPROFILETYPEID"))->SetAsString(FTypeID);
    cdsMain->FieldByName(QStringLiteral("EDIProfileInactive"))->SetAsString(QStringLiteral("F"));
}

void TfrmEDIProfileEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    pgcMain->setCurrentIndex(0);
    cdsDetails->Close();
    if (auto *Query = dynamic_cast<TZOLTAbstractQuery *>(cdsDetails->Provider()->DataSet()))
        Query->ParamByName(QStringLiteral("EDIPROFILEID"))->SetAsString(ProfileID());
    cdsDetails->Open();
    FillFormatList();
    if (TField *Listener = cdsMain->FindField(EdListenerIDField))
        Listener->OnChange = [this](TField *) { LoadListenerOptions(); };
    LoadListenerOptions();
}

void TfrmEDIProfileEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    FShowingFlags = true;
    chkInactive->setChecked(
        cdsMain->FieldByName(QStringLiteral("EDIProfileInactive"))->AsString() ==
        QLatin1String("T"));
    FShowingFlags = false;
}

QString TfrmEDIProfileEditor::FormatNameOf(const QString &FormatID) const {
    const QString ID = FormatID.trimmed();
    for (const auto &[PairID, Name] : FFormats)
        if (PairID == ID)
            return Name;
    return QString();
}

void TfrmEDIProfileEditor::FillFormatList() {
    FFillingFormats = true;
    lstFormats->clear();
    const QString Current =
        cdsDetails->IsEmpty() ? QString() : cdsDetails->FieldByName(EdDetailIDField)->AsString();
    QTreeWidgetItem *CurrentItem = nullptr;
    cdsDetails->DisableControls();
    cdsDetails->First();
    while (!cdsDetails->Eof()) {
        auto *Line = new QTreeWidgetItem(lstFormats);
        Line->setText(0, FormatNameOf(cdsDetails->FieldByName(EdFormatIDField)->AsString()));
        const QString ID = cdsDetails->FieldByName(EdDetailIDField)->AsString();
        Line->setData(0, EdDetailIDRole, ID);
        if (ID == Current || !CurrentItem)
            CurrentItem = Line;
        cdsDetails->Next();
    }
    if (!Current.isEmpty())
        cdsDetails->Locate(EdDetailIDField, Variant(Current));
    cdsDetails->EnableControls();
    lstFormats->setCurrentItem(CurrentItem);
    FFillingFormats = false;
    UpdateFormatActions();
    ShowFormatOptions();
}

void TfrmEDIProfileEditor::CurrentFormatChanged() {
    if (FFillingFormats)
        return;
    if (QTreeWidgetItem *Line = lstFormats->currentItem())
        cdsDetails->Locate(EdDetailIDField, Variant(Line->data(0, EdDetailIDRole).toString()));
    ShowFormatOptions();
}

void TfrmEDIProfileEditor::UpdateFormatActions() {
    actDeleteFormat->setEnabled(cdsDetails->Active() && !cdsDetails->IsEmpty());
}

void TfrmEDIProfileEditor::AddFormat(int Position) {
    if (Position < 0 || Position >= int(FFormats.size()))
        return;
    const auto &[ID, Name] = FFormats[size_t(Position)];
    if (cdsDetails->Locate(EdFormatIDField, Variant(ID)))
        return;
    cdsDetails->Append();
    cdsDetails->FieldByName(EdDetailIDField)->SetAsString(ZOLTEditorNewStringID());
    cdsDetails->FieldByName(QStringLiteral("EDIPROFILEID"))->SetAsString(ProfileID());
    cdsDetails->FieldByName(EdFormatIDField)->SetAsString(ID);
    cdsDetails->Post();
    SetModified(true);
    FillFormatList();
}

void TfrmEDIProfileEditor::DeleteFormat() {
    if (!cdsDetails->Active() || cdsDetails->IsEmpty())
        return;
    cdsDetails->Delete();
    SetModified(true);
    FillFormatList();
}

void TfrmEDIProfileEditor::LoadOptions(TZOLTParamCollectionInspector &Coll,
                                       std::unique_ptr<TZOLTParamCollItemsRO> Definitions,
                                       const QString &Stored) {
    Coll.Clear();
    Coll.RenderCollection();
    if (!Definitions || Definitions->Count() == 0)
        return;
    TZOLTParamCollectionROHelper::LoadFromRO(Coll, *Definitions);
    Coll.ReadFromString(Stored);
    Coll.RenderCollection();
}

void TfrmEDIProfileEditor::StoreOptions(TDataSet *DataSet, const QString &Field,
                                        TZOLTParamCollectionInspector &Coll) {
    EdEditRow(DataSet);
    DataSet->FieldByName(Field)->SetAsString(Coll.BuildString());
    DataSet->Post();
}

void TfrmEDIProfileEditor::ShowFormatOptions() {
    if (!FFormatOptions)
        return;
    if (!cdsDetails->Active() || cdsDetails->IsEmpty()) {
        LoadOptions(*FFormatOptions, nullptr, QString());
        return;
    }
    const QString ID = cdsDetails->FieldByName(EdFormatIDField)->AsString().trimmed();
    const QString Stored = cdsDetails->FieldByName(EdFormatOptionsField)->AsString();
    LoadOptions(*FFormatOptions, FSvc->GetFormatOptions(ID, true), Stored);
}

void TfrmEDIProfileEditor::LoadListenerOptions() {
    if (!FListenerOptions || !cdsMain->Active())
        return;
    const QString ID = cdsMain->FieldByName(EdListenerIDField)->AsString();
    LoadOptions(*FListenerOptions,
                ID.trimmed().isEmpty() ? nullptr : FSvc->GetListenerOptions(ID),
                cdsMain->FieldByName(EdListenerOptionsField)->AsString());
}

bool TfrmEDIProfileEditor::ParamCollCustomItemExecute(TZOLTParamCollItem *) {
    return false;
}

void TfrmEDIProfileEditor::ParamCollModified(TZOLTParamCollItem *Item) {
    SetModified(true);
    if (!Item)
        return;
    if (Item->Owner == FFormatOptions.get() && cdsDetails->Active() && !cdsDetails->IsEmpty())
        StoreOptions(cdsDetails, EdFormatOptionsField, *FFormatOptions);
    else if (Item->Owner == FListenerOptions.get()) {
        EditMain();
        cdsMain->FieldByName(EdListenerOptionsField)->SetAsString(FListenerOptions->BuildString());
    }
}

void TfrmEDIProfileEditor::EditScript() {
    FScriptEditor = TfrmScriptEditor::EditScriptMDI<TfrmEDIProfileScriptEditor>(
        cdsMain->FieldByName(QStringLiteral("EDIPROFILESCRIPT"))->AsString(),
        cdsMain->FieldByName(QStringLiteral("EDIPROFILETOKENVALS"))->AsString(), FScript.get(),
        this, this, 1, true);
}

void TfrmEDIProfileEditor::SaveScript(const QString &ScriptText, int) {
    EditMain();
    cdsMain->FieldByName(QStringLiteral("EDIPROFILESCRIPT"))->SetAsString(ScriptText);
}

void TfrmEDIProfileEditor::SaveTokens(const QString &TokenText, int) {
    EditMain();
    cdsMain->FieldByName(QStringLiteral("EDIPROFILETOKENVALS"))->SetAsString(TokenText);
}

bool TfrmEDIProfileEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    if (cdsMain->State() != TDataSetState::dsBrowse)
        cdsMain->UpdateRecord();
    if (!cdsMain->FieldByName(QStringLiteral("EDIProfileName"))->AsString().trimmed().isEmpty())
        return true;
    IssueAtControl(edtName, EdTr("Problem"),
                   EdTr("The EDI profile name is required.  Please enter a value for it."),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmEDIProfileEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    {
        // The profile, its formats and the type's row reach the server together, or none.
        TZOLTTransaction Transaction;
        if (cdsMain->FieldByName(EdListenerIDField)->AsString().trimmed().isEmpty()) {
            EditMain();
            cdsMain->FieldByName(EdListenerIDField)->Clear();
            cdsMain->FieldByName(EdListenerOptionsField)->Clear();
        }
        if (cdsMain->State() != TDataSetState::dsBrowse)
            cdsMain->Post();
        ZOLTAdminApplyInTransaction({cdsMain, cdsDetails});
        SaveProfileTypeData();
        Transaction.Commit();
    }
    // The profile is saved: a failure from here on is told, and rolls nothing back.
    try {
        FSvc->ForceEDIClientConfigRefresh();
    } catch (const EAbort &) {
    } catch (...) {
        HandleException();
    }
    try {
        TGUIDNotifier Notifier;
        Notifier.ID = ProfileID();
        AppMessage(this, QString(), 216, reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
    } catch (const EAbort &) {
    } catch (...) {
        HandleException();
    }
}

void TfrmEDIProfileEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("EDIPROFILES");
    else if (Kind == 3)
        Text = EdTr("EDI Profile");
    else if (Kind == 4)
        Text = EdTr("EDI profile");
}

void TfrmEDIProfileEditor::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTEditor::FormClose(Sender, Action);
    if (TField *Listener = cdsMain->Active() ? cdsMain->FindField(EdListenerIDField) : nullptr)
        Listener->OnChange = nullptr;
}
