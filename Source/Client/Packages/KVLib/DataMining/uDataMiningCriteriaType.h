#pragma once

#include "KVLibGlobal.h"
#include "uDataMiningInclude.h"
#include "uZOLTChoice.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Variants.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class TDataSet;
class QWidget;
class TStrings;
class TZOLTAbstractQuery;

// A data-mining criteria type is a declaration: its item, the controls of its dialog (each with
// the criteria name it is stored under), its display text and its statement. One dialog and one
// wrapper walk every declaration; a module declares its own types the same way.

enum class TDMControlKind {
    dckLabel,
    // A check box: Value is written when ticked (and the line removed when not); without Value
    // "-1" or "0".
    dckCheck,
    // The dialog's options, one group: the chosen one writes its Value under Criteria; an option
    // without Value is a Boolean of its own.
    dckOption,
    dckEdit,
    // Written as yyyy-mm-dd; read in that form or as mm/dd/yyyy.
    dckDate,
    // A button edit opening a manager in select mode.
    dckPick,
    // A pick list of codes with captions.
    dckList,
};

// A button edit's record kind. The chosen ID is written as text; none is -1 (IntegerID) or
// empty.
struct KVLIB_EXPORT TDMPick {
    QString NoneText;
    bool IntegerID = false;
    // Opens the manager in select mode for Receiver.
    std::function<void(QWidget *Parent, IZOLTSearchSelectResult *Receiver)> Select;
    // The record's name; empty when it is not found.
    std::function<QString(const QString &ID)> Name;
    // The name the search form shows for its choice, when it knows one better than Name.
    std::function<QString(TForm *SearchForm)> ChosenName;
    // Space opens the manager too.
    bool SpaceOpens = true;
};

struct KVLIB_EXPORT TDMControl {
    TDMControlKind Kind = TDMControlKind::dckLabel;
    // The control's object name, e.g. "chkMode".
    const char *Name = "";
    QString Caption{};
    // The criteria name it is stored under; empty when it is not stored.
    QString Criteria{};
    // A check's or option's stored value; an edit's text in a new criteria.
    QString Value{};
    // The check box or option whose tick enables this control.
    const char *EnabledBy = nullptr;
    // A check box unticked when this one is ticked.
    const char *Excludes = nullptr;
    // Emptied while disabled.
    bool ClearWhenDisabled = false;
    // The option chosen when the data choose none.
    bool Default = false;
    // Placed right of the control before it.
    bool SameRow = false;
    // An edit read back only from a whole number.
    bool IntegerOnly = false;
    // OK refuses a pick, a list or the options without a choice, with this text in a balloon.
    QString Required{};
    std::shared_ptr<TDMPick> Pick{};
    // A list's codes and captions, in order.
    std::function<void(TStrings &Codes, TStrings &Captions)> Items{};
    // Shown only while enabled (a panel of the chosen option).
    bool HideWhenDisabled = false;
};

// The criteria data as stored, for the statement and the display text.
class KVLIB_EXPORT TDMValues {
public:
    explicit TDMValues(const TStrings &Lines);
    QString Text(const QString &Name) const;
    bool Bool(const QString &Name) const;
    // Default when the text is no whole number.
    int Int(const QString &Name, int Default) const;
    // Raises EConvertError for a text that is no date.
    QDate Date(const QString &Name) const;

private:
    const TStrings &FLines;
};

// The statement a type builds: lines, the conditions (WHERE first, AND afterwards) and its
// bound parameters.
class KVLIB_EXPORT TDMStatement {
public:
    void Line(const QString &Text) { Lines << Text; }
    void Where(const QString &Condition);
    void Param(const QString &Name, const Variant &Value);
    void DateParam(const QString &Name, const QDate &Value);
    // Nothing is selected and nothing is asked of the database.
    void Skip() { Skipped = true; }

    struct TParamValue {
        QString Name;
        Variant Value;
        QDate Date;
    };
    QStringList Lines;
    // Written after every condition, the run's restriction included (e.g. an ORDER BY).
    QString Order;
    std::vector<TParamValue> Params;
    bool HasWhere = false;
    bool Skipped = false;
};

class TfrmDataMiningCriteria;

struct KVLIB_EXPORT TDataMiningCriteriaDecl {
    const char *ItemID = "";
    QString Title;
    // The dialog's and the wrapper's class names, and the dialog's caption.
    const char *DialogClass = "";
    const char *WrapperClass = "";
    QString Caption;
    std::vector<TDMControl> Controls;
    std::function<void(const TDMValues &V, TDMStatement &S)> Statement;
    // The condition restricting the patient ID to the run's earlier results, without its AND.
    QString Restriction;
    // A result column: its caption and the field whose value it shows.
    QString ColumnCaption;
    QString ColumnField;
    // The caption read from the rows found (the cursor on the first), over ColumnCaption.
    std::function<QString(TDataSet &Rows)> ColumnCaptionOf;
    // The patient ID field of the statement.
    QString PatientIDField = QStringLiteral("PatientID");
    // The sentence for the data just written; Shown gives a control's shown text by criteria
    // name (a pick's name, a list's caption, the chosen option's caption).
    std::function<QString(const TDMValues &V, const std::function<QString(const QString &)> &Shown)>
        DisplayText;
    // A check of its own before OK; answers the control and the problem, or nullptr.
    std::function<const char *(TfrmDataMiningCriteria &Dialog, QString &Problem)> Validate;
};

// Today for the statements (histories current today, ages); tests set their own clock.
KVLIB_EXPORT QDate DataMiningToday();
KVLIB_EXPORT void SetDataMiningToday(std::function<QDate()> Today);

// The dialog of a declared type: Open fills it from the criteria, OK writes the data and the
// display text, Cancel of a new criteria cancels it; Mine runs the statement.
class KVLIB_EXPORT TfrmDataMiningCriteria : public TfrmZOLTChoice, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_INTERFACES(TfrmZOLTChoice, IZOLTSearchSelectResult)

public:
    static const TClassInfo &StaticClassInfo();
    // The declaration's dialog class (its DialogClass), a descendant of this one, so that each
    // type's window is told apart by class name.
    const TClassInfo &ClassInfo() const override;

    TfrmDataMiningCriteria(TComponent *AOwner, const TDataMiningCriteriaDecl &Decl);
    ~TfrmDataMiningCriteria() override;

    void Open(TDataMiningCriteria *Criteria, bool New);
    // Selects the patients into Results; the number of rows found.
    int Mine(TDataMiningCriteria *Criteria, TDataMiningResultList *Results,
             const QString &DataMiningID);

    bool CheckValidity() override;
    void GoodClick() override;
    void BadClick() override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    const TDataMiningCriteriaDecl &Decl() const { return FDecl; }
    // The control of the declaration's object name; nullptr when there is none.
    QWidget *Control(const char *Name) const;
    bool Checked(const char *Name) const;
    // The pick's chosen ID as text (-1 or empty for none).
    QString PickID(const char *Name) const;
    // The pick's manager opens as a click on the edit would open it.
    void OpenPick(const char *Name);
    // The pick shows the record (its looked-up name) as chosen.
    void ChoosePick(const char *Name, const QString &ID);

    TZOLTAbstractQuery *qryMine = nullptr;

private:
    struct TItem;
    TItem *Item(const QString &Name) const;
    void Build();
    void UpdateRules();
    void SetPickID(TItem &Item, const QString &ID, const QString &Name);
    void WriteCriteria(TStrings &Lines) const;
    QString Shown(const QString &CriteriaName) const;

    const TDataMiningCriteriaDecl &FDecl;
    bool FNew = false;
    bool FOpening = false;
    std::shared_ptr<TDataMiningCriteria> FHold;
    TDataMiningCriteria *FCriteria = nullptr;
    std::vector<std::unique_ptr<TItem>> FItems;
    QString FPicking;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
};

// The factory of a declared type's wrapper: EditCriteria opens the dialog as an MDI child; Mine
// runs a hidden dialog, freed also on failure.
KVLIB_EXPORT TZOLTPlugInFactoryProc DataMiningCriteriaFactory(const TDataMiningCriteriaDecl &Decl);
