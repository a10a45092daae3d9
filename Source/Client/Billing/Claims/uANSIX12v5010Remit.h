#pragma once

#include "uEDIInclude.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/DateTime.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TANSIX12v5010_835;
class TdatParseRemits;

// One remittance of an 835 as the reader stores it: amounts in whole cents, dates as day
// numbers (0: none), keys as 32 hexadecimal digits.
struct T835Adjustment {
    QString ID;
    QString GroupCode;
    QString ReasonCode;
    std::int64_t Amount = 0;
};

struct T835Line {
    QString ID;
    QString ProcedureCode;
    QString Modifiers[4];
    double Quantity = 1;
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    std::int64_t Submitted = 0;
    std::int64_t Payment = 0;
    std::int64_t PatientResp = 0;
    std::int64_t WriteOff = 0;
    int ControlNumber = -1;
    QString POSCode;
    std::vector<T835Adjustment> Adjustments;
    QStringList Remarks;
};

struct T835Claim {
    QString ID;
    QString SubmitterID;
    QString ControlNumber;
    QString StatusCode;
    int PatientID = -1;
    int DoctorID = -1;
    TDateTime ClaimDate = 0;
    std::int64_t Charge = 0;
    std::int64_t Payment = 0;
    std::int64_t PatientResp = 0;
    std::int64_t WriteOff = 0;
    std::int64_t Interest = 0;
    std::int64_t LateFiling = 0;
    QString PatientName;
    QString HICQualifier;
    QString HIC;
    QString ClaimIDNumber;
    QString TransferredTo;
    QString IDCodeQualifier;
    QString IDCode;
    std::vector<T835Adjustment> Adjustments;
    QStringList Remarks;
    std::vector<T835Line> Lines;
};

struct T835Remit {
    QString ID;
    TDateTime RemitDate = 0;
    TDateTime CheckDate = 0;
    std::int64_t Amount = 0;
    std::int64_t ProviderAdjustments = 0;
    QString CheckNumber;
    bool EFT = false;
    QString Payor, PayerStreet, PayerStreet2, PayerCity, PayerState, PayerZipCode;
    QString Payee, PayeeStreet, PayeeStreet2, PayeeCity, PayeeState, PayeeZipCode;
    std::vector<T835Claim> Claims;
};

// Reads a parsed 835 by the loops of its guide into remittances. The providers are looked up
// through Data. Raises on a segment out of its loop's order or an amount that is no amount;
// the balances that do not hold are warnings naming the claim, and the file is taken as sent.
class T835Reader {
public:
    T835Reader(TANSIX12v5010_835 &File, TdatParseRemits &Data);
    std::vector<T835Remit> Read();
    const QStringList &Warnings() const { return FWarnings; }

    // Whole cents of an X12 amount; raises for text that is no amount or has more than two
    // decimals. Empty is 0.
    static std::int64_t Cents(const QString &Text);

private:
    QString ID() const;
    QString E(int Element) const;
    QString C(int Element, int Component) const;
    std::int64_t Amount(int Element) const;
    TDateTime DateOf(int Element) const;
    void Advance() { ++FIndex; }
    bool At(const char *SegmentID) const { return ID() == QLatin1String(SegmentID); }
    void Expect(const char *SegmentID) const;
    [[noreturn]] void Fail(const QString &Text) const;

    void ReadSet(T835Remit &Remit);
    void ReadClaim(T835Remit &Remit, int HeaderProvider, int PayeeProvider);
    void ReadLine(T835Claim &Claim, int &Provider, const QString &FacilityCode);
    void ReadAdjustment(std::vector<T835Adjustment> &Into, std::int64_t *PatientResp,
                        std::int64_t *WriteOff, std::int64_t &Sum);
    void CheckBalances(const T835Remit &Remit);

    TANSIX12v5010_835 &FFile;
    TdatParseRemits &FData;
    int FIndex = 0;
    TDateTime FGroupDate = 0;
    QStringList FWarnings;
};

// The 835 remittance reader, registered as "ANSI X12 835 5010".
class TIANSI8355010 : public TZOLTInterfacedObject, public IEDIRemit {
    KV_INTERFACES(TZOLTInterfacedObject, IEDIRemit)

public:
    void RequestParams(TZOLTParamCollection &RetParams) override;
    // All remittances of the file and the file itself in the object manager, or, on any error,
    // none of them; the error goes to the caller. A balance that does not hold goes to Status
    // (when given) and to Warnings.
    void ParseRemitFile(const QString &FileName, const QString &OrigFileName, int ClaimProfileID,
                        const TZOLTStatusProc &Status) override;

    const QStringList &Warnings() const { return FWarnings; }

private:
    QStringList FWarnings;
};

namespace ANSIX12v5010 {
inline constexpr const char *Remit835EDIID = "541AD1C5D51F4C9F8ABFD2658DCC5EEA";
} // namespace ANSIX12v5010
