/*
 * Lets the user pick a lab and reads the lab's in-house flag and type from the custom data that
 * AskForLabDetails requests.
 */
#include "uLabSelectDataFrame.h"

#include "Lab.Include.Shared.h"
#include "uLabPersistentObjects.h"

KV_DEFINE_CLASS(TLabSelectDataFrame, TZOLTSelectDataFrame)

TLabSelectDataFrame::TLabSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}

TLabSelectDataFrame::~TLabSelectDataFrame() = default;

QString TLabSelectDataFrame::DataID() const {
    return QLatin1String(LabDataIDs::Labs);
}

void TLabSelectDataFrame::AskForLabDetails() {
    // Two name=T lines with a line break between them and none after the last; the same names are
    // the keys used to read the answers.
    CustomRequestData = QLatin1String(LabDataCustomDataIDs.InHouse) + QStringLiteral("=T\r\n") +
                        QLatin1String(LabDataCustomDataIDs.LabType) + QStringLiteral("=T");
}

bool TLabSelectDataFrame::LabInHouse() const {
    return CustomDataValue(QLatin1String(LabDataCustomDataIDs.InHouse)) == QLatin1String("T");
}

uLabPersistentObjects::TLabType TLabSelectDataFrame::LabType() const {
    using uLabPersistentObjects::TLabType;
    // Every type ID but the one compared here ends as ltGeneric, so a new type needs a case of its
    // own.
    return CustomDataValue(QLatin1String(LabDataCustomDataIDs.LabType)) ==
                   LabConsts()->LabType.Labcorp->ID
               ? TLabType::ltLabCorp
               : TLabType::ltGeneric;
}
