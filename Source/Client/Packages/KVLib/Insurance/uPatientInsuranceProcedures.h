#pragma once

#include "KVLibGlobal.h"

#include "RTL/Components.h"
#include "RTL/DateTime.h"

#include <cstdint>

class TClientDataSet;
class TDataSet;
class TDataSetProvider;
class TObject;
class TZOLTAbstractQuery;
struct TDelta;
enum class TUpdateKind;

// The rule of every dated history row (coverage periods, employment): it is in force on ADate
// when StartDate <= ADate and, unless the period is open, ADate <= EndDate; both ends count, by
// the day. An open end is an empty date: 0 here, NULL in the tables, which is what an empty
// date field reads as, so the server's "EndDate IS NULL" and this are one rule. An EndDate
// before StartDate covers nothing.
KVLIB_EXPORT bool IsInDatePeriod(TDateTime ADate, TDateTime StartDate, TDateTime EndDate);

// Scans DataSet (fields StartDate and EndDate) from its first row and stops on the first row in
// force on ADate; false at the end. A forward-only query cannot go back to its first row once it
// has moved: open it afresh before the scan.
KVLIB_EXPORT bool FindInHistory(TDateTime ADate, TDataSet &DataSet);
// FindInHistory, then the link (field OrderID) of that billing order among LinkDataSet's rows,
// which is opened when closed. False for an OrderID below 1.
KVLIB_EXPORT bool FindInsurance(TDateTime ADate, int OrderID, TDataSet &HistoryDataSet,
                                TDataSet &LinkDataSet);
// The link scan of FindInsurance alone, for a caller whose history row is already current.
KVLIB_EXPORT bool FindInsuranceLink(int OrderID, TDataSet &LinkDataSet);

// Writes the edited rows of the combined view of a patient's insurance (one row per PatInsLi
// link joined with its PatIns policy) into the two tables. Plugged into the resolving step of
// the view's provider for one apply, inside the caller's transaction:
//     TdatUpdatePatIns Update(nullptr);
//     Update.WorkingPatientID = PatientID;
//     Provider->BeforeUpdateRecord = Update.Handler();
class KVLIB_EXPORT TdatUpdatePatIns : public TComponent {
    KV_CLASS(TdatUpdatePatIns, TComponent)

public:
    explicit TdatUpdatePatIns(TComponent *AOwner = nullptr);
    ~TdatUpdatePatIns() override;

    // Modify: the link is updated and the policy row edited. Insert: the link is inserted with
    // the delta's key, and the policy edited when it exists (a link to an existing policy),
    // else appended. Delete: the link goes, and the policy with it when it is the working
    // patient's own. The card images and the comments are written only when the change carries
    // a new value for them. Always applied; errors propagate.
    void PatInsBeforeUpdateRecord(TObject *Sender, TDataSet *SourceDS, const TDelta &DeltaDS,
                                  int Record, TUpdateKind UpdateKind, bool &Applied);
    // PatInsBeforeUpdateRecord as a provider's BeforeUpdateRecord.
    auto Handler() {
        return [this](TObject *Sender, TDataSet *SourceDS, const TDelta &DeltaDS, int Record,
                      TUpdateKind UpdateKind, bool &Applied) {
            PatInsBeforeUpdateRecord(Sender, SourceDS, DeltaDS, Record, UpdateKind, Applied);
        };
    }

    // The patient whose insurance is being saved.
    std::int32_t WorkingPatientID = 0;

    // Owned by the module.
    TZOLTAbstractQuery *qryUpdPatInsLi = nullptr;
    TZOLTAbstractQuery *qryInsPatInsLi = nullptr;
    TZOLTAbstractQuery *qryDelPatInsLi = nullptr;
    TZOLTAbstractQuery *qryDelPatIns = nullptr;
    TZOLTAbstractQuery *qryUpdPatIns = nullptr;
    TDataSetProvider *dspUpdPatIns = nullptr;
    TClientDataSet *cdsUpdPatIns = nullptr;

private:
    void SetLinkParams(TZOLTAbstractQuery &Query, const TDelta &Delta, int Record) const;
    // Opens the policy of the delta's PatientInsuranceID; false when there is none.
    bool OpenPolicy(const TDelta &Delta, int Record);
    void CopyPolicyFields(const TDelta &Delta, int Record, TUpdateKind UpdateKind);
    void ApplyPolicy();
};
