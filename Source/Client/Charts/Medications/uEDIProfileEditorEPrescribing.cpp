/*
 * Sets up the generic outgoing profile editor for e-prescribing and registers it as a profile
 * type. The editor, its plug-in wrapper and the registration all take their ID from the same
 * EPrescribing constant, which ties them together.
 */
#include "uEDIProfileEditorEPrescribing.h"

#include "uPlugInIntfCharts.h"

#include "uEDIDataTypesIncludeChartsShared.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmEDIProfileEditorEPrescribing, TfrmEDIProfileEditorOutgoing)

namespace {

QString EPrescribingEdTr(const char *Source) {
    return QCoreApplication::translate("uEDIProfileEditorEPrescribing", Source);
}

// A free function, because its result is needed as a base class argument before the form itself
// exists.
TEDIProfileOutgoingFormat EPrescribingOutgoing() {
    TEDIProfileOutgoingFormat Format;
    Format.TypeTable = QStringLiteral("EDIPROFILESEPRESCRIBE");
    Format.DataTypeID = EDIDataTypesConstsCharts().EPrescribing->ID;
    // This table needs its format columns named, as they are specific to NEWRX; the name and
    // options fields must belong to the same format.
    Format.FormatIDField = QStringLiteral("NEWRXFORMATID");
    Format.FormatOptionsField = QStringLiteral("NEWRXFORMATOPTIONS");
    Format.Caption = EPrescribingEdTr("Outgoing (NEWRX) Format");
    return Format;
}

} // namespace

TfrmEDIProfileEditorEPrescribing::TfrmEDIProfileEditorEPrescribing(TComponent *AOwner)
    : TfrmEDIProfileEditorOutgoing(AOwner, EPrescribingOutgoing()) {
    SetCaption(EPrescribingEdTr("ePrescribing EDI Profile Editor"));
}

TfrmEDIProfileEditorEPrescribing::~TfrmEDIProfileEditorEPrescribing() = default;

TEDIProfileERxWrapper::TEDIProfileERxWrapper()
    : TEDIProfileTypeEditorWrapper(EDIDataTypesConstsCharts().EPrescribing->ID) {}

void RegisterEDIProfileTypeEPrescribing() {
    const TZOLTConstItemStr &Type = *EDIDataTypesConstsCharts().EPrescribing;
    AddEDIProfileType<TEDIProfileERxWrapper>(*ChartsPlugIn(), Type.ID, Type.Name, 3);
}
