#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;
class TDataSet;
class TZOLTAbstractQuery;

// The texts of a criterion frame choosing all records of a kind or one of them.
struct KVLIB_EXPORT TRecordSelectTexts {
    QString Group;
    QString IncludeAll;
    QString SelectSpecific;
    QString SelectLabel;
    QString AllDescription;
    // Followed by the chosen record's name.
    QString SpecificDescription;
};

// A report's criterion over one kind of record: all of them, or one chosen from a list. The
// list is read (with the text the descendant's Prepare set) only while a specific record is
// asked for; the chosen key survives a re-read.
class KVLIB_EXPORT TfraRecordSelect : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraRecordSelect, TZOLTFrame)

public:
    TfraRecordSelect(TComponent *AOwner, const TRecordSelectTexts &Texts, const QString &KeyField);
    ~TfraRecordSelect() override;

    // "(<FieldName> = <key>)" for a specific record, the key from the list; empty for all.
    QString GenerateSQL(const QString &FieldName) const;
    QString GenerateDesc() const;
    // Both buttons' click: the list shows, and is read, exactly while a specific record is
    // checked.
    void rdoAllClick(TObject *Sender);
    // The chosen record's key; 0 when none.
    int SelectedID() const;
    QString SelectedName() const;

    QGroupBox *grpSelect = nullptr;
    QRadioButton *rdoAll = nullptr;
    QRadioButton *rdoSpecific = nullptr;
    QWidget *pnlSelect = nullptr;
    QLabel *lblSelect = nullptr;
    QComboBox *cbxSelect = nullptr;
    TZOLTAbstractQuery *qrySelect = nullptr;

protected:
    // The name a row of the query is listed under.
    virtual QString RowName(TDataSet &Row) const = 0;
    // Sets the query's text, closing it first.
    void SetQueryText(const QStringList &Lines);
    // Reads the list again while a specific record is asked for.
    void Refresh();

private:
    void LoadList();

    TRecordSelectTexts FTexts;
    QString FKeyField;
};
