#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include <QString>

#include <memory>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QWidget;
class TCriteriaSelect;
class TZOLTAbstractQuery;

// A report's location criterion: all locations, or one chosen from the list. The list is read
// (with the text Prepare set) only while a specific location is asked for.
class KVLIB_EXPORT TfraLocationSelect : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraLocationSelect, TZOLTFrame)

public:
    explicit TfraLocationSelect(TComponent *AOwner);
    ~TfraLocationSelect() override;

    // All locations, or only the active ones (LocationInactive 'F'), by name.
    void Prepare(bool ShowInactive);
    // "(<FieldName> = <LOCATIONID>)" for a specific location; empty for all.
    QString GenerateSQL(const QString &FieldName) const;
    // "All Locations", or "Specific Location: " and the chosen name.
    QString GenerateDesc() const;
    // Both buttons' click: the list shows, and is read, exactly while a specific location is
    // checked.
    void rdoAllLocationsClick(TObject *Sender);

    // The chosen location's key; 0 when none.
    int LocationID() const;

    void HandMessageEx(TObject *Sender, TZOLTMessage *Msg) override;

    QGroupBox *grpLocations = nullptr;
    QRadioButton *rdoAllLocations = nullptr;
    QRadioButton *rdoSpecificLocation = nullptr;
    QWidget *pnlSelectLocation = nullptr;
    QComboBox *cbxLocationID = nullptr;
    TZOLTAbstractQuery *qryLocation = nullptr;

private:
    std::unique_ptr<TCriteriaSelect> FCriteria;
};
