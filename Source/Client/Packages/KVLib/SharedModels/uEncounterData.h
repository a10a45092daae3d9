#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"

#include <QString>

#include <memory>

class TStringList;
class TZOLTAbstractQuery;

// Chart rows read and added with the shared library's own SQL, for modules that do not link
// the EMR module's data layer. The add operations open no transaction of their own: the
// caller frames them.

class KVLIB_EXPORT TAddProblem : public TObject {
public:
    ~TAddProblem() override;

    QString ProblemID;
    QString EncounterID;
    int PatientID = 0;
    int DiagnosisCodeID = 0;
    TDateTime OnsetDate;
    int UserID = 0;
    bool CheckForExisting = false;
};

class KVLIB_EXPORT TAddOrder : public TObject {
public:
    TAddOrder();
    ~TAddOrder() override;

    QString OrderID;
    QString EncounterID;
    int PatientID = 0;
    int ProcedureCodeID = 0;
    TStringList *LinkToProblemIDs() const { return FLinkToProblemIDs.get(); }
    int UserID = 0;
    int Quantity = 0;
    bool CheckForExisting = false;

private:
    std::unique_ptr<TStringList> FLinkToProblemIDs;
};

class KVLIB_EXPORT TAddOrderToProblemLink : public TObject {
public:
    ~TAddOrderToProblemLink() override;

    QString EncOrderID;
    QString ProblemID;
    QString EncounterID;
    bool CheckForExisting = false;
};

// Lookups answer true and stay on the first row found, else close and answer false; the
// cached ones re-run only when the key changed.
class KVLIB_EXPORT TdatEncounterData : public TComponent {
    KV_CLASS(TdatEncounterData, TComponent)

public:
    explicit TdatEncounterData(TComponent *AOwner = nullptr);
    ~TdatEncounterData() override;

    bool LookupAllergies(int PatientID);
    bool LookupEncounter(const QString &EncounterID);
    bool LookupFollowUp(const QString &FollowUpID);
    bool LookupProblemsByEncounter(const QString &EncounterID);
    bool LookupReferral(const QString &ReferralID);
    bool LookupMed(const QString &MedicationID);
    bool LookupMedsByEncounter(const QString &EncounterID);
    bool LookupOrdersByEncounter(const QString &EncounterID);
    // The patient's active chronic problems and medications of the other encounters (every
    // encounter for an empty key).
    bool LookupProblemsByActive(int PatientID, const QString &EncounterID);
    bool LookupMedsByActive(int PatientID, const QString &EncounterID);

    void AddProblem(const TAddProblem &Problem);
    // With CheckForExisting and the procedure already ordered in the encounter, only the
    // missing problem links are added to that order.
    void AddOrder(const TAddOrder &Order);
    void AddOrderToProblemLink(const TAddOrderToProblemLink &Link);
    bool OrderToProblemLinkExists(const QString &EncOrderID, const QString &ProblemID);
    // The key of the first match, or empty.
    QString CheckForExistingProblem(const QString &EncounterID, int DiagnosisCodeID);
    QString CheckForExistingOrder(const QString &EncounterID, int ProcedureCodeID);

    TZOLTAbstractQuery *qryAllergies = nullptr;
    TZOLTAbstractQuery *qryEncounter = nullptr;
    TZOLTAbstractQuery *qryFollowUp = nullptr;
    TZOLTAbstractQuery *qryProblemsByEncounter = nullptr;
    TZOLTAbstractQuery *qryReferral = nullptr;
    TZOLTAbstractQuery *qryMed = nullptr;
    TZOLTAbstractQuery *qryMedsByEncounter = nullptr;
    TZOLTAbstractQuery *qryOrdersByEncounter = nullptr;
    TZOLTAbstractQuery *qryProblemsByActive = nullptr;
    TZOLTAbstractQuery *qryMedsByActive = nullptr;

private:
    void InsertLink(const QString &EncOrderID, const QString &ProblemID,
                    const QString &EncounterID);
};
