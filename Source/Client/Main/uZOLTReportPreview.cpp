/*
 * Shows a paged report in a window whose toolbar moves between pages, zooms, prints and saves, and
 * provides the dialog that writes those pages to a file in a chosen format. The document enters
 * through SetQRPrinter, which hands it to the preview control and keeps a pointer to the pages
 * that control holds; printing and saving both read through that pointer. Moves to another page go
 * through the control, and UpdatePageState brings the buttons and page box back in line with it.
 * Saving opens the export dialog, which first takes a format, then closes, then asks for a file
 * name and writes the file.
 */
#include "uZOLTReportPreview.h"

#include "uZOLTExportFastReport.h"
#include "uZOLTGlobals.h"

#include "KelGauge.h"

#include "UI/Controls.h"
#include "UI/Guard.h"
#include "UI/frxPreview.h"

#include "Report/ReportRender.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmZOLTReportPreview, TfrmZOLTForm)
KV_DEFINE_CLASS(TfrmZOLTReportExport, TfrmZOLTChoice)

namespace {

// Both forms look their texts up under this one context, so translations belong to it and not to
// the class names. A text without a translation comes back as it was passed.
QString ZrpText(const char *Text) {
    return QCoreApplication::translate("uZOLTReportPreview", Text);
}

// The page box takes up to six characters.
constexpr int PageBoxChars = 6;

// Judged by the text a key produces: arrows give none and Backspace gives a control character, so
// both pass, while "7" passes as a digit and "a" or "-" does not. The limit of 128 keeps out
// digits of other scripts, which isDigit alone would accept.
bool IsNumberKey(const QKeyEvent &Key) {
    const QString Text = Key.text();
    if (Text.isEmpty() || !Text.at(0).isPrint())
        return true; // editing and movement keys
    return Text.size() == 1 && Text.at(0).isDigit() && Text.at(0).unicode() < 128;
}

} // namespace

// ---- preview window

TfrmZOLTReportPreview::TfrmZOLTReportPreview(TComponent *AOwner, const TRptDocument *APrinter)
    : TfrmZOLTForm(AOwner) {
    SetCaption(ZrpText("Report Preview"));
    SetClientWidth(640);
    SetClientHeight(480);

    auto *Dock = new TFrame(this);
    Dock->SetName(QStringLiteral("dckMain"));
    Dock->SetParent(this);
    Dock->resize(width(), 30);
    Dock->SetAlign(TAlign::alTop);
    tbrMain = new QToolBar(ZrpText("Main"), Dock);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setFloatable(false);
    tbrMain->setMovable(false);
    tbrMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *DockLayout = new QVBoxLayout(Dock);
    DockLayout->setContentsMargins(0, 0, 0, 0);
    DockLayout->addWidget(tbrMain);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *ClientLayout = new QVBoxLayout(Client);
    ClientLayout->setContentsMargins(0, 0, 0, 0);
    qrpPreview = new TfrxPreview(Client);
    qrpPreview->setObjectName(QStringLiteral("qrpPreview"));
    ClientLayout->addWidget(qrpPreview);
    // The filter sits on the viewport because eventFilter compares the watched object with the
    // viewport, not with qrpPreview itself.
    qrpPreview->viewport()->installEventFilter(this);
    // The page buttons below only move the preview; refreshing the buttons and the page box after
    // such a move is left to this signal.
    QObject::connect(qrpPreview, &TfrxPreview::PageChanged, this,
                     [this] { Guarded([this] { UpdatePageState(); }); });

    itmPrint =
        AddToolbarItem("itmPrint", ZrpText("&Print"), "ZOLTPrintSmall", [this] { PrintClick(); });
    // Present, as the layout has it, but bound to nothing.
    itmPrintSetup = AddToolbarItem("itmPrintSetup", ZrpText("Print &Setup"), nullptr, [] {});
    itmPrintSetup->setEnabled(false);
    itmSaveToFile = AddToolbarItem("itmSaveToFile", ZrpText("&Save To File"), "ZOLTSaveSmall",
                                   [this] { SaveToFileClick(); });
    tbrMain->addSeparator();
    itmFirstPage = AddToolbarItem("itmFirstPage", ZrpText("&First Page"), "ZOLTPreviewPageFirst",
                                  [this] { qrpPreview->First(); });
    // No range check is needed here: UpdatePageState disables the action on page 1, and a disabled
    // action does not trigger. Next Page relies on the same at the last page.
    itmPreviousPage =
        AddToolbarItem("itmPreviousPage", ZrpText("Pre&vious Page"), "ZOLTPreviewPagePrevious",
                       [this] { qrpPreview->SetPageNo(CurrentPage() - 1); });
    itmNextPage = AddToolbarItem("itmNextPage", ZrpText("Ne&xt Page"), "ZOLTPreviewPageNext",
                                 [this] { qrpPreview->SetPageNo(CurrentPage() + 1); });
    itmLastPage = AddToolbarItem("itmLastPage", ZrpText("&Last Page"), "ZOLTPreviewPageLast",
                                 [this] { qrpPreview->SetPageNo(PageCount()); });
    tbrMain->addSeparator();
    itmZoomToWidth = AddToolbarItem(
        "itmZoomToWidth", ZrpText("Zoom To &Width"), "ZOLTPreviewZoomToWidth",
        [this] { Zoom([this] { qrpPreview->SetZoomMode(TfrxZoomMode::zmPageWidth); }); });
    itmZoomToFit =
        AddToolbarItem("itmZoomToFit", ZrpText("Zoom To Fi&t"), "ZOLTPreviewZoomToFit", [this] {
            Zoom([this] { qrpPreview->SetZoomMode(TfrxZoomMode::zmWholePage); });
        });
    itmZoom1To1 = AddToolbarItem("itmZoom1To1", ZrpText("Zoom &1 To 1"), "ZOLTPreviewZoom1to1",
                                 [this] { Zoom([this] { qrpPreview->SetZoom(1); }); });
    tbrMain->addSeparator();

    gagProgress = new TKelGauge(this);
    gagProgress->setObjectName(QStringLiteral("gagProgress"));
    gagProgress->SetBoxCount(10);
    gagProgress->setFixedSize(110, 16);
    // A widget in a QToolBar is shown and hidden through the action that addWidget returns, so
    // SetProgress switches itmStatus and not the gauge.
    itmStatus = tbrMain->addWidget(gagProgress);
    itmStatus->setObjectName(QStringLiteral("itmStatus"));
    itmStatus->setText(ZrpText("Status"));
    itmStatus->setVisible(false);

    lblPages = new QLabel(ZrpText("Pages"), tbrMain);
    lblPages->setObjectName(QStringLiteral("lblPages"));
    tbrMain->addWidget(lblPages);
    edtPages = new QLineEdit(tbrMain);
    edtPages->setObjectName(QStringLiteral("edtPages"));
    edtPages->setFixedWidth(56);
    edtPages->setAlignment(Qt::AlignRight);
    // Lets eventFilter see keys and focus changes before the box handles them.
    edtPages->installEventFilter(this);
    tbrMain->addWidget(edtPages);
    lblPages->setBuddy(edtPages);
    stcPages = new QLabel(ZrpText("Pages"), tbrMain);
    stcPages->setObjectName(QStringLiteral("stcPages"));
    tbrMain->addWidget(stcPages);
    tbrMain->addSeparator();
    itmHelp = AddToolbarItem("itmHelp", ZrpText("&Help"), "ZOLTHelpSmall", [this] { HelpClick(); });
    itmClose = AddToolbarItem("itmClose", ZrpText("&Close"), "ZOLTCloseSmall", [this] { Close(); });

    // The pop-up offers the zooms of the toolbar.
    popPreview = new QMenu(this);
    popPreview->setObjectName(QStringLiteral("popPreview"));
    // These are the same action objects as on the toolbar, so a choice from either place runs the
    // same click code.
    popPreview->addActions({itmZoomToWidth, itmZoomToFit, itmZoom1To1});

    // Has to stay last: both branches end in UpdatePageState, which uses the page actions,
    // edtPages and stcPages without testing them for null.
    if (APrinter)
        SetQRPrinter(*APrinter);
    else
        UpdatePageState();
}

TfrmZOLTReportPreview::~TfrmZOLTReportPreview() = default;

// The action goes on the toolbar and also on the form, so that a shortcut with this context works
// while the focus is anywhere inside the window. A null image name, or an image that is not found,
// leaves the action without an icon, and Qt then shows its caption on the button.
QAction *TfrmZOLTReportPreview::AddToolbarItem(const char *Name, const QString &Caption,
                                               const char *ImageName, std::function<void()> Click) {
    QAction *Action = tbrMain->addAction(Caption);
    Action->setObjectName(QLatin1String(Name));
    Action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Action);
    if (ImageName) {
        const QImage Image = ZOLTResImage(QLatin1String(ImageName));
        if (!Image.isNull())
            Action->setIcon(QIcon(QPixmap::fromImage(Image)));
    }
    // Click is moved into the connection, so it must not be used after this. With the form as
    // context object, the connection ends when the form is destroyed.
    QObject::connect(Action, &QAction::triggered, this,
                     [Click = std::move(Click)] { Guarded(Click); });
    return Action;
}

// SetPages must come first, because the pointer kept is to the preview's Pages() and not to the
// argument. An empty title leaves the caption as it was.
void TfrmZOLTReportPreview::SetQRPrinter(const TRptDocument &APrinter) {
    qrpPreview->SetPages(APrinter);
    FQRPrinter = &qrpPreview->Pages();
    if (!FQRPrinter->Title.isEmpty())
        SetCaption(FQRPrinter->Title);
    UpdatePageState();
}

int TfrmZOLTReportPreview::CurrentPage() const {
    return qrpPreview->PageNo();
}

int TfrmZOLTReportPreview::PageCount() const {
    return qrpPreview->PageCount();
}

// On page 1 of 3, First and Previous are off, Next and Last are on, and the box reads "1" beside
// "of 3". On page 3 of 3 it is the other way round, and with a single page all four are off.
void TfrmZOLTReportPreview::UpdatePageState() {
    const int Page = CurrentPage();
    const int Count = PageCount();
    itmFirstPage->setEnabled(Page > 1);
    itmPreviousPage->setEnabled(Page > 1);
    itmLastPage->setEnabled(Page < Count);
    itmNextPage->setEnabled(Page < Count);
    edtPages->setText(QString::number(Page));
    // The box now holds the page shown: leaving it later compares with that.
    FTmpPage = Page;
    stcPages->setText(ZrpText("of ") + QString::number(Count));
}

// The gauge shows only from 1 to 99, so both 0 and 100 hide it. Values out of range are clamped:
// 150 fills the gauge as 100 does, and it stays hidden.
void TfrmZOLTReportPreview::SetProgress(int Percent) {
    gagProgress->SetProgress(std::clamp(Percent, 0, 100));
    itmStatus->setVisible(Percent > 0 && Percent < 100);
}

// In a report of 5 pages, 12 goes to page 5 and 0 to page 1; text that is no number converts to 0
// and so also goes to page 1. The test for no pages must come before std::clamp, whose upper bound
// may not be below its lower one.
void TfrmZOLTReportPreview::GoToTypedPage() {
    const QString Text = edtPages->text().trimmed();
    if (Text.isEmpty() || PageCount() == 0)
        return;
    const int Page = std::clamp(Text.toInt(), 1, PageCount());
    qrpPreview->SetPageNo(Page);
    // Called directly because the box may need rewriting even when the page stays the same: 12
    // typed while page 5 of 5 is shown has to turn back into 5.
    UpdatePageState();
}

// Events already queued are handled before the zoom is applied, so code they reach runs first and
// still sees the old zoom.
void TfrmZOLTReportPreview::Zoom(std::function<void()> Apply) {
    QCoreApplication::processEvents();
    Apply();
}

// The printer is checked before the report, so a missing printer raises an error even when no
// report is set, while a missing report with a printer present just returns.
void TfrmZOLTReportPreview::PrintPages() {
    TRptPrinter *Printer = ReportPrinter();
    if (!Printer)
        throw EReportPagesError(QStringLiteral("There is no printer to print to"));
    if (!FQRPrinter)
        return;
    TRptPrintJob Job;
    Job.Title = FQRPrinter->Title;
    Job.PrinterIndex = FPrinterSettings.PrinterIndex;
    Job.OutputBin = FPrinterSettings.OutputBin;
    Job.FirstPage = FPrinterSettings.FirstPage;
    Job.LastPage = FPrinterSettings.LastPage;
    Job.Copies = FPrinterSettings.Copies;
    Printer->Print(*FQRPrinter, Job);
}

// A PrintRequest, when set, takes over the click completely; PrintPages is then not called from
// here.
void TfrmZOLTReportPreview::PrintClick() {
    if (PrintRequest)
        PrintRequest();
    else
        PrintPages();
}

TfrmZOLTReportExport *TfrmZOLTReportPreview::NeedExportForm() {
    return TfrmZOLTForm::CreateAppModal<TfrmZOLTReportExport>(this);
}

void TfrmZOLTReportPreview::SaveToFileClick() {
    // The dialog may be destroyed while Open runs. QPointer then turns null and the guard skips
    // it, and the Releasing test avoids a second Release. The guard also runs when Open throws, as
    // it does when no report is set.
    QPointer<TfrmZOLTReportExport> Dialog = NeedExportForm();
    // The dialog hides when it closes; it goes once the file is written, or was not.
    const auto Free = qScopeGuard([&Dialog] {
        if (Dialog && !Dialog->Releasing())
            Dialog->Release();
    });
    Dialog->Open(this, FQRPrinter);
}

void TfrmZOLTReportPreview::HelpClick() {
    ShowHelpContext(HelpContext());
}

void TfrmZOLTReportPreview::FormShow(TObject *Sender) {
    TfrmZOLTForm::FormShow(Sender);
    itmHelp->setVisible(IsHelpAvailable());
    // The mode does not change; it is set again now that the window is being shown, as resizeEvent
    // does for each new size.
    qrpPreview->SetZoomMode(qrpPreview->ZoomMode());
}

// Closing frees the window, whatever action the inherited handler chose, so a plain pointer to it
// must not be used after that.
void TfrmZOLTReportPreview::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTForm::FormClose(Sender, Action);
    Action = TCloseAction::caFree;
}

void TfrmZOLTReportPreview::resizeEvent(QResizeEvent *Event) {
    TfrmZOLTForm::resizeEvent(Event);
    // The constructor sizes the window before it creates qrpPreview, hence the null test. A
    // minimized window keeps the zoom it had.
    if (!isMinimized() && qrpPreview)
        qrpPreview->SetZoomMode(qrpPreview->ZoomMode());
}

// Returning true keeps an event from the watched widget. The cases that end in break go on to the
// base class, so the box still gets its focus changes and the keys that are let through.
bool TfrmZOLTReportPreview::eventFilter(QObject *Watched, QEvent *Event) {
    if (qrpPreview && Watched == qrpPreview->viewport() && Event->type() == QEvent::ContextMenu) {
        popPreview->popup(static_cast<QContextMenuEvent *>(Event)->globalPos());
        return true;
    }
    if (!edtPages || Watched != edtPages)
        return TfrmZOLTForm::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::FocusIn:
        // Remembers the number the box held when it was entered; FocusOut moves only if the number
        // differs by then.
        FTmpPage = edtPages->text().trimmed().toInt();
        break;
    case QEvent::FocusOut: {
        bool Ok = false;
        const int Typed = edtPages->text().trimmed().toInt(&Ok);
        // Entered at 3 and left at 3, nothing happens; left at 7, the preview moves. A blank box
        // counts as 0 and differs too, but GoToTypedPage returns at once on empty text, so the
        // lines below put the number back.
        if ((Ok ? Typed : 0) != FTmpPage)
            Guarded([this] { GoToTypedPage(); });
        // A box left blank shows the page again.
        if (edtPages->text().trimmed().isEmpty())
            edtPages->setText(QString::number(CurrentPage()));
        break;
    }
    case QEvent::KeyPress: {
        auto *Key = static_cast<QKeyEvent *>(Event);
        if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
            Guarded([this] { GoToTypedPage(); });
            return true;
        }
        if (!IsNumberKey(*Key))
            return true;
        const QString Text = Key->text();
        // Selected characters are not counted, since the typed digit replaces them: with six
        // digits and two selected, 6 - 2 = 4 and the key is accepted, but with none selected it is
        // refused. Editing keys are not printable and skip this limit.
        if (!Text.isEmpty() && Text.at(0).isPrint() &&
            edtPages->text().size() - edtPages->selectedText().size() >= PageBoxChars)
            return true;
        break;
    }
    default:
        break;
    }
    return TfrmZOLTForm::eventFilter(Watched, Event);
}

// ---- save / export dialog

QStringList ReportFileNameFilters(const QString &Filter) {
    // Turns pairs of description and pattern into the list Qt takes: "Text Files (*.txt)|*.txt|All
    // Files (*.*)|*.*" gives "Text Files (*.txt)" and "All Files (*.*)". The pattern halves can go
    // because Qt reads the patterns from the parentheses. A last part without a partner is
    // dropped.
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    QStringList Result;
    for (int I = 0; I + 1 < Parts.size(); I += 2)
        Result << Parts[I];
    return Result;
}

TfrmZOLTReportExport::TfrmZOLTReportExport(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(ZrpText("Save / Export Report"));
    SetClientWidth(470);
    SetClientHeight(330);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *ClientLayout = new QVBoxLayout(Client);
    ClientLayout->setContentsMargins(8, 8, 8, 8);
    grpFormat = new QGroupBox(ZrpText("Select Report Output Format"), Client);
    grpFormat->setObjectName(QStringLiteral("grpFormat"));
    ClientLayout->addWidget(grpFormat);
    auto *Layout = new QVBoxLayout(grpFormat);
    Layout->setSpacing(2);
    // Fills the two fields passed by reference. The radio buttons share grpFormat as parent, which
    // makes them exclusive in Qt, so checking one unchecks the others. Name + 3 skips the "rdo"
    // prefix: "rdoExcel" gives the label name "lblExcel".
    const auto Output = [this, Layout](QRadioButton *&Radio, QLabel *&Label, const char *Name,
                                       const char *Caption, const char *Description) {
        Radio = new QRadioButton(ZrpText(Caption), grpFormat);
        Radio->setObjectName(QLatin1String(Name));
        Layout->addWidget(Radio);
        Label = new QLabel(ZrpText(Description), grpFormat);
        Label->setObjectName(QStringLiteral("lbl") + QLatin1String(Name + 3));
        Label->setWordWrap(true);
        Label->setIndent(20);
        Layout->addWidget(Label);
    };
    Output(rdoSaveToFile, lblSaveToFile, "rdoSaveToFile", "Save report to file",
           "Saves the current report to a file that can later be loaded and previewed / printed.");
    // The workbook written is of the current format, as the filter writes it.
    Output(rdoExcel, lblExcel, "rdoExcel", "Export to Microsoft Excel format",
           "Exports the current report to a XLSX file that is compatible with Microsoft Excel.");
    Output(rdoWord, lblWord, "rdoWord", "Export to Microsoft Word RTF format",
           "Exports the current report to a RTF file that is optimized for use with Microsoft "
           "Word.");
    Output(rdoTextFile, lblTextFile, "rdoTextFile", "Export to a text file",
           "Exports the current report to a plain text file, readable with any editor, such as "
           "Notepad.");
    Output(rdoHTML, lblHTML, "rdoHTML", "Export to HTML format",
           "Exports the current report to a HTML file.");
    // This choice has no row in SaveChosenOutput's table, so nothing would be written if it were
    // checked.
    rdoHTML->setVisible(false);
    lblHTML->setVisible(false);
    rdoSaveToFile->setChecked(true);

    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setWindowTitle(ZrpText("Save / Export Report"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    // Our own dialog: the same on every desktop; it asks before replacing a file.
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setOption(QFileDialog::ReadOnly, false);
    SetButtons(ChoiceButtons(
        {TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel, TZOLTChoiceButton::zcbHelp}));
}

TfrmZOLTReportExport::~TfrmZOLTReportExport() = default;

// Keeps only a pointer to the document, which must stay alive until Open returns, because the file
// is written after the dialog has closed. mrOk means that a format was accepted; it is also
// returned when the file name is then cancelled.
int TfrmZOLTReportExport::Open(QWidget *ParentForm, const TRptDocument *APrinter) {
    if (!APrinter)
        throw Exception(QStringLiteral("There is no printer object to save!"));
    FQRPrinter = APrinter;
    Center(ParentForm);
    const bool Accepted = ClassFormShow();
    if (Accepted)
        SaveChosenOutput();
    return Accepted ? mrOk : mrCancel;
}

void TfrmZOLTReportExport::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTChoice::FormClose(Sender, Action);
    // The file is asked for after the dialog closed: it stays until its opener releases it.
    Action = TCloseAction::caHide;
}

// Returns an empty name when cancelled. The one SaveDialog serves each format, so title, filters
// and suffix are set anew on every call. Qt adds the suffix to a name typed without one: "sales"
// becomes "sales.xlsx" for Excel.
QString TfrmZOLTReportExport::AskFileName(const QString &Title, const QString &Filter,
                                          const QString &Extension) {
    SaveDialog->setWindowTitle(Title);
    SaveDialog->setNameFilters(ReportFileNameFilters(Filter));
    SaveDialog->setDefaultSuffix(Extension);
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return QString();
    return SaveDialog->selectedFiles().constFirst();
}

// Relies on Open having refused a null document. A row with a null Format is written as a report
// page file; the others go through the export filter with that format's ID.
void TfrmZOLTReportExport::SaveChosenOutput() {
    const TZOLTExportFastReportConsts &Consts = *ZOLTExportFastReportConsts();
    const QString AllFiles = QStringLiteral("|All Files (*.*)|*.*");
    struct TChoice {
        QRadioButton *Radio;
        QString Filter;
        QString Extension;
        const TZOLTExportFastReportConsts::TItem *Format;
    };
    const TChoice Choices[] = {
        {rdoSaveToFile,
         FAppName + QStringLiteral(" Report Files (*.") + FAppFileExt + QStringLiteral(")|*.") +
             FAppFileExt + AllFiles,
         FAppFileExt, nullptr},
        {rdoExcel, QStringLiteral("Excel Files (*.xlsx)|*.xlsx") + AllFiles, QStringLiteral("xlsx"),
         Consts.Excel},
        {rdoWord, QStringLiteral("Word RTF Files (*.rtf)|*.rtf") + AllFiles, QStringLiteral("rtf"),
         Consts.Richtext},
        {rdoTextFile, QStringLiteral("Text Files (*.txt)|*.txt") + AllFiles, QStringLiteral("txt"),
         Consts.PlainText},
    };
    for (const TChoice &Choice : Choices) {
        if (!Choice.Radio->isChecked())
            continue;
        // A copy, because remove changes the string in place. An ampersand marks the access key in
        // a button's caption but would show as a plain character in a window title.
        QString Title = Choice.Radio->text();
        const QString FileName =
            AskFileName(Title.remove(QLatin1Char('&')), Choice.Filter, Choice.Extension);
        if (FileName.isEmpty())
            return;
        if (!Choice.Format) {
            SaveReportPagesToFile(*FQRPrinter, FileName);
            return;
        }
        TZOLTExportFastReport Export(true);
        Export.ExportToFile(Choice.Format->ID(), FileName, *FQRPrinter);
        return;
    }
}
