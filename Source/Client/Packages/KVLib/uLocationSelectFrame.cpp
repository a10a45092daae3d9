#include "uLocationSelectFrame.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageInclude.h"

#include "UI/Guard.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfraLocationSelect, TZOLTFrame)

namespace {
QString LocText(const char *Source) {
    return QCoreApplication::translate("uLocationSelectFrame", Source);
}
} // namespace

TfraLocationSelect::TfraLocationSelect(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    grpLocations = new QGroupBox(LocText("Locations"), this);
    auto *Group = new QVBoxLayout(grpLocations);
    rdoAllLocations = new QRadioButton(LocText("Include all locations"), grpLocations);
    rdoSpecificLocation = new QRadioButton(LocText("Select specific location"), grpLocations);
    rdoAllLocations->setChecked(true);
    pnlSelectLocation = new QWidget(grpLocations);
    auto *Panel = new QHBoxLayout(pnlSelectLocation);
    Panel->setContentsMargins(0, 0, 0, 0);
    Panel->addWidget(new QLabel(LocText("Select Location"), pnlSelectLocation));
    cbxLocationID = new QComboBox(pnlSelectLocation);
    Panel->addWidget(cbxLocationID, 1);
    pnlSelectLocation->hide();
    Group->addWidget(rdoAllLocations);
    Group->addWidget(rdoSpecificLocation);
    Group->addWidget(pnlSelectLocation);
    Layout->addWidget(grpLocations);

    qryLocation = new TZOLTAbstractQuery(this);
    qryLocation->SetName(QStringLiteral("qryLocation"));
    Prepare(false);
    for (QRadioButton *Button : {rdoAllLocations, rdoSpecificLocation})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { rdoAllLocationsClick(this); }); });
}

TfraLocationSelect::~TfraLocationSelect() = default;

void TfraLocationSelect::Prepare(bool ShowInactive) {
    qryLocation->Close();
    QStringList Lines{QStringLiteral("SELECT * FROM Location")};
    if (!ShowInactive)
        Lines << QStringLiteral("WHERE LocationInactive = 'F'");
    Lines << QStringLiteral("ORDER BY LocationName");
    qryLocation->SQL()->SetText(Lines.join(QLatin1Char('\n')));
}

void TfraLocationSelect::rdoAllLocationsClick(TObject *) {
    const bool Specific = rdoSpecificLocation->isChecked();
    pnlSelectLocation->setVisible(Specific);
    if (Specific)
        LoadList();
    else {
        qryLocation->Close();
        cbxLocationID->clear();
    }
}

void TfraLocationSelect::LoadList() {
    const int Chosen = LocationID();
    qryLocation->Close();
    qryLocation->Open();
    cbxLocationID->clear();
    for (qryLocation->First(); !qryLocation->Eof(); qryLocation->Next())
        cbxLocationID->addItem(qryLocation->FieldByName(QStringLiteral("LOCATIONNAME"))->AsString(),
                               qryLocation->FieldByName(QStringLiteral("LOCATIONID"))->AsInteger());
    if (const int Index = cbxLocationID->findData(Chosen); Index >= 0)
        cbxLocationID->setCurrentIndex(Index);
}

int TfraLocationSelect::LocationID() const {
    return cbxLocationID->currentIndex() < 0 ? 0 : cbxLocationID->currentData().toInt();
}

QString TfraLocationSelect::GenerateSQL(const QString &FieldName) const {
    if (!rdoSpecificLocation->isChecked())
        return QString();
    return QStringLiteral("(%1 = %2)").arg(FieldName).arg(LocationID());
}

QString TfraLocationSelect::GenerateDesc() const {
    if (rdoAllLocations->isChecked())
        return LocText("All Locations");
    return LocText("Specific Location: ") + cbxLocationID->currentText();
}

void TfraLocationSelect::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TZOLTFrame::HandMessageEx(Sender, Msg);
    if (Msg && Msg->IsType(QStringLiteral("Locations")) && qryLocation->Active())
        LoadList();
}
