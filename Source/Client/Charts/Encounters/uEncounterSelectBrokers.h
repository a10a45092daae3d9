#pragma once

#include "uZOLTFrame.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
#include <QStringList>
class QToolButton;
class QTreeWidget;
class TMailMergeChartsSvcClient;
class TMemDataSet;

// What the host of the selection frame hears when the ticks change.
class IEncounterSelectBrokersCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{C029EE98-897F-499E-A4D2-98EEF6DD0489}")
    virtual void EncounterSelectBrokersModified() = 0;
};

// One named selection set (a CHENCMMCRITERIA row).
struct TSelectionSet {
    QString CriteriaID;
    QString CriteriaName;
    bool IsDefault = false;
    QString DefaultAction;
};

class TSelectionSetList {
public:
    std::vector<std::unique_ptr<TSelectionSet>> Items;
    // The first set with the ID, or null.
    TSelectionSet *FindByItemID(const QString &CriteriaID) const;
};

// Ticks for the parts of an encounter's note (header, chief complaint, each section, the plan
// parts); GetSelection makes the ShowList of the note engine from them.
class TfraEncounterSelectBrokers : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraEncounterSelectBrokers, TZOLTFrame)

public:
    explicit TfraEncounterSelectBrokers(TComponent *AOwner);
    ~TfraEncounterSelectBrokers() override;

    void AfterConstruction() override;
    void Init(const QString &EncouterID, std::int32_t PatientID,
              IEncounterSelectBrokersCallback *Callback);
    void GetSelection(QStringList *StrList);
    void SelectAll();
    void UnselectAll();
    void InvertSelection();
    void ApplySet(const TSelectionSet &Set);
    void LoadSets();
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    TMemDataSet *mdItems() const { return FItems.get(); }
    const TSelectionSetList &SelectionSets() const { return FSelectionSetList; }
    const QString &DefaultID() const { return FDefID; }

    QTreeWidget *tvItems = nullptr;
    QToolButton *btnDetails = nullptr;
    QMenu *pmSelectionSet = nullptr;

private:
    void Changed();
    void ShowRows();
    void SetAll(int How);
    void Toggle(int Row);

    QString FEncID;
    std::int32_t FPatID = 0;
    IEncounterSelectBrokersCallback *FCallback = nullptr;
    TSelectionSetList FSelectionSetList;
    QString FDefID;
    QString FLastID;
    std::unique_ptr<TMemDataSet> FItems;
    std::unique_ptr<TMailMergeChartsSvcClient> FClient;
};
