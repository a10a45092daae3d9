#pragma once

#include "uScheduleLibraryKinds.h"

#include "uKelvaRecordKindManager.h"

#include "RTL/Interfaces.h"

class IZOLTSearchSelectResult;
class QWidget;
class TZOLTFormHandler;
namespace AppointmentResourceSchemaClient {
class IAppointmentResourceManager;
}

// The "Appointment Resource Manager": the resources by name with their inactive flag, searched
// by a part of the name and the active status ("Active Only" at first). Add, Edit and Delete go
// to the editor of "APPOINTMENTRESOURCE". Other windows choose several resources through it.
class TfrmAppointmentResourceManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmAppointmentResourceManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmAppointmentResourceManager(TComponent *AOwner);
    ~TfrmAppointmentResourceManager() override;

    // RESOURCENAME of the row under the grid's cursor, through Data; empty without one.
    QString ResourceName() const;

    // The search table's typed rules; lives as long as the window.
    TInterfacePtr<AppointmentResourceSchemaClient::IAppointmentResourceManager> Data;

protected:
    // Name and active status; nothing with ShowAll.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
};

// An open resource manager brought forward, else a new one managing.
void ManageAppointmentResources(QWidget *ParentForm);
// Resources chosen for another window: a new manager of the application, made with the form
// handler (the main window's without one), selecting several rows for ResultIntf, searching only
// when asked. The answer of its select mode.
bool SelectAppointmentResources(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf);
bool SelectAppointmentResourcesFormHandler(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                                           TZOLTFormHandler *FormHandler);

// The manager's navigator item.
class TAppointmentResourceWrapper final : public TScheduleManagerWrapper {
public:
    TAppointmentResourceWrapper();
};
