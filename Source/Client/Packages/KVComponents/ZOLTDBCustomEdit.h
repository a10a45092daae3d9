#pragma once

#include "KVComponentsGlobal.h"

#include "UI/Controls.h"

#include <QLineEdit>

#include <memory>

class TDataSource;
class TField;
class TFieldDataLink;

// What the data-aware time and currency edits share: a field edit that takes only its own
// characters, goes into edit on them and writes the field when left.
class KVCOMPONENTS_EXPORT TZOLTDBCustomEdit : public QLineEdit, public TControl {
    Q_OBJECT
    KV_CLASS(TZOLTDBCustomEdit, TControl)

public:
    explicit TZOLTDBCustomEdit(TComponent *owner = nullptr);
    ~TZOLTDBCustomEdit() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *value);
    QString DataField() const;
    void SetDataField(const QString &value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    TField *Field() const;
    bool AllowEmpty() const { return FAllowEmpty; }
    void SetAllowEmpty(bool value) { FAllowEmpty = value; }
    QString Text() const { return text(); }
    void SetText(const QString &value) { setText(value); }

    TNotifyEvent OnInvalid;

protected:
    TFieldDataLink *DataLink() const { return FDataLink.get(); }
    // A character this edit types (besides Backspace, Ctrl+V and Ctrl+X).
    virtual bool IsEditChar(QChar c) const = 0;
    // The text shown for the field (not null).
    virtual QString FieldText(TField *field) const = 0;
    // Writes the text into the field; raises for bad text.
    virtual void WriteField(TField *field, const QString &text) = 0;
    void DataChange();
    void Change() override;
    void DoEnter() override;
    void DoExit() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateData();

    bool FTryExit = false;
    std::unique_ptr<TFieldDataLink> FDataLink;
    bool FFocused = false;
    bool FAllowEmpty = false;
};
