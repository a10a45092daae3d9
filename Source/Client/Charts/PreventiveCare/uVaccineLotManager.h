#pragma once

#include "uKelvaRecordKindManager.h"
#include "uZOLTSearchInclude.h"

#include <QString>

class TInspectorButtonRow;

// The manager of the vaccine lots: by lot number, vaccine, manufacturer and active status,
// newest received first. The vaccine and manufacturer criteria are chosen in their managers
// (the row's button) and reset to "< Any >" with Delete.
class TfrmVaccineLotManager final : public TfrmKelvaNameStatusManager,
                                    public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmVaccineLotManager, TfrmKelvaNameStatusManager)
    KV_INTERFACES(TfrmKelvaNameStatusManager, IZOLTSearchSelectResult)

public:
    explicit TfrmVaccineLotManager(TComponent *AOwner);
    ~TfrmVaccineLotManager() override;

    // The vaccine manager's or the manufacturer manager's choice becomes the criterion.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // The criteria of a vaccine and of a manufacturer; empty for any.
    void SetVaccine(const QString &VaccineID, const QString &Name);
    void SetVaccineManufacturer(const QString &VaccineManuID, const QString &Name);
    const QString &VaccineID() const { return FVaccineID; }
    const QString &VaccineManuID() const { return FVaccineManuID; }

    TInspectorButtonRow *rowVaccine = nullptr;
    TInspectorButtonRow *rowManufacturer = nullptr;

protected:
    QString NeedDataName(bool Capitalised) override;
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;

private:
    QString FVaccineID;
    QString FVaccineManuID;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};
