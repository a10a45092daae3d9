/*
 * Maintains reading graphs, which plot a reading against age or another reading, and draws them
 * for a patient. One record description supplies the fields from which both the editor and the
 * manager are built. The editor keeps three linked tables, the graph, its data readings and their
 * points, filters the points to the current data reading, and saves all three in one update. The
 * manager's export and the preview both ask the server for a file ID first and then download that
 * file. The registrars at the end make the editor and manager known under the record's data ID.
 */
#include "uReadGraphs.h"

#include "uReadDefinitionIncludeShared.h"
#include "uReadDefinitionManager.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFileTransferHelpers.h"
#include "uZOLTMessageBox.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSearchExBaseDA.h"
#include "uZOLTUIHelper.h"

#include "KelDBIDComboBox.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"

#include "UI/DBChart.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmReadGraphEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmReadGraphManager, TfrmKelvaNameStatusManager)
KV_DEFINE_CLASS(TfrmReadGraphPreview, TfrmZOLTForm)

namespace {

// Texts are looked up under the one context "uReadGraphs", so translations stored under that name
// are lost to this code if it changes.
QString RgText(const char *Source) {
    return QCoreApplication::translate("uReadGraphs", Source);
}

const QString RgDataID = QStringLiteral("Reading Graphs");
const QString RgKey = QStringLiteral("READGRAPHID");
// The key of a data reading. Its points carry it too, and FilterItems matches on it.
const QString RgDataKey = QStringLiteral("READGRAPHDATAID");
const QString RgItemKey = QStringLiteral("READGRAPHDATAITEMID");
// Stands in READDEFINITIONIDX in place of a definition's ID when X is an age. Code that looks a
// definition up by that field has to test for it first, as OpenDatasets does.
const QString RgAge = QStringLiteral("AGE");

// The client of the EMR server's reading graph service for one call.
class TReadGraphSvcClient : public TZOLTROSvcClientDataModule {
public:
    // No owner is passed, so the client lives just as long as the scope or expression that makes
    // it.
    TReadGraphSvcClient()
        : TZOLTROSvcClientDataModule(nullptr, QStringLiteral("ReadGraphSvc")) {}
    TInterfacePtr<IReadGraphSvc> Svc() const {
        return TZOLTROSvcClientDataModule::Svc<IReadGraphSvc>();
    }
};

// The server's file into Path; false when it did not arrive whole.
bool DownloadServerFile(const QString &FileID, const QString &Path) {
    // Queue is declared first so that it is destroyed last: Transfer works through a service
    // obtained from it.
    TZOLTROSvcClientDataModule Queue(nullptr, QStringLiteral("ServerToClientFileTransferQueueSvc"));
    TZOLTServerToClientFileTransferQueueSvcHelper Transfer(
        Queue.RemoteSvc()->GetService<IZOLTServerToClientFileTransferQueueSvc>());
    return Transfer.GetFile(FileID, Path);
}

// Fills two parallel lists, where the code at an index belongs to the caption at the same index,
// so the two must grow together. Entries are appended behind whatever the lists already hold.
void Choices(const TZOLTConstListStr &List, TStrings &Codes, TStrings &Captions) {
    for (int I = 0; I < List.Count(); ++I) {
        Codes.Add(List.Item(I)->ID);
        Captions.Add(List.Item(I)->Name);
    }
}

// Gives the same kind of list as code and caption pairs, the form a grid column's SetValueCaptions
// takes, in the list's own order.
QList<QPair<QString, QString>> Captions(const TZOLTConstListStr &List) {
    QList<QPair<QString, QString>> Result;
    for (int I = 0; I < List.Count(); ++I)
        Result.append({List.Item(I)->ID, List.Item(I)->Name});
    return Result;
}

// Both detail tables are made here with the graph's key as the last argument. OpenDatasets then
// looks for a parameter of that name on each of them to load one graph's rows.
TDAMemDataTable *DetailTable(TComponent *Owner, TDARemoteDataAdapter *Adapter, const char *Name,
                             const QString &Key, std::vector<TKelvaRecordKindField> Fields) {
    return KelvaAddressBook::NewDetailTable(Owner, Adapter, QLatin1String(Name), Key,
                                            std::move(Fields), RgKey);
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. Doing it in the
// destructor gives that restore on early returns and exceptions as well.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Anything but an explicit Yes counts as a refusal.
bool Confirmed(const QString &Question) {
    return AppMsgBox(RgText("Confirm Delete"), RgText("Confirm Delete"), Question, QString(),
                     QString(), TZOLTMessageBoxKind::fkConfirmation,
                     TZOLTMessageBoxButtons::fbYesNo, 1, 0, ZOLTSoundOn(),
                     nullptr) == TZOLTMessageBoxResult::frYes;
}

} // namespace

// Built once, on the first call, and shared by reference afterwards. The captions are therefore
// translated at that moment and stay in that language for the rest of the run.
const TKelvaRecordKind &ReadGraphRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = RgDataID;
        K.DisplayName = RgText("Reading Graph");
        K.ServiceName = QStringLiteral("ReadGraphSvc");
        K.KeyField = RgKey;
        K.EditorCaption = RgText("Reading Graph");
        K.EditorTable = QStringLiteral("ReadGraphEditor");
        K.DatabaseTable = QStringLiteral("CHREADGRAPH");
        // The editor's constructor looks several of these up by name and uses the result directly,
        // so a field renamed or removed here has to be changed there too.
        K.EditorFields = {
            {RgKey, F::ftString, 32, {}},
            {QStringLiteral("READGRAPHNAME"), F::ftString, 50, RgText("Graph Name")},
            {QStringLiteral("READGRAPHINACTIVE"), F::ftString, 1, {}},
            {QStringLiteral("READDEFINITIONIDX"), F::ftString, 32, {}},
            {QStringLiteral("READDEFINITIONIDY"), F::ftString, 32, {}},
            {QStringLiteral("STARTX"), F::ftInteger, 0, RgText("Axis Start")},
            {QStringLiteral("ENDX"), F::ftInteger, 0, RgText("Axis End")},
            {QStringLiteral("INCX"), F::ftInteger, 0, RgText("Increment")},
            {QStringLiteral("STARTY"), F::ftInteger, 0, RgText("Axis Start")},
            {QStringLiteral("ENDY"), F::ftInteger, 0, RgText("Axis End")},
            {QStringLiteral("INCY"), F::ftInteger, 0, RgText("Increment")},
            {QStringLiteral("PRIMARYUNITSX"), F::ftString, 32, RgText("Target Unit"), false, false,
             [](TStrings &Codes, TStrings &Names) {
                 // These choices serve an X that is an age. The units of measure for an X that is
                 // a reading go into a second box, filled in OpenDatasets.
                 Choices(uReadDefinitionIncludeShared::ReadDefConsts()->AgeUnits, Codes, Names);
             }},
            {QStringLiteral("PRIMARYUNITSY"), F::ftString, 32, RgText("Target Unit")}};
        K.Rules = {TKelvaRecordKindRule::Required(
            QStringLiteral("READGRAPHNAME"),
            RgText("The reading graph needs a name.  Please enter one."))};
        K.ManagerCaption = RgText("Reading Graph Manager");
        K.ManagerTable = QStringLiteral("ReadGraphManager");
        K.ManagerFields = {
            {RgKey, F::ftString, 32, {}},
            {QStringLiteral("READGRAPHNAME"), F::ftString, 50, RgText("Graph Name")},
            {QStringLiteral("READGRAPHINACTIVE"), F::ftString, 1, RgText("Inactive"), false, true}};
        // The field flags inactivity, not activity: 'T' marks an inactive graph, and NewRecord
        // writes 'F'.
        K.ActiveField = QStringLiteral("READGRAPHINACTIVE");
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// -- the point file

bool uReadGraphPoints::Parse(const QString &Text, std::vector<std::pair<double, double>> &Points,
                             int &BadLine) {
    // Points are gathered in a local list and handed over only when every line has parsed, so a
    // failed call leaves the caller's list as it was.
    std::vector<std::pair<double, double>> Read;
    QStringList Lines = Text.split(QLatin1Char('\n'));
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
    // The C locale fixes the decimal sign as ".", so a file reads the same whatever the user's
    // regional settings are.
    const QLocale C = QLocale::c();
    for (int I = 0; I < Lines.size(); ++I) {
        // The split is on the newline alone, so files with Windows line ends still carry a return
        // character at the end of each line.
        const QString Line = Lines[I].endsWith(QLatin1Char('\r')) ? Lines[I].chopped(1) : Lines[I];
        // The first equals sign divides the line: "1.5=20" gives X 1.5 and Y 20. In "1=2=3" the
        // right part is "2=3", which is no number, so the line is refused.
        const qsizetype Equals = Line.indexOf(QLatin1Char('='));
        bool XOk = false, YOk = false;
        // Without an equals sign no conversion runs and XOk stays false, so a blank line in the
        // middle of the file is refused by the test below.
        const double X = Equals < 0 ? 0 : C.toDouble(Line.left(Equals).trimmed(), &XOk);
        const double Y = Equals < 0 ? 0 : C.toDouble(Line.mid(Equals + 1).trimmed(), &YOk);
        // The finite test is needed besides the two flags because QLocale converts words such as
        // "inf" and "nan" successfully.
        if (!XOk || !YOk || !std::isfinite(X) || !std::isfinite(Y)) {
            // Counted from 1, as the number goes straight into the message the user sees.
            BadLine = I + 1;
            return false;
        }
        Read.emplace_back(X, Y);
    }
    Points = std::move(Read);
    BadLine = 0;
    return true;
}

// -- the editor

TfrmReadGraphEditor::TfrmReadGraphEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, ReadGraphRecordKind(), false) {
    using B = TZOLTEditorButton;
    SetButtons(EditorButtons(
        {B::oebSaveAndClose, B::oebSaveAndAdd, B::oebSave, B::oebCancel, B::oebClose, B::oebHelp}));
    SetHelpContext(1405);
    resize(700, 520);
    const TKelvaRecordKind &Kind = ReadGraphRecordKind();
    edtName = AddLabelledEdit(*Kind.FindEditorField(QStringLiteral("READGRAPHNAME")), this, 110, 12,
                              300, 98);
    // The check box is bound to the graph's own row through dsrMain. Its callback marks the form
    // as modified.
    QCheckBox *Inactive = KelvaAddressBook::NewFlagCheck(
        this, dsrMain, QStringLiteral("READGRAPHINACTIVE"),
        RgText("This reading graph is inactive."), 40, [this] { SetModified(true); });
    Inactive->setGeometry(110, 40, 300, 20);

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 68, 594, 440);
    auto *Information = new QWidget(pgcMain);
    Information->setObjectName(QStringLiteral("tabInformation"));
    pgcMain->addTab(Information, RgText("Information"));
    auto *Data = new QWidget(pgcMain);
    Data->setObjectName(QStringLiteral("tabData"));
    pgcMain->addTab(Data, RgText("Data"));

    // X and Y, each with its reading and axis.
    const auto Group = [Information](const QString &Caption, int Top) {
        auto *Box = new QGroupBox(Caption, Information);
        Box->setGeometry(8, Top, 570, 190);
        return Box;
    };
    // Lays out the start, end and increment edits of one axis in a row. Both groups use it, so the
    // X and Y axes keep the same columns.
    const auto Axis = [this, &Kind](QWidget *Box, const char *Start, const char *End,
                                    const char *Inc, int Top) {
        AddLabelledEdit(*Kind.FindEditorField(QLatin1String(Start)), Box, 110, Top, 80, 98);
        AddLabelledEdit(*Kind.FindEditorField(QLatin1String(End)), Box, 290, Top, 80, 80);
        AddLabelledEdit(*Kind.FindEditorField(QLatin1String(Inc)), Box, 470, Top, 80, 80);
    };
    // The box shows a name and is read-only, because what gets stored is the definition's ID. Its
    // button is the way to change it, and each box remembers which axis it belongs to.
    const auto ReadingBox = [this](QWidget *Box, int Top, TReadDefinitionSelectionType Axis) {
        auto *Edit = new TZOLTButtonEdit(this);
        Edit->setParent(Box);
        Edit->setReadOnly(true);
        Edit->setGeometry(110, Top, 300, 22);
        Edit->OnButtonClick = [this, Axis] { ChooseReading(Axis); };
        return Edit;
    };
    QGroupBox *X = Group(RgText("X Value"), 4);
    rbAge = new QRadioButton(RgText("Age"), X);
    rbAge->setObjectName(QStringLiteral("rbAge"));
    rbAge->setGeometry(12, 24, 80, 20);
    rbReading = new QRadioButton(RgText("Reading"), X);
    rbReading->setObjectName(QStringLiteral("rbReading"));
    rbReading->setGeometry(100, 24, 100, 20);
    // The clicked signal answers the user and stays silent when code calls setChecked, so loading
    // a record does not run XKindClicked, which would empty the stored reading.
    connect(rbAge, &QRadioButton::clicked, this,
            [this] { Guarded([this] { XKindClicked(true); }); });
    connect(rbReading, &QRadioButton::clicked, this,
            [this] { Guarded([this] { XKindClicked(false); }); });
    lblReadingX = new QLabel(RgText("Reading"), X);
    lblReadingX->setGeometry(12, 55, 90, 17);
    edtReadingX = ReadingBox(X, 52, TReadDefinitionSelectionType::rdstXValue);
    edtReadingX->setObjectName(QStringLiteral("edtReadingX"));
    lblNativeUnitX = new QLabel(X);
    lblNativeUnitX->setObjectName(QStringLiteral("lblNativeUnitX"));
    lblNativeUnitX->setGeometry(110, 82, 300, 17);
    cbxAgeUnits = AddLabelledChoice(*Kind.FindEditorField(QStringLiteral("PRIMARYUNITSX")), X, 110);
    cbxAgeUnits->setGeometry(110, 110, 140, 22);
    lblYears = new QLabel(RgText("years"), X);
    lblYears->setGeometry(260, 113, 80, 17);
    // A reading's target unit, where the age's would be.
    cbxTargetUnitX = new TKelDBIDComboBox(this);
    cbxTargetUnitX->SetName(QStringLiteral("cbxTargetUnitX"));
    cbxTargetUnitX->setParent(X);
    cbxTargetUnitX->SetDataSource(dsrMain);
    // Bound to the same field as cbxAgeUnits, since one column holds the unit for either kind of
    // X. The two boxes share a position as well, and ApplyXKind shows one of them at a time.
    cbxTargetUnitX->SetDataField(QStringLiteral("PRIMARYUNITSX"));
    cbxTargetUnitX->setGeometry(110, 110, 200, 22);
    Axis(X, "STARTX", "ENDX", "INCX", 148);

    QGroupBox *Y = Group(RgText("Y Value"), 200);
    auto *ReadingY = new QLabel(RgText("Reading"), Y);
    ReadingY->setGeometry(12, 35, 90, 17);
    edtReadingY = ReadingBox(Y, 32, TReadDefinitionSelectionType::rdstYValue);
    edtReadingY->setObjectName(QStringLiteral("edtReadingY"));
    lblNativeUnitY = new QLabel(Y);
    lblNativeUnitY->setObjectName(QStringLiteral("lblNativeUnitY"));
    lblNativeUnitY->setGeometry(110, 62, 300, 17);
    // This box has no choices when it is built. OpenDatasets gives it the active units of measure,
    // the same list that cbxTargetUnitX gets.
    cbxTargetUnitY =
        AddLabelledChoice(*Kind.FindEditorField(QStringLiteral("PRIMARYUNITSY")), Y, 90);
    cbxTargetUnitY->setGeometry(110, 90, 200, 22);
    Axis(Y, "STARTY", "ENDY", "INCY", 130);

    // The data readings above their points.
    auto *DataLayout = new QVBoxLayout(Data);
    DataLayout->addWidget(new QLabel(RgText("  Data Readings"), Data));
    barData = new QToolBar(Data);
    barData->setObjectName(QStringLiteral("barData"));
    barData->setToolButtonStyle(Qt::ToolButtonTextOnly);
    itmDataAdd = barData->addAction(RgText("Add"));
    itmDataDelete = barData->addAction(RgText("Delete"));
    connect(itmDataAdd, &QAction::triggered, this,
            [this] { Guarded([this] { AddDataReading(); }); });
    connect(itmDataDelete, &QAction::triggered, this,
            [this] { Guarded([this] { DeleteDataReading(); }); });
    DataLayout->addWidget(barData);
    using F = TFieldType;
    tblData = DetailTable(this, rdaMain, "ReadGraphDataByReadGraph", RgDataKey,
                          {{RgDataKey, F::ftString, 32, {}},
                           {RgKey, F::ftString, 32, {}},
                           {QStringLiteral("READGRAPHDATANAME"), F::ftString, 50, {}},
                           {QStringLiteral("CRITERIASEX"), F::ftString, 1, {}},
                           {QStringLiteral("UNITSX"), F::ftString, 32, {}},
                           {QStringLiteral("UNITSY"), F::ftString, 32, {}},
                           {QStringLiteral("HIGHLIGHT"), F::ftString, 1, {}}});
    dsrData = new TDataSource(this);
    dsrData->SetDataSet(tblData);
    // Runs the filter again only when no single field is named, as on a move to another row. An
    // edit to one field leaves the same data reading current, so the points shown need not change.
    dsrData->OnDataChange = [this](TObject *, TField *Field) {
        if (!Field)
            FilterItems();
    };
    grdData = new TdxDBGrid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->setParent(Data);
    grdData->SetKeyFieldName(RgDataKey);
    grdData->SetOption(TDBGridOption::gopEditing, true);
    const TReadDefConsts &Consts = *uReadDefinitionIncludeShared::ReadDefConsts();
    struct TColumn {
        const char *Field, *Caption;
        int Width;
    };
    // Each column takes its field's name as its own, and the grid shows the columns in this order.
    for (const TColumn &C :
         {TColumn{"READGRAPHDATANAME", "Data Description", 200},
          TColumn{"CRITERIASEX", "For Sex", 100}, TColumn{"HIGHLIGHT", "Highlight", 70},
          TColumn{"UNITSX", "X Units", 90}, TColumn{"UNITSY", "Y Units", 90}}) {
        TDBGridColumn *Column = grdData->CreateColumn(QLatin1String(C.Field));
        Column->SetName(QLatin1String(C.Field));
        Column->SetCaption(RgText(C.Caption));
        Column->SetWidth(C.Width);
    }
    // The table stores codes and the grid shows captions for them. UNITSX starts with the age
    // units and is switched by ApplyXKind, while UNITSY waits for OpenDatasets to read the units
    // of measure.
    grdData->ColumnByFieldName(QStringLiteral("CRITERIASEX"))
        ->SetValueCaptions(Captions(Consts.CriteriaSex));
    grdData->ColumnByFieldName(QStringLiteral("UNITSX"))
        ->SetValueCaptions(Captions(Consts.AgeUnits));
    TDBGridColumn *Highlight = grdData->ColumnByFieldName(QStringLiteral("HIGHLIGHT"));
    Highlight->SetKind(TDBGridColumnKind::gckCheck);
    // The column holds a letter, not a boolean: "T" shows as checked, and AddDataReading starts a
    // row with "F".
    Highlight->SetValueChecked(QStringLiteral("T"));
    grdData->SetDataSource(dsrData);
    DataLayout->addWidget(grdData, 1);
    // Parented to the grid's viewport, the label lies over the empty rows. UpdateDataState hides
    // it as soon as there is a data reading.
    lblNoData = new QLabel(RgText("There are no data readings."), grdData->viewport());
    lblNoData->setGeometry(8, 8, 300, 20);

    DataLayout->addWidget(new QLabel(RgText("  Actual Data"), Data));
    barItems = new QToolBar(Data);
    barItems->setObjectName(QStringLiteral("barItems"));
    barItems->setToolButtonStyle(Qt::ToolButtonTextOnly);
    itmItemAdd = barItems->addAction(RgText("Add"));
    itmItemDelete = barItems->addAction(RgText("Delete"));
    itmItemLoad = barItems->addAction(RgText("Load"));
    connect(itmItemAdd, &QAction::triggered, this, [this] { Guarded([this] { AddDataItem(); }); });
    connect(itmItemDelete, &QAction::triggered, this,
            [this] { Guarded([this] { DeleteDataItem(); }); });
    // OnChoosePointFile, when set, replaces the file dialog. An empty name from either one means
    // that nothing was chosen, and the points stay as they are.
    connect(itmItemLoad, &QAction::triggered, this, [this] {
        Guarded([this] {
            const QString File = OnChoosePointFile
                                     ? OnChoosePointFile(this)
                                     : QFileDialog::getOpenFileName(this, RgText("Load"));
            if (!File.isEmpty())
                LoadPointFile(File);
        });
    });
    DataLayout->addWidget(barItems);
    // A point carries two parent keys. The graph's key loads the points of all data readings at
    // once, and the data reading's key lets FilterItems show one reading's share without another
    // trip to the server.
    tblItems = DetailTable(this, rdaMain, "ReadGraphDataItemsByReadGraph", RgItemKey,
                           {{RgItemKey, F::ftString, 32, {}},
                            {RgDataKey, F::ftString, 32, {}},
                            {RgKey, F::ftString, 32, {}},
                            {QStringLiteral("VALUEX"), F::ftFloat, 0, {}},
                            {QStringLiteral("VALUEY"), F::ftFloat, 0, {}}});
    dsrItems = new TDataSource(this);
    dsrItems->SetDataSet(tblItems);
    grdItems = new TdxDBGrid(this);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    grdItems->setParent(Data);
    grdItems->SetKeyFieldName(RgItemKey);
    grdItems->SetOption(TDBGridOption::gopEditing, true);
    for (const char *Field : {"VALUEX", "VALUEY"}) {
        TDBGridColumn *Column = grdItems->CreateColumn(QLatin1String(Field));
        Column->SetName(QLatin1String(Field));
        // Drops the five letters of "VALUE", so VALUEX is headed "X" and VALUEY "Y".
        Column->SetCaption(QLatin1String(Field).mid(5));
        Column->SetWidth(100);
    }
    grdItems->SetDataSource(dsrItems);
    DataLayout->addWidget(grdItems, 1);
    lblNoItems = new QLabel(RgText("There are no data values."), grdItems->viewport());
    lblNoItems->setGeometry(8, 8, 300, 20);
    pgcMain->setCurrentIndex(0);
}

TfrmReadGraphEditor::~TfrmReadGraphEditor() = default;

void TfrmReadGraphEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                 bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, ReadGraphRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

// The deletion goes through the server's service and not through the editor's tables. An empty key
// makes no call at all. The unnamed client lives to the end of the whole statement and so outlasts
// the call made through it.
void TfrmReadGraphEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    if (!PKValue.isEmpty())
        TReadGraphSvcClient().Svc()->DeleteReadGraph(PKValue);
}

// The base creates the row first, as the flag needs a row to be written to. ShowFlagChecks comes
// last so that the check box shows the value just set.
void TfrmReadGraphEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(QStringLiteral("READGRAPHINACTIVE"))->SetAsString(QStringLiteral("F"));
    KelvaAddressBook::ShowFlagChecks(this);
}

void TfrmReadGraphEditor::OpenDatasets() {
    // Runs first because the reading IDs are taken from tblMain further down.
    TfrmKelvaRecordKindEditor::OpenDatasets();
    for (TDAMemDataTable *Table : {tblData, tblItems}) {
        // Each table is closed before its key parameter changes and then opened again, so it loads
        // the rows of the graph now being edited and not those of the one before.
        Table->Close();
        Table->Params().FindParam(RgKey)->SetValue(Variant(PKValue()));
        Table->Open();
    }
    KelvaAddressBook::ShowFlagChecks(this);
    // The names of the readings the graph holds.
    FNameX = FUnitX = FNameY = FUnitY = QString();
    // Leaves both names untouched when the ID is empty, stands for age or finds no row. That is
    // why they are cleared beforehand: a name from the previous record would otherwise remain.
    const auto Name = [](const QString &ID, QString &ReadName, QString &UnitName) {
        if (ID.isEmpty() || ID == RgAge)
            return;
        TZOLTAbstractQuery Query;
        // The left join keeps a definition that has no unit, which then yields its name and an
        // empty unit name.
        Query.SQL()->SetText(QStringLiteral(
            "SELECT CHREADDF.READNAME, UNITS.UNITNAME FROM CHREADDF LEFT JOIN UNITS ON "
            "UNITS.UNITID = CHREADDF.UNITID WHERE CHREADDF.READDEFINITIONID = :ID"));
        Query.ParamByName(QStringLiteral("ID"))->SetAsString(ID);
        Query.Open();
        if (!Query.Eof()) {
            ReadName = Query.FieldByName(QStringLiteral("READNAME"))->AsString();
            UnitName = Query.FieldByName(QStringLiteral("UNITNAME"))->AsString();
        }
        Query.Close();
    };
    // The units of measure the target units and the series' units are chosen from.
    FUnitCaptions.clear();
    TStringList Codes, Names;
    TZOLTAbstractQuery Units;
    // Inactive units are not offered as choices.
    Units.SQL()->SetText(QStringLiteral(
        "SELECT UNITID, UNITNAME FROM UNITS WHERE UNITINACTIVE <> 'T' ORDER BY UNITNAME"));
    Units.Open();
    for (; !Units.Eof(); Units.Next()) {
        const QString ID = Units.FieldByName(QStringLiteral("UNITID"))->AsString();
        const QString UnitName = Units.FieldByName(QStringLiteral("UNITNAME"))->AsString();
        Codes.Add(ID);
        Names.Add(UnitName);
        // Kept in a member because ApplyXKind needs the same captions again whenever the user
        // switches X from age to a reading.
        FUnitCaptions.append({ID, UnitName});
    }
    Units.Close();
    for (TKelDBIDComboBox *Box : {cbxTargetUnitX, cbxTargetUnitY}) {
        // Codes and Names were filled in step, so the unit shown at an index is the one whose ID
        // is stored.
        Box->SetItems(&Codes);
        Box->SetShowItems(&Names);
    }
    grdData->ColumnByFieldName(QStringLiteral("UNITSY"))->SetValueCaptions(FUnitCaptions);
    Name(tblMain->FieldByName(QStringLiteral("READDEFINITIONIDX"))->AsString(), FNameX, FUnitX);
    Name(tblMain->FieldByName(QStringLiteral("READDEFINITIONIDY"))->AsString(), FNameY, FUnitY);
    // While this is set XKindClicked returns at once, so showing the stored kind of X cannot
    // overwrite it.
    FUpdating = true;
    const bool Age = tblMain->FieldByName(QStringLiteral("READDEFINITIONIDX"))->AsString() == RgAge;
    (Age ? rbAge : rbReading)->setChecked(true);
    FUpdating = false;
    // Has to follow both the radio buttons and the unit captions, because it reads the two to
    // decide what to show.
    ApplyXKind();
    RefreshReadingNames();
    FilterItems();
}

// A row still being edited is not yet part of its table, so each table is posted before the three
// are sent together, from the graph down to the points.
void TfrmReadGraphEditor::SaveChanges() {
    TfrmKelvaEditorDA::SaveChanges();
    for (TDataSet *Table : {static_cast<TDataSet *>(tblMain), static_cast<TDataSet *>(tblData),
                            static_cast<TDataSet *>(tblItems)})
        if (Table->State() != TDataSetState::dsBrowse)
            Table->Post();
    // The filter hides the points of the other data readings. It is lifted so that the update sees
    // the points of the whole graph, and FilterItems then puts it back for the current row.
    tblItems->SetFiltered(false);
    rdaMain->ApplyUpdates({tblMain, tblData, tblItems});
    FilterItems();
}

// Changes only what is shown, never the record. OpenDatasets can therefore call it while loading,
// and XKindClicked calls it before writing the new kind.
void TfrmReadGraphEditor::ApplyXKind() {
    const bool Age = rbAge->isChecked();
    for (QWidget *Reading :
         {static_cast<QWidget *>(edtReadingX), static_cast<QWidget *>(lblReadingX),
          static_cast<QWidget *>(lblNativeUnitX)})
        Reading->setVisible(!Age);
    cbxAgeUnits->setVisible(Age);
    lblYears->setVisible(Age);
    cbxTargetUnitX->setVisible(!Age);
    // The X units of the series: age units for an age, units of measure for a reading.
    grdData->ColumnByFieldName(QStringLiteral("UNITSX"))
        ->SetValueCaptions(Age ? Captions(uReadDefinitionIncludeShared::ReadDefConsts()->AgeUnits)
                               : FUnitCaptions);
}

void TfrmReadGraphEditor::XKindClicked(bool Age) {
    if (FUpdating)
        return;
    // The flag blocks re-entry while the fields change. A destructor clears it, so an exception
    // from the table cannot leave the radio buttons dead for the rest of the form's life.
    FUpdating = true;
    struct TDone {
        bool &Flag;
        ~TDone() { Flag = false; }
    } Done{FUpdating};
    ApplyXKind();
    if (!tblMain->Editing())
        tblMain->Edit();
    // Age is stored at once as "AGE". For a reading the field is emptied, and the box shows "<None
    // Selected>" until ChooseReading brings a definition.
    tblMain->FieldByName(QStringLiteral("READDEFINITIONIDX"))->SetAsString(Age ? RgAge : QString());
    // The old target unit came from the list of the other kind, age units or units of measure, so
    // it is not carried over.
    tblMain->FieldByName(QStringLiteral("PRIMARYUNITSX"))->SetAsString(QString());
    FNameX.clear();
    FUnitX.clear();
    SetModified(true);
    RefreshReadingNames();
}

// The search hands back a form and an ID but no axis, so the axis is remembered here until
// ZOLTSearchSelectResult reads it.
void TfrmReadGraphEditor::ChooseReading(TReadDefinitionSelectionType Axis) {
    FReadDefSelectionType = Axis;
    uReadDefinitionManager::SelectAnyReadDefinition(this, this);
}

void TfrmReadGraphEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                 TZOLTSearchCancel &) {
    // The result counts only if it comes from the reading definition manager, holds an ID and
    // answers a pending ChooseReading. Otherwise the record is left alone.
    auto *Manager = dynamic_cast<TfrmReadDefinitionManager *>(SearchForm);
    if (Manager && !ID.IsNull() && !ID.IsEmpty() &&
        FReadDefSelectionType != TReadDefinitionSelectionType::rdstNone) {
        const bool X = FReadDefSelectionType == TReadDefinitionSelectionType::rdstXValue;
        if (!tblMain->Editing())
            tblMain->Edit();
        tblMain
            ->FieldByName(X ? QStringLiteral("READDEFINITIONIDX")
                            : QStringLiteral("READDEFINITIONIDY"))
            ->SetAsString(ID.AsString());
        (X ? FNameX : FNameY) = Manager->ReadDefinitionName();
        (X ? FUnitX : FUnitY) = Manager->UnitName();
        // Posted at once, so the chosen ID sits in the table before the boxes and buttons are
        // refreshed.
        tblMain->Post();
        SetModified(true);
    }
    // Reset whether or not a reading was taken. A further result without a new ChooseReading then
    // changes nothing.
    FReadDefSelectionType = TReadDefinitionSelectionType::rdstNone;
    RefreshReadingNames();
    UpdateDataState();
}

// Shows the cached names and does not look at the record. Code that changes a reading ID must
// therefore update FNameX and FUnitX, or FNameY and FUnitY, before calling this.
void TfrmReadGraphEditor::RefreshReadingNames() {
    const QString None = RgText("<None Selected>");
    edtReadingX->SetText(FNameX.isEmpty() ? None : FNameX);
    edtReadingY->SetText(FNameY.isEmpty() ? None : FNameY);
    lblNativeUnitX->setText(RgText("Native Unit: ") + FUnitX);
    lblNativeUnitY->setText(RgText("Native Unit: ") + FUnitY);
}

// Ties the points table to the current data reading. With no data reading the ID is empty, and
// points that carry an ID drop out of view. It ends in UpdateDataState because the number of
// visible points may have changed.
void TfrmReadGraphEditor::FilterItems() {
    const QString ID = tblData->Active() && !tblData->IsEmpty()
                           ? tblData->FieldByName(RgDataKey)->AsString()
                           : QString();
    if (tblItems->Active()) {
        QString Quoted = ID;
        // A quote inside the value is doubled so that it does not end the filter's text early: a
        // key a'b gives READGRAPHDATAID='a''b'.
        Quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        tblItems->SetFilter(RgDataKey + QStringLiteral("='") + Quoted + QLatin1Char('\''));
        tblItems->SetFiltered(true);
    }
    UpdateDataState();
}

// The enabled states set here are also the guards that DeleteDataReading, AddDataItem,
// DeleteDataItem and LoadPointFile test before they act. They must be refreshed after every change
// of rows, or those methods would decide on old facts.
void TfrmReadGraphEditor::UpdateDataState() {
    const bool HasData = tblData->Active() && !tblData->IsEmpty();
    // The points table is filtered, so this speaks of the current data reading's points and not of
    // the whole graph's.
    const bool HasItems = HasData && tblItems->Active() && !tblItems->IsEmpty();
    itmDataDelete->setEnabled(HasData && !ReadOnly());
    lblNoData->setVisible(!HasData);
    itmItemAdd->setEnabled(HasData && !ReadOnly());
    itmItemLoad->setEnabled(HasData && !ReadOnly());
    itmItemDelete->setEnabled(HasItems && !ReadOnly());
    lblNoItems->setVisible(!HasItems);
}

void TfrmReadGraphEditor::AddDataReading() {
    tblData->Append();
    // The key is made on the client, so points can refer to the new data reading before anything
    // has been saved.
    tblData->FieldByName(RgDataKey)->SetAsString(NeedNewStringID());
    tblData->FieldByName(RgKey)->SetAsString(PKValue());
    tblData->FieldByName(QStringLiteral("CRITERIASEX"))->SetAsString(QStringLiteral("A"));
    tblData->FieldByName(QStringLiteral("HIGHLIGHT"))->SetAsString(QStringLiteral("F"));
    tblData->Post();
    SetModified(true);
    // The new row is now the current one, so the filter moves to its key and the points grid turns
    // up empty.
    FilterItems();
}

void TfrmReadGraphEditor::DeleteDataReading() {
    if (!itmDataDelete->isEnabled() ||
        !Confirmed(RgText("Are you sure you wish to delete this data reading and all associated "
                          "data items?")))
        return;
    // The filter limits this loop to the points of the current data reading. It has to run before
    // tblData->Delete, because after that another row is current and the filter follows it, which
    // would leave the old points behind.
    while (!tblItems->IsEmpty())
        tblItems->Delete();
    tblData->Delete();
    SetModified(true);
    FilterItems();
}

void TfrmReadGraphEditor::AddDataItem() {
    if (!itmItemAdd->isEnabled())
        return;
    // A new point starts at 0, 0 for the user to edit in the grid. It takes the current data
    // reading's key, so it passes the filter and shows at once.
    tblItems->Append();
    tblItems->FieldByName(RgItemKey)->SetAsString(NeedNewStringID());
    tblItems->FieldByName(RgKey)->SetAsString(PKValue());
    tblItems->FieldByName(RgDataKey)->SetAsString(tblData->FieldByName(RgDataKey)->AsString());
    tblItems->FieldByName(QStringLiteral("VALUEX"))->SetAsFloat(0);
    tblItems->FieldByName(QStringLiteral("VALUEY"))->SetAsFloat(0);
    tblItems->Post();
    SetModified(true);
    UpdateDataState();
}

void TfrmReadGraphEditor::DeleteDataItem() {
    if (!itmItemDelete->isEnabled() ||
        !Confirmed(RgText("Are you sure you wish to delete this data item?")))
        return;
    // Removes the current row of the filtered table, a point of the data reading on show.
    tblItems->Delete();
    SetModified(true);
    UpdateDataState();
}

void TfrmReadGraphEditor::LoadPointFile(const QString &FileName) {
    if (!itmItemLoad->isEnabled())
        return;
    // The file replaces the current points and does not add to them: three old points and a file
    // of two leave two. An empty file parses to no points and so clears the data reading.
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(RgText("The point file %1 could not be read.").arg(FileName));
    std::vector<std::pair<double, double>> Points;
    int BadLine = 0;
    // The whole file is parsed before a row is touched, which is what makes the message's promise
    // true that the data reading was left as it was.
    if (!uReadGraphPoints::Parse(QString::fromUtf8(File.readAll()), Points, BadLine))
        throw Exception(RgText("Line %1 of the point file is not a point (X=Y, numbers written "
                               "with \".\").  The data reading was left as it was.")
                            .arg(BadLine));
    // Keeps the grid from redrawing for each of what may be many rows. The guard below turns the
    // controls on again even if a row fails to post.
    tblItems->DisableControls();
    struct TEnable {
        TDataSet *Items;
        ~TEnable() { Items->EnableControls(); }
    } Enable{tblItems};
    // Only the current data reading's points are visible through the filter, so those of the
    // others survive this loop.
    while (!tblItems->IsEmpty())
        tblItems->Delete();
    // Read once, as all the new points belong to the same data reading.
    const QString DataID = tblData->FieldByName(RgDataKey)->AsString();
    for (const auto &[X, Y] : Points) {
        tblItems->Append();
        tblItems->FieldByName(RgItemKey)->SetAsString(NeedNewStringID());
        tblItems->FieldByName(RgKey)->SetAsString(PKValue());
        tblItems->FieldByName(RgDataKey)->SetAsString(DataID);
        tblItems->FieldByName(QStringLiteral("VALUEX"))->SetAsFloat(X);
        tblItems->FieldByName(QStringLiteral("VALUEY"))->SetAsFloat(Y);
        tblItems->Post();
    }
    SetModified(true);
    UpdateDataState();
}

// Gives the current data reading's points in the file's own form, so X 1.5 and Y 20 become
// "1.5=20". The walk follows the filter. Although the method is const, it moves the table's cursor
// and leaves it past the last point.
QStringList TfrmReadGraphEditor::CurrentPoints() const {
    QStringList Points;
    if (!tblItems->Active())
        return Points;
    for (tblItems->First(); !tblItems->Eof(); tblItems->Next())
        Points << QStringLiteral("%1=%2")
                      .arg(tblItems->FieldByName(QStringLiteral("VALUEX"))->AsFloat())
                      .arg(tblItems->FieldByName(QStringLiteral("VALUEY"))->AsFloat());
    return Points;
}

// -- the manager

TfrmReadGraphManager::TfrmReadGraphManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, ReadGraphRecordKind()) {
    SetHelpContext(1405);
    rowName->SetCaption(RgText("Graph Name"));
    barImportExport = new QToolBar(RgText("Import/Export"), this);
    barImportExport->setObjectName(QStringLiteral("barImportExport"));
    barImportExport->setToolButtonStyle(Qt::ToolButtonTextOnly);
    itmExport = new QAction(RgText("Export"), this);
    itmExport->setObjectName(QStringLiteral("itmExport"));
    barManage->addSeparator();
    barManage->addAction(itmExport);
    connect(itmExport, &QAction::triggered, this, [this] { Guarded([this] { ExportClick(); }); });
    // Wraps a handler that is already set on the search table, so the earlier one still runs
    // before the export button is updated. Assigning a new handler outright would lose it. Before
    // is captured by value, because the property it came from is overwritten straight afterwards.
    const auto Chain = [this](TDataSetNotifyEvent Before) {
        return [this, Before](TDataSet *Data) {
            if (Before)
                Before(Data);
            itmExport->setEnabled(dtSearch->Active() && !dtSearch->IsEmpty());
        };
    };
    dtSearch->AfterOpen = Chain(dtSearch->AfterOpen);
    dtSearch->AfterClose = Chain(dtSearch->AfterClose);
    // No search has run yet, so there is nothing to export until AfterOpen reports rows.
    itmExport->setEnabled(false);
    // Allows several graphs to go into one export; SelectedGraphIDs collects the marked rows.
    grdSearch->SetOption(TDBGridOption::gopMultiSelect, true);
}

TfrmReadGraphManager::~TfrmReadGraphManager() = default;

void TfrmReadGraphManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                      TDAWhereBuilder &WhereBuilder) {
    // UseSearchCall is given a plain pointer, so the criteria are held in a member. They outlive
    // this method and are replaced when the next search is built.
    FSearch = std::make_unique<TReadGraphManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // When all graphs are wanted, name and status stay unset, whatever the user has typed in the
    // rows.
    if (!ShowAll) {
        FSearch->SetReadGraphName(rowName->Text());
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

// Returns the marked graphs or, when none is marked, the one the cursor is on, so a plain click on
// a row is enough to export it. The list is empty only when the search is closed or found nothing.
QStringList TfrmReadGraphManager::SelectedGraphIDs() const {
    QStringList IDs;
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return IDs;
    // Reading the marked rows moves the cursor, so its place is saved first and restored after the
    // loop. The user's current row stays current.
    const TBookmark Mark = dtSearch->GetBookmark();
    for (const TBookmark &Row : grdSearch->SelectedBookmarks()) {
        dtSearch->GotoBookmark(Row);
        IDs << dtSearch->FieldByName(RgKey)->AsString();
    }
    dtSearch->GotoBookmark(Mark);
    if (IDs.isEmpty())
        IDs << dtSearch->FieldByName(RgKey)->AsString();
    return IDs;
}

void TfrmReadGraphManager::ExportClick() {
    // Checked before the file dialog, so the user is not asked for a name when there is nothing to
    // write.
    if (SelectedGraphIDs().isEmpty())
        return;
    const QString File =
        OnChooseExportFile
            ? OnChooseExportFile(this)
            : QFileDialog::getSaveFileName(this, RgText("Export"), QStringLiteral("ReadGraphs.xml"),
                                           RgText("XML Files (*.xml);;All Files (*.*)"));
    if (File.isEmpty())
        return;
    // A failed export throws, so the message that it is complete follows only a full download. The
    // wait cursor is gone by then too, as it lives inside ExportTo.
    ExportTo(File);
    AppMsgBox(RgText("Information"), RgText("Information"),
              RgText("Reading Graph Export Complete!"), QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

// Works in two steps: the server writes the export and answers with a file ID, then the file is
// fetched into FileName.
void TfrmReadGraphManager::ExportTo(const QString &FileName) {
    const QStringList IDs = SelectedGraphIDs();
    if (IDs.isEmpty())
        return;
    TWaitCursor Wait;
    // The keys travel as one comma-separated text, so A1 and B2 are sent as "A1,B2". The unnamed
    // client exists until this statement ends, long enough for the call.
    const QString FileID = TReadGraphSvcClient().Svc()->ExportReadGraphs(IDs.join(u','));
    if (!DownloadServerFile(FileID, FileName))
        throw Exception(RgText("The export did not arrive whole from the server."));
}

// -- the preview

TfrmReadGraphPreview::TfrmReadGraphPreview(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetCaption(RgText("Read Graph"));
    SetHelpContext(1406);
    resize(860, 560);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QHBoxLayout(Client);
    auto *Left = new QWidget(Client);
    Left->setFixedWidth(240);
    auto *LeftLayout = new QVBoxLayout(Left);
    LeftLayout->addWidget(new QLabel(RgText("Patient"), Left));
    edtPatient = new TZOLTButtonEdit(this);
    edtPatient->setObjectName(QStringLiteral("edtPatient"));
    edtPatient->setParent(Left);
    edtPatient->setReadOnly(true);
    edtPatient->setPlaceholderText(RgText("No Patient Selected"));
    // The choice does not come back here but through ZOLTSearchSelectResult.
    edtPatient->OnButtonClick = [this] { SelectPatient(this, this); };
    LeftLayout->addWidget(edtPatient);
    LeftLayout->addWidget(new QLabel(RgText("Read Graph"), Left));
    cbxReadGraph = new QComboBox(Left);
    cbxReadGraph->setObjectName(QStringLiteral("cbxReadGraph"));
    LeftLayout->addWidget(cbxReadGraph);
    btnGraph = new QPushButton(RgText("Graph"), Left);
    btnGraph->setObjectName(QStringLiteral("btnGraph"));
    connect(btnGraph, &QPushButton::clicked, this, [this] { Guarded([this] { GraphClick(); }); });
    LeftLayout->addWidget(btnGraph);
    LeftLayout->addStretch(1);
    Layout->addWidget(Left);
    chtPreview = new TDBChart(Client);
    chtPreview->setObjectName(QStringLiteral("chtPreview"));
    // Stays hidden until GraphClick has loaded a first graph, so no empty chart is shown.
    chtPreview->hide();
    Layout->addWidget(chtPreview, 1);

    TZOLTAbstractQuery Graphs;
    // The list is read once, when the form is built. A graph added or renamed later shows up in
    // the next preview opened, not in this one. Inactive graphs are left out.
    Graphs.SQL()->SetText(QStringLiteral("SELECT READGRAPHID, READGRAPHNAME FROM CHREADGRAPH WHERE "
                                         "READGRAPHINACTIVE <> 'T' ORDER BY READGRAPHNAME"));
    Graphs.Open();
    // The box shows the name and keeps the key as item data, where SelectedGraphID finds it.
    for (; !Graphs.Eof(); Graphs.Next())
        cbxReadGraph->addItem(Graphs.FieldByName(QStringLiteral("READGRAPHNAME"))->AsString(),
                              Graphs.FieldByName(RgKey)->AsString());
    Graphs.Close();
}

TfrmReadGraphPreview::~TfrmReadGraphPreview() = default;

void TfrmReadGraphPreview::Open(std::int32_t PatientID, QWidget *ParentForm) {
    // Zero or a negative ID opens the preview without a patient and skips the name lookup.
    SetPatient(PatientID, PatientID > 0 ? LookupPatientName(PatientID) : QString());
    // Puts the centre of the form over the centre of its parent. At its first size of 860 by 560
    // the form's own centre is 429, 279, so a parent centred on 500, 400 places the corner at 71,
    // 121.
    if (ParentForm)
        move(ParentForm->geometry().center() - rect().center());
    show();
}

void TfrmReadGraphPreview::SetPatient(std::int32_t PatientID, const QString &PatientName) {
    // Everything below 1 becomes 0, the single value for no patient, so the later tests need only
    // ask whether the ID is above 0. The box is then emptied and its placeholder shows.
    FPatientID = PatientID > 0 ? PatientID : 0;
    FPatientName = PatientName;
    edtPatient->SetText(FPatientID > 0 ? QStringLiteral("%1 - %2").arg(FPatientID).arg(FPatientName)
                                       : QString());
}

// With no graph in the list the item data is invalid and converts to an empty text.
QString TfrmReadGraphPreview::SelectedGraphID() const {
    return cbxReadGraph->currentData().toString();
}

void TfrmReadGraphPreview::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                  TZOLTSearchCancel &) {
    // A null or empty result becomes 0, which clears the patient shown.
    const std::int32_t Chosen = ID.IsNull() || ID.IsEmpty() ? 0 : ID.AsInteger();
    // The patient manager already has the parts of the name on its chosen row, so no lookup is
    // needed. Other search forms give only an ID, and the name is looked up from it.
    if (auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm))
        SetPatient(Chosen, BuildPatientName(Manager->FirstName(), Manager->MiddleName(),
                                            Manager->LastName(), Manager->GoByName()));
    else
        SetPatient(Chosen, LookupPatientName(Chosen));
}

void TfrmReadGraphPreview::GraphClick() {
    TWaitCursor Wait;
    auto Options = std::make_unique<TReadGraphOptions>();
    // With no patient chosen this sends 0; the request is made all the same.
    Options->SetPatientID(FPatientID);
    Options->SetReadGraphID(SelectedGraphID());
    const QString FileID = TReadGraphSvcClient().Svc()->ReadGraph(Options.get());
    // No file ID means there is no graph to fetch, so the chart stays as it was, hidden or still
    // showing the last one.
    if (FileID.isEmpty())
        return;
    // The folder and the file in it are removed when this method ends, so the chart has to be
    // loaded before then. Each click gets a folder of its own, and two previews cannot overwrite
    // each other's file.
    QTemporaryDir Folder;
    const QString Path = Folder.filePath(QStringLiteral("graph.kvc"));
    if (!DownloadServerFile(FileID, Path))
        throw Exception(RgText("The graph did not arrive whole from the server."));
    chtPreview->Chart().LoadFromFile(Path);
    chtPreview->show();
    chtPreview->Changed();
}

TfrmReadGraphPreview *uReadGraphPreview::ShowReadGraphPreview(std::int32_t PatientID,
                                                              QWidget *ParentForm) {
    // By the time the preview is returned it already has its patient and is on screen; no graph is
    // drawn until the user asks for one.
    auto *Preview = TfrmZOLTForm::CreateMDISizeable<TfrmReadGraphPreview>(&Application());
    Preview->Open(PatientID, ParentForm);
    return Preview;
}

void TReadGraphWrapper::Execute(const QString &CustomStrData) {
    TStringList Lines;
    // The text holds one name=value pair per line, and only PATIENTID is read from it.
    Lines.SetText(CustomStrData);
    bool Number = false;
    // Number turns false when the value is missing, is not a whole number or does not fit an int.
    // "PATIENTID=42" opens the preview for patient 42, while "abc" or -3 opens it with no patient.
    const int Read = Lines.Values(QStringLiteral("PATIENTID")).trimmed().toInt(&Number);
    uReadGraphPreview::ShowReadGraphPreview(Number && Read > 0 ? Read : 0, nullptr);
}

namespace {
// These objects register the two forms while the program's static data is being set up. They must
// stay below RgDataID, because statics in one source file are initialised from top to bottom and
// the registrars read it in their constructors.
const TZOLTEditorRegistrar ReadGraphEditorRegistrar(RgDataID, EditorClassOf<TfrmReadGraphEditor>());
const TZOLTManagerRegistrar ReadGraphManagerRegistrar(RgDataID,
                                                      SearchExClassOf<TfrmReadGraphManager>());
} // namespace
