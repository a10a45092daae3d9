#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKind.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QTabWidget;
class QWidget;
class TComponent;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSet;
class TDataSource;
class TDBEdit;
class TfrmRichViewEditSubform;
class TfrmZOLTEditorBase;
class TZOLTDBPhoneEdit;
class Variant;

// What the editors of the practice's address book (pharmacies, employers, locations, contacts)
// share: labelled data-aware edits on a page, the practice's phone and zip code handling, and
// the comments page with its rich-text editor made on the first visit.
namespace KelvaAddressBook {

// A labelled edit of the field at (Left, Top) on Page, the label to its left.
KVLIB_EXPORT TDBEdit *NewEdit(QWidget *Page, TDataSource *Source, const QString &FieldName,
                              const QString &Caption, int Top, int Width = 260, int MaxLength = 0);
// The same with the practice's phone handling and default area code.
KVLIB_EXPORT TZOLTDBPhoneEdit *NewPhoneEdit(QWidget *Page, TDataSource *Source,
                                            const QString &FieldName, const QString &Caption,
                                            int Top);
// A check box bound to a 'T'/'F' field (any other value shows unchecked); a click writes the
// field, putting the row in edit mode, and calls Changed.
KVLIB_EXPORT QCheckBox *NewFlagCheck(QWidget *Page, TDataSource *Source, const QString &FieldName,
                                     const QString &Caption, int Top,
                                     std::function<void()> Changed = {});
// Brings the check boxes made by NewFlagCheck on Page back in line with the row.
KVLIB_EXPORT void ShowFlagChecks(QWidget *Page);

// Typed letters become capitals where they go in, the caret staying where it was.
KVLIB_EXPORT void TypeUpperCase(QLineEdit *Edit);

// On the open row's fields: the practice's zip mask unless "ALLOWNONNUMERICZIPCODE"; a change
// of the zip code fills city and state from the lookup (adding the code allowed), or clears
// both when it is not found. Call again after every open of the dataset.
KVLIB_EXPORT void BindZipcode(QWidget *ParentForm, TDataSet &Data,
                              const QString &ZipField = QStringLiteral("ZIPCODE"),
                              const QString &CityField = QStringLiteral("CITY"),
                              const QString &StateField = QStringLiteral("STATE"));

// The phone as the lists show it: empty without a phone, else the masked phone, then " x" and
// the extension when there is one.
KVLIB_EXPORT QString PhoneAndExtension(const QString &Phone, const QString &Extension);
// The dataset's field definitions made persistent fields (its key flags kept), so that
// calculated fields can be added beside them. The dataset must be closed.
KVLIB_EXPORT void PersistFieldDefs(TDataSet &Data);
// A detail table of the editor's adapter, keyed by KeyField and read by the parameter named
// ParamName (the parent's key).
KVLIB_EXPORT TDAMemDataTable *NewDetailTable(TComponent *Owner, TDARemoteDataAdapter *Adapter,
                                             const QString &LogicalName, const QString &KeyField,
                                             const std::vector<TKelvaRecordKindField> &Fields,
                                             const QString &ParamName);
// A field the server fills (a joined name) written into a row the window adds or changes, so
// that the row shows it; the server never stores it.
KVLIB_EXPORT void SetShownField(TDataSet &Data, const QString &FieldName, const Variant &Value);
// The zip code in the practice's mask.
KVLIB_EXPORT QString ZipcodeText(const QString &Zipcode);

} // namespace KelvaAddressBook

// The comments page of a record editor: its rich-text editor on CommentsField, made on the first
// visit; the page's picture says whether there are comments. Saving writes the text and the
// 'T'/'F' FlagField only when the editor was made, so a record whose comments were never
// opened keeps its flag.
class KVLIB_EXPORT TKelvaCommentsPage {
public:
    TKelvaCommentsPage(TfrmZOLTEditorBase *Editor, QTabWidget *Pages, QWidget *Page, TDataSet *Data,
                       QString CommentsField, QString FlagField,
                       std::function<QString()> HeaderText);
    TKelvaCommentsPage(const TKelvaCommentsPage &) = delete;
    TKelvaCommentsPage &operator=(const TKelvaCommentsPage &) = delete;
    ~TKelvaCommentsPage();

    // Makes the editor unless it exists.
    void Visit();
    // Visits whenever the page becomes the current one, until this object goes (the tab widget
    // outlives it and changes pages while it is torn down).
    void VisitWhenShown();
    // Drops the editor (a new or another record).
    void Free();
    // The picture from the field.
    void ShowImage();
    // With the editor: the row in edit mode unless it is already, the text and the flag.
    void SaveInto();
    TfrmRichViewEditSubform *Subform() const;

private:
    TfrmZOLTEditorBase *FEditor;
    QTabWidget *FPages;
    QWidget *FPage;
    TDataSet *FData;
    QString FCommentsField;
    QString FFlagField;
    std::function<QString()> FHeaderText;
    QPointer<TfrmRichViewEditSubform> FSubform;
    QMetaObject::Connection FShown;
};
