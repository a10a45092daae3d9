/*
 * Lists parsed crash reports in a grid over an in-memory table, with the text of the current row
 * in a read-only memo below it. The ways of opening a source all end in Load, which empties the
 * table, names the source and runs the parser; the parser calls back ParsedResult, which appends
 * one row per report. Moving the table's cursor refreshes the memo through AfterScroll. The source
 * name is kept apart from the rows and is what the Copy action puts on the clipboard.
 */
#include "uZOLTMadExceptReportViewer.h"

#include "uMainItems.h"
#include "uZOLTForm.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The context string is part of the lookup key for every caption here. If no translation matches,
// translate returns Text itself, so the English captions double as the fallback.
QString ViewerTr(const char *Text) {
    return QCoreApplication::translate("uZOLTMadExceptReportViewer", Text);
}

} // namespace

KV_DEFINE_CLASS(TZOLTMadExceptReportViewer, TfrmZOLTChoice)

TZOLTMadExceptReportViewer::TZOLTMadExceptReportViewer(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner)
    , FParser(std::make_unique<TZOLTMadExceptReportParser>()) {
    SetCaption(ViewerTr("Exception Report Viewer"));
    SetClientWidth(800);
    SetClientHeight(560);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));

    memReports = new TMemDataSet(this);
    memReports->SetName(QStringLiteral("memReports"));
    // The fields must be defined before CreateDataSet builds the table. The string sizes, 100 and
    // 1024, are repeated as cuts in ParsedResult, so change both places together.
    TFieldDefs &Defs = memReports->FieldDefs();
    Defs.Add(QStringLiteral("ID"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("ExceptionClass"), TFieldType::ftString, 100);
    Defs.Add(QStringLiteral("ExceptionMessage"), TFieldType::ftString, 1024);
    Defs.Add(QStringLiteral("ExceptionDateTime"), TFieldType::ftDateTime);
    Defs.Add(QStringLiteral("ExceptionNumber"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("Body"), TFieldType::ftMemo);
    memReports->CreateDataSet();
    dsrReports = new TDataSource(this);
    dsrReports->SetDataSet(memReports);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    auto NewAction = [this](QToolBar *Bar, const char *Name, const QString &Text,
                            std::function<void()> Click) {
        return AddMainToolbarAction(this, Bar, Name, Text, std::move(Click));
    };
    // The click handlers read members such as grdReports and memReport when clicked, not now, so
    // it does no harm that those are created further down.
    actOpenFromFile = NewAction(tbrMain, "actOpenFromFile", ViewerTr("Open From File..."), [this] {
        const QString File = SelectReportFile();
        if (!File.isEmpty())
            OpenFromFile(File);
    });
    actOpenFromClipboard =
        NewAction(tbrMain, "actOpenFromClipboard", ViewerTr("Open From Clipboard"),
                  [this] { OpenFromClipboard(); });
    actPickColumns = NewAction(tbrMain, "actPickColumns", ViewerTr("Pick Columns"),
                               [this] { grdReports->ColumnsCustomizing(); });
    tbrMain->addSeparator();
    tbrMain->addWidget(new QLabel(ViewerTr("Current Source: "), tbrMain));
    lblCurrentSource = new QLabel(tbrMain);
    lblCurrentSource->setObjectName(QStringLiteral("lblCurrentSource"));
    tbrMain->addWidget(lblCurrentSource);
    // Copies the name of the source, such as a file path, and not a report; that is what
    // actCopyReport does.
    actCopy = NewAction(tbrMain, "actCopy", ViewerTr("Copy"),
                        [this] { QGuiApplication::clipboard()->setText(FCurrentSource); });
    Layout->addWidget(tbrMain);

    grdReports = new TdxDBGrid(this);
    grdReports->setObjectName(QStringLiteral("grdReports"));
    grdReports->setParent(Client);
    grdReports->SetDataSource(dsrReports);
    grdReports->SetKeyFieldName(QStringLiteral("ID"));
    grdReports->SetOption(TDBGridOption::gopEditing, false);
    const std::pair<const char *, const char *> Columns[] = {
        {"ID", "ID"},
        {"ExceptionDateTime", "Date/Time"},
        {"ExceptionClass", "Exception Class"},
        {"ExceptionMessage", "Exception Message"},
        {"ExceptionNumber", "Exception Number"}};
    for (const auto &[Field, Caption] : Columns)
        grdReports->CreateColumn(QLatin1String(Field))->SetCaption(ViewerTr(Caption));
    // Newest report on top. A report whose date could not be read carries 0 and so sorts below the
    // dated ones.
    grdReports->ColumnByFieldName(QStringLiteral("ExceptionDateTime"))
        ->SetSortOrder(TDBGridSortOrder::gsoDescending);
    Layout->addWidget(grdReports, 1);

    tbrReport = new QToolBar(Client);
    tbrReport->setObjectName(QStringLiteral("tbrReport"));
    actCopyReport = NewAction(tbrReport, "actCopyReport", ViewerTr("Copy Report"), [this] {
        QGuiApplication::clipboard()->setText(memReport->toPlainText());
    });
    Layout->addWidget(tbrReport);
    memReport = new QPlainTextEdit(Client);
    memReport->setObjectName(QStringLiteral("memReport"));
    memReport->setReadOnly(true);
    memReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    Layout->addWidget(memReport, 1);

    // Hooked up last, because ShowCurrentReport writes to memReport, which must exist by the time
    // the cursor first moves.
    memReports->AfterScroll = [this](TDataSet *) { ShowCurrentReport(); };
    SetCurrentSource(ViewerTr("None"));
}

TZOLTMadExceptReportViewer::~TZOLTMadExceptReportViewer() = default;

void TZOLTMadExceptReportViewer::Open() {
    ClassFormShow();
}

// The window is shown before the file is read. When reading raises, the window stays up with an
// empty list and the file's name as the source.
void TZOLTMadExceptReportViewer::OpenFromFile(const QString &Filename) {
    Open();
    Load(Filename, [&] { FParser->ParseFromFile(Filename, *this); });
}

void TZOLTMadExceptReportViewer::OpenFromString(const QString &Data, const QString &SourceName) {
    Open();
    Load(SourceName, [&] { FParser->ParseFromString(Data, *this); });
}

// Does not call Open, so it loads into the window as it stands. A clipboard without text leaves an
// empty list labelled "Clipboard", as the old rows are gone before the parser looks.
void TZOLTMadExceptReportViewer::OpenFromClipboard() {
    Load(ViewerTr("Clipboard"), [&] { FParser->ParseFromClipboard(*this); });
}

// Replaces the whole content of the table. Numbering restarts, so IDs are unique within one load
// and not across loads.
void TZOLTMadExceptReportViewer::Load(const QString &Source, const std::function<void()> &Parse) {
    FNextID = 0;
    memReports->DisableControls();
    memReports->EmptyDataSet();
    grdReports->BeginUpdate();
    // The clean-up sits in a destructor so that it also runs when Parse raises; otherwise the
    // table and the grid would stay suspended.
    struct TRestore {
        TZOLTMadExceptReportViewer *Self;
        ~TRestore() {
            Self->memReports->EnableControls();
            Self->memReports->First();
            // The memo follows even when the first row was current already.
            Self->ShowCurrentReport();
            // Released last, once the cursor and the memo have settled on the first row.
            Self->grdReports->EndUpdate();
        }
    } Restore{this};
    SetCurrentSource(Source);
    Parse();
}

// Called back by the parser while Load is running. FNextID is raised before use, so the first
// report gets ID 1.
void TZOLTMadExceptReportViewer::ParsedResult(const TZOLTMadExceptReport &Report) {
    memReports->Append();
    memReports->FieldByName(QStringLiteral("ID"))->SetAsInteger(++FNextID);
    // Cut to the size of the field. A message of 1500 characters keeps its first 1024 in the grid,
    // while the memo still shows all of it from the original report.
    memReports->FieldByName(QStringLiteral("ExceptionClass"))
        ->SetAsString(Report.ExceptionClass.left(100));
    memReports->FieldByName(QStringLiteral("ExceptionMessage"))
        ->SetAsString(Report.ExceptionMessage.left(1024));
    memReports->FieldByName(QStringLiteral("ExceptionDateTime"))
        ->SetAsDateTime(Report.ExceptionDateTime);
    memReports->FieldByName(QStringLiteral("ExceptionNumber"))
        ->SetAsInteger(Report.ExceptionNumber);
    // The Body field takes the original report, header lines included, and not Report.Body, which
    // starts after the message line.
    memReports->FieldByName(QStringLiteral("Body"))->SetAsString(Report.OriginalReport);
    memReports->Post();
}

// An empty table has no row to read, so the memo is cleared and does not keep the last report of
// the previous source.
void TZOLTMadExceptReportViewer::ShowCurrentReport() {
    memReport->setPlainText(memReports->IsEmpty()
                                ? QString()
                                : memReports->FieldByName(QStringLiteral("Body"))->AsString());
}

void TZOLTMadExceptReportViewer::SetCurrentSource(const QString &Source) {
    FCurrentSource = Source;
    lblCurrentSource->setText(Source);
}

// An empty result means that nothing was chosen, and the toolbar action then leaves the loaded
// reports alone.
QString TZOLTMadExceptReportViewer::SelectReportFile() {
    QFileDialog Dialog(this);
    Dialog.setNameFilters(
        {ViewerTr("Bug Report Files (bugreport.txt)"), ViewerTr("All Files (*.*)")});
    // Completes a name typed without a suffix: "bugreport" becomes "bugreport.txt".
    Dialog.setDefaultSuffix(QStringLiteral("txt"));
    Dialog.setFileMode(QFileDialog::ExistingFile);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return QString();
    return Dialog.selectedFiles().first();
}
