/*
 * Sorts what a patient, or a whole family, still owes into five age buckets, kept apart for the
 * patient's, the insurance's and the employer's share. The data module holds four parameterised
 * queries, and the aging class runs them nested: family members, then each member's posted
 * charges, then the lines of each visit. Each amount found goes through Age, which picks the
 * bucket by date and adds to the family's figures and, for the requested patient, to that
 * patient's own. The totals live in members that a new run clears first, so they describe only the
 * latest GetAging call. Amounts are read as stored in TranPaid and SubTPaid; nothing is recomputed
 * or written here.
 */
#include "uAccountingAging.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <cmath>
#include <initializer_list>

KV_DEFINE_CLASS(TdatAccountingAgingData, TComponent)

namespace {

// Builds a query from its SQL lines. It is created with an owner and never deleted in this code,
// so the caller must pass a component that outlives its use.
TZOLTAbstractQuery *MakeQuery(TComponent *Owner, const char *Name,
                              std::initializer_list<const char *> Lines) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QLatin1String(Name));
    for (const char *Line : Lines)
        Query->SQL()->Add(QLatin1String(Line));
    return Query;
}

// The whole day of a date, also for dates before 1899-12-30, whose fraction counts forwards.
int DayNumber(TDateTime Value) {
    // Truncation goes toward zero: -1.75 is day -1 at three quarters of the day, and gives -1,
    // where rounding down would give -2, the day before.
    return int(std::trunc(Value.Value()));
}

} // namespace

// -- data module ------------------------------------------------------------------------------

TdatAccountingAgingData::TdatAccountingAgingData(TComponent *AOwner)
    : TComponent(AOwner) {
    // Selects a family by its head: those who name the head as responsible, plus the head's own
    // row, which may carry 0 there. GetAging sets both parameters to the same ID.
    qryPatients = MakeQuery(this, "qryPatients",
                            {"SELECT PatientID, ResponsiblePatientID FROM Patients",
                             "WHERE (ResponsiblePatientID = :ResponsiblePatientID)",
                             "OR ((ResponsiblePatientID = 0) AND (PatientID = :PatientID))"});
    // The inner join leaves out a charge that has no TranPaid row, so it does not age at all.
    qryTrans =
        MakeQuery(this, "qryTrans",
                  {"SELECT Trans.TransactionID, Trans.TransactionDate, Trans.TransactionAmount, "
                   "Trans.TransactionType, TranPaid.InsuranceOwes, TranPaid.PatientOwes, "
                   "TranPaid.EmployerOwes FROM Trans",
                   "INNER JOIN TranPaid ON Trans.TransactionID = TranPaid.TransactionID",
                   "WHERE Trans.PatientID = :PatientID AND PostStatus = 'P'",
                   "AND (Trans.TransactionType = 'V' OR Trans.TransactionType = 'B')"});
    // AgingDate is not named in the SubTrans columns; it comes in through SubTPaid.*. A line
    // without a SubTPaid row is left out.
    qrySubTrans = MakeQuery(this, "qrySubTrans",
                            {"SELECT SubTrans.TransactionID, SubTrans.TransactionType, "
                             "SubTrans.SubTransactionDate, SubTPaid.* FROM SubTrans",
                             "INNER JOIN SubTPaid ON SubTrans.SubTransactionID = "
                             "SubTPaid.SubTransactionID",
                             "WHERE TransactionID = :TransactionID"});
    qryGetRespPatID =
        MakeQuery(this, "qryGetRespPatID",
                  {"SELECT ResponsiblePatientID FROM Patients WHERE PatientID = :PatientID"});
}

TdatAccountingAgingData::~TdatAccountingAgingData() = default;

// Returns -1 when the patient has no row, which differs from 0, the value of a patient who is
// their own head. GetAging relies on that difference.
int TdatAccountingAgingData::GetResponsiblePatientID(int PatientID) {
    if (!qryGetRespPatID->Prepared())
        qryGetRespPatID->Prepare();
    qryGetRespPatID->Close();
    qryGetRespPatID->ParamByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
    qryGetRespPatID->Open();
    int Result = -1;
    if (!qryGetRespPatID->Eof())
        Result = qryGetRespPatID->FieldByName(QStringLiteral("ResponsiblePatientID"))->AsInteger();
    qryGetRespPatID->Close();
    return Result;
}

// -- aging ------------------------------------------------------------------------------------

TAging::TAging()
    : FData(std::make_unique<TdatAccountingAgingData>()) {}

TAging::~TAging() = default;

// A date set in FToday replaces the system date, with its time of day cut off.
TDateTime TAging::Today() const {
    return FToday ? DateOf(*FToday) : ::Date();
}

// Age only ever adds, so without this a second run would pile its amounts on top of the first.
void TAging::ClearArrays() {
    for (TBuckets *Buckets :
         {&FFamily, &FFamilyIns, &FFamilyEmp, &FPatient, &FPatientIns, &FPatientEmp})
        Buckets->fill(Currency());
}

// Gives bucket 0 to 4, or -1 for a date after today. The upper limits are inclusive: 30 days is
// bucket 0, 31 is bucket 1, 120 is bucket 3 and 121 is bucket 4.
int TAging::BucketOf(TDateTime ADate, TDateTime AToday) {
    // Whole days, so that the time of a payment entered this morning never makes it "later
    // than today" and drops it from the aging.
    const int Days = DayNumber(AToday) - DayNumber(ADate);
    if (Days < 0)
        return -1;
    if (Days <= 30)
        return 0;
    if (Days <= 60)
        return 1;
    if (Days <= 90)
        return 2;
    if (Days <= 120)
        return 3;
    return 4;
}

// Adds one share of one charge or line to its bucket. An amount dated after today is dropped from
// both the family's and the patient's figures.
void TAging::Age(TShare Share, Currency Amount, TDateTime ADate, bool IsRequestedPatient,
                 TDateTime AToday) {
    const int Bucket = BucketOf(ADate, AToday);
    if (Bucket < 0)
        return;
    TBuckets &FamilyBuckets = Share == TShare::Patient     ? FFamily
                              : Share == TShare::Insurance ? FFamilyIns
                                                           : FFamilyEmp;
    TBuckets &PatientBuckets = Share == TShare::Patient     ? FPatient
                               : Share == TShare::Insurance ? FPatientIns
                                                            : FPatientEmp;
    // The family figures include the requested patient, so adding family and patient together
    // would count that patient twice.
    FamilyBuckets[size_t(Bucket)] += Amount;
    if (IsRequestedPatient)
        PatientBuckets[size_t(Bucket)] += Amount;
}

// ResponsiblePatientID matters only with WholeFamily, where -1 means look it up. Without
// WholeFamily just the one patient is walked, and the family and patient figures come out equal.
void TAging::GetAging(int PatientID, int ResponsiblePatientID, bool WholeFamily) {
    ClearArrays();
    // Read once, so that a run passing midnight measures all its amounts against the same day.
    const TDateTime AToday = Today();

    std::vector<int> Walk;
    if (!WholeFamily) {
        Walk.push_back(PatientID);
    } else {
        int R = ResponsiblePatientID;
        if (R == -1) {
            // Still -1 after the look-up means there is no such patient. The exception leaves the
            // buckets cleared, not holding the previous run's figures.
            R = FData->GetResponsiblePatientID(PatientID);
            if (R == -1)
                throw Exception(QStringLiteral("Could not find patient!"));
        }
        // A patient with no one else responsible heads the family, so the search goes by their own
        // ID.
        if (R == 0)
            R = PatientID;
        TZOLTAbstractQuery &Patients = *FData->qryPatients;
        Patients.Close();
        Patients.ParamByName(QStringLiteral("ResponsiblePatientID"))->SetAsInteger(R);
        Patients.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(R);
        Patients.Open();
        for (; !Patients.Eof(); Patients.Next())
            Walk.push_back(Patients.FieldByName(QStringLiteral("PatientID"))->AsInteger());
        Patients.Close();
    }

    TZOLTAbstractQuery &Trans = *FData->qryTrans;
    TZOLTAbstractQuery &Lines = *FData->qrySubTrans;
    for (const int Member : Walk) {
        // When the head passed in belongs to another family, no member matches and the patient's
        // own buckets stay at zero.
        const bool Requested = Member == PatientID;
        Trans.Close();
        Trans.ParamByName(QStringLiteral("PatientID"))->SetAsInteger(Member);
        Trans.Open();
        for (; !Trans.Eof(); Trans.Next()) {
            const QString Type = Trans.FieldByName(QStringLiteral("TransactionType"))->AsString();
            // This type is aged as a whole: the three shares come from the charge's TranPaid row
            // and use the one transaction date.
            if (Type.startsWith(QLatin1Char('B'))) {
                const TDateTime When =
                    Trans.FieldByName(QStringLiteral("TransactionDate"))->AsDateTime();
                Age(TShare::Patient, Trans.FieldByName(QStringLiteral("PatientOwes"))->AsCurrency(),
                    When, Requested, AToday);
                Age(TShare::Insurance,
                    Trans.FieldByName(QStringLiteral("InsuranceOwes"))->AsCurrency(), When,
                    Requested, AToday);
                Age(TShare::Employer,
                    Trans.FieldByName(QStringLiteral("EmployerOwes"))->AsCurrency(), When,
                    Requested, AToday);
            } else if (Type.startsWith(QLatin1Char('V'))) {
                // The same query serves each visit in turn, so it is closed before the parameter
                // changes and reopened for the new charge.
                Lines.Close();
                Lines.ParamByName(QStringLiteral("TransactionID"))
                    ->SetAsInteger(Trans.FieldByName(QStringLiteral("TransactionID"))->AsInteger());
                Lines.Open();
                for (; !Lines.Eof(); Lines.Next()) {
                    const Currency P =
                        Lines.FieldByName(QStringLiteral("PatientOwes"))->AsCurrency();
                    const Currency I =
                        Lines.FieldByName(QStringLiteral("InsuranceOwes"))->AsCurrency();
                    const Currency E =
                        Lines.FieldByName(QStringLiteral("EmployerOwes"))->AsCurrency();
                    // Skips a line only when all three shares are zero; a negative share is still
                    // aged and lowers its bucket.
                    if (P == Currency() && I == Currency() && E == Currency())
                        continue;
                    const TDateTime LineDate =
                        Lines.FieldByName(QStringLiteral("SubTransactionDate"))->AsDateTime();
                    // The patient's share ages from AgingDate, the other two from the line's own
                    // date, so one line can land in two buckets. With AgingDate 10 days back and a
                    // line date 70 days back, a patient share of 20 goes to bucket 0 and an
                    // insurance share of 50 to bucket 2.
                    Age(TShare::Patient, P,
                        Lines.FieldByName(QStringLiteral("AgingDate"))->AsDateTime(), Requested,
                        AToday);
                    Age(TShare::Insurance, I, LineDate, Requested, AToday);
                    Age(TShare::Employer, E, LineDate, Requested, AToday);
                }
                Lines.Close();
            }
        }
        Trans.Close();
    }
}
