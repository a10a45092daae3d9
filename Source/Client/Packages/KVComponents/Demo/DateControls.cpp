/*
 * Builds the demo section with date, time and currency editors, some standalone and some bound to
 * a field. A one-record in-memory dataset is defined, created, filled and positioned first, then
 * put behind one data source that the three field-bound editors share. The dataset and the data
 * source hang on the gallery's root, while the widgets end up under the section's group box
 * through its layout.
 */
#include "Gallery.h"

#include "KelCalendar.h"
#include "KelDBDatePicker.h"
#include "KelDatePicker.h"
#include "ZOLTCurrencyEdit.h"
#include "ZOLTDBCurrencyEdit.h"
#include "ZOLTDBTimeEdit.h"
#include "ZOLTTimeEdit.h"

#include "uZOLTLib.h"

#include "DB/MemDataSet.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

void AddDateControls(TGallery &gallery) {
    // The framework library installs its reader when it loads; the demo does it by hand.
    SetZOLTTypedTimeParser(&ZOLTLib::ConvertStringToTime);

    auto *visits = new TMemDataSet(gallery.Root());
    // Both fields have to be defined before CreateDataSet, which builds the dataset from these
    // definitions.
    visits->FieldDefs().Add(QStringLiteral("VisitDate"), TFieldType::ftDateTime);
    visits->FieldDefs().Add(QStringLiteral("Copay"), TFieldType::ftCurrency);
    visits->CreateDataSet();
    // The values stand in the order the fields were added: VisitDate first, then Copay.
    visits->AppendRecord(
        {Variant(EncodeDateTime(2015, 3, 9, 10, 30, 0, 0)), Variant(Currency::FromRaw(250000))});
    visits->First();
    auto *source = new TDataSource(gallery.Root());
    source->SetDataSet(visits);

    QVBoxLayout *section = gallery.AddSection(QStringLiteral("Dates, times and amounts"));
    auto *form = new QFormLayout;
    auto *picker = new TKelDatePicker;
    picker->SetSelectedDate(EncodeDate(2015, 12, 25));
    form->addRow(QStringLiteral("Date picker"), picker);
    auto *dbPicker = new TKelDBDatePicker;
    dbPicker->SetDataSource(source);
    dbPicker->SetDataField(QStringLiteral("VisitDate"));
    form->addRow(QStringLiteral("Visit date (field)"), dbPicker);
    auto *time = new TZOLTTimeEdit;
    time->SetTime(EncodeTime(14, 0, 0, 0));
    form->addRow(QStringLiteral("Time"), time);
    auto *dbTime = new TZOLTDBTimeEdit;
    // Bound to the same field as dbPicker: one record value, 9 March 2015 10:30, serves the date
    // editor and the time editor.
    dbTime->SetDataSource(source);
    dbTime->SetDataField(QStringLiteral("VisitDate"));
    form->addRow(QStringLiteral("Visit time (field)"), dbTime);
    auto *amount = new TZOLTCurrencyEdit;
    amount->SetText(QStringLiteral("12.50"));
    form->addRow(QStringLiteral("Amount"), amount);
    auto *copay = new TZOLTDBCurrencyEdit;
    copay->SetDataSource(source);
    copay->SetDataField(QStringLiteral("Copay"));
    form->addRow(QStringLiteral("Copay (field)"), copay);
    section->addLayout(form);

    auto *title = new QLabel;
    title->setAlignment(Qt::AlignCenter);
    auto *calendar = new TKelCalendar;
    // The label stays a separate widget, placed above the calendar by the section's layout.
    calendar->SetTitleLabel(title);
    calendar->SetDate(EncodeDate(2015, 3, 9));
    calendar->setMinimumSize(240, 150);
    section->addWidget(title);
    section->addWidget(calendar);
}
