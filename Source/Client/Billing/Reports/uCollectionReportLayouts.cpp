/*
 * Builds and prints the two Collection report forms, by patient balance and by insurance balance,
 * from in-memory tables that a caller has filled. The constructors create those tables and the
 * bands. When printing starts, LayOutRows flattens the tables into FRows, one list of typed rows
 * in print order, and adds up the grand totals. The report then steps through FRows, and a band
 * prints when its kind equals that of the current row, its labels reading their text from
 * Current(). Tables and Options must therefore be set before Run.
 */
#include "uCollectionReportLayouts.h"

#include "uBillingReports.h"

#include "uInsuranceData.h"
#include "uPatientData.h"
#include "uPatientStatistics.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/FormatUtils.h"
#include "Report/QuickRpt.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmCollectionReportBase, TfrmZOLTReportGeneric)
KV_DEFINE_CLASS(TfrmCollectionReportByPatientBalance, TfrmCollectionReportBase)
KV_DEFINE_CLASS(TfrmCollectionReportByInsuranceBalance, TfrmCollectionReportBase)

namespace {

// The context is a fixed name shared by the report's texts, so a catalog entry must stand under
// "uCollectionReport" with exactly this source text. Where there is no entry, Qt returns the
// source text itself.
QString ClText(const char *Source) {
    return QCoreApplication::translate("uCollectionReport", Source);
}

// The printed rows' kinds.
enum TClKind {
    // A kind ties a row in FRows to the bands made for it by AddRowBand. More than one band may
    // use the same kind: in the insurance form bndFamily and bndRespParty both print from one
    // ckFamily row.
    ckInsurance = 1,
    ckFamily,
    ckMemberHeader,
    ckMember,
    ckTransactionHeader,
    ckTransaction,
    ckTransactionFooter
};

using TClFields = std::initializer_list<std::pair<const char *, TFieldType>>;
using F = TFieldType;

// The fields have to be given before CreateDataSet, which opens the table with them. The table
// comes back empty and ready for rows.
TMemDataSet *ClTable(TComponent *Owner, const char *Name, TClFields Fields) {
    TMemDataSet *Table = PatientStatistics::NewTable(Owner, QLatin1String(Name), Fields);
    Table->CreateDataSet();
    return Table;
}

// As a named list at namespace scope this keeps its backing array for the whole run of the
// program; a list returned from a function would not. RowValues looks up the LastFile and
// Last...Payment columns by these names, so a rename has to be made there too.
const TClFields ClTransactionFields = {
    {"TransactionID", F::ftInteger},       {"PatientID", F::ftInteger},
    {"TransactionDate", F::ftDateTime},    {"TransactionAmount", F::ftCurrency},
    {"TransactionBalance", F::ftCurrency}, {"TransactionTypeName", F::ftString},
    {"LastFileDate", F::ftDateTime},       {"LastFileMethod", F::ftString},
    {"LastPatPaymentDate", F::ftDateTime}, {"LastPatPaymentAmount", F::ftCurrency},
    {"LastInsPaymentDate", F::ftDateTime}, {"LastInsPaymentAmount", F::ftCurrency}};

// A transaction table of either form: the shared columns, the form's own, and the order the
// rows were added in.
TMemDataSet *ClTransactionTable(TComponent *Owner, const char *Own, TFieldType OwnType) {
    // Created without fields because the shared columns are added one by one below, where text
    // columns get a size of 30 and the other types 0.
    TMemDataSet *Table = PatientStatistics::NewTable(Owner, QStringLiteral("cdsTransaction"), {});
    for (const auto &[Name, Type] : ClTransactionFields)
        Table->FieldDefs().Add(QLatin1String(Name), Type, Type == F::ftString ? 30 : 0);
    // The form's own column is LastStatementDate by patient and InsuranceID by insurance. It and
    // OrderID have to be defined before CreateDataSet.
    Table->FieldDefs().Add(QLatin1String(Own), OwnType);
    Table->FieldDefs().Add(QStringLiteral("OrderID"), F::ftInteger);
    Table->CreateDataSet();
    return Table;
}

// The rows of Data in the order of Index, grouped by the value of Key.
QHash<QString, QList<QHash<QString, QString>>> ClGroups(TMemDataSet &Data, const QString &Key,
                                                        const QString &Index) {
    // The keys are the text of the key field, so a lookup must use the same text, such as
    // QString::number(12) for the ID 12. The hash itself has no order, but rows are appended as
    // they are read, so each group keeps the order of Index.
    QHash<QString, QList<QHash<QString, QString>>> Groups;
    // This changes the table's own index and the loop leaves the table at its end, so whoever
    // reads it next has to set an index and call First again, as the LayOutRows methods do.
    Data.SetIndexFieldNames(Index);
    for (Data.First(); !Data.Eof(); Data.Next())
        Groups[Data.FieldByName(Key)->AsString()] << TfrmCollectionReportBase::RowValues(Data);
    return Groups;
}

// The flat counterpart of ClGroups, for tables whose rows are matched on two columns at once and
// so can't be found by a single key.
QList<QHash<QString, QString>> ClRows(TMemDataSet &Data, const QString &Index) {
    QList<QHash<QString, QString>> Rows;
    Data.SetIndexFieldNames(Index);
    for (Data.First(); !Data.Eof(); Data.Next())
        Rows << TfrmCollectionReportBase::RowValues(Data);
    return Rows;
}

} // namespace

// -- the shared form -----------------------------------------------------------------------------

TfrmCollectionReportBase::TfrmCollectionReportBase(TComponent *AOwner)
    : TfrmZOLTReportGeneric(AOwner) {
    LoggingName = QStringLiteral("Collection Report");
    datPatientData = new TdatPatientData(this);
    // With no dataset the report asks OnNeedData for its rows, which lets one list mix rows of
    // different kinds.
    qrpReport->DataSet = nullptr;
    // FNext is the next row to hand out and FAt the one being printed. With three rows, the first
    // three calls set FAt to 0, 1 and 2; the fourth finds FNext at 3, answers that there is no
    // more, and leaves FAt at 2. With no rows the first call already ends the report.
    qrpReport->OnNeedData = [this](TObject *, bool &More) {
        More = FNext < FRows.size();
        if (More)
            FAt = FNext++;
    };
    // The rows print on the bands below; the generic detail band stays empty.
    DetailBand1->Height = 0;
    DetailBand1->BeforePrint = [](TQRCustomBand *, bool &Print) { Print = false; };
}

TfrmCollectionReportBase::~TfrmCollectionReportBase() = default;

// The rows are rebuilt from the tables each time this runs. LayOutRows only appends, so without
// the clear a second run of the same form would print the rows twice. FAt at -1 makes Current()
// give empty values until OnNeedData has picked the first row.
void TfrmCollectionReportBase::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmZOLTReportGeneric::qrpReportBeforePrint(Sender, PrintReport);
    FRows.clear();
    FAt = -1;
    FNext = 0;
    LayOutRows();
}

// The description lines are cleared first so that a repeated Run doesn't stack them. The tables
// and Options have to be final by now, since the rows are laid out from them in
// qrpReportBeforePrint.
void TfrmCollectionReportBase::Run(const QStringList &Description, bool Preview) {
    TStrings *Lines = qrpReport->Description();
    Lines->Clear();
    for (const QString &Line : Description)
        Lines->Add(Line);
    PrintReport(Preview);
}

// Returns a reference, so the case without a current row needs an object that outlives the call;
// that is what the static empty hash is for. Labels then read an empty text. The reference into
// FRows holds only until the list is cleared or added to.
const QHash<QString, QString> &TfrmCollectionReportBase::Current() const {
    static const QHash<QString, QString> None;
    return FAt >= 0 && FAt < FRows.size() ? FRows[FAt].Values : None;
}

// The letter decides whether there is a text at all: without a method the date is left out too.
// "E" gives the date followed by "Electronic" and "P" the date followed by "Paper"; the comparison
// is case-sensitive.
QString TfrmCollectionReportBase::LastFileMethodName(TField *Date, TField *Method) {
    const QString Letter = Method ? Method->AsString().trimmed() : QString();
    if (Letter.isEmpty())
        return QString();
    return BillingReportDate(Date) + u' ' +
           (Letter == QLatin1String("E")   ? ClText("Electronic")
            : Letter == QLatin1String("P") ? ClText("Paper")
                                           : QString());
}

// Turns the current record into the texts that the labels print, keyed by field name. A null field
// becomes an empty text, the same as a name that isn't in the hash. Amounts are already formatted
// here, so sums have to be taken from the dataset's fields, as LayOutRows does, and not from these
// texts.
QHash<QString, QString> TfrmCollectionReportBase::RowValues(TDataSet &Data) {
    QHash<QString, QString> Values;
    for (TField *Field : Data.Fields()) {
        QString Text;
        if (Field->IsNull())
            Text = QString();
        else if (Field->DataType() == F::ftCurrency)
            Text = BillingReportMoney(Field->AsCurrency());
        else if (Field->DataType() == F::ftDateTime)
            Text = BillingReportDate(Field);
        else
            Text = Field->AsString();
        Values.insert(Field->FieldName(), Text);
    }
    // The LastFileMethod column marks a transaction table; other tables skip this part. It adds
    // three columns that no table holds, LastFileMethodName, LastInsPayment and LastPatPayment,
    // and it must follow the loop above because it reads the texts stored there.
    if (TField *Method = Data.FindField(QStringLiteral("LastFileMethod"))) {
        Values.insert(QStringLiteral("LastFileMethodName"),
                      LastFileMethodName(Data.FindField(QStringLiteral("LastFileDate")), Method));
        // Joins a payment's date and amount into one printed text. The date decides: if it is
        // empty the result is empty, whatever the amount holds.
        const auto Dated = [&Values](const char *Date, const char *Amount) {
            const QString Day = Values.value(QLatin1String(Date));
            return Day.isEmpty() ? QString() : Day + u' ' + Values.value(QLatin1String(Amount));
        };
        Values.insert(QStringLiteral("LastInsPayment"),
                      Dated("LastInsPaymentDate", "LastInsPaymentAmount"));
        Values.insert(QStringLiteral("LastPatPayment"),
                      Dated("LastPatPaymentDate", "LastPatPaymentAmount"));
    }
    return Values;
}

// Adds a patient's identity, address, phone and employer texts to a row that RowValues has already
// made. An unknown patient leaves Values as it was, so those labels print blank. The lookups move
// the queries of datPatientData, which is shared by all rows, so each text is copied into Values
// at once.
void TfrmCollectionReportBase::AddPartyDetails(int PatientID, QHash<QString, QString> &Values) {
    TdatPatientData &P = *datPatientData;
    if (!P.LookupPatient(PatientID))
        return;
    TDataSet *Patient = P.qryPatients;
    // A column the query doesn't have gives an empty text instead of a null pointer access.
    const auto Text = [](TDataSet *Data, const char *Name) {
        TField *Field = Data->FindField(QLatin1String(Name));
        return Field ? Field->AsString().trimmed() : QString();
    };
    Values.insert(QStringLiteral("SSN"), Text(Patient, "SocialSecurity"));
    Values.insert(QStringLiteral("BirthDate"),
                  BillingReportDate(Patient->FindField(QStringLiteral("BirthDate"))));
    Values.insert(QStringLiteral("DriversLicense"), Text(Patient, "DriversLicense"));
    const int AddressID = Patient->FieldByName(QStringLiteral("MailingAddressID"))->AsInteger();
    const int PhoneID = Patient->FieldByName(QStringLiteral("MainPhoneID"))->AsInteger();
    QStringList Address;
    // Street2 is added only when it has text, so the lines close up. With a street and no second
    // line, Address1 is the street, Address2 the city line and Address3 empty.
    if (AddressID > 0 && P.LookupPatientAddress(AddressID)) {
        Address << Text(P.qryPatAddr, "Street");
        if (!Text(P.qryPatAddr, "Street2").isEmpty())
            Address << Text(P.qryPatAddr, "Street2");
        Address << P.qryPatAddrCSZ();
    }
    // Writes all three keys even when fewer lines exist, since QStringList::value gives an empty
    // text past the end of the list.
    for (int Line = 0; Line < 3; ++Line)
        Values.insert(QStringLiteral("Address%1").arg(Line + 1), Address.value(Line));
    // Uses the number as its field displays it, not the stored text, and puts the phone type after
    // it when there is one.
    const auto Phone = [&Text](TDataSet *Data) {
        const QString Type = Text(Data, "PhoneType");
        TField *Number = Data->FindField(QStringLiteral("PhoneNumber"));
        return (Number ? Number->DisplayText().trimmed() : QString()) +
               (Type.isEmpty() ? QString() : u' ' + Type);
    };
    if (PhoneID > 0 && P.LookupPatientPhoneNumber(PhoneID))
        Values.insert(QStringLiteral("Phone"), Phone(P.qryPatFone));
    if (P.LookupPatientWorkPhoneNumber(PatientID))
        Values.insert(QStringLiteral("Work"), Phone(P.qryPatWorkPhone));
    // Looks for the employment as of today. The employer's name is read only when the lookup
    // succeeds and its query is open and stands on a record; otherwise the key is left out and the
    // label prints blank.
    if (P.LookupPatientEmployment(PatientID, Date()) && P.qryEmployerInfo->Active() &&
        !P.qryEmployerInfo->Eof())
        Values.insert(QStringLiteral("Employer"), Text(P.qryEmployerInfo, "EmployerName"));
}

// Makes a band that prints for rows of one kind. Enabled is read anew for every row, so LayOutRows
// can switch a band on or off after it was made. A row whose bands are all off still takes its
// turn in OnNeedData but prints nothing. Printed may be empty; when given, it runs only if the
// band is going to print.
TQRCustomBand *TfrmCollectionReportBase::AddRowBand(const QString &Name, int Kind, double Height,
                                                    const std::function<void()> &Printed) {
    auto *Band = new TQRSubDetail(qrpReport);
    Band->SetName(Name);
    Band->Height = Height;
    Band->BeforePrint = [this, Kind, Band, Printed](TQRCustomBand *, bool &Print) {
        Print = Band->Enabled && FAt >= 0 && FAt < FRows.size() && FRows[FAt].Kind == Kind;
        if (Print && Printed)
            Printed();
    };
    return Band;
}

TQRCustomLabel *TfrmCollectionReportBase::AddValue(TQRCustomBand *Band, const QString &Field,
                                                   double Left, double Top, double Width,
                                                   bool Right) {
    // The position goes into the label's name so that a field shown on two bands gets two names:
    // SSN at 0.27 becomes txtSSN27 and at 0.02 txtSSN2. The text is looked up by Field through
    // Current() when the label prints, so one label serves all rows of its band.
    TQRCustomLabel *Label =
        AddBillingReportText(Band, QStringLiteral("txt") + Field + QString::number(Top * 100), Left,
                             Top, Width, [this, Field] { return Current().value(Field); });
    if (Right)
        Label->Alignment = TAlignment::taRightJustify;
    return Label;
}

TQRLabel *TfrmCollectionReportBase::AddCaption(TQRCustomBand *Band, const QString &Name,
                                               const QString &Caption, double Left, double Top,
                                               double Width, bool Right) {
    TQRLabel *Label = AddLabel(Band, Name, Caption, Left, Top, Width);
    Label->Font()->SetStyle(fsBold);
    if (Right)
        Label->Alignment = TAlignment::taRightJustify;
    return Label;
}

// Lays out the address on the left and two columns of details beside it, three lines high. The
// values come from AddPartyDetails, so a row for this band has to go through it first. Without
// Employment the Work and Employer lines are left out and the other details keep their places.
void TfrmCollectionReportBase::AddPartyBlock(TQRCustomBand *Band, double Top, bool Employment) {
    // The band's name goes in front of the caption names, which keeps them apart from captions for
    // the same fields elsewhere on the form.
    const QString Prefix = Band->Name();
    const auto Small = [](TQRCustomLabel *Label) {
        Label->Font()->SetSize(8);
        return Label;
    };
    Small(
        AddCaption(Band, Prefix + QStringLiteral("lblAddress"), ClText("Address"), 0.3, Top, 0.6));
    for (int Line = 0; Line < 3; ++Line)
        Small(
            AddValue(Band, QStringLiteral("Address%1").arg(Line + 1), 0.9, Top + Line * 0.16, 2.4));
    struct TClDetail {
        const char *Caption;
        const char *Field;
        double Left;
        double Row;
    };
    const TClDetail Details[] = {
        {"Phone", "Phone", 3.4, 0},           {"Work", "Work", 3.4, 1},
        {"Employer", "Employer", 3.4, 2},     {"SSN", "SSN", 5.75, 0},
        {"Birth Date", "BirthDate", 5.75, 1}, {"Driver's Lic.", "DriversLicense", 5.75, 2}};
    for (const TClDetail &D : Details) {
        if (!Employment && (QLatin1String(D.Field) == QLatin1String("Work") ||
                            QLatin1String(D.Field) == QLatin1String("Employer")))
            continue;
        // Lines are 0.16 apart: with Top at 0.27, the third one (Row 2) lands at 0.59.
        const double Y = Top + D.Row * 0.16;
        const bool Right = D.Left > 5;
        Small(AddCaption(Band, Prefix + QStringLiteral("lbl") + QLatin1String(D.Field),
                         ClText(D.Caption), D.Left, Y, Right ? 0.8 : 0.65));
        // The widths make the columns meet without overlapping. The middle one starts at 3.4, its
        // value at 4.05, and ends at 5.7, just before the right one at 5.75, which ends at 7.5.
        Small(AddValue(Band, QLatin1String(D.Field), D.Left + (Right ? 0.8 : 0.65), Y,
                       Right ? 0.95 : 1.65));
    }
}

// Patients are counted while their member rows are laid out. When members aren't itemized the
// count stays 0 and says nothing, so "N/A" is shown instead.
QString TfrmCollectionReportBase::PatientCount(int Count, bool Itemized) {
    return Itemized ? QString::number(Count) : ClText("N/A");
}

// Takes functions rather than finished texts because it is called from the constructors, when the
// totals are still zero. LayOutRows works them out later, and the functions read them from the
// form.
void TfrmCollectionReportBase::AddGrandTotals(
    std::initializer_list<std::pair<const char *, std::function<QString()>>> Totals) {
    auto *Summary = new TQRBand(qrpReport);
    Summary->SetName(QStringLiteral("bndSummary"));
    Summary->BandType = TQRBandType::rbSummary;
    // The height grows with the number of totals. Five lines give 0.45 + 0.90 = 1.35, with the
    // last line at 0.32 + 4 * 0.18 = 1.04.
    Summary->Height = 0.45 + 0.18 * double(Totals.size());
    AddCaption(Summary, QStringLiteral("lblGrandTotals"), ClText("Grand Totals"), 0.05, 0.1, 1.5);
    double Top = 0.32;
    int I = 0;
    for (const auto &[Caption, Value] : Totals) {
        AddCaption(Summary, QStringLiteral("lblTotal%1").arg(I), ClText(Caption), 0.3, Top, 1.6);
        // The counter moves on only here, after the caption was named, so a caption and its value
        // carry the same number.
        AddBillingReportText(Summary, QStringLiteral("txtTotal%1").arg(I++), 1.9, Top, 1.2, Value)
            ->Alignment = TAlignment::taRightJustify;
        Top += 0.18;
    }
}

// Makes the bands for members and their charges, which both forms share; the forms differ in the
// member columns and in the caption of the charge balance. The LayOutRows methods switch these
// bands by name, "bndMember" and "bndMemberHeader" in full and the others by the prefix
// "bndTransaction", so a renamed band would no longer follow the options.
void TfrmCollectionReportBase::AddMemberBands(std::initializer_list<TColumn> Members,
                                              const QString &BalanceCaption) {
    TQRCustomBand *Header = AddRowBand(QStringLiteral("bndMemberHeader"), ckMemberHeader, 0.2);
    TQRCustomBand *Member = AddRowBand(QStringLiteral("bndMember"), ckMember, 0.19);
    for (const TColumn &M : Members) {
        AddCaption(Header, QStringLiteral("lblMember") + QLatin1String(M.Field), ClText(M.Caption),
                   M.Left, 0.02, M.Width, M.Right)
            ->Font()
            ->SetSize(8);
        AddValue(Member, QLatin1String(M.Field), M.Left, 0.02, M.Width, M.Right)
            ->Font()
            ->SetSize(8);
    }
    TQRCustomBand *TransHeader =
        AddRowBand(QStringLiteral("bndTransactionHeader"), ckTransactionHeader, 0.18);
    TQRCustomBand *Trans = AddRowBand(QStringLiteral("bndTransaction"), ckTransaction, 0.17);
    AddTransactionColumns(TransHeader, Trans, BalanceCaption);
    // Has no labels; its height alone sets a gap after a member's charges.
    AddRowBand(QStringLiteral("bndTransactionFooter"), ckTransactionFooter, 0.08);
}

void TfrmCollectionReportBase::AddTransactionColumns(TQRCustomBand *Header, TQRCustomBand *Rows,
                                                     const QString &BalanceCaption) {
    struct TClColumn {
        QString Caption;
        const char *Field;
        double Left;
        double Width;
        bool Right;
    };
    // One entry places both the caption and the value, which keeps them lined up on their two
    // bands. The last three fields are not columns of the table but texts that RowValues derives.
    const TClColumn Columns[] = {
        {ClText("Date"), "TransactionDate", 0.6, 0.75, false},
        {ClText("Transaction Type"), "TransactionTypeName", 1.4, 1.05, false},
        {ClText("Amount"), "TransactionAmount", 2.45, 0.8, true},
        {BalanceCaption, "TransactionBalance", 3.3, 0.8, true},
        {ClText("Last Filed"), "LastFileMethodName", 4.2, 1.1, false},
        {ClText("Last Insurance Payment"), "LastInsPayment", 5.3, 1.2, false},
        {ClText("Last Patient Payment"), "LastPatPayment", 6.5, 1.0, false}};
    for (const TClColumn &C : Columns) {
        TQRLabel *Caption = AddCaption(Header, QStringLiteral("lblTrans") + QLatin1String(C.Field),
                                       C.Caption, C.Left, 0.02, C.Width, C.Right);
        Caption->Font()->SetSize(7);
        TQRCustomLabel *Value =
            AddValue(Rows, QLatin1String(C.Field), C.Left, 0.02, C.Width, C.Right);
        Value->Font()->SetSize(7);
    }
}

// -- by patient ----------------------------------------------------------------------------------

TfrmCollectionReportByPatientBalance::TfrmCollectionReportByPatientBalance(TComponent *AOwner)
    : TfrmCollectionReportBase(AOwner) {
    SetCaption(ClText("Collection Report By Patient Balance"));
    qrpReport->ReportTitle = ClText("Collection Report By Patient Balance");
    // The three tables form a tree without being linked to each other: ResponsiblePatientID leads
    // from a family to its members and PatientID from a member to the charges. OrderID holds the
    // print order in each.
    cdsFamily = ClTable(this, "cdsFamily",
                        {{"ResponsiblePatientID", F::ftInteger},
                         {"PatientName", F::ftString},
                         {"FamilyInsBalance", F::ftCurrency},
                         {"FamilyPatBalance", F::ftCurrency},
                         {"FamilyTotalBalance", F::ftCurrency},
                         {"OrderID", F::ftInteger}});
    cdsMember = ClTable(this, "cdsMember",
                        {{"PatientID", F::ftInteger},
                         {"ResponsiblePatientID", F::ftInteger},
                         {"PatientName", F::ftString},
                         {"PatientInsBalance", F::ftCurrency},
                         {"PatientPatBalance", F::ftCurrency},
                         {"PatientTotalBalance", F::ftCurrency},
                         {"OrderID", F::ftInteger}});
    cdsTransaction = ClTransactionTable(this, "LastStatementDate", F::ftDateTime);

    // The family with its responsible party.
    TQRCustomBand *Family = AddRowBand(QStringLiteral("bndFamily"), ckFamily, 0.82);
    SetHeaderColor(Family);
    AddCaption(Family, QStringLiteral("lblFamily"), ClText("Family"), 0.05, 0.03, 0.55);
    AddValue(Family, QStringLiteral("ResponsiblePatientID"), 0.6, 0.03, 0.45);
    AddValue(Family, QStringLiteral("PatientName"), 1.05, 0.03, 1.95)->Font()->SetStyle(fsBold);
    const struct {
        const char *Caption;
        const char *Field;
        double Left;
        double CaptionWidth;
    } Balances[] = {{"Family Balance", "FamilyPatBalance", 3.05, 0.8},
                    {"Ins. Balance", "FamilyInsBalance", 4.75, 0.65},
                    {"Total Balance", "FamilyTotalBalance", 6.25, 0.7}};
    for (const auto &B : Balances) {
        TQRLabel *Caption = AddCaption(Family, QStringLiteral("lbl") + QLatin1String(B.Field),
                                       ClText(B.Caption), B.Left, 0.05, B.CaptionWidth);
        Caption->Font()->SetSize(7);
        // The value starts where its caption ends and is cut so as not to pass 7.45. The first two
        // get the full 0.8; Total Balance starts at 6.25 + 0.7 = 6.95 and gets 0.5.
        const double ValueLeft = B.Left + B.CaptionWidth;
        AddValue(Family, QLatin1String(B.Field), ValueLeft, 0.03, std::min(0.8, 7.45 - ValueLeft),
                 true)
            ->Font()
            ->SetStyle(fsBold);
    }
    AddPartyBlock(Family, 0.27, true);

    // SSN, BirthDate and DriversLicense are not in cdsMember; AddPartyDetails puts them into each
    // member's row.
    AddMemberBands({{"ID", "PatientID", 0.3, 0.45, false},
                    {"Patient", "PatientName", 0.8, 1.9, false},
                    {"Social Sec. #", "SSN", 2.75, 0.85, false},
                    {"Birth Date", "BirthDate", 3.65, 0.75, false},
                    {"Driver's Lic.", "DriversLicense", 4.45, 0.8, false},
                    {"Patient", "PatientPatBalance", 5.25, 0.7, true},
                    {"Ins. Balance", "PatientInsBalance", 6.0, 0.7, true},
                    {"Total Balance", "PatientTotalBalance", 6.75, 0.75, true}},
                   ClText("Balance"));

    AddGrandTotals({{"Number of Familes", [this] { return QString::number(NumFamilies); }},
                    {"Number of Patients",
                     [this] { return PatientCount(NumPatients, Options.ItemizeFamilyMembers); }},
                    {"Patient Balance", [this] { return BillingReportMoney(PatBal); }},
                    {"Insurance Balance", [this] { return BillingReportMoney(InsBal); }},
                    {"Total Balance", [this] { return BillingReportMoney(Total); }}});
}

TfrmCollectionReportByPatientBalance::~TfrmCollectionReportByPatientBalance() = default;

// Walks families, their members and the members' charges, and appends a row for each thing to
// print. A family with one member and two charges gives seven rows: family, member header, member,
// transaction header, two transactions and the footer. The totals start from zero here because the
// form may be laid out more than once.
void TfrmCollectionReportByPatientBalance::LayOutRows() {
    NumFamilies = NumPatients = 0;
    PatBal = InsBal = Total = Currency();
    // Charges hang under members, so they need both options: itemized transactions without
    // itemized members print nothing more than the families.
    for (TQRCustomBand *Band : qrpReport->Bands()) {
        const QString Name = Band->Name();
        if (Name == QLatin1String("bndMemberHeader") || Name == QLatin1String("bndMember"))
            Band->Enabled = Options.ItemizeFamilyMembers;
        else if (Name.startsWith(QLatin1String("bndTransaction")))
            Band->Enabled = Options.ItemizeFamilyMembers && Options.ItemizeTransactions;
    }
    // Both tables are read once into groups, so the loops below look rows up in memory and don't
    // have to move the cursors for each family or member.
    const auto Members =
        ClGroups(*cdsMember, QStringLiteral("ResponsiblePatientID"), QStringLiteral("OrderID"));
    const auto Charges =
        ClGroups(*cdsTransaction, QStringLiteral("PatientID"), QStringLiteral("OrderID"));
    for (cdsFamily->SetIndexFieldNames(QStringLiteral("OrderID")), cdsFamily->First();
         !cdsFamily->Eof(); cdsFamily->Next()) {
        TPrintedRow Family{ckFamily, RowValues(*cdsFamily)};
        const int Responsible =
            cdsFamily->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger();
        AddPartyDetails(Responsible, Family.Values);
        FRows << Family;
        ++NumFamilies;
        // The sums come from the family fields, so they are complete even when no members are
        // itemized.
        PatBal += cdsFamily->FieldByName(QStringLiteral("FamilyPatBalance"))->AsCurrency();
        InsBal += cdsFamily->FieldByName(QStringLiteral("FamilyInsBalance"))->AsCurrency();
        Total += cdsFamily->FieldByName(QStringLiteral("FamilyTotalBalance"))->AsCurrency();
        if (!Options.ItemizeFamilyMembers)
            continue;
        FRows << TPrintedRow{ckMemberHeader, {}};
        // Values is a copy on purpose: AddPartyDetails writes into it, and the groups stay as they
        // were read.
        for (QHash<QString, QString> Values : Members.value(QString::number(Responsible))) {
            AddPartyDetails(Values.value(QStringLiteral("PatientID")).toInt(), Values);
            const QString PatientID = Values.value(QStringLiteral("PatientID"));
            FRows << TPrintedRow{ckMember, Values};
            ++NumPatients;
            if (!Options.ItemizeTransactions)
                continue;
            FRows << TPrintedRow{ckTransactionHeader, {}};
            for (const auto &Charge : Charges.value(PatientID))
                FRows << TPrintedRow{ckTransaction, Charge};
            FRows << TPrintedRow{ckTransactionFooter, {}};
        }
    }
}

// -- by insurance --------------------------------------------------------------------------------

TfrmCollectionReportByInsuranceBalance::TfrmCollectionReportByInsuranceBalance(TComponent *AOwner)
    : TfrmCollectionReportBase(AOwner) {
    SetCaption(ClText("Collection Report By Insurance Balance"));
    qrpReport->ReportTitle = ClText("Collection Report By Insurance Balance");
    datInsuranceData = new TdatInsuranceData(this);
    cdsInsurance = ClTable(this, "cdsInsurance",
                           {{"InsuranceID", F::ftInteger},
                            {"InsuranceName", F::ftString},
                            {"TotalBalance", F::ftCurrency},
                            {"OrderID", F::ftInteger}});
    // InsuranceID is part of the family, member and charge rows because the same family can stand
    // under more than one insurance, with a balance for each.
    cdsFamily = ClTable(this, "cdsFamily",
                        {{"ResponsiblePatientID", F::ftInteger},
                         {"InsuranceID", F::ftInteger},
                         {"PatientName", F::ftString},
                         {"FamilyInsBalance", F::ftCurrency},
                         {"OrderID", F::ftInteger}});
    cdsMember = ClTable(this, "cdsMember",
                        {{"PatientID", F::ftInteger},
                         {"ResponsiblePatientID", F::ftInteger},
                         {"PatientName", F::ftString},
                         {"PatientInsBalance", F::ftCurrency},
                         {"OrderID", F::ftInteger},
                         {"ClaimIDNumber", F::ftString},
                         {"GroupNumber", F::ftString},
                         {"InsuranceID", F::ftInteger}});
    cdsTransaction = ClTransactionTable(this, "InsuranceID", F::ftInteger);

    TQRCustomBand *Insurance = AddRowBand(QStringLiteral("bndInsurance"), ckInsurance, 0.82);
    AddCaption(Insurance, QStringLiteral("lblInsurance"), ClText("Insurance"), 0.05, 0.05, 0.8);
    AddValue(Insurance, QStringLiteral("InsuranceName"), 0.85, 0.05, 3.5)->Font()->SetStyle(fsBold);
    AddCaption(Insurance, QStringLiteral("lblInsTotalBalance"), ClText("Total Balance"), 5.0, 0.05,
               1.0);
    AddValue(Insurance, QStringLiteral("TotalBalance"), 6.0, 0.05, 1.45, true)
        ->Font()
        ->SetStyle(fsBold);
    // These keys are filled by LayOutRows from the company's data. Rows of the party block use the
    // same names for a patient's address, but a label reads only the row being printed, so the two
    // don't mix.
    for (int Line = 0; Line < 3; ++Line)
        AddValue(Insurance, QStringLiteral("Address%1").arg(Line + 1), 0.85, 0.27 + Line * 0.17,
                 3.0);
    AddValue(Insurance, QStringLiteral("Phone"), 4.0, 0.27, 2.5);

    TQRCustomBand *Family = AddRowBand(QStringLiteral("bndFamily"), ckFamily, 0.24);
    SetHeaderColor(Family);
    AddCaption(Family, QStringLiteral("lblRespParty"), ClText("Resp. Party"), 0.2, 0.03, 0.85);
    AddValue(Family, QStringLiteral("ResponsiblePatientID"), 1.05, 0.03, 0.5);
    AddValue(Family, QStringLiteral("PatientName"), 1.6, 0.03, 2.6);
    AddCaption(Family, QStringLiteral("lblFamilyInsBalance"), ClText("Family Insurance Balance"),
               4.3, 0.03, 1.9);
    AddValue(Family, QStringLiteral("FamilyInsBalance"), 6.2, 0.03, 1.25, true);
    // A second band of the family kind, so one family row feeds both. Being separate, it can be
    // turned off without losing the line with the name and balance.
    TQRCustomBand *Party = AddRowBand(QStringLiteral("bndRespParty"), ckFamily, 0.56);
    AddPartyBlock(Party, 0.03, false);

    AddMemberBands({{"ID", "PatientID", 0.3, 0.45, false},
                    {"Patient", "PatientName", 0.8, 2.0, false},
                    {"Social Sec. #", "SSN", 2.85, 0.9, false},
                    {"Birth Date", "BirthDate", 3.8, 0.8, false},
                    {"Driver's Lic.", "DriversLicense", 4.65, 0.85, false},
                    {"Claim ID", "ClaimIDNumber", 5.55, 1.05, false},
                    {"Ins. Balance", "PatientInsBalance", 6.65, 0.85, true}},
                   ClText("Owed by Ins."));

    AddGrandTotals({{"Number of Insurance", [this] { return QString::number(NumInsurance); }},
                    {"Number of Patients",
                     [this] { return PatientCount(NumPatients, Options.ItemizeFamilyMembers); }},
                    {"Total Balance", [this] { return BillingReportMoney(Total); }}});
}

TfrmCollectionReportByInsuranceBalance::~TfrmCollectionReportByInsuranceBalance() = default;

// Lays out the tree one level deeper than the patient form, with the insurance on top. Families,
// members and charges all have to match the current InsuranceID, so a patient's amounts under one
// company don't show up under another.
void TfrmCollectionReportByInsuranceBalance::LayOutRows() {
    NumInsurance = NumFamilies = NumPatients = 0;
    Total = Currency();
    const bool Members = Options.ItemizeFamilyMembers;
    const bool Charges = Members && Options.ItemizeTransactions;
    for (TQRCustomBand *Band : qrpReport->Bands()) {
        const QString Name = Band->Name();
        // Turning the accounts off hides only these two bands. The family rows are still added and
        // counted below, and the members under them still print when they are itemized.
        if (Name == QLatin1String("bndFamily"))
            Band->Enabled = Options.ShowPatientAccounts;
        else if (Name == QLatin1String("bndRespParty"))
            Band->Enabled = Options.ShowPatientAccounts && Options.PrintRespPartyInfo;
        else if (Name == QLatin1String("bndMemberHeader") || Name == QLatin1String("bndMember"))
            Band->Enabled = Members;
        else if (Name.startsWith(QLatin1String("bndTransaction")))
            Band->Enabled = Charges;
    }
    const auto Families =
        ClGroups(*cdsFamily, QStringLiteral("InsuranceID"), QStringLiteral("OrderID"));
    // Members are chosen by insurance and responsible party together, and charges by insurance and
    // patient, so both are kept as flat lists and searched in the loops below.
    const auto MemberRows = ClRows(*cdsMember, QStringLiteral("OrderID"));
    const auto ChargeRows = ClRows(*cdsTransaction, QStringLiteral("OrderID"));
    for (cdsInsurance->SetIndexFieldNames(QStringLiteral("OrderID")), cdsInsurance->First();
         !cdsInsurance->Eof(); cdsInsurance->Next()) {
        TPrintedRow Insurance{ckInsurance, RowValues(*cdsInsurance)};
        const QString InsuranceID = Insurance.Values.value(QStringLiteral("InsuranceID"));
        // A company that isn't found still gets its row with the name and balance from
        // cdsInsurance; only the address and phone stay blank.
        if (datInsuranceData->LookupInsurance(InsuranceID.toInt())) {
            TDataSet *Company = datInsuranceData->qryInsComp;
            const int AddressID =
                Company->FieldByName(QStringLiteral("CLAIMADDRESSID"))->AsInteger();
            // This column may be absent from the query, hence FindField and the fallback to 0,
            // which skips the phone lookup.
            TField *PhoneField = Company->FindField(QStringLiteral("MAINPHONENUMBERID"));
            const int PhoneID = PhoneField ? PhoneField->AsInteger() : 0;
            QStringList Address;
            if (AddressID > 0 && datInsuranceData->LookupInsuranceAddress(AddressID)) {
                TDataSet *A = datInsuranceData->qryInsAddr;
                const auto Text = [A](const char *Name) {
                    return A->FieldByName(QLatin1String(Name))->AsString().trimmed();
                };
                Address << Text("STREET");
                if (!Text("STREET2").isEmpty())
                    Address << Text("STREET2");
                // The zip code as its field shows it; a five-digit one without the dash.
                QString Zip = A->FieldByName(QStringLiteral("ZIPCODE"))->DisplayText().trimmed();
                if (Zip.endsWith(u'-'))
                    Zip.chop(1);
                Address << ZOLTLib::BuildCSZ(Text("CITY"), Text("STATE"), Zip);
            }
            for (int Line = 0; Line < 3; ++Line)
                Insurance.Values.insert(QStringLiteral("Address%1").arg(Line + 1),
                                        Address.value(Line));
            if (PhoneID > 0 && datInsuranceData->LookupInsurancePhoneNumber(PhoneID)) {
                TDataSet *P = datInsuranceData->qryInsFone;
                const QString Type = P->FieldByName(QStringLiteral("PHONETYPE"))->AsString();
                Insurance.Values.insert(
                    QStringLiteral("Phone"),
                    P->FieldByName(QStringLiteral("PHONENUMBER"))->DisplayText() +
                        (Type.isEmpty() ? QString() : u' ' + Type));
            }
        }
        // The row is copied into the list, so the address and phone have to be in Insurance.Values
        // before this point.
        FRows << Insurance;
        ++NumInsurance;
        Total += cdsInsurance->FieldByName(QStringLiteral("TotalBalance"))->AsCurrency();
        for (QHash<QString, QString> Family : Families.value(InsuranceID)) {
            const QString Responsible = Family.value(QStringLiteral("ResponsiblePatientID"));
            // The patient lookups are made for the responsible party only when its details are
            // wanted; the family's line prints without them.
            if (Options.PrintRespPartyInfo)
                AddPartyDetails(Responsible.toInt(), Family);
            FRows << TPrintedRow{ckFamily, Family};
            ++NumFamilies;
            if (!Members)
                continue;
            // The header waits for the first member that matches, so a family without member rows
            // under this insurance gets no empty heading.
            bool Header = false;
            for (QHash<QString, QString> Member : MemberRows) {
                // Both sides are texts made by RowValues from integer fields, so comparing them is
                // the same as comparing the IDs. A member row for the same family under another
                // insurance is passed over here.
                if (Member.value(QStringLiteral("InsuranceID")) != InsuranceID ||
                    Member.value(QStringLiteral("ResponsiblePatientID")) != Responsible)
                    continue;
                if (!Header) {
                    FRows << TPrintedRow{ckMemberHeader, {}};
                    Header = true;
                }
                const QString PatientID = Member.value(QStringLiteral("PatientID"));
                AddPartyDetails(PatientID.toInt(), Member);
                FRows << TPrintedRow{ckMember, Member};
                ++NumPatients;
                if (!Charges)
                    continue;
                FRows << TPrintedRow{ckTransactionHeader, {}};
                for (const auto &Charge : ChargeRows)
                    if (Charge.value(QStringLiteral("InsuranceID")) == InsuranceID &&
                        Charge.value(QStringLiteral("PatientID")) == PatientID)
                        FRows << TPrintedRow{ckTransaction, Charge};
                // Closes the member's charges and is added even when none matched, so the
                // transaction header and footer come in pairs.
                FRows << TPrintedRow{ckTransactionFooter, {}};
            }
        }
    }
}
