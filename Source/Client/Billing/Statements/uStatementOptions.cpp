/*
 * Drives a two-page options window: one page works on stored statement sets, the other prints
 * statements for patients picked by hand. Query rows are copied into in-memory lists that feed the
 * grids, and the current row of cdsSets decides which set the batches, patients, exports and
 * prints refer to. New sets come from a wizard whose criteria go to TdatStatementOptionsData,
 * which answers with a number below zero when there is nothing to go on with. Batch prints pass
 * through the base class's click step and return to Print, where FClicked tells which button began
 * them. Openers registered at the end make the window reachable from elsewhere.
 */
#include "uStatementOptions.h"

#include "uBillingNeighbourWindows.h"
#include "uStatementOptionsData.h"
#include "uStatementSettings.h"
#include "uStatementWizard.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerFileTransferLib_Intf.h"
#include "uCentral.h"
#include "uFramePatientMultiSelect.h"
#include "uPatientEditor.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFileTransferHelpers.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTResourceStrings.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTReportOptionsOptions.h"
#include "uZOLTSharedResourceStrings.h"
#include "uZOLTTempData.h"
#include "uZOLTUIHelper.h"
#include "uZOLTFormatSettings.h"

#include "KelButton.h"
#include "KelDatePicker.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

KV_DEFINE_CLASS(TfrmStatementOptions, TfrmZOLTReportOptions)

namespace {

QString SoText(const char *Text) {
    return QCoreApplication::translate("uStatementOptions", Text);
}

// Key of the opener that the registrar at the end sets on load and clears on unload; both places
// must use the same value.
const char StatementsItemID[] = "76A929A6452F4321BB8C388B81FEFE97";
// Message number that HandMessage reacts to; the first parameter of that message is compared with
// the selected statement ID.
constexpr int BatchedPrintedMessage = 64;

// The services the window calls, on the session's channel.
class TStatementOptionsSvcClient : public TZOLTROSvcClientDataModule {
public:
    TInterfacePtr<IStatementSvc> Statements() const { return Svc<IStatementSvc>(); }
    TInterfacePtr<IBillingHistorySvc> BillingHistory() const { return Svc<IBillingHistorySvc>(); }
};

// The page control is disabled while a modal child of the window is open.
struct TSoPagesDisabled {
    // Works by scope: the destructor enables the pages again on a cancelled wizard, an early
    // return or an exception. It enables them whatever their state was before, so two of these
    // must not be nested, or the inner one would free the pages too early.
    explicit TSoPagesDisabled(QTabWidget *Pages)
        : FPages(Pages) {
        FPages->setEnabled(false);
    }
    ~TSoPagesDisabled() { FPages->setEnabled(true); }
    QTabWidget *FPages;
};

// Qt keeps override cursors on a stack, so these may be nested as long as constructor and
// destructor stay paired, which the scope ensures.
struct TSoHourglass {
    TSoHourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TSoHourglass() { QGuiApplication::restoreOverrideCursor(); }
};

// Describes one column of a list. Size is the length of a string column; the integer and date
// columns here pass 0.
struct TSoField {
    const char *Field;
    TFieldType Type;
    int Size;
};

// Makes a named list from its column descriptions. The definitions have to be complete before
// CreateDataSet, which builds the fields that SoReload later fills by name.
TMemDataSet *SoNewList(TComponent *Owner, const QString &Name,
                       std::initializer_list<TSoField> Fields) {
    auto *List = new TMemDataSet(Owner);
    List->SetName(Name);
    for (const TSoField &F : Fields)
        List->FieldDefs().Add(QLatin1String(F.Field), F.Type, F.Size);
    List->CreateDataSet();
    return List;
}

// The rows of Sql (its parameters bound) copied into List, which keeps its own fields; the
// first row current.
void SoReload(TMemDataSet *List, const QString &Sql,
              const std::vector<std::pair<QString, Variant>> &Params,
              const std::function<void(TDataSet &From, TDataSet &To)> &Computed = {}) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Sql);
    for (const auto &[Name, Value] : Params)
        Query.ParamByName(Name)->SetValue(Value);
    // The query is opened before the list is touched, so a failing statement leaves the old rows
    // in place and the bound grid still connected.
    Query.Open();
    // The grid must not follow the many steps of the refill; it is let loose again after the first
    // row has been made current.
    List->DisableControls();
    List->EmptyDataSet();
    for (; !Query.Eof(); Query.Next()) {
        List->Append();
        // Fields are paired by name, and a list field the query lacks is left empty for Computed
        // to fill, as with FullName and PrintedText. A query column without a list field is
        // dropped. The batch query writes its names in capitals while the list does not, so the
        // lookup must not depend on case.
        for (TField *Field : List->Fields())
            if (TField *Source = Query.FindField(Field->FieldName()))
                Field->SetValue(Source->Value());
        // Runs before Post, while the new row is still open for editing, and sees the query on the
        // matching source row.
        if (Computed)
            Computed(Query, *List);
        List->Post();
    }
    // Makes the loaded rows the starting state of the list, so that they do not count as pending
    // inserts.
    List->MergeChangeLog();
    List->First();
    List->EnableControls();
}

// Builds a row-select grid over a data source from triples of field, caption and width. The
// captions are passed untranslated and go through SoText here.
TdxDBGrid *SoNewGrid(TComponent *Owner, QWidget *Parent, const QString &Name, TDataSource *Source,
                     std::initializer_list<std::tuple<const char *, const char *, int>> Columns) {
    auto *Grid = new TdxDBGrid(Owner);
    Grid->SetName(Name);
    Grid->setParent(Parent);
    Grid->SetDataSource(Source);
    Grid->SetOptions(DBGridOption(TDBGridOption::gopRowSelect) |
                     DBGridOption(TDBGridOption::gopColumnSizing));
    for (const auto &[Field, Caption, Width] : Columns) {
        TDBGridColumn *Column = Grid->CreateColumn(QLatin1String(Field));
        // The first three letters of the grid's name are cut off: "grdBatches" with field
        // "Printed" would give "colBatchesPrinted". Grid names therefore need a three-letter
        // prefix to yield readable column names.
        Column->SetName(QStringLiteral("col") + Name.mid(3) + QLatin1String(Field));
        Column->SetCaption(SoText(Caption));
        Column->SetWidth(Width);
    }
    return Grid;
}

TKelButton *SoNewButton(TComponent *Owner, QWidget *Parent, const QString &Name,
                        const QString &Caption, std::function<void()> Click) {
    auto *Button = new TKelButton(Owner);
    Button->SetName(Name);
    Button->setParent(Parent);
    Button->SetCaption(Caption);
    // The sender is dropped, so a handler that needs its button must capture it, as the batch and
    // invoice buttons do.
    Button->OnClick = [Click = std::move(Click)](TObject *) { Click(); };
    return Button;
}

// Makes a label that looks like a link. The address "#" leads nowhere; a click arrives as
// linkActivated and runs Click.
QLabel *SoNewLink(QWidget *Parent, const QString &Name, std::function<void()> Click) {
    auto *Link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>")
                                .arg(SoText("Click here to view or change the appearance and "
                                            "options of the printed statements.")
                                         .toHtmlEscaped()),
                            Parent);
    Link->setObjectName(Name);
    Link->setWordWrap(true);
    // The label itself is the context object, so the connection ends with it. Guarded wraps the
    // call, as with the other signal handlers of this window.
    QObject::connect(Link, &QLabel::linkActivated, Link,
                     [Click = std::move(Click)] { Guarded(Click); });
    return Link;
}

// Makes a picker set to the start of the given day, so the initial value carries no time of day
// from the clock.
TKelDatePicker *SoNewDate(TComponent *Owner, QWidget *Parent, const QString &Name, QDate Value) {
    auto *Picker = new TKelDatePicker(Owner);
    Picker->SetName(Name);
    Picker->setParent(Parent);
    Picker->SetSelectedDate(QDateTimeToDateTime(Value.startOfDay()));
    return Picker;
}

// Builds the name shown in the patient lists. "Ann", "B" and "Lee" give "Lee, Ann B"; without a
// last name the result is "Ann B", and without given names it is "Lee", so no stray comma appears.
QString SoLastFirst(TDataSet &Row) {
    const auto Text = [&Row](const char *Name) {
        return Row.FieldByName(QLatin1String(Name))->AsString().trimmed();
    };
    // The outer trim removes the joining space when the first or the middle name is empty.
    const QString Given = (Text("FirstName") + u' ' + Text("MiddleName")).trimmed();
    const QString Last = Text("LastName");
    if (Last.isEmpty())
        return Given;
    return Given.isEmpty() ? Last : Last + QStringLiteral(", ") + Given;
}

// True for an explicit Yes; closing the box in another way counts as a refusal, which is what the
// callers need before deleting or posting.
bool SoConfirmed(const QString &Message) {
    return AppMsgBox(sZOLTConfirm(), sZOLTConfirm(), Message, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 1, 0,
                     ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes;
}

void SoInform(const QString &Message) {
    AppMsgBox(sZOLTInformation(), sZOLTInformation(), Message, QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

void SoProblem(const QString &Message) {
    AppMsgBox(sZOLTProblem(), sZOLTProblem(), Message, QString(), QString(),
              TZOLTMessageBoxKind::fkWarning, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

// Today without a time part, to be compared with dates that went through DateOf. With the current
// time included, a due date of today would count as past.
TDateTime SoToday() {
    return QDateTimeToDateTime(QDate::currentDate().startOfDay());
}

} // namespace

// Builds the window in a fixed order: lists, their data sources, then the pages, because the grids
// take their data source when they are made. The three print routines are held as members and
// called through them, so another routine can be put in their place without touching the print
// code. No rows are loaded here; that waits for Execute.
TfrmStatementOptions::TfrmStatementOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner)
    , PrintPatientStatements(&StatementPatients)
    , PrintEmployerStatements(&StatementsEmployer)
    , PrintEmployerInvoices(&EmployerInvoices) {
    SetCaption(SoText("Statement Options"));
    ZOLTReportOptionsOptions->SetPermission(QStringLiteral("Statements"));
    ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("Statements"));
    SetClientWidth(860);
    SetClientHeight(600);

    // StatementTargetName is worked out in RefreshSets from the stored one-letter target, so the
    // grid can show a caption instead of the code.
    cdsSets = SoNewList(this, QStringLiteral("cdsSets"),
                        {{"StateInformationID", TFieldType::ftInteger, 0},
                         {"GenerateDate", TFieldType::ftDateTime, 0},
                         {"NumberOfStatements", TFieldType::ftInteger, 0},
                         {"NumberOfBatches", TFieldType::ftInteger, 0},
                         {"StatementTarget", TFieldType::ftString, 1},
                         {"StatementTargetName", TFieldType::ftString, 20}});
    // CountIncluded and PrintedText are made by LoadBatches, one by the query's count and the
    // other from the Printed flag. Print decides by Printed, not by the translated text.
    cdsBatches = SoNewList(this, QStringLiteral("cdsBatches"),
                           {{"StatementID", TFieldType::ftInteger, 0},
                            {"StatementBatchID", TFieldType::ftInteger, 0},
                            {"NumberOfStatements", TFieldType::ftInteger, 0},
                            {"CountIncluded", TFieldType::ftInteger, 0},
                            {"BatchDescription", TFieldType::ftString, 200},
                            {"Printed", TFieldType::ftString, 1},
                            {"PrintedText", TFieldType::ftString, 3}});
    // One description serves both patient lists: they hold rows of the same table that differ in
    // PrintStatement, and SetPrintStatement reads either list by the same field names.
    const std::initializer_list<TSoField> PatientFields = {
        {"StatementID", TFieldType::ftInteger, 0},
        {"ResponsiblePatientID", TFieldType::ftInteger, 0},
        {"FirstName", TFieldType::ftString, 40},
        {"MiddleName", TFieldType::ftString, 40},
        {"LastName", TFieldType::ftString, 40},
        {"StatementBatchID", TFieldType::ftInteger, 0},
        {"PrintStatement", TFieldType::ftString, 1},
        {"ExcludeReason", TFieldType::ftString, 100},
        {"FullName", TFieldType::ftString, 130}};
    cdsIncluded = SoNewList(this, QStringLiteral("cdsIncluded"), PatientFields);
    cdsExcluded = SoNewList(this, QStringLiteral("cdsExcluded"), PatientFields);
    // SoReload fills the lists with Append and Post, so they have to accept writes even though the
    // window offers them as lists to choose from.
    for (TMemDataSet *List : {cdsSets, cdsBatches, cdsIncluded, cdsExcluded})
        List->SetReadOnly(false);
    // Without global format settings the field keeps its default display format. The format
    // touches the display; the stored value that PrintBatch passes on as statement date is
    // unaffected.
    if (auto *Generated =
            dynamic_cast<TDateTimeField *>(cdsSets->FindField(QStringLiteral("GenerateDate"))))
        if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings)
            Generated->SetDisplayFormat(Globals->FormatSettings->DateFormat);
    dsrSets = new TDataSource(this);
    dsrSets->SetDataSet(cdsSets);
    dsrBatches = new TDataSource(this);
    dsrBatches->SetDataSet(cdsBatches);
    dsrIncluded = new TDataSource(this);
    dsrIncluded->SetDataSet(cdsIncluded);
    dsrExcluded = new TDataSource(this);
    dsrExcluded->SetDataSet(cdsExcluded);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(6, 6, 6, 6);
    pgeStatements = new QTabWidget(Client);
    pgeStatements->setObjectName(QStringLiteral("pgeStatements"));
    tabBatch = new QWidget(pgeStatements);
    tabBatch->setObjectName(QStringLiteral("tabBatch"));
    tabIndividual = new QWidget(pgeStatements);
    tabIndividual->setObjectName(QStringLiteral("tabIndividual"));
    pgeStatements->addTab(tabBatch, SoText("Batch Statements"));
    pgeStatements->addTab(tabIndividual, SoText("Individual Patient Statements"));
    Layout->addWidget(pgeStatements, 1);
    auto *Payable = new QHBoxLayout;
    Payable->addWidget(new QLabel(SoText("Payable"), Client));
    edtPayableTo = new QLineEdit(Client);
    edtPayableTo->setObjectName(QStringLiteral("edtPayableTo"));
    Payable->addWidget(edtPayableTo, 1);
    Layout->addLayout(Payable);
    BuildBatchPage();
    BuildIndividualPage();
    // Connected last on purpose: adding the first tab changes the current page, and a handler
    // connected earlier would run pgeStatementsChange before the grids and buttons exist.
    QObject::connect(pgeStatements, &QTabWidget::currentChanged, this,
                     [this] { Guarded([this] { pgeStatementsChange(); }); });
}

TfrmStatementOptions::~TfrmStatementOptions() = default;

// Builds the page for stored sets from top to bottom: commands, settings link, the grid of sets,
// and an inner page control for the batches and patients of the selected set. What is visible or
// enabled is settled later by RefreshSets and pgeBatchesChange.
void TfrmStatementOptions::BuildBatchPage() {
    auto *Layout = new QVBoxLayout(tabBatch);
    auto *Bar = new QHBoxLayout;
    bbnGenerate = new QToolButton(tabBatch);
    bbnGenerate->setObjectName(QStringLiteral("bbnGenerate"));
    bbnGenerate->setText(SoText("Generate New Batch Set"));
    // The button has no action of its own; a click opens the menu, where the target of the new set
    // is chosen.
    bbnGenerate->setPopupMode(QToolButton::InstantPopup);
    auto *Menu = new QMenu(bbnGenerate);
    actGeneratePatient = Menu->addAction(SoText("Patient Statements"));
    actGeneratePatient->setObjectName(QStringLiteral("actGeneratePatient"));
    actGenerateEmployer = Menu->addAction(SoText("Employer Statements"));
    actGenerateEmployer->setObjectName(QStringLiteral("actGenerateEmployer"));
    QObject::connect(actGeneratePatient, &QAction::triggered, this,
                     [this] { Guarded([this] { GenerateSet(TStatementTarget::Patient); }); });
    QObject::connect(actGenerateEmployer, &QAction::triggered, this,
                     [this] { Guarded([this] { GenerateSet(TStatementTarget::Employer); }); });
    bbnGenerate->setMenu(Menu);
    // Room for the menu arrow beside the caption.
    bbnGenerate->setMinimumWidth(bbnGenerate->sizeHint().width() + 14);
    Bar->addWidget(bbnGenerate);
    bbnDeleteSet =
        SoNewButton(this, tabBatch, QStringLiteral("bbnDeleteSet"),
                    SoText("Delete Selected Batch Set"), [this] { DeleteSelectedSet(); });
    bbnExport = SoNewButton(this, tabBatch, QStringLiteral("bbnExport"), SoText("Export Batch"),
                            [this] { ExportBatch(); });
    bbnUpdateHistory = SoNewButton(this, tabBatch, QStringLiteral("bbnUpdateHistory"),
                                   SoText("Update History"), [this] { UpdateHistory(); });
    for (QWidget *W : {static_cast<QWidget *>(bbnDeleteSet), static_cast<QWidget *>(bbnExport),
                       static_cast<QWidget *>(bbnUpdateHistory)})
        Bar->addWidget(W);
    Bar->addStretch(1);
    Layout->addLayout(Bar);
    lblSettings = SoNewLink(tabBatch, QStringLiteral("lblSettings"), [this] { EditSettings(); });
    Layout->addWidget(lblSettings);

    lblNoSets = new QLabel(SoText("There are no statement batches.  Click the \"Generate New "
                                  "Batch Set\" button to generate statements."),
                           tabBatch);
    lblNoSets->setObjectName(QStringLiteral("lblNoSets"));
    lblNoSets->setWordWrap(true);
    lblNoSets->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblNoSets);
    grdBatchSets = SoNewGrid(this, tabBatch, QStringLiteral("grdBatchSets"), dsrSets,
                             {{"GenerateDate", "Date Generated", 150},
                              {"StatementTargetName", "Target", 110},
                              {"NumberOfStatements", "Statements", 100},
                              {"NumberOfBatches", "Batches", 90}});
    grdBatchSets->setMinimumHeight(120);
    // Selecting a row reloads the lower pages, but the grid can also report a change while the set
    // stays the same. Comparing with FLoadedSet spares the queries in that case.
    grdBatchSets->OnChangeNode = [this](TObject *, int, int) {
        if (SelectedStatementID() != FLoadedSet)
            pgeBatchesChange();
    };
    Layout->addWidget(grdBatchSets, 2);

    pgeBatches = new QTabWidget(tabBatch);
    pgeBatches->setObjectName(QStringLiteral("pgeBatches"));
    tabPrintBatches = new QWidget(pgeBatches);
    tabIncluded = new QWidget(pgeBatches);
    tabExcluded = new QWidget(pgeBatches);
    pgeBatches->addTab(tabPrintBatches, SoText("Print Batches"));
    pgeBatches->addTab(tabIncluded, SoText("Patients / Families Included"));
    pgeBatches->addTab(tabExcluded, SoText("Patients / Families Excluded"));
    Layout->addWidget(pgeBatches, 3);
    // Connected after the three tabs have been added, so that adding them does not start a load
    // into lists whose grids are made further down.
    QObject::connect(pgeBatches, &QTabWidget::currentChanged, this,
                     [this] { Guarded([this] { pgeBatchesChange(); }); });

    // -- print batches: the batches, the due date and the print buttons
    auto *Print = new QHBoxLayout(tabPrintBatches);
    grdBatches = SoNewGrid(this, tabPrintBatches, QStringLiteral("grdBatches"), dsrBatches,
                           {{"StatementBatchID", "#", 40},
                            {"CountIncluded", "Statements", 90},
                            {"BatchDescription", "Description", 300},
                            {"PrintedText", "Printed", 70}});
    Print->addWidget(grdBatches, 1);
    auto *Side = new QVBoxLayout;
    Side->addWidget(new QLabel(SoText("Due Date"), tabPrintBatches));
    // The due date starts one month ahead. Qt shortens the day to the length of the month: from 31
    // January this gives the last day of February.
    fdpDueDate = SoNewDate(this, tabPrintBatches, QStringLiteral("fdpDueDate"),
                           QDate::currentDate().addMonths(1));
    Side->addWidget(fdpDueDate);
    // The parameter is the address of the member, not the button, because the button does not
    // exist yet when the handler is written. The handler copies that address and reads the member
    // at click time, which is valid as long as the window lives.
    const auto Batch = [this](TKelButton **Button, const char *Name, const char *Caption) {
        *Button = SoNewButton(this, tabPrintBatches, QLatin1String(Name), SoText(Caption),
                              [this, Button] { BatchButtonClick(*Button); });
    };
    Batch(&bbnPrintBatch, "bbnPrintBatch", "Print Batch");
    Batch(&bbnPreviewBatch, "bbnPreviewBatch", "Preview");
    Batch(&bbnPrintAll, "bbnPrintAll", "Print All");
    // Invoice buttons go straight to bbnPreviewInvoicesClick and do not set FClicked. The invoice
    // options carry no due date, so the due date check of the batch buttons plays no part here.
    const auto Invoice = [this](TKelButton **Button, const char *Name, const char *Caption) {
        *Button = SoNewButton(this, tabPrintBatches, QLatin1String(Name), SoText(Caption),
                              [this, Button] { bbnPreviewInvoicesClick(*Button); });
    };
    Invoice(&bbnPrintInvoices, "bbnPrintInvoices", "Print Invoices");
    Invoice(&bbnPrintAllInvoices, "bbnPrintAllInvoices", "Print All");
    Invoice(&bbnPreviewInvoices, "bbnPreviewInvoices", "Preview Invoices");
    for (TKelButton *B : {bbnPrintBatch, bbnPreviewBatch, bbnPrintAll, bbnPrintInvoices,
                          bbnPrintAllInvoices, bbnPreviewInvoices})
        Side->addWidget(B);
    Side->addStretch(1);
    Print->addLayout(Side);

    // -- the patients included and excluded, with their actions
    const auto Actions = [](QWidget *Page, QList<QAction *> List) {
        auto *Bar = new QToolBar(Page);
        Bar->addActions(List);
        return Bar;
    };
    // Creates an action, stores it in the given member and ties it to a method of this window
    // through Guarded, so an action and its handler are named together in one call.
    const auto Action = [this](QAction **Out, const char *Name, const char *Caption,
                               void (TfrmStatementOptions::*Run)()) {
        *Out = new QAction(SoText(Caption), this);
        (*Out)->setObjectName(QLatin1String(Name));
        QObject::connect(*Out, &QAction::triggered, this,
                         [this, Run] { Guarded([this, Run] { (this->*Run)(); }); });
    };
    Action(&actInclude, "actInclude", "Include", &TfrmStatementOptions::actIncludeExecute);
    Action(&actExclude, "actExclude", "Exclude", &TfrmStatementOptions::actExcludeExecute);
    Action(&actEditPerson, "actEditPerson", "Edit Person",
           &TfrmStatementOptions::actEditPersonExecute);
    Action(&actOpenInCentral, "actOpenInCentral", "Open In Central",
           &TfrmStatementOptions::actOpenInCentralExecute);
    auto *Included = new QVBoxLayout(tabIncluded);
    // This page offers Exclude and the excluded page offers Include, since SetPrintStatement takes
    // the row to move from the list opposite to the wanted state.
    Included->addWidget(Actions(tabIncluded, {actExclude, actEditPerson, actOpenInCentral}));
    grdIncluded = SoNewGrid(this, tabIncluded, QStringLiteral("grdIncluded"), dsrIncluded,
                            {{"ResponsiblePatientID", "ID", 70},
                             {"FullName", "Patient Name", 300},
                             {"StatementBatchID", "Batch #", 80}});
    Included->addWidget(grdIncluded, 1);
    auto *Excluded = new QVBoxLayout(tabExcluded);
    // This label and the group box below take turns: LoadPatients shows the label when the
    // excluded list is empty and the box when it has rows.
    lblNoExcluded = new QLabel(SoText("There are no exluded patients"), tabExcluded);
    lblNoExcluded->setObjectName(QStringLiteral("lblNoExcluded"));
    lblNoExcluded->setAlignment(Qt::AlignCenter);
    Excluded->addWidget(lblNoExcluded);
    boxExcluded = new QGroupBox(SoText("Excluded"), tabExcluded);
    boxExcluded->setObjectName(QStringLiteral("boxExcluded"));
    auto *Box = new QVBoxLayout(boxExcluded);
    Box->addWidget(Actions(boxExcluded, {actInclude}));
    grdExcluded = SoNewGrid(this, boxExcluded, QStringLiteral("grdExcluded"), dsrExcluded,
                            {{"ResponsiblePatientID", "ID", 70},
                             {"FullName", "Patient Name", 260},
                             {"ExcludeReason", "Reason for Exclusion", 220}});
    Box->addWidget(grdExcluded, 1);
    Excluded->addWidget(boxExcluded, 1);
}

// Builds the page for hand-picked patients. Its dates, its family choice and the selection frame
// are read by PrintIndividual, and its due date is separate from the one on the batch page.
void TfrmStatementOptions::BuildIndividualPage() {
    auto *Layout = new QVBoxLayout(tabIndividual);
    lblSettingsInd =
        SoNewLink(tabIndividual, QStringLiteral("lblSettingsInd"), [this] { EditSettings(); });
    Layout->addWidget(lblSettingsInd);
    auto *Dates = new QHBoxLayout;
    const QDate Now = QDate::currentDate();
    const auto Date = [&](const char *Caption, TKelDatePicker **Out, const char *Name,
                          QDate Value) {
        Dates->addWidget(new QLabel(SoText(Caption), tabIndividual));
        *Out = SoNewDate(this, tabIndividual, QLatin1String(Name), Value);
        Dates->addWidget(*Out);
    };
    // The default range runs from one month ago to today. The day is shortened where needed, so 31
    // March leads back to the last day of February.
    Date("Start Date", &fdpStartDate, "fdpStartDate", Now.addMonths(-1));
    Date("End Date", &fdpEndDate, "fdpEndDate", Now);
    Date("Due Date", &fdpDueDateInd, "fdpDueDateInd", Now.addMonths(1));
    Dates->addStretch(1);
    Layout->addLayout(Dates);
    auto *Who = new QHBoxLayout;
    rdoFamily = new QRadioButton(SoText("entire family of selected people"), tabIndividual);
    rdoFamily->setObjectName(QStringLiteral("rdoFamily"));
    rdoIndividual = new QRadioButton(SoText("just the person selected"), tabIndividual);
    rdoIndividual->setObjectName(QStringLiteral("rdoIndividual"));
    // The two radio buttons share a parent, which makes them exclusive, so PrintIndividual needs
    // to ask just this one.
    rdoFamily->setChecked(true);
    Who->addWidget(rdoFamily);
    Who->addWidget(rdoIndividual);
    Who->addStretch(1);
    Layout->addLayout(Who);
    fraPatientMultiSelect = TZOLTFrame::Create<TfraPatientMultiSelect>(this);
    fraPatientMultiSelect->SetName(QStringLiteral("fraPatientMultiSelect"));
    fraPatientMultiSelect->SetParent(tabIndividual);
    Layout->addWidget(fraPatientMultiSelect, 1);
}

// Loads the first page after the base class has run. The tab signal cannot do it: the tabs were
// added before it was connected, and OpenStatementOptions blocks it while choosing the page.
int TfrmStatementOptions::Execute(QWidget *ParentForm) {
    const int Result = TfrmZOLTReportOptions::Execute(ParentForm);
    pgeStatementsChange();
    return Result;
}

// Adapts the window to the chosen page. It also serves as the first load, so it must work without
// a preceding page change.
void TfrmStatementOptions::pgeStatementsChange() {
    const TSoHourglass Wait;
    ClearBalloons();
    using B = TZOLTReportOptionsButton;
    if (pgeStatements->currentWidget() == tabBatch) {
        // The batch page has its own print and preview buttons beside the grid, so the framework's
        // pair is left out here and offered on the individual page.
        SetButtons(ReportOptionsButtons({B::orbCancel, B::orbHelp}));
        RefreshSets();
    } else {
        SetButtons(ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    }
}

// Reads the sets again and brings the whole page in line with the result. It follows a page
// change, a generation and a deletion, because each can leave a different set selected or none.
void TfrmStatementOptions::RefreshSets() {
    // The newest date comes first, and for equal dates the higher ID. Row 0, focused below, is
    // therefore the newest set, which after a generation is normally the one just made.
    SoReload(cdsSets,
             QStringLiteral(
                 "SELECT * FROM StateInf ORDER BY GenerateDate DESC, StateInformationID DESC"),
             {}, [](TDataSet &From, TDataSet &To) {
                 // A letter other than "P" or "E" yields an empty caption; the row is still
                 // listed.
                 To.FieldByName(QStringLiteral("StatementTargetName"))
                     ->SetAsString(StatementConsts().GetItemName(
                         From.FieldByName(QStringLiteral("StatementTarget"))->AsString()));
             });
    const bool Empty = cdsSets->IsEmpty();
    if (!Empty)
        grdBatchSets->SetFocusedRow(0);
    lblNoSets->setVisible(Empty);
    grdBatchSets->setVisible(!Empty);
    pgeBatches->setVisible(!Empty);
    bbnDeleteSet->setEnabled(!Empty);
    bbnExport->setEnabled(!Empty);
    bbnUpdateHistory->setEnabled(!Empty);
    // No selection yields -1, since SelectedStatementID answers 0 when the list is empty, so the
    // mark means nothing is loaded. The call that follows also runs without sets, asking for ID 0,
    // so rows of a deleted set do not linger in the lower lists.
    FLoadedSet = -1;
    pgeBatchesChange();
}

// Reads the current row of cdsSets, so moving that row changes what the commands of the page act
// on. The answer 0 stands for no set, and NeedSelectedSet relies on it.
int TfrmStatementOptions::SelectedStatementID() const {
    if (!cdsSets->Active() || cdsSets->IsEmpty())
        return 0;
    return cdsSets->FieldByName(QStringLiteral("StateInformationID"))->AsInteger();
}

// With no set the answer is empty, which matches neither target code, so the invoice buttons stay
// hidden.
QString TfrmStatementOptions::SelectedTarget() const {
    if (!cdsSets->Active() || cdsSets->IsEmpty())
        return {};
    return cdsSets->FieldByName(QStringLiteral("StatementTarget"))->AsString();
}

// Loads just the inner page that is showing, for the selected set. The other pages are read when
// their tab is chosen, which leads back here, so a change made on one page is picked up on the
// next without extra refreshes.
void TfrmStatementOptions::pgeBatchesChange() {
    // Noted before loading, so that later grid events for this same set are recognised as already
    // served.
    FLoadedSet = SelectedStatementID();
    QWidget *Page = pgeBatches->currentWidget();
    if (Page == tabPrintBatches) {
        const bool Employer =
            SelectedTarget() == StatementConsts().Code(TStatementTarget::Employer);
        // Invoices exist for employer sets; for a patient set the three buttons disappear.
        for (TKelButton *B : {bbnPrintInvoices, bbnPrintAllInvoices, bbnPreviewInvoices})
            B->setVisible(Employer);
        LoadBatches();
    } else {
        LoadPatients(Page == tabIncluded);
    }
}

// Lists the batches of the selected set with the number of patients still to be printed. The count
// comes from the patient rows marked 'T', not from the stored NumberOfStatements: if 3 of 50 rows
// are excluded, CountIncluded is 47. Because of the inner join, a batch with no included patient
// drops out of the list and cannot be chosen for printing.
void TfrmStatementOptions::LoadBatches() {
    SoReload(cdsBatches,
             QStringLiteral(
                 "SELECT STATEBAT.STATEMENTID, STATEBAT.STATEMENTBATCHID, "
                 "STATEBAT.NUMBEROFSTATEMENTS, STATEBAT.BATCHDESCRIPTION, STATEBAT.PRINTED, "
                 "STATEBAT.STATEMENTTYPE, COUNT(STATEPAT.PRINTSTATEMENT) AS COUNTINCLUDED FROM "
                 "STATEBAT INNER JOIN STATEPAT ON STATEBAT.STATEMENTID = STATEPAT.STATEMENTID AND "
                 "STATEBAT.STATEMENTBATCHID = STATEPAT.STATEMENTBATCHID WHERE "
                 "STATEPAT.PRINTSTATEMENT = 'T' AND STATEBAT.STATEMENTID = :STATEMENTID GROUP BY "
                 "STATEBAT.STATEMENTID, STATEBAT.STATEMENTBATCHID, STATEBAT.NUMBEROFSTATEMENTS, "
                 "STATEBAT.BATCHDESCRIPTION, STATEBAT.PRINTED, STATEBAT.STATEMENTTYPE ORDER BY "
                 "STATEBAT.STATEMENTBATCHID"),
             {{QStringLiteral("STATEMENTID"), SelectedStatementID()}},
             [](TDataSet &From, TDataSet &To) {
                 // Just an exact "T" reads as yes; an empty or other value reads as no. Print
                 // applies the same test when it looks for unprinted batches.
                 To.FieldByName(QStringLiteral("PrintedText"))
                     ->SetAsString(From.FieldByName(QStringLiteral("PRINTED"))->AsString() ==
                                           QLatin1String("T")
                                       ? sZOLTYes()
                                       : sZOLTNo());
             });
    grdBatches->GotoFirst();
}

// Fills one of the two patient lists with the same query, asking for 'T' or 'F'. SetPrintStatement
// moves a patient between them by changing that flag and then calling this method for the list the
// patient left.
void TfrmStatementOptions::LoadPatients(bool Included) {
    TMemDataSet *List = Included ? cdsIncluded : cdsExcluded;
    SoReload(
        List,
        QStringLiteral("SELECT StatementID, ResponsiblePatientID, FirstName, MiddleName, "
                       "LastName, StatementBatchID, PrintStatement, ExcludeReason FROM StatePat "
                       "WHERE StatementID = :StatementID AND PrintStatement = :PrintStatement "
                       "ORDER BY StatementCount, ResponsiblePatientID"),
        {{QStringLiteral("StatementID"), SelectedStatementID()},
         {QStringLiteral("PrintStatement"), Included ? QStringLiteral("T") : QStringLiteral("F")}},
        [](TDataSet &From, TDataSet &To) {
            To.FieldByName(QStringLiteral("FullName"))->SetAsString(SoLastFirst(From));
        });
    // The empty-list label belongs to the excluded page; the included list has no counterpart, as
    // SetPrintStatement refuses to remove its last row.
    if (!Included) {
        boxExcluded->setVisible(!List->IsEmpty());
        lblNoExcluded->setVisible(List->IsEmpty());
    }
    (Included ? grdIncluded : grdExcluded)->GotoFirst();
}

// Runs the wizard for the target, has the set built from its criteria and shows the result. A
// cancelled wizard and a builder result below zero end the same way, with the lists untouched.
void TfrmStatementOptions::GenerateSet(TStatementTarget Target) {
    // The inner function limits the disabled state to the wizard and the build. By the time the
    // number is tested the pages are enabled again, so the refresh and the balloons work on a live
    // page.
    const int Number = [this, Target] {
        const TSoPagesDisabled Disabled(pgeStatements);
        if (Target == TStatementTarget::Patient) {
            TStatementSelectParamsPatient Params;
            if (!RunStatementPatientWizard(this, &Params))
                return -1;
            // The builder is made after the wizard has been confirmed, so cancelling costs no data
            // access.
            TdatStatementOptionsData Builder;
            return Builder.PreparePatientStatements(Params);
        }
        TStatementSelectParamsEmployer Params;
        if (!RunStatementEmployerWizard(this, &Params))
            return -1;
        TdatStatementOptionsData Builder;
        return Builder.PrepareEmployerStatements(Params);
    }();
    if (Number < 0)
        return;
    RefreshSets();
    // The hints come after the refresh, when the grid and buttons have become visible; on an empty
    // page there would be no print button to point at. The next page change clears them.
    BalloonAtControl(lblSettings, SoText("Don't forget to check the statement settings!"),
                     SoText("Before printing, you may want to check the settings, such as "
                            "messages, to make sure the statements are set the way you want."),
                     TZOLTFormUserNotificationType::untInformation);
    BalloonAtControl(bbnPrintBatch, SoText("Statements generation complete!"),
                     SoText("When you are ready to print or preview statements click, one of the "
                            "buttons below."),
                     TZOLTFormUserNotificationType::untInformation);
}

// An ID must be above zero, so this covers an empty list as well as a row without a usable ID.
bool TfrmStatementOptions::NeedSelectedSet() const {
    return SelectedStatementID() > 0;
}

void TfrmStatementOptions::DeleteSelectedSet() {
    if (!NeedSelectedSet() ||
        !SoConfirmed(SoText("Are you sure want to delete this statement batch set?")))
        return;
    {
        const TSoHourglass Wait;
        // The temporary client lives to the end of the statement, long enough for the call. An
        // exception leaves the block, restores the cursor and skips the refresh.
        TStatementOptionsSvcClient().Statements()->DeleteStatementData(SelectedStatementID());
    }
    RefreshSets();
}

// Has the server write the selected set to a file and then fetches that file to the chosen place.
// The dump call returns an ID rather than the data, and the transfer queue service is asked for
// the file with that ID.
void TfrmStatementOptions::ExportBatch() {
    if (!NeedSelectedSet())
        return;
    // A ChooseExportFile function, when one is set, replaces the save dialog; an empty name from
    // either means cancelled.
    const QString File =
        ChooseExportFile
            ? ChooseExportFile()
            : QFileDialog::getSaveFileName(this, SoText("Save Exported Statements"), QString(),
                                           SoText("XML files (*.xml);;All files (*.*)"));
    if (File.isEmpty())
        return;
    QString Target = File;
    // A name without a suffix gets one: "march" becomes "march.xml", while "march.txt" is kept as
    // typed.
    if (QFileInfo(Target).suffix().isEmpty())
        Target += QStringLiteral(".xml");
    {
        const TSoHourglass Wait;
        const QString FileID = TStatementOptionsSvcClient().Statements()->StatementDataDump(
            QString::number(SelectedStatementID()));
        // Queue must be declared before Transfer, which uses the service taken from it; locals are
        // destroyed in reverse order, so the helper goes first.
        TZOLTROSvcClientDataModule Queue(nullptr,
                                         QStringLiteral("ServerToClientFileTransferQueueSvc"));
        TZOLTServerToClientFileTransferQueueSvcHelper Transfer(
            Queue.RemoteSvc()->GetService<IZOLTServerToClientFileTransferQueueSvc>());
        // An incomplete transfer is turned into an exception, so the completion message below is
        // not reached.
        if (!Transfer.GetFile(FileID, Target))
            throw Exception(SoText("The exported statements did not arrive whole from the "
                                   "server."));
    }
    SoInform(SoText("Export of statements complete."));
}

void TfrmStatementOptions::UpdateHistory() {
    if (!NeedSelectedSet() ||
        !SoConfirmed(SoText("This will add electronic statements billing history to the "
                            "transactions of the selected batch.  This cannot be undone.  Are you "
                            "sure this is what you want to do?")))
        return;
    // Set after the question has been answered, so the wait cursor does not cover the
    // confirmation. Nothing is reloaded afterwards, as this method changes no list of the window.
    const TSoHourglass Wait;
    TStatementOptionsSvcClient().BillingHistory()->AddBillingHistoryByStatement(
        SelectedStatementID());
}

// Moves the current patient or family to the other list by rewriting its PrintStatement flag in
// the table, then reads the list it left. The batch counts follow when the batch page is shown
// again.
void TfrmStatementOptions::SetPrintStatement(bool Include) {
    TMemDataSet *List = Include ? cdsExcluded : cdsIncluded;
    if (!List->Active() || List->IsEmpty())
        return;
    // At least one row of the set must stay included. The count covers the whole set and not one
    // batch: with two batches a batch can still lose its last patient, and then LoadBatches no
    // longer lists it.
    if (!Include && List->RecordCount() == 1) {
        SoProblem(SoText("You cannot remove the last patient or family.  At least one patient or "
                         "family is required to print statements."));
        return;
    }
    const QString Reason = List->FieldByName(QStringLiteral("ExcludeReason"))->AsString();
    TZOLTAbstractQuery Update;
    // The key is the set and the responsible patient, without the batch, so a family's flag is
    // changed wherever it appears in this set.
    Update.SQL()->SetText(QStringLiteral(
        "UPDATE StatePat SET PrintStatement = :PrintStatement, ExcludeReason = :ExcludeReason "
        "WHERE StatementID = :StatementID AND ResponsiblePatientID = :ResponsiblePatientID"));
    Update.ParamByName(QStringLiteral("PrintStatement"))
        ->SetValue(Include ? QStringLiteral("T") : QStringLiteral("F"));
    // Including leaves the reason as it was; excluding gives one when there is none.
    Update.ParamByName(QStringLiteral("ExcludeReason"))
        ->SetValue(Include || !Reason.isEmpty() ? Variant(Reason)
                                                : Variant(SoText("Manually excluded")));
    Update.ParamByName(QStringLiteral("StatementID"))
        ->SetValue(List->FieldByName(QStringLiteral("StatementID"))->AsInteger());
    Update.ParamByName(QStringLiteral("ResponsiblePatientID"))
        ->SetValue(List->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger());
    try {
        Update.ExecSQL();
    } catch (const EAbort &) {
        // A silent abort has to pass unchanged, or the handler below would turn it into a visible
        // error. Other failures are replaced by one short message that names the window.
        throw;
    } catch (const Exception &) {
        throw Exception(FormClassName(this) + QStringLiteral(": could not post record!"));
    }
    // Including takes the row from the excluded list, so that is the list to read again, and the
    // other way round. The list that gained the row is read when its tab is opened.
    LoadPatients(!Include);
}

void TfrmStatementOptions::actIncludeExecute() {
    SetPrintStatement(true);
}

void TfrmStatementOptions::actExcludeExecute() {
    SetPrintStatement(false);
}

void TfrmStatementOptions::actEditPersonExecute() {
    // Takes the row from the page in view, because each list keeps its own current row. For a
    // family the ID is that of the responsible person, whose record is then opened.
    TMemDataSet *List = pgeBatches->currentWidget() == tabExcluded ? cdsExcluded : cdsIncluded;
    if (List->Active() && !List->IsEmpty())
        EditPatientMDI(List->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger(),
                       this);
}

void TfrmStatementOptions::actOpenInCentralExecute() {
    TMemDataSet *List = pgeBatches->currentWidget() == tabExcluded ? cdsExcluded : cdsIncluded;
    if (List->Active() && !List->IsEmpty())
        OpenCentral(List->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger(), this);
}

// Reached from the links on both pages; the pages stay disabled until the settings window closes,
// also when it fails.
void TfrmStatementOptions::EditSettings() {
    const TSoPagesDisabled Disabled(pgeStatements);
    EditStatementSettings(this);
}

// Both pages have a due date of their own. CheckValidity uses this for the value and for placing
// its message, so the message lands on a visible control.
TKelDatePicker *TfrmStatementOptions::ShownDueDate() const {
    return pgeStatements->currentWidget() == tabBatch ? fdpDueDate : fdpDueDateInd;
}

// Checks before a print, stopping at the first problem and pointing at the control concerned. The
// base class and the due date are checked for both pages; the patient list and the date range
// concern the individual page alone.
bool TfrmStatementOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    // Both sides are whole days, so a due date of today passes and yesterday is refused.
    const TDateTime Due = DateOf(ShownDueDate()->SelectedDate());
    if (Due.Value() < SoToday().Value()) {
        IssueAtControl(ShownDueDate(), sZOLTProblem(),
                       SoText("The due date set for the statement(s) is before today.  The due "
                              "date must be after today."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (pgeStatements->currentWidget() != tabIndividual)
        return true;
    if (fraPatientMultiSelect->memList->RecordCount() == 0) {
        IssueAtControl(fraPatientMultiSelect, sZOLTProblem(),
                       SoText("There are not any patients selected to print statements for.  "
                              "Click the \"Add to List\" button to select at least one patient."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // Equal dates pass and give a range of one day.
    if (DateOf(fdpStartDate->SelectedDate()).Value() > DateOf(fdpEndDate->SelectedDate()).Value()) {
        IssueAtControl(fdpStartDate, sZOLTProblem(), rs_StartDateGreaterThanEndDate(),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// Sends a batch button through the same steps as the framework's own buttons. FClicked carries the
// button to Print, which receives nothing but the preview flag and could not otherwise tell one
// batch from all of them.
void TfrmStatementOptions::BatchButtonClick(TKelButton *Sender) {
    FClicked = Sender;
    // Holds a reference to FClicked and clears it on leaving the method, also by exception. A
    // leftover value would make Print treat a later individual print as a batch print. The value
    // must still be set when Print runs, so the print step has to finish within this call.
    struct TClear {
        TKelButton *&Clicked;
        ~TClear() { Clicked = nullptr; }
    } Clear{FClicked};
    // The framework's print step: validity, the log entry, the printer check.
    bbnPreviewClick(Sender == bbnPreviewBatch ? bbnPreview : Sender);
}

// Called by the framework after its checks. It chooses between the hand-picked patients, the
// unprinted batches of the set, and the current batch.
void TfrmStatementOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    if (pgeStatements->currentWidget() == tabIndividual && !FClicked) {
        PrintIndividual(Preview);
        return;
    }
    if (!NeedSelectedSet())
        return;
    if (FClicked == bbnPrintAll) {
        // The IDs are collected before printing starts. A printed batch can bring a message that
        // makes HandMessage reload cdsBatches, and a loop over the list itself would then lose its
        // place.
        std::vector<int> Unprinted;
        for (cdsBatches->First(); !cdsBatches->Eof(); cdsBatches->Next())
            if (cdsBatches->FieldByName(QStringLiteral("Printed"))->AsString() !=
                QLatin1String("T"))
                Unprinted.push_back(
                    cdsBatches->FieldByName(QStringLiteral("StatementBatchID"))->AsInteger());
        if (Unprinted.empty()) {
            ShowAllPrinted();
            return;
        }
        // A batch that does not print (cancelled, failed) stops the rest.
        for (const int BatchID : Unprinted)
            if (!PrintBatch(BatchID, false))
                break;
        return;
    }
    // With no batch in the list 0 is passed on instead of reading a field of an empty list.
    const int BatchID =
        cdsBatches->IsEmpty()
            ? 0
            : cdsBatches->FieldByName(QStringLiteral("StatementBatchID"))->AsInteger();
    PrintBatch(BatchID, Preview);
}

void TfrmStatementOptions::ShowAllPrinted() {
    SoInform(SoText("All statement batches have already been marked as printed.  To reprint a "
                    "specific batch, select a batch and click the print button."));
}

// Runs a print start and turns its outcome into true or false. The Print All loop depends on this:
// a cancelled or failed batch returns false instead of throwing, and the loop ends there.
bool TfrmStatementOptions::ShowStarted(const std::function<bool()> &Start) {
    // A print that fails to start shows why rather than nothing.
    try {
        return Start();
    } catch (const EAbort &) {
        // An abort is the user's or the code's quiet way out, so no message is shown. This handler
        // must stand before the general one, because EAbort is itself an Exception.
        return false;
    } catch (const Exception &E) {
        AppMsgBox(sZOLTError(), sZOLTError(), E.Message(), QString(), QString(),
                  TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
                  nullptr);
        return false;
    }
}

// Fills the options for one batch of the selected set and starts the print routine that fits its
// target. Employer options take no statement date or payee here; patient options take both.
bool TfrmStatementOptions::PrintBatch(int BatchID, bool Preview) {
    const TDateTime Due = DateOf(fdpDueDate->SelectedDate());
    if (SelectedTarget() == StatementConsts().Code(TStatementTarget::Employer)) {
        TStatementEmployerOptionSet Options;
        Options.Preview = Preview;
        Options.StatementID = SelectedStatementID();
        Options.BatchID = BatchID;
        Options.StatementType = TStatementType::stGroup;
        Options.DueDate = Due;
        return ShowStarted([&] { return PrintEmployerStatements(Options, this); });
    }
    TStatementPatientOptionSet Options;
    Options.Preview = Preview;
    Options.StatementID = SelectedStatementID();
    Options.BatchID = BatchID;
    Options.StatementType = TStatementType::stGroup;
    // The date of the statement is the day the set was generated, not today, so a reprint weeks
    // later carries the same date as the first print.
    Options.StatementDate = cdsSets->FieldByName(QStringLiteral("GenerateDate"))->AsDateTime();
    Options.DueDate = Due;
    Options.PayableTo = edtPayableTo->text();
    // The options are captured by reference, which holds because ShowStarted calls the function
    // before it returns.
    return ShowStarted([&] { return PrintPatientStatements(Options, this); });
}

// Serves the three invoice buttons. Batches marked 'T' and 'T' bring the message that all are
// printed; 'T' and 'F' lead to one print of the set's invoices.
void TfrmStatementOptions::bbnPreviewInvoicesClick(TKelButton *Sender) {
    if (pgeStatements->currentWidget() != tabBatch || !NeedSelectedSet())
        return;
    if (Sender == bbnPrintAllInvoices) {
        bool Unprinted = false;
        // Stops at the first batch not marked as printed, since one is enough to decide.
        for (cdsBatches->First(); !cdsBatches->Eof() && !Unprinted; cdsBatches->Next())
            Unprinted = cdsBatches->FieldByName(QStringLiteral("Printed"))->AsString() !=
                        QLatin1String("T");
        if (!Unprinted) {
            ShowAllPrinted();
            return;
        }
        // The invoices are those of the whole set: printed once however many batches wait.
        PrintInvoices(false);
        return;
    }
    // The remaining two buttons differ in the preview flag alone; neither looks at the printed
    // marks, so invoices can be printed again.
    PrintInvoices(Sender == bbnPreviewInvoices);
}

bool TfrmStatementOptions::PrintInvoices(bool Preview) {
    TStatementEmployerInvoiceOptions Options;
    Options.StatementID = SelectedStatementID();
    Options.Preview = Preview;
    return ShowStarted([&] { return PrintEmployerInvoices(Options, this); });
}

// Prints statements for the picked patients without the wizard. Their IDs are written as temporary
// search rows under a fresh key, the builder makes a set from that key, and the new set is printed
// straight away.
bool TfrmStatementOptions::PrintIndividual(bool Preview) {
    // A new key for this run keeps its rows apart from those of other runs, and deleting by key
    // removes just these.
    const QString SearchID = ZOLTLib::CreateGUIDAsString(true);
    TdatZOLTTempData Temp(nullptr, nullptr, QStringLiteral("TmpSrch"));
    const bool Family = rdoFamily->isChecked();
    int Number = -1;
    // Taken before the build and used as statement date below, so a long build does not shift it.
    // A Now function, when set, supplies the time in place of the system clock.
    const TDateTime Generated = Now ? Now() : QDateTimeToDateTime(QDateTime::currentDateTime());
    try {
        TDataSet *List = fraPatientMultiSelect->memList;
        int Result = 0;
        // The loop moves the current row of the list the user sees; the bookmark puts it back
        // afterwards.
        const TBookmark Mark = List->GetBookmark();
        for (List->First(); !List->Eof(); List->Next()) {
            const int PatientID = List->FieldByName(QStringLiteral("PatientID"))->AsInteger();
            const int Head = List->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger();
            // In family mode the head stands for the patient: patient 12 with head 7 is written as
            // "7", with head 0 as "12". In person mode it is "12" either way. Two members of one
            // family write the same head twice, under different row numbers; duplicates are not
            // removed here.
            Temp.InsertTempSearch(SearchID, Result++,
                                  QString::number(Family && Head != 0 ? Head : PatientID),
                                  QString());
        }
        List->GotoBookmark(Mark);
        TStatementSelectParamsPatient Params;
        // This type makes the builder read TempSearchID as the key of the chosen patients. The
        // balance, letter, class and provider criteria keep their defaults, so they do not narrow
        // the selection.
        Params.StatementType = TStatementType::stSingle;
        Params.StatementPrintType =
            Family ? TStatementPrintType::sptFamily : TStatementPrintType::sptPatient;
        Params.StartDate = DateOf(fdpStartDate->SelectedDate());
        Params.EndDate = DateOf(fdpEndDate->SelectedDate());
        Params.TempSearchID = SearchID;
        TdatStatementOptionsData Builder;
        Number = Builder.PreparePatientStatements(Params);
    } catch (...) {
        // The temporary rows have to go on failure too; the bare throw then passes the original
        // exception on.
        Temp.DeleteTempSearch(SearchID);
        throw;
    }
    // The set has been built by now and printing refers to it by number, so the rows are removed
    // before the print starts.
    Temp.DeleteTempSearch(SearchID);
    if (Number < 0)
        return false;
    TStatementPatientOptionSet Options;
    Options.Preview = Preview;
    // The builder's result is the ID of the set it made, which is why a negative value ends the
    // method above.
    Options.StatementID = Number;
    Options.BatchID = 0;
    Options.StatementType = TStatementType::stSingle;
    Options.StatementDate = Generated;
    Options.DueDate = DateOf(fdpDueDateInd->SelectedDate());
    Options.PayableTo = edtPayableTo->text();
    return ShowStarted([&] { return PrintPatientStatements(Options, this); });
}

// Refreshes the printed marks when a batch has been reported as printed. A message for another set
// is ignored, and with another page in view nothing is read, because opening the batch page loads
// it anyway.
void TfrmStatementOptions::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmZOLTReportOptions::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == BatchedPrintedMessage && int(Param1) == SelectedStatementID() &&
        pgeStatements->currentWidget() == tabBatch &&
        pgeBatches->currentWidget() == tabPrintBatches)
        LoadBatches();
}

// -- opening

namespace {

// Brings an open window to the front and returns it, or returns null when there is none. The cast
// holds because the search is made for this very class.
TfrmStatementOptions *SoOpenWindow() {
    const TfrmZOLTReportOptionsClass Class = TfrmZOLTReportOptions::ClassOf<TfrmStatementOptions>();
    return static_cast<TfrmStatementOptions *>(Class.BringOpenToFront());
}

} // namespace

// Opens the window on the individual page, with the patient already in the list when the ID is
// above zero. If the window is open it is brought forward as it is, and the patient is not added.
void OpenStatementOptions(std::int32_t PatientID, QWidget *AccountTab) {
    if (SoOpenWindow())
        return;
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmStatementOptions>(&Application());
    // The page is changed silently, since Execute below makes the page's first load; otherwise
    // pgeStatementsChange would run twice, the first time before the window is executed.
    Form->pgeStatements->blockSignals(true);
    Form->pgeStatements->setCurrentWidget(Form->tabIndividual);
    Form->pgeStatements->blockSignals(false);
    if (PatientID > 0)
        Form->fraPatientMultiSelect->AddOrUpdatePatient(PatientID);
    Form->Execute(AccountTab);
}

void OpenStatementOptionsWithoutPatient(QWidget *ParentForm) {
    if (SoOpenWindow())
        return;
    TfrmZOLTReportOptions::GenericOpenNew<TfrmStatementOptions>(ParentForm);
}

// Reads the patient from lines of name and value: "PATIENTID=42" opens the individual page for
// patient 42. A missing, unreadable, zero or negative number opens the window without a patient.
void TStatementWrapper::Execute(const QString &CustomStrData) {
    TStringList Lines;
    Lines.SetText(CustomStrData);
    bool Ok = false;
    int PatientID = Lines.Values(QStringLiteral("PATIENTID")).trimmed().toInt(&Ok);
    if (!Ok)
        PatientID = -1;
    if (PatientID <= 0)
        OpenStatementOptionsWithoutPatient(nullptr);
    else
        OpenStatementOptions(PatientID, nullptr);
}

namespace {

// A static object whose constructor registers the openers when the module loads. The destructor
// replaces them with empty ones, so no opener is left pointing into code that has been unloaded.
const struct TStatementOptionsRegistrar {
    TStatementOptionsRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(StatementsItemID),
                                            BillingOpener<TStatementWrapper>());
        BillingNeighbourWindows().SetOpener(
            QLatin1String(BillingWindows::Statement),
            BillingArgsOpener([](const QHash<QString, QString> &Args) {
                // A missing or unreadable PatientID converts to 0, which opens the individual page
                // with an empty patient list.
                OpenStatementOptions(Args.value(QStringLiteral("PatientID")).toInt(), nullptr);
            }));
    }
    ~TStatementOptionsRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(StatementsItemID), {});
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::Statement), {});
    }
} StatementOptionsRegistrar;

} // namespace
