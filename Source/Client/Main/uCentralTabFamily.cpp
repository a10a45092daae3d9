/*
 * Shows a patient's family as a tree and lets the user move the Central window to one of its
 * members. SetPatient picks the account's responsible patient, reloads tblFamily through the
 * remote adapter with that ID as parameter, and restores the focus. The tree reads the table
 * through dsrFamily and nests rows by patient and responsible-patient ID. SwitchToSelected goes
 * the other way: it remembers the focused ID in FLastPatID and hands it to the Central window
 * given to Init. The column layout is read at the end of construction and written back on
 * destruction.
 */
#include "uCentralTabFamily.h"

#include "uMainItems.h"

#include "uKelvaAddressBook.h"

#include "uZOLTDataList.h"
#include "uZOLTFormPlugInWrappers.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTROSvcClientDataModule.h"

#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmCentralTabFamily, TfrmZOLTDBForm)

namespace {

QString FamilyTr(const char *Text) {
    return QCoreApplication::translate("uCentralTabFamily", Text);
}

// Used both as the tree's component name and as the key of its stored layout, so changing it loses
// touch with layouts already saved.
const QString FamilyTreeItem = QStringLiteral("tlsMain");
const QString FamilyPatientField = QStringLiteral("PATIENTID");
const QString FamilyImageField = QStringLiteral("IMAGEINDEX");
constexpr int FamilyResponsibleImage = 1;

// Table fields, with a caption for those that can be columns. A null caption marks a field that is
// loaded but not shown, so any name added to FamilyColumns needs a caption here.
const struct {
    const char *Name;
    TFieldType Type;
    int Size;
    const char *Caption;
} FamilyFields[] = {
    {"PATIENTID", TFieldType::ftInteger, 0, "ID"},
    {"RESPONSIBLEPATIENTID", TFieldType::ftInteger, 0, nullptr},
    {"LASTNAME", TFieldType::ftString, 20, "Last Name"},
    {"FIRSTNAME", TFieldType::ftString, 15, "First"},
    {"MIDDLENAME", TFieldType::ftString, 15, "Middle"},
    {"GOBYNAME", TFieldType::ftString, 15, nullptr},
    {"CHARTNUMBER", TFieldType::ftString, 10, "Chart Num"},
    {"SEX", TFieldType::ftString, 1, "Sex"},
    {"SOCIALSECURITY", TFieldType::ftString, 9, "SSN"},
    {"BIRTHDATE", TFieldType::ftDateTime, 0, "Date of Birth"},
    {"AGE", TFieldType::ftInteger, 0, "Age"},
    {"BALANCE", TFieldType::ftCurrency, 0, "Balance"},
    {"BALANCEINS", TFieldType::ftCurrency, 0, "w/ Ins"},
};

// The columns in the order the tab shows them.
const char *const FamilyColumns[] = {"LASTNAME",    "FIRSTNAME", "MIDDLENAME",     "PATIENTID",
                                     "CHARTNUMBER", "SEX",       "SOCIALSECURITY", "BIRTHDATE",
                                     "AGE",         "BALANCE",   "BALANCEINS"};

class TCentralFamilyWrapper : public TZOLTEmbeddedFormWrapper {
public:
    // The form is created without an owner and handed straight to the base wrapper.
    TCentralFamilyWrapper()
        : TZOLTEmbeddedFormWrapper(TfrmZOLTForm::Create<TfrmCentralTabFamily>(nullptr)) {}
};

} // namespace

TZOLTPlugInFactoryProc CentralFamilyTabFactory() {
    return
        [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TCentralFamilyWrapper>()); };
}

TfrmCentralTabFamily::TfrmCentralTabFamily(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(FamilyTr("Family"));
    // In the session's service list while the tab lives, so that it follows connection changes.
    auto *Service = new TZOLTROSvcClientDataModule(this, QStringLiteral("PatientSvc"));
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(Service->RemoteSvc());
    // Without middleware globals or their streamer, the adapter keeps whatever streamer it already
    // has.
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    tblFamily = new TDAMemDataTable(this);
    tblFamily->SetName(QStringLiteral("tblFamily"));
    tblFamily->SetRemoteDataAdapter(FAdapter);
    tblFamily->SetLogicalName(QStringLiteral("PatientFamily"));
    for (const auto &F : FamilyFields)
        tblFamily->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    // The image is the responsible-patient glyph on every row.
    KelvaAddressBook::PersistFieldDefs(*tblFamily);
    tblFamily->AddField(FamilyImageField, TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    tblFamily->OnCalcFields = [](TDataSet *Row) {
        Row->FieldByName(FamilyImageField)->SetAsInteger(FamilyResponsibleImage);
    };
    // The query parameter shares its name with the key field, but its value is the family's head,
    // set by SetPatient before each opening.
    tblFamily->Params().Add(FamilyPatientField);
    dsrFamily = new TDataSource(this);
    dsrFamily->SetDataSet(tblFamily);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    popMain = new QMenu(this);
    popMain->setObjectName(QStringLiteral("popMain"));
    actSwitch = new QAction(FamilyTr("Switch to Selected Person"), this);
    actSwitch->setObjectName(QStringLiteral("actSwitch"));
    // Stays disabled until SetPatient has loaded at least one row.
    actSwitch->setEnabled(false);
    actPickColumns = new QAction(FamilyTr("Pick Columns"), this);
    actPickColumns->setObjectName(QStringLiteral("actPickColumns"));
    // Toolbar and menu share the same action objects, so enabling or disabling one takes effect in
    // both places.
    for (QAction *Action : {actSwitch, actPickColumns}) {
        tbrMain->addAction(Action);
        popMain->addAction(Action);
    }
    QObject::connect(actSwitch, &QAction::triggered, this,
                     [this] { Guarded([&] { SwitchToSelected(); }); });
    QObject::connect(actPickColumns, &QAction::triggered, this,
                     [this] { Guarded([&] { tlsMain->ColumnsCustomizing(); }); });
    Layout->addWidget(tbrMain);

    tlsMain = new TdxDBTreeList(this);
    tlsMain->SetName(FamilyTreeItem);
    tlsMain->setParent(Client);
    // Key and parent field together build the tree: a row whose RESPONSIBLEPATIENTID is 40 hangs
    // under the row whose PATIENTID is 40.
    tlsMain->SetKeyField(FamilyPatientField);
    tlsMain->SetParentField(QStringLiteral("RESPONSIBLEPATIENTID"));
    tlsMain->SetImages(MainApplicationSmallGlyphs());
    tlsMain->SetImageIndexField(FamilyImageField);
    // The outer loop sets the column order and the inner one finds the field's caption. A name
    // missing from FamilyFields would simply produce no column.
    for (const char *Name : FamilyColumns)
        for (const auto &F : FamilyFields)
            if (qstrcmp(F.Name, Name) == 0) {
                TTreeListColumn *Column = tlsMain->CreateColumn();
                Column->SetCaption(FamilyTr(F.Caption));
                Column->SetFieldName(QLatin1String(F.Name));
            }
    tlsMain->SetDataSource(dsrFamily);
    tlsMain->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tlsMain, &QWidget::customContextMenuRequested, this,
                     [this](QPoint At) { popMain->popup(tlsMain->viewport()->mapToGlobal(At)); });
    // A double click does not pass through the action, so its enabled state is checked here by
    // hand.
    tlsMain->OnDblClick = [this](TObject *) {
        if (actSwitch->isEnabled())
            SwitchToSelected();
    };
    Layout->addWidget(tlsMain, 1);

    MainUserHighlight(tlsMain);
    FSettings = ZOLTUserFormSettings(
        this, [](TZOLTDataList &List) { List.AddConfigItem(FamilyTreeItem, QString()); });
    // Read only after the columns exist, because a stored layout needs columns to apply to.
    MainReadLayout(FSettings.get(), FamilyTreeItem, tlsMain);
}

// Written in the destructor's body, while both the settings and the tree are still alive.
TfrmCentralTabFamily::~TfrmCentralTabFamily() {
    Guarded([&] { MainWriteLayout(FSettings.get(), FamilyTreeItem, tlsMain); });
}

// The table is closed first, so that the opening below fetches rows for the new parameter value.
// The wait cursor lasts until the method returns, on the early exit too.
void TfrmCentralTabFamily::SetPatient(const PatientPassRec &Patient) {
    const TZOLTSearchWaitCursor Wait;
    tblFamily->Close();
    // An ID of 0 means no responsible patient. With responsible 40 and patient 57 the family of 40
    // is loaded; with responsible 0 it is that of 57.
    FPatientID = Patient.RespPatientID != 0 ? Patient.RespPatientID : Patient.PatientID;
    tblFamily->Params().ParamByName(FamilyPatientField)->SetValue(Variant(FPatientID));
    tblFamily->Open();
    // The lookup or the cast can give null, in which case the field just keeps its own format; the
    // same holds for the balances below.
    if (auto *Birth =
            dynamic_cast<TDateTimeField *>(tblFamily->FindField(QStringLiteral("BIRTHDATE"))))
        Birth->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    for (const char *Money : {"BALANCE", "BALANCEINS"})
        if (auto *F = dynamic_cast<TNumericField *>(tblFamily->FindField(QLatin1String(Money))))
            F->SetDisplayFormat(QStringLiteral("0.00"));
    // An empty family disables switching and leaves here, before any tree node is touched.
    const bool Rows = !tblFamily->IsEmpty();
    actSwitch->setEnabled(Rows);
    if (!Rows)
        return;
    tblFamily->First();
    // The nodes are rebuilt from the newly loaded rows before the top one is asked for.
    tlsMain->RefreshNodes();
    if (TTreeListNode *First = tlsMain->TopNode()) {
        First->SetFocused(true);
        First->Expand(true);
    }
    // Runs after the top node got the focus, so the person last switched to wins if present in
    // this family; otherwise the top node keeps it. The initial -1 means nobody has been switched
    // to yet.
    if (FLastPatID >= 0)
        if (TTreeListNode *Last = tlsMain->FindNodeByKeyValue(Variant(FLastPatID)))
            Last->SetFocused(true);
}

// Does nothing without a focused node or before Init has supplied the Central window.
void TfrmCentralTabFamily::SwitchToSelected() {
    TTreeListNode *Node = tlsMain->FocusedNode();
    if (!Node || !FCentral)
        return;
    // Stored before the call, because the Central window may reload this tab in response, and
    // SetPatient then reads FLastPatID to put the focus back.
    FLastPatID = Node->KeyValue().AsInteger();
    FCentral->SetPatientID(FLastPatID);
}
