#pragma once

#include "KVLibGlobal.h"

#include "RTL/Interfaces.h"
#include "RTL/Variants.h"

#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QObject;
class QWidget;
class TClientDataSet;
class TDataSet;
class TStrings;
class TZOLTAbstractQuery;
class TField;
class TForm;
class TObject;
class TfrmZOLTForm;

// What a receiver of chosen keys answers: go on, stop and keep the search open, or stop and let
// it close. Anything but scNoCancel ends the hand-over of further rows.
enum class TZOLTSearchCancel { scNoCancel, scCancelClose, scCancelLeaveOpen };

// Receives each key value chosen in a select-mode search; Done is true for the last (or only)
// row of the selection.
class KVLIB_EXPORT IZOLTSearchSelectResult : public virtual IInterface {
public:
    KV_INTERFACE_ID("{68BF96BB-E3EF-4B75-9490-07BC18ADB95C}")
    virtual void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                        TZOLTSearchCancel &Cancel) = 0;
};

// A receiver handing what it gets to Target while Owner exists, and dropping it afterwards: a
// search may stay open after the window that asked has gone, so it must not hold the window.
KVLIB_EXPORT TInterfacePtr<IZOLTSearchSelectResult>
NewSearchSelectForwarder(QObject *Owner, IZOLTSearchSelectResult *Target);

// The caller's veto before anything is handed over; Valid arrives as true.
class KVLIB_EXPORT IZOLTSearchCheckValidity : public virtual IInterface {
public:
    KV_INTERFACE_ID("{29D57520-A089-44EB-902F-42FF1AD7052B}")
    virtual void ZOLTSearchCheckValidity(TForm *SearchForm, bool &Valid) = 0;
};

// A plug-in item that opens its manager in select mode for a caller in another module: the
// chosen keys go to ResultIntf. False when the window closed itself.
class KVLIB_EXPORT IZOLTSearch : public virtual IInterface {
public:
    KV_INTERFACE_ID("{EA0B5133-6435-4823-8E4E-6C9484F612B4}")
    virtual bool Select(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                        IZOLTSearchCheckValidity *CheckIntf, bool AllowMultiSelect,
                        bool AutoShowResults) = 0;
};

// The same two as callbacks, for the classic search form.
using TZOLTSearchCheckValidity = std::function<bool(TForm *SearchForm)>;
using TZOLTSearchSelectResult =
    std::function<void(const Variant &ID, bool Done, TZOLTSearchCancel &Cancel)>;

enum class TZOLTSearchManageMode { mmManage, mmSelect };

using TZOLTSearchGetResults = std::function<void(TObject *Sender, bool ShowAll)>;

// What both search forms share: their texts, Boolean display texts and how they finish.
class KVLIB_EXPORT ZOLTSearchLib {
public:
    ZOLTSearchLib() = delete;

    static QString ManageInstructions();
    static QString SelectInstructions();
    // Shown in bold when a search found nothing.
    static QString NoMatchesText();
    // The hints of the add, edit, delete and select items for the record name.
    static QString AddHint(const QString &RecordName);
    static QString EditHint(const QString &RecordName);
    static QString DeleteHint(const QString &RecordName);
    static QString SelectHint(const QString &RecordName);
    static QString SearchHint();
    static QString ClearHint();
    static QString ShowAllHint();
    static QString CloseHint();
    // A Boolean result field's text: "Yes" or "No", the other way round when Inverted (an
    // inactive flag under an active heading); empty for Null. Text fields hold "T" and "F".
    static QString BoolText(TField *Field, bool Inverted);
    // After a hand-over, an Add or an Edit: normal and simulated-modal windows close, an
    // application-modal one ends with OK, an MDI window closes unless StayOpen, an embedded one
    // stays.
    static void FinishByShowStyle(TfrmZOLTForm *Form, bool StayOpen);
    // The mode's instructions, or the no-matches text in bold once a search found nothing.
    static void ShowInstructions(QLabel *Label, const QString &Instructions, bool NoMatches);
    // Whether the user may open Form's search; raises when the form names no key field or no
    // permission list is there to check PermissionKey. An empty PermissionKey needs no right.
    static bool MayView(TfrmZOLTForm *Form, const QString &KeyField, const QString &PermissionKey);
    // Hands each row's key to Receive in turn (Done for the last), stops at the first cancel
    // and brings the dataset back to the row it was on.
    // Query mode: the results and their query close, the query takes SQL, FillParams sets its
    // parameters and the results open again in their own order.
    static void RunQuery(TClientDataSet &Results, TZOLTAbstractQuery &Query, const TStrings &SQL,
                         const std::function<void()> &FillParams);
    static void HandOverRows(TDataSet &Data, const std::vector<QByteArray> &Rows,
                             const QString &KeyField, const TZOLTSearchSelectResult &Receive,
                             TZOLTSearchCancel &Cancel);
};

// The hour-glass while it lives (where there is a screen to show it on).
class KVLIB_EXPORT TZOLTSearchWaitCursor {
public:
    TZOLTSearchWaitCursor();
    ~TZOLTSearchWaitCursor();
    TZOLTSearchWaitCursor(const TZOLTSearchWaitCursor &) = delete;
    TZOLTSearchWaitCursor &operator=(const TZOLTSearchWaitCursor &) = delete;

private:
    bool FSet;
};
