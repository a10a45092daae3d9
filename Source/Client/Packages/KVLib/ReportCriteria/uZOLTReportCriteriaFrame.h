#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class TZOLTSelectDataFrame;

// The base of the report criteria frames: one kind of criterion each, placed on a
// report-options window; its defaults are set once it is constructed.
class KVLIB_EXPORT TZOLTReportCriteriaFrame : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TZOLTReportCriteriaFrame, TZOLTFrame)

public:
    explicit TZOLTReportCriteriaFrame(TComponent *AOwner);
    ~TZOLTReportCriteriaFrame() override;

    // Then SetDefaults.
    void AfterConstruction() override;
    // Nothing in the base.
    virtual void SetDefaults();

protected:
    // A group box filling the frame.
    QGroupBox *PlaceGroupBox(const QString &Caption);
    // One holding a label over the control it names; the control is put into the box.
    QGroupBox *PlaceLabelledGroup(const QString &Caption, const QString &LabelCaption,
                                  QWidget *Control, QLabel *&Label);
};

// A criterion chosen from a lookup whose first row stands for all entries: a group box with
// the label and the lookup, switched to offer that row (key -1, or "-1" for text keys).
class KVLIB_EXPORT TReportCriteriaLookupFrame : public TZOLTReportCriteriaFrame {
    Q_OBJECT
    KV_CLASS(TReportCriteriaLookupFrame, TZOLTReportCriteriaFrame)

public:
    // NewLookup makes the lookup with this frame as its owner.
    TReportCriteriaLookupFrame(
        TComponent *AOwner, const QString &GroupCaption, const QString &LabelCaption,
        const std::function<TZOLTSelectDataFrame *(TComponent *)> &NewLookup);
    ~TReportCriteriaLookupFrame() override;

    void AfterConstruction() override;

    // The all row is chosen.
    bool IsAllSelected() const;
    QString SelectedKey() const;
    int SelectedIntegerKey() const;
    QString SelectedName() const;
    // All, or Specific followed by the chosen name.
    QString DescribeSelection(const QString &All, const QString &Specific) const;
    // "(<FieldName> = <key>)" of the chosen row; empty for the all row. The key is the
    // lookup's, never typed text.
    QString SelectionCondition(const QString &FieldName) const;

    QGroupBox *grpLookup = nullptr;
    QLabel *lblLookup = nullptr;

protected:
    TZOLTSelectDataFrame *FLookup = nullptr;
};
