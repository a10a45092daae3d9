#pragma once

#include "uScheduleLibraryKinds.h"

#include "uKelvaRecordKindManager.h"

class QWidget;
struct TDBGridCellDraw;
class TDBGridColumn;
class TdxDBGrid;

// The appointment types by name, each with a swatch of its colours and whether it is inactive;
// searched by a part of the name and the active status ("Active Only" at first). Add, Edit and
// Delete go to the editor of "Appointment Types". Registered as that data ID's manager.
class TfrmAppointmentTypeManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentTypeManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmAppointmentTypeManager(TComponent *AOwner);
    ~TfrmAppointmentTypeManager() override;

    // The colour cell: the grid's cell colour, and centred on it a 12 by 12 square filled with
    // the row's background colour and outlined in its text colour.
    void grdSearchAppointmentTypeColorCustomDrawCell(TdxDBGrid *Sender, TDBGridCellDraw &Cell);

    TDBGridColumn *grdSearchAppointmentTypeName = nullptr;
    TDBGridColumn *grdSearchAppointmentTypeColor = nullptr;
    TDBGridColumn *grdSearchAppointmentTypeInactive = nullptr;
    TDBGridColumn *grdSearchBackgroundColor = nullptr;
    TDBGridColumn *grdSearchTextColor = nullptr;

protected:
    // Name and active status; nothing with ShowAll.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // The name blank, "Active Only", the criteria focused on the name.
    void ClearParams() override;
};

// An open appointment type manager brought forward, else a new one managing.
void ManageAppointmentTypes(QWidget *ParentForm);

// The manager's navigator item.
class TAppointmentTypeWrapper final : public TScheduleManagerWrapper {
public:
    TAppointmentTypeWrapper();
};
