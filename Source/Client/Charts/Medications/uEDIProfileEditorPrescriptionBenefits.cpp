/*
 * Defines the profile editor form for the prescription benefits EDI data type and the wrapper that
 * offers it. The form, the wrapper and the registration all take their type from the same
 * PrescriptionBenefits constant, so the ID stored with a format, the ID the wrapper reports and
 * the registered ID agree.
 */
#include "uEDIProfileEditorPrescriptionBenefits.h"

#include "uPlugInIntfCharts.h"

#include "uEDIDataTypesIncludeChartsShared.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmEDIProfileEditorPrescriptionBenefits, TfrmEDIProfileEditorOutgoing)

namespace {

QString PrescriptionBenefitsEdTr(const char *Source) {
    return QCoreApplication::translate("uEDIProfileEditorPrescriptionBenefits", Source);
}

// A free function, because the format is an argument of the base constructor and is needed before
// the form itself exists. The caption is translated anew on each call.
TEDIProfileOutgoingFormat PrescriptionBenefitsOutgoing() {
    TEDIProfileOutgoingFormat Format;
    Format.TypeTable = QStringLiteral("EDIPROFILESPRESCRIPTIONBENEFITS");
    Format.DataTypeID = EDIDataTypesConstsCharts().PrescriptionBenefits->ID;
    Format.Caption = PrescriptionBenefitsEdTr("Outgoing Format");
    return Format;
}

} // namespace

TfrmEDIProfileEditorPrescriptionBenefits::TfrmEDIProfileEditorPrescriptionBenefits(
    TComponent *AOwner)
    : TfrmEDIProfileEditorOutgoing(AOwner, PrescriptionBenefitsOutgoing()) {
    SetCaption(PrescriptionBenefitsEdTr("Prescription Benefits EDI Profile Editor"));
}

TfrmEDIProfileEditorPrescriptionBenefits::~TfrmEDIProfileEditorPrescriptionBenefits() = default;

TEDIProfilePrescriptionBenefitsWrapper::TEDIProfilePrescriptionBenefitsWrapper()
    : TEDIProfileTypeEditorWrapper(EDIDataTypesConstsCharts().PrescriptionBenefits->ID) {}

void RegisterEDIProfileTypePrescriptionBenefits() {
    const TZOLTConstItemStr &Type = *EDIDataTypesConstsCharts().PrescriptionBenefits;
    AddEDIProfileType<TEDIProfilePrescriptionBenefitsWrapper>(*ChartsPlugIn(), Type.ID, Type.Name,
                                                              1);
}
