/*
 * Implements a report criterion that covers either all records or one picked from a combo box. A
 * click on either radio button goes to rdoAllClick, which shows and fills the list or hides and
 * empties it. LoadList runs the descendant's query and takes each row's text from RowName and its
 * key from FKeyField. GenerateSQL and GenerateDesc then turn the current choice into a condition
 * and a description.
 */
#include "uFrameRecordSelect.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/Guard.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfraRecordSelect, TZOLTFrame)

TfraRecordSelect::TfraRecordSelect(TComponent *AOwner, const TRecordSelectTexts &Texts,
                                   const QString &KeyField)
    : TZOLTFrame(AOwner)
    , FTexts(Texts)
    , FKeyField(KeyField) {
    auto *Layout = new QVBoxLayout(this);
    grpSelect = new QGroupBox(Texts.Group, this);
    auto *Group = new QVBoxLayout(grpSelect);
    rdoAll = new QRadioButton(Texts.IncludeAll, grpSelect);
    rdoSpecific = new QRadioButton(Texts.SelectSpecific, grpSelect);
    // The starting state is all records, which matches the hidden panel and needs no query.
    rdoAll->setChecked(true);
    pnlSelect = new QWidget(grpSelect);
    auto *Panel = new QHBoxLayout(pnlSelect);
    Panel->setContentsMargins(0, 0, 0, 0);
    lblSelect = new QLabel(Texts.SelectLabel, pnlSelect);
    Panel->addWidget(lblSelect);
    cbxSelect = new QComboBox(pnlSelect);
    Panel->addWidget(cbxSelect, 1);
    pnlSelect->hide();
    Group->addWidget(rdoAll);
    Group->addWidget(rdoSpecific);
    Group->addWidget(pnlSelect);
    Layout->addWidget(grpSelect);

    qrySelect = new TZOLTAbstractQuery(this);
    // Both buttons share one handler. The clicked signal is not emitted by setChecked, so code
    // that checks a button itself must also call rdoAllClick to bring the list into line.
    for (QRadioButton *Button : {rdoAll, rdoSpecific})
        connect(Button, &QRadioButton::clicked, this,
                [this] { Guarded([this] { rdoAllClick(this); }); });
}

TfraRecordSelect::~TfraRecordSelect() = default;

void TfraRecordSelect::SetQueryText(const QStringList &Lines) {
    qrySelect->Close();
    qrySelect->SQL()->SetText(Lines.join(QLatin1Char('\n')));
}

void TfraRecordSelect::rdoAllClick(TObject *) {
    // Decides by the button's state, not by the sender, so it gives the same result whichever
    // button was clicked.
    const bool Specific = rdoSpecific->isChecked();
    pnlSelect->setVisible(Specific);
    if (Specific)
        LoadList();
    else {
        // Emptying the list also drops the chosen key, so going back to a specific record starts a
        // new choice.
        qrySelect->Close();
        cbxSelect->clear();
    }
}

void TfraRecordSelect::Refresh() {
    if (rdoSpecific->isChecked())
        LoadList();
}

void TfraRecordSelect::LoadList() {
    // The key must be read before the list is cleared. If 12 was chosen and is still among the
    // rows, it is selected again even when its position changed. If it is gone, the combo box
    // stays on the first row, which Qt makes current when it is added to an empty list.
    const int Chosen = SelectedID();
    qrySelect->Close();
    qrySelect->Open();
    cbxSelect->clear();
    for (qrySelect->First(); !qrySelect->Eof(); qrySelect->Next())
        cbxSelect->addItem(RowName(*qrySelect), qrySelect->FieldByName(FKeyField)->AsInteger());
    if (const int Index = cbxSelect->findData(Chosen); Index >= 0)
        cbxSelect->setCurrentIndex(Index);
}

int TfraRecordSelect::SelectedID() const {
    // An empty list has the index -1, which is reported as 0.
    return cbxSelect->currentIndex() < 0 ? 0 : cbxSelect->currentData().toInt();
}

QString TfraRecordSelect::SelectedName() const {
    return cbxSelect->currentText();
}

QString TfraRecordSelect::GenerateSQL(const QString &FieldName) const {
    if (!rdoSpecific->isChecked())
        return QString();
    // With DoctorID and a chosen key of 12 this gives "(DoctorID = 12)"; with an empty list the
    // key is 0.
    return QStringLiteral("(%1 = %2)").arg(FieldName).arg(SelectedID());
}

QString TfraRecordSelect::GenerateDesc() const {
    // The two buttons share a parent and are therefore exclusive, so this test and the one on
    // rdoSpecific in GenerateSQL agree.
    if (rdoAll->isChecked())
        return FTexts.AllDescription;
    return FTexts.SpecificDescription + SelectedName();
}
