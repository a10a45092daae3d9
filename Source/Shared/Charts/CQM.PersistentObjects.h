/*
 * Declares the report tree for clinical quality measures: a report holds measures, each measure
 * holds one aggregate, and an aggregate holds four sets of counts with the same shape. Each set
 * has a total and five breakdown lists that are filled through AddDetail. The caller sets the
 * totals and the details separately, then can ask the aggregate for its rate. Office, providers
 * and period belong to the report as a whole.
 */
#pragma once

#include "uZOLTPersistentObjects.h"

#include "KVServerSharedLib_Intf.h"

#include "RTL/Currency.h"
#include "RTL/DateTime.h"

#include <QString>

// The aggregate result of the clinical quality measures that the server computes and the
// dashboard reads, in the binary persistent form: one measure's counts of the numerator, the
// denominator and its exclusions and exceptions, each with its breakdowns.
namespace CQM::PersistentObjects {

enum class TPayerType { payMedicare, payMedicaid, payOtherGovernment, payPrivate, payNoneOfThese };
const TEnumInfo &TypeInfo(TPayerType);

// In this order; the streams carry them by value name.
enum class TClinicalQualityMeasureType {
    // No enumerator has an explicit value, so they run from 0 to 21 in this order. Inserting one
    // shifts the numbers after it but not the names in the streams; changing a name does affect
    // the streams.
    cqm_CMS2_ClinicalDepressionFollowUp,
    cqm_CMS50_ClosingReferralLoop,
    cqm_CMS68_DocumentationOfCurrentMeds,
    cqm_CMS69_1_BMIScreen,
    cqm_CMS69_2_BMIScreen,
    cqm_CMS75_ChildDentalDecay,
    cqm_CMS90_FunctionalStatusAssessment,
    cqm_CMS117_ChildhoodImmunizationStatus,
    cqm_CMS126_AsthmaMeds,
    cqm_CMS136_1_1_FollowUpADHD,
    cqm_CMS136_1_2_FollowUpADHD,
    cqm_CMS138_TobaccoUse,
    cqm_CMS146_ChildrenWithPharyngitis,
    cqm_CMS153_ChlamydiaScreen,
    cqm_CMS154_ChildrenWithURI,
    cqm_CMS155_1_WeightAssessment,
    cqm_CMS155_2_WeightAssessment,
    cqm_CMS155_3_WeightAssessment,
    cqm_CMS156_1_1_HighRiskMeds,
    cqm_CMS156_1_2_HighRiskMeds,
    cqm_CMS165_BloodPressure,
    cqm_CMS166_ImagingStudiesForLowBackPain
};
const TEnumInfo &TypeInfo(TClinicalQualityMeasureType);

class TSexDetail : public TZOLTPersistent {
    KV_CLASS(TSexDetail, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(TSex, Sex)
    ZOLT_PERSISTENT_VALUE(int, Count)
};
class TRaceDetail : public TZOLTPersistent {
    KV_CLASS(TRaceDetail, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, Race)
    ZOLT_PERSISTENT_VALUE(int, Count)
};
class TEthnicityDetail : public TZOLTPersistent {
    KV_CLASS(TEthnicityDetail, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, Ethnicity)
    ZOLT_PERSISTENT_VALUE(int, Count)
};
class TPayerDetail : public TZOLTPersistent {
    KV_CLASS(TPayerDetail, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(TPayerType, PayerType)
    ZOLT_PERSISTENT_VALUE(int, Count)
};
// Its key is a GUID held as text, so nothing here checks its form.
class TStratification : public TZOLTPersistent {
    KV_CLASS(TStratification, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, StratificationGUID)
    ZOLT_PERSISTENT_VALUE(int, Count)
};

// A breakdown list: AddDetail appends one item.
template <class TDetail, class TValue> class TDetailList : public TZOLTPersistentList<TDetail> {
public:
    // The body is in the source file, which instantiates it for the five lists below. It does not
    // touch the TotalCount of the TData that holds the list.
    TDetail *AddDetail(TValue Value, int Count);
};
// These named classes add nothing to the template, but they keep its comma out of
// ZOLT_PERSISTENT_OBJECT: the preprocessor would split TDetailList<TSexDetail, TSex> into two
// macro arguments.
class TSexDetailList : public TDetailList<TSexDetail, TSex> {};
class TRaceDetailList : public TDetailList<TRaceDetail, QString> {};
class TEthnicityDetailList : public TDetailList<TEthnicityDetail, QString> {};
class TPayerDetailList : public TDetailList<TPayerDetail, TPayerType> {};
class TStratificationList : public TDetailList<TStratification, QString> {};

// One set of counts. TotalCount is neither derived from the lists nor compared with them, and it
// is the only member that PerformanceRate uses, so filling the breakdowns alone leaves the rate
// unaffected.
class TData : public TZOLTPersistent {
    KV_CLASS(TData, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, TotalCount)
    ZOLT_PERSISTENT_OBJECT(TSexDetailList, Sex)
    ZOLT_PERSISTENT_OBJECT(TRaceDetailList, Race)
    ZOLT_PERSISTENT_OBJECT(TEthnicityDetailList, Ethnicity)
    ZOLT_PERSISTENT_OBJECT(TPayerDetailList, Payer)
    ZOLT_PERSISTENT_OBJECT(TStratificationList, StratificationList)
};

// Exclusions and exceptions are kept apart for reporting although the rate treats them alike,
// subtracting both from the denominator.
class TAggregate : public TZOLTPersistent {
    KV_CLASS(TAggregate, TZOLTPersistent)
    ZOLT_PERSISTENT_OBJECT(TData, DenExceptions)
    ZOLT_PERSISTENT_OBJECT(TData, DenExclusions)
    ZOLT_PERSISTENT_OBJECT(TData, Denominator)
    ZOLT_PERSISTENT_OBJECT(TData, Numerator)

public:
    // The numerator as a whole percentage of the denominator less its exclusions and
    // exceptions, truncated towards zero; 0 when that is 0.
    Currency PerformanceRate() const;
};

// One measure of the report: its counts together with the identifiers that name the measure and
// each of its populations. The GUIDs here label the sets in Aggregate, which carry no identifier
// of their own.
class TQRDAAggregate : public TZOLTPersistent {
    KV_CLASS(TQRDAAggregate, TZOLTPersistent)
    ZOLT_PERSISTENT_OBJECT(TAggregate, Aggregate)
    ZOLT_PERSISTENT_VALUE(QString, CMSID)
    ZOLT_PERSISTENT_VALUE(QString, CMSVersionSpecificGUID)
    ZOLT_PERSISTENT_VALUE(QString, CMSVersionNeutralGUID)
    ZOLT_PERSISTENT_VALUE(QString, CMSIPPGUID)
    ZOLT_PERSISTENT_VALUE(QString, CMSDenominatorGUID)
    ZOLT_PERSISTENT_VALUE(QString, CMSDenExceptionsGUID)
    ZOLT_PERSISTENT_VALUE(QString, CMSDenExclusionsGUID)
    ZOLT_PERSISTENT_VALUE(QString, CMSNumeratorGUID)
    ZOLT_PERSISTENT_VALUE(QString, Name)
    ZOLT_PERSISTENT_VALUE(TClinicalQualityMeasureType, CQMType)
    ZOLT_PERSISTENT_VALUE(int, Version)
};
class TQRDAAggregateList : public TZOLTPersistentList<TQRDAAggregate> {};

class TOfficeInfo : public TZOLTPersistent {
    KV_CLASS(TOfficeInfo, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, OfficeName)
    ZOLT_PERSISTENT_VALUE(QString, Address)
    ZOLT_PERSISTENT_VALUE(QString, PhoneNumber)
    ZOLT_PERSISTENT_VALUE(QString, FaxNumber)
};
// DoctorID is a number and NPI is text; the two are set independently.
class TProvider : public TZOLTPersistent {
    KV_CLASS(TProvider, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(int, DoctorID)
    ZOLT_PERSISTENT_VALUE(QString, NPI)
};
class TProviderList : public TZOLTPersistentList<TProvider> {};
// Both ends are plain TDateTime values assigned through setters, not date field objects like those
// of the audit trails.
class TReportPeriod : public TZOLTPersistent {
    KV_CLASS(TReportPeriod, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(TDateTime, StartDate)
    ZOLT_PERSISTENT_VALUE(TDateTime, EndDate)
};

// There is one Office and one ReportPeriod for all measures in MeasureList. Providers form a list
// beside the measures, and a measure has no member that links it to a particular provider.
class TCQMAggregateReport : public TZOLTPersistent {
    KV_CLASS(TCQMAggregateReport, TZOLTPersistent)
    ZOLT_PERSISTENT_VALUE(QString, FileUniqueGUID)
    ZOLT_PERSISTENT_OBJECT(TQRDAAggregateList, MeasureList)
    ZOLT_PERSISTENT_OBJECT(TOfficeInfo, Office)
    ZOLT_PERSISTENT_OBJECT(TProviderList, ProviderList)
    ZOLT_PERSISTENT_OBJECT(TReportPeriod, ReportPeriod)
};

} // namespace CQM::PersistentObjects
