#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"

#include "RTL/Interfaces.h"

#include <QString>

class IFeeScheduleSvc;
class QWidget;

// "Fee Schedules": the schedules by name, read from "FeeScheduleManager" of "FeeScheduleSvc"
// with a dynamic where. Registered as the manager of "FEESCHEDULES"; a bus message of that data
// ID searches again.
class KVLIB_EXPORT TfrmFeeScheduleManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmFeeScheduleManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmFeeScheduleManager(TComponent *AOwner);
    ~TfrmFeeScheduleManager() override;

protected:
    // The name found anywhere in any letter case (skipped when blank or longer than the
    // column), and the active status; joined with and. Nothing with ShowAll.
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    // The service's DeleteFeeSchedule on the current schedule, with verification.
    void Delete() override;
};

// Brings an open "Fee Schedules" window to front, else opens one to manage.
KVLIB_EXPORT void ManageFeeScheduleMDI(QWidget *ParentForm);

// Asks "Are you sure you want to delete this fee schedule?" (with Verify) after the delete
// permission of "FEESCHEDULES"; then the service deletes the schedule and the bus hears of it.
// False when declined or refused.
KVLIB_EXPORT bool DeleteFeeSchedule(IFeeScheduleSvc &Svc, int FeeScheduleID, bool Verify,
                                    QWidget *ParentForm);
