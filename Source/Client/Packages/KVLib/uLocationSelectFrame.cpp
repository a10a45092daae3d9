/*
 * Offers a report the choice of every location or a single one, leaving the controls, the query
 * and the chosen key to one TCriteriaSelect. The constructor publishes that object's widgets under
 * the frame's own names and prepares the list without inactive locations. Clicks on either button
 * and messages about locations are passed on to it, and the SQL condition and its description are
 * both built from its state.
 */
#include "uLocationSelectFrame.h"
#include "uCriteriaSelect.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageInclude.h"

#include "UI/Guard.h"

#include <QCoreApplication>
#include <QRadioButton>

KV_DEFINE_CLASS(TfraLocationSelect, TZOLTFrame)

TfraLocationSelect::TfraLocationSelect(TComponent *AOwner)
    : TZOLTFrame(AOwner)
    , FCriteria(std::make_unique<TCriteriaSelect>(
          this,
          TCriteriaSelect::TCaptions{"uLocationSelectFrame", "Locations", "Include all locations",
                                     "Select specific location", "Select Location"},
          QStringLiteral("LOCATIONID"), QStringLiteral("LOCATIONNAME"))) {
    // These point into what FCriteria made and are set only here, so FCriteria has to stay the
    // same object for the frame's life.
    grpLocations = FCriteria->Group;
    rdoAllLocations = FCriteria->All;
    rdoSpecificLocation = FCriteria->SpecificButton;
    pnlSelectLocation = FCriteria->Panel;
    cbxLocationID = FCriteria->List;
    qryLocation = FCriteria->Query;
    qryLocation->SetName(QStringLiteral("qryLocation"));
    Prepare(false);
    for (QRadioButton *Button : {rdoAllLocations, rdoSpecificLocation})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { rdoAllLocationsClick(this); }); });
}

TfraLocationSelect::~TfraLocationSelect() = default;

void TfraLocationSelect::Prepare(bool ShowInactive) {
    FCriteria->Prepare(QStringLiteral("SELECT * FROM Location"),
                       QStringLiteral("WHERE LocationInactive = 'F'"),
                       QStringLiteral("ORDER BY LocationName"), ShowInactive);
}

void TfraLocationSelect::rdoAllLocationsClick(TObject *) {
    FCriteria->Click();
}

int TfraLocationSelect::LocationID() const {
    return FCriteria->ChosenID();
}

QString TfraLocationSelect::GenerateSQL(const QString &FieldName) const {
    // Empty text means no restriction, so a caller has to test for it before joining the result
    // with AND.
    if (!FCriteria->Specific())
        return QString();
    // For FieldName LOCATIONID and key 7 this gives "(LOCATIONID = 7)"; with no location chosen
    // yet the key is 0, giving "(LOCATIONID = 0)".
    return QStringLiteral("(%1 = %2)").arg(FieldName).arg(LocationID());
}

QString TfraLocationSelect::GenerateDesc() const {
    if (!FCriteria->Specific())
        return QCoreApplication::translate("uLocationSelectFrame", "All Locations");
    return QCoreApplication::translate("uLocationSelectFrame", "Specific Location: ") +
           FCriteria->ChosenName();
}

void TfraLocationSelect::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TZOLTFrame::HandMessageEx(Sender, Msg);
    if (Msg && Msg->IsType(QStringLiteral("Locations")))
        FCriteria->Refresh();
}
