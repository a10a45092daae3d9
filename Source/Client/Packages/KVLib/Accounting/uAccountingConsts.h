#pragma once

#include "KVLibGlobal.h"

#include "uZOLTConstHelper.h"

#include "RTL/DateTime.h"

#include <QChar>
#include <QString>

#include <cstdint>

class TStrings;

// The one-letter codes the accounting tables store, their captions and the small helpers every
// accounting window uses. The codes are stored as they stand here.

enum class TTransactionType {
    ttVisit,
    ttPayment,
    ttAdjustment,
    ttWriteOff,
    ttMiscCharge,
    ttInsuranceClaim,
    ttEmployerClaim
};

enum class TTransactionPostingStatus { psPosting, psNonPosting };

class KVLIB_EXPORT TAccountingConstsTransactionTypeConstItem : public TZOLTConstItemStr {
public:
    TAccountingConstsTransactionTypeConstItem(TZOLTConstList *List, const QString &AID,
                                              const QString &AName, TTransactionType AStrongType);
    ~TAccountingConstsTransactionTypeConstItem() override;

    TTransactionType StrongType;
};

class KVLIB_EXPORT TAccountingConstsPostStatusesConstItem : public TZOLTConstItemStr {
public:
    TAccountingConstsPostStatusesConstItem(TZOLTConstList *List, const QString &AID,
                                           const QString &AName,
                                           TTransactionPostingStatus AStrongType);
    ~TAccountingConstsPostStatusesConstItem() override;

    TTransactionPostingStatus StrongType;
};

class KVLIB_EXPORT TAccountingConstsAccountTypes : public TZOLTConstListStr {
public:
    TAccountingConstsAccountTypes();
    ~TAccountingConstsAccountTypes() override;
    TZOLTConstItemStr *const Patient;
    TZOLTConstItemStr *const Employer;
    TZOLTConstItemStr *const Insurance;
    TZOLTConstItemStr *const Misc;
};

class KVLIB_EXPORT TAccountingConstsTransactionTypes : public TZOLTConstListStr {
public:
    TAccountingConstsTransactionTypes();
    ~TAccountingConstsTransactionTypes() override;
    // The first item with that tag, or nullptr.
    TAccountingConstsTransactionTypeConstItem *GetItemByStrongType(TTransactionType Value) const;

    TAccountingConstsTransactionTypeConstItem *const Visit;
    TAccountingConstsTransactionTypeConstItem *const Payment;
    TAccountingConstsTransactionTypeConstItem *const Adjustment;
    TAccountingConstsTransactionTypeConstItem *const WriteOff;
    TAccountingConstsTransactionTypeConstItem *const MiscCharge;
    TAccountingConstsTransactionTypeConstItem *const InsuranceClaim;
    TAccountingConstsTransactionTypeConstItem *const EmployerClaim;
};

class KVLIB_EXPORT TAccountingConstsPaymentTypes : public TZOLTConstListStr {
public:
    TAccountingConstsPaymentTypes();
    ~TAccountingConstsPaymentTypes() override;
    TZOLTConstItemStr *const Cash;
    TZOLTConstItemStr *const Check;
    TZOLTConstItemStr *const CreditCard;
    TZOLTConstItemStr *const Insurance;
    TZOLTConstItemStr *const Employer;
};

class KVLIB_EXPORT TAccountingConstsInsurancePaymentTypes : public TZOLTConstListStr {
public:
    TAccountingConstsInsurancePaymentTypes();
    ~TAccountingConstsInsurancePaymentTypes() override;
    TZOLTConstItemStr *const Check;
    TZOLTConstItemStr *const CreditCard;
    TZOLTConstItemStr *const EFT;
};

class KVLIB_EXPORT TAccountingConstsPayorTypes : public TZOLTConstListStr {
public:
    TAccountingConstsPayorTypes();
    ~TAccountingConstsPayorTypes() override;
    TZOLTConstItemStr *const Insurance;
    TZOLTConstItemStr *const InsuranceGroup;
};

class KVLIB_EXPORT TAccountingConstsRemitTypes : public TZOLTConstListStr {
public:
    TAccountingConstsRemitTypes();
    ~TAccountingConstsRemitTypes() override;
    TZOLTConstItemStr *const None;
    TZOLTConstItemStr *const Paper;
    TZOLTConstItemStr *const Electronic;
};

class KVLIB_EXPORT TAccountingConstsMEAReferenceIDCodes : public TZOLTConstListStr {
public:
    TAccountingConstsMEAReferenceIDCodes();
    ~TAccountingConstsMEAReferenceIDCodes() override;
    TZOLTConstItemStr *const OriginalStartingDosage;
    TZOLTConstItemStr *const TestResults;
};

class KVLIB_EXPORT TAccountingConstsMEAMeasurementQualifiers : public TZOLTConstListStr {
public:
    TAccountingConstsMEAMeasurementQualifiers();
    ~TAccountingConstsMEAMeasurementQualifiers() override;
    TZOLTConstItemStr *const Concentration;
    TZOLTConstItemStr *const Creatin;
    TZOLTConstItemStr *const EpoetinStartingDosage;
    TZOLTConstItemStr *const GasTestRate;
    TZOLTConstItemStr *const Height;
    TZOLTConstItemStr *const Hematocrit;
    TZOLTConstItemStr *const Hemoglobin;
    TZOLTConstItemStr *const Oxygen;
};

class KVLIB_EXPORT TAccountingConstsWriteOffTypes : public TZOLTConstListStr {
public:
    TAccountingConstsWriteOffTypes();
    ~TAccountingConstsWriteOffTypes() override;
    TZOLTConstItemStr *const InsuranceWriteOff;
    TZOLTConstItemStr *const BadDebt;
    TZOLTConstItemStr *const SmallDebt;
};

class KVLIB_EXPORT TAccountingConstsPostStatuses : public TZOLTConstListStr {
public:
    TAccountingConstsPostStatuses();
    ~TAccountingConstsPostStatuses() override;
    TAccountingConstsPostStatusesConstItem *
    GetItemByStrongType(TTransactionPostingStatus Value) const;

    TAccountingConstsPostStatusesConstItem *const Posting;
    TAccountingConstsPostStatusesConstItem *const NonPosting;
};

class KVLIB_EXPORT TAccountingConsts : public TZOLTConst {
public:
    TAccountingConsts();
    ~TAccountingConsts() override;

    // Members in the order of creation; they are freed in the order the unit always freed them.
    TAccountingConstsAccountTypes *AccountTypes = nullptr;
    TAccountingConstsTransactionTypes *TransactionTypes = nullptr;
    TAccountingConstsPaymentTypes *PaymentTypes = nullptr;
    TAccountingConstsInsurancePaymentTypes *InsurancePaymentTypes = nullptr;
    TAccountingConstsPayorTypes *PayorTypes = nullptr;
    TAccountingConstsRemitTypes *RemitTypes = nullptr;
    TAccountingConstsMEAReferenceIDCodes *MEAReferenceIDCodes = nullptr;
    TAccountingConstsMEAMeasurementQualifiers *MEAMeasurementQualifiers = nullptr;
    TAccountingConstsWriteOffTypes *WriteOffTypes = nullptr;
    TAccountingConstsPostStatuses *PostStatuses = nullptr;
};

class KVLIB_EXPORT TVisitVisitRespType : public TZOLTConstListStr {
public:
    TVisitVisitRespType();
    ~TVisitVisitRespType() override;
    TZOLTConstItemStr *const Insurance;
    TZOLTConstItemStr *const Employer;
};

class KVLIB_EXPORT TVisitConsts : public TZOLTConst {
public:
    TVisitConsts();
    ~TVisitConsts() override;
    TVisitVisitRespType *RespType = nullptr;
};

// The single instances, made on the first call.
KVLIB_EXPORT TAccountingConsts *AccountingConsts();
KVLIB_EXPORT TVisitConsts *VisitConsts();

// Whether the first letter is B or V (V alone for HasLineItems), as given: no case folding.
KVLIB_EXPORT bool IsCharge(const QString &Type);
KVLIB_EXPORT bool HasLineItems(const QString &Type);

// "(Trans.TransactionType = 'V' OR Trans.TransactionType = 'B')" and its parts; the table is
// "SubTrans" when OnLineItems.
KVLIB_EXPORT QString ChargeSQL(bool IncludeVisits, bool IncludeMiscCharges, bool OnLineItems);
// The same with "<>" and " AND ".
KVLIB_EXPORT QString ExcludeChargeSQL(bool ExcludeVisits, bool ExcludeMiscCharges,
                                      bool OnLineItems);

// Captions by the first letter of the code in any case; "Unknown" for an empty or unknown code.
KVLIB_EXPORT QString GetTransactionTypeName(const QString &Code);
KVLIB_EXPORT QString GetPaymentTypeName(const QString &Code);
KVLIB_EXPORT QString GetClaimStatusName(const QString &Code);
KVLIB_EXPORT QString GetCreditCardTypeName(const QString &Code);
KVLIB_EXPORT QString GetWriteOffTypeName(const QString &Code);
KVLIB_EXPORT QString GetBillingHistoryTypeName(const QString &Code);

// Each clears the lists, then fills codes and captions in the same order.
KVLIB_EXPORT void FillWriteOffTypeComboBox(TStrings &Codes, TStrings &Captions);
KVLIB_EXPORT void FillCreditCardTypeComboBox(TStrings &Codes, TStrings &Captions);
KVLIB_EXPORT void FillPaymentTypeComboBox(TStrings &Codes, TStrings &Captions, bool NoInsurance);
// The captions alone: "Employer" is not offered here.
KVLIB_EXPORT void FillPaymentTypeComboBox(TStrings &Captions, bool NoInsurance);
KVLIB_EXPORT void FillOralCavityComboBox(TStrings &Codes, TStrings &Captions);

// All but the last four characters replaced by MaskChar; four or fewer stay as they are.
KVLIB_EXPORT QString MaskCreditCardNumber(const QString &Number, QChar MaskChar);

// What the payment editor opens with.
struct TNewPayment {
    std::int32_t PatientID = 0;
    TDateTime PaymentDate;
    TDateTime CheckDate;
    std::int32_t Amount = 0;
    QString PaymentType;
    QString Number;
    QString Bank;
    QString RemitID;
    QString RemitType;
    // The check code of the insurance payment types.
    QString InsurancePaymentType = QStringLiteral("H");
};

// The payload of the notice that a transaction changed.
struct TTransactionModified {
    std::int32_t TransactionID = 0;
    std::int32_t LinkedTransactionID = 0;
    std::int32_t DetailID = 0;
    QString TransactionType;
    std::int32_t PatientID = 0;
    TDateTime TransactionDate;
};
