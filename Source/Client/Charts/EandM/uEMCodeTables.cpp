/*
 * Holds the data that drives the E&M calculation: bands that turn element values into levels, maps
 * that turn component levels into code columns, and one row of codes and rules per visit type. A
 * visit row points to its rules, which name the combining logic, the three level maps, the PFSH
 * bands and the status text. The lookup functions find a row by using the enum value as an index,
 * so each table must keep the order of its enum. Each row also carries the function that creates
 * its node or visit.
 */
#include "uEMCodeTables.h"

#include "RTL/SysUtils.h"

#include <initializer_list>

namespace {

// Packs column numbers into a bit set with column 1 in the lowest bit: {2, 3} becomes binary 110.
// EMSetColumns unpacks it with the same shift, so both must change together.
constexpr TEMColumnSet EMCols(std::initializer_list<int> Columns) {
    TEMColumnSet Set = 0;
    for (const int Column : Columns)
        Set |= TEMColumnSet(1) << (Column - 1);
    return Set;
}
// An empty set marks a level that supports no code of the visit; the component then reports itself
// invalid.
constexpr TEMColumnSet EMInvalid = 0;

// ---- element bands

constexpr TEMBand HPIBands[] = {
    {0, 0, true, "Unknown"},
    {1, 2, false, "Brief - Next: ", 4},
    {4, 4, false, "Extended - Max"},
};
// Zero systems is a known answer that flags column 1, which holds the whole history at level 1
// because history takes the farthest left. Where the next band is one step away the text contains
// the 1 itself and NextAt is left out.
constexpr TEMBand ROSBands[] = {
    {0, 1, false, "None - Next: 1"},
    {1, 2, false, "Pertinent - Next: 1"},
    {2, 3, false, "Extended - Next: ", 10},
    {10, 4, false, "Complete - Max"},
};
// New patients, consults and hospital care need all three histories to be complete ...
constexpr TEMBand PFSHBandsOfThree[] = {
    {0, 2, false, "None - Next: 1"},
    {1, 3, false, "Next: ", 3},
    {3, 4, false, "Max"},
};
// ... established patients, emergency and nursing facility visits two.
constexpr TEMBand PFSHBandsOfTwo[] = {
    {0, 2, false, "None - Next: 1"},
    {1, 3, false, "Next: 1"},
    {2, 4, false, "Max"},
};
// The value is already the level, so bands only pass it through. Zero and anything from 5 up flag
// no column and make the exam unknown.
constexpr TEMBand ExamBands[] = {
    {0, 0, true, ""},  {1, 1, false, ""}, {2, 2, false, ""},
    {3, 3, false, ""}, {4, 4, false, ""}, {5, 0, true, ""},
};
// The coder's totals reach 75; everything from 4 up counts as extensive.
constexpr TEMBand PointBands[] = {
    {0, 1, false, "Minimal - Next: ", 2},
    {2, 2, false, "Limited - Next: 1"},
    {3, 3, false, "Moderate - Next: 1"},
    {4, 4, false, "Extensive - Max"},
};
// Zero is unknown, unlike zero points, so complexity has no result until a risk is written. Values
// above 4 stay High.
constexpr TEMBand RiskBands[] = {
    {0, 0, true, "Unknown"},   {1, 1, false, "Minimal"}, {2, 2, false, "Low"},
    {3, 3, false, "Moderate"}, {4, 4, false, "High"},
};

// The returned pointer is not owning: the node's constructor has already put it into the parent's
// list.
template <class T> TEMValue *NewEMNode(TEMValue *Parent) {
    return new T(Parent);
}

// Rows follow the order of TEMElementKind, since EMRowOf indexes by it. PFSH has no bands here
// because they differ by visit and come from the visit's rules.
const TEMElementType ElementTypes[] = {
    {TEMElementKind::HPI, "TEM2HPI", "HPI", HPIBands, &NewEMNode<TEM2HPI>},
    {TEMElementKind::ROS, "TEM2ROS", "ROS", ROSBands, &NewEMNode<TEM2ROS>},
    {TEMElementKind::PFSH, "TEM2PFSH", "PFSH", {}, &NewEMNode<TEM2PFSH>},
    {TEMElementKind::Exam, "TEM2Exam", "Exam", ExamBands, &NewEMNode<TEM2Exam>},
    {TEMElementKind::NumDiags, "TEM2NumDiags", "NumDiags", PointBands, &NewEMNode<TEM2NumDiags>},
    {TEMElementKind::AmtOfData, "TEM2AmtOfData", "AmtOfData", PointBands,
     &NewEMNode<TEM2AmtOfData>},
    {TEMElementKind::Risk, "TEM2Risk", "Risk", RiskBands, &NewEMNode<TEM2Risk>},
};

// Shared by history and exam; entry 0 is the caption of level 1.
constexpr std::array<const char *, 4> HistoryCaptions = {"Problem Focused", "Exp Prob Focused",
                                                         "Detailed", "Comprehensive"};
// Rows follow the order of TEMComponentKind. The count after the children tells the constructor
// how many to create, since the exam has one and the others three. Complexity takes two of three,
// so a single high element does not raise it: points of 4 and 0 with a risk of 3 give level 3.
const TEMComponentType ComponentTypes[] = {
    {TEMComponentKind::History,
     "TEM1History",
     "History",
     TEMMatrixLogic::mlFarthestLeft,
     HistoryCaptions,
     {TEMElementKind::HPI, TEMElementKind::ROS, TEMElementKind::PFSH},
     3,
     &NewEMNode<TEM1History>},
    {TEMComponentKind::Exam,
     "TEM1Exam",
     "Exam",
     TEMMatrixLogic::mlFarthestLeft,
     HistoryCaptions,
     {TEMElementKind::Exam},
     1,
     &NewEMNode<TEM1Exam>},
    {TEMComponentKind::Complexity,
     "TEM1Complexity",
     "Complexity",
     TEMMatrixLogic::ml2or3ItemsOrCenter,
     {"Straighforward", "Low Complex", "Moderate Complex", "High Complex"},
     {TEMElementKind::NumDiags, TEMElementKind::AmtOfData, TEMElementKind::Risk},
     3,
     &NewEMNode<TEM1Complexity>},
};

// ---- component levels onto code columns. History and exam by group:
// A new patients and consults, B established patients, C initial, observation and same-day
// hospital care, D nursing facility annual assessments, E subsequent care, F emergency.
constexpr TEMLevelMap GroupA = {EMCols({1}), EMCols({2}), EMCols({3}), EMCols({5})};
// Starts at column 2, as ComplexEst does, so 99211 is never the calculated code of an established
// patient.
constexpr TEMLevelMap GroupB = {EMCols({2}), EMCols({3}), EMCols({4}), EMCols({5})};
// Comprehensive covers columns 2 and 3 and leaves the choice to complexity: with a Comprehensive
// exam, Moderate gives 99222 and High 99223.
constexpr TEMLevelMap GroupCHistory = {EMInvalid, EMInvalid, EMCols({1}), EMCols({2, 3})};
// Comprehensive also includes column 1, unlike the history map, so a Detailed history with a
// Comprehensive exam still meets at column 1.
constexpr TEMLevelMap GroupCExam = {EMInvalid, EMInvalid, EMCols({1}), EMCols({1, 2, 3})};
// With a Comprehensive exam and Moderate complexity, a Detailed history gives column 2 and a
// Comprehensive one column 3.
constexpr TEMLevelMap GroupDHistory = {EMInvalid, EMInvalid, EMCols({1, 2}), EMCols({3})};
// Only a Comprehensive exam is valid, and it fits all three codes, so history and complexity
// decide between them.
constexpr TEMLevelMap GroupDExam = {EMInvalid, EMInvalid, EMInvalid, EMCols({1, 2, 3})};
// Three codes for four levels: Detailed and Comprehensive both end at column 3.
constexpr TEMLevelMap GroupE = {EMCols({1}), EMCols({2}), EMCols({3}), EMCols({3})};
// The second level spans two columns, so complexity separates them: with history and exam both at
// level 2, Low gives 99282 and Moderate 99283.
constexpr TEMLevelMap GroupF = {EMCols({1}), EMCols({2, 3}), EMCols({4}), EMCols({5})};
// Complexity by visit.
constexpr TEMLevelMap ComplexNew = {EMCols({1, 2}), EMCols({3}), EMCols({4}), EMCols({5})};
constexpr TEMLevelMap ComplexEst = {EMCols({2}), EMCols({3}), EMCols({4}), EMCols({5})};
// Straightforward and Low share the lowest code. Used for both initial and subsequent hospital
// care, although those combine their components differently.
constexpr TEMLevelMap ComplexHospital = {EMCols({1}), EMCols({1}), EMCols({2}), EMCols({3})};
constexpr TEMLevelMap ComplexNursingAnnual = {EMCols({1}), EMCols({1}), EMCols({2, 3}),
                                              EMCols({2, 3})};
// Moderate spans columns 2 and 3 and so can pair with either neighbour. Example: with history on
// column 2 and exam on column 1, two components share column 2, code 99312.
constexpr TEMLevelMap ComplexNursingSub = {EMCols({1}), EMCols({1}), EMCols({2, 3}), EMCols({3})};
constexpr TEMLevelMap ComplexER = {EMCols({1}), EMCols({2}), EMCols({3, 4}), EMCols({5})};

// Shown while the visit is unknown as well as when a component is invalid, so it is already there
// before the first value is complete.
constexpr const char *HospitalStatus = "History and Exam must be Detailed or Comprehensive";
constexpr const char *NursingAnnualStatus =
    "History must be Detailed or Comprehensive; Exam must be Comp.";

using ML = TEMMatrixLogic;
// clang-format off
// New patients and consults need all three components, established patients and subsequent
// care two of them.
constexpr TEMVisitRules NewRules = {ML::ml3orFarthestLeft, &GroupA, &GroupA, &ComplexNew, PFSHBandsOfThree, "Unknown", false};
// Same logic, maps and histories as NewRules; only the status text is empty, so an unknown consult
// shows nothing.
constexpr TEMVisitRules ConsultRules = {ML::ml3orFarthestLeft, &GroupA, &GroupA, &ComplexNew, PFSHBandsOfThree, "", false};
constexpr TEMVisitRules EstRules = {ML::ml2or3ItemsOrCenter, &GroupB, &GroupB, &ComplexEst, PFSHBandsOfTwo, "", false};
// The closing true makes an invalid history or exam show the status. It matters here because the
// group C maps contain EMInvalid levels.
constexpr TEMVisitRules HospitalRules = {ML::ml3orFarthestLeft, &GroupCHistory, &GroupCExam, &ComplexHospital, PFSHBandsOfThree, HospitalStatus, true};
// No map used here has an invalid level, so the status flag stays false. PFSH still needs three
// histories, unlike the other rules that take two of three components.
constexpr TEMVisitRules HospitalSubRules = {ML::ml2or3ItemsOrCenter, &GroupE, &GroupE, &ComplexHospital, PFSHBandsOfThree, "", false};
constexpr TEMVisitRules NursingAnnualRules = {ML::ml3orFarthestLeft, &GroupDHistory, &GroupDExam, &ComplexNursingAnnual, PFSHBandsOfTwo, NursingAnnualStatus, true};
constexpr TEMVisitRules NursingSubRules = {ML::ml2or3ItemsOrCenter, &GroupE, &GroupE, &ComplexNursingSub, PFSHBandsOfTwo, "", false};
// Needs all three components although it shares the two-history PFSH bands with established
// patients.
constexpr TEMVisitRules ERRules = {ML::ml3orFarthestLeft, &GroupF, &GroupF, &ComplexER, PFSHBandsOfTwo, "", false};

// Deleted codes: the inpatient follow-up and confirmatory consultations and the nursing
// facility codes at the end of 2005, the lowest new office visit at the end of 2020,
// observation care and the lowest consultations at the end of 2022.
constexpr int Ended2005 = 20051231;
constexpr int Ended2020 = 20201231;
constexpr int Ended2022 = 20221231;

// One instance per kind, so that a table row can hold a plain function pointer that builds the
// matching concrete class.
template <TEMVisitKind K> std::unique_ptr<TEM0Visit> NewEMVisit() {
    return std::make_unique<TEM0VisitOf<K>>();
}

using VK = TEMVisitKind;
// Rows follow the order of TEMVisitKind. The pair after the codes is the last billable day and how
// many codes, counted from the first, ended on it: {Ended2020, 1} ends 99201 alone, while
// {Ended2005, 5} ends all five. An empty pair means none has ended. The base consult has rules but
// no codes, so its calculated column has no name.
const TEMVisitType VisitTypes[] = {
    {VK::OutpatientNew, "TEM0OutpatientNew", "Outpatient New", 0, {"99201", "99202", "99203", "99204", "99205"}, {Ended2020, 1}, &NewRules, &NewEMVisit<VK::OutpatientNew>},
    {VK::OutpatientEst, "TEM0OutpatientEst", "Outpatient Established", 0, {"99211", "99212", "99213", "99214", "99215"}, {}, &EstRules, &NewEMVisit<VK::OutpatientEst>},
    {VK::Consult, "TEM0Consult", "", 1, {}, {}, &ConsultRules, &NewEMVisit<VK::Consult>},
    {VK::ConsultOutpatient, "TEM0ConsultOutpatient", "Consult - Outpatient", 1, {"99241", "99242", "99243", "99244", "99245"}, {Ended2022, 1}, &ConsultRules, &NewEMVisit<VK::ConsultOutpatient>},
    {VK::ConsultInpatient, "TEM0ConsultInpatient", "Consult - Inpatient", 1, {"99251", "99252", "99253", "99254", "99255"}, {Ended2022, 1}, &ConsultRules, &NewEMVisit<VK::ConsultInpatient>},
    {VK::ConsultConfirmatory, "TEM0ConsultConfirmatory", "Consult - Confirmatory", 1, {"99271", "99272", "99273", "99274", "99275"}, {Ended2005, 5}, &ConsultRules, &NewEMVisit<VK::ConsultConfirmatory>},
    {VK::InpatientInitial, "TEM0InpatientInitial", "Inpatient Initial Visit", 2, {"99221", "99222", "99223"}, {}, &HospitalRules, &NewEMVisit<VK::InpatientInitial>},
    {VK::InpatientFollowup, "TEM0InpatientFollowup", "Inpatient Follow-up", 2, {"99261", "99262", "99263"}, {Ended2005, 3}, &HospitalSubRules, &NewEMVisit<VK::InpatientFollowup>},
    {VK::InpatientSub, "TEM0InpatientSub", "Inpatient Subsequent", 2, {"99231", "99232", "99233"}, {}, &HospitalSubRules, &NewEMVisit<VK::InpatientSub>},
    {VK::InpatientObservation, "TEM0InpatientObservation", "Inpatient Observation", 2, {"99218", "99219", "99220"}, {Ended2022, 3}, &HospitalRules, &NewEMVisit<VK::InpatientObservation>},
    {VK::InpatientSameDay, "TEM0InpatientSameDay", "Same Day Admit/Discharge", 2, {"99234", "99235", "99236"}, {}, &HospitalRules, &NewEMVisit<VK::InpatientSameDay>},
    {VK::NursingAnnual, "TEM0NursingAnnual", "Nursing Facility Annual Assessment", 3, {"99301", "99302", "99303"}, {Ended2005, 3}, &NursingAnnualRules, &NewEMVisit<VK::NursingAnnual>},
    {VK::NursingSub, "TEM0NursingSub", "Nursing Facility Subsequent", 3, {"99311", "99312", "99313"}, {Ended2005, 3}, &NursingSubRules, &NewEMVisit<VK::NursingSub>},
    {VK::ER, "TEM0ER", "ER", 4, {"99281", "99282", "99283", "99284", "99285"}, {}, &ERRules, &NewEMVisit<VK::ER>},
};
// clang-format on
static_assert(std::size(VisitTypes) == EMVisitKindCount);

template <class Row, class Kind, std::size_t N> const Row &EMRowOf(const Row (&Rows)[N], Kind K) {
    const auto Index = static_cast<std::size_t>(K);
    // The bounds test comes first so that the row is not read past the end. The second test
    // catches a table whose order no longer matches its enum.
    if (Index >= N || Rows[Index].Kind != K)
        throw EArgumentOutOfRangeException(
            QStringLiteral("no E&M table row for %1").arg(static_cast<int>(K)));
    return Rows[Index];
}

} // namespace

int TEMVisitType::CodeCount() const {
    int Count = 0;
    // Unfilled entries are null, so codes must be listed without gaps; a visit with three codes
    // counts 3 and the base consult 0.
    while (Count < static_cast<int>(Codes.size()) && Codes[Count])
        ++Count;
    return Count;
}

const TEMLevelMap &TEMVisitType::Map(TEMComponentKind Component) const {
    switch (Component) {
    case TEMComponentKind::History:
        return *Rules->History;
    case TEMComponentKind::Exam:
        return *Rules->Exam;
    case TEMComponentKind::Complexity:
        break;
    }
    return *Rules->Complexity;
}

QDate TEMVisitType::CodeEndDate(int Column) const {
    // Column 0, the result when nothing is calculated, also gets a null date, which CodeEnded
    // treats as not ended.
    if (Column < 1 || Column > Ended.Count || Column > CodeCount())
        return {};
    // Splits the yyyymmdd number: 20221231 gives 2022, then 202212 % 100 = 12, then 31.
    return QDate(Ended.LastDay / 10000, Ended.LastDay / 100 % 100, Ended.LastDay % 100);
}

const TEMElementType &EMElementType(TEMElementKind Kind) {
    return EMRowOf(ElementTypes, Kind);
}

const TEMComponentType &EMComponentType(TEMComponentKind Kind) {
    return EMRowOf(ComponentTypes, Kind);
}

const TEMVisitType &EMVisitType(TEMVisitKind Kind) {
    return EMRowOf(VisitTypes, Kind);
}

// Views the static table itself, so the span stays usable without a copy and runs in enum order.
std::span<const TEMVisitType> EMVisitTypes() {
    return VisitTypes;
}

QString EMGuidelinesNote() {
    return QStringLiteral(
        "Levels follow the 1995 and 1997 documentation guidelines for E/M services. Office "
        "visits since 2021 are coded on medical decision making or time, which this coder "
        "does not calculate.");
}

QString EMCodeEndedWarning(const QString &Code, const QDate &LastDay, const QDate &VisitDate) {
    const auto Us = QStringLiteral("MM/dd/yyyy");
    // Only formats and does not check that the code has ended, so callers decide that first.
    // Passing all three to one arg call keeps a percent sign in an inserted text from being taken
    // as a placeholder.
    return QStringLiteral("%1 was deleted after %2 and cannot be billed for a visit on %3.")
        .arg(Code, LastDay.toString(Us), VisitDate.toString(Us));
}
