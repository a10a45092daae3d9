#pragma once

#include "uEncounterInclude.h"

#include "uZOLTDBForm.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class IEncounterSvc;
class QAction;
class QMenu;
class QPushButton;
class QTextEdit;
class QToolBar;
class TClientDataSet;
class TDrugCheckList;
class TdxTreeList;
class TEncounterAssessments;
class TEncounterEducationItems;
class TEncounterFollowUps;
class TEncounterLabOrders;
class TEncounterMedications;
class TEncounterOrders;
class TEncounterRadiologyOrders;
class TEncounterSvcClient;
class TEncounterVaccinations;
class TImageList;
class TTreeListColumn;
class TTreeListNode;

// The application messages of an encounter's plan items. Param1 is a TGUIDNotifier of the
// encounter; the assessment and medication messages carry the patient ID as Param2.
namespace EncounterPlanMessages {
inline constexpr int AssessmentSaved = 116;
inline constexpr int AssessmentDeleted = 117;
inline constexpr int OrderSaved = 120;
inline constexpr int OrderDeleted = 121;
inline constexpr int FollowUpSaved = 122;
inline constexpr int FollowUpDeleted = 123;
inline constexpr int MedicationSaved = 124;
inline constexpr int MedicationDeleted = 125;
inline constexpr int EducationSaved = 126;
inline constexpr int EducationDeleted = 127;
inline constexpr int ReferralSaved = 131;
inline constexpr int ReferralDeleted = 132;
inline constexpr int LabOrderSaved = 199;
inline constexpr int LabOrderDeleted = 200;
// Vaccinations and radiology orders.
inline constexpr int VaccinationsChanged = 224;
} // namespace EncounterPlanMessages

// The groups of the plan's tree; the ordinal is the group's place on screen.
enum class TEncounterPlanGroup {
    pgAssessments = 1,
    pgProcedures,
    pgMedications,
    pgLabOrders,
    pgRadiologyOrders,
    pgReferrals,
    pgEducation,
    pgFollowUps,
    pgVaccinations,
};

// The eight arrays of one GetPlan, in the order the service answers them.
struct TEncounterPlanArrays {
    TEncounterPlanArrays();
    TEncounterPlanArrays(const TEncounterPlanArrays &) = delete;
    TEncounterPlanArrays &operator=(const TEncounterPlanArrays &) = delete;
    ~TEncounterPlanArrays();
    void Read(IEncounterSvc &Svc, const QString &EncounterID);

    std::unique_ptr<TEncounterAssessments> Assessments;
    std::unique_ptr<TEncounterLabOrders> LabOrders;
    std::unique_ptr<TEncounterOrders> Orders;
    std::unique_ptr<TEncounterMedications> Medications;
    std::unique_ptr<TEncounterEducationItems> Education;
    std::unique_ptr<TEncounterFollowUps> FollowUps;
    std::unique_ptr<TEncounterVaccinations> Vaccinations;
    std::unique_ptr<TEncounterRadiologyOrders> RadiologyOrders;
};

class TfrmEncounterPlan;

// The windows of other subsystems that the plan opens. Each subsystem plugs its own in with
// SetEncounterPlanOpener; until then the plan says which subsystem brings it.
enum class TEncounterPlanRoutine {
    prAddAssessment,
    prAddProcedure,
    prAddMedication,
    prAddLabOrder,
    prAddReferral,
    // The encounter's whole patient-education selection (also its rows' Edit).
    prEditEducation,
    prAddFollowUp,
    prEditVaccinationOrder,
    prAddVaccination,
    prAddRadiologyOrder,
    prEditFollowUp,
    prEditProblem,
    prEditMedication,
    prEditReferral,
    prEditVaccination,
    prEditRadiologyOrder,
    prEditLabOrder,
    prDeleteFollowUp,
    prRemoveEducation,
    prRemoveMedication,
    prDeleteReferral,
    prDeleteVaccination,
    prDeleteRadiologyOrder,
    prDeleteLabOrder,
    // The warnings dialog, given the warnings it shows.
    prDrugInteractions,
    prProcessPrescriptions,
};

// One call of a routine: the plan gives the context (encounter, patient, doctor, location,
// itself as parent form and as IEncounterPlanCallback).
struct TEncounterPlanCall {
    TfrmEncounterPlan *Plan = nullptr;
    // The row's key for edits and deletes (deletes ask their own confirmation).
    QString ID;
    // The new assessment's or procedure order's number.
    int OrderID = 0;
    // The procedure of a new order (0: none chosen).
    std::int32_t ProcedureCodeID = 0;
    const TDrugCheckList *Warnings = nullptr;
};
using TEncounterPlanOpener = std::function<void(const TEncounterPlanCall &)>;
// An empty opener brings the stand-in back.
void SetEncounterPlanOpener(TEncounterPlanRoutine Routine, TEncounterPlanOpener Opener);

// Everything planned in one encounter as one tree grouped by kind, where the items are added,
// edited, deleted and the assessments and procedures put in order. The items' own editors
// change them and broadcast a message, on which the plan reads that one kind again.
class TfrmEncounterPlan : public TfrmZOLTDBForm, public IEncounterPlanCallback {
    Q_OBJECT
    KV_CLASS(TfrmEncounterPlan, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IEncounterPlanCallback)

public:
    explicit TfrmEncounterPlan(TComponent *AOwner);
    ~TfrmEncounterPlan() override;

    // Keeps the context and reads the whole plan in one tree update.
    virtual void Init(const QString &EncounterID, std::int32_t PatientID, QWidget *ParentForm,
                      int LocationID, int DoctorID, const QString &PatientName,
                      TDateTime EncounterDate);
    void AddOrder(std::int32_t ProcedureCodeID) override;

    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;
    // Read only for a signed or discarded encounter: nothing is added, deleted or put in order.
    void SetReadOnly(bool Value) override;

    // The service the plan reads from; the session's encounter service until set.
    void SetEncounterSvc(TInterfacePtr<IEncounterSvc> Svc);

    QString EncounterID() const { return FEncounterID; }
    std::int32_t PatientID() const { return FPatientID; }
    int DoctorID() const { return FDoctorID; }
    int LocationID() const { return FLocationID; }
    const QString &PatientName() const { return FPatientName; }
    TDateTime EncounterDate() const { return FEncounterDate; }
    int NextProcOrderID() const { return FNextProcOrderID; }
    // The group's node; nullptr while the group has no rows.
    TTreeListNode *GroupNode(TEncounterPlanGroup Group) const;
    // The last medications read (the rows are built from them); nullptr before.
    const TEncounterMedications *Medications() const { return FMedications.get(); }

    // The row actions, as the toolbar and the popup menu run them.
    void EditItem();
    void DeleteItem();
    void MoveUp();
    void MoveDown();
    void CheckWarnings();
    void ProcessPrescriptions();
    void SetToolbarState();

    QTextEdit *rvNotes = nullptr;
    TdxTreeList *tlsMain = nullptr;
    TTreeListColumn *tlsMainDescription = nullptr;
    TTreeListColumn *tlsMainID = nullptr;
    TTreeListColumn *tlsMainOrderID = nullptr;
    // The OrderID as a number: the tree sorts on it, so "100" follows "99".
    TTreeListColumn *tlsMainSortOrder = nullptr;
    QToolBar *barMain = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QAction *actMoveUp = nullptr;
    QAction *actMoveDown = nullptr;
    QAction *actCheckWarnings = nullptr;
    QAction *actProcessPrescriptions = nullptr;
    QMenu *pmnMain = nullptr;
    QMenu *mnuAdd = nullptr;
    // The "Add New" buttons, by caption.
    QList<QPushButton *> AddButtons;
    TClientDataSet *cdsReferrals = nullptr;

private:
    // Each builder fetches its own kind when given none.
    void BuildAssessments(std::unique_ptr<TEncounterAssessments> Items = {});
    void BuildProcedures(std::unique_ptr<TEncounterOrders> Items = {});
    void BuildMedications(std::unique_ptr<TEncounterMedications> Items = {});
    void BuildLabOrders(std::unique_ptr<TEncounterLabOrders> Items = {});
    void BuildRadiologyOrders(std::unique_ptr<TEncounterRadiologyOrders> Items = {});
    void BuildReferrals();
    void BuildEducation(std::unique_ptr<TEncounterEducationItems> Items = {});
    void BuildFollowUps(std::unique_ptr<TEncounterFollowUps> Items = {});
    void BuildVaccinations(std::unique_ptr<TEncounterVaccinations> Items = {});
    void RebuildGroup(TEncounterPlanGroup Group, int Count,
                      const std::function<void(TTreeListNode &)> &AddRows);
    TTreeListNode *AddRow(TTreeListNode &Parent, const QString &Text, const QString &ID, int Image,
                          int OrderID = -1);
    void Resort();
    TEncounterPlanGroup GroupOf(const TTreeListNode *Node) const;
    bool IsGroup(const TTreeListNode *Node, TEncounterPlanGroup Group) const;
    void Move(bool Up);
    void Renumber(TTreeListNode &Group);
    void DeleteAssessment(const QString &ProblemID);
    void Run(TEncounterPlanRoutine Routine, const QString &ID = QString(), int OrderID = 0,
             std::int32_t ProcedureCodeID = 0);
    void AddNew(const QString &Caption);
    int ImageOf(TEncounterPlanGroup Group) const;
    TInterfacePtr<IEncounterSvc> Svc() const;

    std::unique_ptr<TEncounterSvcClient> FClient;
    TInterfacePtr<IEncounterSvc> FSvc;
    std::unique_ptr<TEncounterMedications> FMedications;
    std::array<TTreeListNode *, 10> FGroupNodes{};
    TImageList *FImages = nullptr;
    std::array<int, 10> FImageIndexes{};
    QString FEncounterID;
    std::int32_t FPatientID = 0;
    int FDoctorID = 0;
    int FLocationID = 0;
    QString FPatientName;
    TDateTime FEncounterDate;
    int FNextProcOrderID = 1;
    bool FUpdating = false;
    bool FSubscribed = false;
};
