/*
 * Lets the user limit a report to one insurance company or one insurance group, and puts the
 * choice into words. The radio buttons drive rdoClick, which opens and fills the chosen list and
 * closes and empties the other, so whether a dataset is open also tells whether its list is in
 * use. Picking a list entry moves the dataset's current row along with it. The two must stay in
 * step, because GenerateDesc reads the name from the row while the ID getters read the box.
 */
#include "uFrameInsuranceSelect.h"

#include "uZOLTAdminDataLib.h"

#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString InsSelText(const char *Source) {
    return QCoreApplication::translate("uFrameInsuranceSelect", Source);
}

const QString InsSelCompanyKey = QStringLiteral("InsuranceID");
const QString InsSelCompanyName = QStringLiteral("InsuranceName");
const QString InsSelGroupKey = QStringLiteral("InsuranceGroupID");
const QString InsSelGroupName = QStringLiteral("InsuranceGroupName");

// Hands the new list back through Box, a reference to the frame's own pointer, and returns the
// panel, so that label and list are shown or hidden as one. The left margin of 20 indents them
// under their radio button.
QWidget *InsSelListPanel(QWidget *Parent, const QString &Caption, QComboBox *&Box,
                         const QString &Name) {
    auto *Panel = new QWidget(Parent);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(20, 0, 0, 0);
    Layout->addWidget(new QLabel(Caption, Panel));
    Box = new QComboBox(Panel);
    Box->setObjectName(Name);
    Layout->addWidget(Box);
    return Panel;
}

} // namespace

KV_DEFINE_CLASS(TfraInsuranceSelect, TZOLTFrame)

TfraInsuranceSelect::TfraInsuranceSelect(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    // Both lists on the main connection, the only one there is.
    cdsInsurance = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsInsurance"),
        QStringLiteral("SELECT InsuranceID, InsuranceName FROM InsComp ORDER BY InsuranceName"),
        {InsSelCompanyKey});
    cdsInsuranceGroup = ZOLTAdminNewClientData(
        this, QStringLiteral("cdsInsuranceGroup"),
        QStringLiteral("SELECT * FROM InsGroup ORDER BY InsuranceGroupName"), {InsSelGroupKey});

    auto *Outer = new QVBoxLayout(this);
    Outer->setContentsMargins(0, 0, 0, 0);
    grpInsurance = new QGroupBox(InsSelText("Insurance Options"), this);
    Outer->addWidget(grpInsurance);
    auto *Layout = new QVBoxLayout(grpInsurance);
    rdoAllInsurance = new QRadioButton(InsSelText("Include all insurance companies"), grpInsurance);
    rdoAllInsurance->setObjectName(QStringLiteral("rdoAllInsurance"));
    rdoAllInsurance->setChecked(true);
    Layout->addWidget(rdoAllInsurance);
    rdoSpecificInsurance =
        new QRadioButton(InsSelText("Select a specific insurance company"), grpInsurance);
    rdoSpecificInsurance->setObjectName(QStringLiteral("rdoSpecificInsurance"));
    Layout->addWidget(rdoSpecificInsurance);
    pnlInsurance = InsSelListPanel(grpInsurance, InsSelText("Insurance Company"), cbxInsurance,
                                   QStringLiteral("cbxInsurance"));
    Layout->addWidget(pnlInsurance);
    rdoInsuranceGroup =
        new QRadioButton(InsSelText("Select a specific insurance group"), grpInsurance);
    rdoInsuranceGroup->setObjectName(QStringLiteral("rdoInsuranceGroup"));
    Layout->addWidget(rdoInsuranceGroup);
    pnlInsuranceGroup = InsSelListPanel(grpInsurance, InsSelText("Insurance Group"),
                                        cbxInsuranceGroup, QStringLiteral("cbxInsuranceGroup"));
    Layout->addWidget(pnlInsuranceGroup);
    // The clicked signal comes from the user's click and not from setChecked. Code that changes
    // the choice with setChecked therefore has to call rdoClick itself to bring the lists into
    // line.
    for (QRadioButton *Button : {rdoAllInsurance, rdoSpecificInsurance, rdoInsuranceGroup})
        QObject::connect(Button, &QRadioButton::clicked, this,
                         [this] { Guarded([&] { rdoClick(); }); });
    // The dataset's current row follows the list: GenerateDesc names the current row.
    auto Follow = [](TClientDataSet *Data, QComboBox *Box, const QString &Key) {
        QObject::connect(Box, &QComboBox::currentIndexChanged, Box, [Data, Box, Key](int) {
            Guarded([&] {
                // Clearing the box gives index -1, and then the row stays where it is. Otherwise
                // the entry's key finds the row: an entry with key 17 locates InsuranceID 17.
                if (Data->Active() && Box->currentIndex() >= 0)
                    Data->Locate(Key, Variant(Box->currentData().toInt()));
            });
        });
    };
    Follow(cdsInsurance, cbxInsurance, InsSelCompanyKey);
    Follow(cdsInsuranceGroup, cbxInsuranceGroup, InsSelGroupKey);
    // No click has run rdoClick yet, so the panels are hidden here to match the button checked
    // above.
    pnlInsurance->setVisible(false);
    pnlInsuranceGroup->setVisible(false);
}

TfraInsuranceSelect::~TfraInsuranceSelect() = default;

void TfraInsuranceSelect::Fill(TClientDataSet *Data, QComboBox *Box, const QString &KeyField,
                               const QString &NameField) {
    // Adding the first item to an empty box makes it current and would signal. The follower would
    // then call Locate on the very dataset that the loop below is walking.
    const QSignalBlocker Quiet(Box);
    Box->clear();
    for (Data->First(); !Data->Eof(); Data->Next())
        Box->addItem(Data->FieldByName(NameField)->AsString(),
                     Data->FieldByName(KeyField)->AsInteger());
    // With the signals blocked the follower cannot align the two, so both are put on the first
    // entry by hand. An empty list gets index -1, for which the ID getters return 0.
    Data->First();
    Box->setCurrentIndex(Box->count() > 0 ? 0 : -1);
}

void TfraInsuranceSelect::rdoClick() {
    const bool Company = rdoSpecificInsurance->isChecked();
    const bool Group = rdoInsuranceGroup->isChecked();
    pnlInsurance->setVisible(Company);
    pnlInsuranceGroup->setVisible(Group);
    // Works only when the dataset's state differs from the choice, so clicking the chosen button
    // again keeps the list and its selection. Going from company to group closes and clears the
    // company list here, then opens and fills the group list below. Going back reads the companies
    // again and starts at the first one.
    if (Company != cdsInsurance->Active()) {
        cdsInsurance->SetActive(Company);
        if (Company)
            Fill(cdsInsurance, cbxInsurance, InsSelCompanyKey, InsSelCompanyName);
        else
            cbxInsurance->clear();
    }
    if (Group != cdsInsuranceGroup->Active()) {
        cdsInsuranceGroup->SetActive(Group);
        if (Group)
            Fill(cdsInsuranceGroup, cbxInsuranceGroup, InsSelGroupKey, InsSelGroupName);
        else
            cbxInsuranceGroup->clear();
    }
}

// When the chosen dataset is closed or has no rows, the name is left out and the label stands
// alone, as in "Insurance: ".
QString TfraInsuranceSelect::GenerateDesc() const {
    if (rdoAllInsurance->isChecked())
        return InsSelText("All Insurances");
    if (rdoSpecificInsurance->isChecked())
        return InsSelText("Insurance: ") +
               (cdsInsurance->Active() && !cdsInsurance->IsEmpty()
                    ? cdsInsurance->FieldByName(InsSelCompanyName)->AsString()
                    : QString());
    return InsSelText("Insurance Group: ") +
           (cdsInsuranceGroup->Active() && !cdsInsuranceGroup->IsEmpty()
                ? cdsInsuranceGroup->FieldByName(InsSelGroupName)->AsString()
                : QString());
}

// Needs no look at the radio buttons: rdoClick empties the list of a mode that is not chosen,
// which leaves no current index and so gives 0.
int TfraInsuranceSelect::InsuranceID() const {
    return cbxInsurance->currentIndex() >= 0 ? cbxInsurance->currentData().toInt() : 0;
}

int TfraInsuranceSelect::InsuranceGroupID() const {
    return cbxInsuranceGroup->currentIndex() >= 0 ? cbxInsuranceGroup->currentData().toInt() : 0;
}
