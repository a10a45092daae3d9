/*
 * Sets up the generic outgoing profile editor for medication history and registers it as a profile
 * type. A format description is passed to the base class when the form is constructed, while the
 * wrapper and the registration use the same MedicationHistory ID as that description.
 */
#include "uEDIProfileEditorMedicationHistory.h"

#include "uPlugInIntfCharts.h"

#include "uEDIDataTypesIncludeChartsShared.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmEDIProfileEditorMedicationHistory, TfrmEDIProfileEditorOutgoing)

namespace {

QString MedicationHistoryEdTr(const char *Source) {
    return QCoreApplication::translate("uEDIProfileEditorMedicationHistory", Source);
}

// FormatIDField and FormatOptionsField are not set, so they keep the defaults of
// TEDIProfileOutgoingFormat.
TEDIProfileOutgoingFormat MedicationHistoryOutgoing() {
    TEDIProfileOutgoingFormat Format;
    Format.TypeTable = QStringLiteral("EDIPROFILESMEDHIST");
    Format.DataTypeID = EDIDataTypesConstsCharts().MedicationHistory->ID;
    Format.Caption = MedicationHistoryEdTr("Outgoing Format");
    return Format;
}

} // namespace

TfrmEDIProfileEditorMedicationHistory::TfrmEDIProfileEditorMedicationHistory(TComponent *AOwner)
    : TfrmEDIProfileEditorOutgoing(AOwner, MedicationHistoryOutgoing()) {
    SetCaption(MedicationHistoryEdTr("Medication History EDI Profile Editor"));
}

TfrmEDIProfileEditorMedicationHistory::~TfrmEDIProfileEditorMedicationHistory() = default;

TEDIProfileMedHistWrapper::TEDIProfileMedHistWrapper()
    : TEDIProfileTypeEditorWrapper(EDIDataTypesConstsCharts().MedicationHistory->ID) {}

void RegisterEDIProfileTypeMedicationHistory() {
    const TZOLTConstItemStr &Type = *EDIDataTypesConstsCharts().MedicationHistory;
    // The ID given here must equal the one the wrapper passes to its base class; both read it from
    // the same constant.
    AddEDIProfileType<TEDIProfileMedHistWrapper>(*ChartsPlugIn(), Type.ID, Type.Name, 1);
}
