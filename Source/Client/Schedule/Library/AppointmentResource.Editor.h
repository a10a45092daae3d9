#pragma once

#include "uKelvaRecordKindEditor.h"

#include "RTL/DateTime.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDoctorSelectDataFrame;
class TKelDBIDComboBox;
class TPlanner;
class TPlannerItem;
class TRORemoteService;
class TZOLTColorPickerButton;

namespace AppointmentResourceEditor {
// The hours presets of a weekday: its own hours, none, or the office's.
enum THoursPreset { hpCustom = 0, hpNoHoursOnDay = 1, hpFollowsOfficeHours = 2 };
// The drag of a slot definition from the side list: its APPOINTMENTSLOTID as text.
inline constexpr char SlotDefinitionMime[] = "application/x-kelva-slot-definition";
} // namespace AppointmentResourceEditor

// One schedulable resource ("AppointmentResourceEditor" of "AppointmentResourceSvc"): its type,
// name or provider, colour and inactive flag; its hours per weekday (its own, none, or the
// office's); and its slot placements ("AppointmentSlotByResource", sent with the resource in one
// update), laid out on a one-week planner by dragging slot definitions from the side list. A
// placement on no weekday is listed under the planner and kept as it is.
class TfrmAppointmentResourceEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentResourceEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmAppointmentResourceEditor(TComponent *AOwner);
    ~TfrmAppointmentResourceEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // AppointmentResourceSvc.Delete for a key above 0.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;
    // 4: the office's hours changed.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // "APPOINTMENTSLOT": the definitions and the placements again.
    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    // The focused definition placed on the column's weekday at the cell, one cell long, every
    // week from today; false where the cell is taken or outside the week.
    bool DropSlot(int Column, int Cell);
    // "Slot Properties" on the selected placement; its text is rebuilt once they are saved.
    void OpenProperties();
    // The selected placements off the resource, after the question when Ask.
    void RemoveSelected(bool Ask);
    // The "Cannot Delete" box when this resource places the focused definition, else the
    // definition's delete with this resource's placements left out of the count.
    void DeleteSlotDefinition();
    // The description of the current placement row, as its planner item shows it.
    QString PlacementText() const;
    // The preset, start and end of the weekday (0 Sunday) as the hours grid holds them.
    int HoursPreset(int Day) const;

    TKelDBIDComboBox *cbxType = nullptr;
    TDBEdit *edtName = nullptr;
    TDoctorSelectDataFrame *fraProvider = nullptr;
    QCheckBox *chkInactive = nullptr;
    TZOLTColorPickerButton *btnColor = nullptr;
    QTableWidget *grdHours = nullptr;
    std::array<QComboBox *, 7> cbxPresets{};
    QComboBox *cbxView = nullptr;
    TPlanner *plnSlots = nullptr;
    QListWidget *lstSlotDefinitions = nullptr;
    QListWidget *lstNoWeekday = nullptr;
    QPushButton *btnAddSlot = nullptr;
    QPushButton *btnEditSlot = nullptr;
    QPushButton *btnDeleteSlot = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnProperties = nullptr;
    QPushButton *btnOfficeHours = nullptr;
    TDAMemDataTable *tblPlacements = nullptr;
    TDAMemDataTable *tblSlotDefinitions = nullptr;

private:
    struct THours {
        int Preset = AppointmentResourceEditor::hpFollowsOfficeHours;
        TDateTime Start, End;
    };

    void BuildControls();
    QWidget *BuildHours(QWidget *Parent);
    QWidget *BuildSlots(QWidget *Parent);
    void ShowType();
    void ReadOfficeHours();
    void LoadHours();
    void ShowHoursRow(int Day);
    void HoursEdited(int Row, int Column);
    void ShowActiveHours();
    void LoadSlotDefinitions();
    void LoadPlacements();
    TPlannerItem *AddPlacementItem();
    bool LocatePlacement(const QString &ID);
    // Resized: the item's cells are the new times; moved: the same length from the new start.
    void PlacementChanged(TPlannerItem &Item, bool Resized);
    QString FocusedSlotDefinition() const;

    std::array<THours, 7> FHours;
    std::array<std::optional<std::pair<TDateTime, TDateTime>>, 7> FOffice;
    std::unique_ptr<TRORemoteService> FSvcSlots;
    TRORemoteService *svcSlots = nullptr;
    TDARemoteDataAdapter *rdaSlots = nullptr;
    bool FSlotsJoined = false;
    bool FLoadingHours = false;
    bool FUpdatingPlacements = false;
};
