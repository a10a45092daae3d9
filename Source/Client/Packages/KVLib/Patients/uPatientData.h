#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"
#include "RTL/Variants.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

class TDataSet;
class TZOLTAbstractQuery;

// A patient's demographic row as a plain object. The wire structure and the persistent object
// have the same name, so this one lives in the unit's namespace. The caller of GetPatient owns
// it.
namespace uPatientData {

class KVLIB_EXPORT TPatient {
public:
    std::int32_t PatientID = 0;
    std::int32_t ResponsiblePatientID = 0;
    QString ChartNumber;
    QString FirstName;
    QString MiddleName;
    QString LastName;
    QString GoByName;
    // The stored one-letter code.
    QString Sex;
    // A date, or Null when the record has none.
    Variant BirthDate;
    std::int32_t DoctorID = 0;
    bool Inactive = false;
};

} // namespace uPatientData

// The read-only lookups of one patient's rows, for any window, report or module to create for
// itself. Each lookup positions its query and answers true when a row was found; the row stays
// current until the next lookup on that query. On false the query is closed. A lookup whose
// key has not changed uses the open result again. Two rows of one kind at once (two addresses)
// need the first copied before the second lookup. Nothing is written.
//
// The insurance queries are chained: every row of qryPatInsHi (a coverage period) opens its
// links in qryPatInsLi, in billing order, and every link opens its policy in qryPatIns.
class KVLIB_EXPORT TdatPatientData : public TComponent {
    KV_CLASS(TdatPatientData, TComponent)

public:
    explicit TdatPatientData(TComponent *AOwner = nullptr);
    ~TdatPatientData() override;

    bool LookupPatient(std::int32_t PatientID);
    bool LookupPatientAddress(std::int32_t PatientAddressID);
    bool LookupPatientPhoneNumber(std::int32_t PatientPhoneNumberID);
    // The first of the patient's phones whose type contains "work" in any case.
    bool LookupPatientWorkPhoneNumber(std::int32_t PatientID);
    bool LookupInsCompAddress(std::int32_t InsCompAddressID);
    bool LookupInsCompPhoneNumber(std::int32_t InsCompPhoneNumberID);
    bool LookupPatientClass(const QString &PatientClassID);
    // Balance type 'P'; the family balance is type 'F' of the responsible patient. The two
    // share qryBalance.
    bool LookupPatientBalance(std::int32_t PatientID);
    bool LookupFamilyBalance(std::int32_t ResponsiblePatientID);
    // The policy of that billing order in the patient's current coverage (a period without an
    // end date), with its company.
    bool LookupPatientInsuranceData(std::int32_t PatientID, std::int32_t InsOrderID);
    // The employment in force on ADate; qryEmployerInfo follows when it names an employer.
    bool LookupPatientEmployment(std::int32_t PatientID, TDateTime ADate);
    // The coverage period in force on ADate.
    bool LookupPatientInsuranceHistory(std::int32_t PatientID, TDateTime ADate);
    // The period in force on ADate, then its link of that billing order and the policy.
    // Raises for an order below 1 once a period was found.
    bool LookupPatientInsurance(std::int32_t PatientID, TDateTime ADate,
                                std::int32_t InsuranceOrderID);

    // Nothing when the patient is not found.
    std::unique_ptr<uPatientData::TPatient> GetPatient(std::int32_t PatientID);
    // Whether the person has visits, encounters or documents in a patient folder; a guarantor
    // has none of them.
    bool IsPatientOrNon(std::int32_t PatientID);
    // The same test as one condition on PatientIDColumn, so that a query selecting many persons
    // tests them all at once instead of with a query a row.
    static QString PatientOrNonCondition(const QString &PatientIDColumn);

    // "City, ST 62704-0014" of the current qryPatAddr row.
    QString qryPatAddrCSZ() const;
    // "Last, First Middle (GoBy)" of the current qryPatients row.
    QString qryPatientsFullName() const;

    // Owned by the module.
    TZOLTAbstractQuery *qryPatients = nullptr;
    TZOLTAbstractQuery *qryPatAddr = nullptr;
    TZOLTAbstractQuery *qryPatFone = nullptr;
    TZOLTAbstractQuery *qryPatWorkPhone = nullptr;
    TZOLTAbstractQuery *qryPatEmpHi = nullptr;
    TZOLTAbstractQuery *qryEmployerInfo = nullptr;
    TZOLTAbstractQuery *qryPatInsHi = nullptr;
    TZOLTAbstractQuery *qryPatInsLi = nullptr;
    TZOLTAbstractQuery *qryPatIns = nullptr;
    TZOLTAbstractQuery *qryPatInsInfo = nullptr;
    TZOLTAbstractQuery *qryInsAddr = nullptr;
    TZOLTAbstractQuery *qryInsFone = nullptr;
    TZOLTAbstractQuery *qryBalance = nullptr;
    TZOLTAbstractQuery *qryPatClass = nullptr;
    TZOLTAbstractQuery *qryPatOrNot = nullptr;

private:
    using TKeys = std::initializer_list<std::pair<const char *, Variant>>;
    // Opens Query for the keys, or keeps it when it is open on them and still on its first row
    // (a forward-only result cannot go back).
    void OpenKeyed(TZOLTAbstractQuery &Query, TKeys Keys);
    // OpenKeyed; false, and the query closed, when it has no row.
    bool KeyedLookup(TZOLTAbstractQuery &Query, TKeys Keys);
    bool LookupBalance(std::int32_t PatientID, const QString &BalanceType);
    bool FindPeriod(TZOLTAbstractQuery &Query, std::int32_t PatientID, TDateTime ADate);
    void HistoryRowChanged();
    void LinkRowChanged();
    int CountOf(const QString &Sql, TKeys Params);
};
