/*
 * Lets the user pick a file format and saves the preview's pages in it. Open shows the choice and,
 * once it is confirmed, SaveChosenFormat finds the checked radio button, asks for a file name and
 * writes the file. The native format is written directly from the pages, while the others go
 * through the filters of ExportFastReport, found by filter ID. The dialog only hides when it
 * closes, because the radio buttons, SaveDialog and the stored Preview pointer are all used after
 * that; whoever opened it must release it.
 */
#include "uZOLTPreviewFastReportExport.h"

#include "uZOLTExportFastReport.h"

#include "UI/Forms.h"
#include "UI/frxPreview.h"

#include "Report/ReportPages.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmZOLTPreviewFastReportExport, TfrmZOLTChoice)

namespace {
QString PeText(const char *Source) {
    return QCoreApplication::translate("uZOLTPreviewFastReportExport", Source);
}
} // namespace

TfrmZOLTPreviewFastReportExport::TfrmZOLTPreviewFastReportExport(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner)
    , ExportFastReport(std::make_unique<TZOLTExportFastReport>(true)) {
    SetCaption(PeText("Save Report to File"));
    SetClientWidth(520);
    SetClientHeight(560);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *ClientLayout = new QVBoxLayout(Client);
    ClientLayout->setContentsMargins(8, 8, 8, 8);
    grpFormat = new QGroupBox(PeText("Select Format"), Client);
    grpFormat->setObjectName(QStringLiteral("grpFormat"));
    ClientLayout->addWidget(grpFormat);
    auto *Layout = new QVBoxLayout(grpFormat);
    Layout->setSpacing(2);
    // Adds one format: a radio button with an indented description below it. Radio is a reference
    // to the member pointer, so the call also fills in rdoPDF and its like, which SaveChosenFormat
    // reads later.
    const auto Format = [this, Layout](QRadioButton *&Radio, const char *Name, const char *Caption,
                                       const char *Description) {
        Radio = new QRadioButton(PeText(Caption), grpFormat);
        Radio->setObjectName(QLatin1String(Name));
        Layout->addWidget(Radio);
        auto *Label = new QLabel(PeText(Description), grpFormat);
        // Name + 3 skips the "rdo" prefix, so "rdoPDF" gives a label named "lblPDF". A name passed
        // in must therefore have at least three characters before the part to keep.
        Label->setObjectName(QStringLiteral("lbl") + QLatin1String(Name + 3));
        Label->setWordWrap(true);
        Label->setIndent(20);
        Layout->addWidget(Label);
    };
    Format(rdoNative, "rdoNative", "Native report format",
           "File format that can only be opened in this application.  Report output and format "
           "is 100% preserved.  Report can be loaded from report selection window and "
           "re-exported to other formats.");
    Format(rdoPDF, "rdoPDF", "PDF Document",
           "A PDF document, commonly viewed using the Adobe Acrobat software.  An excellent "
           "format to use when sharing reports via email, or for general saving to be viewed "
           "outside this application.");
    Format(rdoExcel, "rdoExcel", "Microsoft Excel",
           "A Microsoft Excel spreadsheet.  This document requires Microsoft Excel or a "
           "compatible reader to view output files.");
    Format(rdoXML, "rdoXML", "XML Document",
           "An eXtensible Markup Language document.  This document is data-only, therefore it's "
           "primary use is in sharing data from one software application to another.");
    Format(rdoHTML, "rdoHTML", "HTML Document",
           "An HTML document, formatted for viewing in a web browser.  This format is primarily "
           "used for sharing reports on a website or other web medium. ");
    Format(rdoRTF, "rdoRTF", "Richtext Document",
           "A Richtext document, which is a standard plain text document with formatting "
           "(Fonts, layout, etc.).");
    Format(rdoTXT, "rdoTXT", "Plain Text Document",
           "A plain text document.  Formatting, font, and other report elements are removed, "
           "and only the basic text of the report is maintained.");
    // The last sentence spoke of one desktop system; this one holds on every desktop.
    Format(rdoTIFF, "rdoTIFF", "TIFF (Image) Document",
           "TIFF is a multi-page image format.  Similiar in appearance to the PDF Document "
           "output, except viewable in a different set of applications.  Most image viewers "
           "open TIFF documents.");
    // Radio buttons with the same parent exclude each other, so one choice is checked from the
    // start and exactly one stays checked as the user clicks. SaveChosenFormat relies on that.
    rdoNative->setChecked(true);

    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    // Our own dialog: the same on every desktop, and one that tests can answer.
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
}

TfrmZOLTPreviewFastReportExport::~TfrmZOLTPreviewFastReportExport() = default;

// The preview is only borrowed: it must be set before the dialog is shown and stay alive until the
// saving is done, as the pages are read from it at the very end. If the choice is not confirmed,
// nothing is written.
void TfrmZOLTPreviewFastReportExport::Open(TfrxPreview *APreview, TForm *ParentForm) {
    Preview = APreview;
    Center(ParentForm);
    if (ClassFormShow())
        SaveChosenFormat();
}

void TfrmZOLTPreviewFastReportExport::FormClose(TObject *Sender, TCloseAction &Action) {
    // The base handler runs first, so that the action set below is the one that counts.
    TfrmZOLTChoice::FormClose(Sender, Action);
    // The file is asked for after the dialog closed: it stays until its opener releases it.
    Action = TCloseAction::caHide;
}

// An empty result means that the user cancelled, and callers then save nothing. For "PDF Document"
// and "pdf" the filter reads "PDF Document (*.pdf)", and a name typed as "sales" comes back ending
// in "sales.pdf".
QString TfrmZOLTPreviewFastReportExport::AskFileName(const QString &Caption,
                                                     const QString &Extension) {
    SaveDialog->setDefaultSuffix(Extension);
    SaveDialog->setNameFilter(Caption + QStringLiteral(" (*.") + Extension + QLatin1Char(')'));
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return QString();
    return SaveDialog->selectedFiles().constFirst();
}

void TfrmZOLTPreviewFastReportExport::SaveChosenFormat() {
    // Handled apart from the table below because this format needs no export filter.
    if (rdoNative->isChecked()) {
        const QString FileName = AskFileName(rdoNative->text(), QStringLiteral("rpt"));
        if (!FileName.isEmpty())
            SaveReportPagesToFile(Preview->Pages(), FileName);
        return;
    }
    const TZOLTExportFastReportConsts &Consts = *ZOLTExportFastReportConsts();
    struct TChoice {
        QRadioButton *Radio;
        const TZOLTExportFastReportConsts::TItem *Format;
        const char *Extension;
    };
    // Ties each radio button to its filter and file extension. A new format needs a row here as
    // well as its Format call in the constructor; without the row, choosing it ends in the
    // exception at the bottom.
    const TChoice Choices[] = {
        {rdoPDF, Consts.PDF, "pdf"},       {rdoExcel, Consts.Excel, "xlsx"},
        {rdoTIFF, Consts.TIFF, "tif"},     {rdoXML, Consts.XML, "xml"},
        {rdoHTML, Consts.HTML, "html"},    {rdoRTF, Consts.Richtext, "rtf"},
        {rdoTXT, Consts.PlainText, "txt"},
    };
    for (const TChoice &Choice : Choices) {
        if (!Choice.Radio->isChecked())
            continue;
        // Checked before the file name is asked for, so that the user does not pick a file for an
        // export that cannot run.
        if (!ExportFastReport->FilterList->FindByFilterID(Choice.Format->ID()))
            throw Exception(QStringLiteral("Could not find filter with ID: ") +
                            Choice.Format->ID());
        const QString FileName = AskFileName(Choice.Radio->text(), QLatin1String(Choice.Extension));
        // The pages are taken from the preview at this moment, after both dialogs have been
        // answered.
        if (!FileName.isEmpty())
            ExportFastReport->ExportToFile(Choice.Format->ID(), FileName, Preview->Pages());
        return;
    }
    // Reached only when no button of the table is checked and the native one is not either.
    throw Exception(QStringLiteral("Radio button does not have plugin associated!"));
}
