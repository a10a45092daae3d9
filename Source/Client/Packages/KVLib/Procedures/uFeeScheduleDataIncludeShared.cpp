/*
 * Describes fee schedules as a record kind, with the service, key and manager columns to use, and
 * registers that description during static initialization. The selection frame passes the same
 * shared description to its base class, which does the rest.
 */
#include "uFeeScheduleDataIncludeShared.h"

#include "uKelvaRecordKind.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TFeeScheduleSelectDataFrame, TKelvaRecordKindSelectDataFrame)

namespace {
QString FeeSchedText(const char *Source) {
    return QCoreApplication::translate("uFeeScheduleDataIncludeShared", Source);
}
} // namespace

// A function rather than a global string, so it can be called from any static initializer
// regardless of order.
QString FeeScheduleDataIncludeShared::DataID() {
    return QStringLiteral("FEESCHEDULES");
}

const TKelvaRecordKind &FeeScheduleRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = FeeScheduleDataIncludeShared::DataID();
        K.DisplayName = FeeSchedText("Fee Schedules");
        K.ServiceName = QStringLiteral("FeeScheduleSvc");
        K.KeyField = QStringLiteral("FEESCHEDULEID");
        // The key is a number here, matching the ftInteger type of FEESCHEDULEID in ManagerFields.
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.DatabaseTable = QStringLiteral("FeeSched");
        K.ManagerCaption = FeeSchedText("Fee Schedules");
        K.ManagerTable = QStringLiteral("FeeScheduleManager");
        K.ManagerFields = {{QStringLiteral("FEESCHEDULEID"), TFieldType::ftInteger, 0, {}},
                           {QStringLiteral("FEESCHEDULENAME"), TFieldType::ftString, 30,
                            FeeSchedText("Fee Schedule Name")},
                           {QStringLiteral("FEESCHEDULEINACTIVE"), TFieldType::ftString, 1,
                            FeeSchedText("Inactive"), false, true}};
        // Must name a column listed in ManagerFields.
        K.ActiveField = QStringLiteral("FEESCHEDULEINACTIVE");
        return K;
    }();
    return Kind;
}

TFeeScheduleSelectDataFrame::TFeeScheduleSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, FeeScheduleRecordKind()) {}

TFeeScheduleSelectDataFrame::~TFeeScheduleSelectDataFrame() = default;

namespace {
// Its constructor makes the first call of FeeScheduleRecordKind() in this file.
const TKelvaRecordKindRegistrar FeeScheduleRegistrar(FeeScheduleRecordKind());
} // namespace
