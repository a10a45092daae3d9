#pragma once

#include "KVLibGlobal.h"
#include "uKelvaEditorDA.h"

#include <QString>

#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class TDBEdit;
class TKelDBIDComboBox;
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
    // The flag boxes show the record's values.
    void OpenDatasets() override;

    // The edit made for the field; nullptr when none.
    TDBEdit *EditOf(const QString &FieldName) const;
    // A label and an edit bound to the field, below the last, mapped for validation messages.
    TDBEdit *AddLabelledEdit(const TKelvaRecordKindField &Field);
    // The same with the drop-down of a field with Choices; Parent: where it goes (the form
    // when null), at Top when that is not negative.
    TKelDBIDComboBox *AddLabelledChoice(const TKelvaRecordKindField &Field,
                                        QWidget *Parent = nullptr, int Top = -1);
    // A box of a 'T'/'F' field below the last control: checked for 'T'; a click writes the
    // field, the record put in edit.
    QCheckBox *AddFlagCheck(const QString &FieldName, const QString &Caption);
    // The flag boxes from the record (after a descendant set a flag itself).
    void ShowFlagChecks();
    // The same on Parent at a place of the kind's own layout, its label LabelWidth to the left.
    TDBEdit *AddLabelledEdit(const TKelvaRecordKindField &Field, QWidget *Parent, int Left,
                             int Top, int Width, int LabelWidth = 100);

private:
    // The field's label at the row; the control beside it.
    void PlaceLabelled(QWidget *Control, const TKelvaRecordKindField &Field, QWidget *Parent,
                       int Top);

    const TKelvaRecordKind &FKind;
    int FNextTop = 12;
    // Where the fields start: right of the widest caption.
    int FEditLeft = 110;
    std::vector<std::pair<QCheckBox *, QString>> FFlagChecks;
};
