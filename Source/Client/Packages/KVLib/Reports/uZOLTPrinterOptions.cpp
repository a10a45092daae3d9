/*
 * Builds the dialog in code, fills its printer list and page range, and copies the user's choices
 * into a report's print settings. OpenPrinterOptions creates the dialog and hands it to
 * RunPrinterOptions, which shows it, reads the choices back after a confirmed close and releases
 * it. The choices may be read only after that close, because the range is checked by the Print
 * button's handler and not again later. The edits and radio buttons drive each other through
 * signals.
 */
#include "uZOLTPrinterOptions.h"

#include "uZOLTSearchInclude.h"

#include "KelButton.h"

#include "Report/QuickRpt.h"
#include "Report/ReportRender.h"

#include "UI/Guard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>

#include <memory>

KV_DEFINE_CLASS(TfrmZOLTPrinterOptions, TfrmZOLTForm)

namespace {

QString PoText(const char *Source) {
    return QCoreApplication::translate("uZOLTPrinterOptions", Source);
}

// The range a report without pages offers.
constexpr int PoNoPagesLast = 10000;

// Blanks around the number are accepted, so " 7 " gives 7. An empty text, "abc" and "2.5" fail in
// toInt, as does a number too large for int; "0" converts but fails the test for 1 or more.
bool PoPageNumber(const QLineEdit *Edit, int &Page) {
    bool Ok = false;
    Page = Edit->text().trimmed().toInt(&Ok);
    return Ok && Page >= 1;
}

} // namespace

TfrmZOLTPrinterOptions::TfrmZOLTPrinterOptions(TComponent *AOwner)
    : TfrmZOLTForm(AOwner)
    , Printer(ReportPrinter()) {
    SetCaption(PoText("Printer Options"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetClientWidth(330);
    SetClientHeight(226);

    boxPrinter = new QGroupBox(PoText("Printer"), this);
    boxPrinter->setObjectName(QStringLiteral("boxPrinter"));
    boxPrinter->setGeometry(8, 8, 314, 72);
    // A plain group box reports no clicks, so its mouse events are watched in eventFilter.
    boxPrinter->installEventFilter(this);
    lblSelectPrinter = new QLabel(PoText("Select printer to print to"), boxPrinter);
    lblSelectPrinter->setObjectName(QStringLiteral("lblSelectPrinter"));
    lblSelectPrinter->setGeometry(10, 20, 294, 16);
    cbxPrinters = new QComboBox(boxPrinter);
    cbxPrinters->setObjectName(QStringLiteral("cbxPrinters"));
    cbxPrinters->setGeometry(10, 40, 294, 22);

    boxPageRange = new QGroupBox(PoText("Page Range"), this);
    boxPageRange->setObjectName(QStringLiteral("boxPageRange"));
    boxPageRange->setGeometry(8, 86, 314, 96);
    rdoAllPages = new QRadioButton(PoText("&All pages"), boxPageRange);
    rdoAllPages->setObjectName(QStringLiteral("rdoAllPages"));
    rdoAllPages->setGeometry(10, 20, 120, 20);
    // Checked before the signals are connected, so rdoClick does not run yet and both edits stay
    // enabled; typing in one of them then selects Pages.
    rdoAllPages->setChecked(true);
    rdoRange = new QRadioButton(PoText("Pages"), boxPageRange);
    rdoRange->setObjectName(QStringLiteral("rdoRange"));
    rdoRange->setGeometry(10, 44, 120, 20);
    lblFrom = new QLabel(PoText("&From"), boxPageRange);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    lblFrom->setGeometry(28, 68, 40, 20);
    edtFrom = new QLineEdit(boxPageRange);
    edtFrom->setObjectName(QStringLiteral("edtFrom"));
    edtFrom->setGeometry(70, 68, 70, 20);
    // The buddy makes the label's mnemonic move the focus to the edit.
    lblFrom->setBuddy(edtFrom);
    lblTo = new QLabel(PoText("&To"), boxPageRange);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    lblTo->setGeometry(160, 68, 30, 20);
    edtTo = new QLineEdit(boxPageRange);
    edtTo->setObjectName(QStringLiteral("edtTo"));
    edtTo->setGeometry(192, 68, 70, 20);
    lblTo->setBuddy(edtTo);

    // The buttons share their top and size; with lefts of 72, 158 and 244 and a width of 80, a gap
    // of 6 stays between neighbours (72 + 80 = 152, then 158).
    const auto Button = [this](const char *Name, const QString &Caption, TKelButtonKind Kind,
                               int HelpContext, int Left) {
        auto *B = new TKelButton(this);
        B->SetName(QLatin1String(Name));
        B->SetParent(this);
        B->SetKind(Kind);
        B->SetCaption(Caption);
        B->SetHelpContext(HelpContext);
        B->SetBounds(Left, 192, 80, 25);
        return B;
    };
    bbnPrint = Button("bbnPrint", PoText("&Print"), TKelButtonKind::kbkCustom, 5000, 72);
    bbnCancel = Button("bbnCancel", PoText("Cancel"), TKelButtonKind::kbkCancel, 5002, 158);
    bbnCancel->SetModalResult(mrCancel);
    bbnHelp = Button("bbnHelp", PoText("&Help"), TKelButtonKind::kbkHelp, 5003, 244);
    // The range is checked before the dialog may close with OK.
    bbnPrint->OnClick = [this](TObject *) { bbnPrintClick(); };
    bbnPrint->setDefault(true);

    QObject::connect(edtFrom, &QLineEdit::textChanged, this, [this] { edtRangeChange(); });
    QObject::connect(edtTo, &QLineEdit::textChanged, this, [this] { edtRangeChange(); });
    QObject::connect(rdoAllPages, &QRadioButton::toggled, this, [this] { rdoClick(); });
    QObject::connect(rdoRange, &QRadioButton::toggled, this, [this] { rdoClick(); });

    if (Printer) {
        const TZOLTSearchWaitCursor Hourglass;
        // The names must go in first: a combo box turns an index it has no item for into -1, which
        // selects nothing.
        cbxPrinters->addItems(Printer->PrinterNames());
        cbxPrinters->setCurrentIndex(Printer->DefaultPrinterIndex());
    }
}

TfrmZOLTPrinterOptions::~TfrmZOLTPrinterOptions() = default;

bool TfrmZOLTPrinterOptions::Open(TCustomQuickRep *Report, QWidget *ParentForm) {
    if (!Report)
        throw Exception(PoText("No Report Object!"));
    CustomQuickRep = Report;
    return OpenOver(&Report->QRPrinter(), ParentForm);
}

bool TfrmZOLTPrinterOptions::OpenOver(const TRptDocument *QRPrinter, QWidget *ParentForm) {
    Center(ParentForm);
    // Without the flag the two setText calls would reach edtRangeChange and switch the choice from
    // all pages to a range. It is cleared again before the dialog shows, so that the user's own
    // typing counts.
    FFillingRange = true;
    edtFrom->setText(QStringLiteral("1"));
    // A null document counts as 0 pages and so gets the same upper end as an empty one; a document
    // of 12 pages offers 12.
    const int Pages = QRPrinter ? int(QRPrinter->Pages.size()) : 0;
    edtTo->setText(QString::number(Pages > 0 ? Pages : PoNoPagesLast));
    FFillingRange = false;
    return ClassFormShow();
}

void TfrmZOLTPrinterOptions::StoreChoices(TQuickRepPrinterSettings &Settings) const {
    // The index counts in the order of the printer's PrinterNames, as the list was filled from
    // them.
    Settings.PrinterIndex = cbxPrinters->currentIndex();
    if (rdoRange->isChecked()) {
        // Checked before the dialog closed.
        Settings.FirstPage = edtFrom->text().trimmed().toInt();
        Settings.LastPage = edtTo->text().trimmed().toInt();
    }
}

// Typing in either edit selects Pages for the user; that toggles the radio buttons, which in turn
// runs rdoClick.
void TfrmZOLTPrinterOptions::edtRangeChange() {
    if (!FFillingRange)
        rdoRange->setChecked(true);
}

// A switch toggles both radio buttons, so this runs twice. Only the state of rdoRange is read, so
// the second run changes nothing.
void TfrmZOLTPrinterOptions::rdoClick() {
    edtFrom->setEnabled(rdoRange->isChecked());
    edtTo->setEnabled(rdoRange->isChecked());
}

// Checks the first page, then the last, then their order, and stops at the first failure with a
// message at the edit concerned. A range of 5 to 5 passes as a single page, 7 to 3 is refused. The
// report's page count plays no part here, and with All pages chosen nothing is checked.
void TfrmZOLTPrinterOptions::bbnPrintClick() {
    if (rdoRange->isChecked()) {
        int From = 0;
        int To = 0;
        if (!PoPageNumber(edtFrom, From)) {
            IssueAtControl(edtFrom, PoText("Page Range"),
                           PoText("Enter a whole page number of 1 or more."),
                           TZOLTFormUserNotificationType::untError);
            return;
        }
        if (!PoPageNumber(edtTo, To)) {
            IssueAtControl(edtTo, PoText("Page Range"),
                           PoText("Enter a whole page number of 1 or more."),
                           TZOLTFormUserNotificationType::untError);
            return;
        }
        if (From > To) {
            IssueAtControl(edtFrom, PoText("Page Range"),
                           PoText("The first page cannot come after the last page."),
                           TZOLTFormUserNotificationType::untError);
            return;
        }
    }
    ZOLTFormClose(mrOk);
}

// Sees the box's events before the box does and passes them on to the base in every case. The
// mouse position is in the box's own coordinates, as childAt expects; a null result means that no
// child lies under it.
bool TfrmZOLTPrinterOptions::eventFilter(QObject *Watched, QEvent *Event) {
    // A click on the box itself, not on the list inside it.
    if (Watched == boxPrinter && Event->type() == QEvent::MouseButtonRelease &&
        !boxPrinter->childAt(static_cast<QMouseEvent *>(Event)->position().toPoint()))
        Guarded([this] { boxPrinterClick(); });
    return TfrmZOLTForm::eventFilter(Watched, Event);
}

// The printer is looked up by the name shown in the list. With an empty list, or a name the system
// does not know, Info is null and no dialog opens.
void TfrmZOLTPrinterOptions::boxPrinterClick() {
    const QPrinterInfo Info = QPrinterInfo::printerInfo(cbxPrinters->currentText());
    if (Info.isNull())
        return;
    QPrinter Properties(Info);
    QPrintDialog Dialog(&Properties, this);
    Dialog.exec();
}

bool RunPrinterOptions(TfrmZOLTPrinterOptions *ADialog, const std::function<bool()> &Show,
                       TQuickRepPrinterSettings &Settings) {
    // QPointer turns null once the dialog is destroyed, so the later steps can tell whether it
    // still exists.
    QPointer<TfrmZOLTPrinterOptions> Dialog = ADialog;
    // A base form frees itself when it closes; one that never showed is freed here.
    const auto Free = [&Dialog] {
        // A dialog that is already releasing itself must not be released a second time.
        if (Dialog && !Dialog->Releasing())
            Dialog->Release();
    };
    bool Confirmed = false;
    try {
        // The choices live in the dialog's controls, so they are stored before Free runs. When
        // Show or StoreChoices throws, the dialog is released first and the same exception then
        // goes on to the caller.
        Confirmed = Show();
        if (Confirmed && Dialog)
            Dialog->StoreChoices(Settings);
    } catch (...) {
        Free();
        throw;
    }
    Free();
    return Confirmed;
}

namespace uZOLTPrinterOptions {

bool OpenPrinterOptions(TCustomQuickRep *Report, QWidget *ParentForm) {
    auto *Dialog = TfrmZOLTForm::CreateAppModal<TfrmZOLTPrinterOptions>(&Application());
    TQuickRepPrinterSettings None; // Open raises without a report
    // The last argument binds to the report's own settings and not to a copy, so the choices reach
    // the report directly. The lambda may capture by reference because it runs before this call
    // returns.
    return RunPrinterOptions(
        Dialog, [&] { return Dialog->Open(Report, ParentForm); },
        Report ? *Report->PrinterSettings() : None);
}

} // namespace uZOLTPrinterOptions
