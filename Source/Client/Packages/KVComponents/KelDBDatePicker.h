#pragma once

#include "KVComponentsGlobal.h"

#include "KelDatePicker.h"

#include <memory>

class TDataSource;
class TField;
class TFieldDataLink;

// The date picker of a date field: a picked day keeps the field's time of day.
class KVCOMPONENTS_EXPORT TKelDBDatePicker : public TKelDatePicker {
    Q_OBJECT
    KV_CLASS(TKelDBDatePicker, TKelDatePicker)

public:
    explicit TKelDBDatePicker(TComponent *owner = nullptr);
    ~TKelDBDatePicker() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *value);
    QString DataField() const;
    void SetDataField(const QString &value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    TField *Field() const;

    void SetSelectedDate(TDateTime value) override;

protected:
    void DoEnter() override;
    void DoExit() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void DataChange();
    // The picked date into the field, keeping its time of day; 0 clears it.
    void WriteDate(TDateTime value);

    bool FTryExit = false;
    std::unique_ptr<TFieldDataLink> FDataLink;
    bool FFirstTime = true;
};

namespace KelDBDatePicker {
KVCOMPONENTS_EXPORT void Register();
} // namespace KelDBDatePicker
