#pragma once

#include "uKelvaRecordKindManager.h"

#include "RTL/DateTime.h"

#include <QString>

#include <cstdint>
#include <memory>

class IZOLTSearchSelectResult;
class QAction;
class QWidget;
class TAppointmentManagerSearch;
class TInspectorCategoryRow;
class TInspectorDateRow;
class TInspectorPickRow;
class TInspectorTextRow;
class TZOLTFormHandler;
class TZOLTSelectDataPickRowList;
struct TKelvaRecordKind;

// The appointments as the manager lists them (AppointmentManager of "AppointmentSvc").
const TKelvaRecordKind &AppointmentManagerKind();

// The "Appointment Manager": appointments of patients on file, or of new patients not entered
// yet, by the patient's names or ID, a date range and the resource; opened in the appointment
// editor or the book, deleted, or chosen for another window.
class TfrmAppointmentManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmAppointmentManager(TComponent *AOwner);
    ~TfrmAppointmentManager() override;

    // The row under the cursor; 0, empty and "not new" without one.
    std::int32_t AppointmentID() const;
    TDateTime AppointmentDate() const;
    TDateTime AppointmentTime() const;
    std::int32_t PatientID() const;
    QString PatientName() const;
    bool IsNewPatient() const;
    // The search the last run sent.
    const TAppointmentManagerSearch *LastSearch() const { return FSearch.get(); }

    // The first row's appointment in the book.
    void OpenInScheduler();

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowDateRange = nullptr;
    TInspectorDateRow *rowDateFrom = nullptr;
    TInspectorDateRow *rowDateTo = nullptr;
    TInspectorTextRow *rowLastName = nullptr;
    TInspectorTextRow *rowFirstName = nullptr;
    TInspectorTextRow *rowMiddleName = nullptr;
    TInspectorPickRow *rowSearchType = nullptr;
    TInspectorTextRow *rowPatientID = nullptr;
    TInspectorPickRow *rowResource = nullptr;
    QAction *itmOpenInScheduler = nullptr;

protected:
    void FormCreate(TObject *Sender) override;
    // A new search each run.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
    void Add() override;
    void Edit() override;
    void Delete() override;

private:
    QString Field(const char *Name) const;
    bool HasRow() const;

    std::unique_ptr<TAppointmentManagerSearch> FSearch;
    std::unique_ptr<TZOLTSelectDataPickRowList> FResources;
};

namespace AppointmentManager {
// An open manager brought forward, else a new one managing.
void ManageAppointments(QWidget *ParentForm);
// An appointment chosen for another window: a manager of the application with the form
// handler (the main window's without one), one row, no search until asked.
bool SelectAppointment(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);
bool SelectAppointmentFormHandler(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                                  TZOLTFormHandler *FormHandler);
// The manager of "Appointments" in place of its stand-in.
void RegisterWindows();
} // namespace AppointmentManager
