#pragma once

#include "uKelvaEditorDA.h"
#include "uPatientInclude.h"

#include "RTL/DateTime.h"

#include <QString>

class QLabel;
class QPlainTextEdit;

// Writes an addendum of a signed encounter, registered for the data ID "EncounterAddendum".
// Addenda are only added: the server stamps author, date and time and refuses any change.
class TfrmEncounterAddendumEditor : public TfrmKelvaEditorDA {
    Q_OBJECT
    KV_CLASS(TfrmEncounterAddendumEditor, TfrmKelvaEditorDA)

public:
    explicit TfrmEncounterAddendumEditor(TComponent *AOwner);
    ~TfrmEncounterAddendumEditor() override;

    // The editor as an MDI child, adding.
    static TfrmEncounterAddendumEditor *AddEncounterAddendum(const QString &AEncounterID,
                                                             TDateTime AEncounterDateTime,
                                                             const PatientPassRec &APatient,
                                                             QWidget *AParentForm);
    bool Add(const QString &AEncounterID, TDateTime AEncounterDateTime,
             const PatientPassRec &APatient, QWidget *AParentForm);
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void NewRecord() override;
    void SaveChanges() override;

    QLabel *lblPatient = nullptr;
    QLabel *lblEncounterDateTime = nullptr;
    QLabel *lblAddendumDateTime = nullptr;
    QPlainTextEdit *mmoAddendum = nullptr;

private:
    QString FEncounterID;
    TDateTime FEncounterDateTime;
    PatientPassRec FPatient;
};
