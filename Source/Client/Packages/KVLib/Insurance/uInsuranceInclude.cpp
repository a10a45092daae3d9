/*
 * Describes the insurance company kind once and feeds that one description to both the lookup
 * frame and the load-time registration.
 */
#include "uInsuranceInclude.h"

#include "uKelvaRecordKind.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TInsuranceSelectDataFrame, TKelvaRecordKindSelectDataFrame)

namespace InsuranceInclude {

QString DataID() {
    return QStringLiteral("Insurance Companies");
}

} // namespace InsuranceInclude

const TKelvaRecordKind &InsuranceRecordKind() {
    // Built on the first call, so the registrar below gets a complete kind whatever order the
    // library's static objects start in.
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = InsuranceInclude::DataID();
        // Translated once, at that first call, so a translator installed later does not change it.
        K.DisplayName = QCoreApplication::translate("uInsuranceInclude", "Insurance Company");
        K.ServiceName = QStringLiteral("InsuranceSvc");
        K.KeyField = QStringLiteral("INSURANCEID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.DatabaseTable = QStringLiteral("INSCOMP");
        K.ActiveField = QStringLiteral("INSURANCEINACTIVE");
        return K;
    }();
    return Kind;
}

TInsuranceSelectDataFrame::TInsuranceSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, InsuranceRecordKind()) {}

TInsuranceSelectDataFrame::~TInsuranceSelectDataFrame() = default;

namespace {
const TKelvaRecordKindRegistrar InsuranceRegistrar(InsuranceRecordKind());
} // namespace
