#pragma once

#include "uEncounterSelectBrokers.h"
#include "uZOLTMailMergeCriteriaPanel.h"

#include <QString>

#include <cstdint>
#include <vector>

class QFrame;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class TMailMergeParamEncounter;
class TMailMergeParamLocation;
class TMailMergeParamReferFromDoc;
class TMailMergeParamReferToDoc;
class TMailMergeParamRenderingProv;
class TMailMergeParamSinglePatient;

// "Encounter Criteria" of the single-patient merge: one of the patient's encounters and the
// sections of its note that go into the letter. Choosing an encounter also presets the
// location, rendering-provider, referring-doctor and referred-to parameters from it.
class TfrmMailMergeCriteriaEncounter final : public TfrmZOLTMailMergeCriterialPanel,
                                             public IEncounterSelectBrokersCallback {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeCriteriaEncounter, TfrmZOLTMailMergeCriterialPanel)
    KV_INTERFACES(TfrmZOLTMailMergeCriterialPanel, IEncounterSelectBrokersCallback)

public:
    explicit TfrmMailMergeCriteriaEncounter(TComponent *AOwner);
    ~TfrmMailMergeCriteriaEncounter() override;

    void CheckValidity(bool Silent, bool &Valid) override;
    void ParamsChanged(TZOLTMailMergeParamList &Params) override;
    void RegisterParams() override;
    // The section selection changed: passed on 750 ms after the last change.
    void EncounterSelectBrokersModified() override;

    // Raises "Encounter not found!" for a key not among the loaded encounters.
    void ChooseEncounter(const QString &EncounterID, bool Silent);
    void LoadEncounters(std::int32_t PatientID);
    void ShowDropDown();
    // The drop-down's row accepted: chosen when it is another encounter.
    void AcceptRow(int Row);

    const QString &EncounterID() const { return FEncounterID; }
    std::int32_t LastPatientID() const { return FLastPatientID; }
    TMailMergeParamEncounter *EncounterParam() const { return FParam; }
    int EncounterCount() const { return int(FRows.size()); }

    QLabel *lblEncounter = nullptr;
    QLineEdit *edtEncounter = nullptr;
    QToolButton *btnDropDown = nullptr;
    QFrame *pnlDropDown = nullptr;
    QTreeWidget *grdEncounters = nullptr;
    TfraEncounterSelectBrokers *fraSections = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    struct TRow {
        QString EncounterID;
        QString DateText;
        QString TimeText;
        QString Name;
        QString Doctor;
        QString Location;
        std::int32_t LocationID = 0;
        std::int32_t DoctorID = 0;
        std::int32_t ReferDoctorID = 0;
    };
    void FillReferredTo(const QString &EncounterID);
    void SectionsTimerFired();

    std::int32_t FLastPatientID = -1;
    QString FEncounterID;
    int FTimerHandle = -1;
    std::vector<TRow> FRows;
    TMailMergeParamSinglePatient *FPatParam = nullptr;
    TMailMergeParamEncounter *FParam = nullptr;
    TMailMergeParamLocation *FLocParam = nullptr;
    TMailMergeParamRenderingProv *FRendProvParam = nullptr;
    TMailMergeParamReferFromDoc *FRefFromParam = nullptr;
    TMailMergeParamReferToDoc *FRefToParam = nullptr;
};

namespace MailMergeCriteriaEncounterRegistrations {
void Register();
} // namespace MailMergeCriteriaEncounterRegistrations
