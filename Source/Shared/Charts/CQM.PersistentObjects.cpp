/*
 * Implements the name tables, the breakdown lists, the rate calculation and the property
 * registration of the quality measure report. A TypeInfo overload supplies the value names that
 * the Enum registrations need. AddDetail fills the breakdown lists, while each TotalCount is set
 * on its own, and PerformanceRate reads those totals and not the lists. The registration blocks
 * run from the smallest detail class up to the whole report.
 */
#include "CQM.PersistentObjects.h"

namespace CQM::PersistentObjects {

// The parameter has no name because only its type matters: it picks the overload, as in
// TypeInfo(TPayerType{}). The table is built on the first call and lives until the program ends,
// so the reference stays valid and is ready whenever a registration asks for it. The names stand
// in enumerator order: payPrivate has the value 3 and is the fourth name.
const TEnumInfo &TypeInfo(TPayerType) {
    static const TEnumInfo info(
        QStringLiteral("TPayerType"),
        {"payMedicare", "payMedicaid", "payOtherGovernment", "payPrivate", "payNoneOfThese"});
    return info;
}

// The 22 names match the enumerators in the header one for one and in the same order, so a new
// measure goes into both lists at the same position. A measure with several parts has one entry
// for each part, as the three of CMS155 show.
const TEnumInfo &TypeInfo(TClinicalQualityMeasureType) {
    static const TEnumInfo info(QStringLiteral("TClinicalQualityMeasureType"),
                                {"cqm_CMS2_ClinicalDepressionFollowUp",
                                 "cqm_CMS50_ClosingReferralLoop",
                                 "cqm_CMS68_DocumentationOfCurrentMeds",
                                 "cqm_CMS69_1_BMIScreen",
                                 "cqm_CMS69_2_BMIScreen",
                                 "cqm_CMS75_ChildDentalDecay",
                                 "cqm_CMS90_FunctionalStatusAssessment",
                                 "cqm_CMS117_ChildhoodImmunizationStatus",
                                 "cqm_CMS126_AsthmaMeds",
                                 "cqm_CMS136_1_1_FollowUpADHD",
                                 "cqm_CMS136_1_2_FollowUpADHD",
                                 "cqm_CMS138_TobaccoUse",
                                 "cqm_CMS146_ChildrenWithPharyngitis",
                                 "cqm_CMS153_ChlamydiaScreen",
                                 "cqm_CMS154_ChildrenWithURI",
                                 "cqm_CMS155_1_WeightAssessment",
                                 "cqm_CMS155_2_WeightAssessment",
                                 "cqm_CMS155_3_WeightAssessment",
                                 "cqm_CMS156_1_1_HighRiskMeds",
                                 "cqm_CMS156_1_2_HighRiskMeds",
                                 "cqm_CMS165_BloodPressure",
                                 "cqm_CMS166_ImagingStudiesForLowBackPain"});
    return info;
}

// One body serves all five detail classes. The branch is chosen at compile time and the others are
// discarded, which is why each may call a setter that the other classes lack; a run-time if would
// not compile.
template <class TDetail, class TValue>
TDetail *TDetailList<TDetail, TValue>::AddDetail(TValue Value, int Count) {
    // The item is in the list from here on, and the returned pointer refers to that entry. There
    // is no search for an equal value first, so adding the same race twice gives two items, each
    // with its own count.
    TDetail *Detail = this->Add();
    // The last else is meant for TStratification. A new detail class without a branch of its own
    // lands there and fails to compile unless it has SetStratificationGUID.
    if constexpr (std::is_same_v<TDetail, TSexDetail>)
        Detail->SetSex(Value);
    else if constexpr (std::is_same_v<TDetail, TRaceDetail>)
        Detail->SetRace(Value);
    else if constexpr (std::is_same_v<TDetail, TEthnicityDetail>)
        Detail->SetEthnicity(Value);
    else if constexpr (std::is_same_v<TDetail, TPayerDetail>)
        Detail->SetPayerType(Value);
    else
        Detail->SetStratificationGUID(Value);
    Detail->SetCount(Count);
    return Detail;
}

// AddDetail is defined in this source file, so other source files can link only to the
// instantiations listed here. A new breakdown list needs its own line, placed after the definition
// above; without it, callers get an unresolved symbol.
template class TDetailList<TSexDetail, TSex>;
template class TDetailList<TRaceDetail, QString>;
template class TDetailList<TEthnicityDetail, QString>;
template class TDetailList<TPayerDetail, TPayerType>;
template class TDetailList<TStratification, QString>;

// With a numerator of 2, a denominator of 10, 1 exclusion and 2 exceptions, the divisor is 7 and
// the rate is 200 / 7 = 28. Multiplying by 100 before dividing matters, since 2 / 7 in integers
// would already be 0.
Currency TAggregate::PerformanceRate() const {
    // Converting the first operand makes the whole subtraction 64-bit. The numerator is widened
    // below for the same reason: times 100, an int would overflow above 21,474,836.
    const qint64 Divisor = qint64(FDenominator->TotalCount()) - FDenExclusions->TotalCount() -
                           FDenExceptions->TotalCount();
    // Covers an empty denominator as well as one that is wholly used up, such as 5 less 3
    // exclusions and 2 exceptions; dividing would be undefined.
    if (Divisor == 0)
        return Currency();
    // Integer division truncates towards zero.
    return Currency::FromInt64(qint64(FNumerator->TotalCount()) * 100 / Divisor);
}

// The detail classes share one shape, the key first and then Count. Enum takes the name table
// besides the accessors, where Property takes the accessors alone.
KV_BEGIN_CLASS(TSexDetail, TZOLTPersistent)
    .Enum("Sex", TypeInfo(TSex{}), &TSexDetail::Sex, &TSexDetail::SetSex)
    .Property("Count", &TSexDetail::Count, &TSexDetail::SetCount);
KV_END_CLASS

KV_BEGIN_CLASS(TRaceDetail, TZOLTPersistent)
    .Property("Race", &TRaceDetail::Race, &TRaceDetail::SetRace)
    .Property("Count", &TRaceDetail::Count, &TRaceDetail::SetCount);
KV_END_CLASS

KV_BEGIN_CLASS(TEthnicityDetail, TZOLTPersistent)
    .Property("Ethnicity", &TEthnicityDetail::Ethnicity, &TEthnicityDetail::SetEthnicity)
    .Property("Count", &TEthnicityDetail::Count, &TEthnicityDetail::SetCount);
KV_END_CLASS

KV_BEGIN_CLASS(TPayerDetail, TZOLTPersistent)
    .Enum("PayerType", TypeInfo(TPayerType{}), &TPayerDetail::PayerType,
          &TPayerDetail::SetPayerType)
    .Property("Count", &TPayerDetail::Count, &TPayerDetail::SetCount);
KV_END_CLASS

KV_BEGIN_CLASS(TStratification, TZOLTPersistent)
    .Property("StratificationGUID", &TStratification::StratificationGUID,
              &TStratification::SetStratificationGUID)
    .Property("Count", &TStratification::Count, &TStratification::SetCount);
KV_END_CLASS

KV_BEGIN_CLASS(TData, TZOLTPersistent)
    .Property("TotalCount", &TData::TotalCount, &TData::SetTotalCount)
    .Property("Sex", &TData::Sex)
    .Property("Race", &TData::Race)
    .Property("Ethnicity", &TData::Ethnicity)
    .Property("Payer", &TData::Payer)
    .Property("StratificationList", &TData::StratificationList);
KV_END_CLASS

KV_BEGIN_CLASS(TAggregate, TZOLTPersistent)
    .Property("DenExceptions", &TAggregate::DenExceptions)
    .Property("DenExclusions", &TAggregate::DenExclusions)
    .Property("Denominator", &TAggregate::Denominator)
    .Property("Numerator", &TAggregate::Numerator);
// PerformanceRate is not registered, so the rate is not in the stream: a reader calculates it
// again from the four totals.
KV_END_CLASS

KV_BEGIN_CLASS(TQRDAAggregate, TZOLTPersistent)
    .Property("Aggregate", &TQRDAAggregate::Aggregate)
    .Property("CMSID", &TQRDAAggregate::CMSID, &TQRDAAggregate::SetCMSID)
    .Property("CMSVersionSpecificGUID", &TQRDAAggregate::CMSVersionSpecificGUID,
              &TQRDAAggregate::SetCMSVersionSpecificGUID)
    .Property("CMSVersionNeutralGUID", &TQRDAAggregate::CMSVersionNeutralGUID,
              &TQRDAAggregate::SetCMSVersionNeutralGUID)
    .Property("CMSIPPGUID", &TQRDAAggregate::CMSIPPGUID, &TQRDAAggregate::SetCMSIPPGUID)
    .Property("CMSDenominatorGUID", &TQRDAAggregate::CMSDenominatorGUID,
              &TQRDAAggregate::SetCMSDenominatorGUID)
    .Property("CMSDenExceptionsGUID", &TQRDAAggregate::CMSDenExceptionsGUID,
              &TQRDAAggregate::SetCMSDenExceptionsGUID)
    .Property("CMSDenExclusionsGUID", &TQRDAAggregate::CMSDenExclusionsGUID,
              &TQRDAAggregate::SetCMSDenExclusionsGUID)
    .Property("CMSNumeratorGUID", &TQRDAAggregate::CMSNumeratorGUID,
              &TQRDAAggregate::SetCMSNumeratorGUID)
    .Property("Name", &TQRDAAggregate::Name, &TQRDAAggregate::SetName)
    .Enum("CQMType", TypeInfo(TClinicalQualityMeasureType{}), &TQRDAAggregate::CQMType,
          &TQRDAAggregate::SetCQMType)
    .Property("Version", &TQRDAAggregate::Version, &TQRDAAggregate::SetVersion);
// The identifiers, Name and Version are registered as independent values; setting CQMType fills
// none of them.
KV_END_CLASS

KV_BEGIN_CLASS(TOfficeInfo, TZOLTPersistent)
    .Property("OfficeName", &TOfficeInfo::OfficeName, &TOfficeInfo::SetOfficeName)
    .Property("Address", &TOfficeInfo::Address, &TOfficeInfo::SetAddress)
    .Property("PhoneNumber", &TOfficeInfo::PhoneNumber, &TOfficeInfo::SetPhoneNumber)
    .Property("FaxNumber", &TOfficeInfo::FaxNumber, &TOfficeInfo::SetFaxNumber);
KV_END_CLASS

KV_BEGIN_CLASS(TProvider, TZOLTPersistent)
    .Property("DoctorID", &TProvider::DoctorID, &TProvider::SetDoctorID)
    .Property("NPI", &TProvider::NPI, &TProvider::SetNPI);
KV_END_CLASS

KV_BEGIN_CLASS(TReportPeriod, TZOLTPersistent)
    .Property("StartDate", &TReportPeriod::StartDate, &TReportPeriod::SetStartDate)
    .Property("EndDate", &TReportPeriod::EndDate, &TReportPeriod::SetEndDate);
KV_END_CLASS

KV_BEGIN_CLASS(TCQMAggregateReport, TZOLTPersistent)
    .Property("FileUniqueGUID", &TCQMAggregateReport::FileUniqueGUID,
              &TCQMAggregateReport::SetFileUniqueGUID)
    .Property("MeasureList", &TCQMAggregateReport::MeasureList)
    .Property("Office", &TCQMAggregateReport::Office)
    .Property("ProviderList", &TCQMAggregateReport::ProviderList)
    .Property("ReportPeriod", &TCQMAggregateReport::ReportPeriod);
KV_END_CLASS

} // namespace CQM::PersistentObjects
