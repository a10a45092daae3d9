/*
 * Prints claims on the CMS-1500 paper form, or a sample page of placeholder text. TICMS1500 reads
 * the options and runs TfrmCMS1500, whose constructor builds the labels from tables and whose
 * SetUpCMS1500 hooks the band events. In a real run the page header event calls FillClaim, which
 * fills the boxes and loads the lines into memSubTrans and FLines; the line band then prints them
 * and adds up the totals, and the footer writes those. FFillTotals, FLineCounter and FLineIndex
 * carry the page state from one event to the next.
 */
#include "CMS1500.h"

#include "uClaimData.h"
#include "uEDIInclude.h"
#include "uEDIPlugInManager.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTPlugInClientHelper.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Report/QuickRpt.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QList>

#include <vector>

KV_DEFINE_CLASS(TfrmCMS1500, TfrmPaperClaimReport)

namespace {

QString CmsText(const char *Source) {
    return QCoreApplication::translate("CMS1500", Source);
}

constexpr double CmsMmPerInch = 25.4;
// A page holds six service lines.
constexpr int CmsLinesPerPage = 6;
// The provider-number type of a laboratory's CLIA number.
constexpr int CmsCLIANumberType = -1;

// CreateLayout centres both C and X; X sets the check boxes apart in the tables.
enum TCmsAlign { L, C, R, X };

// CreateLayout divides the measures by 25.4 to get inches: a Left of 95.25 becomes 3.75, the same
// value the address margin option falls back to.
struct TCmsField {
    const char *Name;
    double Left;
    double Top;
    double Width;
    TCmsAlign Align;
    // Emptied when a new claim (or line) is filled.
    bool Cleared;
};

// Fields of the page header: left, top, width in millimetres from the band's top-left corner.
const TCmsField CmsHeader[] = {
    {"lblInsuranceName", 95.25, 5.3, 71.2, L, true},
    {"lblInsuranceStreet", 95.25, 9.5, 71.2, L, true},
    {"lblInsuranceStreet2", 95.25, 13.8, 71.2, L, true},
    {"lblInsuranceCSZ", 95.25, 18.0, 71.2, L, true},
    {"lblCorrected", 175.7, 13.8, 20.4, L, false},
    {"lblLevel", 175.7, 18.0, 20.4, L, false},
    {"lblInsuranceTypeMedicare", 0.5, 30.2, 4.5, X, false},
    {"lblInsuranceTypeMedicaid", 17.5, 30.2, 4.5, X, false},
    {"lblInsuranceTypeChampus", 35.2, 30.2, 4.5, X, false},
    {"lblInsuranceTypeChampVA", 57.9, 30.2, 4.5, X, false},
    {"lblInsuranceTypeGroupHealthPlan", 75.7, 30.2, 4.5, X, false},
    {"lblInsuranceTypeFECA", 96.0, 30.2, 4.5, X, false},
    {"lblInsuranceTypeOther", 111.7, 30.2, 4.5, X, false},
    {"lblInsuredIDNumber", 128.1, 30.2, 56.1, L, true},
    {"lblPatientName", 4.2, 38.6, 67.2, L, true},
    {"lblPatientBirthDate", 78.3, 38.6, 24.6, L, true},
    {"lblPatientSexMale", 103.7, 38.6, 4.2, X, false},
    {"lblPatientSexFemale", 116.9, 38.6, 4.2, X, false},
    {"lblInsuredName", 128.1, 38.6, 56.1, L, true},
    {"lblPatientAddress", 4.2, 47.1, 66.9, L, true},
    {"lblPatientCity", 4.2, 55.6, 50.0, L, true},
    {"lblPatientState", 62.4, 55.6, 10.3, C, true},
    {"lblPatientZipcode", 4.2, 64.0, 33.1, L, true},
    {"lblPatientPhoneNumber", 37.8, 64.0, 31.5, L, true},
    {"lblRelationshipSelf", 82.5, 47.6, 4.5, X, false},
    {"lblRelationshipSpouse", 94.2, 47.6, 4.5, X, false},
    {"lblRelationshipChild", 103.7, 47.6, 4.5, X, false},
    {"lblRelationshipOther", 116.9, 47.6, 4.5, X, false},
    {"lblInsuredAddress", 128.1, 47.6, 56.1, L, true},
    {"lblInsuredCity", 128.1, 55.0, 50.0, L, true},
    {"lblInsuredState", 186.3, 55.0, 10.3, C, true},
    {"lblInsuredZipcode", 128.1, 64.0, 32.8, L, true},
    {"lblInsuredPhoneNumber", 164.3, 64.0, 31.5, L, true},
    {"lblOtherInsuredName", 4.2, 72.5, 67.2, L, true},
    {"lblOtherClaimIDNumber", 4.2, 81.0, 67.2, L, true},
    {"lblReserved10d", 77.3, 106.4, 47.4, L, true},
    {"lblOtherInsuredPlanName", 4.2, 106.4, 67.2, L, true},
    {"lblConditionRelatedToEmploymentYes", 86.8, 81.0, 3.4, X, false},
    {"lblConditionRelatedToEmploymentNo", 101.9, 81.0, 3.4, X, false},
    {"lblConditionRelatedToAutoAccidentYes", 86.8, 89.4, 3.4, X, false},
    {"lblConditionRelatedToAutoAccidentNo", 101.9, 89.4, 3.4, X, false},
    {"lblConditionAutoState", 112.2, 89.4, 6.6, C, true},
    {"lblConditionRelatedToOtherYes", 86.8, 97.9, 3.4, X, false},
    {"lblConditionRelatedToOtherNo", 101.9, 97.9, 3.4, X, false},
    {"lblInsuredPolicyGroup", 128.1, 72.5, 35.7, L, true},
    {"lblInsuredBirthDate", 135.5, 81.5, 27.5, L, true},
    {"lblInsuredSexMale", 169.9, 81.0, 4.5, X, false},
    {"lblInsuredSexFemale", 187.9, 81.0, 4.5, X, false},
    {"lblOtherClaimIDQual", 126.5, 89.4, 5.8, L, true},
    {"lblOtherClaimID", 134.1, 89.4, 65.6, L, true},
    {"lblInsuredPlanName", 128.1, 97.9, 72.0, L, true},
    {"lblAnotherBenefitYes", 129.4, 106.4, 4.5, X, false},
    {"lblAnotherBenefitNo", 142.6, 106.4, 4.5, X, false},
    {"lblPatientSigned", 19.1, 122.2, 61.6, L, true},
    {"lblPatientSignedDate", 92.6, 122.2, 24.6, L, true},
    {"lblInsuredSigned", 140.5, 122.2, 58.7, L, true},
    {"lblDateOfCurrent", 4.8, 131.8, 24.6, L, true},
    {"lblDateOfCurrentQual", 38.9, 131.8, 6.6, L, true},
    {"lblOtherDateQual", 76.7, 131.8, 6.6, L, true},
    {"lblOtherDate", 94.7, 131.8, 24.6, L, true},
    {"lblPatientNoWorkStart", 136.5, 131.8, 24.6, L, true},
    {"lblPatientNoWorkEnd", 172.8, 131.8, 24.6, L, true},
    {"lblReferringNameQual", 3.4, 140.2, 5.8, L, true},
    {"lblReferringName", 10.6, 140.2, 59.5, L, true},
    {"lblReferringOtherIDQual", 75.1, 136.5, 5.6, L, true},
    {"lblReferringOtherID", 81.8, 136.5, 28.8, L, true},
    {"lblReferringNPI", 81.8, 140.2, 28.8, L, true},
    {"lblPatientHospitalStart", 136.5, 140.2, 24.6, L, true},
    {"lblPatientHospitalEnd", 172.8, 140.2, 24.6, L, true},
    {"lblReserved19a", 4.2, 147.1, 25.7, L, true},
    {"lblReserved19b", 30.7, 147.1, 63.8, L, true},
    {"lblReserved19c", 95.2, 147.1, 23.5, R, true},
    {"lblLabChargesYes", 129.6, 148.4, 4.5, X, false},
    {"lblLabChargesNo", 141.8, 148.4, 4.5, X, false},
    {"lblOutsideLabCharges", 153.5, 148.4, 22.5, R, true},
    {"lblICDIndicator", 104.8, 153.2, 3.7, C, true},
    {"lblDiagnosis1", 6.3, 157.2, 19.3, L, true},
    {"lblDiagnosis2", 40.2, 157.2, 19.3, L, true},
    {"lblDiagnosis3", 72.0, 157.2, 19.3, L, true},
    {"lblDiagnosis4", 105.3, 157.2, 19.3, L, true},
    {"lblDiagnosis5", 6.3, 161.7, 19.3, L, true},
    {"lblDiagnosis6", 40.2, 161.7, 19.3, L, true},
    {"lblDiagnosis7", 72.0, 161.7, 19.3, L, true},
    {"lblDiagnosis8", 105.3, 161.7, 19.3, L, true},
    {"lblDiagnosis9", 6.3, 165.9, 19.3, L, true},
    {"lblDiagnosis10", 40.2, 165.9, 19.3, L, true},
    {"lblDiagnosis11", 72.0, 165.9, 19.3, L, true},
    {"lblDiagnosis12", 105.3, 165.9, 19.3, L, true},
    {"lblMedicaidCode", 129.1, 157.2, 28.8, L, true},
    {"lblOriginalRefNumber", 159.8, 157.2, 38.4, L, true},
    {"lblPriorAuthNum", 129.1, 165.6, 69.1, L, true},
};

// Fields of a service line.
const TCmsField CmsLine[] = {
    {"lblLineItemOtherDesc", 3.2, 0.0, 158.5, L, true},
    {"lblRenderingOtherIDQual", 163.2, 0.0, 6.9, C, true},
    {"lblRenderingOtherID", 172.2, 0.0, 27.3, L, true},
    {"lblDateFrom", 3.2, 4.2, 21.4, L, true},
    {"lblDateTo", 25.7, 4.2, 21.4, L, true},
    {"lblPOS", 47.4, 4.2, 5.6, C, true},
    {"lblEMG", 54.0, 4.2, 5.6, C, true},
    {"lblProcedure", 62.4, 4.2, 18.3, C, true},
    {"lblProcedureCodeModifier1", 83.6, 4.2, 5.6, L, true},
    {"lblProcedureCodeModifier2", 90.8, 4.2, 5.6, L, true},
    {"lblProcedureCodeModifier3", 98.2, 4.2, 5.6, L, true},
    {"lblProcedureCodeModifier4", 105.6, 4.2, 5.6, L, true},
    {"lblDiagCode", 112.4, 4.2, 11.6, C, true},
    {"lblCharges", 127.3, 4.2, 18.3, R, true},
    {"lblDays", 146.6, 4.2, 10.8, C, true},
    {"lblEPSDT", 157.4, 4.2, 5.6, C, true},
    {"lblRenderingNPI", 172.2, 4.2, 27.3, L, true},
};

// Fields of the page footer.
const TCmsField CmsFooter[] = {
    {"lblTaxNumber", 4.2, 0.0, 28.8, L, true},
    {"lblSSN", 40.7, 0.0, 4.5, X, false},
    {"lblEIN", 45.5, 0.0, 4.5, X, false},
    {"lblPatientID", 60.3, 0.0, 28.8, L, true},
    {"lblAcceptAssignmentYes", 93.7, 0.0, 4.5, X, false},
    {"lblAcceptAssignmentNo", 106.6, 0.0, 4.5, X, false},
    {"lblCharge", 132.3, 0.0, 18.3, R, true},
    {"lblPayment", 157.4, 0.0, 18.3, R, true},
    {"lblDoctorName", 2.1, 14.8, 58.5, L, true},
    {"lblDoctorSignedDate", 29.6, 20.1, 21.4, L, true},
    {"lblFacilityName", 61.4, 6.3, 69.1, L, true},
    {"lblFacilityStreet", 61.4, 10.6, 69.1, L, true},
    {"lblFacilityCSZ", 61.4, 14.8, 69.1, L, true},
    {"lblFacilityNPI", 61.4, 20.1, 27.8, L, true},
    {"lblFacilityOtherID", 88.9, 20.1, 41.5, L, true},
    {"lblBillingProviderName", 131.2, 5.3, 70.1, L, true},
    {"lblBillingPhone", 177.5, 1.8, 27.9, L, true},
    {"lblBillingName", 131.2, 9.0, 69.8, L, true},
    {"lblBillingStreet", 131.2, 12.7, 70.1, L, true},
    {"lblBillingCSZ", 131.2, 16.4, 70.1, L, true},
    {"lblBillingNPI", 131.2, 20.1, 27.8, L, true},
    {"lblBillingOtherID", 159.8, 20.1, 41.5, L, true},
};

} // namespace

// The look-ups a print run repeats for many claims (the office, payers, people, providers,
// diagnoses), each asked of the server once per run.
struct TCMS1500Lookups {
    // The key is the SQL text with its bound values. Rows that hit the same key share one query
    // object and so one cursor, which works because the cached look-ups are read as a single row;
    // a statement walked with Next should go without the cache.
    QHash<QString, std::shared_ptr<TZOLTAbstractQuery>> Queries;
};

namespace {

// One row of a statement with bound parameters, read by column name; with a cache, a statement
// asked before with the same values is not asked again.
class TCmsRow {
public:
    // Returns whether there is a first row to read. With a cache, a result without rows is
    // remembered too, so a missing record is not asked for again.
    bool Open(const char *SQL, std::initializer_list<std::pair<const char *, Variant>> Params,
              TCMS1500Lookups *Cache = nullptr) {
        QString Key;
        if (Cache) {
            // A company look-up for ID 12 gets its SQL followed by "|ID=12" as the key, so the
            // same statement with another value is a separate entry.
            Key = QLatin1String(SQL);
            for (const auto &[Name, Value] : Params)
                Key += u'|' + QLatin1String(Name) + u'=' + VarToStr(Value);
            if (const auto Found = Cache->Queries.constFind(Key);
                Found != Cache->Queries.constEnd()) {
                FQuery = *Found;
                // Rewinds the shared query, since an earlier reader may have left its cursor
                // elsewhere.
                FQuery->First();
                return !FQuery->Eof();
            }
        }
        // A new object each time: the one held before may sit in the cache and must keep its rows.
        FQuery = std::make_shared<TZOLTAbstractQuery>();
        FQuery->SQL()->SetText(QLatin1String(SQL));
        for (const auto &[Name, Value] : Params)
            FQuery->ParamByName(QLatin1String(Name))->SetValue(Value);
        FQuery->Open();
        // Stored after Open has succeeded, so a statement that throws leaves no entry behind.
        if (Cache)
            Cache->Queries.insert(Key, FQuery);
        return !FQuery->Eof();
    }
    // Also true for a row that was never opened, so it can be tested without knowing whether Open
    // ran.
    bool Eof() const { return !FQuery || FQuery->Eof(); }
    void Next() { FQuery->Next(); }
    // Trimmed, so the comparisons with one-letter codes, T() included, hold for blank-padded
    // columns.
    QString S(const char *Name) const { return Field(Name).AsString().trimmed(); }
    int I(const char *Name) const { return Field(Name).AsInteger(); }
    Currency M(const char *Name) const { return Field(Name).AsCurrency(); }
    double F(const char *Name) const { return Field(Name).AsFloat(); }
    bool T(const char *Name) const { return S(Name) == u"T"; }
    Variant V(const char *Name) const { return Field(Name).Value(); }
    // A date column as its day number; 0 when empty.
    double D(const char *Name) const {
        const TField &Value = Field(Name);
        return Value.IsNull() ? 0 : Value.AsFloat();
    }
    bool IsNull(const char *Name) const { return Field(Name).IsNull(); }
    QByteArray B(const char *Name) const { return Field(Name).AsBytes(); }

private:
    const TField &Field(const char *Name) const {
        return *FQuery->FieldByName(QLatin1String(Name));
    }

    std::shared_ptr<TZOLTAbstractQuery> FQuery;
};

// Last name, first name and the middle initial, without commas.
QString CmsClaimName(const QString &Last, const QString &First, const QString &Middle) {
    QString Name = Last + u' ' + First;
    if (!Middle.isEmpty())
        Name += u' ' + Middle.left(1);
    return Name;
}

// Prefix, first, middle and last name, ", " and the suffix (doctors and referring providers
// alike: the column names match but for their case, which the look-up ignores).
QString CmsFullName(const TCmsRow &Doctor) {
    QStringList Parts;
    for (const char *Name : {"NAMEPREFIX", "FirstName", "MiddleName", "LastName"})
        if (const QString Part = Doctor.S(Name); !Part.isEmpty())
            Parts.append(Part);
    QString Name = Parts.join(u' ');
    if (const QString Suffix = Doctor.S("NAMESUFFIX"); !Suffix.isEmpty())
        Name += QStringLiteral(", ") + Suffix;
    return Name;
}

// Digits through "000 000 0000".
QString CmsPhone(const QString &Digits) {
    // Exactly ten digits are split, "5551234567" into "555 123 4567"; any other length prints as
    // stored rather than being cut in the wrong places.
    if (Digits.size() != 10)
        return Digits;
    return Digits.left(3) + u' ' + Digits.mid(3, 3) + u' ' + Digits.mid(6);
}

// Five digits, or five, a dash and four.
QString CmsZip(const QString &Digits) {
    return Digits.size() == 9 ? Digits.left(5) + u'-' + Digits.mid(5) : Digits;
}

QString CmsCSZ(const QString &City, const QString &State, const QString &Zip) {
    // Without this test an empty address would print as a lone comma. With just one part missing
    // the separators stay: no city gives ", KY 40202".
    if (City.isEmpty() && State.isEmpty() && Zip.isEmpty())
        return QString();
    return City + QStringLiteral(", ") + State + u' ' + Zip;
}

QString CmsMoney(Currency Value) {
    return Value.ToString(2);
}

// What a signature code prints: "N" the name, "S" "Signature On File", else nothing.
QString CmsSignature(const QString &Code, const QString &Name) {
    if (Code == u"N")
        return Name;
    if (Code == u"S")
        return QStringLiteral("Signature On File");
    return QString();
}

// One policy of the patient that was in force on the visit date. HolderID is the person who holds
// the policy and can be someone other than the patient.
struct TCmsLink {
    int OrderID = 0;
    QString Relationship;
    int HolderID = 0;
    int InsuranceID = 0;
    QString GroupNumber;
    QString ClaimIDNumber;
    bool AcceptAssignment = false;
};

// Up to 15 significant digits without trailing zeros: 1.0 prints "1" and 2.5 prints "2.5".
QString CmsQuantityText(double Quantity) {
    return QString::number(Quantity, 'g', 15);
}

} // namespace

// Sums the posted payments for each line of a visit. Amounts are subtracted, so a payment stored
// as -40.00 counts as 40.00 paid. The payments belong to transactions of their own; the join
// through the linked line limits them to this visit. A line without payments has no entry in the
// result.
QHash<int, Currency> ClaimLinePayments(int VisitTransactionID) {
    QHash<int, Currency> Paid;
    TCmsRow Rows;
    Rows.Open("SELECT S.LinkedSubTransactionID AS LineID, S.SubTransactionAmount AS Amount FROM "
              "SubTrans S INNER JOIN Trans T ON T.TransactionID = S.TransactionID INNER JOIN "
              "SubTrans Line ON Line.SubTransactionID = S.LinkedSubTransactionID WHERE "
              "T.TransactionType = 'P' AND T.PostStatus = 'P' AND Line.TransactionID = :Visit",
              {{"Visit", Variant(VisitTransactionID)}});
    for (; !Rows.Eof(); Rows.Next())
        Paid[Rows.I("LineID")] -= Rows.M("Amount");
    return Paid;
}

void ReadCMS1500Options(TCMS1500Options &Options, const TStrings &Params) {
    // A missing or empty choice becomes "B", which leaves box 32 blank but prints both names in
    // box 33.
    const auto Choice = [&](const char *Name) {
        const QString Value = PaperParam(Params, QLatin1String(Name));
        return Value.isEmpty() ? QStringLiteral("B") : Value;
    };
    const auto Flag = [&](const char *Name) { return PaperFlag(Params, QLatin1String(Name)); };
    Options.AllUppercase = Flag("ALLUPPERCASE");
    Options.Box11NONEWhenBlank = Flag("BOX11NONEWHENBLANK");
    Options.XOffset = PaperInt(Params, QStringLiteral("XOFFSET"), 0);
    Options.YOffset = PaperInt(Params, QStringLiteral("YOFFSET"), 0);
    bool Ok = false;
    const double AddrX = PaperParam(Params, QStringLiteral("ADDRX")).trimmed().toDouble(&Ok);
    Options.AddrX = Ok ? AddrX : 3.75;
    Options.ShowAmountOnContPages = Flag("SHOWAMOUNTSONCONT");
    Options.AddressIn32 = Choice("ADDRESSIN32");
    Options.NameIn33 = Choice("NAMEIN33");
    Options.PrintIndividualNPIIn33a = Flag("PRINTINDNPI33A");
    Options.PrintLegacyProvNums = Flag("PRINTLEGACYPROVNUMS");
    Options.KentuckyMedicaid = Flag("KYMEDICAID");
    Options.NDCColumnD = Flag("NDCCOLUMND");
    Options.AutoHospital = Flag("AUTOHOS");
    Options.PrintOnOtherInsurance = Choice("PRINTNONOTHINS");
}

TfrmCMS1500::TfrmCMS1500(TComponent *AOwner)
    : TfrmPaperClaimReport(AOwner)
    , FLookups(std::make_unique<TCMS1500Lookups>()) {
    SetCaption(QStringLiteral("CMS-1500"));
    qrpReport->ReportTitle = CmsText("CMS-1500 Claims");
    // Both flags are needed for a claim that fits one page, since that page is the first and the
    // last at once and must carry header and footer.
    qrpReport->Options = FirstPageHeader | LastPageFooter;
    qrpReport->Font()->SetName(QStringLiteral("Courier New"));
    qrpReport->Font()->SetSize(10);
    TQRPage *Page = qrpReport->Page();
    Page->SetPaperSize(TQRPaperSize::Letter);
    // 6.35 mm is a quarter of an inch; SetUpCMS1500 shifts these margins by the user's offsets.
    Page->TopMargin = Page->BottomMargin = Page->LeftMargin = Page->RightMargin =
        6.35 / CmsMmPerInch;
    // An in-memory table with one record per charge line of the current claim. It drives the line
    // band, while the values that get printed are kept in FLines under the same SubTransactionID.
    memSubTrans = new TClientDataSet(this);
    memSubTrans->SetName(QStringLiteral("memSubTrans"));
    for (const char *Name :
         {"SubTransactionID", "TransactionID", "DetailID", "LinkedSubTransactionID"})
        memSubTrans->FieldDefs().Add(QLatin1String(Name), TFieldType::ftInteger);
    for (const char *Name : {"SubTransactionAmount", "PatientOwes", "InsuranceOwes"})
        memSubTrans->FieldDefs().Add(QLatin1String(Name), TFieldType::ftCurrency);
    // Needs the field definitions above; it opens the table empty, so that the first claim can
    // already call EmptyDataSet and Append.
    memSubTrans->CreateDataSet();
    CreateLayout();
}

TfrmCMS1500::~TfrmCMS1500() = default;

TQRLabel *TfrmCMS1500::Field(const QString &Name) const {
    // Gives null for a name that is not in the tables. SetText allows for that, but code that uses
    // the result directly must pass a name that exists.
    return FFields.value(Name);
}

void TfrmCMS1500::CreateLayout() {
    // Makes one label per table row, registers it in FFields under its name and notes it for
    // clearing.
    const auto AddFields = [this](TQRCustomBand *Band, const auto &Fields,
                                  QList<TQRLabel *> *Cleared) {
        for (const TCmsField &F : Fields) {
            auto *Label = new TQRLabel(Band);
            Label->SetName(QLatin1String(F.Name));
            Label->Left = F.Left / CmsMmPerInch;
            Label->Top = F.Top / CmsMmPerInch;
            Label->Width = F.Width / CmsMmPerInch;
            // The patient and insured blocks of boxes 2 to 11 stand a little taller.
            const bool Tall = Band == PageHeaderBand1 && F.Top >= 38.6 && F.Top <= 106.4;
            Label->Height = (Tall ? 4.8 : 4.5) / CmsMmPerInch;
            Label->Font()->SetName(QStringLiteral("Courier New"));
            Label->Font()->SetSize(10);
            // Whatever is neither R nor L is centred, which covers C and X.
            Label->Alignment = F.Align == R   ? TAlignment::taRightJustify
                               : F.Align == L ? TAlignment::taLeftJustify
                                              : TAlignment::taCenter;
            FFields.insert(Label->Name(), Label);
            // Labels skipped here are added to FClaimFields at the end of CreateLayout, so a false
            // Cleared does not carry a text over to the next claim.
            if (Cleared && F.Cleared)
                Cleared->append(Label);
        }
    };
    PageHeaderBand1 = new TQRBand(qrpReport);
    PageHeaderBand1->SetName(QStringLiteral("PageHeaderBand1"));
    PageHeaderBand1->BandType = TQRBandType::rbPageHeader;
    // The header's 177.8 mm, six lines of 8.5 mm and the footer's 32.8 mm make 261.6 mm, within
    // the 266.7 mm a Letter page leaves between its margins. Raising any of these heights can push
    // the footer off the page.
    PageHeaderBand1->Height = 177.8 / CmsMmPerInch;
    AddFields(PageHeaderBand1, CmsHeader, &FClaimFields);

    DetailBand1 = new TQRBand(qrpReport);
    DetailBand1->SetName(QStringLiteral("DetailBand1"));
    DetailBand1->BandType = TQRBandType::rbDetail;
    // One detail record is one claim. The band has no height and prints nothing itself; it starts
    // the claim on a new page and resets the line counter.
    DetailBand1->Height = 0;
    DetailBand1->ForceNewPage = true;

    bndTreatmentSubDetail = new TQRSubDetail(qrpReport);
    bndTreatmentSubDetail->SetName(QStringLiteral("bndTreatmentSubDetail"));
    // A line has two text rows, at 0 and 4.2 mm: the upper one for the drug text and the other
    // provider number, the lower one for the service itself.
    bndTreatmentSubDetail->Height = 8.5 / CmsMmPerInch;
    AddFields(bndTreatmentSubDetail, CmsLine, &FLineFields);

    PageFooterBand1 = new TQRBand(qrpReport);
    PageFooterBand1->SetName(QStringLiteral("PageFooterBand1"));
    PageFooterBand1->BandType = TQRBandType::rbPageFooter;
    PageFooterBand1->Height = 32.8 / CmsMmPerInch;
    // Shares its space with lblDoctorName. FillClaim fills one or the other, depending on the
    // company's signature code.
    imgSignature = new TQRImage(PageFooterBand1);
    imgSignature->SetName(QStringLiteral("imgSignature"));
    imgSignature->Left = 2.1 / CmsMmPerInch;
    imgSignature->Top = 8.5 / CmsMmPerInch;
    imgSignature->Width = 45.8 / CmsMmPerInch;
    imgSignature->Height = 11.9 / CmsMmPerInch;
    imgSignature->Stretch = true;
    AddFields(PageFooterBand1, CmsFooter, &FClaimFields);
    // Every check box and the footer's fields are refilled per claim as well.
    for (TQRLabel *Label : std::as_const(FFields))
        if (!FClaimFields.contains(Label) && !FLineFields.contains(Label))
            FClaimFields.append(Label);
}

void TfrmCMS1500::CMS1500() {
    SetUpCMS1500();
    RunPaperForm();
}

// Call it once per form, after Options are read: the margins are shifted from their present
// values, so a second call would shift them again. For a real run PaperOptions.datClaim must be
// set by then too.
void TfrmCMS1500::SetUpCMS1500() {
    TQRPage *Page = qrpReport->Page();
    // Offsets are hundredths of an inch, so an XOffset of 25 moves the print a quarter inch to the
    // right.
    const double DX = Options.XOffset / 100.0;
    const double DY = Options.YOffset / 100.0;
    // What one margin gains the opposite one loses, which moves the printed area without changing
    // its size.
    Page->TopMargin += DY;
    Page->BottomMargin -= DY;
    Page->LeftMargin += DX;
    Page->RightMargin -= DX;
    // Label positions are in inches like AddrX, so the value is taken as it is. The four labels
    // move together to keep the address block aligned.
    for (const char *Name :
         {"lblInsuranceName", "lblInsuranceStreet", "lblInsuranceStreet2", "lblInsuranceCSZ"})
        Field(QLatin1String(Name))->Left = Options.AddrX;
    if (Options.PrintMode == TCMSPrintMode::hpmSample) {
        // The sample's six records belong on one page; with the flag left on, each would start its
        // own.
        DetailBand1->ForceNewPage = false;
        int Lines = 0;
        // The counter is the lambda's own copy and survives between calls. Calls one to six give 1
        // to 6, below 7, and report more data; the seventh ends the report.
        qrpReport->OnNeedData = [Lines](TObject *, bool &MoreData) mutable {
            MoreData = ++Lines < CmsLinesPerPage + 1;
        };
        FillSample();
    } else {
        // Claims are the master records and memSubTrans the detail. The page header event refills
        // memSubTrans for each new claim, so it has to run before the line band reads its first
        // record.
        qrpReport->DataSet = PaperOptions.datClaim->cdsClaims;
        bndTreatmentSubDetail->DataSet = memSubTrans;
        PageHeaderBand1->BeforePrint = [this](TQRCustomBand *, bool &) {
            PageHeaderBand1BeforePrint();
        };
        DetailBand1->BeforePrint = [this](TQRCustomBand *, bool &) { FLineCounter = 1; };
        bndTreatmentSubDetail->BeforePrint = [this](TQRCustomBand *, bool &) {
            bndTreatmentSubDetailBeforePrint();
        };
        bndTreatmentSubDetail->AfterPrint = [this](TQRCustomBand *, bool) {
            bndTreatmentSubDetailAfterPrint();
        };
        PageFooterBand1->BeforePrint = [this](TQRCustomBand *, bool &) {
            PageFooterBand1BeforePrint();
        };
    }
}

void TfrmCMS1500::OpenDatasets() {
    TfrmPaperClaimReport::OpenDatasets();
}

void TfrmCMS1500::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmPaperClaimReport::qrpReportBeforePrint(Sender, PrintReport);
    // Forgets the last claim, so the first page header of a run fills its boxes even if the
    // previous run ended on that same claim.
    LastClaimID = -1;
    FLineCounter = 1;
    FFillTotals = true;
    // Moves the drug text to 62.4 mm, where the procedure code starts. At 100 mm wide it ends at
    // 162.4, just short of the qualifier field at 163.2.
    if (Options.NDCColumnD) {
        TQRLabel *NDC = Field(QStringLiteral("lblLineItemOtherDesc"));
        NDC->Left = 62.4 / CmsMmPerInch;
        NDC->Width = 100.0 / CmsMmPerInch;
    }
    // The sample has no claims dataset, so datClaim is touched in a real run alone. The profile
    // comes from the first claim and is 0 when there is none.
    if (Options.PrintMode == TCMSPrintMode::hpmReal) {
        TClientDataSet *Claims = PaperOptions.datClaim->cdsClaims;
        Claims->First();
        FClmProfID =
            Claims->Eof() ? 0 : Claims->FieldByName(QStringLiteral("ClaimProfileID"))->AsInteger();
    }
}

QString TfrmCMS1500::Up(const QString &Value) const {
    return Options.AllUppercase ? Value.toUpper() : Value;
}

QString TfrmCMS1500::FormDate(double Day) const {
    // Zero is what TCmsRow::D returns for a null date; without this test it would print as the
    // TDateTime base day instead of a blank box.
    if (Day == 0)
        return QString();
    const QDate Date = DateTimeToQDate(TDateTime(Day));
    // FillClaim sets the year format from the company, so the company has to be read before the
    // claim's first date is formatted.
    return Date.toString(PrintFourDigitYears ? QStringLiteral("MM dd yyyy")
                                             : QStringLiteral("MM dd yy"));
}

void TfrmCMS1500::SetText(const char *Name, const QString &Value) {
    // A name without a label is ignored, so a misspelt one shows up as an empty box and not as an
    // error.
    if (TQRLabel *Label = Field(QLatin1String(Name)))
        Label->Caption = Value;
}

void TfrmCMS1500::SetCheck(const char *Name, bool Checked) {
    SetText(Name, Checked ? QStringLiteral("X") : QString());
}

void TfrmCMS1500::ClearFields(const QList<TQRLabel *> &Fields) {
    for (TQRLabel *Label : Fields)
        Label->Caption.clear();
}

// Runs for every page, continuation pages included, but fills the boxes when the claim changes.
void TfrmCMS1500::PageHeaderBand1BeforePrint() {
    TClientDataSet *Claims = PaperOptions.datClaim->cdsClaims;
    if (Claims->Eof())
        return;
    const int TransactionID = Claims->FieldByName(QStringLiteral("TransactionID"))->AsInteger();
    // A continuation page keeps the boxes already filled. Filling again would reset the running
    // totals and send memSubTrans back to its first line.
    if (TransactionID == LastClaimID)
        return;
    LastClaimID = TransactionID;
    FFillTotals = true;
    // Cleared because the lines print these values: a claim whose doctor or number is not found
    // would otherwise show those of the claim before.
    FProvNPINum.clear();
    FProvNum.clear();
    FProvIDType.clear();
    ClaimCharges = Currency();
    AmountPaid = Currency();
    // FillClaim sets many boxes under a condition, so whatever it skips has to be blank
    // beforehand.
    ClearFields(FClaimFields);
    // The picture is not among FFields, so ClearFields does not reach it and it is switched off
    // separately.
    imgSignature->Enabled = false;
    FPatClaimID = -1;
    // A claim whose company is not found prints as the defaults have it, not as the last one.
    PrintFourDigitYears = true;
    FPOSCodeCollectionID = 0;
    // Done before FillClaim, which can return early; the lines of the previous claim must not
    // print under this one.
    memSubTrans->EmptyDataSet();
    FillClaim();
    // FillClaim leaves the cursor on the last record it appended, and the line band must start at
    // the first.
    memSubTrans->First();
}

// Fills the boxes and lines of the current claim. The order matters: the company comes first,
// because its year format, signature codes and number types steer what follows; the doctor comes
// before box 19 and the lines, which reuse the name and NPI; and the lines come last, because they
// look at whether the prior authorization and referring provider boxes are still empty.
void TfrmCMS1500::FillClaim() {
    TClientDataSet *Claims = PaperOptions.datClaim->cdsClaims;
    const auto ClaimField = [&](const char *Name) -> TField & {
        return *Claims->FieldByName(QLatin1String(Name));
    };
    // The claim is a transaction of its own: LinkedTransactionID leads to the visit's transaction,
    // and DetailID is the key of the PatClaim row.
    const int VisitTransactionID = ClaimField("LinkedTransactionID").AsInteger();
    // The visit with its claim in one call: a claim needs every look-up it can save.
    TCmsRow Visit;
    // The claim is joined with LEFT JOIN, so a visit without it still gives a row, with CLAIMKEY
    // null. Either way out leaves a page with blank boxes and no lines. The CLAIM aliases keep the
    // claim's columns apart from those of V.*.
    if (!Visit.Open("SELECT T.PatientID AS TransPatientID, T.TransactionDate, T.DoctorID, "
                    "T.LocationID, V.*, C.PatientClaimID AS CLAIMKEY, C.InsuranceOrderID AS "
                    "CLAIMORDER, C.CorrectedClaim AS CLAIMCORRECTED, C.VoidedClaim AS CLAIMVOIDED "
                    "FROM Trans T INNER JOIN Visits V ON V.VisitID = T.DetailID LEFT JOIN "
                    "PatClaim C ON C.PatientClaimID = :Claim WHERE T.TransactionID = :ID",
                    {{"Claim", Variant(ClaimField("DetailID").AsInteger())},
                     {"ID", Variant(VisitTransactionID)}}) ||
        Visit.IsNull("CLAIMKEY"))
        return;
    // Another name for the same row, to show which reads concern the claim.
    const TCmsRow &Claim = Visit;
    FPatClaimID = Claim.I("CLAIMKEY");
    const int Order = Claim.I("CLAIMORDER");
    const int PatientID = Visit.I("TransPatientID");
    const Variant VisitDate = Visit.V("TransactionDate");
    const bool Corrected = Claim.T("CLAIMCORRECTED");
    const bool Voided = Claim.T("CLAIMVOIDED");
    const bool KY = Options.KentuckyMedicaid;

    SetText("lblLevel", Order == 2   ? QStringLiteral("Secondary")
                        : Order == 3 ? QStringLiteral("Tertiary")
                                     : QString());
    SetText("lblCorrected", Corrected ? QStringLiteral("Corrected") : QString());

    // What was paid is read with the lines; Kentucky's secondary claims need it before them.
    Currency ClaimPaid;
    // Adds up the payments on all lines of the visit; the total is compared with zero further down
    // to decide on box 11.
    if (KY && Order > 1)
        for (const Currency &Amount : ClaimLinePayments(VisitTransactionID))
            ClaimPaid += Amount;

    std::vector<TCmsLink> Links;
    {
        TCmsRow Rows;
        // Picks the insurance history that covers the visit date; one without an end date is still
        // open. The date is bound under two names, one for each place it is used.
        Rows.Open("SELECT L.OrderID, L.RelationshipToInsured, P.PatientID AS HolderID, "
                  "P.InsuranceID, P.GroupNumber, P.ClaimIDNumber, P.AcceptAssignment FROM "
                  "PatInsHi H INNER JOIN PatInsLi L ON L.PatientInsuranceHistoryID = "
                  "H.PatientInsuranceHistoryID INNER JOIN PatIns P ON P.PatientInsuranceID = "
                  "L.PatientInsuranceID WHERE H.PatientID = :PatientID AND H.StartDate <= :D1 "
                  "AND (H.EndDate IS NULL OR H.EndDate >= :D2) ORDER BY L.OrderID",
                  {{"PatientID", Variant(PatientID)}, {"D1", VisitDate}, {"D2", VisitDate}});
        for (; !Rows.Eof(); Rows.Next())
            Links.push_back({Rows.I("OrderID"), Rows.S("RelationshipToInsured"), Rows.I("HolderID"),
                             Rows.I("InsuranceID"), Rows.S("GroupNumber"), Rows.S("ClaimIDNumber"),
                             Rows.T("AcceptAssignment")});
    }

    // The claim's own insurance.
    QString PatientSignatureCode;
    QString DoctorSignatureCode;
    int PaperNumberType = 0;
    bool LabNeedsReferral = false;
    int ReferNumberType = 0;
    // Points into Links and is compared by address in the loop below, so Links must not be changed
    // from here on. If two policies share the order, the first one counts.
    const TCmsLink *Own = nullptr;
    for (const TCmsLink &Link : Links)
        if (Link.OrderID == Order) {
            Own = &Link;
            break;
        }
    if (Own) {
        TCmsRow Company;
        if (Company.Open("SELECT * FROM InsComp WHERE INSURANCEID = :ID",
                         {{"ID", Variant(Own->InsuranceID)}}, FLookups.get())) {
            PrintFourDigitYears = Company.T("USEFOURDIGITYEARS");
            // The mailing name wins over the plain name in the address block; box 11 uses the
            // plain name.
            const QString Mailing = Company.S("INSURANCEMAILINGNAME");
            SetText("lblInsuranceName",
                    Up(Mailing.isEmpty() ? Company.S("INSURANCENAME") : Mailing));
            TCmsRow Address;
            if (Address.Open("SELECT * FROM InsAddr WHERE INSURANCEADDRESSID = :ID",
                             {{"ID", Variant(Company.I("CLAIMADDRESSID"))}}, FLookups.get())) {
                SetText("lblInsuranceStreet", Up(Address.S("STREET")));
                const QString Street2 = Address.S("STREET2");
                SetText("lblInsuranceStreet2", Up(Street2));
                // Without a second street line the city moves up into its place.
                Field(QStringLiteral("lblInsuranceCSZ"))->Top =
                    (Street2.isEmpty() ? 13.8 : 18.0) / CmsMmPerInch;
                SetText("lblInsuranceCSZ", Up(CmsCSZ(Address.S("CITY"), Address.S("STATE"),
                                                     CmsZip(Address.S("ZIPCODE")))));
            }
            const QString Type = Company.S("INSURANCETYPE");
            SetCheck("lblInsuranceTypeMedicare", Type == u"C");
            SetCheck("lblInsuranceTypeMedicaid", Type == u"D");
            SetCheck("lblInsuranceTypeChampus", Type == u"H");
            SetCheck("lblInsuranceTypeChampVA", Type == u"V");
            SetCheck("lblInsuranceTypeGroupHealthPlan", Type == u"F" || Type == u"G");
            SetCheck("lblInsuranceTypeFECA", Type == u"Y");
            // The list must repeat the letters tested above, or a type would tick two boxes. An
            // unknown or empty type counts as other.
            SetCheck("lblInsuranceTypeOther",
                     !QStringList{"C", "D", "H", "V", "F", "G", "Y"}.contains(Type));
            // With the Kentucky option the claim's own policy number goes into box 9a. Box 11
            // stays free for the earlier payer, which the loop over the policies fills in.
            if (KY) {
                SetText("lblOtherClaimIDNumber", Up(Own->ClaimIDNumber));
            } else {
                QString Group = Own->GroupNumber;
                // "NONE" stands in for a missing group number when the option asks for it;
                // otherwise the box stays blank.
                if (Group.isEmpty() && Options.Box11NONEWhenBlank)
                    Group = QStringLiteral("NONE");
                SetText("lblInsuredPolicyGroup", Up(Group));
                SetText("lblInsuredPlanName", Up(Company.S("INSURANCENAME")));
            }
            // Kept for later: the signature codes decide boxes 12, 13 and 31, the number types
            // pick the legacy numbers, and the collection selects the place-of-service codes of
            // the lines.
            PatientSignatureCode = Company.S("SIGNATURESPATIENT");
            DoctorSignatureCode = Company.S("SIGNATURESDOCTOR");
            PaperNumberType = Company.I("PAPERPROVIDERNUMBERTYPEID");
            FPOSCodeCollectionID = Company.I("PAPERPOSCODECOLLECTIONID");
            LabNeedsReferral = Company.T("LABPROCEDURESREQREFERRAL");
            ReferNumberType = Company.I("PAPERREFERNUMBERTYPEID");
        }
        const QString Rel = Own->Relationship;
        SetCheck("lblRelationshipSelf", Rel == u"L");
        SetCheck("lblRelationshipSpouse", Rel == u"S");
        SetCheck("lblRelationshipChild", Rel == u"C");
        // Any code other than the three above ticks this box, an empty one included.
        SetCheck("lblRelationshipOther", Rel != u"L" && Rel != u"S" && Rel != u"C");
        SetCheck("lblAcceptAssignmentYes", Own->AcceptAssignment);
        SetCheck("lblAcceptAssignmentNo", !Own->AcceptAssignment);
    }
    // Counts the policies in force on the visit date, the claim's own included, so two or more
    // mean that there is another plan.
    SetCheck("lblAnotherBenefitYes", Links.size() > 1);
    SetCheck("lblAnotherBenefitNo", Links.size() <= 1);

    // A person's name, address, phone, birth date and sex.
    struct TPerson {
        QString Name, Street, City, State, Zip, Phone, Sex;
        double BirthDate = 0;
    };
    // A person without address or phone still gives a name, thanks to the left joins, and an
    // unknown ID gives empty fields. Through the cache a patient who holds the policy is read
    // once, though asked for as holder and as patient.
    const auto ReadPerson = [this](int ID) {
        TPerson P;
        TCmsRow Row;
        if (!Row.Open("SELECT P.FirstName, P.MiddleName, P.LastName, P.Sex, P.BirthDate, "
                      "A.Street, A.City, A.State, A.Zipcode, F.PhoneNumber FROM Patients P LEFT "
                      "JOIN PatAddr A ON A.PatientAddressID = P.MailingAddressID LEFT JOIN "
                      "PatFone F ON F.PatientPhoneNumberID = P.MainPhoneID WHERE P.PatientID = "
                      ":ID",
                      {{"ID", Variant(ID)}}, FLookups.get()))
            return P;
        P.Name = CmsClaimName(Row.S("LastName"), Row.S("FirstName"), Row.S("MiddleName"));
        P.Street = Row.S("Street");
        P.City = Row.S("City");
        P.State = Row.S("State");
        P.Zip = Row.S("Zipcode");
        P.Phone = CmsPhone(Row.S("PhoneNumber"));
        P.Sex = Row.S("Sex");
        P.BirthDate = Row.D("BirthDate");
        return P;
    };

    // The claim's own policy fills the insured's boxes; one other policy fills box 9 or, on
    // Kentucky's secondary claims, box 11.
    for (const TCmsLink &Link : Links) {
        if (&Link == Own) {
            // Kentucky's secondary claims leave the insured's name, number and address boxes
            // blank.
            if (KY && Order > 1)
                continue;
            const TPerson Holder = ReadPerson(Link.HolderID);
            SetText("lblInsuredIDNumber", Up(Link.ClaimIDNumber));
            SetText("lblInsuredName", Up(Holder.Name));
            SetText("lblInsuredAddress", Up(Holder.Street));
            SetText("lblInsuredCity", Up(Holder.City));
            SetText("lblInsuredState", Up(Holder.State));
            SetText("lblInsuredZipcode", Holder.Zip);
            SetText("lblInsuredPhoneNumber", Holder.Phone);
            SetText("lblInsuredBirthDate", FormDate(Holder.BirthDate));
            SetCheck("lblInsuredSexMale", Holder.Sex == u"M");
            SetCheck("lblInsuredSexFemale", Holder.Sex == u"F");
            // The insured's signature is printed when the policy accepts assignment, in the form
            // the company's code asks for.
            if (Link.AcceptAssignment)
                SetText("lblInsuredSigned", Up(CmsSignature(PatientSignatureCode, Holder.Name)));
            continue;
        }
        // A primary claim names the second policy as the other one, and any later claim names the
        // first. On a tertiary claim policy 1 is printed and policy 2 is passed over.
        const bool Other = Order == 1 ? Link.OrderID == 2 : Link.OrderID == 1;
        if (!Other)
            continue;
        if (KY && Order > 1) {
            // Kentucky Medicaid wants the earlier payer's policy in box 11 once it has paid:
            // the payments are known before the lines print.
            if (ClaimPaid <= Currency())
                continue;
            // Box 11 takes the earlier payer's policy number here, where other claims print a
            // group number.
            QString Number = Link.ClaimIDNumber;
            if (Number.isEmpty() && Options.Box11NONEWhenBlank)
                Number = QStringLiteral("NONE");
            SetText("lblInsuredPolicyGroup", Up(Number));
            TCmsRow Company;
            if (Company.Open("SELECT INSURANCENAME FROM InsComp WHERE INSURANCEID = :ID",
                             {{"ID", Variant(Link.InsuranceID)}}, FLookups.get()))
                SetText("lblInsuredPlanName", Up(Company.S("INSURANCENAME")));
            continue;
        }
        const TPerson Holder = ReadPerson(Link.HolderID);
        SetText("lblOtherInsuredName", Up(Holder.Name));
        // With the Kentucky option this box already holds the claim's own policy number and must
        // not be overwritten.
        if (!KY)
            SetText("lblOtherClaimIDNumber", Up(Link.ClaimIDNumber));
        TCmsRow Company;
        if (Company.Open("SELECT INSURANCENAME FROM InsComp WHERE INSURANCEID = :ID",
                         {{"ID", Variant(Link.InsuranceID)}}, FLookups.get()))
            SetText("lblOtherInsuredPlanName", Up(Company.S("INSURANCENAME")));
    }

    // The print date, used beside the patient's and the doctor's signature.
    const QString Today = FormDate(double(Date()));
    const TPerson Patient = ReadPerson(PatientID);
    SetText("lblPatientID", QString::number(PatientID));
    SetText("lblPatientName", Up(Patient.Name));
    SetText("lblPatientAddress", Up(Patient.Street));
    SetText("lblPatientCity", Up(Patient.City));
    SetText("lblPatientState", Up(Patient.State));
    SetText("lblPatientZipcode", Patient.Zip);
    SetText("lblPatientPhoneNumber", Patient.Phone);
    SetText("lblPatientBirthDate", FormDate(Patient.BirthDate));
    SetCheck("lblPatientSexMale", Patient.Sex == u"M");
    SetCheck("lblPatientSexFemale", Patient.Sex == u"F");
    SetText("lblPatientSigned", Up(CmsSignature(PatientSignatureCode, Patient.Name)));
    SetText("lblPatientSignedDate", Today);

    // Boxes 10 and 14: what the condition is related to.
    const QString Condition = Visit.S("ConditionRelatedTo");
    const bool Auto = Condition == u"A";
    const bool Employment = Condition == u"E";
    const bool OtherAccident = Condition == u"O";
    // Each question has a Yes and a No box and one of the two is ticked; without a related
    // condition all three print No.
    SetCheck("lblConditionRelatedToAutoAccidentYes", Auto);
    SetCheck("lblConditionRelatedToAutoAccidentNo", !Auto);
    SetCheck("lblConditionRelatedToEmploymentYes", Employment);
    SetCheck("lblConditionRelatedToEmploymentNo", !Employment);
    SetCheck("lblConditionRelatedToOtherYes", OtherAccident);
    SetCheck("lblConditionRelatedToOtherNo", !OtherAccident);
    if (Auto)
        SetText("lblConditionAutoState", Up(Visit.S("ConditionRelatedToState")));
    // Qualifier and date go together, and both stay blank when the condition is related to none of
    // the three.
    if (Auto || Employment || OtherAccident) {
        SetText("lblDateOfCurrentQual", QStringLiteral("431"));
        SetText("lblDateOfCurrent", FormDate(Visit.D("ConditionRelatedToDate")));
    }
    // Box 15 on the 02/12 form: qualifier 454 is the initial treatment date.
    if (const QString Initial = FormDate(Visit.D("InitialTreatmentDate")); !Initial.isEmpty()) {
        SetText("lblOtherDateQual", QStringLiteral("454"));
        SetText("lblOtherDate", Initial);
    }
    // Box 17: the referring provider, with a legacy number of the company's referral type.
    const auto ReferNumber = [&](int ReferDoctorID, QString *Qualifier) {
        // Finds the number of the type the claim's company asks for, so ReferNumberType must be
        // set before the first call. Qualifier may be null when the caller has no box for it.
        // Without a match the result is empty and the qualifier is left as it was.
        TCmsRow Number;
        if (!Number.Open("SELECT N.ReferNumber, T.IdentifierType FROM RefrNum N INNER JOIN "
                         "RefrNumT T ON T.ReferNumberTypeID = N.ReferNumberTypeID WHERE "
                         "N.ReferDoctorID = :Doctor AND N.ReferNumberTypeID = :Type",
                         {{"Doctor", Variant(ReferDoctorID)}, {"Type", Variant(ReferNumberType)}},
                         FLookups.get()))
            return QString();
        if (Qualifier)
            *Qualifier = Number.S("IdentifierType");
        return Number.S("ReferNumber");
    };
    // Zero or less means that the visit names no referring provider; the box may still be filled
    // by a line further down.
    if (const int ReferredBy = Visit.I("ReferredByID"); ReferredBy > 0) {
        TCmsRow Referring;
        if (Referring.Open("SELECT * FROM ReferDoc WHERE REFERDOCTORID = :ID",
                           {{"ID", Variant(ReferredBy)}}, FLookups.get())) {
            SetText("lblReferringNameQual", QStringLiteral("DN"));
            SetText("lblReferringName", Up(CmsFullName(Referring)));
            SetText("lblReferringNPI", Referring.S("NPINUMBER"));
            if (Options.PrintLegacyProvNums) {
                QString Qualifier;
                const QString Number = ReferNumber(ReferredBy, &Qualifier);
                // The qualifier is printed together with a number, so it does not stand alone in
                // its box.
                if (!Number.isEmpty()) {
                    SetText("lblReferringOtherIDQual", Qualifier);
                    SetText("lblReferringOtherID", Up(Number));
                }
            }
        }
    }
    // The stay runs from the visit's start date to its transaction date, and is printed when a
    // facility is set.
    if (Visit.I("FacilityID") > 0) {
        SetText("lblPatientHospitalStart", FormDate(Visit.D("VisitStartDate")));
        SetText("lblPatientHospitalEnd", FormDate(Visit.D("TransactionDate")));
    }
    const bool Lab = Visit.T("LabCharges");
    SetCheck("lblLabChargesYes", Lab);
    SetCheck("lblLabChargesNo", !Lab);
    if (Lab)
        SetText("lblOutsideLabCharges", CmsMoney(Visit.M("LabChargesAmount")));
    SetText("lblPriorAuthNum", Up(Visit.S("PriorAuthorizationNumber")));
    // Box 22 on the 02/12 form: the resubmission code and the payer's original claim number.
    if (Corrected || Voided) {
        // A claim that is both corrected and voided prints "8": voiding takes precedence.
        SetText("lblMedicaidCode", Voided ? QStringLiteral("8") : QStringLiteral("7"));
        SetText("lblOriginalRefNumber", Up(Visit.S("OrigClaimNum")));
    }

    // Box 21: the visit's diagnoses keep their places; a missing one leaves its place empty.
    bool IndicatorSet = false;
    // The place number has to survive, because the lines refer to diagnoses by letter. With places
    // 1 and 3 filled, labels 1 and 3 print and a line that uses both shows "AC".
    for (int i = 1; i <= 12; ++i) {
        const QByteArray Column = "DiagnosisCodeID" + QByteArray::number(i);
        const int ID = Visit.I(Column.constData());
        if (ID <= 0)
            continue;
        TCmsRow Diagnosis;
        if (!Diagnosis.Open("SELECT DiagnosisCode, CodeType FROM DiagCode WHERE "
                            "DiagnosisCodeID = :ID",
                            {{"ID", Variant(ID)}}, FLookups.get()))
            continue;
        // The form has one indicator for the whole claim, taken from the first diagnosis that is
        // found: "0" for code type 10, "9" for anything else.
        if (!IndicatorSet) {
            SetText("lblICDIndicator",
                    Diagnosis.S("CodeType") == u"10" ? QStringLiteral("0") : QStringLiteral("9"));
            IndicatorSet = true;
        }
        SetText(("lblDiagnosis" + QByteArray::number(i)).constData(),
                Up(Diagnosis.S("DiagnosisCode")));
    }

    // Boxes 24J, 25, 31 and 33: the claim's doctor.
    const int DoctorID = ClaimField("DoctorID").AsInteger();
    // Declared outside the look-up because box 19, box 33 and the lines use them too; they stay
    // empty when the doctor is not found.
    QString DoctorName;
    QString DoctorPIN;
    TCmsRow Doctor;
    if (Doctor.Open("SELECT * FROM Doctors WHERE DoctorID = :ID", {{"ID", Variant(DoctorID)}},
                    FLookups.get())) {
        DoctorName = CmsFullName(Doctor);
        DoctorPIN = Doctor.S("PINNUMBER");
        // Code "P" asks for the stored picture, and the other codes go through CmsSignature as
        // text. With "P" and no picture on file, the box prints neither.
        if (DoctorSignatureCode != u"P") {
            SetText("lblDoctorName", Up(CmsSignature(DoctorSignatureCode, DoctorName)));
        } else if (const QByteArray Picture = Doctor.B("DOCTORSIGNATURE"); !Picture.isEmpty()) {
            // A picture that cannot be read is left out.
            try {
                // SetData comes first: if it throws, Enabled is still false and the unreadable
                // picture stays off the page.
                imgSignature->Picture()->SetData(Picture);
                imgSignature->Enabled = true;
            } catch (const EInvalidGraphic &) {
            }
        }
        const bool SSN = Doctor.T("ISSOCIALSECURITY");
        SetText("lblTaxNumber", Doctor.S("TAXNUMBER"));
        SetCheck("lblSSN", SSN);
        SetCheck("lblEIN", !SSN);
        // Kept for the lines as well, where it prints as the rendering provider's number.
        FProvNPINum = Doctor.S("NPINUMBER");
        const QString Group = Doctor.S("NPIGROUPNUMBER");
        // The group number goes into box 33a unless it is missing or the option asks for the
        // individual one.
        SetText("lblBillingNPI",
                Group.isEmpty() || Options.PrintIndividualNPIIn33a ? FProvNPINum : Group);
    }
    // Box 19: the primary care provider; -1 is the claim's own doctor.
    if (const int PCP = Visit.I("PrimaryCareProviderID"); PCP != 0) {
        SetText("lblReserved19a", FormDate(Visit.D("DATELASTSEEN")));
        // Relies on the doctor block above having set the name and NPI.
        if (PCP == -1) {
            SetText("lblReserved19b", Up(DoctorName));
            SetText("lblReserved19c", FProvNPINum);
        } else {
            TCmsRow Provider;
            if (Provider.Open("SELECT * FROM ReferDoc WHERE REFERDOCTORID = :ID",
                              {{"ID", Variant(PCP)}}, FLookups.get())) {
                SetText("lblReserved19b", Up(CmsFullName(Provider)));
                // Box 19 has no place for a qualifier, so none is asked for.
                SetText("lblReserved19c", Up(ReferNumber(PCP, nullptr)));
            }
        }
    }
    SetText("lblDoctorSignedDate", Today);
    // "B" turns both names on. The provider's name and the office name have a label each, so one
    // can be blank without moving the other.
    const bool NameIsProvider = Options.NameIn33 == u"B" || Options.NameIn33 == u"P";
    const bool NameIsOffice = Options.NameIn33 == u"B" || Options.NameIn33 == u"O";
    SetText("lblBillingProviderName", NameIsProvider ? Up(DoctorName) : QString());
    TCmsRow Office;
    // The office is the row with ID 1. It stays open because box 32 may print its address again
    // further down.
    if (Office.Open("SELECT * FROM Office WHERE OfficeID = 1", {}, FLookups.get())) {
        SetText("lblBillingName", NameIsOffice ? Up(Office.S("OfficeName")) : QString());
        SetText("lblBillingStreet", Up(Office.S("Street")));
        SetText("lblBillingCSZ",
                Up(CmsCSZ(Office.S("City"), Office.S("State"), CmsZip(Office.S("Zipcode")))));
        // The 02/12 box 33 carries the billing provider's phone beside its title: the area code
        // in the printed parentheses, the number after it without separators.
        const QString Phone = Office.S("PhoneNumber");
        // Ten digits are split once, "5551234567" into "555 1234567", unlike CmsPhone, which
        // splits them twice.
        SetText("lblBillingPhone",
                Phone.size() == 10 ? Phone.left(3) + u' ' + Phone.mid(3) : Phone);
    }
    const int LocationID = Visit.I("LocationID");
    // The number is looked up by the doctor on the visit row, the company's number type and the
    // location, while boxes 31 and 33 take the claim's doctor.
    if (Options.PrintLegacyProvNums) {
        TCmsRow Number;
        if (Number.Open("SELECT N.PROVIDERNUMBER, N.GROUPNUMBER, T.IDENTIFIERTYPE FROM ProvNum N "
                        "INNER JOIN ProvNumT T ON T.PROVIDERNUMBERTYPEID = N.PROVIDERNUMBERTYPEID "
                        "WHERE N.DOCTORID = :Doctor AND N.PROVIDERNUMBERTYPEID = :Type AND "
                        "N.LOCATIONID = :Location",
                        {{"Doctor", Variant(Visit.I("DoctorID"))},
                         {"Type", Variant(PaperNumberType)},
                         {"Location", Variant(LocationID)}},
                        FLookups.get())) {
            // The type and the provider number are kept for the lines, which print them in the
            // upper row of box 24J.
            FProvIDType = Number.S("IDENTIFIERTYPE");
            FProvNum = Number.S("PROVIDERNUMBER");
            const QString Group = Number.S("GROUPNUMBER");
            // A group number takes the place of the individual one here; the lines go on using the
            // individual number.
            SetText("lblBillingOtherID", FProvIDType + u' ' + (Group.isEmpty() ? FProvNum : Group));
        }
    }

    // Box 32: the visit's facility, else the office as ADDRESSIN32 asks.
    TCmsRow Facility;
    if (Visit.I("FacilityID") > 0 &&
        Facility.Open("SELECT * FROM Facility WHERE FACILITYID = :ID",
                      {{"ID", Variant(Visit.I("FacilityID"))}}, FLookups.get())) {
        SetText("lblFacilityName", Up(Facility.S("FACILITYNAME")));
        SetText("lblFacilityStreet", Up(Facility.S("STREET")));
        SetText("lblFacilityCSZ",
                Up(CmsCSZ(Facility.S("CITY"), Facility.S("STATE"), Facility.S("ZIPCODE"))));
        SetText("lblFacilityNPI", Facility.S("NPINUMBER"));
        const QString Qual = Facility.S("FACILITYINSURANCEIDQUAL");
        const QString ID = Facility.S("FACILITYINSURANCEID");
        // Skipped when both parts are empty, as the joining blank would otherwise be printed
        // alone.
        if (!Qual.isEmpty() || !ID.isEmpty())
            SetText("lblFacilityOtherID", Up(Qual + u' ' + ID));
    } else if (!Office.Eof()) {
        // "B" matches neither branch and leaves the box blank, and so does "P" when the office has
        // no physical street on file.
        if (Options.AddressIn32 == u"A") {
            SetText("lblFacilityName", Up(Office.S("OfficeName")));
            SetText("lblFacilityStreet", Up(Office.S("Street")));
            SetText("lblFacilityCSZ",
                    Up(CmsCSZ(Office.S("City"), Office.S("State"), CmsZip(Office.S("Zipcode")))));
        } else if (Options.AddressIn32 == u"P" && !Office.S("PHYSICALSTREET").isEmpty()) {
            SetText("lblFacilityName", Up(Office.S("OfficeName")));
            SetText("lblFacilityStreet", Up(Office.S("PHYSICALSTREET")));
            SetText("lblFacilityCSZ", Up(CmsCSZ(Office.S("PHYSICALCITY"), Office.S("PHYSICALSTATE"),
                                                CmsZip(Office.S("PHYSICALZIPCODE")))));
        }
    }

    // The charge lines, with what each line prints and its payments.
    FLines.clear();
    TCmsRow Lines;
    // One row per charge line, in the order the lines were entered by ID. The left joins keep
    // lines that lack a balance, a treatment or a procedure code. LINEPAID adds up the posted
    // payments with the sign turned, as ClaimLinePayments does, and is null when there are none.
    // PROCPOS is the procedure's own place-of-service code in the company's collection, DEFAULTPOS
    // that collection's default.
    Lines.Open("SELECT S.SubTransactionID, S.TransactionID, S.DetailID, S.LinkedSubTransactionID, "
               "S.SubTransactionAmount, P.PatientOwes, P.InsuranceOwes, (SELECT "
               "-SUM(Pay.SubTransactionAmount) "
               "FROM SubTrans Pay INNER JOIN Trans PayT ON PayT.TransactionID = Pay.TransactionID "
               "WHERE Pay.LinkedSubTransactionID = S.SubTransactionID AND PayT.TransactionType = "
               "'P' AND PayT.PostStatus = 'P') AS LINEPAID, T.*, C.ProcedureCode AS "
               "PROCCODE, C.LabProcedure AS PROCLAB, C.RequiresReferralInfo AS PROCREFERRAL, "
               "(SELECT PC.POSCODE FROM ProcPOS PP INNER JOIN POSCodes PC ON PC.POSCODEID = "
               "PP.POSCodeID WHERE PP.ProcedureCodeID = T.ProcedureCodeID AND "
               "PP.POSCodeCollectionID = :Coll1) AS PROCPOS, (SELECT PC.POSCODE FROM POSCodes "
               "PC WHERE PC.POSCODECOLLECTIONID = :Coll2 AND PC.DEFAULTCODE = 'T') AS "
               "DEFAULTPOS FROM SubTrans S LEFT JOIN SubTPaid P ON P.SubTransactionID = "
               "S.SubTransactionID LEFT JOIN Treatmnt T ON T.TreatmentID = S.DetailID LEFT JOIN "
               "ProcCode C ON C.ProcedureCodeID = T.ProcedureCodeID WHERE S.TransactionID = "
               ":Visit ORDER BY S.SubTransactionID",
               {{"Coll1", Variant(FPOSCodeCollectionID)},
                {"Coll2", Variant(FPOSCodeCollectionID)},
                {"Visit", Variant(VisitTransactionID)}});
    // The letter at index d - 1 stands for diagnosis place d, matching the numbering of the box 21
    // labels.
    static const char Letters[] = "ABCDEFGHIJKL";
    for (; !Lines.Eof(); Lines.Next()) {
        const int LineID = Lines.I("SubTransactionID");
        // Appended in query order, which is the order the line band prints them in.
        memSubTrans->Append();
        memSubTrans->FieldByName(QStringLiteral("SubTransactionID"))->SetAsInteger(LineID);
        memSubTrans->FieldByName(QStringLiteral("TransactionID"))
            ->SetAsInteger(Lines.I("TransactionID"));
        memSubTrans->FieldByName(QStringLiteral("DetailID"))->SetAsInteger(Lines.I("DetailID"));
        memSubTrans->FieldByName(QStringLiteral("LinkedSubTransactionID"))
            ->SetAsInteger(Lines.I("LinkedSubTransactionID"));
        memSubTrans->FieldByName(QStringLiteral("SubTransactionAmount"))
            ->SetAsCurrency(Lines.M("SubTransactionAmount"));
        memSubTrans->FieldByName(QStringLiteral("PatientOwes"))
            ->SetAsCurrency(Lines.M("PatientOwes"));
        memSubTrans->FieldByName(QStringLiteral("InsuranceOwes"))
            ->SetAsCurrency(Lines.M("InsuranceOwes"));
        memSubTrans->Post();
        TCMS1500Line Line;
        Line.StartDate = Lines.D("StartDate");
        Line.EndDate = Lines.D("EndDate");
        Line.NDCNumber = Lines.S("NDCNumber");
        Line.NDCQuantityQual = Lines.S("NDCQuantityQual");
        // A null quantity stays empty text; reading it as a number would print a "0" after the
        // drug code.
        if (!Lines.IsNull("NDCQuantity"))
            Line.NDCQuantity = CmsQuantityText(Lines.F("NDCQuantity"));
        Line.ProcedureCode = Lines.S("PROCCODE");
        // The procedure's own code comes first, the collection's default second; with neither the
        // box is blank.
        Line.POS = Lines.S("PROCPOS").isEmpty() ? Lines.S("DEFAULTPOS") : Lines.S("PROCPOS");
        for (int m = 0; m < 4; ++m)
            Line.Modifiers[m] =
                Lines.S(("ProcedureCodeModifier" + QByteArray::number(m + 1)).constData());
        // The columns are tested for non-zero alone and their place gives the letter: Diagnosis1
        // and Diagnosis3 set make "AC".
        for (int d = 1; d <= 12; ++d)
            if (Lines.I(("Diagnosis" + QByteArray::number(d)).constData()) != 0)
                Line.Pointers += QLatin1Char(Letters[d - 1]);
        // Used for the charge and for the units printed: 1.5 units at 10.25 make 15.375, charged
        // as 15.38.
        const double Quantity = Lines.F("Quantity");
        // Price times quantity, to the cent, half up.
        Line.Charges = (Lines.M("Price") * Currency::FromDouble(Quantity)).Rounded(2);
        Line.Quantity = CmsQuantityText(Quantity);
        Line.EPSDT = Lines.T("EPSDT");
        Line.EMG = Lines.T("EMG");
        Line.Lab = Lines.T("PROCLAB");
        Line.RequiresReferral = Lines.T("PROCREFERRAL");
        // A null sum means no payment on the line and counts as zero.
        Line.Paid = Lines.IsNull("LINEPAID") ? Currency() : Lines.M("LINEPAID");
        // The laboratory number goes into box 23 when no prior authorization is there. The first
        // lab line that finds one fills the caption, and later lab lines then leave it alone.
        if (Line.Lab && Field(QStringLiteral("lblPriorAuthNum"))->Caption.isEmpty()) {
            TCmsRow CLIA;
            if (CLIA.Open("SELECT PROVIDERNUMBER FROM ProvNum WHERE DOCTORID = :Doctor AND "
                          "PROVIDERNUMBERTYPEID = :Type AND LOCATIONID = :Location",
                          {{"Doctor", Variant(DoctorID)},
                           {"Type", Variant(CmsCLIANumberType)},
                           {"Location", Variant(LocationID)}},
                          FLookups.get()))
                SetText("lblPriorAuthNum", Up(CLIA.S("PROVIDERNUMBER")));
        }
        // Both the procedure and the company must ask for a referral, and a provider already
        // printed in box 17 is kept. Otherwise the claim's own doctor is entered, with "DK" where
        // a real referral prints "DN".
        if (Line.RequiresReferral && LabNeedsReferral &&
            Field(QStringLiteral("lblReferringName"))->Caption.isEmpty()) {
            SetText("lblReferringNameQual", QStringLiteral("DK"));
            SetText("lblReferringName", Up(DoctorName));
            SetText("lblReferringNPI", FProvNPINum);
            if (Options.PrintLegacyProvNums && !DoctorPIN.isEmpty()) {
                SetText("lblReferringOtherIDQual", QStringLiteral("1G"));
                SetText("lblReferringOtherID", DoctorPIN);
            }
        }
        // Stored under the key that memSubTrans carries, so the band event can fetch the line for
        // the record it is on.
        FLines.insert(LineID, Line);
    }
    // Takes the appended rows over as plain data and empties the change log; the table serves
    // printing and has no changes to send.
    memSubTrans->MergeChangeLog();
    // The count and the index let the line band's AfterPrint tell whether more lines follow on
    // another page.
    FLineCount = memSubTrans->RecordCount();
    FLineIndex = 0;
}

void TfrmCMS1500::bndTreatmentSubDetailBeforePrint() {
    // The flag is raised after the sixth line for one page break. Left on, it would put every
    // further line on a page of its own.
    bndTreatmentSubDetail->ForceNewPage = false;
    ++FLineIndex;
    ClearFields(FLineFields);
    // A record without an entry gives a default line, so its boxes print empty values instead of
    // those of the line before.
    const TCMS1500Line Line =
        FLines.value(memSubTrans->FieldByName(QStringLiteral("SubTransactionID"))->AsInteger());
    SetText("lblDateFrom", FormDate(Line.StartDate));
    SetText("lblDateTo", FormDate(Line.EndDate));
    // Number "12345678901" with qualifier "UN" and quantity "2" prints as "N412345678901   UN2",
    // with three blanks in between.
    if (!Line.NDCNumber.isEmpty())
        SetText("lblLineItemOtherDesc",
                Up(QStringLiteral("N4") + Line.NDCNumber + QStringLiteral("   ") +
                   Line.NDCQuantityQual + Line.NDCQuantity));
    SetText("lblProcedure", Up(Line.ProcedureCode));
    SetText("lblPOS", Line.POS);
    for (int m = 0; m < 4; ++m)
        SetText(("lblProcedureCodeModifier" + QByteArray::number(m + 1)).constData(),
                Up(Line.Modifiers[m]));
    SetText("lblDiagCode", Line.Pointers);
    SetText("lblCharges", CmsMoney(Line.Charges));
    SetText("lblDays", Line.Quantity);
    SetText("lblEPSDT", Line.EPSDT ? QStringLiteral("Y") : QString());
    // Box 24C of the 02/12 form: "Y" for an emergency, else blank.
    SetText("lblEMG", Line.EMG ? QStringLiteral("Y") : QString());
    SetText("lblRenderingNPI", FProvNPINum);
    if (Options.PrintLegacyProvNums) {
        SetText("lblRenderingOtherID", FProvNum);
        SetText("lblRenderingOtherIDQual", FProvIDType);
    }
    // The totals grow as lines are printed, so at any footer they cover the lines printed since
    // the last reset.
    ClaimCharges += Line.Charges;
    // Box 29 is what was paid on the lines, not what is no longer owed.
    AmountPaid += Line.Paid;
}

void TfrmCMS1500::bndTreatmentSubDetailAfterPrint() {
    if (FLineCounter < CmsLinesPerPage) {
        ++FLineCounter;
        return;
    }
    FLineCounter = 1;
    // A claim of exactly six lines ends here, so its totals print normally and no empty page
    // follows.
    if (FLineIndex >= FLineCount)
        return;
    // Tells the footer of this page to keep the two texts written below.
    FFillTotals = false;
    if (Options.ShowAmountOnContPages) {
        SetText("lblCharge", CmsMoney(ClaimCharges));
        SetText("lblPayment", CmsMoney(AmountPaid));
        // Each page shows the sum of its own lines: eight lines of 10.00 print 60.00 on the first
        // page and 20.00 on the last.
        ClaimCharges = Currency();
        AmountPaid = Currency();
    } else {
        // The sums are not reset here, so the last page shows the whole claim: eight lines of
        // 10.00 print 80.00 there.
        SetText("lblCharge", QStringLiteral("CONT."));
        SetText("lblPayment", QStringLiteral("CONT."));
    }
    bndTreatmentSubDetail->ForceNewPage = true;
}

void TfrmCMS1500::PageFooterBand1BeforePrint() {
    // Skipped on a page that AfterPrint has marked as continued, where the texts are already in
    // place.
    if (FFillTotals) {
        SetText("lblCharge", CmsMoney(ClaimCharges));
        SetText("lblPayment", CmsMoney(AmountPaid));
    }
    // Raised again for the next page, which prints real totals unless it is continued as well.
    FFillTotals = true;
}

// Fills the form with placeholder texts in place of claim data. The labels are set once, before
// the report runs, because the sample hooks no band events.
void TfrmCMS1500::FillSample() {
    static const std::pair<const char *, const char *> Texts[] = {
        {"lblPatientName", "Patient Name"},
        {"lblPatientAddress", "Patient Address"},
        {"lblPatientCity", "City"},
        {"lblPatientZipcode", "Zipcode"},
        {"lblPatientState", "ST"},
        {"lblPatientBirthDate", "XX XX XX"},
        {"lblPatientPhoneNumber", "XXX XXX XXXX"},
        {"lblInsuranceName", "Insurance Name"},
        {"lblInsuranceStreet", "Insurance Street 1"},
        {"lblInsuranceStreet2", "Insurance Street 2"},
        {"lblInsuranceCSZ", "City, State, Zipcode"},
        {"lblOtherInsuredName", "Other Insured Name"},
        {"lblOtherClaimIDNumber", "Policy ID Number"},
        {"lblOtherInsuredPlanName", "Plan Name"},
        {"lblReserved10d", "Reserved 10d"},
        {"lblConditionAutoState", "ST"},
        {"lblInsuredIDNumber", "Insurance ID"},
        {"lblInsuredName", "Insured Name"},
        {"lblInsuredAddress", "Insured Address"},
        {"lblInsuredCity", "City"},
        {"lblInsuredState", "ST"},
        {"lblInsuredZipcode", "Zipcode"},
        {"lblInsuredPhoneNumber", "XXX XXX XXXX"},
        {"lblInsuredPolicyGroup", "Policy Group"},
        {"lblInsuredBirthDate", "XX XX XX"},
        {"lblOtherClaimIDQual", "XX"},
        {"lblOtherClaimID", "Other Claim ID"},
        {"lblInsuredPlanName", "Plan Name"},
        {"lblPatientSigned", "Pat Signature"},
        {"lblPatientSignedDate", "XX XX XX"},
        {"lblInsuredSigned", "Insured Signature"},
        {"lblDateOfCurrent", "XX XX XX"},
        {"lblDateOfCurrentQual", "XXX"},
        {"lblOtherDateQual", "XXX"},
        {"lblOtherDate", "XX XX XX"},
        {"lblReferringNameQual", "XX"},
        {"lblReferringName", "Referring Name"},
        {"lblReferringNPI", "Ref NPI"},
        {"lblReferringOtherID", "Ref Other ID"},
        {"lblReferringOtherIDQual", "XX"},
        {"lblReserved19a", "Reserved 19a"},
        {"lblReserved19b", "19b"},
        {"lblReserved19c", "19c"},
        {"lblPatientNoWorkStart", "XX XX XX"},
        {"lblPatientNoWorkEnd", "XX XX XX"},
        {"lblPatientHospitalStart", "XX XX XX"},
        {"lblPatientHospitalEnd", "XX XX XX"},
        {"lblOutsideLabCharges", "X.XX"},
        {"lblOriginalRefNumber", "Original Ref No."},
        {"lblPriorAuthNum", "Prior Auth No."},
        {"lblICDIndicator", "X"},
        {"lblMedicaidCode", "Medicaid Code"},
        {"lblLineItemOtherDesc", "Other Line Item Description"},
        {"lblDateFrom", "XX XX XX"},
        {"lblDateTo", "XX XX XX"},
        {"lblPOS", "XX"},
        {"lblProcedure", "XXXXX"},
        {"lblProcedureCodeModifier1", "XX"},
        {"lblProcedureCodeModifier2", "XX"},
        {"lblProcedureCodeModifier3", "XX"},
        {"lblProcedureCodeModifier4", "XX"},
        {"lblDiagCode", "XXXX"},
        {"lblCharges", "X.XX"},
        {"lblDays", "XXXX"},
        {"lblEPSDT", "X"},
        {"lblEMG", "X"},
        {"lblRenderingOtherIDQual", "XX"},
        {"lblRenderingOtherID", "Render ID"},
        {"lblRenderingNPI", "Render NPI"},
        {"lblCharge", "X.XX"},
        {"lblPayment", "X.XX"},
        {"lblTaxNumber", "XXX XX XXXX"},
        {"lblDoctorName", "Doctor Name"},
        {"lblDoctorSignedDate", "XX XX XX"},
        {"lblFacilityName", "Facility Name"},
        {"lblFacilityStreet", "Facility Address"},
        {"lblFacilityCSZ", "City, State, Zipcode"},
        {"lblFacilityNPI", "Fac NPI"},
        {"lblFacilityOtherID", "Fac Other ID"},
        {"lblPatientID", "Patient ID"},
        {"lblBillingProviderName", "Billing Provider"},
        {"lblBillingName", "Billing Name"},
        {"lblBillingStreet", "Billing Street"},
        {"lblBillingCSZ", "City, State, Zipcode"},
        {"lblBillingNPI", "Bill NPI"},
        {"lblBillingOtherID", "Bill Other ID"},
        {"lblBillingPhone", "XXX XXXXXXX"},
        {"lblCorrected", "Corrected"},
        {"lblLevel", "Level"},
    };
    // Check boxes are recognised by their shape, centred and under 5 mm wide. Wider centred
    // fields, such as the state boxes, get their text from the table.
    for (TQRLabel *Label : std::as_const(FFields))
        if (Label->Alignment == TAlignment::taCenter && Label->Width < 5.0 / CmsMmPerInch)
            Label->Caption = QStringLiteral("X");
    for (int i = 1; i <= 12; ++i)
        SetText(("lblDiagnosis" + QByteArray::number(i)).constData(), QStringLiteral("XXXXXXX"));
    // Runs last, so a table text replaces an "X" set by the loop above. The uppercase option
    // applies to the sample too.
    for (const auto &[Name, Text] : Texts)
        SetText(Name, Up(QLatin1String(Text)));
}

bool TICMS1500::PrintClaims(const TStringList &RcvParams, bool APreview, TdatClaimData *datClaims) {
    // No claim data means a sample; PrintSample relies on this by passing null.
    const bool Sample = !datClaims;
    // The first function creates the form and the second prepares it; the preparation depends on
    // being given a TfrmCMS1500, which the static_cast takes for granted.
    return RunPaperClaimForm([] { return TfrmZOLTForm::Create<TfrmCMS1500>(&Application()); },
                             [&](TfrmPaperClaimReport &Form) {
                                 auto &CMS = static_cast<TfrmCMS1500 &>(Form);
                                 ReadPaperFormOptions(CMS.PaperOptions, RcvParams, APreview);
                                 ReadCMS1500Options(CMS.Options, RcvParams);
                                 CMS.Options.PrintMode =
                                     Sample ? TCMSPrintMode::hpmSample : TCMSPrintMode::hpmReal;
                                 // Comes after both option readers and the print mode, because it
                                 // acts on the offsets, the address margin and the mode at once.
                                 CMS.SetUpCMS1500();
                             },
                             datClaims);
}

bool TICMS1500::PrintSample(const TStringList &RcvParams, bool Preview) {
    return PrintClaims(RcvParams, Preview, nullptr);
}

// Describes the settings a user can change for this form. The names must match the keys
// ReadCMS1500Options looks up, and the defaults 3.75 and "B" are the values it falls back to
// itself.
void TICMS1500::RequestParams(const QString &, const QString &, TZOLTParamCollection &RetParams) {
    using T = TZOLTParamCollItemType;
    RetParams.Clear();
    AddEDIParam(RetParams, QStringLiteral("ALLUPPERCASE"), CmsText("Force all fields uppercase"),
                T::pctBoolean, QStringLiteral("F"));
    AddEDIParam(RetParams, QStringLiteral("BOX11NONEWHENBLANK"),
                CmsText("Print \"NONE\" in Box 11 when blank"), T::pctBoolean, QStringLiteral("F"));
    AddEDIParam(RetParams, QStringLiteral("XOFFSET"), CmsText("X Offset"), T::pctString,
                QStringLiteral("0"));
    AddEDIParam(RetParams, QStringLiteral("YOFFSET"), CmsText("Y Offset"), T::pctString,
                QStringLiteral("0"));
    AddEDIParam(RetParams, QStringLiteral("ADDRX"), CmsText("Left Margin of Address (in inches)"),
                T::pctString, QStringLiteral("3.75"));
    AddEDIParam(RetParams, QStringLiteral("SHOWAMOUNTSONCONT"),
                CmsText("Show Amount Totals for Multiple Pages"), T::pctBoolean,
                QStringLiteral("F"));
    // The letters are stored and later compared in FillClaim, so a new choice needs a branch
    // there; the words beside them are captions.
    AddEDIParam(RetParams, QStringLiteral("ADDRESSIN32"), CmsText("What to print in block 32"),
                T::pctChoice, QStringLiteral("B"),
                {{"B", "Leave blank"}, {"A", "Billing address"}, {"P", "Physical address"}});
    AddEDIParam(RetParams, QStringLiteral("NAMEIN33"), CmsText("What to print in block 33"),
                T::pctChoice, QStringLiteral("B"),
                {{"P", "Provider name"}, {"O", "Office name"}, {"B", "Both"}});
    AddEDIParam(RetParams, QStringLiteral("PRINTINDNPI33A"),
                CmsText("Print individual NPI in block 33a (instead of group NPI)"), T::pctBoolean,
                QStringLiteral("F"));
    AddEDIParam(RetParams, QStringLiteral("PRINTLEGACYPROVNUMS"),
                CmsText("Print legacy provider numbers"), T::pctBoolean, QStringLiteral("F"));
    AddEDIParam(RetParams, QStringLiteral("KYMEDICAID"),
                CmsText("Kentucky Medicaid special options"), T::pctBoolean, QStringLiteral("F"));
    AddEDIParam(RetParams, QStringLiteral("NDCCOLUMND"), CmsText("NDC displayed under column D"),
                T::pctBoolean, QStringLiteral("F"));
    // Runs after the last parameter is added, so that it reaches the whole collection.
    for (int i = 0; i < RetParams.Count(); ++i)
        RetParams.Items(i)->Hint.clear();
}

// Reports success without doing anything: the claim data is gathered while the pages print.
bool TICMS1500::PrepareClaims(const TStringList &, TStringList &) {
    return true;
}

namespace {

// The first function installs an opener that makes a new TICMS1500 for each request under the
// form's ID; the second puts an empty opener in its place, so that the ID no longer leads to this
// code.
const TZOLTPlugInRegistrar CMS1500Form(
    [] {
        SetEDIPlugInOpener(QLatin1String(PaperForms::CMS1500EDIID),
                           [] { return TInterfacePtr<IInterface>(NewInterfaced<TICMS1500>()); });
    },
    [] { SetEDIPlugInOpener(QLatin1String(PaperForms::CMS1500EDIID), {}); });

} // namespace
