/*
 * Points the general image-edit picker at the APPOINTMENTRESOURCE data ID; apart from the integer
 * keys declared in the header, its behaviour comes from the base frame.
 */
#include "uAppointmentResourceSelectDataFrame.h"

KV_DEFINE_CLASS(TAppointmentResourceSelectDataFrame, TZOLTSelectDataImageEditFrame)

TAppointmentResourceSelectDataFrame::TAppointmentResourceSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataImageEditFrame(AOwner) {}

TAppointmentResourceSelectDataFrame::~TAppointmentResourceSelectDataFrame() = default;

QString TAppointmentResourceSelectDataFrame::DataID() const {
    return QStringLiteral("APPOINTMENTRESOURCE");
}
