/*
 * Makes the inherited text file viewer use the practice's rich-text editor and registers the
 * viewer's class while the program loads. The base class gets the editor through
 * NeedRichEditSubformClass, which returns a creation function and not a finished editor.
 */
#include "uTextFileViewer.h"

#include "uRichViewEditSubform.h"

namespace {
const TClassRegistrar PracticeTextFileViewerClasses({&TfrmTextFileViewer::StaticClassInfo()});
} // namespace

KV_DEFINE_CLASS(TfrmTextFileViewer, TfrmZOLTTextFileViewer)

TfrmTextFileViewer::TfrmTextFileViewer(TComponent *AOwner)
    : TfrmZOLTTextFileViewer(AOwner) {}

TfrmTextFileViewer::~TfrmTextFileViewer() = default;

TZOLTRichViewEditSubformClass TfrmTextFileViewer::NeedRichEditSubformClass() {
    // The viewer embeds an editor without a field only.
    TZOLTRichViewEditSubformClass Class;
    // The lambda captures nothing, so it stays valid after this method and the viewer are gone.
    Class.CreateNonDB = [](QWidget *EmbedIn, TZOLTRichViewEditSubformFormat Format,
                           TComponent *Owner, IZOLTObjectEditorCallback *Callback, bool ReadOnly,
                           bool ShowRuler) -> TfrmZOLTRichViewEditSubform * {
        return TfrmRichViewEditSubform::CreateNonDB(EmbedIn, Format, Owner, Callback, ReadOnly,
                                                    ShowRuler);
    };
    return Class;
}
