/*
 * Builds two printed reports on audit trails, a structured one and a plain-text one. For the
 * structured report, OpenDatasets copies the trails found into cdsTrails, which drives the detail
 * band, and for each trail FillRows rebuilds cdsRows, a flat list of heads, claims and lines that
 * one stretching sub-detail band prints. Controls for the different row kinds overlap on that
 * band, and each one decides from RowKind whether it prints. The text report loads a stored file
 * into one memo on a title band. In both, Run must store the options before PrintReport, because
 * OpenDatasets reads them.
 */
#include "uAuditTrailReport.h"

#include "uBillingReports.h"
#include "uEDIStoredFiles.h"

#include "uPatientProcedures.h"
#include "uPatientStatistics.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmAuditTrailReport, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmAuditTrailReportText, TfrmZOLTReport)

namespace {

QString AtrText(const char *Source) {
    return QCoreApplication::translate("uAuditTrailReport", Source);
}

// One printed column: the untranslated caption, the dataset field it shows, its left edge and
// width on the band, and whether caption and value are right-aligned. The field name also serves
// as the suffix of the control names.
struct TAtrColumn {
    const char *Caption;
    const char *Field;
    double Left;
    double Width;
    bool Right;
};

// The rows of one audit trail, in print order.
const QString HeadsRow = QStringLiteral("H");
const QString ClaimRow = QStringLiteral("C");
const QString LineHeadsRow = QStringLiteral("LH");
const QString LineRow = QStringLiteral("L");

} // namespace

TfrmAuditTrailReport::TfrmAuditTrailReport(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    SetCaption(AtrText("Audit Trail Report"));
    LoggingName = QStringLiteral("Audit Trail Report");
    qrpReport->ReportTitle = AtrText("Audit Trail Report");
    qryReport = new TZOLTAbstractQuery(this);
    using F = TFieldType;
    // Except for the memos the columns here are plain strings, because FillRows stores amounts and
    // dates already formatted. One table serves both claims and lines, so a row fills just the
    // columns of its own kind and leaves the others unset.
    cdsRows = PatientStatistics::NewTable(this, QStringLiteral("cdsRows"),
                                          {{"RowKind", F::ftString},
                                           {"PatientID", F::ftString},
                                           {"FullName", F::ftString},
                                           {"Amount", F::ftString},
                                           {"Message", F::ftMemo},
                                           {"Accepted", F::ftString},
                                           {"Dates", F::ftString},
                                           {"ProcedureCode", F::ftString},
                                           {"LineAmount", F::ftString},
                                           {"LineMessage", F::ftMemo}});
    cdsRows->CreateDataSet();
    // Unlike cdsRows, this table keeps dates, counts and amounts in their own types; the detail
    // band's callbacks format them when they print. The field names match the AuditTrl columns,
    // which lets OpenDatasets copy them by name.
    cdsTrails = PatientStatistics::NewTable(this, QStringLiteral("cdsTrails"),
                                            {{"AuditTrailID", F::ftString},
                                             {"AuditTrailDate", F::ftDateTime},
                                             {"AcceptedClaims", F::ftInteger},
                                             {"AcceptedAmount", F::ftCurrency},
                                             {"RejectedClaims", F::ftInteger},
                                             {"RejectedAmount", F::ftCurrency}});
    cdsTrails->CreateDataSet();
    qrpReport->DataSet = cdsTrails;

    auto *Header = new TQRBand(qrpReport);
    Header->SetName(QStringLiteral("bndColumnHeader"));
    Header->BandType = TQRBandType::rbColumnHeader;
    Header->Height = 0.25;
    SetHeaderColor(Header);
    const TAtrColumn TrailColumns[] = {{"Audit Trail Date", "AuditTrailDate", 0.05, 1.4, false},
                                       {"Accepted Number", "AcceptedClaims", 1.6, 1.3, true},
                                       {"Accepted Amount", "AcceptedAmount", 3.0, 1.4, true},
                                       {"Rejected Number", "RejectedClaims", 4.5, 1.3, true},
                                       {"Rejected Amount", "RejectedAmount", 5.9, 1.5, true}};
    DetailBand1->Height = 0.25;
    for (const TAtrColumn &C : TrailColumns) {
        TQRLabel *Label = AddLabel(Header, QStringLiteral("lbl") + QLatin1String(C.Field),
                                   AtrText(C.Caption), C.Left, 0.03, C.Width);
        // The callback below runs long after this loop has ended, so it captures its own copy of
        // the field name and not a reference to the loop variable.
        const QString Field = QLatin1String(C.Field);
        TQRCustomLabel *Value = AddBillingReportText(
            DetailBand1, QStringLiteral("txt") + Field, C.Left, 0.03, C.Width, [this, Field] {
                // An empty trail table prints blank cells; without this check a report with no
                // trails would format values from a row that does not exist.
                TField *Value = cdsTrails->FindField(Field);
                if (!Value || cdsTrails->IsEmpty())
                    return QString();
                if (Field == u"AuditTrailDate")
                    return BillingReportDate(Value);
                // The format follows from the field name: AcceptedAmount and RejectedAmount end in
                // "Amount" and print as money, while AcceptedClaims and RejectedClaims fall
                // through and print as plain numbers. A new money column needs the same ending to
                // be formatted this way.
                if (Field.endsWith(u"Amount"))
                    return BillingReportMoney(Value->AsCurrency());
                return Value->AsString();
            });
        Value->Font()->SetStyle(fsBold);
        if (C.Right)
            Label->Alignment = Value->Alignment = TAlignment::taRightJustify;
    }

    // One band for the claims and their lines: what a row shows depends on its kind.
    auto *Rows = new TQRSubDetail(qrpReport);
    Rows->SetName(QStringLiteral("bndRows"));
    Rows->DataSet = cdsRows;
    Rows->Height = 0.2;
    // The band grows with its wrapped messages, so a long claim or line message pushes the
    // following rows down and is not cut off at 0.2.
    Rows->Stretch = true;
    // Refills cdsRows for the trail that is current in cdsTrails, so the band prints just that
    // trail's claims and lines.
    Rows->OnMasterRow = [this](TQRSubDetail *) { FillRows(); };
    // Makes a control print only on rows of the given kinds. The kinds are copied into a
    // QStringList because the array behind an initializer_list is gone by the time BeforePrint
    // runs. The test reads the current row of cdsRows, so the same control is judged anew for each
    // row.
    const auto OnlyFor = [this](TQRPrintable *Printable, std::initializer_list<QString> Kinds) {
        const QStringList Allowed(Kinds);
        Printable->BeforePrint = [this, Allowed](TQRPrintable *, bool &Print) {
            Print = Allowed.contains(cdsRows->FieldByName(QStringLiteral("RowKind"))->AsString());
        };
    };
    const TAtrColumn ClaimColumns[] = {{"ID", "PatientID", 0.05, 0.6, false},
                                       {"Patient Name", "FullName", 0.7, 2.0, false},
                                       {"Amount", "Amount", 2.75, 0.9, true},
                                       {"Claim Message", "Message", 3.75, 3.0, false},
                                       {"Accepted", "Accepted", 6.8, 0.65, false}};
    // The claims' heads stand on the header colour.
    auto *HeadsShape = new TQRShape(Rows);
    HeadsShape->SetName(QStringLiteral("shpClaimHeads"));
    HeadsShape->Left = 0;
    HeadsShape->Top = 0;
    HeadsShape->Width = 7.5;
    HeadsShape->Height = 0.2;
    HeadsShape->Filled = true;
    HeadsShape->PenWidth = 0;
    HeadsShape->BrushColor = 0xE0E0E0;
    {
        // SetHeaderColor works on a band, not on a shape, so a temporary band without a report
        // takes the colour and passes it on to the shape's brush and pen. The claim heads thus
        // match the column header above them.
        auto *Probe = new TQRBand(nullptr);
        SetHeaderColor(Probe);
        HeadsShape->BrushColor = HeadsShape->PenColor = Probe->Color;
        delete Probe;
    }
    OnlyFor(HeadsShape, {HeadsRow});
    for (const TAtrColumn &C : ClaimColumns) {
        TQRLabel *Head = AddLabel(Rows, QStringLiteral("lblClaim") + QLatin1String(C.Field),
                                  AtrText(C.Caption), C.Left, 0.02, C.Width);
        Head->Font()->SetStyle(fsBold);
        OnlyFor(Head, {HeadsRow});
        TQRDBText *Value =
            PatientStatistics::AddDBText(Rows, cdsRows, QLatin1String(C.Field), C.Left, C.Width);
        Value->Top = 0.02;
        // Only the message can outgrow its column; it wraps within its width and stretches, and
        // the band stretches with it. The other values stay on one line.
        if (qstrcmp(C.Field, "Message") == 0) {
            Value->WordWrap = true;
            Value->AutoStretch = true;
        }
        OnlyFor(Value, {ClaimRow});
        if (C.Right)
            Head->Alignment = Value->Alignment = TAlignment::taRightJustify;
    }
    const TAtrColumn LineColumns[] = {{"Dates of Service", "Dates", 0.3, 1.8, false},
                                      {"Procedure", "ProcedureCode", 2.15, 0.9, false},
                                      {"Amount", "LineAmount", 3.1, 0.9, true},
                                      {"Line Item Message", "LineMessage", 4.1, 3.35, false}};
    // These controls share the band and the top position with the claim controls above. They do
    // not print over each other because their kinds, LH and L, differ from H and C.
    for (const TAtrColumn &C : LineColumns) {
        TQRLabel *Head = AddLabel(Rows, QStringLiteral("lblLine") + QLatin1String(C.Field),
                                  AtrText(C.Caption), C.Left, 0.02, C.Width);
        Head->Font()->SetStyle(fsBold | fsItalic);
        OnlyFor(Head, {LineHeadsRow});
        TQRDBText *Value =
            PatientStatistics::AddDBText(Rows, cdsRows, QLatin1String(C.Field), C.Left, C.Width);
        Value->Top = 0.02;
        if (qstrcmp(C.Field, "LineMessage") == 0) {
            Value->WordWrap = true;
            Value->AutoStretch = true;
        }
        OnlyFor(Value, {LineRow});
        if (C.Right)
            Head->Alignment = Value->Alignment = TAlignment::taRightJustify;
    }
}

TfrmAuditTrailReport::~TfrmAuditTrailReport() = default;

// Loads the trails to print: the one named in the options for ptSingle, otherwise all of them by
// date received and then by key, which keeps trails with the same date in a stable order. A single
// key that matches nothing leaves cdsTrails empty.
void TfrmAuditTrailReport::OpenDatasets() {
    qryReport->Close();
    if (Options.PrintType == TAuditTrailReportPrintType::ptSingle) {
        // The key is bound, never pasted into the statement.
        qryReport->SQL()->SetText(
            QStringLiteral("SELECT * FROM AuditTrl WHERE AuditTrailID = :AuditTrailID"));
        qryReport->ParamByName(QStringLiteral("AuditTrailID"))
            ->SetAsString(Options.SingleAuditTrailID);
    } else {
        qryReport->SQL()->SetText(
            QStringLiteral("SELECT * FROM AuditTrl ORDER BY AuditTrailDateReceived, AuditTrailID"));
    }
    // The report runs through the trails more than once: they are kept in memory.
    cdsTrails->EmptyDataSet();
    for (qryReport->Open(); !qryReport->Eof(); qryReport->Next()) {
        cdsTrails->Append();
        // Copies values, not text, so that a null stays a null and the typed fields can still be
        // formatted at print time.
        for (const char *Name : {"AuditTrailID", "AuditTrailDate", "AcceptedClaims",
                                 "AcceptedAmount", "RejectedClaims", "RejectedAmount"})
            cdsTrails->FieldByName(QLatin1String(Name))
                ->SetValue(qryReport->FieldByName(QLatin1String(Name))->Value());
        cdsTrails->Post();
    }
    qryReport->Close();
    // Makes the appended rows the table's base data instead of pending changes, then returns to
    // the first trail, since appending left the cursor on the last one.
    cdsTrails->MergeChangeLog();
    cdsTrails->First();
}

// Rebuilds the print rows for the current trail. A trail with two claims, the first with two lines
// and the second with none, gives six rows: H, C, LH, L, L, C. A trail without claims gives no
// rows, not even heads.
void TfrmAuditTrailReport::FillRows() {
    // Emptied before the check below, so rows of the previous trail cannot print under this one.
    cdsRows->EmptyDataSet();
    if (cdsTrails->IsEmpty())
        return;
    const QString TrailID = cdsTrails->FieldByName(QStringLiteral("AuditTrailID"))->AsString();
    // Rejected first ('F' before 'T'), then by name; a claim whose patient is gone stays.
    TZOLTAbstractQuery Claims;
    // AuditTCL.* already brings a PatientID, the claim's own, so the patient table's key gets the
    // alias KnownPatientID. The left join keeps a claim without a matching patient and leaves that
    // alias null, which is how the loop recognises it. The claim key comes last in the order to
    // settle equal names.
    Claims.SQL()->SetText(QStringLiteral(
        "SELECT AuditTCL.*, Patients.PatientID AS KnownPatientID, Patients.LastName, "
        "Patients.FirstName, Patients.MiddleName FROM AuditTCl\n"
        "LEFT JOIN Patients ON AuditTCL.PatientID = Patients.PatientID\n"
        "WHERE AuditTCl.AuditTrailID = :AuditTrailID\n"
        "ORDER BY AuditTCL.ClaimAccepted, Patients.LastName, Patients.FirstName, "
        "Patients.MiddleName, AuditTCL.AuditTrailClaimID"));
    Claims.ParamByName(QStringLiteral("AuditTrailID"))->SetAsString(TrailID);
    Claims.Open();
    // Appends one row of the given kind and sets only the columns passed in. Head rows pass none,
    // since their captions come from labels on the band.
    const auto Add = [this](const QString &Kind,
                            std::initializer_list<std::pair<const char *, QString>> Values) {
        cdsRows->Append();
        cdsRows->FieldByName(QStringLiteral("RowKind"))->SetAsString(Kind);
        for (const auto &[Name, Value] : Values)
            cdsRows->FieldByName(QLatin1String(Name))->SetAsString(Value);
        cdsRows->Post();
    };
    if (!Claims.Eof())
        Add(HeadsRow, {});
    for (; !Claims.Eof(); Claims.Next()) {
        const auto Field = [&Claims](const char *Name) {
            return Claims.FieldByName(QLatin1String(Name));
        };
        // The name is built from the joined patient columns, which are null when the patient is
        // missing; the claim's own PatientID is still printed beside the substitute text.
        const QString Name =
            Field("KnownPatientID")->IsNull()
                ? AtrText("Unknown patient")
                : BuildPatientName(Field("FirstName")->AsString(), Field("MiddleName")->AsString(),
                                   Field("LastName")->AsString(), QString());
        Add(ClaimRow, {{"PatientID", Field("PatientID")->AsString()},
                       {"FullName", Name},
                       {"Amount", BillingReportMoney(Field("ClaimAmount")->AsCurrency())},
                       {"Message", Field("ClaimMessage")->AsString()},
                       {"Accepted", Field("ClaimAccepted")->AsString() == u"T" ? AtrText("Yes")
                                                                               : AtrText("No")}});
        // One query per claim, opened inside the claim loop so that its lines land directly after
        // the claim's row. The table order is the print order, so lines must be added before the
        // next claim.
        TZOLTAbstractQuery Lines;
        Lines.SQL()->SetText(QStringLiteral("SELECT * FROM AuditTLI\n"
                                            "WHERE AuditTrailClaimID = :AuditTrailClaimID\n"
                                            "ORDER BY ServiceDateStart, AuditTrailLineItemID"));
        Lines.ParamByName(QStringLiteral("AuditTrailClaimID"))
            ->SetAsString(Field("AuditTrailClaimID")->AsString());
        Lines.Open();
        // Line heads are added only when there is at least one line, so a claim without lines is
        // followed directly by the next claim.
        if (!Lines.Eof())
            Add(LineHeadsRow, {});
        for (; !Lines.Eof(); Lines.Next()) {
            const auto Line = [&Lines](const char *Name) {
                return Lines.FieldByName(QLatin1String(Name));
            };
            Add(LineRow,
                {{"Dates", BillingReportDate(Line("ServiceDateStart")) + QStringLiteral(" - ") +
                               BillingReportDate(Line("ServiceDateEnd"))},
                 {"ProcedureCode", Line("ProcedureCode")->AsString()},
                 {"LineAmount", BillingReportMoney(Line("LineItemCharges")->AsCurrency())},
                 {"LineMessage", Line("LineItemMessage")->AsString()}});
        }
    }
    cdsRows->MergeChangeLog();
    cdsRows->First();
}

void TfrmAuditTrailReport::Run(const TAuditTrailReportOptionSet &AOptions) {
    Options = AOptions;
    PrintReport(Options.Preview);
}

// -- the text report -----------------------------------------------------------------------------

TfrmAuditTrailReportText::TfrmAuditTrailReportText(TComponent *AOwner)
    : TfrmZOLTReport(AOwner) {
    SetCaption(AtrText("Audit Trail Text Report"));
    LoggingName = QStringLiteral("Audit Trail Text Report");
    qrpReport->ReportTitle = AtrText("Audit Trail Text Report");
    // The whole text sits on a title band, which prints once and needs no dataset behind it. Band
    // and memo both stretch, so the height of 0.2 is only a starting value.
    auto *Band = new TQRBand(qrpReport);
    Band->SetName(QStringLiteral("bndText"));
    Band->BandType = TQRBandType::rbTitle;
    Band->Height = 0.2;
    Band->Stretch = true;
    mmoText = new TQRMemo(Band);
    mmoText->SetName(QStringLiteral("mmoText"));
    mmoText->Left = 0;
    mmoText->Top = 0;
    mmoText->Width = 7.5;
    mmoText->Height = 0.2;
    mmoText->AutoStretch = true;
    // A fixed-pitch font keeps columns that the file lines up with spaces aligned on paper.
    mmoText->Font()->SetName(QStringLiteral("Courier New"));
    mmoText->Font()->SetSize(8);
}

TfrmAuditTrailReportText::~TfrmAuditTrailReportText() = default;

// Fills the memo from the stored file. It is cleared first, so each early return below leaves an
// empty report and not the text of an earlier run.
void TfrmAuditTrailReportText::OpenDatasets() {
    mmoText->Lines()->Clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT PlainText, ObjManID FROM AUDITTRL\n"
                                        "WHERE AuditTrailID = :id"));
    Query.ParamByName(QStringLiteral("id"))->SetAsString(Options.AuditTrailID);
    Query.Open();
    // The end-of-data test must come first, as there is no row to read PlainText from when the key
    // is not found. A trail whose flag is anything but "T" has no text to print here.
    if (Query.Eof() || Query.FieldByName(QStringLiteral("PlainText"))->AsString() != u"T")
        return;
    QByteArray Bytes;
    if (!ReadStoredEDIFile(Query.FieldByName(QStringLiteral("ObjManID"))->AsString(), Bytes))
        return;
    // The reader stored the file's 8-bit bytes.
    mmoText->Lines()->SetText(QString::fromLatin1(Bytes));
}

void TfrmAuditTrailReportText::Run(const TAuditTrailReportTextOptions &AOptions) {
    Options = AOptions;
    PrintReport(Options.Preview);
}
