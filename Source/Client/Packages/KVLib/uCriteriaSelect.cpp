/*
 * Builds an "all or one specific row" choice inside a report frame and fills its list from a
 * query. Prepare only sets the SQL text; Load opens the query, called by Click when the specific
 * button is checked and by Refresh when the query is already open. Prepare has to come before
 * Click, since Load runs whatever text the query holds.
 */
#include "uCriteriaSelect.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFrame.h"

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

TCriteriaSelect::TCriteriaSelect(TZOLTFrame *Frame, const TCaptions &Captions,
                                 const QString &IDField, const QString &NameField)
    : FIDField(IDField)
    , FNameField(NameField) {
    const auto Text = [&](const char *Source) {
        return QCoreApplication::translate(Captions.Context, Source);
    };
    auto *Layout = new QVBoxLayout(Frame);
    Group = new QGroupBox(Text(Captions.Group), Frame);
    auto *Buttons = new QVBoxLayout(Group);
    All = new QRadioButton(Text(Captions.All), Group);
    SpecificButton = new QRadioButton(Text(Captions.Specific), Group);
    All->setChecked(true);
    Panel = new QWidget(Group);
    auto *Row = new QHBoxLayout(Panel);
    Row->setContentsMargins(0, 0, 0, 0);
    Row->addWidget(new QLabel(Text(Captions.Label), Panel));
    List = new QComboBox(Panel);
    Row->addWidget(List, 1);
    Panel->hide();
    Buttons->addWidget(All);
    Buttons->addWidget(SpecificButton);
    Buttons->addWidget(Panel);
    Layout->addWidget(Group);
    Query = new TZOLTAbstractQuery(Frame);
}

void TCriteriaSelect::Prepare(const QString &Select, const QString &ActiveFilter,
                              const QString &Order, bool ShowInactive) {
    Query->Close();
    QStringList Lines{Select};
    if (!ShowInactive)
        Lines << ActiveFilter;
    Lines << Order;
    Query->SQL()->SetText(Lines.join(QLatin1Char('\n')));
}

bool TCriteriaSelect::Specific() const {
    return SpecificButton->isChecked();
}

void TCriteriaSelect::Click() {
    Panel->setVisible(Specific());
    if (Specific()) {
        Load();
    } else {
        // Closing the query also keeps Refresh from loading the list while all is checked.
        Query->Close();
        List->clear();
    }
}

void TCriteriaSelect::Refresh() {
    if (Query->Active())
        Load();
}

void TCriteriaSelect::Load() {
    // Clearing the list drops its selection, so the key is read first: a chosen key 7 is found
    // again even if its row has moved from position 2 to 4.
    const int Chosen = ChosenID();
    Query->Close();
    Query->Open();
    List->clear();
    for (Query->First(); !Query->Eof(); Query->Next())
        List->addItem(Query->FieldByName(FNameField)->AsString(),
                      Query->FieldByName(FIDField)->AsInteger());
    // Without a match the first row stays chosen, as a QComboBox selects it when items are added
    // to an empty list.
    if (const int Index = List->findData(Chosen); Index >= 0)
        List->setCurrentIndex(Index);
}

int TCriteriaSelect::ChosenID() const {
    return List->currentIndex() < 0 ? 0 : List->currentData().toInt();
}

QString TCriteriaSelect::ChosenName() const {
    return List->currentIndex() < 0 ? QString() : List->currentText();
}
