/*
 * Prints the billing sheet of one encounter: patient and encounter details, insurance, diagnoses
 * and priced procedures. TBillingReportWrapper takes the encounter's ID out of the item's text and
 * opens the options window, whose Print puts that ID as the single row of cdsMain in a new report.
 * Printing that row calls DetailBand1BeforePrint, which looks up the patient's data and fills the
 * in-memory tables that the section bands walk. The diagnosis band has to print before the
 * procedures band, because it collects in FProblemPositions the numbers the procedures refer to.
 */
#include "uBillingReport.h"
#include "uChartsReportParts.h"

#include "uDoctorsData.h"
#include "uEncounterData.h"
#include "uInsuranceData.h"
#include "uPatientData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTReportOptionsOptions.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>
#include <bitset>

KV_DEFINE_CLASS(TfrmBillingReport, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmBillingReportOptions, TfrmZOLTReportOptions)

namespace {

// Translations are looked up under the context "uBillingReport"; Qt hands back the source text
// when it finds none, so captions fall back to English.
QString BrText(const char *Source) {
    return QCoreApplication::translate("uBillingReport", Source);
}

// Diagnosis order numbers are printed as positions 0 to 29; others have no place on the claim.
constexpr int BrDiagPositions = 30;
// Groups thousands and keeps two decimals: 1234.5 prints as 1,234.50 and zero as 0.00.
constexpr char BrMoney[] = "#,##0.00";

// The query belongs to Owner and comes back closed; LoadEncounter sets its parameters before
// BrCopyRows opens it.
TZOLTAbstractQuery *BrQuery(TComponent *Owner, const char *Name, const QString &Sql) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QLatin1String(Name));
    Query->SQL()->SetText(Sql);
    return Query;
}

// Every row of the query into the table's fields of the same names.
void BrCopyRows(TZOLTAbstractQuery &Query, TMemDataSet &Table) {
    // Rows of an earlier load go first, so the table ends up with this query's rows alone.
    Table.EmptyDataSet();
    for (Query.Open(); !Query.Eof(); Query.Next()) {
        Table.Append();
        // The table's fields decide what is taken: of the SELECT * on CHORD2PR only ENCORDERID and
        // PROBLEMID arrive. The names may differ in case, as OrderID and ORDERID do. A null is
        // left unset, and bndProceduresBeforePrint relies on that to tell a missing fee from a fee
        // of zero.
        for (TField *Field : Table.Fields())
            if (TField *From = Query.FindField(Field->FieldName()); From && !From->IsNull())
                Field->SetValue(From->Value());
        Table.Post();
    }
    // Closed so that the next Open runs the query again with the parameters set by then.
    Query.Close();
    // Appending leaves the cursor on the last row; readers expect to start at the first.
    Table.First();
}

QString BrField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

// ---- the report

TfrmBillingReport::TfrmBillingReport(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner)
    , FOptions(std::make_unique<TBillingReportOptions>())
    , FProblemPositions(std::make_unique<TStringList>()) {
    qrpReport->ReportTitle = BrText("Billing Report");
    qrpReport->PrintIfEmpty = true;
    using F = TFieldType;
    // Holds just the encounter's ID. Print adds the row, and the rest is looked up from it while
    // the detail band prints.
    cdsMain = ChartsReportTable(this, "cdsMain", {{"ENCOUNTERID", F::ftString}});
    qrpReport->DataSet = cdsMain;
    // ProblemID is not printed; it is the key under which a diagnosis's position is remembered for
    // the procedures.
    cdsDiagCode = ChartsReportTable(this, "cdsDiagCode",
                                    {{"OrderID", F::ftInteger},
                                     {"DiagnosisCode", F::ftString},
                                     {"DiagnosisCodeName", F::ftString},
                                     {"ProblemID", F::ftString}});
    // EncOrderID is not printed either: it ties a procedure to its rows in cdsChOrd2Pr.
    cdsProcCode = ChartsReportTable(this, "cdsProcCode",
                                    {{"ProcedureCode", F::ftString},
                                     {"ProcedureCodeName", F::ftString},
                                     {"OrderID", F::ftInteger},
                                     {"Modifier1", F::ftString},
                                     {"Modifier2", F::ftString},
                                     {"Modifier3", F::ftString},
                                     {"Modifier4", F::ftString},
                                     {"Quantity", F::ftInteger},
                                     {"ProcedureFee", F::ftCurrency},
                                     {"EncOrderID", F::ftString}});
    cdsChOrd2Pr = ChartsReportTable(this, "cdsChOrd2Pr",
                                    {{"ENCORDERID", F::ftString}, {"PROBLEMID", F::ftString}});
    cdsInsurance = ChartsReportTable(this, "cdsInsurance",
                                     {{"OrderID", F::ftInteger},
                                      {"Company", F::ftString},
                                      {"Contract", F::ftString},
                                      {"Group", F::ftString}});

    qryDiagCode = BrQuery(
        this, "qryDiagCode",
        QStringLiteral("SELECT CHPROB.PROBLEMID, CHPROB.ORDERID, DIAGCODE.DIAGNOSISCODE, "
                       "DIAGCODE.DIAGNOSISCODENAME FROM DIAGCODE\n"
                       "INNER JOIN CHPROB ON (CHPROB.DIAGNOSISCODEID = DIAGCODE.DIAGNOSISCODEID)\n"
                       "WHERE CHPROB.ENCOUNTERID = :EncounterID\n"
                       "ORDER BY CHPROB.ORDERID"));
    // The schedule is a condition of the join: a procedure without a fee in it still prints.
    qryProcCode =
        BrQuery(this, "qryProcCode",
                QStringLiteral(
                    "SELECT CHORDER.ENCORDERID, PROCCODE.PROCEDURECODE, "
                    "PROCCODE.PROCEDURECODENAME, CHORDER.QUANTITY, CHORDER.MODIFIER1, "
                    "CHORDER.MODIFIER2, CHORDER.MODIFIER3, CHORDER.MODIFIER4, CHORDER.ORDERID, "
                    "PROCFEES.PROCEDUREFEE FROM PROCCODE\n"
                    "INNER JOIN CHORDER ON (CHORDER.PROCEDURECODEID = PROCCODE.PROCEDURECODEID)\n"
                    "LEFT JOIN PROCFEES ON (PROCFEES.PROCEDURECODEID = PROCCODE.PROCEDURECODEID "
                    "AND PROCFEES.FEESCHEDULEID = :FeeScheduleID)\n"
                    "WHERE CHORDER.ENCOUNTERID = :EncounterID AND CHORDER.INHOUSE <> 'F'\n"
                    "ORDER BY CHORDER.ORDERID"));
    qryChOrd2Pr = BrQuery(this, "qryChOrd2Pr",
                          QStringLiteral("SELECT * FROM CHORD2PR\n"
                                         "WHERE CHORD2PR.ENCOUNTERID = :EncounterID\n"
                                         "ORDER BY CHORD2PR.ENCORDERID"));
    datEncounterData = new TdatEncounterData(this);
    datPatientData = new TdatPatientData(this);
    datDoctorsData = new TdatDoctorsData(this);
    datInsuranceData = new TdatInsuranceData(this);

    // Patient and encounter information.
    TQRCustomBand *D = DetailBand1;
    // The address memo starts at 1.1 and is 0.18 high, so a single line ends at 1.28 and just
    // fits. An address takes two or three lines, so the memo grows and the band has to stretch
    // with it.
    D->Height = 1.3;
    D->Stretch = true;
    AddLabel(D, QStringLiteral("lblPatientInformation"), BrText("Patient Information"), 0, 0.05,
             3.5, 11);
    AddLabel(D, QStringLiteral("lblEncounterInformation"), BrText("Encounter Information"), 4.0,
             0.05, 3.5, 11);
    // Builds a fixed caption with an empty value label beside it and returns the value label for
    // DetailBand1BeforePrint to fill. With Left at 4.0 the caption covers 4.0 to 4.8 and the value
    // 4.85 to 7.45.
    const auto Row = [&](const char *Name, const char *Caption, double Left, double Top) {
        AddLabel(D, QLatin1String(Name) + QStringLiteral("Label"), BrText(Caption), Left, Top, 0.8);
        return AddLabel(D, QLatin1String(Name), QString(), Left + 0.85, Top, 2.6);
    };
    txtName = Row("txtName", "Name", 0, 0.3);
    txtBirthDate = Row("txtBirthDate", "Birth Date", 0, 0.5);
    txtPatientID = Row("txtPatientID", "ID", 0, 0.7);
    txtChartNumber = Row("txtChartNumber", "Chart #", 0, 0.9);
    AddLabel(D, QStringLiteral("lblAddress"), BrText("Address"), 0, 1.1, 0.8);
    mmoAddress = new TQRMemo(D);
    mmoAddress->SetName(QStringLiteral("mmoAddress"));
    mmoAddress->Left = 0.85;
    mmoAddress->Top = 1.1;
    mmoAddress->Width = 2.6;
    mmoAddress->Height = 0.18;
    mmoAddress->AutoStretch = true;
    txtEncounterDate = Row("txtEncounterDate", "Date", 4.0, 0.3);
    txtProvider = Row("txtProvider", "Provider", 4.0, 0.5);
    D->BeforePrint = [this](TQRCustomBand *S, bool &P) { DetailBand1BeforePrint(S, P); };

    // A sub-detail without data prints once a row: each section's header.
    const auto Header = [this](const char *Name, const char *Caption,
                               std::initializer_list<std::pair<const char *, double>> Columns) {
        QList<std::pair<QString, double>> Captions;
        for (const auto &[Column, Left] : Columns)
            Captions << std::pair{BrText(Column), Left};
        return ChartsReportHeader(*this, Name, BrText(Caption), Captions, 1.2);
    };
    // Makes a band that prints once for each row of Data; its cells start empty and are rewritten
    // by the band's BeforePrint handler.
    const auto Rows = [this](const char *Name, TMemDataSet *Data) {
        auto *Band = new TQRSubDetail(qrpReport);
        Band->SetName(QLatin1String(Name));
        Band->DataSet = Data;
        Band->Height = 0.2;
        return Band;
    };
    const auto Cell = [this](TQRCustomBand *Band, const char *Name, double Left, double Width) {
        return AddLabel(Band, QLatin1String(Name), QString(), Left, 0.02, Width);
    };
    // The order number at 0 has no caption. The other captions must keep the same Left as the
    // cells below (0.4, 3.6 and 5.4), or headings and values drift apart; the same goes for the
    // two sections after this.
    Header("bndInsuranceHeader", "Insurance",
           {{"Company", 0.4}, {"Contract", 3.6}, {"Group", 5.4}});
    bndInsurance = Rows("bndInsurance", cdsInsurance);
    txtInsOrder = Cell(bndInsurance, "txtInsOrder", 0, 0.35);
    txtInsCompany = Cell(bndInsurance, "txtInsCompany", 0.4, 3.1);
    txtInsContract = Cell(bndInsurance, "txtInsContract", 3.6, 1.7);
    txtInsGroup = Cell(bndInsurance, "txtInsGroup", 5.4, 2.0);
    bndInsurance->BeforePrint = [this](TQRCustomBand *S, bool &P) {
        bndInsuranceBeforePrint(S, P);
    };
    Header("bndDiagnosisHeader", "Diagnosis", {{"Code", 0.4}, {"Description", 1.4}});
    bndDiagnosis = Rows("bndDiagnosis", cdsDiagCode);
    txtDiagOrder = Cell(bndDiagnosis, "txtDiagOrder", 0, 0.35);
    txtDiagCode = Cell(bndDiagnosis, "txtDiagCode", 0.4, 0.95);
    txtDiagName = Cell(bndDiagnosis, "txtDiagName", 1.4, 6.0);
    bndDiagnosis->BeforePrint = [this](TQRCustomBand *S, bool &P) {
        bndDiagnosisBeforePrint(S, P);
    };
    Header("bndProceduresHeader", "Procedures",
           {{"Code", 0},
            {"Description", 1.4},
            {"Qty", 4.0},
            {"Price", 4.5},
            {"Total", 5.3},
            {"Diags", 6.1}});
    bndProcedures = Rows("bndProcedures", cdsProcCode);
    txtProcCode = Cell(bndProcedures, "txtProcCode", 0, 1.35);
    txtProcName = Cell(bndProcedures, "txtProcName", 1.4, 2.55);
    txtProcQty = Cell(bndProcedures, "txtProcQty", 4.0, 0.45);
    txtProcPrice = Cell(bndProcedures, "txtProcPrice", 4.5, 0.75);
    txtProcTotal = Cell(bndProcedures, "txtProcTotal", 5.3, 0.75);
    txtProcDiags = Cell(bndProcedures, "txtProcDiags", 6.1, 0.8);
    // Stands outside the captioned columns: Diags ends at 6.9 and this starts at 6.95. Its text is
    // fixed here, and the handler just switches it on or off for each row.
    txtProcNoFee = Cell(bndProcedures, "txtProcNoFee", 6.95, 0.55);
    txtProcNoFee->Caption = BrText("no fee");
    // Right-aligned so that the decimal points of the amounts line up from row to row.
    for (TQRLabel *Money : {txtProcPrice, txtProcTotal})
        Money->Alignment = TAlignment::taRightJustify;
    bndProcedures->BeforePrint = [this](TQRCustomBand *S, bool &P) {
        bndProceduresBeforePrint(S, P);
    };
}

TfrmBillingReport::~TfrmBillingReport() = default;

// Joins the code and its modifiers with blanks, in the order given, passing over empty ones: "A1"
// with "X", "", "Y" and "" gives "A1 X Y".
QString TfrmBillingReport::CodeComplete(const QString &Code, const QStringList &Modifiers) {
    QString Text = Code;
    for (const QString &Modifier : Modifiers)
        if (!Modifier.isEmpty())
            Text += QLatin1Char(' ') + Modifier;
    return Text;
}

// Turns order numbers into the sorted, distinct positions shown beside a procedure. Each number
// marks a bit, so order and repeats in the input do not matter: "3", "0", "3" and "30" give "0 3",
// since 30 lies outside 0 to 29. An empty list gives an empty text.
QString TfrmBillingReport::DiagPositions(const QStringList &OrderIDs) {
    std::bitset<BrDiagPositions> Marked;
    for (const QString &OrderID : OrderIDs) {
        bool Whole = false;
        const int Position = OrderID.toInt(&Whole);
        // The range is tested before the bit is set, because std::bitset throws on a position past
        // its end and a negative one would become a huge std::size_t. Text that is not a whole
        // number, empty text included, leaves Whole false and is skipped.
        if (Whole && Position >= 0 && Position < BrDiagPositions)
            Marked.set(std::size_t(Position));
    }
    QStringList Shown;
    for (int Position = 0; Position < BrDiagPositions; ++Position)
        if (Marked.test(std::size_t(Position)))
            Shown << QString::number(Position);
    return Shown.join(QLatin1Char(' '));
}

// Prepares all that the later bands print. The order follows the data: the encounter gives the
// patient, doctor and date, the patient gives the fee schedule and address, and after that the
// procedures and insurance can be loaded.
void TfrmBillingReport::DetailBand1BeforePrint(TQRCustomBand *, bool &) {
    FProblemPositions->Clear();
    for (TQRLabel *Label :
         {txtName, txtBirthDate, txtPatientID, txtChartNumber, txtEncounterDate, txtProvider})
        Label->Caption.clear();
    mmoAddress->Lines()->Clear();
    // Emptied before the first lookup, so that an early return leaves the sections without rows
    // instead of with those of an earlier run.
    for (TMemDataSet *Table : {cdsDiagCode, cdsProcCode, cdsChOrd2Pr, cdsInsurance})
        Table->EmptyDataSet();
    const QString EncounterID = cdsMain->FieldByName(QStringLiteral("ENCOUNTERID"))->AsString();
    if (!datEncounterData->LookupEncounter(EncounterID))
        return;
    TDataSet &Encounter = *datEncounterData->qryEncounter;
    const int PatientID = Encounter.FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    // Tested before any label is written, so an encounter whose patient is not found leaves the
    // whole band's values blank.
    if (!datPatientData->LookupPatient(PatientID))
        return;
    TField *EncounterDate = Encounter.FieldByName(QStringLiteral("ENCOUNTERDATE"));
    txtEncounterDate->Caption = EncounterDate->DisplayText();
    // A doctor who is not found leaves just the provider blank; the rest still prints.
    if (datDoctorsData->LookupDoctor(
            Encounter.FieldByName(QStringLiteral("DOCTORID"))->AsInteger()))
        txtProvider->Caption = datDoctorsData->qryDoctorsFullName();
    TDataSet &Patient = *datPatientData->qryPatients;
    txtName->Caption = datPatientData->qryPatientsFullName();
    txtBirthDate->Caption = Patient.FieldByName(QStringLiteral("BirthDate"))->DisplayText();
    txtChartNumber->Caption = BrField(Patient, "ChartNumber");
    txtPatientID->Caption = QString::number(PatientID);
    // The patient's own schedule prices the procedures, so the patient has to be looked up before
    // LoadEncounter runs.
    const int FeeScheduleID = Patient.FieldByName(QStringLiteral("FeeScheduleID"))->AsInteger();
    if (datPatientData->LookupPatientAddress(
            Patient.FieldByName(QStringLiteral("MailingAddressID"))->AsInteger())) {
        TDataSet &Address = *datPatientData->qryPatAddr;
        TStrings &Lines = *mmoAddress->Lines();
        Lines.Add(BrField(Address, "Street"));
        // An empty second street line is left out, so that the address shows no gap.
        if (const QString Street2 = BrField(Address, "Street2"); !Street2.isEmpty())
            Lines.Add(Street2);
        Lines.Add(datPatientData->qryPatAddrCSZ());
    }
    LoadEncounter(EncounterID, FeeScheduleID);
    // The encounter's date goes in, not today's, so a later reprint asks for the insurance of the
    // same day.
    LoadInsurance(PatientID, EncounterDate->AsDateTime());
}

void TfrmBillingReport::LoadEncounter(const QString &EncounterID, int FeeScheduleID) {
    for (TZOLTAbstractQuery *Query : {qryDiagCode, qryProcCode, qryChOrd2Pr})
        Query->ParamByName(QStringLiteral("EncounterID"))->SetAsString(EncounterID);
    // Set apart from the loop above because the procedure query alone has this parameter. It must
    // be in place before BrCopyRows opens the query.
    qryProcCode->ParamByName(QStringLiteral("FeeScheduleID"))->SetAsInteger(FeeScheduleID);
    BrCopyRows(*qryDiagCode, *cdsDiagCode);
    // Procedures with INHOUSE 'F' do not arrive here, nor do those where it is null, since in SQL
    // a comparison with null is not true.
    BrCopyRows(*qryProcCode, *cdsProcCode);
    BrCopyRows(*qryChOrd2Pr, *cdsChOrd2Pr);
}

// Adds one row for each insurance link of the history entry found for that date. Without such an
// entry the table stays empty, as DetailBand1BeforePrint left it.
void TfrmBillingReport::LoadInsurance(int PatientID, TDateTime EncounterDate) {
    if (!datPatientData->LookupPatientInsuranceHistory(PatientID, EncounterDate))
        return;
    TZOLTAbstractQuery &Links = *datPatientData->qryPatInsLi;
    // Links that are already open are used as they are; otherwise the key of the history entry
    // just found is set first, then the query is opened.
    if (!Links.Active()) {
        Links.ParamByName(QStringLiteral("PATIENTINSURANCEHISTORYID"))
            ->SetAsInteger(datPatientData->qryPatInsHi
                               ->FieldByName(QStringLiteral("PatientInsuranceHistoryID"))
                               ->AsInteger());
        Links.Open();
    }
    for (; !Links.Eof(); Links.Next()) {
        cdsInsurance->Append();
        cdsInsurance->FieldByName(QStringLiteral("OrderID"))
            ->SetAsInteger(Links.FieldByName(QStringLiteral("OrderID"))->AsInteger());
        TZOLTAbstractQuery &Policy = *datPatientData->qryPatIns;
        // Without a current policy row or a company found for it, the row is still posted, with
        // its order number and the three texts blank. LookupInsurance comes last in the test
        // because it needs the policy's InsuranceID, and qryInsComp is read after it has
        // succeeded.
        if (Policy.Active() && !Policy.Eof() &&
            datInsuranceData->LookupInsurance(
                Policy.FieldByName(QStringLiteral("InsuranceID"))->AsInteger())) {
            cdsInsurance->FieldByName(QStringLiteral("Company"))
                ->SetAsString(BrField(*datInsuranceData->qryInsComp, "InsuranceName"));
            cdsInsurance->FieldByName(QStringLiteral("Contract"))
                ->SetAsString(BrField(Policy, "ClaimIDNumber"));
            cdsInsurance->FieldByName(QStringLiteral("Group"))
                ->SetAsString(BrField(Policy, "GroupNumber"));
        }
        cdsInsurance->Post();
    }
    // Back to the first row, as in BrCopyRows, for the band to start from.
    cdsInsurance->First();
}

void TfrmBillingReport::bndInsuranceBeforePrint(TQRCustomBand *, bool &) {
    TDataSet &I = *cdsInsurance;
    txtInsOrder->Caption = BrField(I, "OrderID");
    txtInsCompany->Caption = BrField(I, "Company");
    txtInsContract->Caption = BrField(I, "Contract");
    txtInsGroup->Caption = BrField(I, "Group");
}

void TfrmBillingReport::bndDiagnosisBeforePrint(TQRCustomBand *, bool &) {
    TDataSet &D = *cdsDiagCode;
    const QString OrderID = BrField(D, "OrderID");
    txtDiagOrder->Caption = OrderID;
    txtDiagCode->Caption = BrField(D, "DiagnosisCode");
    txtDiagName->Caption = BrField(D, "DiagnosisCodeName");
    // Remembers the position under the problem's ID, as in ProblemID=OrderID, for
    // bndProceduresBeforePrint. Dropping this line would leave the Diags column of the procedures
    // empty.
    FProblemPositions->SetValues(BrField(D, "ProblemID"), OrderID);
}

// Prints one procedure with its price, total and diagnosis positions. The positions are found in
// two steps: EncOrderID leads through cdsChOrd2Pr to the problem IDs, and FProblemPositions turns
// these into the numbers printed in the diagnosis section.
void TfrmBillingReport::bndProceduresBeforePrint(TQRCustomBand *, bool &) {
    TDataSet &P = *cdsProcCode;
    txtProcCode->Caption = CodeComplete(BrField(P, "ProcedureCode"),
                                        {BrField(P, "Modifier1"), BrField(P, "Modifier2"),
                                         BrField(P, "Modifier3"), BrField(P, "Modifier4")});
    txtProcName->Caption = BrField(P, "ProcedureCodeName");
    const int Quantity = P.FieldByName(QStringLiteral("Quantity"))->AsInteger();
    txtProcQty->Caption = QString::number(Quantity);
    TField *Fee = P.FieldByName(QStringLiteral("ProcedureFee"));
    // A missing fee counts as zero, so price and total print as 0.00. A fee of 12.50 with a
    // quantity of 3 prints a total of 37.50.
    const Currency Price = Fee->IsNull() ? Currency() : Fee->AsCurrency();
    txtProcPrice->Caption = FormatCurr(QLatin1String(BrMoney), Price);
    txtProcTotal->Caption = FormatCurr(QLatin1String(BrMoney), Price * Currency(Quantity));
    // Shows "no fee" for a procedure absent from the schedule, which sets it apart from one whose
    // fee really is zero.
    txtProcNoFee->Enabled = Fee->IsNull();
    const QString EncOrderID = BrField(P, "EncOrderID");
    QStringList Linked;
    // Walks the whole link table for each procedure; its cursor may be moved freely, because no
    // band prints from it. A link to a problem that the diagnosis section did not print is passed
    // over. With one problem at position 3 and another at 0, Linked may hold "3", "0", which
    // DiagPositions turns into "0 3".
    for (cdsChOrd2Pr->First(); !cdsChOrd2Pr->Eof(); cdsChOrd2Pr->Next())
        if (BrField(*cdsChOrd2Pr, "ENCORDERID") == EncOrderID)
            if (const QString ProblemID = BrField(*cdsChOrd2Pr, "PROBLEMID");
                FProblemPositions->IndexOfName(ProblemID) >= 0)
                Linked << FProblemPositions->Values(ProblemID);
    txtProcDiags->Caption = DiagPositions(Linked);
}

// ---- the options window

TfrmBillingReportOptions::TfrmBillingReportOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetCaption(BrText("Billing Report"));
    SetHelpContext(1326);
    SetButtons(ReportOptionsButtons(
        {TZOLTReportOptionsButton::orbPrint, TZOLTReportOptionsButton::orbPreview,
         TZOLTReportOptionsButton::orbCancel, TZOLTReportOptionsButton::orbHelp}));
    auto *None = new QLabel(BrText("There are no options for this report."), this);
    None->setObjectName(QStringLiteral("lblNoOptions"));
    None->setGeometry(16, 16, 300, 20);
}

TfrmBillingReportOptions::~TfrmBillingReportOptions() = default;

void TfrmBillingReportOptions::FormNeedString(int Kind, QString &Text) {
    // The base class answers first, so that its text cannot replace the one set here for Kind 2.
    TfrmZOLTReportOptions::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = BrText("Encounter Billing Report");
}

void TfrmBillingReportOptions::Open(const QString &EncounterID, QWidget *ParentForm) {
    // Stored before the window is run, because Print takes the ID from this field.
    FEncounterID = EncounterID;
    Execute(ParentForm);
}

void TfrmBillingReportOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    // Each print or preview gets a report of its own, so no rows carry over from the one before.
    auto *Report = TfrmZOLTForm::Create<TfrmBillingReport>(&Application());
    try {
        Report->cdsMain->Append();
        Report->cdsMain->FieldByName(QStringLiteral("ENCOUNTERID"))->SetAsString(FEncounterID);
        Report->cdsMain->Post();
        Report->cdsMain->First();
        Report->FOptions->Preview = Preview;
    } catch (...) {
        // A report that could not be filled is released here before the error goes on; otherwise
        // it would linger with the application as its owner.
        Report->Release();
        throw;
    }
    Report->PrintReport(Preview);
}

// ---- the item

QString TBillingReportWrapper::EncounterOf(const QString &CustomStrData) {
    // Takes the ID either bare or behind the key, in upper or lower case: "ENCOUNTERID= 42" and
    // "42" both give "42". All text after the key counts as the ID.
    const QString Key = QStringLiteral("ENCOUNTERID=");
    const QString Data = CustomStrData.trimmed();
    if (Data.startsWith(Key, Qt::CaseInsensitive))
        return Data.mid(Key.size()).trimmed();
    // Text with an equals sign but another key, such as "PATIENTID=7", gives an empty ID, so that
    // a different kind of value is not taken for an encounter's.
    return Data.contains(QLatin1Char('=')) ? QString() : Data;
}

// The entry point of the item: it opens the options window without a parent form, and nothing
// prints until that window's Print runs.
void TBillingReportWrapper::Execute(const QString &CustomStrData) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmBillingReportOptions>(&Application());
    Form->Open(EncounterOf(CustomStrData), nullptr);
}
