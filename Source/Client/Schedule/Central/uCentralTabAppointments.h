/*
 * Declares the form that shows one patient's recalls and appointments in two grids, and the
 * wrapper object through which the Central window holds that form. Each list has its own table,
 * data source, adapter, service module and read counter, so one can be read again without the
 * other. FPatient is the state both lists share: a new patient reads both, while a change message
 * is matched against it to pick the list it concerns. The wrapper reaches the form through a
 * guarded pointer and copes with having no form.
 */
#pragma once

// The Central window's tab "Appointments": the patient's recalls above, the patient's
// appointments below, each with its commands and a filter to today and later.

#include "uCentralInclude.h"
#include "uPatientInclude.h"

#include "uZOLTDBForm.h"
#include "uZOLTPlugInClientHelper.h"

#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class TCustomImageList;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSet;
class TDataSource;
class TDBGridColumn;
class TdxDBGrid;
class TZOLTDataList;
class TZOLTROSvcClientDataModule;

class TfrmCentralTabAppointments : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmCentralTabAppointments, TfrmZOLTDBForm)

public:
    explicit TfrmCentralTabAppointments(TComponent *AOwner);
    // Declared here and defined out of line because FSettings is a unique_ptr to TZOLTDataList,
    // which this header just forward-declares; destroying it needs the complete type.
    ~TfrmCentralTabAppointments() override;

    // Keeps a plain pointer and takes no ownership, so the Central object has to outlive the
    // form's use of it. FCentral stays null until this call.
    void Init(ICentral *Central) { FCentral = Central; }
    // Both lists read again for the patient.
    void SetPatient(const PatientPassRec &Patient);
    std::int32_t PatientID() const { return FPatient.PatientID; }
    // 10 and 53 of this patient read the appointments again.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // A "Recalls" change of this patient, or of a recall listed here, reads the recalls again.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    void ReloadRecalls();
    void ReloadAppointments();
    // How many times each list was read (what a test watches).
    int RecallReads() const { return FRecallReads; }
    int AppointmentReads() const { return FAppointmentReads; }

    // These pointers start out null, so code that may run before the builders have made the
    // controls must not reach through them.
    QLabel *lblRecalls = nullptr;
    QToolBar *barRecalls = nullptr;
    TdxDBGrid *grdRecalls = nullptr;
    QLabel *lblNoRecalls = nullptr;
    QSplitter *splMain = nullptr;
    QLabel *lblAppointments = nullptr;
    QToolBar *barAppointments = nullptr;
    TdxDBGrid *grdAppointment = nullptr;
    QLabel *lblNoAppointments = nullptr;
    QMenu *popRecalls = nullptr;
    QMenu *popAppointments = nullptr;
    TDAMemDataTable *tblRecalls = nullptr;
    TDAMemDataTable *tblAppointments = nullptr;
    TDataSource *dsrRecalls = nullptr;
    TDataSource *dsrAppointments = nullptr;
    TCustomImageList *imlTab = nullptr;
    TCustomImageList *imlTypes = nullptr;
    TDBGridColumn *colType = nullptr;
    TDBGridColumn *colStatus = nullptr;

    QAction *itmAddRecall = nullptr;
    QAction *itmEditRecall = nullptr;
    QAction *itmDeleteRecall = nullptr;
    QAction *itmSchedule = nullptr;
    // Each list has a filter action of its own, this one and itmViewFutureAppts, so the two can be
    // narrowed to today and later independently.
    QAction *itmViewFutureRecalls = nullptr;
    QAction *itmAddAppointment = nullptr;
    QAction *itmEditAppointment = nullptr;
    QAction *itmDeleteAppointment = nullptr;
    QAction *itmPrint = nullptr;
    QAction *itmScheduler = nullptr;
    QAction *itmViewFutureAppts = nullptr;

private:
    QWidget *BuildRecalls(QWidget *Parent);
    QWidget *BuildAppointments(QWidget *Parent);
    void BuildStatusColumn();
    void BuildTypeImages();
    void UpdateCommands();
    // Shared by both lists: the caller passes the table together with the filter action that
    // belongs to it, and mixing the pairs would filter one list by the other's setting.
    void Reload(TDAMemDataTable *Table, QAction *Filter);
    void RecallsCalcFields(TDataSet *Row);
    void AppointmentsCalcFields(TDataSet *Row);
    // Answers whether a table holds a given ID in its key field, which lets a change message that
    // names a recall be matched to the rows on show.
    bool Lists(TDAMemDataTable *Table, const char *KeyField, std::int32_t ID) const;
    // Click is taken by value; a handler that captures the form must not be called once the form
    // is gone.
    QAction *NewCommand(const char *Name, const char *Caption, int Image,
                        std::function<void()> Click);

    void AddRecall();
    void EditRecall();
    void DeleteRecall();
    void Schedule();
    void AddAppointment();
    void EditAppointment();
    void DeleteAppointment();
    void Print();
    void GotoScheduler();

    PatientPassRec FPatient;
    ICentral *FCentral = nullptr;
    std::unique_ptr<TZOLTDataList> FSettings;
    TZOLTROSvcClientDataModule *FAppointmentSvc = nullptr;
    TZOLTROSvcClientDataModule *FRecallSvc = nullptr;
    TDARemoteDataAdapter *FAppointmentAdapter = nullptr;
    TDARemoteDataAdapter *FRecallAdapter = nullptr;
    bool FSubscribed = false;
    int FRecallReads = 0;
    int FAppointmentReads = 0;
};

// The object of the Central tab item "Appointments": one tab form.
class TCentralAppointmentsWrapper : public TZOLTInterfacedObject,
                                    public ICentralPlugInIntf,
                                    public IZOLTPlugInItemPanelIntf,
                                    public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, ICentralPlugInIntf, IZOLTPlugInItemPanelIntf,
                  IZOLTPlugInItemIntf)

public:
    TCentralAppointmentsWrapper();
    ~TCentralAppointmentsWrapper() override;

    void Prepare(QWidget *Parent) override;
    // Gives null before a form exists and again after it has been destroyed, so callers have to
    // test the result.
    QWidget *GetWinControl() override { return FForm; }
    void FreePanel() override;
    void Init(ICentral *Central) override;
    void SetPatient(const PatientPassRec &Patient) override;
    // Leaves the key as it came, so a key press in Central has no special effect on this tab.
    void CentralKeyDown(TObject *, int &, Qt::KeyboardModifiers) override {}
    bool IsBusy() override { return false; }

    TfrmCentralTabAppointments *Form() const { return FForm; }

private:
    // QPointer turns null by itself when the form is deleted, for instance along with its parent
    // widget, so the wrapper is not left with a dangling pointer.
    QPointer<TfrmCentralTabAppointments> FForm;
};

namespace uCentralTabAppointments {
// The tab in place of its stand-in under item "90C6639BC1F3410AA3EC77B04349BCDF".
void RegisterWindows();
} // namespace uCentralTabAppointments
