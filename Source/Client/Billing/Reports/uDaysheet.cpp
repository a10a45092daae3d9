/*
 * Lists the posted transactions of a date range and prints them with grand totals and, if asked,
 * totals per provider. Print in the options form creates the report and runs the status window,
 * whose start handler has TDaysheetData::Fill load the rows in three query passes; it then copies
 * the choices into the report's OptionSet and calls Daysheet. During printing, DetailBeforePrint
 * describes each row through DaysheetDescription and adds its amounts to the provider and report
 * totals, which the total bands read later. The order matters: the rows must be filled and
 * OptionSet set before Daysheet, and the totals are reset before a print begins.
 */
#include "uDaysheet.h"

#include "uBillingNeighbourWindows.h"
#include "uBillingReports.h"
#include "uLockTransactions.h"

#include "uAccountingConsts.h"
#include "uOfficeData.h"
#include "uPatientData.h"
#include "uPatientProcedures.h"
#include "uPatientStatistics.h"
#include "uReferData.h"
#include "uReportCriteriaDoctorFrame.h"
#include "uReportCriteriaLocationFrame.h"
#include "uReportSql.h"
#include "uCommonSelectDataFrames.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDataList.h"
#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "uZOLTReportCriteriaUserFrame.h"
#include "uZOLTReportOptionsOptions.h"
#include "uZOLTRichViewEditSubform.h"

#include "KelButton.h"
#include "KelDatePicker.h"
#include "KelEditButton.h"
#include "KelStatus.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/FormatUtils.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "Report/QuickRpt.h"
#include "Report/frxRichView.h"
#include "RichText/RVRtf.h"
#include "RichText/RVStyle.h"
#include "UI/Guard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <map>

KV_DEFINE_CLASS(TDaysheetData, TComponent)
KV_DEFINE_CLASS(TfrmDaysheet, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmDaysheetOptions, TfrmZOLTReportOptions)

namespace {

constexpr const char *DsItemID = "0C3864C280CC48FCA57EF69F777C1F2D";

QString DsText(const char *Source) {
    return QCoreApplication::translate("uDaysheet", Source);
}

// Cached one-row look-ups by an integer key: a report prints many rows of few records.
class TDsLookup {
public:
    // The SQL must take one parameter, named ID, and its column order decides the numbers that
    // callers pass to Text.
    explicit TDsLookup(QString Sql)
        : FSql(std::move(Sql)) {}
    // The row's values in column order; empty when there is no such row.
    const QList<Variant> &Row(int Key) {
        // A key without a record is cached too, as an empty list, so it is queried once and not
        // again for later rows.
        const auto Found = FRows.constFind(Key);
        if (Found != FRows.constEnd())
            return *Found;
        // The query is created at the first key that is not cached, so a look-up that a report
        // does not need costs no query object.
        if (!FQuery) {
            FQuery = std::make_unique<TZOLTAbstractQuery>();
            FQuery->SQL()->SetText(FSql);
        }
        FQuery->Close();
        FQuery->ParamByName(QStringLiteral("ID"))->SetAsInteger(Key);
        FQuery->Open();
        QList<Variant> Values;
        // Copies the first record's values and no others; the key is expected to pick out a single
        // record.
        if (!FQuery->Eof())
            for (int I = 0; I < FQuery->FieldCount(); ++I)
                Values << FQuery->Fields()[I]->Value();
        FQuery->Close();
        // The reference points into the hash, and a later insert can move its entries. Use it
        // before the next call of Row or Text, or copy the value.
        return *FRows.insert(Key, Values);
    }
    // Gives an empty string for a missing record, a missing column and a null value alike, so
    // callers can use toInt() on the result and get 0 in all three cases.
    QString Text(int Key, int Column) {
        const QList<Variant> &Values = Row(Key);
        return Column < Values.size() && !VarIsClear(Values[Column]) ? Values[Column].AsString()
                                                                     : QString();
    }

private:
    QString FSql;
    std::unique_ptr<TZOLTAbstractQuery> FQuery;
    QHash<int, QList<Variant>> FRows;
};

} // namespace

// -- the rules ---------------------------------------------------------------------------------

TDaysheetTotals &TDaysheetTotals::operator+=(const TDaysheetTotals &O) {
    // Adds field by field. A field new to TDaysheetTotals needs a line here as well, or it is
    // counted for the row but lost from the provider and grand totals.
    Charges += O.Charges;
    Payments += O.Payments;
    Checks += O.Checks;
    Cash += O.Cash;
    WriteOffs += O.WriteOffs;
    Adjustments += O.Adjustments;
    InsuranceChecks += O.InsuranceChecks;
    InsuranceEFT += O.InsuranceEFT;
    InsuranceCreditCards += O.InsuranceCreditCards;
    CreditCards += O.CreditCards;
    Visits += O.Visits;
    NewPatients += O.NewPatients;
    return *this;
}

// Builds the text and adds the amount to T in the same branch, so that what a row says and where
// it is counted cannot drift apart. Amounts keep their stored sign; AddTotalsBlock turns it round
// for display where needed. A kind not handled here returns its type name and adds nothing to T.
QString DaysheetDescription(const TDaysheetEntry &E, bool Mask, TDaysheetTotals &T) {
    const QString Kind = E.Kind.left(1).toUpper();
    QString Text = GetTransactionTypeName(Kind);
    const Currency A = E.Amount;
    if (Kind == u"A") {
        T.Adjustments += A;
        return Text + QStringLiteral(": ") + E.Detail;
    }
    if (Kind == u"B") {
        T.Charges += A;
        return Text + QStringLiteral(": ") + E.Detail;
    }
    // The one kind that also raises the visit count. A transaction is listed once, so a visit with
    // several lines counts as one visit.
    if (Kind == u"V") {
        T.Charges += A;
        ++T.Visits;
        return Text;
    }
    if (Kind == u"W") {
        T.WriteOffs += A;
        Text += QStringLiteral(": ") + GetWriteOffTypeName(E.WriteOffType);
        if (!E.Detail.isEmpty())
            Text += QStringLiteral(" - ") + E.Detail;
        return Text;
    }
    if (Kind != u"P")
        return Text;
    // A payment without a type is treated as type "S" and so counts as cash.
    const QString Type = E.PaymentType.isEmpty() ? QStringLiteral("S") : E.PaymentType.left(1);
    Text += QStringLiteral(" - ") + GetPaymentTypeName(Type);
    // Ends in a hyphen because it is put directly before the type name. It marks a payment that is
    // linked to no other transaction.
    if (E.LinkedTransactionID == 0)
        Text.prepend(DsText("Unapplied or Pre-"));
    if (Type == u"S") {
        T.Payments += A;
        T.Cash += A;
    } else if (Type == u"H") {
        T.Payments += A;
        T.Checks += A;
        Text += QStringLiteral(": ") + E.PaymentNumber;
    } else if (Type == u"C") {
        T.Payments += A;
        T.CreditCards += A;
        // The number is masked here, while the text is built, so the printed line holds the form
        // that the option asks for.
        Text += QStringLiteral(": ") +
                (Mask ? MaskCreditCardNumber(E.PaymentNumber, QLatin1Char('X')) : E.PaymentNumber) +
                QStringLiteral(" Auth: ") + E.Authorization;
    } else if (Type == u"I") {
        T.Payments += A;
        Text += QStringLiteral(": ") + E.PaymentNumber;
        // Whatever is neither "E" nor "C", an empty value included, is counted as an insurance
        // check.
        if (E.InsurancePaymentType == u"E") {
            Text += DsText(" - EFT");
            T.InsuranceEFT += A;
        } else if (E.InsurancePaymentType == u"C") {
            Text += DsText(" - Credit Card");
            T.InsuranceCreditCards += A;
        } else {
            Text += DsText(" - Check");
            T.InsuranceChecks += A;
        }
    } else if (Type == u"W") {
        T.WriteOffs += A;
    }
    return Text;
}

// -- the passes --------------------------------------------------------------------------------

TDaysheetData::TDaysheetData(TComponent *AOwner)
    : TComponent(AOwner) {
    // One row per listed transaction. TransactionAmount is the sum that Fill works out, which for
    // a transaction with lines covers just the lines inside the date range.
    cdsDaysheet = new TMemDataSet(this);
    cdsDaysheet->SetName(QStringLiteral("cdsDaysheet"));
    TFieldDefs &Defs = cdsDaysheet->FieldDefs();
    Defs.Add(QStringLiteral("TransactionID"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("TransactionDate"), TFieldType::ftDateTime);
    Defs.Add(QStringLiteral("PatientID"), TFieldType::ftInteger);
    // Fill cuts patient and provider names to 30 characters to fit these fields.
    Defs.Add(QStringLiteral("PatientName"), TFieldType::ftString, 30);
    Defs.Add(QStringLiteral("CreatedDate"), TFieldType::ftDateTime);
    Defs.Add(QStringLiteral("TransactionType"), TFieldType::ftString, 1);
    Defs.Add(QStringLiteral("TransactionAmount"), TFieldType::ftCurrency);
    Defs.Add(QStringLiteral("DetailID"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("DoctorID"), TFieldType::ftInteger);
    Defs.Add(QStringLiteral("DoctorName"), TFieldType::ftString, 30);
    Defs.Add(QStringLiteral("LinkedTransactionID"), TFieldType::ftInteger);
    // Two orders for the same rows: by patient name for the plain list, and by provider first for
    // the grouped one. The group band breaks when DoctorID changes, so the rows of one provider
    // must stand together.
    cdsDaysheet->AddIndex(QStringLiteral("ByPatient"), QStringLiteral("PatientName;TransactionID"));
    cdsDaysheet->AddIndex(QStringLiteral("ByProvider"),
                          QStringLiteral("DoctorID;TransactionDate;PatientName;TransactionID"));
    cdsDaysheet->CreateDataSet();
    // The plain order is the default; Daysheet switches to ByProvider when grouping is on.
    cdsDaysheet->SetIndexName(QStringLiteral("ByPatient"));

    // One row per visit line, tied to its row in cdsDaysheet by TransactionID. DetailBeforePrint
    // prints them under the visit when details are wanted.
    cdsVisitDetails = new TMemDataSet(this);
    cdsVisitDetails->SetName(QStringLiteral("cdsVisitDetails"));
    cdsVisitDetails->FieldDefs().Add(QStringLiteral("TransactionID"), TFieldType::ftInteger);
    cdsVisitDetails->FieldDefs().Add(QStringLiteral("PostDate"), TFieldType::ftDateTime);
    cdsVisitDetails->FieldDefs().Add(QStringLiteral("ProcedureID"), TFieldType::ftInteger);
    cdsVisitDetails->AddIndex(QStringLiteral("ByTransaction"), QStringLiteral("TransactionID"));
    cdsVisitDetails->CreateDataSet();
    cdsVisitDetails->SetIndexName(QStringLiteral("ByTransaction"));
}

TDaysheetData::~TDaysheetData() = default;

// An empty list means that no type condition is added, which is the result when all five kinds are
// chosen. Choosing none gives an empty list as well, so CheckValidity has to refuse that choice
// before a query is built.
QStringList TDaysheetData::KindFilter(const TDaysheetCriteria &C) {
    QStringList Kinds;
    const std::pair<bool, const char *> All[] = {{C.Visits, "V"},
                                                 {C.Payments, "P"},
                                                 {C.Adjustments, "A"},
                                                 {C.WriteOffs, "W"},
                                                 {C.MiscCharges, "B"}};
    for (const auto &[Chosen, Letter] : All)
        if (Chosen)
            Kinds << QLatin1String(Letter);
    return Kinds.size() == 5 ? QStringList() : Kinds;
}

TReportSql TDaysheetData::PassSql(const TDaysheetCriteria &C, int Pass) {
    TReportSql Sql(
        Pass == 0
            ? QStringLiteral(
                  "SELECT Trans.TransactionID, Trans.TransactionDate, Trans.TransactionType, "
                  "Trans.TransactionAmount, Trans.PatientID, Trans.DoctorID, Trans.DetailID, "
                  "Trans.LinkedTransactionID, SubTrans.SubTransactionID, "
                  "SubTrans.SubTransactionAmount, SubTrans.SubTransactionDate, SubTrans.DetailID "
                  "AS SubTransDetailID\n"
                  "FROM SubTrans\n"
                  "INNER JOIN Trans ON (Trans.TransactionID = SubTrans.TransactionID)")
            : QStringLiteral(
                  "SELECT Trans.TransactionID, Trans.TransactionDate, Trans.TransactionType, "
                  "Trans.TransactionAmount, Trans.PatientID, Trans.DoctorID, Trans.DetailID, "
                  "Trans.LinkedTransactionID\n"
                  "FROM Trans"));
    if (Pass == 0) {
        // The line's own date decides, not the date of its transaction. For a visit of 28 January
        // with a line of 100.00 that day and one of 40.00 on 3 February, a February report lists
        // the visit with 40.00.
        Sql.WhereDays(QStringLiteral("SubTrans.SubTransactionDate"), C.StartDate, C.EndDate);
    } else {
        Sql.WhereDays(QStringLiteral("Trans.TransactionDate"), C.StartDate, C.EndDate);
        Sql.Where(Pass == 1 ? QStringLiteral("((Trans.TransactionType = 'B') OR "
                                             "(Trans.TransactionType = 'P' AND "
                                             "Trans.LinkedTransactionID = 0))")
                            : QStringLiteral("(Trans.TransactionType <> 'I' AND "
                                             "Trans.TransactionType <> 'E') AND "
                                             "(Trans.LinkedTransactionID <> 0)"));
    }
    // For the provider, and likewise for the location, patient and user below, 0 means no
    // restriction.
    if (C.DoctorID > 0)
        Sql.WhereKey(QStringLiteral("Trans.DoctorID"), C.DoctorID);
    if (C.LocationID > 0)
        Sql.WhereKey(QStringLiteral("Trans.LocationID"), C.LocationID);
    if (C.PatientID > 0)
        Sql.WhereKey(QStringLiteral("Trans.PatientID"), C.PatientID);
    if (C.UserID > 0)
        Sql.WhereKey(QStringLiteral("Trans.UserID"), C.UserID);
    if (const QStringList Kinds = KindFilter(C); !Kinds.isEmpty())
        Sql.WhereIn(QStringLiteral("Trans.TransactionType"), Kinds);
    Sql.Where(QStringLiteral("Trans.PostStatus = 'P'"));
    // Fill treats neighbouring rows with the same TransactionID as one transaction, so this order
    // must stay.
    Sql.SetTail(QStringLiteral("ORDER BY Trans.TransactionID"));
    return Sql;
}

// Reads the passes in turn and turns each run of rows with the same TransactionID into one row of
// cdsDaysheet. On a stop it returns false at once and leaves partly filled tables, which the
// caller should not print.
bool TDaysheetData::Fill(const TDaysheetCriteria &C, const TProgress &Progress) {
    cdsDaysheet->EmptyDataSet();
    cdsVisitDetails->EmptyDataSet();
    // These look-ups live for one call, so names are read afresh at the next run, yet once per
    // patient or provider within it.
    TDsLookup Patients(QStringLiteral(
        "SELECT FirstName, MiddleName, LastName, GoByName, CreatedDate FROM Patients WHERE "
        "PatientID = :ID"));
    TDsLookup Doctors(QStringLiteral(
        "SELECT FirstName, MiddleName, LastName, NameAlias FROM Doctors WHERE DoctorID = :ID"));
    TDsLookup Treatments(
        QStringLiteral("SELECT ProcedureCodeID FROM Treatmnt WHERE TreatmentID = :ID"));
    // Shared by the three passes. The first pass to meet a transaction decides its amount: one
    // that has lines in the range is listed from those lines in pass 0 and skipped when pass 2
    // finds it again.
    QSet<int> Listed;
    for (int Pass = 0; Pass < 3; ++Pass) {
        TZOLTAbstractQuery Query;
        PassSql(C, Pass).ApplyTo(Query);
        Query.Open();
        // At least 1, so that the percentage below does not divide by zero.
        const int Total = std::max(1, Query.RecordCount());
        // The field follows the query's current record, so reading it again after Next shows
        // whether the next row still belongs to the same transaction.
        TField *ID = Query.FieldByName(QStringLiteral("TransactionID"));
        int Done = 0;
        while (!Query.Eof()) {
            // Each pass fills a third of the bar: in pass 1 with 50 of 200 rows done it is (100 +
            // 25) / 3 = 41. The test comes before a transaction is begun, so a stop does not leave
            // a half-written row.
            if (Progress && !Progress((Pass * 100 + Done * 100 / Total) / 3))
                return false;
            const int Transaction = ID->AsInteger();
            // A transaction an earlier pass listed is not listed, nor added to, again.
            if (Listed.contains(Transaction)) {
                // Steps over all rows of the transaction and still counts them, so that the
                // progress keeps up with the query.
                for (; !Query.Eof() && ID->AsInteger() == Transaction; Query.Next())
                    ++Done;
                continue;
            }
            Listed.insert(Transaction);
            const QString Kind = Query.FieldByName(QStringLiteral("TransactionType"))->AsString();
            const int Patient = Query.FieldByName(QStringLiteral("PatientID"))->AsInteger();
            const int Doctor = Query.FieldByName(QStringLiteral("DoctorID"))->AsInteger();
            // The row stays open while the loop below adds up the amount, and is posted once the
            // total is known.
            cdsDaysheet->Append();
            for (const char *Name :
                 {"TransactionID", "PatientID", "DetailID", "DoctorID", "LinkedTransactionID"})
                cdsDaysheet->FieldByName(QLatin1String(Name))
                    ->SetAsInteger(Query.FieldByName(QLatin1String(Name))->AsInteger());
            cdsDaysheet->FieldByName(QStringLiteral("TransactionDate"))
                ->SetAsDateTime(Query.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime());
            cdsDaysheet->FieldByName(QStringLiteral("TransactionType"))->SetAsString(Kind);
            // Without a patient record the name and the created date stay null, and the row is not
            // marked as a new patient.
            if (!Patients.Row(Patient).isEmpty()) {
                cdsDaysheet->FieldByName(QStringLiteral("PatientName"))
                    ->SetAsString(
                        ZOLTLib::BuildName(Patients.Text(Patient, 0), Patients.Text(Patient, 1),
                                           Patients.Text(Patient, 2), Patients.Text(Patient, 3))
                            .left(30));
                // A null date is left null on purpose; DetailBeforePrint tests for that before it
                // compares days.
                if (const Variant Created = Patients.Row(Patient).value(4); !VarIsClear(Created))
                    cdsDaysheet->FieldByName(QStringLiteral("CreatedDate"))
                        ->SetAsDateTime(Created.AsDateTime());
            }
            cdsDaysheet->FieldByName(QStringLiteral("DoctorName"))
                ->SetAsString(
                    Doctors.Row(Doctor).isEmpty()
                        ? DsText("N/A")
                        : ZOLTLib::BuildName(Doctors.Text(Doctor, 0), Doctors.Text(Doctor, 1),
                                             Doctors.Text(Doctor, 2), Doctors.Text(Doctor, 3))
                              .left(30));
            Currency Amount;
            // Consumes the transaction's remaining rows and leaves the query on the first row of
            // the next one, so the outer loop must not call Next itself.
            for (; !Query.Eof() && ID->AsInteger() == Transaction; Query.Next(), ++Done) {
                // These passes join no other table and give one row per transaction, so its own
                // amount is taken.
                if (Pass > 0) {
                    Amount += Query.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency();
                    continue;
                }
                Amount += Query.FieldByName(QStringLiteral("SubTransactionAmount"))->AsCurrency();
                // Other kinds with lines add to the amount but get no detail rows.
                if (Kind != u"V")
                    continue;
                // The line's DetailID is the key of a treatment, and the treatment leads to the
                // procedure code. If that yields nothing, the detail row is still written, with
                // ProcedureID left null.
                const QString Procedure = Treatments.Text(
                    Query.FieldByName(QStringLiteral("SubTransDetailID"))->AsInteger(), 0);
                cdsVisitDetails->Append();
                cdsVisitDetails->FieldByName(QStringLiteral("TransactionID"))
                    ->SetAsInteger(Transaction);
                cdsVisitDetails->FieldByName(QStringLiteral("PostDate"))
                    ->SetAsDateTime(
                        Query.FieldByName(QStringLiteral("SubTransactionDate"))->AsDateTime());
                if (!Procedure.isEmpty())
                    cdsVisitDetails->FieldByName(QStringLiteral("ProcedureID"))
                        ->SetAsInteger(Procedure.toInt());
                cdsVisitDetails->Post();
            }
            cdsDaysheet->FieldByName(QStringLiteral("TransactionAmount"))->SetAsCurrency(Amount);
            cdsDaysheet->Post();
        }
    }
    // Folds the appended rows into the data and drops the record of changes, which is of no use
    // for tables that are just printed.
    cdsDaysheet->MergeChangeLog();
    cdsVisitDetails->MergeChangeLog();
    cdsDaysheet->First();
    cdsVisitDetails->First();
    return true;
}

// -- the report --------------------------------------------------------------------------------

// What the rows' descriptions and visit lines read, each record once.
class TfrmDaysheet::TLookups {
public:
    // DetailBeforePrint asks for the columns of these look-ups by number, so the order in each
    // SELECT must stay: in Payments, column 0 is the type and column 3 the insurance payment type.
    // The cached records last as long as the report.
    TDsLookup Adjustments{
        QStringLiteral("SELECT AdjustmentDescription FROM Adjstmnt WHERE AdjustmentID = :ID")};
    TDsLookup MiscCharges{
        QStringLiteral("SELECT MiscChargeDescription FROM MiscChrg WHERE MiscChargeID = :ID")};
    TDsLookup WriteOffs{QStringLiteral(
        "SELECT WriteOffType, WriteOffDescription FROM WriteOff WHERE WriteOffID = :ID")};
    TDsLookup Payments{QStringLiteral(
        "SELECT PaymentType, PaymentNumber, PaymentAuthorization, InsurancePaymentType FROM "
        "Payments WHERE PaymentID = :ID")};
    TDsLookup Visits{
        QStringLiteral("SELECT ReferredByID, FacilityID FROM Visits WHERE VisitID = :ID")};
    TDsLookup Facilities{
        QStringLiteral("SELECT FacilityName FROM Facility WHERE FacilityID = :ID")};
    TDsLookup Companies{
        QStringLiteral("SELECT InsuranceName FROM InsComp WHERE InsuranceID = :ID")};
    TDsLookup Procedures{QStringLiteral(
        "SELECT ProcedureCode, ProcedureCodeName FROM ProcCode WHERE ProcedureCodeID = :ID")};
    TdatReferData ReferData;
    TdatPatientData PatientData;
};

namespace {

// Headings and rows share these positions so that the columns line up. The amount column ends at
// 6.75 + 0.75 = 7.5, the same right edge as the office block and the note.
constexpr double DsDateLeft = 0, DsMarkLeft = 0.72, DsPatientLeft = 0.9, DsPatientWidth = 1.6,
                 DsProviderLeft = 2.55, DsProviderWidth = 1.15, DsDescriptionLeft = 3.75,
                 DsDescriptionWidth = 2.95, DsAmountLeft = 6.75, DsAmountWidth = 0.75;

TQRBand *DsBand(TQuickRep *Report, const char *Name, TQRBandType Type, double Height) {
    auto *Band = new TQRBand(Report);
    Band->SetName(QLatin1String(Name));
    Band->BandType = Type;
    Band->Height = Height;
    return Band;
}

QString DsDate(TDateTime Value) {
    return FormatDateTime(QStringLiteral("mm/dd/yyyy"), Value);
}

} // namespace

// Builds the bands once, including those that may later be switched off. Texts and amounts are
// given as callbacks that run during printing, so no rows or options are needed yet; what depends
// on the options is settled in Daysheet.
TfrmDaysheet::TfrmDaysheet(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner)
    , FLookups(std::make_unique<TLookups>())
    , FNote(std::make_unique<QTextDocument>())
    , FNoteStyle(std::make_unique<TRVStyle>()) {
    SetCaption(DsText("Daysheet"));
    datDaysheet = new TDaysheetData(this);
    cdsDaysheet = datDaysheet->cdsDaysheet;
    cdsVisitDetails = datDaysheet->cdsVisitDetails;
    qrpReport->DataSet = cdsDaysheet;
    qrpReport->ReportTitle = DsText("Daysheet");

    // Narrowed to leave room for the office block, which starts at 4.6 and ends at 4.6 + 2.9 =
    // 7.5.
    mmoReportDescription->Width = 4.4;
    mmoOffice = new TQRMemo(TitleBand1);
    mmoOffice->SetName(QStringLiteral("mmoOffice"));
    mmoOffice->Left = 4.6;
    mmoOffice->Top = 0.44;
    mmoOffice->Width = 2.9;
    mmoOffice->Alignment = TAlignment::taRightJustify;
    mmoOffice->AutoStretch = true;
    mmoOffice->Font()->SetSize(8);

    bndColumnHeader = DsBand(qrpReport, "bndColumnHeader", TQRBandType::rbColumnHeader, 0.25);
    SetHeaderColor(bndColumnHeader);
    AddLabel(bndColumnHeader, QStringLiteral("lblDate"), DsText("Date"), DsDateLeft, 0.03, 0.7);
    AddLabel(bndColumnHeader, QStringLiteral("lblPatient"), DsText("Patient"), DsPatientLeft, 0.03,
             DsPatientWidth);
    AddLabel(bndColumnHeader, QStringLiteral("lblProvider"), DsText("Provider"), DsProviderLeft,
             0.03, DsProviderWidth);
    AddLabel(bndColumnHeader, QStringLiteral("lblDescription"), DsText("Description"),
             DsDescriptionLeft, 0.03, DsDescriptionWidth);
    AddLabel(bndColumnHeader, QStringLiteral("lblAmount"), DsText("Amount"), DsAmountLeft, 0.03,
             DsAmountWidth)
        ->Alignment = TAlignment::taRightJustify;

    // Starts a new group when DoctorID changes from one row to the next, which relies on the
    // ByProvider order. The key is the ID and not the name, so two providers of the same name keep
    // separate totals.
    grpProvider = new TQRGroup(qrpReport);
    grpProvider->SetName(QStringLiteral("grpProvider"));
    grpProvider->Expression = QStringLiteral("DoctorID");
    grpProvider->Height = 0.3;
    AddBillingReportText(
        grpProvider, QStringLiteral("lblProviderName"), 0, 0.06, 5,
        [this] { return cdsDaysheet->FieldByName(QStringLiteral("DoctorName"))->AsString(); })
        ->Font()
        ->SetStyle(fsBold);
    // Clears the provider's totals before the group's rows add to them. The ID and name are kept
    // because the footer should not depend on the current row, which may belong to the next
    // provider by then.
    grpProvider->BeforePrint = [this](TQRCustomBand *, bool &) {
        ProviderTotals = TDaysheetTotals();
        FGroupDoctorID = cdsDaysheet->FieldByName(QStringLiteral("DoctorID"))->AsInteger();
        FGroupDoctorName = cdsDaysheet->FieldByName(QStringLiteral("DoctorName"))->AsString();
    };

    DetailBand1->Height = 0.22;
    DetailBand1->Stretch = true;
    DetailBand1->Frame()->DrawBottom = true;
    DetailBand1->Frame()->Color = 0xC0C0C0;
    // Must run before the band's items print, as it sets the description, the new-patient mark and
    // the visit lines that they show.
    DetailBand1->BeforePrint = [this](TQRCustomBand *, bool &) { DetailBeforePrint(); };
    AddBillingReportText(DetailBand1, QStringLiteral("txtDate"), DsDateLeft, 0.02, 0.7, [this] {
        return DsDate(cdsDaysheet->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime());
    });
    chkNewPatient = new TQRCheckBox(DetailBand1);
    chkNewPatient->SetName(QStringLiteral("chkNewPatient"));
    chkNewPatient->Left = DsMarkLeft + 0.03;
    chkNewPatient->Top = 0.04;
    chkNewPatient->Width = 0.12;
    chkNewPatient->Height = 0.12;
    // The box is drawn ticked whenever it prints; DetailBeforePrint shows or hides it through
    // Enabled.
    chkNewPatient->Checked = true;
    AddBillingReportText(
        DetailBand1, QStringLiteral("txtPatient"), DsPatientLeft, 0.02, DsPatientWidth, [this] {
            return cdsDaysheet->FieldByName(QStringLiteral("PatientID"))->AsString() +
                   QStringLiteral(" ") +
                   cdsDaysheet->FieldByName(QStringLiteral("PatientName"))->AsString();
        });
    AddBillingReportText(
        DetailBand1, QStringLiteral("txtProvider"), DsProviderLeft, 0.02, DsProviderWidth,
        [this] { return cdsDaysheet->FieldByName(QStringLiteral("DoctorName"))->AsString(); });
    AddBillingReportText(DetailBand1, QStringLiteral("txtDescription"), DsDescriptionLeft, 0.02,
                         DsDescriptionWidth, [this] { return FDescription; });
    AddBillingReportMoney(DetailBand1, cdsDaysheet, QStringLiteral("TransactionAmount"),
                          DsAmountLeft, DsAmountWidth);
    // Rows in a smaller type, so that a description fits its line; long ones wrap.
    for (TQRPrintable *Item : DetailBand1->Printables()) {
        // Reaches the items added so far, so an item added to the band after this loop would keep
        // its default size and would not wrap.
        Item->Font()->SetSize(8);
        if (auto *Text = dynamic_cast<TQRCustomLabel *>(Item)) {
            Text->WordWrap = true;
            Text->AutoStretch = true;
        }
    }

    // Follows its detail row with the extra visit lines. DetailBeforePrint switches it off for
    // rows that have none.
    bndVisitInfo = new TQRChildBand(qrpReport);
    bndVisitInfo->SetName(QStringLiteral("bndVisitInfo"));
    bndVisitInfo->ParentBand = DetailBand1;
    bndVisitInfo->Height = 0.2;
    bndVisitInfo->Stretch = true;
    mmoVisitInfo = new TQRMemo(bndVisitInfo);
    mmoVisitInfo->SetName(QStringLiteral("mmoVisitInfo"));
    mmoVisitInfo->Left = DsDescriptionLeft;
    mmoVisitInfo->Width = 3.4;
    mmoVisitInfo->AutoStretch = true;
    mmoVisitInfo->Font()->SetSize(8);

    bndProviderFooter = DsBand(qrpReport, "bndProviderFooter", TQRBandType::rbGroupFooter, 1.75);
    grpProvider->FooterBand = bndProviderFooter;
    bndProviderFooter->Frame()->DrawTop = true;
    AddBillingReportText(bndProviderFooter, QStringLiteral("lblProviderTotals"), 0, 0.06, 5,
                         [this] { return DsText("Totals for ") + FGroupDoctorName; })
        ->Font()
        ->SetStyle(fsBold);
    // Passes the address of the member, whose values are read at print time. Resetting must
    // therefore assign to the same object, as the code does.
    AddTotalsBlock(bndProviderFooter, &ProviderTotals, true);

    bndSummary = DsBand(qrpReport, "bndSummary", TQRBandType::rbSummary, 1.75);
    bndSummary->Stretch = true;
    bndSummary->Frame()->DrawTop = true;
    AddLabel(bndSummary, QStringLiteral("lblGrandTotals"), DsText("Grand Totals"), 0, 0.06, 3)
        ->Font()
        ->SetStyle(fsBold);
    AddTotalsBlock(bndSummary, &ReportTotals, false);
    // Starts at 1.75, the height the band has for its totals, and stretches downwards. It stays
    // disabled until Daysheet has loaded a note with visible text.
    rtfNote = new TQRItemsPrintable(bndSummary);
    rtfNote->SetName(QStringLiteral("rtfNote"));
    rtfNote->Top = 1.75;
    rtfNote->Width = 7.5;
    rtfNote->AutoStretch = true;
    rtfNote->Enabled = false;
    // The note is laid out when the report asks for it, so FNote can be filled after this
    // constructor has run.
    rtfNote->OnLayOut = [this](TRptUnit Width) {
        return RichTextToReportItems(*FNote, *FNoteStyle, Width);
    };

    bndPageFooter = DsBand(qrpReport, "bndPageFooter", TQRBandType::rbPageFooter, 0.25);
    // A sample of the mark used in the rows, printed beside its explanation.
    auto *Legend = new TQRCheckBox(bndPageFooter);
    Legend->SetName(QStringLiteral("chkLegend"));
    Legend->Left = 0.03;
    Legend->Top = 0.06;
    Legend->Width = 0.12;
    Legend->Height = 0.12;
    Legend->Checked = true;
    AddLabel(bndPageFooter, QStringLiteral("lblLegend"),
             DsText("denotes new patient between report dates"), 0.22, 0.04, 4, 8);
}

TfrmDaysheet::~TfrmDaysheet() = default;

// Puts the same block of totals on the provider footer and on the summary. T must outlive the
// band, because the callbacks keep the pointer and read the values when the band prints.
void TfrmDaysheet::AddTotalsBlock(TQRCustomBand *Band, const TDaysheetTotals *T, bool ProviderAR) {
    struct TLine {
        const char *Caption;
        std::function<QString()> Value;
    };
    // With Reversed, an amount stored as negative prints as positive: cash of -50.00 shows as
    // 50.00. Charges and Payments print with the sign they were added up with.
    const auto Money = [](const Currency *Value, bool Reversed) {
        return [Value, Reversed] { return BillingReportMoney(Reversed ? -*Value : *Value); };
    };
    const QList<TLine> Left = {
        {"Charges", Money(&T->Charges, false)},
        {"Payments", Money(&T->Payments, false)},
        {"Cash", Money(&T->Cash, true)},
        {"Checks", Money(&T->Checks, true)},
        {"Credit Cards", Money(&T->CreditCards, true)},
        {"Insurance: Check", Money(&T->InsuranceChecks, true)},
    };
    const QList<TLine> Right = {
        {"Insurance: EFT", Money(&T->InsuranceEFT, true)},
        {"Insurance: CC", Money(&T->InsuranceCreditCards, true)},
        {"Write Offs", Money(&T->WriteOffs, true)},
        {"Other Adjustments", Money(&T->Adjustments, true)},
        {"Number of Visits", [T] { return QString::number(T->Visits); }},
        {"New Patients", [T] { return QString::number(T->NewPatients); }},
    };
    int Row = 0;
    for (const auto &[Column, Lines] : {std::pair{0.0, &Left}, std::pair{3.8, &Right}}) {
        Row = 0;
        for (const TLine &Line : *Lines) {
            // Rows are 0.19 apart: the first is at 0.3 and the sixth at 0.3 + 5 * 0.19 = 1.25,
            // which leaves room for the A/R line at 1.48. More rows would need that line and the
            // band height moved.
            const double Top = 0.3 + Row++ * 0.19;
            // The number keeps the names apart: the left column gives 1 to 6 and the right one 38
            // + 1 = 39 to 44. The band's name separates the two blocks.
            AddLabel(Band, QStringLiteral("lbl%1%2").arg(Band->Name()).arg(int(Column * 10 + Row)),
                     DsText(Line.Caption), Column + 0.2, Top, 1.6);
            AddBillingReportText(
                Band, QStringLiteral("txt%1%2").arg(Band->Name()).arg(int(Column * 10 + Row)),
                Column + 1.9, Top, 1.2, Line.Value)
                ->Alignment = TAlignment::taRightJustify;
        }
    }
    // The A/R labels print only when asked for.
    TQRLabel *ARCaption =
        AddLabel(Band, QStringLiteral("lblAR") + Band->Name(),
                 ProviderAR ? DsText("Provider's A/R") : DsText("Total A/R"), 0.2, 1.48, 1.6);
    // Worked out when the band prints, for the provider of the group just listed or, with -1, for
    // the whole practice.
    TQRCustomLabel *ARValue = AddBillingReportText(
        Band, QStringLiteral("txtAR") + Band->Name(), 1.9, 1.48, 1.2, [this, ProviderAR] {
            return BillingReportMoney(AccountsReceivable(ProviderAR ? FGroupDoctorID : -1));
        });
    ARValue->Alignment = TAlignment::taRightJustify;
    // Tested at print time because the options are set after the report has been constructed.
    for (TQRPrintable *Item :
         {static_cast<TQRPrintable *>(ARCaption), static_cast<TQRPrintable *>(ARValue)})
        Item->BeforePrint = [this](TQRPrintable *, bool &Print) { Print = OptionSet.ShowTotalAR; };
}

// A negative DoctorID asks for the whole practice, while 0 is looked up like a provider's key. The
// sum of signed amounts is the balance: a charge of 100.00 and a payment of -60.00 leave 40.00.
// Results are kept per key, so printing the band again does not repeat the query.
Currency TfrmDaysheet::AccountsReceivable(int DoctorID) {
    if (const auto Found = FAR.constFind(DoctorID); Found != FAR.constEnd())
        return *Found;
    // Every posted transaction of the practice, whatever the report's dates and filters.
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        DoctorID >= 0
            ? QStringLiteral("SELECT Sum(TransactionAmount) AS SUMTRANS FROM Trans WHERE "
                             "TransactionType <> :TransactionType1 AND TransactionType <> "
                             ":TransactionType2 AND PostStatus = :PostStatus AND DoctorID = "
                             ":DoctorID")
            : QStringLiteral("SELECT Sum(TransactionAmount) AS SUMTRANS FROM Trans WHERE "
                             "TransactionType <> :TransactionType1 AND TransactionType <> "
                             ":TransactionType2 AND PostStatus = :PostStatus"));
    Query.ParamByName(QStringLiteral("TransactionType1"))->SetAsString(QStringLiteral("I"));
    Query.ParamByName(QStringLiteral("TransactionType2"))->SetAsString(QStringLiteral("E"));
    Query.ParamByName(QStringLiteral("PostStatus"))->SetAsString(QStringLiteral("P"));
    if (DoctorID >= 0)
        Query.ParamByName(QStringLiteral("DoctorID"))->SetAsInteger(DoctorID);
    Query.Open();
    const Currency Sum =
        Query.Eof() ? Currency() : Query.FieldByName(QStringLiteral("SUMTRANS"))->AsCurrency();
    FAR.insert(DoctorID, Sum);
    return Sum;
}

// Prepares one row before it prints: the new-patient mark, the description, the totals and the
// visit lines. It adds to running totals, so the result depends on one call per printed row and on
// the reset made at the start of the report.
void TfrmDaysheet::DetailBeforePrint() {
    TMemDataSet &D = *cdsDaysheet;
    const int Patient = D.FieldByName(QStringLiteral("PatientID"))->AsInteger();
    TField *Created = D.FieldByName(QStringLiteral("CreatedDate"));
    // Compared by day: a patient made during the last day of the range is a new patient.
    const bool IsNew = !Created->IsNull() &&
                       DateOf(Created->AsDateTime()) >= DateOf(OptionSet.StartDate) &&
                       DateOf(Created->AsDateTime()) <= DateOf(OptionSet.EndDate);
    chkNewPatient->Enabled = IsNew;
    TDaysheetTotals Row;
    // A new patient is marked on each of their rows but counted once per report. When grouping by
    // provider, the patient is counted under the provider listed first, so the provider counts add
    // up to the grand count.
    if (IsNew && !FCountedPatients.contains(Patient)) {
        FCountedPatients.insert(Patient);
        Row.NewPatients = 1;
    }
    TDaysheetEntry Entry;
    Entry.Kind = D.FieldByName(QStringLiteral("TransactionType"))->AsString();
    Entry.Amount = D.FieldByName(QStringLiteral("TransactionAmount"))->AsCurrency();
    Entry.LinkedTransactionID = D.FieldByName(QStringLiteral("LinkedTransactionID"))->AsInteger();
    // The table this ID points into depends on the transaction type, which is why the branches
    // below use different look-ups.
    const int Detail = D.FieldByName(QStringLiteral("DetailID"))->AsInteger();
    TLookups &L = *FLookups;
    if (Entry.Kind == u"A") {
        Entry.Detail = L.Adjustments.Text(Detail, 0);
    } else if (Entry.Kind == u"B") {
        Entry.Detail = L.MiscCharges.Text(Detail, 0);
    } else if (Entry.Kind == u"W") {
        Entry.WriteOffType = L.WriteOffs.Text(Detail, 0);
        Entry.Detail = L.WriteOffs.Text(Detail, 1);
    } else if (Entry.Kind == u"P") {
        Entry.PaymentType = L.Payments.Text(Detail, 0);
        Entry.PaymentNumber = L.Payments.Text(Detail, 1);
        Entry.Authorization = L.Payments.Text(Detail, 2);
        Entry.InsurancePaymentType = L.Payments.Text(Detail, 3);
    }
    // Row starts empty and receives this row's amounts; it is then added to both totals, so the
    // two cannot differ in what they count.
    FDescription = DaysheetDescription(Entry, OptionSet.MaskCreditCardNumbers, Row);
    ReportTotals += Row;
    ProviderTotals += Row;

    QStringList Lines;
    if (Entry.Kind == u"V" && OptionSet.ShowExtraVisitInfo) {
        // A missing visit, or one without a referral, gives an empty text and so 0, which prints
        // as "None"; a facility of 0 prints as "Office".
        const int Refer = L.Visits.Text(Detail, 0).toInt();
        const int Facility = L.Visits.Text(Detail, 1).toInt();
        const QString Referred = Refer > 0 && L.ReferData.LookupReferDoctor(Refer)
                                     ? L.ReferData.qryReferDocShortName()
                                     : QString();
        const QString FacilityName = Facility > 0 ? L.Facilities.Text(Facility, 0) : QString();
        QString Insurance;
        // Asks for the insurance as of the transaction's date, so an old visit is not given
        // whatever the patient has today.
        if (L.PatientData.LookupPatientInsurance(
                Patient, D.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime(), 1))
            Insurance = L.Companies.Text(
                L.PatientData.qryPatIns->FieldByName(QStringLiteral("InsuranceID"))->AsInteger(),
                0);
        Lines << DsText("Referred By: ") + (Referred.isEmpty() ? DsText("None") : Referred)
              << DsText("Facility: ") + (FacilityName.isEmpty() ? DsText("Office") : FacilityName)
              << DsText("Primary Insurance: ") + (Insurance.isEmpty() ? DsText("None") : Insurance);
    }
    if (Entry.Kind == u"V" && OptionSet.ShowVisitDetails) {
        const int Transaction = D.FieldByName(QStringLiteral("TransactionID"))->AsInteger();
        bool First = true;
        // Goes through all detail rows and picks those of this visit. This moves the cursor of
        // cdsVisitDetails only; the report's own position in cdsDaysheet is untouched.
        for (cdsVisitDetails->First(); !cdsVisitDetails->Eof(); cdsVisitDetails->Next()) {
            if (cdsVisitDetails->FieldByName(QStringLiteral("TransactionID"))->AsInteger() !=
                Transaction)
                continue;
            const int Procedure =
                cdsVisitDetails->FieldByName(QStringLiteral("ProcedureID"))->AsInteger();
            // The heading stands before the first treatment, and the later ones are indented
            // instead.
            Lines << (First ? DsText("Treatments: ") : QStringLiteral("    ")) +
                         DsDate(cdsVisitDetails->FieldByName(QStringLiteral("PostDate"))
                                    ->AsDateTime()) +
                         QStringLiteral("  ") + L.Procedures.Text(Procedure, 0) +
                         QStringLiteral("  ") + L.Procedures.Text(Procedure, 1);
            First = false;
        }
    }
    // The memo is reused for all rows, so the lines of the previous visit have to go first.
    mmoVisitInfo->Lines()->Clear();
    for (const QString &Line : Lines)
        mmoVisitInfo->Lines()->Add(Line);
    // Without lines the child band is switched off, so it leaves no empty strip under the row.
    bndVisitInfo->Enabled = !Lines.isEmpty();
    // The separating line goes under the last part the row prints.
    DetailBand1->Frame()->DrawBottom = Lines.isEmpty();
    bndVisitInfo->Frame()->DrawBottom = true;
    bndVisitInfo->Frame()->Color = 0xC0C0C0;
}

// Takes everything from OptionSet. The IDs decide between "specific" and "all", and the names
// serve as text alone, so an ID needs its name set as well.
QStringList TfrmDaysheet::TitleLines() const {
    const TDaysheetOptionSet &O = OptionSet;
    QStringList Lines;
    Lines << DsText("Date Range: ") + DsDate(O.StartDate) + QStringLiteral(" - ") +
                 DsDate(O.EndDate);
    Lines << (O.DoctorID > 0 ? DsText("Specific Provider: ") + O.DoctorName
                             : DsText("All Providers"));
    Lines << (O.LocationID > 0 ? DsText("Specific Location: ") + O.LocationName
                               : DsText("All Locations"));
    Lines << (O.PatientID > 0 ? DsText("Specific Patient: ") + QString::number(O.PatientID) +
                                    QStringLiteral(" - ") + O.PatientName
                              : DsText("All Patients"));
    Lines << (O.UserID > 0 ? DsText("Specific User: ") + O.UserName : DsText("All Users"));
    if (O.GroupByDoctor)
        Lines << DsText("Grouped by Provider");
    const std::pair<bool, const char *> Kinds[] = {{O.Visits, "Visit"},
                                                   {O.Payments, "Payment"},
                                                   {O.Adjustments, "Adjustment"},
                                                   {O.WriteOffs, "Write Off"},
                                                   {O.MiscCharges, "Charge"}};
    QStringList Chosen;
    for (const auto &[On, Name] : Kinds)
        if (On)
            Chosen << DsText(Name);
    Lines << (Chosen.size() == 5
                  ? DsText("All Transaction Types")
                  : DsText("Specific Transactions: ") + Chosen.join(QStringLiteral(", ")));
    return Lines;
}

// Finishes what depends on the options and starts the output. Expects the rows to be filled and
// OptionSet to be complete; PrintReport comes last because nothing set after it would reach the
// pages.
void TfrmDaysheet::Daysheet() {
    TStrings *Description = qrpReport->Description();
    Description->Clear();
    for (const QString &Line : TitleLines())
        Description->Add(Line);
    if (OptionSet.GroupByDoctor)
        cdsDaysheet->SetIndexName(QStringLiteral("ByProvider"));
    TdatOfficeData Office;
    mmoOffice->Lines()->Clear();
    TDataSet &Row = *Office.qryOffice;
    mmoOffice->Lines()->Add(Office.GetOfficeName());
    // Without an open office record the block shows just the office name.
    if (Row.Active() && !Row.Eof()) {
        mmoOffice->Lines()->Add(Row.FieldByName(QStringLiteral("Street"))->AsString());
        if (const QString Street2 = Row.FieldByName(QStringLiteral("Street2"))->AsString();
            !Street2.trimmed().isEmpty())
            mmoOffice->Lines()->Add(Street2);
        mmoOffice->Lines()->Add(Office.OfficeCSZ());
    }
    grpProvider->Enabled = OptionSet.GroupByDoctor;
    bndProviderFooter->Enabled = OptionSet.GroupByDoctor;
    // A note that is not RTF is ignored, and one without visible text leaves the item disabled, so
    // no blank space is added to the summary.
    if (!OptionSet.Note.isEmpty() && IsRTF(OptionSet.Note)) {
        LoadRTF(*FNote, *FNoteStyle, OptionSet.Note);
        rtfNote->Enabled = !FNote->toPlainText().trimmed().isEmpty();
    }
    PrintReport(OptionSet.Preview);
}

void TfrmDaysheet::OpenDatasets() {
    TfrmZOLTReportGeneric::OpenDatasets();
    cdsDaysheet->First();
}

// Starts the running totals and the set of counted patients afresh, so that running the same
// report again does not add to the figures of the run before.
void TfrmDaysheet::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmZOLTReportGeneric::qrpReportBeforePrint(Sender, PrintReport);
    ReportTotals = TDaysheetTotals();
    ProviderTotals = TDaysheetTotals();
    FCountedPatients.clear();
    grpProvider->Enabled = OptionSet.GroupByDoctor;
    bndProviderFooter->Enabled = OptionSet.GroupByDoctor;
    cdsDaysheet->First();
}

// -- the options -------------------------------------------------------------------------------

namespace {

// Gives the box a vertical layout at once; DsIn adds controls through Group->layout() and relies
// on it being there.
QGroupBox *DsGroup(QWidget *Parent, const char *Name, const QString &Title, QLayout *Into) {
    auto *Group = new QGroupBox(Title, Parent);
    Group->setObjectName(QLatin1String(Name));
    new QVBoxLayout(Group);
    Into->addWidget(Group);
    return Group;
}

// T can be a widget whose constructor takes a caption and a parent, such as QRadioButton or
// QCheckBox.
template <class T> T *DsIn(QGroupBox *Group, const char *Name, const QString &Caption) {
    auto *Control = new T(Caption, Group);
    Control->setObjectName(QLatin1String(Name));
    Group->layout()->addWidget(Control);
    return Control;
}

// Name is the key the choice is stored under, so changing it loses the saved value. Default
// applies when nothing is stored or no settings are available.
struct TDsSetting {
    const char *Name;
    bool Default;
};

// Kept per user; the "Mask credit card numbers" box starts ticked, so that no card number
// prints whole unless the user asks for it.
const TDsSetting DsChecks[] = {
    {"ShowExtraVisitInfo", false}, {"ShowVisitDetails", false}, {"MaskCreditCardNumbers", true},
    {"chkTotalAR", false},         {"chkVisits", true},         {"chkPayments", true},
    {"chkWriteOffs", true},        {"chkAdjustments", true},    {"chkMiscCharges", true},
};

} // namespace

// Builds the controls and then sets the state that depends on them. The stored settings are
// applied later, in FormCreate, and the dates in FormShow.
TfrmDaysheetOptions::TfrmDaysheetOptions(TComponent *AOwner)
    : TfrmZOLTReportOptions(AOwner) {
    SetCaption(DsText("Transaction List / Daysheet Options"));
    ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("Daysheet"));

    pgeMain = new QTabWidget(this);
    pgeMain->setObjectName(QStringLiteral("pgeMain"));
    pgeMain->setGeometry(8, 8, 660, 600);
    auto *tabOptions = new QWidget(pgeMain);
    tabOptions->setObjectName(QStringLiteral("tabOptions"));
    auto *tabNote = new QWidget(pgeMain);
    tabNote->setObjectName(QStringLiteral("tabNote"));
    pgeMain->addTab(tabOptions, DsText("Options"));
    pgeMain->addTab(tabNote, DsText("Note (prints at bottom of page)"));

    auto *Grid = new QGridLayout(tabOptions);
    auto *Left = new QVBoxLayout;
    auto *Right = new QVBoxLayout;
    Grid->addLayout(Left, 0, 0);
    Grid->addLayout(Right, 0, 1);

    QGroupBox *Dates = DsGroup(tabOptions, "grpDates", DsText("Dates"), Left);
    dtpStartDate = new TKelDatePicker(this);
    dtpStartDate->setParent(Dates);
    dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    dtpEndDate = new TKelDatePicker(this);
    dtpEndDate->setParent(Dates);
    dtpEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    for (auto [Caption, Picker] :
         {std::pair{"&Start Date", dtpStartDate}, std::pair{"&End Date", dtpEndDate}}) {
        auto *Label = new QLabel(DsText(Caption), Dates);
        // Ties the label's Alt shortcut to its picker, so that Alt+S and Alt+E move the focus
        // there.
        Label->setBuddy(Picker);
        Dates->layout()->addWidget(Label);
        Dates->layout()->addWidget(Picker);
    }

    QGroupBox *Patients = DsGroup(tabOptions, "grpPatient", DsText("Patient Options"), Left);
    rdoAllPatients = DsIn<QRadioButton>(Patients, "rdoAllPatients", DsText("Include all patients"));
    rdoSpecificPatient =
        DsIn<QRadioButton>(Patients, "rdoSpecificPatient", DsText("Select a specific patient"));
    // The two buttons share a parent, so Qt keeps them exclusive; one is ticked here so that a
    // choice is in place from the start.
    rdoAllPatients->setChecked(true);
    PatientBox = new TBillingReportPatientBox(this, Patients, QStringLiteral("edtPatient"));
    Patients->layout()->addWidget(PatientBox->Edit());

    QGroupBox *Group = DsGroup(tabOptions, "grpGroupBy", DsText("Group By"), Left);
    rdoNoGrouping = DsIn<QRadioButton>(Group, "rdoNoGrouping", DsText("Do not group results"));
    rdoGroupByProvider =
        DsIn<QRadioButton>(Group, "rdoGroupByProvider", DsText("Group by provider"));
    rdoNoGrouping->setChecked(true);

    QGroupBox *Options = DsGroup(tabOptions, "grpOptions", DsText("Options"), Left);
    chkShowExtraVisitInfo =
        DsIn<QCheckBox>(Options, "chkShowExtraVisitInfo",
                        DsText("Show extra visit information (referral, facility, insurance)"));
    chkShowVisitDetails =
        DsIn<QCheckBox>(Options, "chkShowVisitDetails", DsText("Show visit details"));
    chkMaskCreditCardNumbers =
        DsIn<QCheckBox>(Options, "chkMaskCreditCardNumbers", DsText("Mask credit card numbers"));
    chkTotalAR = DsIn<QCheckBox>(Options, "chkTotalAR", DsText("Show Total A/R"));
    Left->addStretch(1);

    QGroupBox *Kinds =
        DsGroup(tabOptions, "grpTransactions", DsText("Transactions to Show"), Right);
    chkVisits = DsIn<QCheckBox>(Kinds, "chkVisits", DsText("Visits"));
    chkPayments = DsIn<QCheckBox>(Kinds, "chkPayments", DsText("Payments"));
    chkWriteOffs = DsIn<QCheckBox>(Kinds, "chkWriteOffs", DsText("Write Offs"));
    chkAdjustments = DsIn<QCheckBox>(Kinds, "chkAdjustments", DsText("Adjustments"));
    chkMiscCharges = DsIn<QCheckBox>(Kinds, "chkMiscCharges", DsText("Miscellaneous Charges"));

    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    fraDoctor->SetParent(tabOptions);
    // Called by hand once the frame has its name and parent; the location and user frames below
    // follow the same order.
    fraDoctor->AfterConstruction();
    Right->addWidget(fraDoctor);
    fraLocation = new TReportCriteriaLocationFrame(this);
    fraLocation->SetName(QStringLiteral("fraLocation"));
    fraLocation->SetParent(tabOptions);
    fraLocation->AfterConstruction();
    Right->addWidget(fraLocation);
    fraUser = new TZOLTReportCriteriaUserFrame(this);
    fraUser->SetName(QStringLiteral("fraUser"));
    fraUser->SetParent(tabOptions);
    fraUser->AfterConstruction();
    Right->addWidget(fraUser);
    Right->addStretch(1);

    auto *NoteLayout = new QVBoxLayout(tabNote);
    auto *NoteHost = new QWidget(tabNote);
    NoteHost->setObjectName(QStringLiteral("pnlNote"));
    NoteLayout->addWidget(NoteHost);
    // The note is held as RTF and not bound to a database. Print writes it into OptionSet.Note,
    // and the report loads it from there.
    frmNote = TfrmZOLTRichViewEditSubform::CreateNonDB<TfrmZOLTRichViewEditSubform>(
        NoteHost, TZOLTRichViewEditSubformFormat::rvfRTF, this, nullptr, false, false);

    bbnLockTrans = pnlSideBar->NewButton(this, QStringLiteral("bbnLockTrans"));
    bbnLockTrans->SetCaption(DsText("Lock Trans"));
    bbnLockTrans->SetHint(DsText("Lock the transactions through a date"));
    bbnLockTrans->OnClick = [this](TObject *) { bbnLockTransClick(); };
    // Called now that the button exists, so that it gets its place among the others.
    UpdateButtons();

    stsDaysheet = new TKelStatus(this);
    PatientStatistics::PrepareStatus(*stsDaysheet, DsText("Processing"));
    // Execute in Print starts this handler, which is where the rows are read.
    stsDaysheet->OnStartProcessing = [this] { stsDaysheetStartProcessing(); };

    for (QRadioButton *Button : {rdoAllPatients, rdoSpecificPatient})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { PatientOptionClick(); }); });
    // Sets the first state: "all patients" is ticked, so the patient box starts out hidden.
    PatientOptionClick();
    resize(std::max(width(), 790), std::max(height(), 630));
}

// FReport is null or a report that was not handed over. Print clears the pointer before the report
// takes over its own lifetime, so nothing is freed twice.
TfrmDaysheetOptions::~TfrmDaysheetOptions() {
    delete FReport;
}

std::array<QCheckBox *, 9> TfrmDaysheetOptions::SettingBoxes() const {
    // In the order of DsChecks.
    return {chkShowExtraVisitInfo,
            chkShowVisitDetails,
            chkMaskCreditCardNumbers,
            chkTotalAR,
            chkVisits,
            chkPayments,
            chkWriteOffs,
            chkAdjustments,
            chkMiscCharges};
}

void TfrmDaysheetOptions::FormCreate(TObject *Sender) {
    TfrmZOLTReportOptions::FormCreate(Sender);
    FSettings = NewBillingReportSettings(this, true);
    const auto Boxes = SettingBoxes();
    // Without a settings store the boxes take their defaults, and FormDestroy then saves nothing.
    if (!FSettings) {
        for (int I = 0; I < 9; ++I)
            Boxes[size_t(I)]->setChecked(DsChecks[I].Default);
        return;
    }
    // The items are declared with their defaults before the storage is read, so that a value not
    // stored yet still has something to look up.
    FSettings->AddConfigItem(QStringLiteral("GroupBy"), std::int32_t(0));
    for (const TDsSetting &Setting : DsChecks)
        FSettings->AddConfigItem(QLatin1String(Setting.Name), Setting.Default);
    FSettings->ReadConfigFromStorage();
    (FSettings->LookUp(QStringLiteral("GroupBy"))->AsInteger() == 1 ? rdoGroupByProvider
                                                                    : rdoNoGrouping)
        ->setChecked(true);
    for (int I = 0; I < 9; ++I)
        Boxes[size_t(I)]->setChecked(
            FSettings->LookUp(QLatin1String(DsChecks[I].Name))->AsBoolean());
}

// Reads the controls and writes the settings before the base class tears the form down. The dates,
// patient, provider, location and user are not saved.
void TfrmDaysheetOptions::FormDestroy(TObject *Sender) {
    if (FSettings) {
        const auto Boxes = SettingBoxes();
        FSettings->LookUp(QStringLiteral("GroupBy"))
            ->SetAsInteger(rdoGroupByProvider->isChecked() ? 1 : 0);
        for (int I = 0; I < 9; ++I)
            FSettings->LookUp(QLatin1String(DsChecks[I].Name))
                ->SetAsBoolean(Boxes[size_t(I)]->isChecked());
        FSettings->WriteConfigToStorage();
        FSettings.reset();
    }
    TfrmZOLTReportOptions::FormDestroy(Sender);
}

void TfrmDaysheetOptions::FormShow(TObject *Sender) {
    TfrmZOLTReportOptions::FormShow(Sender);
    // Both dates start at today each time the form is shown, which makes a one-day report the
    // default.
    dtpStartDate->SetSelectedDate(Date());
    dtpEndDate->SetSelectedDate(Date());
    pgeMain->setCurrentIndex(0);
    dtpStartDate->setFocus();
}

void TfrmDaysheetOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2)
        Value = QStringLiteral("Daysheet");
    else
        TfrmZOLTReportOptions::FormNeedString(Kind, Value);
}

void TfrmDaysheetOptions::UpdateButtons() {
    TfrmZOLTReportOptions::UpdateButtons();
    // The button is created late in the constructor, so a call made before that has nothing more
    // to place.
    if (!bbnLockTrans)
        return;
    bbnLockTrans->SetVisible(true);
    TZOLTSideBarPanel::StackButtons({bbnGraph, bbnPrint, bbnPreview, bbnLockTrans},
                                    {bbnCancel, bbnHelp}, bbnPrint->Height() + 3);
}

// Clears the patient on every switch, so that a patient chosen earlier cannot linger in the hidden
// box. The constructor calls this too, to set the first state.
void TfrmDaysheetOptions::PatientOptionClick() {
    PatientBox->SetPatientID(0);
    PatientBox->Edit()->setVisible(rdoSpecificPatient->isChecked());
}

void TfrmDaysheetOptions::bbnLockTransClick() {
    OpenLockTransactions(this);
}

// Stops at the first problem and points to the control that causes it. The base checks come first.
bool TfrmDaysheetOptions::CheckValidity() {
    if (!TfrmZOLTReportOptions::CheckValidity())
        return false;
    const QString Problem = DsText("Problem");
    // Equal dates pass, since a report of a single day is valid.
    if (dtpStartDate->SelectedDate() > dtpEndDate->SelectedDate()) {
        IssueAtControl(dtpStartDate, Problem,
                       DsText("The start date cannot be greater that the end date.  Enter a start "
                              "date that is less than the end date."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (rdoSpecificPatient->isChecked() && PatientBox->PatientID() <= 0) {
        IssueAtControl(PatientBox->Edit(), Problem,
                       DsText("You have select to print for a specific patient, but have not "
                              "selected a patient.  Please select a patient, or choose to print "
                              "for all patients."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // Needed because KindFilter returns an empty list when nothing is chosen, and an empty list
    // puts no limit on the types.
    if (!chkVisits->isChecked() && !chkPayments->isChecked() && !chkAdjustments->isChecked() &&
        !chkWriteOffs->isChecked() && !chkMiscCharges->isChecked()) {
        IssueAtControl(chkVisits, Problem,
                       DsText("At least one transaction type must be selected."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// Uses 0 for "no restriction" throughout; std::max turns a negative key, as from an empty
// selection, into that 0. Both the row query and the report's options are built from this, so the
// printed heading matches the rows.
TDaysheetCriteria TfrmDaysheetOptions::Criteria() const {
    TDaysheetCriteria C;
    C.StartDate = dtpStartDate->SelectedDate();
    C.EndDate = dtpEndDate->SelectedDate();
    C.DoctorID = fraDoctor->IsAllSelected() ? 0 : std::max(fraDoctor->SelectedIntegerKey(), 0);
    C.LocationID =
        fraLocation->IsAllSelected() ? 0 : std::max(fraLocation->SelectedIntegerKey(), 0);
    C.PatientID = rdoSpecificPatient->isChecked() ? PatientBox->PatientID() : 0;
    C.UserID = std::max(fraUser->UserSelectDataFrame->DataIDInteger(), 0);
    C.Visits = chkVisits->isChecked();
    C.Payments = chkPayments->isChecked();
    C.Adjustments = chkAdjustments->isChecked();
    C.WriteOffs = chkWriteOffs->isChecked();
    C.MiscCharges = chkMiscCharges->isChecked();
    return C;
}

// Runs inside Execute and fills the report that Print has just created, so FReport must be set
// before the status window starts.
void TfrmDaysheetOptions::stsDaysheetStartProcessing() {
    const bool Done = FReport->datDaysheet->Fill(Criteria(), [this](int Percent) {
        stsDaysheet->SetProgress(Percent);
        // Lets the status window handle a click on its cancel button while the loop is busy; the
        // next line then reads the result.
        QCoreApplication::processEvents();
        return !stsDaysheet->Canceled;
    });
    // Skipped after a stop, so the user is not told that there are no transactions when reading
    // was merely cut short. Abort ends the run, and Print checks its outcome before it goes on.
    if (Done && FReport->cdsDaysheet->RecordCount() == 0) {
        PatientStatistics::Inform(
            DsText("There are no transactions to print for the dates and/or provider specified."));
        stsDaysheet->Abort();
    }
}

// Creates a new report, fills it through the status window, copies the options and hands it over.
// The form keeps FReport only for that time; a report that is stopped or stays empty is deleted
// here.
void TfrmDaysheetOptions::Print(bool Preview) {
    TfrmZOLTReportOptions::Print(Preview);
    delete FReport;
    FReport = TfrmZOLTForm::Create<TfrmDaysheet>(&Application());
    if (!stsDaysheet->Execute() || stsDaysheet->Canceled) {
        delete FReport;
        FReport = nullptr;
        return;
    }
    const TDaysheetCriteria C = Criteria();
    TDaysheetOptionSet &O = FReport->OptionSet;
    O.StartDate = C.StartDate;
    O.EndDate = C.EndDate;
    O.PatientID = C.PatientID;
    // Names are fetched only when a single patient, provider, location or user is chosen;
    // otherwise the heading uses its "all" wording.
    O.PatientName = C.PatientID > 0 ? LookupPatientName(C.PatientID) : QString();
    O.DoctorID = C.DoctorID;
    O.DoctorName = C.DoctorID > 0 ? fraDoctor->SelectedName() : QString();
    O.LocationID = C.LocationID;
    O.LocationName = C.LocationID > 0 ? fraLocation->SelectedName() : QString();
    O.UserID = C.UserID;
    O.UserName = C.UserID > 0 ? fraUser->UserSelectDataFrame->DataName() : QString();
    O.GroupByDoctor = rdoGroupByProvider->isChecked();
    O.ShowExtraVisitInfo = chkShowExtraVisitInfo->isChecked();
    O.ShowVisitDetails = chkShowVisitDetails->isChecked();
    O.MaskCreditCardNumbers = chkMaskCreditCardNumbers->isChecked();
    O.ShowTotalAR = chkTotalAR->isChecked();
    O.Visits = C.Visits;
    O.Payments = C.Payments;
    O.Adjustments = C.Adjustments;
    O.WriteOffs = C.WriteOffs;
    O.MiscCharges = C.MiscCharges;
    // Without a note, O.Note stays empty and Daysheet leaves the note item disabled.
    if (!frmNote->IsEmpty()) {
        TMemoryStream Note;
        frmNote->SaveToStreams(&Note, nullptr, false);
        O.Note = QByteArray(Note.Memory(), int(Note.Size()));
    }
    O.Preview = Preview;
    // A local pointer is needed because FReport is cleared before the call; otherwise the
    // destructor or the next Print could delete a report that is already gone.
    TfrmDaysheet *Report = FReport;
    // The report frees itself after its print or preview.
    FReport = nullptr;
    Report->Daysheet();
}

TDaysheetWrapper::TDaysheetWrapper()
    : TZOLTReportOptionsPlugInWrapper(TfrmZOLTReportOptions::ClassOf<TfrmDaysheetOptions>()) {}

namespace {

// A static object: the options form is registered while the program starts and removed when its
// statics are destroyed, under the same ID.
const struct TDaysheetRegistrar {
    TDaysheetRegistrar() {
        SetBillingReportOpener(DsItemID, TfrmZOLTReportOptions::ClassOf<TfrmDaysheetOptions>());
    }
    ~TDaysheetRegistrar() { ClearBillingReportOpener(DsItemID); }
} DaysheetRegistrar;

} // namespace
