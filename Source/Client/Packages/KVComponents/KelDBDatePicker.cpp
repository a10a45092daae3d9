#include "KelDBDatePicker.h"

#include "KelButton.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"

#include <QKeyEvent>

#include <cmath>

namespace {
const TClassRegistrar KelDBDatePickerClasses({&TKelDBDatePicker::StaticClassInfo()});

double DatePart(double value) {
    return std::floor(value);
}
} // namespace

KV_BEGIN_CLASS(TKelDBDatePicker, TKelDatePicker)
    .Property("DataField", &TKelDBDatePicker::DataField, &TKelDBDatePicker::SetDataField)
    .Property("ReadOnly", &TKelDBDatePicker::ReadOnly, &TKelDBDatePicker::SetReadOnly)
    .Default(false);
KV_END_CLASS

TKelDBDatePicker::TKelDBDatePicker(TComponent *owner)
    : TKelDatePicker(owner)
    , FDataLink(std::make_unique<TFieldDataLink>()) {
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this](TObject *) { DataChange(); };
    FDataLink->OnActiveChange = [this](TObject *) { DataChange(); };
    connect(this, &QLineEdit::textEdited, this,
            [this] { Guarded([&] { FDataLink->Modified(); }); });
    DataChange();
}

TKelDBDatePicker::~TKelDBDatePicker() {
    FDataLink->OnDataChange = nullptr;
    FDataLink->OnActiveChange = nullptr;
}

TDataSource *TKelDBDatePicker::DataSource() const {
    return FDataLink->DataSource();
}
void TKelDBDatePicker::SetDataSource(TDataSource *value) {
    FDataLink->SetDataSource(value);
    FFirstTime = true;
    DataChange();
}
QString TKelDBDatePicker::DataField() const {
    return FDataLink->FieldName();
}
void TKelDBDatePicker::SetDataField(const QString &value) {
    FDataLink->SetFieldName(value);
    FFirstTime = true;
    DataChange();
}
bool TKelDBDatePicker::ReadOnly() const {
    return FDataLink->ReadOnly();
}
void TKelDBDatePicker::SetReadOnly(bool value) {
    FDataLink->SetReadOnly(value);
}
TField *TKelDBDatePicker::Field() const {
    return FDataLink->Field();
}

void TKelDBDatePicker::DataChange() {
    bbnPickDate->SetEnabled(FDataLink->Active());
    bbnClearDate->SetEnabled(FDataLink->Active());
    TField *field = Field();
    if (!field) {
        setText(InState(TComponentStateItem::csDesigning) ? DataField() : KelDatePicker::EmptyDate);
    } else if (!field->IsNull() && double(field->AsDateTime()) != 0) {
        ApplySelectedDate(field->AsDateTime());
    } else {
        setText(KelDatePicker::EmptyDate);
        if (double(SelectedDate()) != 0)
            ApplySelectedDate(0);
    }
    if (FFirstTime) {
        FLastValue = text();
        FFirstTime = false;
    }
}

void TKelDBDatePicker::WriteDate(TDateTime value) {
    TField *field = Field();
    if (DatePart(double(value)) == 0) {
        field->Clear();
    } else {
        const double old = field->IsNull() ? 0 : double(field->AsDateTime());
        field->SetAsDateTime(TDateTime(DatePart(double(value)) + (old - DatePart(old))));
    }
}

void TKelDBDatePicker::SetSelectedDate(TDateTime value) {
    TKelDatePicker::SetSelectedDate(value);
    TField *field = Field();
    if (!field)
        return;
    const double old = field->IsNull() ? 0 : DatePart(double(field->AsDateTime()));
    if (DatePart(double(value)) == old)
        return;
    if (!FDataLink->Edit())
        return;
    WriteDate(value);
    FDataLink->Modified();
}

void TKelDBDatePicker::DoEnter() {
    if (FTryExit)
        return;
    TKelDatePicker::DoEnter();
}

void TKelDBDatePicker::DoExit() {
    // A dataset already closed (the window going away) leaves nothing to check or write.
    if (!FDataLink->Active()) {
        TControl::DoExit();
        return;
    }
    FTryExit = true;
    try {
        TKelDatePicker::DoExit();
        TField *field = Field();
        if (field && FDataLink->Editing()) {
            const double picked = DatePart(double(SelectedDate()));
            const double old = field->IsNull() ? 0 : DatePart(double(field->AsDateTime()));
            if (picked != old)
                WriteDate(SelectedDate());
            FDataLink->UpdateRecord();
        }
    } catch (...) {
        FTryExit = false;
        setFocus();
        throw;
    }
    FTryExit = false;
}

void TKelDBDatePicker::keyPressEvent(QKeyEvent *event) {
    bool passOn = false;
    Guarded([&] {
        const int key = event->key();
        event->accept();
        if (key == Qt::Key_Escape && FDataLink->Editing()) {
            FDataLink->Reset();
            DataChange();
            selectAll();
            return;
        }
        // A dataset that cannot be edited takes no typing.
        if (key != Qt::Key_Return && key != Qt::Key_Enter && !event->text().isEmpty()) {
            if (!FDataLink->Edit())
                return;
            FDataLink->Modified();
        }
        passOn = true;
    });
    if (passOn)
        TKelDatePicker::keyPressEvent(event);
}

void KelDBDatePicker::Register() {
    RegisterComponents(QStringLiteral("Quorlan"), {&TKelDBDatePicker::StaticClassInfo()});
}
