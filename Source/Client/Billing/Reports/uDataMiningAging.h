#pragma once

#include "uDataMiningInclude.h"
#include "uZOLTChoice.h"
#include "uZOLTInterfacedObjects.h"

#include "RTL/Currency.h"

#include <QHash>

#include <memory>

class TAging;
class TMemDataSet;
class TZOLTAbstractQuery;

// "Balance Aging": the patients who owe money but none of whose own patient-owed balance is
// older than 90 days.
class TfrmDataMiningAging : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmDataMiningAging, TfrmZOLTChoice)

public:
    explicit TfrmDataMiningAging(TComponent *AOwner);
    ~TfrmDataMiningAging() override;

    void Open(TDataMiningCriteria *Criteria, bool New);
    void GoodClick() override;
    void BadClick() override;
    // Adds the matching patients to Results; the number of patients examined.
    int Mine(TDataMiningResultList *Results, const QString &DataMiningID);

    TZOLTAbstractQuery *qryMine = nullptr;
    TMemDataSet *memResults = nullptr;
    TAging &Aging() const { return *FAging; }

private:
    // Patient ID to the patient-owed amount of its 91-120 and over-120 day buckets.
    QHash<int, Currency> OverdueByPatient();

    std::unique_ptr<TAging> FAging;
    std::shared_ptr<TDataMiningCriteria> FHold;
    TDataMiningCriteria *FCriteria = nullptr;
    bool FNew = false;
};

class TDataMiningAgingWrapper : public TZOLTInterfacedObject, public IDataMiningCriteriaPlugInIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IDataMiningCriteriaPlugInIntf)

public:
    bool EditCriteria(TDataMiningCriteria *Criteria, bool IsNew) override;
    void Mine(TDataMiningCriteria *Criteria, TDataMiningResultList *Results,
              const QString &DataMiningID) override;
};
