#pragma once

// What the note windows' section panels share: the one-shot regeneration timer, the template
// pop-up of a class, moving and deleting a section row, the free-text editor.

#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IZOLTObjMan;
class IZOLTSearchSelectResult;
class QMenu;
class QObject;
class QWidget;
class TClientDataSet;
class TRVStyle;

// The style sheet of the note views: "Normal text", "Bolded", headings and jumps.
const TRVStyle &NoteViewStyle();

// The one-shot regeneration timer of a note window; tests fire their own.
class TEncounterNoteTimer {
public:
    virtual ~TEncounterNoteTimer() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
    std::function<void()> OnTimer;
};

// A single-shot timer of the interval on the event loop.
std::unique_ptr<TEncounterNoteTimer> NewEncounterNoteTimer(int IntervalMs);

// One template broker behind the template pop-up menu.
struct TTemplateBroker {
    QString TBID;
    QString TBType;
    QString TBLabel;
};

// The pop-up of the class's active brokers (by name), a separator when there were any, "Search
// All Elements", a separator and "Add Free Text". Brokers gets the brokers in menu order;
// OnBroker is called with the index of the one clicked. "Search All Elements" opens the
// template broker manager in select mode, answering SearchReceiver (a forwarder, so that a
// manager left open after its window went answers nobody); every broker is valid there, and the
// receiver keeps only those SearchAllElementsBrokerUsable accepts.
struct TSectionTemplatePopup {
    std::function<void(int Index)> OnBroker;
    IZOLTSearchSelectResult *SearchReceiver = nullptr;
    std::function<void()> OnFreeText;
};
void FillSectionTemplatePopup(QMenu &Menu, QWidget *Parent, const QString &Class,
                              std::vector<TTemplateBroker> &Brokers,
                              const TSectionTemplatePopup &Actions);
// True when the broker exists and is no drop-in type ("Search All Elements" adds only those).
bool SearchAllElementsBrokerUsable(const QString &TemplateBrokerID);

// Swaps the ORDERID of the section with that of its neighbour of the class (the next lower
// one for Up, else the next higher), both rows applied in one transaction. False, with
// nothing changed, at either end. The dataset's filter is removed again.
bool SwapSectionOrder(TClientDataSet &Sections, const QString &Class, const QString &BridgeID,
                      bool Up);

// Deletes the section row and its stored values in one transaction; Before runs inside it
// after the row's delete and before the dataset's changes are applied. On failure the dataset
// keeps the row and the error is raised again.
void DeleteSectionWithValues(TClientDataSet &Sections, const QString &BridgeID,
                             const std::function<void()> &Before = {});

// The free-text section editor as an MDI window, for a new section at OrderID.
void OpenSectionFreeTextEditor(const TInterfacePtr<IZOLTObjMan> &ObjMan, const QString &OwnerID,
                               std::int32_t PatientID, QWidget *Parent, const QString &Class,
                               const QString &BridgeType, int OrderID);
