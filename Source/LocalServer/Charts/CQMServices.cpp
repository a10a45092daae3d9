/*
 * Works out clinical quality measures from the chart for a period and a provider, and returns them
 * as a binary report object or as a zipped QRDA category III document. CqmCompute loads the
 * patients seen in the period into a TCqmContext, finds each requested ID in the CqmMeasures
 * table, runs that measure's function over the context and fills a TCQMAggregateReport with the
 * counts. TCqmService then passes the result to the persistent writer or to CqmQRDA. Measures
 * without a function stay on offer, with zero counts and a name that says so.
 */
#include "CQMServices.h"

#include "HealthMaintenanceRules.h"

#include "LocalFileTransfers.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "LoginServices.h"

#include "CQM.PersistentObjects.h"
#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"
#include "RO/Types.h"
#include "RTL/DateTime.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryFile>
#include <QUuid>
#include <QXmlStreamWriter>

#include <zip.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

using namespace CQM::PersistentObjects;

namespace {

using TCqmType = TClinicalQualityMeasureType;

// A patient the provider saw in the period.
struct TCqmPatient {
    int ID = 0;
    TSex Sex = TSex::sexUnknown;
    // Empty when the chart holds no birth date; such a patient falls out of every measure computed
    // here.
    std::optional<double> BirthDate;
    // One entry for each PatientRaces row, so a patient may have none or several.
    QStringList Races;
    QString Ethnicity;
};

// The pointers lead into TCqmContext::Seen and hold as long as that vector is neither changed nor
// destroyed. Numerator is a subset of Population, since the functions that fill them add a patient
// to Population first.
struct TCqmCounts {
    std::vector<const TCqmPatient *> Population;
    std::vector<const TCqmPatient *> Numerator;
};

// Built once in CqmCompute and shared read-only by the measures of that run; it borrows the
// connection, so it must not outlive the caller's.
struct TCqmContext {
    const QSqlDatabase &Db;
    double Start = 0;
    // Because this is the start of the last day, queries compare with < End + 1: for an End of
    // 45291, an encounter at 45291.7 still counts.
    double End = 0; // the last day, whole
    std::vector<TCqmPatient> Seen;
};

using TCqmCompute = std::function<TCqmCounts(const TCqmContext &)>;

// CMSID can repeat, as CMS69 and CMS155 do for their parts, so Type is what tells the rows apart.
struct TCqmMeasure {
    TCqmType Type;
    const char *CMSID;
    const char *Name;
    int Version;
    // Empty: not computed from this chart.
    TCqmCompute Compute;
};

// An unknown birth date gives -1, which lies below every lower age limit in use and so keeps the
// patient out.
int CqmAgeOn(const TCqmPatient &Patient, double Day) {
    return Patient.BirthDate ? HealthMaintenanceRules::AgeOn(*Patient.BirthDate, Day) : -1;
}

// Meant for SELECT 1 statements: whether a first row exists is the whole answer, and further rows
// are not read.
bool CqmExists(const QSqlDatabase &db, const QString &sql, const QVariantList &values) {
    QSqlQuery q = LocalSqlRun(db, sql, values);
    return q.next();
}

// The patients of an age range on the first day, and those of them for whom Met holds.
TCqmCounts CqmByAge(const TCqmContext &C, int Low, int High,
                    const std::function<bool(const TCqmPatient &)> &Met) {
    TCqmCounts Counts;
    for (const TCqmPatient &P : C.Seen) {
        // Age is taken on the first day for the whole period. A patient who turns 65 the day after
        // Start stays in the 18 to 64 group, and one who turns 18 then is left out.
        const int Age = CqmAgeOn(P, C.Start);
        // A negative High means no upper limit.
        if (Age < Low || (High >= 0 && Age > High))
            continue;
        // P must stay a reference into Seen: the address of a loop copy would dangle once the loop
        // moves on.
        Counts.Population.push_back(&P);
        if (Met(P))
            Counts.Numerator.push_back(&P);
    }
    return Counts;
}

// A patient of 18 or older meets the measure with at least one medication that is active now or
// was removed on or after the first day. For a Start of 45000, a removal at 45010 counts and one
// at 44990 does not. An empty REMOVEDATE compares as NULL, so an inactive row without one does not
// count.
TCqmCounts CqmCurrentMeds(const TCqmContext &C) {
    return CqmByAge(C, 18, -1, [&C](const TCqmPatient &P) {
        return CqmExists(C.Db,
                         QStringLiteral("SELECT 1 FROM ChMed WHERE PATIENTID = ? AND "
                                        "(MEDICATIONINACTIVE = 'F' OR REMOVEDATE >= ?)"),
                         {P.ID, C.Start});
    });
}

// Shared by both CMS69 parts. The reading may lie up to 183 days before the period: with a Start
// of 45292 the window opens at 45109 and closes with the end of the last day. A reading without a
// numeric value is passed over.
bool CqmBMIRecorded(const TCqmContext &C, const TCqmPatient &P) {
    return CqmExists(C.Db,
                     QStringLiteral("SELECT 1 FROM CHREADVL v JOIN CHREADGP g ON g.READGROUPID = "
                                    "v.READGROUPID JOIN CHREADDF d ON d.READDEFINITIONID = "
                                    "v.READDEFINITIONID WHERE g.PATIENTID = ? AND d.MAPVALUE = "
                                    "'BDYMAS' AND v.READVALUENUM IS NOT NULL AND g.READGROUPDATE "
                                    ">= ? AND g.READGROUPDATE < ?"),
                     {P.ID, C.Start - 183, C.End + 1});
}

// Has its own loop because membership depends on a birthday inside the period, not on the age on
// the first day as in CqmByAge.
TCqmCounts CqmChildhoodImmunizations(const TCqmContext &C) {
    TCqmCounts Counts;
    for (const TCqmPatient &P : C.Seen) {
        // The conversion below dereferences the birth date, so patients without one must leave
        // first.
        if (!P.BirthDate)
            continue;
        // Goes through the calendar and not a fixed number of days, so leap years come out right:
        // a child born on 29 February 2020 gets 28 February 2022, the last day that exists in that
        // month.
        const QDate Birth = DateTimeToQDate(TDateTime(*P.BirthDate));
        const double Second = std::floor(QDateToDateTime(Birth.addYears(2)).Value());
        // Both ends belong to the period: a second birthday on the last day equals End and is
        // kept.
        if (Second < C.Start || Second > C.End)
            continue;
        Counts.Population.push_back(&P);
        // A missing status is read as 'A' and a missing refusal as 'F', so such rows count. The
        // upper limit is exclusive: a vaccination given on the second birthday is not counted.
        QSqlQuery q = LocalSqlRun(
            C.Db,
            QStringLiteral("SELECT count(*) FROM CHVACCINATIONS WHERE PATIENTID = ? AND "
                           "COALESCE(VACCINATIONSTATUS, 'A') <> 'O' AND COALESCE(REFUSED, 'F') <> "
                           "'T' AND ADMINISTRATIONDATE < ?"),
            {P.ID, Second});
        // The test is on the number of rows, whichever vaccines they record: four rows meet it,
        // three do not.
        if (q.next() && q.value(0).toInt() >= 4)
            Counts.Numerator.push_back(&P);
    }
    return Counts;
}

// The order here is the order in which clients are offered the measures. Empty braces in the last
// place leave Compute empty; putting a function there is enough to have the measure counted, and
// its name loses the suffix by itself.
const std::vector<TCqmMeasure> &CqmMeasures() {
    static const std::vector<TCqmMeasure> Measures{
        {TCqmType::cqm_CMS2_ClinicalDepressionFollowUp,
         "CMS2",
         "Screening for Clinical Depression and Follow-Up Plan",
         4,
         {}},
        {TCqmType::cqm_CMS50_ClosingReferralLoop,
         "CMS50",
         "Closing the Referral Loop: Receipt of Specialist Report",
         3,
         {}},
        {TCqmType::cqm_CMS68_DocumentationOfCurrentMeds, "CMS68",
         "Documentation of Current Medications in the Medical Record", 4, CqmCurrentMeds},
        {TCqmType::cqm_CMS69_1_BMIScreen, "CMS69", "Body Mass Index Screening, Age 65 and Older", 3,
         [](const TCqmContext &C) {
             return CqmByAge(C, 65, -1,
                             [&C](const TCqmPatient &P) { return CqmBMIRecorded(C, P); });
         }},
        {TCqmType::cqm_CMS69_2_BMIScreen, "CMS69", "Body Mass Index Screening, Age 18 to 64", 3,
         [](const TCqmContext &C) {
             // Both parts take the age on the first day, so a patient falls into one of them at
             // most.
             return CqmByAge(C, 18, 64,
                             [&C](const TCqmPatient &P) { return CqmBMIRecorded(C, P); });
         }},
        {TCqmType::cqm_CMS75_ChildDentalDecay,
         "CMS75",
         "Children Who Have Dental Decay or Cavities",
         3,
         {}},
        {TCqmType::cqm_CMS90_FunctionalStatusAssessment,
         "CMS90",
         "Functional Status Assessment for Complex Chronic Conditions",
         4,
         {}},
        {TCqmType::cqm_CMS117_ChildhoodImmunizationStatus, "CMS117",
         "Childhood Immunization Status", 3, CqmChildhoodImmunizations},
        {TCqmType::cqm_CMS126_AsthmaMeds,
         "CMS126",
         "Use of Appropriate Medications for Asthma",
         3,
         {}},
        {TCqmType::cqm_CMS136_1_1_FollowUpADHD,
         "CMS136",
         "Follow-Up Care for Children Prescribed ADHD Medication, Initiation Phase",
         4,
         {}},
        {TCqmType::cqm_CMS136_1_2_FollowUpADHD,
         "CMS136",
         "Follow-Up Care for Children Prescribed ADHD Medication, Continuation Phase",
         4,
         {}},
        {TCqmType::cqm_CMS138_TobaccoUse,
         "CMS138",
         "Tobacco Use: Screening and Cessation Intervention",
         3,
         {}},
        {TCqmType::cqm_CMS146_ChildrenWithPharyngitis,
         "CMS146",
         "Appropriate Testing for Children with Pharyngitis",
         3,
         {}},
        {TCqmType::cqm_CMS153_ChlamydiaScreen, "CMS153", "Chlamydia Screening for Women", 3, {}},
        {TCqmType::cqm_CMS154_ChildrenWithURI,
         "CMS154",
         "Appropriate Treatment for Children with Upper Respiratory Infection",
         3,
         {}},
        {TCqmType::cqm_CMS155_1_WeightAssessment,
         "CMS155",
         "Weight Assessment for Children and Adolescents: BMI Percentile",
         3,
         {}},
        {TCqmType::cqm_CMS155_2_WeightAssessment,
         "CMS155",
         "Weight Assessment for Children and Adolescents: Nutrition Counseling",
         3,
         {}},
        {TCqmType::cqm_CMS155_3_WeightAssessment,
         "CMS155",
         "Weight Assessment for Children and Adolescents: Physical Activity Counseling",
         3,
         {}},
        {TCqmType::cqm_CMS156_1_1_HighRiskMeds,
         "CMS156",
         "Use of High-Risk Medications in the Elderly: At Least One",
         3,
         {}},
        {TCqmType::cqm_CMS156_1_2_HighRiskMeds,
         "CMS156",
         "Use of High-Risk Medications in the Elderly: At Least Two",
         3,
         {}},
        {TCqmType::cqm_CMS165_BloodPressure, "CMS165", "Controlling High Blood Pressure", 3, {}},
        {TCqmType::cqm_CMS166_ImagingStudiesForLowBackPain,
         "CMS166",
         "Use of Imaging Studies for Low Back Pain",
         4,
         {}},
    };
    return Measures;
}

// Clients send this ID back to ask for a measure, and CqmGUID hashes it, so a renamed enumerator
// would change the requests and the identifiers alike.
QString CqmID(const TCqmMeasure &M) {
    return TypeInfo(TCqmType{}).Name(int(M.Type));
}

QString CqmName(const TCqmMeasure &M) {
    // An empty std::function tests as false. The suffix lets a reader tell a measure that was not
    // counted from one that truly came to zero.
    return M.Compute ? QLatin1String(M.Name)
                     : QLatin1String(M.Name) + QStringLiteral(" (not computed)");
}

// Our own identifiers of a measure's version and populations, the same on every server.
QString CqmGUID(const TCqmMeasure &M, const char *Part) {
    static const QUuid Namespace(QStringLiteral("{8d5b3a63-1b7e-4f0a-9a57-6c2f0f5e3c11}"));
    // A version 5 UUID is a hash of the namespace and the text, here the ID, a slash and the part,
    // such as "/NUMER". Equal input gives the equal GUID, so changing the namespace or a part's
    // text would give the measures new identities in later reports.
    return QUuid::createUuidV5(Namespace, CqmID(M) + QLatin1Char('/') + QLatin1String(Part))
        .toString(QUuid::WithoutBraces)
        .toUpper();
}

// The count and its breakdowns by sex, race and ethnicity (the codes the chart stores; a patient
// of several races counts in each); the chart keeps no payer type, so that list stays empty.
void CqmFill(TData &Data, const std::vector<const TCqmPatient *> &Patients) {
    // The total counts patients, so the breakdowns need not add up to it: one patient with two
    // races adds 1 here and 2 to the race list, and one without an ethnicity adds nothing to that
    // list.
    Data.SetTotalCount(int(Patients.size()));
    // Sorted maps give the details a fixed order, and a value that no patient has gets no entry at
    // all.
    std::map<int, int> BySex;
    std::map<QString, int> ByRace, ByEthnicity;
    for (const TCqmPatient *P : Patients) {
        ++BySex[int(P->Sex)];
        for (const QString &Race : P->Races)
            ++ByRace[Race];
        if (!P->Ethnicity.isEmpty())
            ++ByEthnicity[P->Ethnicity];
    }
    for (const auto &[Sex, Count] : BySex)
        Data.Sex()->AddDetail(TSex(Sex), Count);
    for (const auto &[Race, Count] : ByRace)
        Data.Race()->AddDetail(Race, Count);
    for (const auto &[Ethnicity, Count] : ByEthnicity)
        Data.Ethnicity()->AddDetail(Ethnicity, Count);
}

// CqmQRDA reads both members with the same index, so a measure added to the report needs its
// number added here too.
struct TCqmResult {
    std::unique_ptr<TCQMAggregateReport> Report;
    // The initial population of each measure of the report, in its order.
    std::vector<int> InitialPopulation;
};

// Runs in a fixed order: patients, their races, the report's head, then the measures. A DoctorID
// of zero or less means every doctor. A null list of IDs gives a report without measures.
TCqmResult CqmCompute(const QSqlDatabase &Db, double Start, double End, qint32 DoctorID,
                      const TZOLTStringArray *IDs) {
    TCqmContext C{Db, std::floor(Start), std::floor(End), {}};
    // Compared after rounding down to days, so 45000.9 to 45000.1 is a valid period of one day,
    // while 45001 to 45000 is refused.
    if (C.End < C.Start)
        throw EROException(QStringLiteral("The period ends before it starts."));
    // DISTINCT keeps a patient with several encounters to one entry. The doctor is bound twice,
    // once for the test that switches the filter off and once for the filter.
    QSqlQuery Seen = LocalSqlRun(
        Db,
        QStringLiteral("SELECT DISTINCT p.PatientID, COALESCE(p.Sex, ''), p.BirthDate, "
                       "COALESCE(TRIM(p.Ethnicity), '') FROM "
                       "ChEncntr e JOIN Patients p ON p.PatientID = e.PatientID WHERE "
                       "e.ENCOUNTERDATE >= ? AND e.ENCOUNTERDATE < ? AND (? <= 0 OR e.DOCTORID = "
                       "?) ORDER BY p.PatientID"),
        {C.Start, C.End + 1, DoctorID, DoctorID});
    while (Seen.next()) {
        TCqmPatient P;
        P.ID = Seen.value(0).toInt();
        // Blanks and case are ignored, and any text other than M or F, the empty one included,
        // becomes unknown.
        const QString Sex = Seen.value(1).toString().trimmed().toUpper();
        P.Sex = Sex == QLatin1String("M")   ? TSex::sexMale
                : Sex == QLatin1String("F") ? TSex::sexFemale
                                            : TSex::sexUnknown;
        if (!Seen.value(2).isNull())
            P.BirthDate = Seen.value(2).toDouble();
        P.Ethnicity = Seen.value(3).toString();
        // Appending may move the whole vector, so the list has to be complete before a measure
        // takes pointers into it.
        C.Seen.push_back(P);
    }
    Seen.finish();
    // Reads the races of all patients in one query instead of one query for each patient seen.
    QSqlQuery Races = LocalSqlRun(
        Db,
        QStringLiteral("SELECT PatientID, TRIM(Race) FROM PatientRaces ORDER BY PatientID, Race"));
    std::map<int, QStringList> RacesOf;
    while (Races.next())
        RacesOf[Races.value(0).toInt()] << Races.value(1).toString();
    // A patient without a race row gets an empty list, which the map creates on access.
    for (TCqmPatient &P : C.Seen)
        P.Races = RacesOf[P.ID];
    TCqmResult Result{std::make_unique<TCQMAggregateReport>(), {}};
    TCQMAggregateReport &R = *Result.Report;
    // New on every run, unlike the GUIDs from CqmGUID: two reports on one period differ in this ID
    // but share those of their measures.
    R.SetFileUniqueGUID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    R.ReportPeriod()->SetStartDate(TDateTime(C.Start));
    R.ReportPeriod()->SetEndDate(TDateTime(C.End));
    // In SQL, joining text with NULL gives NULL, so without the COALESCE calls a single missing
    // part would blank the whole address. Of the rows returned, the first is used.
    QSqlQuery Office = LocalSqlRun(
        Db, QStringLiteral("SELECT OfficeName, TRIM(COALESCE(Street, '') || ' ' || COALESCE(City, "
                           "'') || ' ' || COALESCE(State, '') || ' ' || COALESCE(Zipcode, '')), "
                           "COALESCE(PhoneNumber, ''), COALESCE(FaxNumber, '') FROM Office"));
    if (Office.next()) {
        R.Office()->SetOfficeName(Office.value(0).toString());
        R.Office()->SetAddress(Office.value(1).toString());
        R.Office()->SetPhoneNumber(Office.value(2).toString());
        R.Office()->SetFaxNumber(Office.value(3).toString());
    }
    Office.finish();
    // Lists the one doctor asked for, or all of them under the same rule as the patient query,
    // whether or not they saw anyone in the period.
    QSqlQuery Doctor = LocalSqlRun(
        Db,
        QStringLiteral("SELECT DoctorID, COALESCE(NPINUMBER, '') FROM Doctors WHERE ? <= 0 OR "
                       "DoctorID = ? ORDER BY DoctorID"),
        {DoctorID, DoctorID});
    while (Doctor.next()) {
        TProvider *P = R.ProviderList()->Add();
        P->SetDoctorID(Doctor.value(0).toInt());
        P->SetNPI(Doctor.value(1).toString());
    }
    // IDs are answered in the order they were sent, and one sent twice is reported twice.
    for (int I = 0; IDs && I < IDs->GetCount(); ++I) {
        const QString ID = IDs->GetItems(I);
        const auto &All = CqmMeasures();
        const auto Found = std::find_if(All.begin(), All.end(),
                                        [&ID](const TCqmMeasure &M) { return CqmID(M) == ID; });
        // An unknown ID ends the whole request, so a caller does not get a report with a measure
        // silently left out.
        if (Found == All.end())
            throw EROException(
                QStringLiteral("%1 is not a quality measure of this server.").arg(ID));
        TQRDAAggregate *A = R.MeasureList()->Add();
        // Joins to a form such as CMS69v3.
        A->SetCMSID(QLatin1String(Found->CMSID) + QStringLiteral("v") +
                    QString::number(Found->Version));
        A->SetName(CqmName(*Found));
        A->SetCQMType(Found->Type);
        A->SetVersion(Found->Version);
        A->SetCMSVersionSpecificGUID(CqmGUID(*Found, "version"));
        A->SetCMSVersionNeutralGUID(CqmGUID(*Found, "measure"));
        A->SetCMSIPPGUID(CqmGUID(*Found, "IPP"));
        A->SetCMSDenominatorGUID(CqmGUID(*Found, "DENOM"));
        A->SetCMSDenExceptionsGUID(CqmGUID(*Found, "DENEXCEP"));
        A->SetCMSDenExclusionsGUID(CqmGUID(*Found, "DENEX"));
        A->SetCMSNumeratorGUID(CqmGUID(*Found, "NUMER"));
        TCqmCounts Counts;
        // Calling an empty std::function throws, so a measure that is not computed skips the call
        // and keeps its empty counts.
        if (Found->Compute)
            Counts = Found->Compute(C);
        // The whole population becomes the denominator, because the measures here work out no
        // exclusions or exceptions; those two are filled as zero just below.
        CqmFill(*A->Aggregate()->Denominator(), Counts.Population);
        CqmFill(*A->Aggregate()->Numerator(), Counts.Numerator);
        CqmFill(*A->Aggregate()->DenExclusions(), {});
        CqmFill(*A->Aggregate()->DenExceptions(), {});
        Result.InitialPopulation.push_back(int(Counts.Population.size()));
    }
    return Result;
}

// Gives 31 January 2024 as 20240131.
QString CqmDate(TDateTime Day) {
    return DateTimeToQDate(Day).toString(QStringLiteral("yyyyMMdd"));
}

// A QRDA category III report of the results: the measures with their populations, counts and
// the patients' sex as supplemental data.
QByteArray CqmQRDA(const TCqmResult &Result) {
    // The document is written front to back in one pass. writeEndElement closes the innermost open
    // element, so each start needs its end in the right place, and a lost one would shift
    // everything after it.
    const TCQMAggregateReport &R = *Result.Report;
    QByteArray Xml;
    QXmlStreamWriter W(&Xml);
    W.setAutoFormatting(true);
    W.writeStartDocument();
    W.writeStartElement(QStringLiteral("ClinicalDocument"));
    W.writeDefaultNamespace(QStringLiteral("urn:hl7-org:v3"));
    // Declares the prefix that the xsi:type attributes below depend on; they are written as plain
    // text with the prefix already in the name.
    W.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                     QStringLiteral("xsi"));
    // Attributes attach to the element just begun, and writeEmptyElement closes by itself, so
    // calls to this helper take no writeEndElement.
    const auto Empty = [&W](const char *Name,
                            std::initializer_list<std::pair<const char *, QString>> Attributes) {
        W.writeEmptyElement(QLatin1String(Name));
        for (const auto &[Key, Value] : Attributes)
            W.writeAttribute(QLatin1String(Key), Value);
    };
    Empty("realmCode", {{"code", QStringLiteral("US")}});
    Empty("typeId", {{"root", QStringLiteral("2.16.840.1.113883.1.3")},
                     {"extension", QStringLiteral("POCD_HD000040")}});
    Empty("templateId", {{"root", QStringLiteral("2.16.840.1.113883.10.20.27.1.1")}});
    Empty("id", {{"root", R.FileUniqueGUID()}});
    Empty("code",
          {{"code", QStringLiteral("55184-6")},
           {"codeSystem", QStringLiteral("2.16.840.1.113883.6.1")},
           {"displayName",
            QStringLiteral("Quality Reporting Document Architecture Calculated Summary Report")}});
    W.writeTextElement(QStringLiteral("title"), QStringLiteral("QRDA Calculated Summary Report"));
    // The moment of writing in UTC, not the reporting period, which follows in its own section.
    Empty("effectiveTime",
          {{"value", QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"))}});
    Empty("confidentialityCode", {{"code", QStringLiteral("N")},
                                  {"codeSystem", QStringLiteral("2.16.840.1.113883.5.25")}});
    Empty("languageCode", {{"code", QStringLiteral("en")}});
    W.writeStartElement(QStringLiteral("custodian"));
    W.writeStartElement(QStringLiteral("assignedCustodian"));
    W.writeStartElement(QStringLiteral("representedCustodianOrganization"));
    W.writeTextElement(QStringLiteral("name"), R.Office()->OfficeName());
    W.writeEndElement();
    W.writeEndElement();
    W.writeEndElement();
    W.writeStartElement(QStringLiteral("component"));
    W.writeStartElement(QStringLiteral("structuredBody"));
    // The reporting period.
    W.writeStartElement(QStringLiteral("component"));
    W.writeStartElement(QStringLiteral("section"));
    Empty("templateId", {{"root", QStringLiteral("2.16.840.1.113883.10.20.17.2.1")}});
    W.writeTextElement(QStringLiteral("title"), QStringLiteral("Reporting Parameters"));
    W.writeStartElement(QStringLiteral("effectiveTime"));
    Empty("low", {{"value", CqmDate(R.ReportPeriod()->StartDate())}});
    // The last day is itself part of the period, so it is written as it is, without the + 1 the
    // queries use.
    Empty("high", {{"value", CqmDate(R.ReportPeriod()->EndDate())}});
    W.writeEndElement();
    W.writeEndElement();
    W.writeEndElement();
    for (int I = 0; I < R.MeasureList()->Count(); ++I) {
        const TQRDAAggregate &M = *R.MeasureList()->Items(I);
        W.writeStartElement(QStringLiteral("component"));
        W.writeStartElement(QStringLiteral("section"));
        Empty("templateId", {{"root", QStringLiteral("2.16.840.1.113883.10.20.27.2.1")}});
        W.writeTextElement(QStringLiteral("title"), M.CMSID() + QStringLiteral(" - ") + M.Name());
        W.writeStartElement(QStringLiteral("entry"));
        W.writeStartElement(QStringLiteral("organizer"));
        W.writeAttribute(QStringLiteral("classCode"), QStringLiteral("CLUSTER"));
        W.writeAttribute(QStringLiteral("moodCode"), QStringLiteral("EVN"));
        Empty("templateId", {{"root", QStringLiteral("2.16.840.1.113883.10.20.27.3.1")}});
        Empty("id", {{"root", M.CMSVersionSpecificGUID()}});
        // Writes one population: its code, the total and the split by sex. It is called five times
        // for each measure and leaves the writer at the depth where it found it.
        const auto Population = [&](const char *Code, const QString &GUID, const TData &Data) {
            W.writeStartElement(QStringLiteral("component"));
            W.writeStartElement(QStringLiteral("observation"));
            W.writeAttribute(QStringLiteral("classCode"), QStringLiteral("OBS"));
            W.writeAttribute(QStringLiteral("moodCode"), QStringLiteral("EVN"));
            Empty("templateId", {{"root", QStringLiteral("2.16.840.1.113883.10.20.27.3.5")}});
            Empty("code", {{"code", QStringLiteral("ASSERTION")},
                           {"codeSystem", QStringLiteral("2.16.840.1.113883.5.4")}});
            W.writeStartElement(QStringLiteral("value"));
            // The type tells a reader how to take the value: CD is a code, as here, and INT is the
            // number written further down.
            W.writeAttribute(QStringLiteral("xsi:type"), QStringLiteral("CD"));
            W.writeAttribute(QStringLiteral("code"), QLatin1String(Code));
            W.writeAttribute(QStringLiteral("codeSystem"),
                             QStringLiteral("2.16.840.1.113883.5.1063"));
            W.writeEndElement();
            W.writeStartElement(QStringLiteral("entryRelationship"));
            W.writeAttribute(QStringLiteral("typeCode"), QStringLiteral("SUBJ"));
            W.writeStartElement(QStringLiteral("observation"));
            W.writeAttribute(QStringLiteral("classCode"), QStringLiteral("OBS"));
            W.writeAttribute(QStringLiteral("moodCode"), QStringLiteral("EVN"));
            Empty("templateId", {{"root", QStringLiteral("2.16.840.1.113883.10.20.27.3.3")}});
            Empty("code", {{"code", QStringLiteral("MSRAGG")},
                           {"codeSystem", QStringLiteral("2.16.840.1.113883.5.4")}});
            W.writeStartElement(QStringLiteral("value"));
            W.writeAttribute(QStringLiteral("xsi:type"), QStringLiteral("INT"));
            W.writeAttribute(QStringLiteral("value"), QString::number(Data.TotalCount()));
            W.writeEndElement();
            Empty("methodCode", {{"code", QStringLiteral("COUNT")},
                                 {"codeSystem", QStringLiteral("2.16.840.1.113883.5.84")}});
            W.writeEndElement();
            W.writeEndElement();
            // Race and ethnicity are not written here; those breakdowns reach clients through the
            // binary report. A population of zero has no sex entries, so the loop is skipped.
            for (int S = 0; S < Data.Sex()->Count(); ++S) {
                const TSexDetail &Sex = *Data.Sex()->Items(S);
                W.writeStartElement(QStringLiteral("entryRelationship"));
                W.writeAttribute(QStringLiteral("typeCode"), QStringLiteral("COMP"));
                W.writeStartElement(QStringLiteral("observation"));
                W.writeAttribute(QStringLiteral("classCode"), QStringLiteral("OBS"));
                W.writeAttribute(QStringLiteral("moodCode"), QStringLiteral("EVN"));
                Empty("templateId", {{"root", QStringLiteral("2.16.840.1.113883.10.20.27.3.6")}});
                W.writeStartElement(QStringLiteral("value"));
                W.writeAttribute(QStringLiteral("xsi:type"), QStringLiteral("CD"));
                W.writeAttribute(QStringLiteral("code"),
                                 Sex.Sex() == TSex::sexMale     ? QStringLiteral("M")
                                 : Sex.Sex() == TSex::sexFemale ? QStringLiteral("F")
                                                                : QStringLiteral("UN"));
                W.writeAttribute(QStringLiteral("codeSystem"),
                                 QStringLiteral("2.16.840.1.113883.5.1"));
                W.writeEndElement();
                // The number sits in an observation of its own inside the one that names the sex,
                // in the same way as the total above.
                W.writeStartElement(QStringLiteral("entryRelationship"));
                W.writeAttribute(QStringLiteral("typeCode"), QStringLiteral("SUBJ"));
                W.writeStartElement(QStringLiteral("observation"));
                W.writeAttribute(QStringLiteral("classCode"), QStringLiteral("OBS"));
                W.writeAttribute(QStringLiteral("moodCode"), QStringLiteral("EVN"));
                W.writeStartElement(QStringLiteral("value"));
                W.writeAttribute(QStringLiteral("xsi:type"), QStringLiteral("INT"));
                W.writeAttribute(QStringLiteral("value"), QString::number(Sex.Count()));
                W.writeEndElement();
                // The four ends from here close the inner observation and its entryRelationship,
                // then the outer pair.
                W.writeEndElement();
                W.writeEndElement();
                W.writeEndElement();
                W.writeEndElement();
            }
            Empty("reference", {{"typeCode", QStringLiteral("REFR")}});
            W.writeStartElement(QStringLiteral("externalObservation"));
            Empty("id", {{"root", GUID}});
            W.writeEndElement();
            W.writeEndElement();
            W.writeEndElement();
        };
        // The initial population the server counted: for its own measures the patients it
        // looked at before exclusions.
        TData Initial;
        // Just the total is set, so the IPP entry comes out without a split by sex.
        Initial.SetTotalCount(Result.InitialPopulation[std::size_t(I)]);
        Population("IPP", M.CMSIPPGUID(), Initial);
        // This total equals the IPP one, as both come from the same population list.
        Population("DENOM", M.CMSDenominatorGUID(), *M.Aggregate()->Denominator());
        Population("NUMER", M.CMSNumeratorGUID(), *M.Aggregate()->Numerator());
        Population("DENEX", M.CMSDenExclusionsGUID(), *M.Aggregate()->DenExclusions());
        Population("DENEXCEP", M.CMSDenExceptionsGUID(), *M.Aggregate()->DenExceptions());
        // These four close the organizer, entry, section and component opened for the measure.
        W.writeEndElement();
        W.writeEndElement();
        W.writeEndElement();
        W.writeEndElement();
    }
    // These close the structured body, its component and the document element.
    W.writeEndElement();
    W.writeEndElement();
    W.writeEndElement();
    W.writeEndDocument();
    return Xml;
}

// Answers the quality measure calls of one session. It borrows the server and the session, which
// must outlive it. Nothing is kept between calls, so both result methods compute from the database
// afresh.
class TCqmService final : public TCQMSvc_DefaultImpl {
public:
    TCqmService(TLocalServer &Server, TROServerSession &Session,
                std::shared_ptr<TLocalFileTransfers> Transfers)
        : FServer(Server)
        , FSession(Session)
        , FTransfers(std::move(Transfers)) {}

    std::unique_ptr<TZOLTIDNamePairList> GetAvailableCQMIDList() override {
        // Called for its check of the login; the ID it returns is not used.
        LoggedInUserID(FServer, FSession);
        auto List = std::make_unique<TZOLTIDNamePairList>();
        for (const TCqmMeasure &M : CqmMeasures()) {
            TZOLTIDNamePair *Pair = List->Add();
            Pair->SetID(CqmID(M));
            // Two parts of one measure share the CMS number, so the name has to tell them apart,
            // as in "CMS69 - Body Mass Index Screening, Age 18 to 64".
            Pair->SetName(QLatin1String(M.CMSID) + QStringLiteral(" - ") + CqmName(M));
        }
        return List;
    }

    std::unique_ptr<TROBinaryMemoryStream> GetCQMResults(TDateTime StartDate, TDateTime EndDate,
                                                         qint32 DoctorID,
                                                         TZOLTStringArray *CQMIDList) override {
        LoggedInUserID(FServer, FSession);
        TCqmResult Result = CqmCompute(FServer.Database().Database(), StartDate.Value(),
                                       EndDate.Value(), DoctorID, CQMIDList);
        auto Stream = std::make_unique<TROBinaryMemoryStream>();
        // The report object alone is written. InitialPopulation stays behind, since it serves the
        // QRDA document.
        TZOLTPersistentWriterBinary().WriteObjectToStream(Result.Report.get(), *Stream, true);
        return Stream;
    }

    QString GenerateCQMResults(TDateTime StartDate, TDateTime EndDate, qint32 DoctorID,
                               TZOLTStringArray *CQMIDList) override {
        LoggedInUserID(FServer, FSession);
        const TCqmResult Result = CqmCompute(FServer.Database().Database(), StartDate.Value(),
                                             EndDate.Value(), DoctorID, CQMIDList);
        // libzip gets a pointer to these bytes and not a copy, so Xml must stay alive and
        // unchanged until zip_close returns.
        const QByteArray Xml = CqmQRDA(Result);
        // The X's are replaced to make a unique name. The file is deleted when File goes out of
        // scope, on success and on a throw alike, which is why a copy is queued at the end.
        QTemporaryFile File(FTransfers->Folder() + QStringLiteral("/qrda-XXXXXX.zip"));
        if (!File.open())
            throw EROException(QStringLiteral("The quality measure report could not be written."));
        // Closing keeps the file and its name; libzip opens it again by that name.
        File.close();
        int Error = 0;
        // The file exists by now but is empty, and ZIP_TRUNCATE makes libzip start a new archive
        // instead of reading what is there.
        zip_t *Zip = zip_open(QFile::encodeName(File.fileName()).constData(),
                              ZIP_TRUNCATE | ZIP_CREATE, &Error);
        if (!Zip)
            throw EROException(QStringLiteral("The quality measure report could not be written."));
        // The last argument, 0, tells libzip not to free the buffer, which belongs to the
        // QByteArray.
        zip_source_t *Source = zip_source_buffer(Zip, Xml.constData(), zip_uint64_t(Xml.size()), 0);
        if (!Source || zip_file_add(Zip, "QRDA_III.xml", Source, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over the source when zip_file_add succeeds. After a failure it
            // still belongs to this method and must be freed here, unless it could not be created
            // at all.
            if (Source)
                zip_source_free(Source);
            // Drops the archive without writing it; zip_close would try to save it.
            zip_discard(Zip);
            throw EROException(QStringLiteral("The quality measure report could not be written."));
        }
        // The buffer is read while the archive closes.
        if (zip_close(Zip) != 0) {
            // A failed zip_close leaves the archive open, so it still has to be released.
            zip_discard(Zip);
            throw EROException(QStringLiteral("The quality measure report could not be written."));
        }
        return FTransfers->QueueCopyOf(File.fileName());
    }

private:
    TLocalServer &FServer;
    TROServerSession &FSession;
    // Shared with the registration and with other instances of the service, so the transfers stay
    // alive while any of them is in use.
    std::shared_ptr<TLocalFileTransfers> FTransfers;
};

} // namespace

// The factory holds the server by reference, so the server must outlive its registration, and the
// transfers by a shared copy. Each call of the factory makes a new service for the session it is
// given.
void RegisterCQMServices(TLocalServer &Server, std::shared_ptr<TLocalFileTransfers> Transfers) {
    Server.RegisterService(QStringLiteral("CQMSvc"), [&Server,
                                                      Transfers](TROServerSession &Session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TCqmService>(Server, Session, Transfers));
    });
}
