#pragma once

#include "uKelvaEditorDA.h"

#include <QString>

class QLabel;
class TDBEdit;
class TZOLTFormHandler;

// Who cancelled an appointment, when and why: the appointment's row of "AppointmentEditor" gets
// the status ('O' by the office, 'C' by the patient), the user, today and now on open, and the
// reason typed. Saving sends message 10; Cancel leaves the appointment as it was.
class TfrmAppointmentRemovalEditor final : public TfrmKelvaEditorDA {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentRemovalEditor, TfrmKelvaEditorDA)

public:
    explicit TfrmAppointmentRemovalEditor(TComponent *AOwner);
    ~TfrmAppointmentRemovalEditor() override;

    bool Edit(int ID, const QString &Status, const QString &Description, QWidget *AParentForm);
    using TfrmKelvaEditorDA::Edit;

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    void OpenDatasets() override;
    void SaveChanges() override;

    QLabel *lblBeingCanceled = nullptr;
    QLabel *lblDescription = nullptr;
    TDBEdit *edtReason = nullptr;
    QLabel *lblNote = nullptr;

private:
    QString FStatus;
};

namespace AppointmentRemovalEditor {
// The editor owned by the application on the form handler (the main window's without one).
bool EditRemoval(int AppointmentID, const QString &Status, const QString &Description,
                 QWidget *ParentForm, TZOLTFormHandler *FormHandler = nullptr);
// The window other windows open by ScheduleWindows::AppointmentRemovalEditor with
// "APPOINTMENTID=", "STATUS=" and "DESCRIPTION=" lines.
void RegisterWindows();
} // namespace AppointmentRemovalEditor
