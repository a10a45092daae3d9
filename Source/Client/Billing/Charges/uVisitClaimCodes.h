#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QLabel;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TdxDBTreeList;
class TfrmVisitCodeEditor;
class TfrmVisitEditor;
class TKelButton;

// One of the visit's ordered claim-code lists on its "Part A" page.
struct TVisitCodeListKind {
    const char *Name;                                           // "ValueCodes": the controls' names
    const char *KeyField;                                       // the list's GUID key
    const char *Title;                                          // the list's caption
    const char *Empty;                                          // shown while the list is empty
    const char *Question;                                       // the delete question
    std::vector<std::pair<const char *, const char *>> Columns; // field, caption
    std::function<TfrmVisitCodeEditor *()> NewEditor;
};

// The list with its Add, Edit, Delete, Move Up and Move Down. Its codes are numbered from 0 in
// the order shown, without gaps, after every delete, move and drag.
class TfraVisitCodeList : public QWidget {
    Q_OBJECT

public:
    TfraVisitCodeList(TfrmVisitEditor *Visit, TClientDataSet *Copy, TVisitCodeListKind Kind,
                      QWidget *Parent);
    ~TfraVisitCodeList() override;

    void AddClick();
    void EditClick();
    void DeleteClick();
    void MoveClick(bool Up);
    void UpdateButtons();
    // An editor still open on the list is cancelled (its visit goes).
    void CloseEditor();

    TdxDBTreeList *tlsCodes = nullptr;
    QLabel *lblEmpty = nullptr;
    TKelButton *bbnAdd = nullptr;
    TKelButton *bbnEdit = nullptr;
    TKelButton *bbnDelete = nullptr;
    TKelButton *bbnMoveUp = nullptr;
    TKelButton *bbnMoveDown = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TfrmVisitCodeEditor *OpenEditor();
    bool LocateFocused();

    TfrmVisitEditor *FVisit;
    TClientDataSet *FCopy;
    TVisitCodeListKind FKind;
    TDataSource *FSource = nullptr;
    QPointer<TfrmVisitCodeEditor> FEditor;
};

// After the row numbered Deleted went: the rows numbered above it take Deleted, Deleted + 1, ...
// in their order.
void RenumberAfterDelete(TDataSet *Data, const QString &KeyField, int Deleted);
