#pragma once

#include "KVLibGlobal.h"
#include "uKelvaEditorDA.h"

#include <QString>

class QLabel;
class TDBEdit;
struct TKelvaRecordKind;
struct TKelvaRecordKindField;

// The editor of a record kind: one row of the kind's editor table, with a labelled data-aware
// edit per captioned field (unless the kind lays the window out itself), the kind's rules
// checked before a save (the message at the field's control), and the server's validation
// messages shown at the same controls. Save posts and sends the row. A kind declares its editor
// as a short subclass, which also names its delete (DoDelete).
class KVLIB_EXPORT TfrmKelvaRecordKindEditor : public TfrmKelvaEditorDA {
    Q_OBJECT
    KV_CLASS(TfrmKelvaRecordKindEditor, TfrmKelvaEditorDA)

public:
    // Without DefaultLayout the kind places its own controls (AddLabelledEdit places one).
    TfrmKelvaRecordKindEditor(TComponent *AOwner, const TKelvaRecordKind &Kind,
                              bool DefaultLayout = true);
    ~TfrmKelvaRecordKindEditor() override;

    const TKelvaRecordKind &Kind() const { return FKind; }

    QString NeedTableName() override;
    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    // The base's check, then the kind's rules in order; the first that fails shows its
    // message at its field's control.
    bool CheckValidity() override;
    void SaveChanges() override;

    // The edit made for the field; nullptr when none.
    TDBEdit *EditOf(const QString &FieldName) const;
    // A label and an edit bound to the field, below the last, mapped for validation messages.
    TDBEdit *AddLabelledEdit(const TKelvaRecordKindField &Field);
    // The same on Parent at a place of the kind's own layout, its label LabelWidth to the left.
    TDBEdit *AddLabelledEdit(const TKelvaRecordKindField &Field, QWidget *Parent, int Left,
                             int Top, int Width, int LabelWidth = 100);

private:
    const TKelvaRecordKind &FKind;
    int FNextTop = 12;
};
