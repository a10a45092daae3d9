#pragma once

#include "uKelvaRecordKindManager.h"

#include <QString>

// The manager of the vaccine manufacturers, by name and active status.
class TfrmVaccineManufacturerManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmVaccineManufacturerManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmVaccineManufacturerManager(TComponent *AOwner);
    ~TfrmVaccineManufacturerManager() override;

    // The current row's name; empty without a row.
    QString VaccineManuName() const;

protected:
    // "Vaccine Manufacturer", and "Vaccine Manufacturers" in a sentence.
    QString NeedDataName(bool Capitalised) override;
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
};
