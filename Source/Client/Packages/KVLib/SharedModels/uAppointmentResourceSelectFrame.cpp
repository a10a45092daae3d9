/*
 * Fits the general record selector TfraRecordSelect to appointment resources. The constructor
 * hands the base its captions and the key column ResourceID, and Prepare supplies the SQL whose
 * rows RowName turns into list texts. The getters read the choice back through the base's radio
 * buttons and selection, so this class keeps no selection of its own.
 */
#include "uAppointmentResourceSelectFrame.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"

#include <QCoreApplication>
#include <QRadioButton>

KV_DEFINE_CLASS(TfraAppointmentResourceSelect, TfraRecordSelect)

namespace {
QString ResourceText(const char *Source) {
    return QCoreApplication::translate("uAppointmentResourceSelectFrame", Source);
}

TRecordSelectTexts ResourceTexts() {
    return {ResourceText("Appointment Resources"), ResourceText("Include all resources"),
            ResourceText("Select specific resource"), ResourceText("Select Appointment Resource"),
            QString(), QString()};
}
} // namespace

TfraAppointmentResourceSelect::TfraAppointmentResourceSelect(TComponent *AOwner)
    : TfraRecordSelect(AOwner, ResourceTexts(), QStringLiteral("ResourceID")) {
    // These are second names for the base's own objects, not new controls, so a change through
    // either name shows in both. qryApptRsrc must be assigned before SetName is called through it.
    grpResources = grpSelect;
    rdoAllResources = rdoAll;
    rdoSpecificResource = rdoSpecific;
    pnlSelectResource = pnlSelect;
    cbxAppointmentResourceID = cbxSelect;
    qryApptRsrc = qrySelect;
    qryApptRsrc->SetName(QStringLiteral("qryApptRsrc"));
    Prepare(false);
}

TfraAppointmentResourceSelect::~TfraAppointmentResourceSelect() = default;

void TfraAppointmentResourceSelect::Prepare(bool ShowInactive) {
    QStringList Lines{
        QStringLiteral("SELECT ResourceID, ResourceName, ResourceInactive FROM ApptRsrc")};
    if (!ShowInactive)
        Lines << QStringLiteral("WHERE ResourceInactive = 'F'");
    Lines << QStringLiteral("ORDER BY ResourceName");
    SetQueryText(Lines);
}

QString TfraAppointmentResourceSelect::RowName(TDataSet &Row) const {
    return Row.FieldByName(QStringLiteral("ResourceName"))->AsString();
}

int TfraAppointmentResourceSelect::GetResourceID() const {
    // The button decides first: a resource picked earlier is ignored once all resources is
    // checked, giving -1.
    return rdoSpecific->isChecked() ? SelectedID() : -1;
}

QString TfraAppointmentResourceSelect::GetResourceName() const {
    return rdoSpecific->isChecked() ? SelectedName() : QString();
}

void TfraAppointmentResourceSelect::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                                TZOLTMessageParam Param2) {
    TfraRecordSelect::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == 12 || Msg == 56)
        Refresh();
}
