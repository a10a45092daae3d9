/*
 * Declares a family of option dialogs built on one abstract base. The base takes the selected
 * items' option lists through Open or Prepare and holds them with the editor callback, while each
 * derived dialog supplies the two conversions: options to controls in ReadOptions, and controls to
 * name and value pairs in NewOptions. The list dialogs share a further base and differ in the
 * names and captions handed to it; the vital and vaccination dialogs bring their own controls and
 * lookup lists. TMailMergeChartsOptionsWrapper is the entry point, creating the dialog type it is
 * instantiated with and opening it on the caller's lists.
 */
#pragma once

#include "uZOLTChoice.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMailMergeInclude.h"

#include "RTL/Interfaces.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TStrings;
struct TMailMergeChartsItemOptionsListOptions;

// The option dialogs of the chart's merge fields: each reads the first selected item's options
// and writes its own options into every selected item whose options differ, telling the
// template editor before each change.

using TMailMergeChartsOptionValues = QList<QPair<QString, QString>>;

// Writes Values into each list where any differs, calling Callback before each; the lists
// changed.
int MailMergeChartsWriteOptions(const QList<TStrings *> &OptionList,
                                const TMailMergeChartsOptionValues &Values,
                                IZOLTMailMergeEditorIntf *Callback, TObject *Sender);

// Abstract: a new dialog has to override both ReadOptions and NewOptions before it can be created.
class TfrmMailMergeChartsOptions : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeChartsOptions, TfrmZOLTChoice)

public:
    explicit TfrmMailMergeChartsOptions(TComponent *AOwner);
    ~TfrmMailMergeChartsOptions() override;

    // Fills the controls from the first list without showing the dialog.
    void Prepare(const QList<TStrings *> &OptionList, IZOLTMailMergeEditorIntf *ModifiedCallback);
    void Open(const QList<TStrings *> &OptionList, IZOLTMailMergeEditorIntf *ModifiedCallback,
              QWidget *ParentForm);
    void GoodClick() override;
    void FormNeedString(int Kind, QString &Text) override;

protected:
    // Takes the list as const, so filling the controls can't alter an item's options. It must not
    // be called from this class's constructor, because the derived part that implements it doesn't
    // exist yet.
    virtual void ReadOptions(const TStrings &Options) = 0;
    // The counterpart of ReadOptions: an option that one handles and the other leaves out would
    // not survive a round trip through the dialog. The result is a list, not a map, so it keeps
    // its order and doesn't merge a name given twice.
    virtual TMailMergeChartsOptionValues NewOptions() const = 0;
    // The record name, capitalised and in lower case.
    QString FRecordName;
    QString FRecordNameLower;

private:
    // Plain pointers: copying the QList doesn't copy the option lists, so edits reach the caller's
    // own lists, which must stay alive while the dialog uses them.
    QList<TStrings *> FOptionList;
    TInterfacePtr<IZOLTMailMergeEditorIntf> FCallback;
};

// The three list fields: a display format and one show option.
class TfrmMailMergeListOptions : public TfrmMailMergeChartsOptions {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeListOptions, TfrmMailMergeChartsOptions)

public:
    // Names is kept by reference, so pass an object that outlives the dialog; a temporary would
    // leave FNames dangling.
    TfrmMailMergeListOptions(TComponent *AOwner,
                             const TMailMergeChartsItemOptionsListOptions &Names,
                             const QString &Caption, const QString &CheckCaption);
    ~TfrmMailMergeListOptions() override;

    QLabel *lblDisplayFormat = nullptr;
    QComboBox *cboDisplayFormat = nullptr;
    QGroupBox *grpDisplayOptions = nullptr;
    QCheckBox *chkShow = nullptr;

protected:
    void ReadOptions(const TStrings &Options) override;
    TMailMergeChartsOptionValues NewOptions() const override;

private:
    // Bound once in the constructor and can't be pointed at another set of names later.
    const TMailMergeChartsItemOptionsListOptions &FNames;
};

class TfrmMailMergeAllergyOptions final : public TfrmMailMergeListOptions {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeAllergyOptions, TfrmMailMergeListOptions)
public:
    // The base has no constructor taking just an owner, so this one has to pass on the option
    // names and both captions itself. Callers then need only the owner, as with the other concrete
    // dialogs.
    explicit TfrmMailMergeAllergyOptions(TComponent *AOwner);
};

class TfrmMailMergeActiveMedsOptions final : public TfrmMailMergeListOptions {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeActiveMedsOptions, TfrmMailMergeListOptions)
public:
    explicit TfrmMailMergeActiveMedsOptions(TComponent *AOwner);
};

class TfrmMailMergeActiveProblemsOptions final : public TfrmMailMergeListOptions {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeActiveProblemsOptions, TfrmMailMergeListOptions)
public:
    explicit TfrmMailMergeActiveProblemsOptions(TComponent *AOwner);
};

// Pairs of IDs and names in the order added.
class TMailMergeChartsIDNames {
public:
    // The two values form one entry: with ("7", "Pulse") and then ("9", "Weight") added, Count()
    // is 2 and FillList gives {"7", "9"} and {"Pulse", "Weight"}.
    void Add(const QString &ID, const QString &Name);
    void Clear();
    // Measures FIDs alone, which is right as long as FNames grows and shrinks in step with it.
    int Count() const { return int(FIDs.size()); }
    // Clears both and copies the pairs in order.
    void FillList(QStringList &Values, QStringList &Descriptions) const;
    // Starts false and is public, for the owner to set. Count() can't replace it, being 0 both for
    // a list not yet filled and for one filled with nothing.
    bool Loaded = false;

private:
    // Parallel lists: the same index in FIDs and FNames belongs to one pair, so change them
    // together.
    QStringList FIDs;
    QStringList FNames;
};

using TCustomReadDefs = TMailMergeChartsIDNames;
using TCustomVaccines = TMailMergeChartsIDNames;

class TfrmMailMergeVitalOptions final : public TfrmMailMergeChartsOptions {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeVitalOptions, TfrmMailMergeChartsOptions)

public:
    explicit TfrmMailMergeVitalOptions(TComponent *AOwner);
    ~TfrmMailMergeVitalOptions() override;

    bool CheckValidity() override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;

    QLabel *lblSelectFrom = nullptr;
    QRadioButton *rdoStandard = nullptr;
    QRadioButton *rdoCustom = nullptr;
    QLabel *lblReading = nullptr;
    QComboBox *cboReading = nullptr;
    QLabel *lblOffset = nullptr;
    QSpinBox *speOffset = nullptr;

protected:
    void ReadOptions(const TStrings &Options) override;
    TMailMergeChartsOptionValues NewOptions() const override;

private:
    // Refills the pick list for the checked kind, nothing chosen.
    void FillReadings();
    // Held by value, so each dialog has its own list, which goes away with the dialog.
    TCustomReadDefs FCustomReadDefs;
};

class TfrmMailMergeVaccinationDateOptions final : public TfrmMailMergeChartsOptions {
    Q_OBJECT
    KV_CLASS(TfrmMailMergeVaccinationDateOptions, TfrmMailMergeChartsOptions)

public:
    explicit TfrmMailMergeVaccinationDateOptions(TComponent *AOwner);
    ~TfrmMailMergeVaccinationDateOptions() override;

    bool CheckValidity() override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The selected vaccines' values, in grid order.
    QStringList SelectedValues() const;

    QLabel *lblSelectFrom = nullptr;
    QRadioButton *rdoStandard = nullptr;
    QRadioButton *rdoCustom = nullptr;
    QLabel *lblAvailable = nullptr;
    QComboBox *cboAvailable = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QTableWidget *grdSelected = nullptr;
    QLabel *lblOffset = nullptr;
    QSpinBox *speOffset = nullptr;

protected:
    void ReadOptions(const TStrings &Options) override;
    TMailMergeChartsOptionValues NewOptions() const override;

private:
    void FillOffered();
    void AddClick();
    void RemoveClick();
    void TypeClicked(bool Custom);
    void AppendSelected(const QString &Value, const QString &Name);
    void UpdateControls();
    TCustomVaccines FCustomVaccines;
    bool FStandardChecked = true;
    bool FSelectingVaccType = false;
};

// The wrappers registered for the fields' option editors.
template <class TDialog>
class TMailMergeChartsOptionsWrapper : public TZOLTInterfacedObject,
                                       public IZOLTPlugInItemIntf,
                                       public IZOLTPlugInItemMailMergeOptionsUIIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemMailMergeOptionsUIIntf)

public:
    // The name serves just to mark the exception text in EditOptions.
    explicit TMailMergeChartsOptionsWrapper(QString AName)
        : FName(std::move(AName)) {}
    void EditOptions(const QList<TStrings *> &OptionList,
                     IZOLTMailMergeEditorIntf *ModifiedCallback, QWidget *ParentForm) override {
        // Checked before the form is created, because the dialogs fill their controls from the
        // first list and need at least one.
        if (OptionList.isEmpty())
            throw Exception(FName +
                            QStringLiteral(":  OptionList not properly passed in or initialized!"));
        // The wrapper keeps no pointer to the form, so nothing carries over from one call to the
        // next. TDialog must offer an Open that accepts these three arguments.
        auto *Form = TfrmZOLTForm::CreateAppModal<TDialog>(&Application());
        Form->Open(OptionList, ModifiedCallback, ParentForm);
    }

private:
    QString FName;
};

namespace MailMergeChartsOptionsRegistrations {
void Register();
} // namespace MailMergeChartsOptionsRegistrations
