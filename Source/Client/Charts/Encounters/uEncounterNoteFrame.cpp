/*
 * Shows the note of one encounter in a read-only rich view and puts that same text on paper,
 * either drawn straight onto a paged device or through a report that can be previewed or faxed.
 * GenerateNote records the encounter and patient keys before it fills the view; both kinds of page
 * header look their details up from those keys, not from the shown text. The direct route first
 * caches the header values with ReadPrintData, because PageHeaderLine reads nothing but the cache.
 * The report route builds its header block with EncounterHeader and hands it to a fresh report for
 * each run.
 */
#include "uEncounterNoteFrame.h"
#include "uEncounterNoteEngine.h"

#include "uEncounterData.h"
#include "uOfficeData.h"
#include "uPatientData.h"

#include "uUserData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"

#include "Report/frxClass.h"
#include "RichText/RVBuilder.h"
#include "RichText/RVReport.h"
#include "RTL/SysUtils.h"
#include "UI/RichViewEdit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TEnconterNoteReport, TFastReportRichViewClient)
KV_DEFINE_CLASS(TfraEncounterNoteFrame, TZOLTFrame)

namespace {

const QString NoteFrameTitle = QStringLiteral("Encounter Note");
// The report's unit: pixels at 96 to the inch.
constexpr double NoteReportPixelsPerMm = 96 / 25.4;

// Uses the configured date format; without globals or format settings it falls back to a fixed
// form such as 03/09/2024.
QString NoteFrameDate(TDateTime Value) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->FormatSettings)
        return Globals->FormatSettings->FormatDate(Value);
    return DateTimeToQDateTime(Value).date().toString(QStringLiteral("MM/dd/yyyy"));
}

QString NoteFrameDateTime(TDateTime Value) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (Globals && Globals->FormatSettings)
        return Globals->FormatSettings->FormatDateTime(Value, false);
    return DateTimeToQDateTime(Value).toString(QStringLiteral("MM/dd/yyyy hh:mm"));
}

QString NoteFrameField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

// The patient's name, last name first, and main phone ("None" without one).
struct TNoteFramePatient {
    QString Name;
    QString Phone = QStringLiteral("None");
};

// The name and the phone come from separate lookups, so either can be missing alone. An unknown
// patient yields an empty name and "None".
TNoteFramePatient NoteFramePatient(std::int32_t PatientID) {
    TNoteFramePatient Result;
    TdatPatientData Patients;
    const std::unique_ptr<uPatientData::TPatient> Patient = Patients.GetPatient(PatientID);
    if (Patient)
        Result.Name = ZOLTLib::BuildName(Patient->FirstName, Patient->MiddleName, Patient->LastName,
                                         Patient->GoByName);
    if (Patients.LookupPatient(PatientID)) {
        const int MainPhone =
            Patients.qryPatients->FieldByName(QStringLiteral("MainPhoneID"))->AsInteger();
        if (MainPhone > 0 && Patients.LookupPatientPhoneNumber(MainPhone)) {
            const QString Phone =
                Patients.qryPatFone->FieldByName(QStringLiteral("PhoneNumber"))->DisplayText();
            // A stored number made only of blanks counts as no number and leaves "None" standing.
            if (!Phone.trimmed().isEmpty())
                Result.Phone = Phone;
        }
    }
    return Result;
}

QString NoteFrameOfficeName() {
    TdatOfficeData Office;
    return Office.GetOfficeName();
}

// The direct print's page headers, each above the print area.
constexpr int NoteFrameHeaderGapPx = 15;

} // namespace

// The order of the Add calls fixes each style's index. "Bolded" goes in ahead of the rest, so
// every style from "Heading" on sits one place later when Bolded is true; text built with one
// variant must not be shown with the other.
TRVStyle EncounterNoteStyleSheet(bool Bolded, const TFontInfo &Normal) {
    TRVStyle S;
    S.TextStyles[0] = Normal;
    S.TextStyles[0].StyleName = QStringLiteral("Normal text");
    const auto Add = [&S, &Normal](const char *Name, bool Bold, bool Italic, bool Underline,
                                   QColor Color, bool Jump) {
        // Starting from Normal carries its font name and size into every style; only the
        // attributes set below differ.
        TFontInfo F = Normal;
        F.StyleName = QLatin1String(Name);
        F.Bold = Bold;
        F.Italic = Italic;
        F.Underline = Underline;
        F.Color = Color;
        F.Jump = Jump;
        S.TextStyles.push_back(F);
    };
    if (Bolded)
        Add("Bolded", true, false, false, Qt::black, true);
    Add("Heading", true, false, false, Qt::blue, false);
    Add("Subheading", true, false, false, QColor(0, 0, 128), false);
    Add("Keywords", false, true, false, QColor(128, 0, 0), false);
    Add("Jump 1", false, false, true, Qt::darkGreen, true);
    Add("Jump 2", false, false, true, Qt::darkGreen, true);
    S.ParaStyles[0].StyleName = QStringLiteral("Paragraph Style");
    TParaInfo Centered;
    Centered.StyleName = QStringLiteral("Centered");
    Centered.Alignment = TRVAlignment::rvaCenter;
    S.ParaStyles.push_back(Centered);
    return S;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for all frames sharing it.
const TRVStyle &EncounterNoteFrameStyle() {
    static const TRVStyle Style = EncounterNoteStyleSheet(true, TFontInfo());
    return Style;
}

// -- the report

TEnconterNoteReport::TEnconterNoteReport(TComponent *AOwner)
    : TFastReportRichViewClient(AOwner) {
    // The printable width in report pixels. Paper 210 mm wide with 10 mm margins gives 190 * 96 /
    // 25.4, about 718, which the header memos split three quarters to one quarter.
    const double Width =
        (Page1->PaperWidth - Page1->LeftMargin - Page1->RightMargin) * NoteReportPixelsPerMm;
    PageHeader1 = new TfrxPageHeader(Page1);
    PageHeader1->SetName(QStringLiteral("PageHeader1"));
    // The header block has two or three lines while its memo starts 18 pixels high, so both the
    // memo and this band must be able to grow.
    PageHeader1->Stretched = true;
    PageHeader1->Width = Width;
    PageHeader1->Height = 40;
    txtHeader = new TfrxMemoView(PageHeader1);
    txtHeader->SetName(QStringLiteral("txtHeader"));
    txtHeader->AutoStretch = true;
    txtHeader->Width = Width * 0.75;
    txtHeader->Height = 18;
    txtPageNumber = new TfrxMemoView(PageHeader1);
    txtPageNumber->SetName(QStringLiteral("txtPageNumber"));
    txtPageNumber->HAlign = TfrxHAlign::haRight;
    txtPageNumber->Left = Width * 0.75;
    txtPageNumber->Width = Width * 0.25;
    txtPageNumber->Height = 18;
    // The bracketed names are left for the report engine to fill in; they are not formatted here.
    txtPageNumber->SetText(QStringLiteral("Page [Page#] of [TotalPages#]"));
    // The line under the header block.
    Child1 = new TfrxChild(Page1);
    Child1->SetName(QStringLiteral("Child1"));
    Child1->Width = Width;
    Child1->Height = 8;
    auto *Line = new TfrxLineView(Child1);
    Line->SetName(QStringLiteral("Line1"));
    // Halfway down the 8-pixel band; the zero height keeps the line horizontal.
    Line->Top = 4;
    Line->Width = Width;
    Line->Height = 0;
    // Chaining the band to the header places the line below wherever the stretched header ends,
    // instead of at a fixed height that a longer block could run across.
    PageHeader1->Child = Child1;
}

TEnconterNoteReport::~TEnconterNoteReport() = default;

void TEnconterNoteReport::Print(TRichViewEdit *ARichView, bool Preview, const QString &ReportTitle,
                                const QString &EncounterHeader) {
    FEncounterHeader = EncounterHeader;
    // Every page header prints the block; the memo is read as the pages are laid out.
    txtHeader->SetText(FEncounterHeader);
    TFastReportRichViewClient::Print(ARichView, Preview, ReportTitle);
}

void TEnconterNoteReport::Fax(TRichViewEdit *ARichView, const QString &ReportTitle,
                              const QString &EncounterHeader) {
    // As in Print, the text has to be in the memo before the base call lays out the pages.
    FEncounterHeader = EncounterHeader;
    txtHeader->SetText(FEncounterHeader);
    TFastReportRichViewClient::Fax(ARichView, ReportTitle);
}

// -- the frame

TfraEncounterNoteFrame::TfraEncounterNoteFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    rveMain = new TRichViewEdit(this);
    rveMain->setObjectName(QStringLiteral("rveMain"));
    rveMain->SetStyle(EncounterNoteFrameStyle());
    rveMain->setReadOnly(true);
    // Set after setReadOnly, because that call replaces the interaction flags in Qt's text edit
    // and would drop keyboard selection.
    rveMain->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                     Qt::LinksAccessibleByMouse);
    Layout->addWidget(rveMain);
}

TfraEncounterNoteFrame::~TfraEncounterNoteFrame() = default;

void TfraEncounterNoteFrame::SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan) {
    FObjMan = ObjMan;
}

// Changes only the keys that the headers look up, not the shown text. GenerateNote sets both
// together so that they describe the same encounter.
void TfraEncounterNoteFrame::SetData(const QString &EncounterID, std::int32_t PatientID) {
    FEncounterID = EncounterID;
    FPatientID = PatientID;
}

// Empties the view but keeps the keys, so EncounterHeader still refers to the last encounter set.
void TfraEncounterNoteFrame::Clear() {
    rveMain->Clear();
}

void TfraEncounterNoteFrame::GenerateNote(const QString &EncounterID, std::int32_t PatientID,
                                          QList<TTemplateBrokerInfo *> *Items,
                                          const QStringList *ShowList) {
    SetData(EncounterID, PatientID);
    // The engine appends to the document, so the previous note has to go first.
    rveMain->Clear();
    // Counted before the build, so a rendering that throws is included.
    ++FGenerations;
    TfrmEncounterNoteEngine Engine(nullptr);
    if (FObjMan)
        Engine.SetObjMan(FObjMan);
    // Writes directly into the displayed document, using the view's own style sheet so that style
    // indexes agree.
    TRVDocumentBuilder Builder(*rveMain->document(), rveMain->Style());
    Engine.BuildEncounterNode(EncounterID, Builder, true, Items, nullptr, ShowList);
}

// Gives two lines, plus a third naming the signer when the encounter has one who can be found.
// Throws when the encounter is missing, whereas ReadPrintData carries on with a default date.
QString TfraEncounterNoteFrame::EncounterHeader() const {
    const TNoteFramePatient Patient = NoteFramePatient(FPatientID);
    const QString Office = NoteFrameOfficeName();
    TdatEncounterData Encounters;
    if (!Encounters.LookupEncounter(FEncounterID))
        throw Exception(QStringLiteral("Could not find encounter"));
    TDataSet &Encounter = *Encounters.qryEncounter;
    // All four values go into one arg call, so a percent marker inside a name is not replaced by a
    // later value.
    QString Header =
        QStringLiteral("%1\nPatient: %2 - Visit Date: %3 - Patient Phone: %4")
            .arg(
                Office, Patient.Name,
                NoteFrameDate(Encounter.FieldByName(QStringLiteral("ENCOUNTERDATE"))->AsDateTime()),
                Patient.Phone);
    const int Signer = Encounter.FieldByName(QStringLiteral("SIGNEDUSERID"))->AsInteger();
    TdatUserData Users;
    if (Signer >= 1 && Users.LookupUser(Signer)) {
        TDataSet &User = *Users.qryUser;
        const QString Name = ZOLTLib::BuildPrettyName(
            QString(), NoteFrameField(User, "FirstName"), NoteFrameField(User, "MiddleName"),
            NoteFrameField(User, "LastName"), NoteFrameField(User, "NameSuffix"));
        // The signing date and time are separate fields. The whole part of one and the fraction of
        // the other are joined: 45000.3 and 2.75 give 45000.75, which is 18:00 on day 45000.
        const TDateTime When(
            std::floor(Encounter.FieldByName(QStringLiteral("SIGNEDDATE"))->AsFloat()) +
            std::fmod(Encounter.FieldByName(QStringLiteral("SIGNEDTIME"))->AsFloat(), 1.0));
        Header += QStringLiteral("\nElectronically signed by: %1 on %2")
                      .arg(Name, NoteFrameDateTime(When));
    }
    return Header;
}

void TfraEncounterNoteFrame::ReadPrintData() {
    const TNoteFramePatient Patient = NoteFramePatient(FPatientID);
    FPatientName = Patient.Name;
    FPhoneNumber = Patient.Phone;
    FOfficeName = NoteFrameOfficeName();
    // Reset first, so that a failed lookup cannot leave the previous encounter's date in the page
    // headers.
    FVisitDate = TDateTime();
    TdatEncounterData Encounters;
    if (Encounters.LookupEncounter(FEncounterID))
        FVisitDate =
            Encounters.qryEncounter->FieldByName(QStringLiteral("ENCOUNTERDATE"))->AsDateTime();
}

QString TfraEncounterNoteFrame::PageHeaderLine(int PageNo, int PageCount) const {
    return QStringLiteral("Office: %1 - Patient: %2 - Visit Date: %3 - Main Phone: %4 -  Page "
                          "%5 of %6")
        .arg(FOfficeName, FPatientName, NoteFrameDate(FVisitDate), FPhoneNumber)
        .arg(PageNo)
        .arg(PageCount);
}

int TfraEncounterNoteFrame::PrintTo(QPagedPaintDevice &Device) {
    // Removes the device's own margins before its size is read, so that the 20 mm set below are
    // measured from the page edge and not added to others.
    Device.setPageMargins(QMarginsF(0, 0, 0, 0));
    TRVPrint Print;
    Print.LeftMarginMM = Print.TopMarginMM = Print.RightMarginMM = Print.BottomMarginMM = 20;
    const QSize Page(Device.width(), Device.height());
    const int Dpi = Device.logicalDpiY();
    // Laying out all pages first gives the total that each header line prints.
    const int Count = Print.FormatPages(*rveMain->document(), rveMain->Style(), Page, Dpi);
    const QRect Area = Print.PrintArea(Page, Dpi);
    QFont Font(rveMain->Style().TextStyles[0].FontName);
    Font.setPointSizeF(8);
    QPainter Painter(&Device);
    for (int PageNo = 1; PageNo <= Count; ++PageNo) {
        // The painter already starts on the first page; a call for it too would put out a blank
        // sheet.
        if (PageNo > 1)
            Device.newPage();
        // Keeps the header's font and pen from carrying over into DrawPage.
        Painter.save();
        // Binding the font to the device makes its 8 points resolve at the device's resolution.
        Painter.setFont(QFont(Font, &Device));
        Painter.setPen(Qt::black);
        // Scales the 96-dpi gap to the device: at 600 dpi, 15 * 600 / 96 gives 93 after integer
        // division. The text baseline lands that far above the print area, inside the top margin.
        const int Gap = NoteFrameHeaderGapPx * Dpi / 96;
        Painter.drawText(QPoint(Area.left(), Area.top() - Gap), PageHeaderLine(PageNo, Count));
        Painter.restore();
        Print.DrawPage(PageNo, Painter);
    }
    return Count;
}

void TfraEncounterNoteFrame::Print() {
    // Must run before PrintTo, whose header lines use the cached values.
    ReadPrintData();
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setDocName(NoteFrameTitle);
    QPrintDialog Dialog(&Printer, this);
    if (Dialog.exec() != QDialog::Accepted)
        return;
    PrintTo(Printer);
}

// Replaces the held report, which destroys the previous one, so a reference from an earlier call
// must not be kept. The member keeps the new report alive after Print or Fax returns.
TEnconterNoteReport &TfraEncounterNoteFrame::NewReport() {
    FReport = std::make_unique<TEnconterNoteReport>();
    return *FReport;
}

void TfraEncounterNoteFrame::PrintEx() {
    // Built before NewReport, so a missing encounter throws while the earlier report is still
    // intact.
    const QString Header = EncounterHeader();
    NewReport().Print(rveMain, true, NoteFrameTitle, Header);
}

void TfraEncounterNoteFrame::Fax() {
    const QString Header = EncounterHeader();
    NewReport().Fax(rveMain, NoteFrameTitle, Header);
}
