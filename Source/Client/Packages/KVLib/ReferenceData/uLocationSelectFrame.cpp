/*
 * Turns the general "all or one specific record" frame into a choice of location by giving it the
 * texts, the key field, the query and the name shown for a row. Prepare composes the query and can
 * be called again to switch inactive locations on or off. A "Locations" message refreshes the
 * list.
 */
#include "uLocationSelectFrame.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageInclude.h"

#include "DB/DB.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfraLocationSelect, TfraRecordSelect)

namespace {
QString LocText(const char *Source) {
    return QCoreApplication::translate("uLocationSelectFrame", Source);
}

TRecordSelectTexts LocationTexts() {
    return {LocText("Locations"),     LocText("Include all locations"),
            LocText("Select specific location"), LocText("Select Location"),
            LocText("All Locations"), LocText("Specific Location: ")};
}
} // namespace

TfraLocationSelect::TfraLocationSelect(TComponent *AOwner)
    : TfraRecordSelect(AOwner, LocationTexts(), QStringLiteral("LOCATIONID")) {
    // These are second pointers to the controls and the query the base constructor made, not new
    // objects.
    grpLocations = grpSelect;
    rdoAllLocations = rdoAll;
    rdoSpecificLocation = rdoSpecific;
    pnlSelectLocation = pnlSelect;
    cbxLocationID = cbxSelect;
    qryLocation = qrySelect;
    qryLocation->SetName(QStringLiteral("qryLocation"));
    Prepare(false);
}

TfraLocationSelect::~TfraLocationSelect() = default;

void TfraLocationSelect::Prepare(bool ShowInactive) {
    QStringList Lines{QStringLiteral("SELECT * FROM Location")};
    // An empty (NULL) LocationInactive does not equal 'F' in SQL, so such a location is listed
    // only with ShowInactive.
    if (!ShowInactive)
        Lines << QStringLiteral("WHERE LocationInactive = 'F'");
    Lines << QStringLiteral("ORDER BY LocationName");
    SetQueryText(Lines);
}

QString TfraLocationSelect::RowName(TDataSet &Row) const {
    return Row.FieldByName(QStringLiteral("LOCATIONNAME"))->AsString();
}

void TfraLocationSelect::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    // The base handles the message first, whatever its type; a null message ends here without a
    // refresh.
    TfraRecordSelect::HandMessageEx(Sender, Msg);
    if (Msg && Msg->IsType(QStringLiteral("Locations")))
        Refresh();
}
