/*
 * Builds the SQL Direct panel, where an administrator loads the database schema and runs SQL in
 * numbered query tabs. The form owns the service module, the data adapter and the highlighter, and
 * its pages borrow all three, so pages must go before them. A schema load is asynchronous:
 * LoadDatabaseSchema sends the request and LoadDatabaseSchemaEnd collects the answer, with
 * FLoadingSchema keeping the buttons off in between. A page sends its SQL either as a command,
 * which yields a count of affected rows, or as a dataset, which fills a memory table behind the
 * grid.
 */
#include "uZOLTAdminSQLDirect.h"
#include "uMainItems.h"

#include "ZOLT.CSV.h"
#include "ZOLT.Thread.RO.h"
#include "ZOLTServerSQLDirectLib_Async.h"
#include "uZOLTROSvcClientDataModule.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Guard.h"
#include "UI/SynEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr char SQLDirectItemID[] = "21FB7B72BA3A45128B86A94C51252C56";
const QString SQLDirectService = QStringLiteral("ZOLTSQLDirectSvc");

// Being a namespace-scope constant, this is constructed during static initialisation, so nothing
// has to call it by name. The inner lambda makes the form without an owner.
const TZOLTPlugInRegistrar SQLDirectItem([] {
    AddMainPanelItem(
        AdministrationItemTypeID, SQLDirectItemID, QStringLiteral("SQL Direct"), 99,
        QStringLiteral("Administration - SQL Direct"), false,
        [] { return new TfrmSQLDirectAdmin(nullptr); }, true);
});

QPushButton *Button(const QString &Caption, const char *Name, QWidget *Parent) {
    auto *B = new QPushButton(Caption, Parent);
    B->setObjectName(QLatin1String(Name));
    return B;
}

QLabel *Label(const QString &Caption, const char *Name, QWidget *Parent) {
    auto *L = new QLabel(Caption, Parent);
    L->setObjectName(QLatin1String(Name));
    return L;
}

// The plain message box of the panel (OK only).
void PlainMessage(QWidget *Parent, const QString &Text) {
    QMessageBox Box(QMessageBox::NoIcon, QApplication::applicationName(), Text, QMessageBox::Ok,
                    Parent);
    Box.setObjectName(QStringLiteral("SQLDirectMessage"));
    Box.exec();
}

// A string field of size 0 counts as text of unlimited length, like the memo types: ftString with
// size 0 gives true, with size 50 false. A null field gives false, which lets ShowBlobViewer pass
// the result of a failed lookup.
bool IsTextBlob(const TField *Field) {
    if (!Field)
        return false;
    const TFieldType Type = Field->DataType();
    return Type == TFieldType::ftMemo || Type == TFieldType::ftWideMemo ||
           ((Type == TFieldType::ftString || Type == TFieldType::ftWideString) &&
            Field->Size() == 0);
}

} // namespace

// TfraZOLTAdminSQLDirectQueryPage

TfraZOLTAdminSQLDirectQueryPage::TfraZOLTAdminSQLDirectQueryPage(TfrmZOLTAdminSQLDirect *AOwner,
                                                                 QWidget *ATab, int APageID)
    : QWidget(ATab)
    , FOwner(AOwner)
    , FTab(ATab)
    , FPageID(APageID) {
    setObjectName(QStringLiteral("TfraZOLTAdminSQLDirectQueryPage%1").arg(APageID));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    auto *Bar = new QHBoxLayout;
    btnRunCommand = Button(QStringLiteral("Run as Command (F8)"), "btnRunCommand", this);
    btnRunDataset = Button(QStringLiteral("Run as Dataset (F9)"), "btnRunDataset", this);
    Bar->addWidget(btnRunCommand);
    Bar->addWidget(btnRunDataset);
    Bar->addWidget(new QLabel(QStringLiteral("Record Count:"), this));
    lblRecordCount = Label(QStringLiteral("0"), "lblRecordCount", this);
    Bar->addWidget(lblRecordCount);
    Bar->addWidget(new QLabel(QStringLiteral("Rows Affected: "), this));
    lblRowsAffected = Label(QStringLiteral("0"), "lblRowsAffected", this);
    Bar->addWidget(lblRowsAffected);
    lblRowLimit = Label(QString(), "lblRowLimit", this);
    lblRowLimit->hide();
    Bar->addWidget(lblRowLimit);
    Bar->addStretch();
    Layout->addLayout(Bar);

    auto *Split = new QSplitter(Qt::Vertical, this);
    edtSQL = new TSynEdit(Split);
    edtSQL->setObjectName(QStringLiteral("edtSQL"));
    edtSQL->setTabChangesFocus(false);
    // Tabs become spaces; a new line keeps the indent of the one before.
    edtSQL->installEventFilter(this);
    // The highlighter is the form's and is shared by the editors of all pages, so the form must
    // have made it before its first page.
    edtSQL->SetHighlighter(AOwner->Highlighter());

    tabResults = new QTabWidget(Split);
    tabResults->setObjectName(QStringLiteral("tabResults"));
    auto *Results = new QWidget(tabResults);
    auto *ResultsLayout = new QVBoxLayout(Results);
    auto *ResultsBar = new QHBoxLayout;
    btnCopyAll = Button(QStringLiteral("Copy All Records to Clipboard"), "btnCopyAll", Results);
    btnExportCSV = Button(QStringLiteral("Export CSV"), "btnExportCSV", Results);
    ResultsBar->addWidget(btnCopyAll);
    ResultsBar->addWidget(btnExportCSV);
    ResultsBar->addStretch();
    ResultsLayout->addLayout(ResultsBar);
    grdResults = new TdxDBGrid();
    grdResults->setParent(Results);
    grdResults->setObjectName(QStringLiteral("grdResults"));
    grdResults->setSortingEnabled(true);
    ResultsLayout->addWidget(grdResults);
    // This tab must be added first: the handlers below know the BLOB Viewer by its index, 1.
    tabResults->addTab(Results, QStringLiteral("Results"));

    auto *Blob = new QWidget(tabResults);
    auto *BlobLayout = new QVBoxLayout(Blob);
    lblBlobTitle = Label(QString(), "lblBlobTitle", Blob);
    memBlob = new QPlainTextEdit(Blob);
    memBlob->setObjectName(QStringLiteral("memBlob"));
    memBlob->setReadOnly(true);
    lblNoTextBlob =
        Label(QStringLiteral("The field selected does not contain text-based BLOB data."),
              "lblNoTextBlob", Blob);
    lblNoTextBlob->hide();
    BlobLayout->addWidget(lblBlobTitle);
    BlobLayout->addWidget(memBlob);
    BlobLayout->addWidget(lblNoTextBlob);
    tabResults->addTab(Blob, QStringLiteral("BLOB Viewer"));
    Layout->addWidget(Split);

    tblResult = std::make_unique<TDADataTable>();
    // The logical names are also the names under which RunAsDataset looks for the two datasets in
    // the server's answer.
    tblResult->SetLogicalName(QStringLiteral("DynamicDataset"));
    tblResult->SetRemoteDataAdapter(AOwner->DataAdapter());
    tblResultInfo = std::make_unique<TDADataTable>();
    tblResultInfo->SetLogicalName(QStringLiteral("DynamicDatasetInfo"));
    dsResult = std::make_unique<TDataSource>();
    dsResult->SetDataSet(tblResult.get());
    // Moving to another record refreshes the viewer, but only while its tab is in front. Otherwise
    // the text is fetched when the tab is opened, by the currentChanged handler below.
    dsResult->OnDataChange = [this](TObject *, TField *) {
        if (tabResults->currentIndex() == 1)
            ShowBlobViewer();
    };

    connect(btnRunCommand, &QPushButton::clicked, this,
            [this] { Guarded([this] { RunAsCommand(); }); });
    connect(btnRunDataset, &QPushButton::clicked, this,
            [this] { Guarded([this] { RunAsDataset(); }); });
    connect(btnCopyAll, &QPushButton::clicked, this,
            [this] { Guarded([this] { CopyAllRecords(); }); });
    connect(btnExportCSV, &QPushButton::clicked, this,
            [this] { Guarded([this] { ExportCSV(); }); });
    connect(tabResults, &QTabWidget::currentChanged, this, [this](int Index) {
        if (Index == 1)
            Guarded([this] { ShowBlobViewer(); });
    });
}

TfraZOLTAdminSQLDirectQueryPage::~TfraZOLTAdminSQLDirectQueryPage() {
    // The grid is a child widget and lives until the QWidget destructor, while dsResult and the
    // tables are members that go before that. Detaching here keeps the grid from holding a pointer
    // to a destroyed data source.
    grdResults->SetDataSource(nullptr);
}

// Sees the editor's key presses before the editor does. Returning true swallows the key, so each
// handled case has to do the whole job itself; other keys and events go on as usual.
bool TfraZOLTAdminSQLDirectQueryPage::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched != edtSQL || Event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(Watched, Event);
    auto *Key = static_cast<QKeyEvent *>(Event);
    switch (Key->key()) {
    case Qt::Key_F8:
        Guarded([this] { RunAsCommand(); });
        return true;
    case Qt::Key_F9:
        Guarded([this] { RunAsDataset(); });
        return true;
    case Qt::Key_Tab:
        edtSQL->insertPlainText(QStringLiteral("    "));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The indent is the leading white space of the line the cursor is in: Enter on a line of
        // four spaces and "WHERE" inserts a line break and four spaces.
        const QString Line = edtSQL->textCursor().block().text();
        qsizetype Indent = 0;
        // The length test comes first, so an empty line or one of white space alone stops at its
        // end.
        while (Indent < Line.size() && Line[Indent].isSpace())
            ++Indent;
        edtSQL->insertPlainText(QStringLiteral("\n") + Line.left(Indent));
        return true;
    }
    default:
        return QWidget::eventFilter(Watched, Event);
    }
}

void TfraZOLTAdminSQLDirectQueryPage::ResetCounters() {
    lblRecordCount->setText(QStringLiteral("0"));
    lblRowsAffected->setText(QStringLiteral("0"));
    lblRowLimit->hide();
}

// Runs the editor's text as a query and rebuilds the grid from the answer. Unlike RunAsCommand it
// catches nothing, so a server error passes to the caller after the grid has been released.
void TfraZOLTAdminSQLDirectQueryPage::RunAsDataset() {
    ResetCounters();
    // Both tables are closed before the request, so a query that fails does not leave the previous
    // result open.
    tblResult->Close();
    tblResultInfo->Close();
    tblResult->SetMaxRecords(-1);
    // From here the grid and the table's notifications are held back, so that the columns and rows
    // can be replaced without redrawing in between.
    tblResult->DisableControls();
    grdResults->BeginUpdate();
    // The next statement may return other fields, so the old key and columns go now and are set
    // again once the new rows are loaded.
    grdResults->SetKeyFieldName(QString());
    grdResults->ClearColumns();
    grdResults->SetDataSource(dsResult.get());
    // The destructor undoes the two holds above on every way out, exceptions included. Without it
    // a failed query would leave the grid frozen.
    struct TRestore {
        TfraZOLTAdminSQLDirectQueryPage *P;
        ~TRestore() {
            P->grdResults->EndUpdate();
            P->tblResult->EnableControls();
        }
    } Restore{this};
    // This call object belongs to the form's adapter and is shared by all pages, so the SQL text
    // is written into it on each run. The schema flag and the record maximum keep the values set
    // in the form's constructor.
    TDARemoteRequest &Call = FOwner->DataAdapter()->GetDataCall();
    Call.ParamByName(QStringLiteral("aSQLText")).Value = Variant(edtSQL->Text());
    // The data call of the adapter, through the service's own proxy: the answer holds the rows
    // and the note of the server's row limit.
    const std::unique_ptr<TROBinaryMemoryStream> Answer =
        FOwner->SvcComp()->RemoteSvc()->GetService<IZOLTSQLDirectSvc>()->SQLGetData(
            Call.ParamByName(QStringLiteral("aSQLText")).Value.AsString(),
            Call.ParamByName(QStringLiteral("aIncludeSchema")).Value.AsBoolean(),
            Call.ParamByName(QStringLiteral("aMaxRecords")).Value.AsInteger());
    // A null answer is passed to the reader as an empty byte array rather than being dereferenced.
    const TDAStreamReader Reader(Answer ? Answer->Bytes() : QByteArray());
    TDAStreamedDataset Rows = Reader.ReadDataset(tblResult->LogicalName());
    // The info dataset is optional in the answer, so its presence is tested before it is read. The
    // rows, by contrast, are read without a test.
    if (Reader.HasDataset(tblResultInfo->LogicalName()))
        tblResultInfo->LoadStreamedDataset(Reader.ReadDataset(tblResultInfo->LogicalName()));
    tblResult->LoadStreamedDataset(std::move(Rows));
    // The first field serves as the grid's key. A result without fields leaves the key empty, as
    // it was set above.
    if (tblResult->FieldCount() > 0)
        grdResults->SetKeyFieldName(tblResult->Fields()[0]->FieldName());
    // Has to follow the load, because the columns are made from the fields the table has now.
    grdResults->CreateDefaultColumns();
    if (tblResult->RecordCount() > 0)
        tblResult->First();
    lblRecordCount->setText(QString::number(tblResult->RecordCount()));
    // The server says when it left rows out.
    if (tblResultInfo->RecordCount() > 0) {
        // ResetCounters hid the limit label at the start, so it shows only if this very run was
        // cut short.
        tblResultInfo->First();
        if (tblResultInfo->FieldByName(QStringLiteral("Truncated"))->AsBoolean()) {
            lblRowLimit->setText(
                QStringLiteral("Only the first %1 rows were returned: the server's limit.")
                    .arg(tblResultInfo->FieldByName(QStringLiteral("RowLimit"))->AsInteger()));
            lblRowLimit->show();
        }
    }
    memBlob->clear();
}

// Sends the text as a statement that returns no rows and shows the number affected. Success and
// failure both end in a message box, so a server error does not reach the caller.
void TfraZOLTAdminSQLDirectQueryPage::RunAsCommand() {
    ResetCounters();
    try {
        const qint32 Affected =
            FOwner->SvcComp()->RemoteSvc()->GetService<IZOLTSQLDirectSvc>()->ExecuteSQLCommand(
                edtSQL->Text());
        lblRowsAffected->setText(QString::number(Affected));
        PlainMessage(this, QStringLiteral("Command successfully executed."));
    } catch (const Exception &E) {
        // Only the Exception family is reported here; anything else thrown passes on to the
        // caller.
        PlainMessage(this,
                     QStringLiteral("Command execution failed.  Error Message: ") + E.Message());
    }
}

// Uses the text as displayed, not the raw field values. Columns ID and Name with one record give
// "ID", tab, "Name", line break, "1", tab, "Ann". There is no final line break, and a grid without
// records gives the caption line alone.
QString TfraZOLTAdminSQLDirectQueryPage::GridText() const {
    QStringList Lines;
    QStringList Header;
    for (int C = 0; C < grdResults->ColumnCount(); ++C)
        Header << grdResults->Columns(C)->Caption();
    Lines << Header.join(u'\t');
    for (int R = 0; R < grdResults->RecordCount(); ++R) {
        QStringList Values;
        for (int C = 0; C < grdResults->ColumnCount(); ++C)
            Values << grdResults->RowDisplayText(R, grdResults->Columns(C));
        Lines << Values.join(u'\t');
    }
    return Lines.join(u'\n');
}

void TfraZOLTAdminSQLDirectQueryPage::CopyAllRecords() {
    QGuiApplication::clipboard()->setText(GridText());
}

void TfraZOLTAdminSQLDirectQueryPage::ExportCSV(const QString &FileName) {
    QString Name = FileName;
    // Without a name the user is asked; cancelling the dialog returns before anything is written.
    if (Name.isEmpty()) {
        QFileDialog Dialog(this, QString(), QString(), QStringLiteral("CSV Files (*.csv)"));
        Dialog.setAcceptMode(QFileDialog::AcceptSave);
        Dialog.setDefaultSuffix(QStringLiteral("csv"));
        if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
            return;
        Name = Dialog.selectedFiles().first();
    }
    QStringList Header;
    for (int C = 0; C < grdResults->ColumnCount(); ++C)
        Header << grdResults->Columns(C)->Caption();
    // The writer is told the column count up front, and each row below supplies one value per
    // column in the same order as the captions.
    TZOLTCSVWriterString Writer(int(Header.size()), Header);
    for (int R = 0; R < grdResults->RecordCount(); ++R) {
        QStringList Values;
        for (int C = 0; C < grdResults->ColumnCount(); ++C)
            Values << grdResults->RowDisplayText(R, grdResults->Columns(C));
        Writer.AddRow(Values);
    }
    // The grid's rows have been collected by now. An existing file is emptied on opening, and a
    // failure to open is raised with the system's reason.
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(Name, File.errorString()));
    File.write(Writer.Value().toUtf8());
}

void TfraZOLTAdminSQLDirectQueryPage::ShowBlobViewer() {
    const TDBGridColumn *Column = grdResults->FocusedColumn();
    const QString FieldName = Column ? Column->FieldName() : QString();
    lblBlobTitle->setText(QStringLiteral("Viewing BLOB data for field \"%1\"").arg(FieldName));
    // The field is looked up only with an open table and a focused column. In the other cases it
    // stays null, and the note is shown in place of the text.
    TField *Field =
        tblResult->Active() && !FieldName.isEmpty() ? tblResult->FindField(FieldName) : nullptr;
    // True only for a field that was found, so the read below never goes through a null pointer.
    // Focusing an integer column hides the memo and shows the note.
    const bool Text = IsTextBlob(Field);
    memBlob->setVisible(Text);
    lblNoTextBlob->setVisible(!Text);
    // With no current record there is no value to read, so an empty result shows an empty memo.
    memBlob->setPlainText(Text && !tblResult->IsEmpty() ? Field->AsString() : QString());
}

// TfrmZOLTAdminSQLDirect

KV_DEFINE_CLASS(TfrmZOLTAdminSQLDirect, TfrmZOLTConfigurePanel)

TfrmZOLTAdminSQLDirect::TfrmZOLTAdminSQLDirect(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner)
    , FPages(std::make_unique<std::vector<std::unique_ptr<TfraZOLTAdminSQLDirectQueryPage>>>())
    , FSvc(std::make_unique<TZOLTROSvcClientDataModule>(nullptr, SQLDirectService))
    , FAdapter(std::make_unique<TDARemoteDataAdapter>()) {
    setObjectName(QStringLiteral("frmZOLTAdminSQLDirect"));
    FHighlighter = new TSynSQLSyn(this);
    // The adapter uses the service object that FSvc provides. FAdapter is declared after FSvc in
    // the class and is therefore destroyed before it; keep that order.
    FAdapter->SetRemoteService(FSvc->RemoteSvc());
    TDARemoteRequest &Call = FAdapter->GetDataCall();
    Call.SetMethodName(QStringLiteral("SQLGetData"));
    Call.SetResultName(QStringLiteral("Result"));
    // Only the SQL text is left without a value here, as RunAsDataset fills it in for each run.
    // The other two parameters get their fixed values now: true for the schema and -1 for the
    // maximum.
    Call.AddParam(QStringLiteral("aSQLText"), TDARequestParamKind::rpkValue).ValueType =
        TROTypeKind::UTF8String;
    TDARequestParam &Schema =
        Call.AddParam(QStringLiteral("aIncludeSchema"), TDARequestParamKind::rpkValue);
    Schema.ValueType = TROTypeKind::Enumerated;
    Schema.Value = Variant(true);
    TDARequestParam &Max =
        Call.AddParam(QStringLiteral("aMaxRecords"), TDARequestParamKind::rpkValue);
    Max.ValueType = TROTypeKind::Integer;
    Max.Value = Variant(-1);

    auto *Layout = new QVBoxLayout(this);
    auto *Bar = new QHBoxLayout;
    btnLoadSchema = Button(QStringLiteral("Load Database Schema"), "btnLoadSchema", this);
    btnNewQuery = Button(QStringLiteral("New Query"), "btnNewQuery", this);
    btnCloseQuery = Button(QStringLiteral("Close Current Query"), "btnCloseQuery", this);
    Bar->addWidget(btnLoadSchema);
    Bar->addWidget(btnNewQuery);
    Bar->addWidget(btnCloseQuery);
    Bar->addStretch();
    Layout->addLayout(Bar);
    auto *Split = new QSplitter(Qt::Horizontal, this);
    auto *Left = new QWidget(Split);
    auto *LeftLayout = new QVBoxLayout(Left);
    LeftLayout->addWidget(new QLabel(QStringLiteral("Database Schema"), Left));
    lstTables = new QListWidget(Left);
    lstTables->setObjectName(QStringLiteral("lstTables"));
    LeftLayout->addWidget(lstTables);
    lblTableSchema = Label(QStringLiteral(" Table Schema"), "lblTableSchema", Left);
    LeftLayout->addWidget(lblTableSchema);
    lblSelectTable = Label(QStringLiteral("Select a table above to view."), "lblSelectTable", Left);
    LeftLayout->addWidget(lblSelectTable);
    grdTableSchema = new QTreeWidget(Left);
    grdTableSchema->setObjectName(QStringLiteral("grdTableSchema"));
    grdTableSchema->setRootIsDecorated(false);
    grdTableSchema->setHeaderLabels(
        {QStringLiteral("Field Name"), QStringLiteral("Field Type"), QStringLiteral("Size")});
    LeftLayout->addWidget(grdTableSchema);
    tabQueries = new QTabWidget(Split);
    tabQueries->setObjectName(QStringLiteral("tabQueries"));
    Layout->addWidget(Split);
    // The waiting label is a child of the tab widget but not one of its tabs and in no layout. It
    // floats over the pages, so it has to be centred and raised by hand.
    pnlWaiting = Label(QStringLiteral("Database schema is being retrieved.  Please wait..."),
                       "pnlWaiting", tabQueries);
    pnlWaiting->setAlignment(Qt::AlignCenter);
    pnlWaiting->setFrameShape(QFrame::Box);
    pnlWaiting->setAutoFillBackground(true);

    connect(btnLoadSchema, &QPushButton::clicked, this,
            [this] { Guarded([this] { LoadDatabaseSchema(); }); });
    connect(btnNewQuery, &QPushButton::clicked, this, [this] { Guarded([this] { NewQuery(); }); });
    connect(btnCloseQuery, &QPushButton::clicked, this,
            [this] { Guarded([this] { CloseCurrentQuery(); }); });
    connect(lstTables, &QListWidget::currentTextChanged, this,
            [this](const QString &Name) { Guarded([this, Name] { ShowTable(Name); }); });
    // The table list stays usable while a schema is loading, so activating an entry must check the
    // state of the New Query button itself.
    connect(lstTables, &QListWidget::itemActivated, this, [this](QListWidgetItem *Item) {
        Guarded([this, Item] {
            if (btnNewQuery->isEnabled())
                NewQuery(Item->text());
        });
    });
    // Comes last because it touches the buttons, the list and the waiting label. With the list
    // still empty it leaves only Load Database Schema enabled.
    UpdateControls();
}

TfrmZOLTAdminSQLDirect::~TfrmZOLTAdminSQLDirect() {
    // A schema request still waiting ends without calling back.
    if (FLoadSchemaThread)
        FLoadSchemaThread->Terminate();
    FLoadSchemaThread.reset();
    // The pages go while the adapter, the service and the tab widgets still exist. Deleting a page
    // also takes it out of its parent tab, so Qt's later clean-up of child widgets does not delete
    // it again.
    FPages.reset();
}

const std::vector<std::unique_ptr<TfraZOLTAdminSQLDirectQueryPage>> &
TfrmZOLTAdminSQLDirect::Pages() const {
    if (!FPages)
        throw Exception(QStringLiteral("Pages object is undefined"));
    return *FPages;
}

void TfrmZOLTAdminSQLDirect::LoadDatabaseSchema() {
    // Set before the request goes out, so that the buttons are already off while it is under way.
    // On success it stays set until LoadDatabaseSchemaEnd clears it.
    FLoadingSchema = true;
    UpdateControls();
    try {
        TRORemoteService *Svc = FSvc->RemoteSvc();
        const TInterfacePtr<IZOLTSQLDirectSvc_Async> Async(
            NewInterfaced<TZOLTSQLDirectSvc_AsyncProxy>(Svc->Message(), Svc->Channel(),
                                                        SQLDirectService));
        Async->Invoke_GetDatabaseSchema();
        // The form may be gone by the time the answer arrives. The QPointer turns null then and
        // the callback does nothing, while the captured Async keeps the proxy alive.
        QPointer<TfrmZOLTAdminSQLDirect> Self(this);
        FLoadSchemaThread = TZOLTWaitROAsyncResponseThread::Create(
            TInterfacePtr<IROAsyncInterface>(Async),
            [Self, Async](const TInterfacePtr<IROAsyncInterface> &) {
                if (Self)
                    Guarded([&] { Self->LoadDatabaseSchemaEnd(); });
            },
            true);
        // Kept because the answer must be fetched from the same proxy that sent the request.
        FPendingSchema = Async;
    } catch (...) {
        // No callback will follow a failed start, so the loading state is undone here before the
        // error goes on.
        FLoadingSchema = false;
        UpdateControls();
        throw;
    }
}

void TfrmZOLTAdminSQLDirect::LoadDatabaseSchemaEnd() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Clears up after success and after a failed retrieval alike, so an error cannot leave the
    // panel waiting. The flag is cleared before UpdateControls, which reads it along with the
    // number of tables listed.
    struct TDone {
        TfrmZOLTAdminSQLDirect *F;
        ~TDone() {
            F->FLoadSchemaThread.reset();
            F->FPendingSchema = nullptr;
            F->FLoadingSchema = false;
            F->UpdateControls();
            QApplication::restoreOverrideCursor();
        }
    } Done{this};
    lstTables->clear();
    // Dropped before the new answer is fetched: if that throws, the list is empty and FSchema is
    // null, a state ShowTable allows for.
    FSchema.reset();
    FSchema = FPendingSchema->Retrieve_GetDatabaseSchema();
    for (int I = 0; I < FSchema->Tables()->Count(); ++I)
        lstTables->addItem(FSchema->Tables()->GetItems(I)->TableName());
    // Selecting the first row fires currentTextChanged, which calls ShowTable. FSchema must
    // therefore be in place already.
    if (lstTables->count() > 0)
        lstTables->setCurrentRow(0);
}

void TfrmZOLTAdminSQLDirect::ShowTable(const QString &TableName) {
    grdTableSchema->clear();
    const TZOLTSchemaTable *Table = nullptr;
    // The null test in the loop condition covers the time before a schema is loaded. Names must
    // match exactly, and if two tables share a name the last one is shown.
    for (int I = 0; FSchema && I < FSchema->Tables()->Count(); ++I)
        if (FSchema->Tables()->GetItems(I)->TableName() == TableName)
            Table = FSchema->Tables()->GetItems(I);
    lblSelectTable->setVisible(!Table);
    if (!Table) {
        lblTableSchema->setText(QStringLiteral(" Table Schema"));
        return;
    }
    lblTableSchema->setText(QStringLiteral(" ") + TableName + QStringLiteral(" Schema"));
    for (int I = 0; I < Table->Fields()->Count(); ++I) {
        const TZOLTSchemaField *F = Table->Fields()->GetItems(I);
        // The item adds itself to the tree given as its parent, which then owns it; the clear at
        // the top of the method deletes it.
        new QTreeWidgetItem(grdTableSchema,
                            {F->FieldName(), F->FieldTypeName(), QString::number(F->FieldSize())});
    }
}

TfraZOLTAdminSQLDirectQueryPage *TfrmZOLTAdminSQLDirect::NewQuery(const QString &TableName) {
    // One number serves as page ID, tab title and Tag. It is not reused after a page closes: with
    // Query 1 and Query 2 opened and the second closed, the next is Query 3.
    const int N = FNextPageID;
    auto *Tab = new QWidget(tabQueries);
    Tab->setObjectName(QStringLiteral("tabQuery%1").arg(N));
    // CloseCurrentQuery reads this property to get from the tab widget back to its page.
    Tab->setProperty("Tag", N);
    auto *TabLayout = new QVBoxLayout(Tab);
    TabLayout->setContentsMargins(0, 0, 0, 0);
    auto Page = std::make_unique<TfraZOLTAdminSQLDirectQueryPage>(this, Tab, N);
    TabLayout->addWidget(Page.get());
    tabQueries->addTab(Tab, QStringLiteral("Query %1").arg(N));
    tabQueries->setCurrentWidget(Tab);
    // Activating a table called Orders puts "SELECT * FROM Orders" in the editor; nothing runs
    // until the user asks for it.
    if (!TableName.isEmpty())
        Page->edtSQL->SetText(QStringLiteral("SELECT * FROM ") + TableName);
    // Taken before the move below, which leaves Page empty.
    TfraZOLTAdminSQLDirectQueryPage *Result = Page.get();
    FPages->push_back(std::move(Page));
    ++FNextPageID;
    UpdateControls();
    pnlWaiting->raise();
    return Result;
}

TfraZOLTAdminSQLDirectQueryPage *TfrmZOLTAdminSQLDirect::PageOfTag(int Tag) const {
    for (const auto &Page : Pages())
        if (Page->PageID() == Tag)
            return Page.get();
    return nullptr;
}

void TfrmZOLTAdminSQLDirect::CloseCurrentQuery() {
    QWidget *Tab = tabQueries->currentWidget();
    if (!Tab)
        return;
    TfraZOLTAdminSQLDirectQueryPage *Page = PageOfTag(Tab->property("Tag").toInt());
    if (!Page)
        return;
    const int Index = tabQueries->indexOf(Tab);
    // The tab to the left is shown next, or the one to the right when the first is closed. Index 2
    // gives 1 and index 0 gives 1; a sole tab also gives 1, which fails the count test and leaves
    // no neighbour.
    const int Next = Index == 0 ? 1 : Index - 1;
    // Held as a pointer, since the indexes shift once the tab is removed.
    QWidget *Neighbour = Next < tabQueries->count() ? tabQueries->widget(Next) : nullptr;
    auto It = std::find_if(FPages->begin(), FPages->end(),
                           [Page](const auto &P) { return P.get() == Page; });
    // The page must go before its tab. In the other order the tab would delete the page as its
    // child, and the unique_ptr would then delete it a second time.
    FPages->erase(It);
    delete Tab;
    if (Neighbour)
        tabQueries->setCurrentWidget(Neighbour);
    // Turns Close Current Query off again when that was the last page.
    UpdateControls();
}

void TfrmZOLTAdminSQLDirect::UpdateControls() {
    pnlWaiting->setVisible(FLoadingSchema);
    if (FLoadingSchema) {
        CenterWaitingPanel();
        pnlWaiting->raise();
    }
    btnLoadSchema->setEnabled(!FLoadingSchema);
    // A new query needs a loaded table list, and Close follows the same condition plus at least
    // one page. With 12 tables listed, no load running and no page open, New is on and Close is
    // off.
    btnNewQuery->setEnabled(lstTables->count() > 0 && !FLoadingSchema);
    btnCloseQuery->setEnabled(btnNewQuery->isEnabled() && FPages && !FPages->empty());
}

void TfrmZOLTAdminSQLDirect::CenterWaitingPanel() {
    // Goes back to the natural size first; otherwise each call would add another 40 by 30 to the
    // last size. A label 260 wide becomes 300 and, in a tab widget 800 wide, sits at x = 250.
    pnlWaiting->adjustSize();
    pnlWaiting->resize(pnlWaiting->width() + 40, pnlWaiting->height() + 30);
    pnlWaiting->move((tabQueries->width() - pnlWaiting->width()) / 2,
                     (tabQueries->height() - pnlWaiting->height()) / 2);
}

void TfrmZOLTAdminSQLDirect::resizeEvent(QResizeEvent *Event) {
    TfrmZOLTConfigurePanel::resizeEvent(Event);
    CenterWaitingPanel();
}

// TfrmSQLDirectAdmin

KV_DEFINE_CLASS(TfrmSQLDirectAdmin, TfrmZOLTAdminSQLDirect)

TfrmSQLDirectAdmin::TfrmSQLDirectAdmin(TComponent *AOwner)
    : TfrmZOLTAdminSQLDirect(AOwner) {
    SetHelpContext(1429);
}

TfrmSQLDirectAdmin::~TfrmSQLDirectAdmin() = default;
