#pragma once

#include "uKelvaRecordKindManager.h"

#include <QString>

class IZOLTSearchSelectResult;
class QWidget;

// "Vaccine Manager": the vaccine library by name and active status.
class TfrmVaccineManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmVaccineManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmVaccineManager(TComponent *AOwner);
    ~TfrmVaccineManager() override;

    // The current row's name, for the receivers of a selection; empty without a row.
    QString VaccineName() const;

protected:
    QString NeedDataName(bool Capitalised) override;
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
};

namespace uVaccineManager {
// A vaccine manager of the application in select mode for Caller: the chosen key goes to
// Receiver, which may read the manager's VaccineName.
void SelectVaccine(QWidget *Caller, IZOLTSearchSelectResult *Receiver);
} // namespace uVaccineManager
