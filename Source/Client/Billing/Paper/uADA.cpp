/*
 * Prints dental claims as a paper form, each page being one detail band with a label for every
 * box. OpenDatasets takes the claims from the run's dataset, reads their data through
 * ReadADAClaims and lists the pages in FPages; the report then asks for page after page, and
 * DetailBand1BeforePrint fills the labels from the claim that FPage points at. Database reading is
 * kept apart from form filling: ReadAdaRun collects the rows for the whole run, and AdaClaim
 * composes one claim's texts from them in memory. Label names tie the layout in AdaFields to the
 * texts set in AdaClaim, so a box renamed in one has to be renamed in the other.
 */
#include "uADA.h"

#include "uADAArtwork.h"
#include "uClaimData.h"
#include "uEDIPlugInManager.h"
#include "uPatientProcedures.h"
#include "uQRTeeth.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "Report/QuickRpt.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QDate>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

KV_DEFINE_CLASS(TfrmADA, TfrmPaperClaimReport)

namespace {

QString AdaText(const char *Source) {
    return QCoreApplication::translate("uADA", Source);
}

constexpr double AdaMmPerInch = 25.4;

// FormCreate maps R to right and C to centre alignment; L is what remains and is also the default
// of a field.
enum TAdaAlign { L, C, R };

// Align and Small come last with defaults, so a plain left-aligned 10 pt field is written with its
// name and three measures. Small also makes the label lower, 3.4 mm instead of 4.2.
struct TAdaField {
    QString Name;
    double Left;
    double Top;
    double Width;
    TAdaAlign Align = L;
    // 8 pt rather than 10.
    bool Small = false;
};

// The data fields: millimetres from the band's top-left corner, in the order they print.
const QList<TAdaField> &AdaFields() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<TAdaField> Fields = [] {
        QList<TAdaField> F;
        const auto Rows = [&F](std::initializer_list<TAdaField> List) { F.append(List); };
        // A name, street and city-state-zip line a pitch apart.
        const auto Address = [&F](const char *Prefix, double Left, double Top, double Width,
                                  double Pitch, bool Small) {
            // Counts the parts to place each a pitch lower: the carrier in box 3 starts at 6.9 mm
            // with a pitch of 4.2, so its lines lie at 6.9, 11.1 and 15.3 mm.
            int Line = 0;
            for (const char *Part : {"Name", "Street", "CSZ"})
                F.append({QLatin1String(Prefix) + QLatin1String(Part), Left, Top + Pitch * Line++,
                          Width, L, Small});
        };
        // The boxes' words become the ends of the label names. AdaClaim ticks these labels as
        // self, spouse, child and other, so the words have to match those.
        const auto Relation = [&F](const char *Prefix, double Left, double Top, double Column) {
            for (const TADARelationBox &Box : ADARelationBoxes(Column))
                F.append({QLatin1String(Prefix) + QLatin1String(Box.Word), Left + Box.Right,
                          Top + Box.Down, 4.0, C});
        };
        // The no and yes boxes of a question of boxes 30 to 35, and the answer's text beside them.
        const auto Question = [&F](const char *Prefix, double Top, bool Text) {
            // The two tick columns are the same for all the questions; only the height differs.
            // Boxes 33 and 35 pass false for the text because they have fields of their own in
            // that place.
            F.append({QLatin1String(Prefix) + QLatin1String("no"), 133.3, Top, 4.0, C});
            F.append({QLatin1String(Prefix) + QLatin1String("yes"), 139.2, Top, 4.0, C});
            if (Text)
                F.append({QLatin1String(Prefix) + QLatin1String("text"), 144.5, Top, 51.6});
        };
        // clang-format off
        Rows({
            {"lblSection1_DentistEstimate", 5.3, 5.3, 4.0, C},
            {"lblSection1_DentistActualStatement", 5.3, 10.6, 4.0, C},
            {"lblSection1_ProviderID", 33.9, 15.9, 25.7},
            {"lblSection2_Medicaid", 62.7, 5.6, 4.0, C},
            {"lblSection2_EPSDT", 62.7, 10.6, 4.0, C},
            {"lblSection2_PriorAuthNo", 84.9, 14.6, 19.1, L, true},
            {"lblSection2_PatientID", 84.9, 16.9, 19.1, L, true},
        });
        Address("lblSection3_Carrier", 108.0, 6.9, 91.3, 4.2, false);
        Rows({
            {"lblSection4_first_mi_last", 5.3, 28.0, 64.8},
        });
        Relation("lblSection5_relation_", 77.3, 23.3, 15.3);
        Rows({
            {"lblSection6_male", 111.1, 28.0, 4.0, C},
            {"lblSection6_female", 119.1, 28.0, 4.0, C},
            {"lblSection7_DOB", 130.2, 28.0, 24.6, C},
            {"lblSection8_school_city", 163.0, 28.0, 39.4},
        });
        Address("lblSection9_subscriber", 8.5, 38.6, 51.1, 3.2, true);
        Rows({
            {"lblSection10_subscriberSSN", 75.9, 43.9, 27.8, C},
            {"lblSection11_subscriberDOB", 109.3, 43.9, 24.6, C},
        });
        Address("lblSection12_employer", 140.5, 38.6, 25.9, 3.2, true);
        Rows({
            {"lblSection13_groupNo", 168.8, 37.6, 30.4, L, true},
            {"lblSection14_yes_PatientHasOtherDentalPlan", 43.9, 53.7, 4.0, C},
            {"lblSection14_no_PatientHasOtherDentalPlan", 54.8, 53.7, 4.0, C},
            {"lblSection14_yes_IsCovered", 43.9, 58.7, 4.0, C},
            {"lblSection14_no_IsCovered", 54.8, 58.7, 4.0, C},
        });
        Address("lblSection15a_otherCarrier", 68.8, 55.3, 42.6, 2.1, false);
        Rows({
            {"lblSection15b_otherCarrierGroupNo", 129.1, 59.0, 22.5, L, true},
        });
        Address("lblSection16_otherCarrierEmployer", 154.5, 55.3, 42.6, 2.1, false);
        Rows({
            {"lblSection17a_otherCarrierSubscriberName_IfDiff", 5.3, 71.7, 62.4},
            {"lblSection17b_otherCarrierSubscriberSSN_ifDiff", 74.1, 71.7, 27.8, C},
            {"lblSection17c_otherCarrierSubscriberDOB_ifDiff", 114.6, 71.7, 24.6, C},
        });
        Relation("lblSection18_otherCarrierRelation_", 155.3, 66.7, 19.6);
        Rows({
            {"lblSection19_HaveReviewed_signature", 3.2, 87.6, 71.2},
            {"lblSection19_HaveReviewed_signatureDate", 77.0, 87.6, 23.5, C},
            {"lblSection20_HerbyAuth_signature", 108.2, 87.6, 65.6},
            {"lblSection20_HerbyAuth_signatureDate", 175.4, 87.6, 23.5, C},
            {"lblSection21_BillingDentist", 7.4, 97.4, 91.3},
            {"lblSection22_AddressOfPayment", 7.4, 105.8, 91.3},
            {"lblSection23_PayementAddressCityStateZip", 7.4, 114.3, 91.3},
            {"lblSection24_DocSSN_TIN", 7.4, 122.8, 37.6, L, true},
            {"lblSection25_Dent_licenseNo", 46.8, 122.8, 30.2, L, true},
            {"lblSection26_DentPhoneNo", 78.8, 122.8, 26.2, L, true},
            {"lblSection27_firstVisitDateCurrentSeries", 5.8, 133.1, 24.6, C},
            {"lblSection28_Office", 35.7, 132.6, 4.0, C},
            {"lblSection28_Hosp", 41.8, 132.6, 4.0, C},
            {"lblSection28_ECF", 48.2, 132.6, 4.0, C},
            {"lblSection28_Other", 54.2, 132.6, 4.0, C},
            {"lblSection29_Radiographs_no", 86.8, 132.6, 4.0, C},
            {"lblSection29_Radiographs_yes", 92.6, 132.6, 4.0, C},
            {"lblSection29_Radiographs_count", 99.0, 132.6, 4.0, C},
        });
        Question("lblSection30_occupational_", 97.4, true);
        Question("lblSection31_auto_", 105.8, true);
        Question("lblSection32_otherAccident_", 114.3, true);
        Question("lblSection33_prosthesis_", 122.8, false);
        Rows({
            {"lblSection33_prosthesis_reasonReplace", 144.5, 120.9, 34.7},
            {"lblSection34_DateOfPriorPlacement", 181.0, 123.8, 20.4, C, true},
        });
        Question("lblSection35_orthodontics_", 133.1, false);
        Rows({
            {"lblSection35_orthodontics_datePlaced", 165.1, 133.9, 20.4, C, true},
            {"lblSection35_orthodontics_MonthsRemaining", 190.0, 133.9, 9.3, C, true},
            {"lblSection38_remarks", 2.1, 215.9, 158.0},
            {"lblSection39_TreatingDentistSignature", 6.3, 242.6, 80.7},
            {"lblSection39_TreatingDentistLicenseNo", 88.1, 242.6, 27.0},
            {"lblSection39_TreatingDentistSignatureDate", 118.8, 242.6, 22.8, C},
            {"lblSection39_TreatingDentistName", 6.3, 247.1, 80.7, L, true},
            {"lblSection40_AddressOfTreatment_Street", 6.3, 256.1, 65.9},
            {"lblSection40_AddressOfTreatment_City", 75.1, 256.1, 40.5},
            {"lblSection40_AddressOfTreatment_State", 117.5, 256.1, 6.6},
            {"lblSection40_AddressOfTreatment_Zip", 126.5, 256.1, 17.7},
            {"lblSection41_TotalFeeCharged_Dollars", 162.2, 235.7, 16.9, R},
            {"lblSection42_PaymentOtherPlan_Dollars", 162.2, 241.0, 16.9, R},
            {"lblSection42_MaxAllow_Dollars", 162.2, 246.1, 16.9, R},
            {"lblSection42_Deductible_Dollars", 162.2, 250.6, 16.9, R},
            {"lblSection42_CarrierPercent", 162.2, 255.3, 16.9, R},
            {"lblSection42_Carrier_Dollars", 162.2, 259.0, 16.9, R},
            {"lblSection42_PatientPays_Dollars", 162.2, 263.3, 16.9, R},
        });
        // clang-format on
        return F;
    }();
    return Fields;
}

// Box 37's six columns: suffix, left, width, alignment.
struct TAdaColumn {
    // Completes a label's name after the row number: the tooth of row 3 is lblSection37_3_toothNo.
    const char *Suffix;
    double Left;
    double Width;
    TAdaAlign Align;
};
// DetailBand1BeforePrint looks the labels up by these same suffixes and uses them directly, so
// both places change together. The _month column takes the line's whole date.
const TAdaColumn AdaColumns[] = {
    {"_toothNo", 38.4, 7.7, C}, {"_surface", 47.4, 20.1, L}, {"_description", 68.8, 59.5, L},
    {"_month", 129.9, 14.8, L}, {"_ProcNo", 145.3, 15.1, L}, {"_Dollars", 162.2, 16.9, R},
};
// Row N lies at 151.1 + (N - 1) * 4.18 mm, so row 2 is at 155.28 and row 3 at 159.46.
constexpr double AdaFirstLineTop = 151.1;
constexpr double AdaLineStep = 4.18;
// A little more than the step, so the boxes of neighbouring rows overlap by 0.32 mm.
constexpr double AdaLineHeight = 4.5;

// The layout is kept in millimetres while the report measures in inches; every position and size
// passes through here once.
double AdaIn(double MM) {
    return MM / AdaMmPerInch;
}

// One row of a statement, read by column name and kept after the statement has moved on.
class TAdaRow {
public:
    // Copies the row the query stands on. Names are stored in upper case, which makes the later
    // look-up independent of case; two columns of the same name would leave just the last, hence
    // aliases such as HolderID in the statements.
    explicit TAdaRow(const TZOLTAbstractQuery &Query) {
        for (const TField *Field : Query.Fields())
            FColumns.insert(Field->FieldName().toUpper(),
                            {Field->AsString().trimmed(), Field->Value(), Field->IsNull()});
    }
    QString S(const char *Name) const { return Column(Name).Text; }
    // Null reads as 0 here and in the two readers below. Where null and zero mean different
    // things, ask IsNull first.
    int I(const char *Name) const {
        const Variant &V = Column(Name).Value;
        return VarIsClear(V) ? 0 : V.AsInteger();
    }
    Currency M(const char *Name) const {
        const Variant &V = Column(Name).Value;
        return VarIsClear(V) ? Currency() : V.AsCurrency();
    }
    double F(const char *Name) const {
        const Variant &V = Column(Name).Value;
        return VarIsClear(V) ? 0.0 : V.AsDouble();
    }
    // Also true for a column that the statement does not have.
    bool IsNull(const char *Name) const { return Column(Name).Null; }
    // A date column as its day number; 0 when empty.
    double D(const char *Name) const { return IsNull(Name) ? 0 : F(Name); }
    // Whether a period of StartDate and EndDate (open when empty) holds the day.
    bool Holds(double Day) const {
        // Both ends count, and an empty StartDate reads as 0 and so leaves the beginning open.
        // Callers pass a whole day: with an EndDate of 45000, a visit at 45000.6 would otherwise
        // fall outside on the period's last day.
        return F("StartDate") <= Day && (IsNull("EndDate") || F("EndDate") >= Day);
    }

private:
    struct TColumn {
        QString Text;
        Variant Value;
        bool Null = true;
    };
    const TColumn &Column(const char *Name) const {
        // Static because a reference to it is returned. A column name that is not found reads as
        // empty instead of raising an error, so a typing mistake shows up just as a blank box.
        static const TColumn None;
        const auto It = FColumns.constFind(QString::fromLatin1(Name).toUpper());
        return It == FColumns.cend() ? None : *It;
    }
    QHash<QString, TColumn> FColumns;
};

// The rows of a statement by the integer column Key, in the statement's order. ":List" is bound
// to the keys as one set; without keys nothing is asked.
using TAdaRows = QHash<int, QList<TAdaRow>>;
// The statement has to select the Key column too, since its value in each row decides the list the
// row joins. Keys is taken by value because it is sorted and shortened here.
TAdaRows AdaRowsBy(const char *Key, const char *SQL, QList<int> Keys) {
    TAdaRows Rows;
    // std::unique drops only neighbouring duplicates, so the sort has to come first: 7, 3, 7
    // becomes 3, 7, 7 and then 3, 7.
    std::sort(Keys.begin(), Keys.end());
    Keys.erase(std::unique(Keys.begin(), Keys.end()), Keys.end());
    if (Keys.isEmpty())
        return Rows;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QLatin1String(SQL));
    // The whole set is one parameter that the SQL unpacks with json_each, so the statement's text
    // is the same for one key as for hundreds.
    Query.ParamByName(QStringLiteral("List"))->SetAsString(ZOLTSqlList(Keys));
    const QString KeyName = QLatin1String(Key);
    for (Query.Open(); !Query.Eof(); Query.Next())
        Rows[Query.FieldByName(KeyName)->AsInteger()].append(TAdaRow(Query));
    return Rows;
}

// Gives null when the key has no rows. The pointer leads into Rows itself and holds only as long
// as that hash is neither changed nor destroyed.
const TAdaRow *AdaFirst(const TAdaRows &Rows, int Key) {
    const auto It = Rows.constFind(Key);
    return It == Rows.cend() || It->isEmpty() ? nullptr : &It->first();
}

// Day 0, which TAdaRow::D gives for an empty column, prints as nothing. The time of day is cut
// off: 45000.75 becomes day 45000, 15 March 2023, which the format "mmddyy" prints as 031523.
QString AdaDate(double Day, const char *Format = "mm/dd/yyyy") {
    if (Day <= 0)
        return QString();
    return FormatDateTime(QLatin1String(Format), TDateTime(std::floor(Day)));
}

QString AdaMoney(Currency Value) {
    return Value.ToString(2);
}

// Blank only when all three parts are; as soon as one is filled the separators are printed as
// well. A nine-character zip code gets its hyphen, 123456789 becoming 12345-6789, and any other
// length stays as stored.
QString AdaCSZ(const QString &City, const QString &State, const QString &Zip) {
    if (City.isEmpty() && State.isEmpty() && Zip.isEmpty())
        return QString();
    return City + QStringLiteral(", ") + State + u' ' +
           (Zip.size() == 9 ? Zip.left(5) + u'-' + Zip.mid(5) : Zip);
}

// Formats exactly ten characters, 5551234567 becoming (555) 123-4567. Anything else, such as a
// number with an extension, is printed as stored.
QString AdaPhone(const QString &Digits) {
    if (Digits.size() != 10)
        return Digits;
    return u'(' + Digits.left(3) + QStringLiteral(") ") + Digits.mid(3, 3) + u'-' + Digits.mid(6);
}

// What a signature code prints: "N" the name, "S" "Signature On File", else nothing.
QString AdaSignature(const QString &Code, const QString &Name) {
    if (Code == u"N")
        return Name;
    if (Code == u"S")
        return AdaText("Signature On File");
    return QString();
}

// Empty parts are left out before joining, so a doctor without a middle name does not get two
// spaces in a row. The suffix follows after a comma.
QString AdaFullName(const TAdaRow &Doctor) {
    QStringList Parts;
    for (const char *Name : {"FirstName", "MiddleName", "LastName"})
        if (const QString Part = Doctor.S(Name); !Part.isEmpty())
            Parts.append(Part);
    QString Name = Parts.join(u' ');
    if (const QString Suffix = Doctor.S("NAMESUFFIX"); !Suffix.isEmpty())
        Name += QStringLiteral(", ") + Suffix;
    return Name;
}

// What the run's claims need: each table read once for all of them.
struct TAdaRun {
    // By the visit's transaction, which a claim key names as LinkedTransactionID.
    TAdaRows Visits;
    // By claim record; it tells which insurance order the claim bills.
    TAdaRows PatClaims;
    // By patient, in billing order; the periods' dates are compared in memory.
    TAdaRows Links;
    // By insurance, each with its claim address where it has one.
    TAdaRows Companies;
    // Patients and policy holders together, by PatientID.
    TAdaRows People;
    // By person, the latest period first.
    TAdaRows Employers;
    // By DoctorID, the treating doctors as well as those they bill under.
    TAdaRows Doctors;
    // By visit, in the visit's order, of every insurance order.
    TAdaRows Lines;
    // Stays empty when the office record is not found; the office boxes are then blank.
    std::optional<TAdaRow> Office;
};

// The employer of a person on a day: the employer's record, else the name as typed.
QString AdaEmployer(const TAdaRun &Run, int PatientID, double Day) {
    // The rows come latest first, so where two periods hold the same day the one that started
    // later wins. The result is empty when no period holds it.
    for (const TAdaRow &Row : Run.Employers.value(PatientID))
        if (Row.Holds(std::floor(Day)))
            return Row.S("Name").isEmpty() ? Row.S("Typed") : Row.S("Name");
    return QString();
}

// Writes the unticked state too, so a second call for the same box replaces the first.
void Check(QHash<QString, QString> &F, const char *Name, bool Checked) {
    F[QLatin1String(Name)] = Checked ? QStringLiteral("X") : QString();
}

// One coverage that holds on the visit's day, reduced to what the form needs.
struct TAdaLink {
    // Compared with the claim's InsuranceOrderID to tell the billed plan from the other one.
    int OrderID = 0;
    QString Relationship;
    // The PatientID on the insurance record, which may be the patient's own or another person's.
    // Name, address and employer are looked up with it.
    int HolderID = 0;
    int InsuranceID = 0;
    QString GroupNumber;
    QString MemberID;
};

// The order of the reads matters: visits give the patients and doctors, coverage links give the
// holders and companies, and the treating doctors give the billing ones. It takes at most ten
// statements, however many claims there are.
TAdaRun ReadAdaRun(const QList<TADAClaimKey> &Keys) {
    TAdaRun Run;
    QList<int> VisitIDs, ClaimIDs;
    for (const TADAClaimKey &Key : Keys) {
        VisitIDs << Key.LinkedTransactionID;
        ClaimIDs << Key.PatientClaimID;
    }
    // The inner join and the type test drop a transaction that has no visit record. AdaClaim then
    // finds no row and reports the visit as missing.
    Run.Visits = AdaRowsBy(
        "TransactionID",
        "SELECT T.TransactionID, T.PatientID, T.DoctorID, T.TransactionDate, T.PostStatus, "
        "V.ConditionRelatedTo, V.ConditionRelatedToState, V.ConditionRelatedToDate, "
        "V.ProsthesisInitial, V.ProsthesisReason, V.ProsthesisPriorDate, V.Ortho, "
        "V.OrthoMonthsRemain, V.OrthoDatePlaced, V.PriorAuthorizationNumber, V.RADIOGRAPHS, "
        "V.OtherRemarks FROM Trans T INNER JOIN Visits V ON V.VisitID = T.DetailID WHERE "
        "T.TransactionID IN (SELECT value FROM json_each(:List)) AND T.TransactionType = 'V'",
        VisitIDs);
    Run.PatClaims = AdaRowsBy("PatientClaimID",
                              "SELECT PatientClaimID, InsuranceOrderID FROM PatClaim WHERE "
                              "PatientClaimID IN (SELECT value FROM json_each(:List))",
                              ClaimIDs);
    QList<int> PatientIDs, DoctorIDs;
    // first() has a row in every list, because AdaRowsBy creates a list only when it appends to
    // it.
    for (const QList<TAdaRow> &Visit : std::as_const(Run.Visits)) {
        PatientIDs << Visit.first().I("PatientID");
        DoctorIDs << Visit.first().I("DoctorID");
    }
    // Reads every coverage period of the patients without a date test, because claims of one
    // patient may have visits on different days. AdaClaim picks the periods by its own visit's
    // day.
    Run.Links = AdaRowsBy(
        "PatientID",
        "SELECT H.PatientID, H.StartDate, H.EndDate, L.OrderID, L.RelationshipToInsured, "
        "I.PatientID AS HolderID, I.InsuranceID, I.GroupNumber, I.ClaimIDNumber FROM PatInsHi H "
        "INNER JOIN PatInsLi L ON L.PatientInsuranceHistoryID = H.PatientInsuranceHistoryID "
        "INNER JOIN PatIns I ON I.PatientInsuranceID = L.PatientInsuranceID WHERE H.PatientID IN "
        "(SELECT value FROM json_each(:List)) ORDER BY L.OrderID",
        PatientIDs);
    QList<int> HolderIDs, InsuranceIDs;
    for (const QList<TAdaRow> &Links : std::as_const(Run.Links))
        for (const TAdaRow &Link : Links) {
            HolderIDs << Link.I("HolderID");
            InsuranceIDs << Link.I("InsuranceID");
        }
    // The left join keeps a company that has no claim address, so its name and signature codes are
    // still found.
    Run.Companies = AdaRowsBy(
        "INSURANCEID",
        "SELECT C.INSURANCEID, C.INSURANCENAME, C.INSURANCEMAILINGNAME, C.INSURANCETYPE, "
        "C.SIGNATURESPATIENT, C.SIGNATURESDOCTOR, A.STREET, A.CITY, A.STATE, A.ZIPCODE FROM "
        "InsComp C LEFT JOIN InsAddr A ON A.INSURANCEADDRESSID = C.CLAIMADDRESSID WHERE "
        "C.INSURANCEID IN (SELECT value FROM json_each(:List))",
        InsuranceIDs);
    // A patient who holds his own coverage is in both lists; AdaRowsBy asks for him once.
    Run.People =
        AdaRowsBy("PatientID",
                  "SELECT P.PatientID, P.FirstName, P.MiddleName, P.LastName, P.Sex, P.BirthDate, "
                  "A.Street, A.City, A.State, A.Zipcode FROM Patients P LEFT JOIN PatAddr A ON "
                  "A.PatientAddressID = P.MailingAddressID WHERE P.PatientID IN (SELECT value FROM "
                  "json_each(:List))",
                  PatientIDs + HolderIDs);
    // AdaEmployer takes the first period that fits and so depends on this descending order. The
    // left join keeps employers that were typed in without a record of their own.
    Run.Employers = AdaRowsBy(
        "PatientID",
        "SELECT H.PatientID, H.StartDate, H.EndDate, E.EmployerName AS Name, H.Employer AS Typed "
        "FROM PatEmpHi H LEFT JOIN Employers E ON E.EmployerID = H.EmployerID WHERE H.PatientID "
        "IN (SELECT value FROM json_each(:List)) ORDER BY H.StartDate DESC",
        HolderIDs);
    // Kept in a variable because it runs twice, for the treating doctors and then for the billing
    // ones.
    const char *Doctors =
        "SELECT * FROM Doctors WHERE DoctorID IN (SELECT value FROM json_each(:List))";
    Run.Doctors = AdaRowsBy("DoctorID", Doctors, DoctorIDs);
    // The billing doctors the treating ones bill under, where they are not among them.
    QList<int> BillingIDs;
    // Goes one step only: a billing doctor's own BILLINGDOCTORID is not followed.
    for (const QList<TAdaRow> &Doctor : std::as_const(Run.Doctors))
        if (const int ID = Doctor.first().I("BILLINGDOCTORID"); ID > 0 && !Run.Doctors.contains(ID))
            BillingIDs << ID;
    // The second read holds only doctors not yet present, so this adds entries and replaces none.
    // AdaClaim can then find both kinds in one place.
    Run.Doctors.insert(AdaRowsBy("DoctorID", Doctors, BillingIDs));
    // A line comes back once for each insurance order it is billed at, and AdaClaim keeps the rows
    // of its own order. The procedure is left-joined so that a line without one still arrives,
    // with an empty ProcID, and can be reported instead of vanishing from the claim.
    Run.Lines = AdaRowsBy(
        "TransactionID",
        "SELECT S.TransactionID, O.InsuranceOrderID, T.Tooth, T.Surface, T.OralCavity, "
        "T.StartDate, T.Quantity, T.Price, P.ProcedureCodeID AS ProcID, P.ProcedureCode, "
        "P.ProcedureCodeName FROM SubTrans S INNER JOIN SubTPaid O ON O.SubTransactionID = "
        "S.SubTransactionID INNER JOIN Treatmnt T ON T.TreatmentID = S.DetailID LEFT JOIN "
        "ProcCode P ON P.ProcedureCodeID = T.ProcedureCodeID WHERE S.TransactionID IN (SELECT "
        "value FROM json_each(:List)) ORDER BY S.SubTransactionID",
        VisitIDs);
    TZOLTAbstractQuery Office;
    Office.SQL()->SetText(QStringLiteral("SELECT * FROM Office WHERE OfficeID = 1"));
    Office.Open();
    if (!Office.Eof())
        Run.Office.emplace(Office);
    return Run;
}

// Makes no database calls. It returns early with Problem set when a record the form can't do
// without is absent; the fields filled until then are incomplete, and OpenDatasets leaves such a
// claim out.
TADAClaim AdaClaim(const TAdaRun &Run, const TADAClaimKey &Key) {
    TADAClaim Claim;
    Claim.TransactionID = Key.TransactionID;
    QHash<QString, QString> &F = Claim.Fields;
    // Turns the current date into a day number as the database columns hold it: 30 December 1899
    // is day 0, so 1 January 1900 is day 2.
    const QString Today = AdaDate(double(QDate(1899, 12, 30).daysTo(QDate::currentDate())));

    const TAdaRow *VisitRow = AdaFirst(Run.Visits, Key.LinkedTransactionID);
    if (!VisitRow) {
        Claim.Problem = AdaText("its visit is missing");
        return Claim;
    }
    const TAdaRow &Visit = *VisitRow;
    const TAdaRow *PatClaim = AdaFirst(Run.PatClaims, Key.PatientClaimID);
    if (!PatClaim) {
        Claim.Problem = AdaText("its claim record is missing");
        return Claim;
    }
    const int Order = PatClaim->I("InsuranceOrderID");
    const int PatientID = Visit.I("PatientID");
    const double VisitDay = Visit.D("TransactionDate");
    // A visit with PostStatus N is printed as an estimate: box 1 is ticked accordingly, and its
    // lines carry no date and its pages no total.
    Claim.Estimate = Visit.S("PostStatus") == u"N";

    // The coverage links at the visit date, in billing order.
    QList<TAdaLink> Links;
    // The list stays empty for a patient without coverage on that day. The claim is still printed,
    // with the carrier and subscriber boxes blank.
    for (const TAdaRow &Row : Run.Links.value(PatientID))
        if (Row.Holds(std::floor(VisitDay)))
            Links.append({Row.I("OrderID"), Row.S("RelationshipToInsured"), Row.I("HolderID"),
                          Row.I("InsuranceID"), Row.S("GroupNumber"), Row.S("ClaimIDNumber")});
    // The plan shown as the other one: order 2 for a claim at order 1, and order 1 for a claim at
    // order 2 or higher.
    const int OtherOrder = Order == 1 ? 2 : 1;
    // Both codes come from the billed company and are used further down for the subscriber, the
    // patient and the doctor. Without that company they stay empty and the signatures print blank.
    QString PatientSignatureCode;
    QString DoctorSignatureCode;
    const auto Company = [&Run](int InsuranceID) { return AdaFirst(Run.Companies, InsuranceID); };
    // Any code but L, S and C, an empty one included, ticks the fourth box, so exactly one of the
    // four is ticked.
    const auto Relation = [&F](const QString &Code, const char *Self, const char *Spouse,
                               const char *Child, const char *Other) {
        Check(F, Self, Code == u"L");
        Check(F, Spouse, Code == u"S");
        Check(F, Child, Code == u"C");
        Check(F, Other, Code != u"L" && Code != u"S" && Code != u"C");
    };
    // A pass of its own before the subscriber's, because the signature codes must be known when
    // the names are filled in.
    for (const TAdaLink &Link : std::as_const(Links)) {
        if (Link.OrderID != Order)
            continue;
        // Without a company record only its own boxes stay blank; the relation and the group
        // number below are still filled.
        if (const TAdaRow *Found = Company(Link.InsuranceID)) {
            const TAdaRow &Ins = *Found;
            // The mailing name goes first, and the plain name stands in where it is empty.
            F[QStringLiteral("lblSection3_CarrierName")] = Ins.S("INSURANCEMAILINGNAME").isEmpty()
                                                               ? Ins.S("INSURANCENAME")
                                                               : Ins.S("INSURANCEMAILINGNAME");
            F[QStringLiteral("lblSection3_CarrierStreet")] = Ins.S("STREET");
            F[QStringLiteral("lblSection3_CarrierCSZ")] =
                AdaCSZ(Ins.S("CITY"), Ins.S("STATE"), Ins.S("ZIPCODE"));
            Check(F, "lblSection2_Medicaid", Ins.S("INSURANCETYPE") == u"D");
            PatientSignatureCode = Ins.S("SIGNATURESPATIENT");
            DoctorSignatureCode = Ins.S("SIGNATURESDOCTOR");
        }
        Check(F, "lblSection1_DentistEstimate", Claim.Estimate);
        Check(F, "lblSection1_DentistActualStatement", !Claim.Estimate);
        Relation(Link.Relationship, "lblSection5_relation_self", "lblSection5_relation_spouse",
                 "lblSection5_relation_child", "lblSection5_relation_other");
        F[QStringLiteral("lblSection13_groupNo")] = Link.GroupNumber;
    }
    // Counts every link that holds on the visit's day, whichever order the claim bills: two links
    // tick yes, one or none ticks no.
    const bool OtherPlan = Links.size() >= 2;
    Check(F, "lblSection14_yes_PatientHasOtherDentalPlan", OtherPlan);
    Check(F, "lblSection14_no_PatientHasOtherDentalPlan", !OtherPlan);
    Check(F, "lblSection14_yes_IsCovered", false);
    Check(F, "lblSection14_no_IsCovered", true);

    // Fills the subscriber boxes from the billed link and the other-carrier boxes from the other
    // one. A link whose holder has no record is passed over, leaving its boxes blank without
    // stopping the claim.
    for (const TAdaLink &Link : std::as_const(Links)) {
        const TAdaRow *Holder = AdaFirst(Run.People, Link.HolderID);
        if (!Holder)
            continue;
        const TAdaRow &Person = *Holder;
        const QString Name = BuildPatientNameFirstNameFirst(
            Person.S("FirstName"), Person.S("MiddleName"), Person.S("LastName"));
        if (Link.OrderID == Order) {
            F[QStringLiteral("lblSection9_subscriberName")] = Name;
            F[QStringLiteral("lblSection9_subscriberStreet")] = Person.S("Street");
            F[QStringLiteral("lblSection9_subscriberCSZ")] =
                AdaCSZ(Person.S("City"), Person.S("State"), Person.S("Zipcode"));
            F[QStringLiteral("lblSection11_subscriberDOB")] = AdaDate(Person.D("BirthDate"));
            // The member ID the carrier issued, never the social security number.
            F[QStringLiteral("lblSection10_subscriberSSN")] = Link.MemberID;
            F[QStringLiteral("lblSection12_employerName")] =
                AdaEmployer(Run, Link.HolderID, VisitDay);
            // The holder's name is used here, while box 19 below takes the patient's, both under
            // the same company's code.
            F[QStringLiteral("lblSection20_HerbyAuth_signature")] =
                AdaSignature(PatientSignatureCode, Name);
            F[QStringLiteral("lblSection20_HerbyAuth_signatureDate")] = Today;
        } else if (Link.OrderID == OtherOrder) {
            // Only the links at Order and OtherOrder reach the form: on a claim at order 1, a
            // third plan prints nothing.
            F[QStringLiteral("lblSection17a_otherCarrierSubscriberName_IfDiff")] = Name;
            F[QStringLiteral("lblSection17b_otherCarrierSubscriberSSN_ifDiff")] = Link.MemberID;
            F[QStringLiteral("lblSection15b_otherCarrierGroupNo")] = Link.GroupNumber;
            F[QStringLiteral("lblSection17c_otherCarrierSubscriberDOB_ifDiff")] =
                AdaDate(Person.D("BirthDate"));
            F[QStringLiteral("lblSection16_otherCarrierEmployerName")] =
                AdaEmployer(Run, Link.HolderID, VisitDay);
            if (const TAdaRow *Found = Company(Link.InsuranceID)) {
                const TAdaRow &Ins = *Found;
                F[QStringLiteral("lblSection15a_otherCarrierName")] = Ins.S("INSURANCENAME");
                F[QStringLiteral("lblSection15a_otherCarrierStreet")] = Ins.S("STREET");
                F[QStringLiteral("lblSection15a_otherCarrierCSZ")] =
                    AdaCSZ(Ins.S("CITY"), Ins.S("STATE"), Ins.S("ZIPCODE"));
            }
            Relation(Link.Relationship, "lblSection18_otherCarrierRelation_self",
                     "lblSection18_otherCarrierRelation_spouse",
                     "lblSection18_otherCarrierRelation_child",
                     "lblSection18_otherCarrierRelation_other");
        }
    }

    if (const TAdaRow *Patient = AdaFirst(Run.People, PatientID)) {
        const TAdaRow &Person = *Patient;
        F[QStringLiteral("lblSection2_PatientID")] = QString::number(PatientID);
        // Only the initial of the middle name goes into box 4, whereas the subscriber's name above
        // is built from the whole one.
        const QString Middle = Person.S("MiddleName").left(1);
        F[QStringLiteral("lblSection4_first_mi_last")] =
            BuildPatientNameFirstNameFirst(Person.S("FirstName"), Middle, Person.S("LastName"));
        Check(F, "lblSection6_male", Person.S("Sex") == u"M");
        Check(F, "lblSection6_female", Person.S("Sex") == u"F");
        F[QStringLiteral("lblSection7_DOB")] = AdaDate(Person.D("BirthDate"));
        // Reuses the text of box 4, which therefore has to be set first.
        F[QStringLiteral("lblSection19_HaveReviewed_signature")] = AdaSignature(
            PatientSignatureCode, F.value(QStringLiteral("lblSection4_first_mi_last")));
        F[QStringLiteral("lblSection19_HaveReviewed_signatureDate")] = Today;
    }

    // Conditions, prosthesis and orthodontics of the visit.
    const QString Condition = Visit.S("ConditionRelatedTo");
    const QString ConditionDate = AdaDate(Visit.D("ConditionRelatedToDate"));
    Check(F, "lblSection30_occupational_yes", Condition == u"E");
    Check(F, "lblSection30_occupational_no", Condition != u"E");
    Check(F, "lblSection31_auto_yes", Condition == u"A");
    Check(F, "lblSection31_auto_no", Condition != u"A");
    Check(F, "lblSection32_otherAccident_yes", Condition == u"O");
    Check(F, "lblSection32_otherAccident_no", Condition != u"O");
    if (Condition == u"E")
        F[QStringLiteral("lblSection30_occupational_text")] = ConditionDate;
    if (Condition == u"A")
        F[QStringLiteral("lblSection31_auto_text")] =
            Visit.S("ConditionRelatedToState") + u' ' + ConditionDate;
    if (Condition == u"O")
        F[QStringLiteral("lblSection32_otherAccident_text")] = ConditionDate;
    // Only the letter T counts as yes; an empty column is a no. The same goes for Ortho below.
    const bool Initial = Visit.S("ProsthesisInitial") == u"T";
    Check(F, "lblSection33_prosthesis_yes", Initial);
    Check(F, "lblSection33_prosthesis_no", !Initial);
    F[QStringLiteral("lblSection33_prosthesis_reasonReplace")] = Visit.S("ProsthesisReason");
    F[QStringLiteral("lblSection34_DateOfPriorPlacement")] =
        AdaDate(Visit.D("ProsthesisPriorDate"));
    const bool Ortho = Visit.S("Ortho") == u"T";
    Check(F, "lblSection35_orthodontics_yes", Ortho);
    Check(F, "lblSection35_orthodontics_no", !Ortho);
    // The months and the date are printed only with a yes, so values left in the visit do not show
    // beside a no.
    if (Ortho) {
        F[QStringLiteral("lblSection35_orthodontics_MonthsRemaining")] =
            Visit.IsNull("OrthoMonthsRemain") ? QString() : Visit.S("OrthoMonthsRemain");
        F[QStringLiteral("lblSection35_orthodontics_datePlaced")] =
            AdaDate(Visit.D("OrthoDatePlaced"));
    }
    F[QStringLiteral("lblSection2_PriorAuthNo")] = Visit.S("PriorAuthorizationNumber");

    // The treating doctor, and the billing dentist he bills under.
    const TAdaRow *DoctorRow = AdaFirst(Run.Doctors, Visit.I("DoctorID"));
    // Unlike a missing holder or patient, which only leaves blanks, a missing doctor stops the
    // claim.
    if (!DoctorRow) {
        Claim.Problem = AdaText("its doctor is missing");
        return Claim;
    }
    const TAdaRow &Doctor = *DoctorRow;
    F[QStringLiteral("lblSection39_TreatingDentistSignature")] =
        DoctorSignatureCode == u"P" ? QString()
                                    : AdaSignature(DoctorSignatureCode, AdaFullName(Doctor));
    F[QStringLiteral("lblSection39_TreatingDentistName")] = AdaFullName(Doctor);
    F[QStringLiteral("lblSection39_TreatingDentistSignatureDate")] = Today;
    F[QStringLiteral("lblSection24_DocSSN_TIN")] = Doctor.S("TAXNUMBER");
    QString License = Doctor.S("STATELICENSENUMBER");
    // An empty or zero BILLINGDOCTORID keeps the treating doctor's own license number.
    if (const int BillingID = Doctor.I("BILLINGDOCTORID"); BillingID > 0) {
        const TAdaRow *Billing = AdaFirst(Run.Doctors, BillingID);
        if (!Billing) {
            Claim.Problem = AdaText("its billing doctor is missing");
            return Claim;
        }
        License = Billing->S("STATELICENSENUMBER");
    }
    if (Run.Office) {
        const TAdaRow &Office = *Run.Office;
        F[QStringLiteral("lblSection21_BillingDentist")] = Office.S("OfficeName");
        F[QStringLiteral("lblSection22_AddressOfPayment")] = Office.S("Street");
        F[QStringLiteral("lblSection23_PayementAddressCityStateZip")] =
            AdaCSZ(Office.S("City"), Office.S("State"), Office.S("Zipcode"));
        F[QStringLiteral("lblSection26_DentPhoneNo")] = AdaPhone(Office.S("PhoneNumber"));
        F[QStringLiteral("lblSection40_AddressOfTreatment_City")] = Office.S("City");
        F[QStringLiteral("lblSection40_AddressOfTreatment_State")] = Office.S("State");
        F[QStringLiteral("lblSection40_AddressOfTreatment_Zip")] = Office.S("Zipcode");
    }
    F[QStringLiteral("lblSection25_Dent_licenseNo")] = License;
    F[QStringLiteral("lblSection39_TreatingDentistLicenseNo")] = License;
    // Takes the street from box 22, so the office part has to run before it. Without an office
    // record the text is empty.
    F[QStringLiteral("lblSection40_AddressOfTreatment_Street")] =
        F.value(QStringLiteral("lblSection22_AddressOfPayment"));
    Check(F, "lblSection28_Office", true);
    // An empty count reads as 0 and ticks no; the number itself is printed only when it is above
    // 0.
    const int Radiographs = Visit.IsNull("RADIOGRAPHS") ? 0 : Visit.I("RADIOGRAPHS");
    Check(F, "lblSection29_Radiographs_yes", Radiographs > 0);
    Check(F, "lblSection29_Radiographs_no", Radiographs <= 0);
    if (Radiographs > 0)
        F[QStringLiteral("lblSection29_Radiographs_count")] = QString::number(Radiographs);
    F[QStringLiteral("lblSection38_remarks")] = Visit.S("OtherRemarks");

    // The claim's lines: the visit's lines billed at the claim's order.
    for (const TAdaRow &Line : Run.Lines.value(Key.LinkedTransactionID)) {
        // A line billed at orders 1 and 2 has a row for each and so appears once on each of the
        // two claims.
        if (Line.I("InsuranceOrderID") != Order)
            continue;
        // Stops the whole claim, since leaving out just this line would print a total that is too
        // low.
        if (Line.IsNull("ProcID")) {
            Claim.Problem = AdaText("a line's procedure is missing");
            return Claim;
        }
        TADALine L;
        // A filled cavity code takes the place of the tooth number; empty and 0 mean that the line
        // names a tooth.
        const QString Cavity = Line.S("OralCavity");
        if (Cavity.isEmpty() || Cavity == u"0") {
            L.Tooth = Line.S("Tooth");
        } else {
            static const char *Areas[] = {"UR", "UL", "LR", "LL"};
            // Only the first character is read, and digitValue gives -1 for one that is no digit,
            // so every value outside 1 to 4 leaves the box blank.
            const int Area = Cavity.at(0).digitValue();
            L.Tooth = Area >= 1 && Area <= 4 ? QLatin1String(Areas[Area - 1]) : QString();
        }
        L.Surface = Line.S("Surface");
        L.Description = Line.S("ProcedureCodeName");
        L.ProcNo = Line.S("ProcedureCode");
        if (!Claim.Estimate)
            L.Date = AdaDate(Line.D("StartDate"), "mmddyy");
        // Rounded line by line so that the printed fees add up to the printed total: a price of
        // 33.333 times 2 is 66.666 and prints as 66.67, and two such lines total 133.34. An empty
        // price or quantity makes the fee 0.
        L.Fee = (Line.M("Price") * Currency::FromDouble(Line.F("Quantity"))).Rounded(2);
        Claim.Total += L.Fee;
        Claim.Lines.append(L);
    }
    return Claim;
}

} // namespace

// Gives one claim for each key in the same order, those with a Problem included; OpenDatasets
// matches them to its patients by position.
QList<TADAClaim> ReadADAClaims(const QList<TADAClaimKey> &Keys) {
    const TAdaRun Run = ReadAdaRun(Keys);
    QList<TADAClaim> Claims;
    Claims.reserve(Keys.size());
    for (const TADAClaimKey &Key : Keys)
        Claims.append(AdaClaim(Run, Key));
    return Claims;
}

TfrmADA::TfrmADA(TComponent *AOwner)
    : TfrmPaperClaimReport(AOwner) {
    FormCreate();
}

TfrmADA::~TfrmADA() = default;

// Builds the whole form once; later pages only change the labels' texts, fonts and visibility.
void TfrmADA::FormCreate() {
    LoggingName = QStringLiteral("ADA Dental Form");
    qrpReport->ReportTitle = AdaText("ADA Dental Claim Form");
    TQRPage &Page = *qrpReport->Page();
    Page.SetPaperSize(TQRPaperSize::Letter);
    // The field positions count from the band's corner, which lies inside these margins: a field
    // 5.3 mm from the left prints 11.65 mm from the paper's edge. Changing a margin shifts every
    // box.
    Page.TopMargin = AdaIn(6.35);
    Page.LeftMargin = AdaIn(6.35);
    Page.RightMargin = AdaIn(6.35);
    Page.BottomMargin = AdaIn(4.826);
    qrpReport->PrintIfEmpty = false;
    DetailBand1 = new TQRBand(qrpReport);
    DetailBand1->SetName(QStringLiteral("DetailBand1"));
    DetailBand1->BandType = TQRBandType::rbDetail;
    // 269.3 mm, the form's height, is 1.1 mm more than Letter leaves between the margins: the
    // band takes what there is, which still holds the form's last line (263.5 mm).
    DetailBand1->Height =
        std::min(AdaIn(269.3), Page.Length() - Page.TopMargin - Page.BottomMargin);
    // One band is one form, so each needs a page of its own.
    DetailBand1->ForceNewPage = true;
    DetailBand1->BeforePrint = [this](TQRCustomBand *, bool &) { DetailBand1BeforePrint(); };
    // Without the artwork the band carries only the data labels and the tooth chart.
    if (ADADrawArtwork())
        AddADAArtwork(*DetailBand1);
    const auto AddLabel = [this](const QString &Name, double Left, double Top, double Width,
                                 TAdaAlign Align, bool Small, double Height) {
        auto *Label = new TQRLabel(DetailBand1);
        Label->SetName(Name);
        Label->Left = AdaIn(Left);
        Label->Top = AdaIn(Top);
        Label->Width = AdaIn(Width);
        Label->Height = AdaIn(Height);
        // The fitting in DetailBand1BeforePrint reckons with a fixed character width of 0.6 em, so
        // another font here needs another factor there.
        Label->Font()->SetName(QStringLiteral("Courier New"));
        Label->Font()->SetSize(Small ? 8 : 10);
        Label->Alignment = Align == R   ? TAlignment::taRightJustify
                           : Align == C ? TAlignment::taCenter
                                        : TAlignment::taLeftJustify;
        FFields.insert(Name, Label);
        // The designed size is kept apart because a long text shrinks the label's font, and the
        // next page has to start from the original again.
        FSizes.insert(Label, Label->Font()->Size());
    };
    for (const TAdaField &Field : AdaFields())
        AddLabel(Field.Name, Field.Left, Field.Top, Field.Width, Field.Align, Field.Small,
                 Field.Small ? 3.4 : 4.2);
    for (int Row = 1; Row <= LinesPerPage; ++Row)
        for (const TAdaColumn &Column : AdaColumns)
            AddLabel(QStringLiteral("lblSection37_%1%2").arg(Row).arg(QLatin1String(Column.Suffix)),
                     Column.Left, AdaFirstLineTop + (Row - 1) * AdaLineStep, Column.Width,
                     Column.Align, false, AdaLineHeight);
    shpTeethHolder = new TQRShape(DetailBand1);
    shpTeethHolder->SetName(QStringLiteral("shpTeethHolder"));
    shpTeethHolder->Left = AdaIn(0.0);
    shpTeethHolder->Top = AdaIn(141.8);
    shpTeethHolder->Width = AdaIn(38.4);
    shpTeethHolder->Height = AdaIn(71.2);
    // It only marks the chart's place.
    shpTeethHolder->Enabled = false;
    // Takes its place from the holder set just above, so moving the chart means changing the
    // holder's measures.
    Teeth = new TQRTeeth(DetailBand1);
    Teeth->SetName(QStringLiteral("Teeth"));
    Teeth->Left = shpTeethHolder->Left;
    Teeth->Top = shpTeethHolder->Top;
    Teeth->Width = shpTeethHolder->Width;
    Teeth->Height = shpTeethHolder->Height;
    // Called for each further form. FPage starts at -1, so with three pages it answers yes for 0,
    // 1 and 2 and then no, leaving FPage on the last; with no pages the first answer is already
    // no.
    qrpReport->OnNeedData = [this](TObject *, bool &More) {
        More = FPage + 1 < FPages.size();
        if (More)
            ++FPage;
    };
}

// Gives null for a name that the layout does not have.
TQRLabel *TfrmADA::Field(const QString &Name) const {
    return FFields.value(Name);
}

void TfrmADA::ADA() {
    RunPaperForm();
}

// Turns the run's claims into FClaims and FPages. It starts by emptying what an earlier run left,
// so the form can be run again.
void TfrmADA::OpenDatasets() {
    TfrmPaperClaimReport::OpenDatasets();
    FClaims.clear();
    FPages.clear();
    FPage = -1;
    FSkipped.clear();
    // Without a dataset the report asks OnNeedData for its details; with one it would step through
    // the rows instead of the pages.
    qrpReport->DataSet = nullptr;
    if (!PaperOptions.datClaim)
        return;
    TClientDataSet *Rows = PaperOptions.datClaim->cdsClaims;
    QList<TADAClaimKey> Keys;
    QList<int> PatientIDs;
    // Skips the further rows of a claim by comparing with the row before, so 5, 5, 8 gives claims
    // 5 and 8. This relies on a claim's rows standing together.
    int LastID = -1;
    for (Rows->First(); !Rows->Eof(); Rows->Next()) {
        const int ID = Rows->FieldByName(QStringLiteral("TransactionID"))->AsInteger();
        if (ID == LastID)
            continue;
        LastID = ID;
        // The claim's own transaction, the visit it bills and, from DetailID, its claim record.
        Keys.append({ID, Rows->FieldByName(QStringLiteral("LinkedTransactionID"))->AsInteger(),
                     Rows->FieldByName(QStringLiteral("DetailID"))->AsInteger()});
        // Grows in step with Keys, so the same index gives the patient of a claim in the messages
        // below.
        PatientIDs.append(Rows->FieldByName(QStringLiteral("PatientID"))->AsInteger());
    }
    QList<TADAClaim> Claims = ReadADAClaims(Keys);
    QSet<int> Unprintable;
    for (qsizetype I = 0; I < Claims.size(); ++I) {
        TADAClaim &Claim = Claims[I];
        if (!Claim.Problem.isEmpty()) {
            FSkipped.append(AdaText("Claim %1 of patient %2: %3")
                                .arg(Claim.TransactionID)
                                .arg(PatientIDs[I])
                                .arg(Claim.Problem));
            Unprintable.insert(Claim.TransactionID);
            continue;
        }
        // Rounds up, and keeps one page for a claim without lines. If a page held 8 lines, 17
        // lines would give (17 + 7) / 8 = 3 pages.
        const int Pages = std::max<int>(1, (Claim.Lines.size() + LinesPerPage - 1) / LinesPerPage);
        // FClaims.size() is the index this claim gets when it is appended below, so its pages have
        // to be listed before that.
        for (int P = 0; P < Pages; ++P)
            FPages.append({int(FClaims.size()), P});
        FClaims.append(std::move(Claim));
    }
    // A claim left out stays ready to send: the confirmation after printing marks only the rows
    // still in the list.
    for (Rows->First(); !Rows->Eof();) {
        // Delete leaves the dataset on the following row, so Next is called only when nothing was
        // deleted; otherwise a row would be skipped. Every row of the claim goes, not just the
        // first.
        if (Unprintable.contains(Rows->FieldByName(QStringLiteral("TransactionID"))->AsInteger()))
            Rows->Delete();
        else
            Rows->Next();
    }
    Rows->First();
    if (!FSkipped.isEmpty()) {
        const QString Text = AdaText("These claims were not printed and stay ready to send:\n") +
                             FSkipped.join(u'\n');
        // Shows the message once control is back in the event loop, not in the middle of opening
        // the report. Text is captured by value because the local variable is gone by then.
        QTimer::singleShot(0, qApp, [Text] { ZOLTShowMessage(Text); });
    }
}

void TfrmADA::qrpReportBeforePrint(TCustomQuickRep *Sender, bool &PrintReport) {
    TfrmPaperClaimReport::qrpReportBeforePrint(Sender, PrintReport);
    // Each start of the report begins again at the first page; the claims already read are kept.
    FPage = -1;
}

void TfrmADA::DetailBand1BeforePrint() {
    // The same labels serve every page, so a box this claim does not set would otherwise repeat
    // the text of the claim before.
    for (TQRLabel *Label : std::as_const(FFields))
        Label->Caption.clear();
    if (FPage < 0 || FPage >= FPages.size())
        return;
    // The index of the claim and the page within it, both counted from 0.
    const auto [Index, Page] = FPages[FPage];
    const TADAClaim &Claim = FClaims[Index];
    // The header boxes are repeated on each page of a claim. A text whose name has no label is
    // passed over.
    for (auto It = Claim.Fields.cbegin(); It != Claim.Fields.cend(); ++It)
        if (TQRLabel *Label = FFields.value(It.key()))
            Label->Caption = It.value();
    for (int Row = 1; Row <= LinesPerPage; ++Row) {
        // The line's index in the whole claim: with 8 lines to a page, row 1 of the second page is
        // 1 * 8 + 1 - 1 = 8, the ninth line.
        const int I = Page * LinesPerPage + Row - 1;
        if (I >= Claim.Lines.size())
            break;
        const TADALine &L = Claim.Lines[I];
        const QString Prefix = QStringLiteral("lblSection37_%1").arg(Row);
        FFields.value(Prefix + QStringLiteral("_toothNo"))->Caption = L.Tooth;
        FFields.value(Prefix + QStringLiteral("_surface"))->Caption = L.Surface;
        FFields.value(Prefix + QStringLiteral("_description"))->Caption = L.Description;
        FFields.value(Prefix + QStringLiteral("_month"))->Caption = L.Date;
        FFields.value(Prefix + QStringLiteral("_ProcNo"))->Caption = L.ProcNo;
        FFields.value(Prefix + QStringLiteral("_Dollars"))->Caption = AdaMoney(L.Fee);
    }
    // Only the last page carries the total; the pages before it say that the claim continues, and
    // an estimate shows neither. With 8 lines to a page and 17 lines, the second page gives 16 >=
    // 17, no, and the third 24 >= 17, yes.
    const bool Last = (Page + 1) * LinesPerPage >= Claim.Lines.size();
    FFields.value(QStringLiteral("lblSection41_TotalFeeCharged_Dollars"))->Caption =
        Claim.Estimate ? QString()
        : Last         ? AdaMoney(Claim.Total)
                       : AdaText("CONT.");
    // A fixed-pitch box holds so many characters (0.6 em each): a longer text prints smaller,
    // down to 7 pt, and only what still does not fit is cut, so nothing runs into the next box.
    for (TQRLabel *Label : std::as_const(FFields)) {
        const double Size = FSizes.value(Label, Label->Font()->Size());
        const int Length = int(Label->Caption.size());
        // The label's width in inches divided by a character's, Points * 0.6 / 72: a 19.1 mm box
        // holds 11 characters at 8 pt. The 0.01 keeps an exact fit from being rounded down by one,
        // and at least one character is allowed.
        const auto Fits = [Label](double Points) {
            return std::max(1, int(Label->Width / (Points * 0.6 / 72) + 0.01));
        };
        double Used = Size;
        // Takes the largest half point that fits: 12 characters in a 19.1 mm box give 7.52 and so
        // 7.5 pt. For 14 characters the result of 6 is raised to 7 pt, where 12 fit and the last
        // two are cut.
        if (Length > Fits(Size))
            Used = std::max(7.0, std::floor(Label->Width * 72 / (0.6 * Length) * 2) / 2);
        // Set even when nothing was shrunk, because the page before may have left a smaller font.
        Label->Font()->SetSize(Used);
        Label->Caption = Label->Caption.left(Fits(Used));
        // An empty box prints nothing, so it is not laid out at all.
        Label->Enabled = !Label->Caption.isEmpty();
    }
}

bool TIADA::PrintClaims(const TStringList &RcvParams, bool APreview, TdatClaimData *datClaims) {
    // The form has no sample: without claims it reports failure and shows nothing.
    if (!datClaims)
        return false;
    return RunPaperClaimForm([] { return TfrmZOLTForm::Create<TfrmADA>(&Application()); },
                             [&](TfrmPaperClaimReport &Form) {
                                 // The cast holds because the function above creates a TfrmADA.
                                 auto &ADA = static_cast<TfrmADA &>(Form);
                                 // The options have to be in place before ADA(), which runs the
                                 // report at once.
                                 ReadPaperFormOptions(ADA.PaperOptions, RcvParams, APreview);
                                 ADA.ADA();
                             },
                             datClaims);
}

// Passes no claims, so it returns false for whatever parameters it gets.
bool TIADA::PrintSample(const TStringList &RcvParams, bool Preview) {
    return PrintClaims(RcvParams, Preview, nullptr);
}

// The form has no settings of its own; emptying the collection tells the caller that there is
// nothing to ask for.
void TIADA::RequestParams(const QString &, const QString &, TZOLTParamCollection &RetParams) {
    RetParams.Clear();
}

// Nothing has to be made ready before printing, so this reports success and leaves the returned
// parameters alone.
bool TIADA::PrepareClaims(const TStringList &, TStringList &) {
    return true;
}

namespace {

// The first function enters the form under the name ADA with an opener that makes a new object for
// each request; the second takes it out by setting an empty opener for the same name.
const TZOLTPlugInRegistrar ADAForm(
    [] {
        SetEDIPlugInOpener(QStringLiteral("ADA"),
                           [] { return TInterfacePtr<IInterface>(NewInterfaced<TIADA>()); });
    },
    [] { SetEDIPlugInOpener(QStringLiteral("ADA"), {}); });

} // namespace
