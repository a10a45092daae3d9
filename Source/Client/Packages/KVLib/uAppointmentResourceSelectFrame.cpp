/*
 * Lets the user choose all appointment resources or one specific resource. The work sits in
 * TCriteriaSelect: the frame passes it captions, field names and SQL parts, forwards clicks and
 * messages to it, and asks it for the choice.
 */
#include "uAppointmentResourceSelectFrame.h"
#include "uCriteriaSelect.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/Guard.h"

#include <QRadioButton>

KV_DEFINE_CLASS(TfraAppointmentResourceSelect, TZOLTFrame)

TfraAppointmentResourceSelect::TfraAppointmentResourceSelect(TComponent *AOwner)
    : TZOLTFrame(AOwner)
    , FCriteria(std::make_unique<TCriteriaSelect>(
          this,
          TCriteriaSelect::TCaptions{"uAppointmentResourceSelectFrame", "Appointment Resources",
                                     "Include all resources", "Select specific resource",
                                     "Select Appointment Resource"},
          QStringLiteral("ResourceID"), QStringLiteral("ResourceName"))) {
    // These members are plain copies of pointers held by FCriteria and must be set before the code
    // below uses them.
    grpResources = FCriteria->Group;
    rdoAllResources = FCriteria->All;
    rdoSpecificResource = FCriteria->SpecificButton;
    pnlSelectResource = FCriteria->Panel;
    cbxAppointmentResourceID = FCriteria->List;
    qryApptRsrc = FCriteria->Query;
    qryApptRsrc->SetName(QStringLiteral("qryApptRsrc"));
    Prepare(false);
    // Both buttons share one handler, which calls Click without saying which button was pressed.
    for (QRadioButton *Button : {rdoAllResources, rdoSpecificResource})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { rdoAllResourcesClick(this); }); });
}

TfraAppointmentResourceSelect::~TfraAppointmentResourceSelect() = default;

void TfraAppointmentResourceSelect::Prepare(bool ShowInactive) {
    FCriteria->Prepare(
        QStringLiteral("SELECT ResourceID, ResourceName, ResourceInactive FROM ApptRsrc"),
        QStringLiteral("WHERE ResourceInactive = 'F'"), QStringLiteral("ORDER BY ResourceName"),
        ShowInactive);
}

void TfraAppointmentResourceSelect::rdoAllResourcesClick(TObject *) {
    FCriteria->Click();
}

// -1 stands for all resources; GetResourceName answers an empty string in that case.
int TfraAppointmentResourceSelect::GetResourceID() const {
    return FCriteria->Specific() ? FCriteria->ChosenID() : -1;
}

QString TfraAppointmentResourceSelect::GetResourceName() const {
    return FCriteria->Specific() ? FCriteria->ChosenName() : QString();
}

void TfraAppointmentResourceSelect::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                                TZOLTMessageParam Param2) {
    // The base class handles the message first; after that, messages 12 and 56 also refresh the
    // criteria.
    TZOLTFrame::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == 12 || Msg == 56)
        FCriteria->Refresh();
}
