#pragma once

#include "uKelvaSearchExGridDA.h"

// "Vaccination Order Manager": the vaccinations ordered and not yet given, as the server lists
// them; no criteria of its own. Edit and Delete go to the vaccination editor.
class TfrmVaccinationOrderManager final : public TfrmKelvaSearchExGridDA {
    Q_OBJECT
    KV_CLASS(TfrmVaccinationOrderManager, TfrmKelvaSearchExGridDA)

public:
    explicit TfrmVaccinationOrderManager(TComponent *AOwner);
    ~TfrmVaccinationOrderManager() override;

protected:
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
};
