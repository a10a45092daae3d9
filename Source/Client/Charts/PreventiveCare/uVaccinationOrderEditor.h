#pragma once

#include "uKelvaEditorDA.h"

#include <QString>

class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;

namespace uVaccinationOrderEditor {
// The orders of the encounter, as an MDI child of the plan.
void EditVaccinationOrders(const QString &EncounterID, QWidget *AParentForm);
} // namespace uVaccinationOrderEditor

// Orders vaccinations in an encounter: every vaccine checked becomes a vaccination of the
// encounter's patient, doctor and location with the status Ordered, dated today. Saving tells the
// open windows with a "Vaccinations" change naming the encounter. The checks are not stored.
class TfrmVaccinationOrderEditor final : public TfrmKelvaEditorDA {
    Q_OBJECT
    KV_CLASS(TfrmVaccinationOrderEditor, TfrmKelvaEditorDA)

public:
    explicit TfrmVaccinationOrderEditor(TComponent *AOwner);
    ~TfrmVaccinationOrderEditor() override;

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;

    // Flips the current vaccine's check.
    void ToggleCurrent();
    // The vaccines checked, by key, in list order.
    QStringList CheckedVaccines() const;

    TdxDBGrid *grdVaccines = nullptr;
    TDataSource *dsrVaccines = nullptr;
    TDAMemDataTable *tblDetails = nullptr;
    TDAMemDataTable *tblVaccines = nullptr;
};
