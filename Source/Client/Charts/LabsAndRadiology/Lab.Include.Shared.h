#pragma once

#include "uChartsConsts.h"

#include "uZOLTConstHelper.h"

#include <QString>

enum class TLabOrderAOEQuestionDataType;

// The vocabulary that lab set-up, lab orders and lab results share: the coded lists of TLabConsts
// (what the chart tables store, each with the caption a user sees), the data types of
// ask-at-order-entry questions on both sides, the custom-data keys of the lab pick list, and the
// data IDs and messages of labs and lab tests.

// The abnormal flag of a result value.
class TLabAbnormalConsts : public TZOLTConstListStr {
public:
    TLabAbnormalConsts();
    ~TLabAbnormalConsts() override;
    TZOLTConstItemStr *const CriticalHigh;
    TZOLTConstItemStr *const CriticalLow;
    TZOLTConstItemStr *const AlertHigh;
    TZOLTConstItemStr *const AlertLow;
    TZOLTConstItemStr *const High;
    TZOLTConstItemStr *const Low;
    TZOLTConstItemStr *const Normal;
    TZOLTConstItemStr *const Abnormal;
    TZOLTConstItemStr *const VeryAbnormal;
    TZOLTConstItemStr *const Suseptible;
    TZOLTConstItemStr *const Resistant;
    TZOLTConstItemStr *const Intermediate;
    TZOLTConstItemStr *const ModeratelySuseptible;
    TZOLTConstItemStr *const VerySuseptible;
};

// The status of one observation (HL7 table 0085).
class TLabObservationResultStatusConsts : public TZOLTConstListStr {
public:
    TLabObservationResultStatusConsts();
    ~TLabObservationResultStatusConsts() override;
    TZOLTConstItemStr *const CompleteAndVerified;
    TZOLTConstItemStr *const CorrectedResult;
    TZOLTConstItemStr *const Deleted;
    TZOLTConstItemStr *const DescriptionOnly;
    TZOLTConstItemStr *const PartialResults;
    TZOLTConstItemStr *const Pending;
    TZOLTConstItemStr *const Preliminary;
    TZOLTConstItemStr *const PreliminaryChangedToFinal;
    TZOLTConstItemStr *const ProcedureNotDone;
    TZOLTConstItemStr *const ProcedureNotReported;
    TZOLTConstItemStr *const ResultsNotVerified;
    TZOLTConstItemStr *const Wrong;
};

// Which number a lab uses for the ordering provider.
class TLabProviderIdentifierConsts : public TZOLTConstListStr {
public:
    TLabProviderIdentifierConsts();
    ~TLabProviderIdentifierConsts() override;
    TZOLTConstItemStr *const UPIN;
    TZOLTConstItemStr *const NPI;
    TZOLTConstItemStr *const Other;
};

// The status of a whole order's result (HL7 table 0123).
class TLabOrderResultStatusConsts : public TZOLTConstListStr {
public:
    TLabOrderResultStatusConsts();
    ~TLabOrderResultStatusConsts() override;
    TZOLTConstItemStr *const Corrected;
    TZOLTConstItemStr *const Final;
    TZOLTConstItemStr *const Preliminary;
    TZOLTConstItemStr *const Cancelled;
    TZOLTConstItemStr *const Pending;
};

class TLabBillTypeConsts : public TZOLTConstListStr {
public:
    TLabBillTypeConsts();
    ~TLabBillTypeConsts() override;
    TZOLTConstItemStr *const Patient;
    TZOLTConstItemStr *const Customer;
    TZOLTConstItemStr *const ThirdParty;
};

// The standard labs a lab item may map to (MAPVALUE, six characters).
class TLabResultMapValueConsts : public TZOLTConstListStr {
public:
    TLabResultMapValueConsts();
    ~TLabResultMapValueConsts() override;
    TZOLTConstItemStr *const HemoglobinA1c;
    TZOLTConstItemStr *const LDL;
};

class TLabOrderPatientRaceConsts : public TZOLTConstListStr {
public:
    TLabOrderPatientRaceConsts();
    ~TLabOrderPatientRaceConsts() override;
    TZOLTConstItemStr *const AmericanIndian;
    TZOLTConstItemStr *const Asian;
    TZOLTConstItemStr *const Black;
    TZOLTConstItemStr *const Other;
    TZOLTConstItemStr *const WhiteCaucasian;
    TZOLTConstItemStr *const Unknown;
};

class TLabOrderHispanicHeritageConsts : public TZOLTConstListStr {
public:
    TLabOrderHispanicHeritageConsts();
    ~TLabOrderHispanicHeritageConsts() override;
    TZOLTConstItemStr *const No;
    TZOLTConstItemStr *const Yes;
    TZOLTConstItemStr *const Unknown;
};

class TLabOrderBloodLeadTypeConsts : public TZOLTConstListStr {
public:
    TLabOrderBloodLeadTypeConsts();
    ~TLabOrderBloodLeadTypeConsts() override;
    TZOLTConstItemStr *const FingerStickBlood;
    TZOLTConstItemStr *const VenousBlood;
};

class TLabOrderBloodLeadPurposeConsts : public TZOLTConstListStr {
public:
    TLabOrderBloodLeadPurposeConsts();
    ~TLabOrderBloodLeadPurposeConsts() override;
    TZOLTConstItemStr *const FollowUp;
    TZOLTConstItemStr *const Initial;
    TZOLTConstItemStr *const Repeat;
};

// A yes/no question that may also be unknown.
class TLabOrderBooleanExConsts : public TZOLTConstListStr {
public:
    TLabOrderBooleanExConsts();
    ~TLabOrderBooleanExConsts() override;
    TZOLTConstItemStr *const True;
    TZOLTConstItemStr *const False;
    TZOLTConstItemStr *const Unknown;
};

// How gestational age was calculated.
class TLabOrderGACalcMethodConsts : public TZOLTConstListStr {
public:
    TLabOrderGACalcMethodConsts();
    ~TLabOrderGACalcMethodConsts() override;
    TZOLTConstItemStr *const EDDEDC;
    TZOLTConstItemStr *const LMP;
    TZOLTConstItemStr *const Ultrasound;
};

class TLabOrderChorionicityTypeConsts : public TZOLTConstListStr {
public:
    TLabOrderChorionicityTypeConsts();
    ~TLabOrderChorionicityTypeConsts() override;
    TZOLTConstItemStr *const Dichorionic;
    TZOLTConstItemStr *const Monochorionic;
    TZOLTConstItemStr *const Unknown;
};

// Who credentialed the sonographer for nuchal-translucency measurement.
class TLabOrderSonographerCredByConsts : public TZOLTConstListStr {
public:
    TLabOrderSonographerCredByConsts();
    ~TLabOrderSonographerCredByConsts() override;
    TZOLTConstItemStr *const FMF;
    TZOLTConstItemStr *const NTQR;
    TZOLTConstItemStr *const Other;
};

// A lab's LABTYPE: "L" switches on what only that lab company's orders carry.
class TLabTypeConsts : public TZOLTConstListStr {
public:
    TLabTypeConsts();
    ~TLabTypeConsts() override;
    TZOLTConstItemStr *const Labcorp;
    TZOLTConstItemStr *const Generic;
};

// The fifteen lists; one instance from its first use until the module unloads.
class TLabConsts : public TZOLTConst {
public:
    TLabConsts();
    ~TLabConsts() override;

private:
    TChartsConstsLife FLife{"TLabConsts"};

public:
    TLabAbnormalConsts Abnormal;
    TLabObservationResultStatusConsts ObservationResultStatus;
    TLabProviderIdentifierConsts LabProviderIdentifier;
    TLabOrderResultStatusConsts OrderResultStatus;
    TLabBillTypeConsts BillType;
    TLabResultMapValueConsts LabResultMapValues;
    TLabOrderPatientRaceConsts PatientRace;
    TLabOrderHispanicHeritageConsts HispanicHeritage;
    TLabOrderBloodLeadTypeConsts BloodLeadType;
    TLabOrderBloodLeadPurposeConsts BloodLeadPurpose;
    TLabOrderBooleanExConsts BooleanExConsts;
    TLabOrderGACalcMethodConsts GACalcMethod;
    TLabOrderChorionicityTypeConsts ChorionicityType;
    TLabOrderSonographerCredByConsts SonographerCredBy;
    TLabTypeConsts LabType;
};

// Never null while the module is loaded; the same instance every time.
TLabConsts *LabConsts();
// The module's unload: the next call makes a new one.
void FreeLabConsts();

// -- the data types of ask-at-order-entry questions

// The ordering side's, over the contract's enumeration; and the EDI data type of lab orders.
class TLabOrderAOEQuestionDataTypeConsts
    : public TZOLTConstItemTypedList<TLabOrderAOEQuestionDataType> {
public:
    explicit TLabOrderAOEQuestionDataTypeConsts(TZOLTConsts *Owner);
    ~TLabOrderAOEQuestionDataTypeConsts() override;
    TItem *const FreeText;
    TItem *const PickList;
    TItem *const Date;
    TItem *const Number;
};

class TLabOrderConstsShared : public TZOLTConsts {
public:
    TLabOrderConstsShared();
    ~TLabOrderConstsShared() override;

private:
    TChartsConstsLife FLife{"TLabOrderConstsShared"};

public:
    // "LABORDER".
    QString EDIDataTypeID() const;
    TLabOrderAOEQuestionDataTypeConsts *const AOEQuestionDataType;
};

// Built when the module loads, freed when it unloads.
class LabOrderConstsShared : public TZOLTConstsFactory<TLabOrderConstsShared> {};

// The set-up side's: a question's data type as a lab test stores it.
enum class TLabTestAOEDataTypes { adtFreeText, adtPickList, adtDate, adtNumber };

class TLabTestAOEDataTypeConsts : public TZOLTConstItemTypedList<TLabTestAOEDataTypes> {
public:
    explicit TLabTestAOEDataTypeConsts(TZOLTConsts *Owner);
    ~TLabTestAOEDataTypeConsts() override;
    TItem *const FreeText;
    TItem *const PickList;
    TItem *const Date;
    TItem *const Number;
};

class TLabTestAOEConsts : public TZOLTConsts {
public:
    TLabTestAOEConsts();
    ~TLabTestAOEConsts() override;

private:
    TChartsConstsLife FLife{"TLabTestAOEConsts"};

public:
    TLabTestAOEDataTypeConsts *const DataTypes;
};

class LabTestAOEConsts : public TZOLTConstsFactory<TLabTestAOEConsts> {};

// The custom data the lab pick list ("Labs") asks for with "<key>=T" lines and reads back with
// each lab: its in-house flag and its lab type code.
struct TLabDataCustomDataIDs {
    const char *InHouse;
    const char *LabType;
};
inline constexpr TLabDataCustomDataIDs LabDataCustomDataIDs{"IH", "LT"};

// The data IDs (also the permission keys) of labs, lab tests and lab orders; lab items are
// reading definitions ("Vital/Lab Readings").
namespace LabDataIDs {
inline constexpr char Labs[] = "Labs";
inline constexpr char LabTests[] = "Lab Tests";
inline constexpr char LabOrders[] = "Lab Orders";
} // namespace LabDataIDs

// What the lab test windows tell the open windows; the first parameter a TGUIDNotifier with the
// lab test's ID.
namespace LabMessages {
inline constexpr int LabTestSaved = 108;
inline constexpr int LabTestDeleted = 109;
// To every open window.
void Send(int Msg, const QString &ID);
} // namespace LabMessages
